#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary under Xvfb, once on a server that shares memory with it for its frames and once on
# one without that extension, where the window surface serves instead: the splash, the playing
# window it gives way to (an image of a new size), the window uncovered after another one lay over
# it (put again whole, nothing composed) and a toolbar button lit under the pointer (a part of the
# window put again) show the same pixels on both.
source "$(dirname "$0")/lib.sh"

# One case a line: its name, then the server's arguments beyond the usual ones.
CASES=(
  "shared-memory"
  "no-shared-memory -extension MIT-SHM"
)

# Checksums of the game's window at each moment, one line per case.
SUMS=()
for case in "${CASES[@]}"; do
  read -r name args <<<"$case"
  # shellcheck disable=SC2086  # the arguments are words
  start_x 1280x1024x24 $args
  [[ "$(xdpyinfo)" == *MIT-SHM* ]] && shm=yes || shm=no
  [ "$name" = shared-memory ] && [ "$shm" = no ] && fail "the server offers no shared memory"
  [ "$name" = no-shared-memory ] && [ "$shm" = yes ] && fail "the server still offers shared memory"
  export HOME="$WORK/home-$name" XDG_CONFIG_HOME="$WORK/home-$name/.config"
  mkdir -p "$HOME"
  xdotool mousemove 0 0

  launch_game
  sleep 0.5
  read -r w h x y < <(geometry "$win")
  splash=$(region_sum "$x" "$y" "$w" "$h")
  shot "$name-splash"

  wait_playing "$win" || fail "$name: no playing window after the splash"
  sleep 0.5
  read -r w h x y < <(geometry "$win")
  table=$(region_sum "$x" "$y" "$w" "$h")

  xev -geometry 500x300+$((x + 200))+$((y + 200)) >/dev/null 2>&1 &
  cover=$!
  sleep 0.5
  [ "$(region_sum "$x" "$y" "$w" "$h")" != "$table" ] || fail "$name: the covering window did not show"
  kill "$cover"; wait "$cover" 2>/dev/null || true
  sleep 0.5
  uncovered=$(region_sum "$x" "$y" "$w" "$h")
  [ "$uncovered" = "$table" ] || { shot "$name-uncovered"; fail "$name: the uncovered window is not as it was"; }

  xdotool mousemove $((x + 92)) $((y + 35)); sleep 0.4
  lit=$(region_sum "$x" "$y" "$w" "$h")
  [ "$lit" != "$table" ] || fail "$name: the button under the pointer was not lit"
  shot "$name-lit"

  SUMS+=("$splash $table $lit")
  kill "$GAME"; wait "$GAME" 2>/dev/null || true
  kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null || true
done

for i in "${!CASES[@]}"; do
  [ "${SUMS[$i]}" = "${SUMS[0]}" ] ||
    fail "${CASES[$i]%% *} shows other pixels than ${CASES[0]%% *}" \
      "(splash, table, lit button: ${SUMS[$i]} against ${SUMS[0]})"
done
echo "PASS presenting (screenshots in $OUT)"
