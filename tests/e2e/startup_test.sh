#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary under Xvfb: the splash, then the playing window in its place; a second copy ends at
# once and leaves the first running; under a manager that drops its first map request it still shows.
source "$(dirname "$0")/lib.sh"
start_x

launch_game
sleep 0.5
read -r w h x y < <(geometry "$win")
[ "$w $h" = "600 400" ] || fail "splash is ${w}x${h}, expected 600x400"
[ "$x $y" = "340 208" ] || fail "splash at ($x, $y), expected (340, 208)"
shot splash

wait_playing "$win" || fail "no playing window after the splash"
read -r w h x y < <(geometry "$win")
[ "$x $y" = "128 100" ] || fail "window at ($x, $y), expected (128, 100)"
shot table

# A second copy shows nothing and ends at once with status 0; the first keeps running.
start=$(date +%s%N)
timeout 10 "$BIN" >"$WORK/second.log" 2>&1 || fail "second copy exited with $?"
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$elapsed" -lt 3000 ] || fail "second copy took ${elapsed} ms"
kill -0 "$GAME" 2>/dev/null || fail "the first copy ended"
[ "$(xdotool search --onlyvisible --name '^Tarvo Solitaire$' | wc -l)" -eq 1 ] || fail "more than one window"
[ -d "$HOME/Documents/Quennel/Solitaire" ] || fail "no data folder"

# A lock folder that other users may write into: the copy says why and ends with status 1 (no display
# here, so the error box's text goes to the terminal as well).
mkdir -p "$WORK/open-runtime" && chmod 1777 "$WORK/open-runtime"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$WORK/open-runtime" timeout 10 "$BIN" \
  >"$WORK/open.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || { cat "$WORK/open.log" >&2; fail "a lock folder open to others ended with status $status"; }
grep -q "open-runtime\" can be written by other users (mode 1777)" "$WORK/open.log" ||
  { cat "$WORK/open.log" >&2; fail "no word on the lock folder"; }
kill -0 "$GAME" 2>/dev/null || fail "the first copy ended"

# Closing the window ends the program.
python3 "$(dirname "$0")/wm_message.py" close "$win"
for _ in $(seq 50); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
kill -0 "$GAME" 2>/dev/null && fail "the game did not end on close"
wait "$GAME" || { cat "$WORK/game.log" >&2; fail "the game ended with status $?"; }

# A window manager that lets the first request to map the window drop: the game asks again and
# shows its splash, then its table, instead of waiting for the map without end.
python3 "$(dirname "$0")/forgetful_wm.py" >"$WORK/wm.log" 2>&1 &
WM_PID=$!
for _ in $(seq 50); do grep -q managing "$WORK/wm.log" && break; sleep 0.1; done
grep -q managing "$WORK/wm.log" || fail "the forgetful manager did not start: $(cat "$WORK/wm.log")"
launch_game
wait_playing "$win" || fail "under a manager that dropped the first map, no playing window"
echo "PASS startup (screenshots in $OUT)"
