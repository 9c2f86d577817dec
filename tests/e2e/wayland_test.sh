#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary as a native Wayland client: weston (its X11 backend with pixman, scale 2, no
# XWayland) inside Xvfb, and the game started with WAYLAND_DISPLAY only, so it cannot fall back to
# X11. Its window is 2048 x 1536 pixels and shows, pixel for pixel, what the X11 game shows at 200 %;
# a click deals, the title bar moves the window, the grip resizes it, Exit saves and a new start
# restores the game, and a second start leaves the first one running.
source "$(dirname "$0")/lib.sh"
S=2
OUTPUT_W=2100 OUTPUT_H=1640  # weston's output in its logical units; twice that in pixels
start_x $(( S * OUTPUT_W ))x$(( S * OUTPUT_H ))x24
command -v weston >/dev/null || fail "weston is not installed"
DATA="$HOME/Documents/Quennel/Solitaire"

# The table's felt in a screenshot: FW FH FX FY, its size and place in screen pixels.
FELT='rgb(42,94,52)'
felt_box() {
  FW=0 FH=0 FX=0 FY=0
  read -r FW FH FX FY < <(convert "$1" -alpha off -fuzz 6% -fill black +opaque "$FELT" -fill white -opaque "$FELT" \
    -format '%@' info: 2>/dev/null | tr 'x+' '  ') || true
}
# Screenshot of the whole screen into WORK/now.png, and the felt's box in it.
look() {
  import -window root "$WORK/now.png"
  felt_box "$WORK/now.png"
}
# crop_sum X Y W H: a checksum of that part of the last screenshot.
crop_sum() { convert "$WORK/now.png" -crop "${3}x${4}+${1}+${2}" +repage rgb:- | md5sum | cut -d' ' -f1; }

# ---- The same start on X11 at 200 %, for the pixels the Wayland window must show ----
echo "Xft.dpi: 192" | xrdb -merge
launch_game
wait_playing "$win" 2048 1536 || true
read -r w h WX WY < <(geometry "$win")
[ "$w $h" = "2048 1536" ] || fail "the X11 reference window is $w x $h"
xdotool mousemove 0 0
sleep 1.5
import -window root "$WORK/now.png"
# The title bar, the toolbar and the stock before any deal: the same on every start.
reference=$(crop_sum "$WX" "$WY" 2048 520)
convert "$WORK/now.png" -crop "2048x520+${WX}+${WY}" +repage "$OUT/wayland-reference-x11.png"
xdotool key --window "$win" x 2>/dev/null || true
xdotool keyup x 2>/dev/null || true
for _ in $(seq 100); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
wait "$GAME" || fail "the X11 reference game ended with status $?"
rm -rf "$HOME/Documents"
xrdb -remove

# ---- weston on the X server, the game its client ----
# A black desktop without a panel, so that nothing but the game's felt is green.
mkdir -p "$XDG_CONFIG_HOME"
printf '[core]\nxwayland=false\n[shell]\nbackground-color=0xff000000\npanel-position=none\nlocking=false\n' \
  >"$XDG_CONFIG_HOME/weston.ini"
weston --backend=x11-backend.so --use-pixman --scale=$S --width=$OUTPUT_W --height=$OUTPUT_H \
  --socket=tarvo-wayland --idle-time=3600 >"$WORK/weston.log" 2>&1 &
WM_PID=$!  # ended by the cleanup, as a window manager is
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/tarvo-wayland" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/tarvo-wayland" ] || { cat "$WORK/weston.log" >&2; fail "weston did not start"; }
# The keys reach weston through its X window: the X11 game that ended took the X focus along.
for _ in $(seq 50); do
  weston_win=$(xdotool search --class '^weston' 2>/dev/null | head -1 || true)
  [ -n "$weston_win" ] && break
  sleep 0.1
done
[ -n "$weston_win" ] || fail "no weston window on the X server"
sleep 0.5
xdotool windowfocus "$weston_win" 2>/dev/null || true

# Starts the game as a Wayland client and waits until its table shows: GAME, and the felt's box.
wayland_game() {
  env -u DISPLAY WAYLAND_DISPLAY=tarvo-wayland "$BIN" >"$WORK/game.log" 2>&1 &
  GAME=$!
  PIDS+=("$GAME")
  for _ in $(seq 40); do
    look
    [ "$FW" -ge 2000 ] && [ "$FH" -ge 200 ] && return 0
    kill -0 "$GAME" 2>/dev/null || { cat "$WORK/game.log" >&2; fail "the Wayland game ended"; }
    sleep 0.5
  done
  cat "$WORK/game.log" >&2
  fail "the game's table never showed under weston"
}
# The pointer off the game, in the output's bottom left corner.
rest() { xdotool mousemove 1 $(( S * OUTPUT_H - 2 )); }
# The window's corner from the felt's: the title bar and toolbar are 70 points above it.
corner() { WX=$FX WY=$(( FY - S * 70 )); }
# Waits (up to 20 s) until the felt stops changing: the deal and its auto-play have ended.
felt_still() {
  local last="" now
  for _ in $(seq 40); do
    look
    now=$(crop_sum "$FX" "$FY" "$FW" "$FH")
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.4
  done
  return 1
}

# The compositor places a window as it first sees it, at the splash's size, so the table may reach
# past the output's bottom. The title bar drags it to the top left (the compositor moves it: SDL's
# hit test), where the whole window shows: WX WY, and the felt's box.
drag_to_corner() {
  # Up to three tries: under a heavy load the first press may come while the game still holds the
  # table (its opening ends), when the title bar starts no drag, as for a player.
  for _ in 1 2 3; do
    sleep 1
    look
    corner
    local from_x=$(( WX + S * 620 )) from_y=$(( WY + S * 12 ))
    local to_x=$(( S * 20 + S * 620 )) to_y=$(( S * 20 + S * 12 ))
    drag_pointer "$from_x" "$from_y" "$to_x" "$to_y"; sleep 0.5
    rest
    sleep 1
    look
    corner
    [ $(( WX - S * 20 )) -ge -4 ] && [ $(( WX - S * 20 )) -le 4 ] && [ $(( WY - S * 20 )) -ge -4 ] &&
      [ $(( WY - S * 20 )) -le 4 ] && return 0
  done
  cp "$WORK/now.png" "$OUT/wayland-drag-screen.png"
  fail "the title-bar drag to (40, 40) left the window at ($WX, $WY)"
}

wayland_game
drag_to_corner
[ "$FW $FH" = "2048 1396" ] || cp "$WORK/now.png" "$OUT/wayland-start-screen.png"
[ "$FW $FH" = "2048 1396" ] || fail "the Wayland window's table is $FW x $FH pixels, not 2048 x 1396 (a 2048 x 1536 window)"
shown=$(crop_sum "$WX" "$WY" 2048 520)
convert "$WORK/now.png" -crop "2048x520+${WX}+${WY}" +repage "$OUT/wayland-start.png"
[ "$shown" = "$reference" ] ||
  fail "the Wayland window's title bar, toolbar and stock differ from the X11 game's at 200 % (see wayland-start.png)"

# A deal: the New game button, at screen pixels.
xdotool mousemove $(( WX + S * 91 )) $(( WY + S * 35 )) click 1
sleep 0.5
rest
felt_still || fail "the table never came to rest after the deal"
dealt=$(crop_sum "$FX" "$FY" "$FW" "$FH")
[ -s "$DATA/solr.dat" ] || fail "the New game button dealt nothing (no deal file)"
cp "$WORK/now.png" "$OUT/wayland-dealt.png"
convert "$WORK/now.png" -crop "2048x1536+${WX}+${WY}" +repage "$OUT/wayland-game-2x.png"

# A second start brings nothing up of its own and ends at once; the first plays on.
second=0
timeout 20 env -u DISPLAY WAYLAND_DISPLAY=tarvo-wayland "$BIN" >"$WORK/second.log" 2>&1 || second=$?
[ "$second" = 0 ] || fail "the second start ended with status $second: $(cat "$WORK/second.log")"
kill -0 "$GAME" 2>/dev/null || fail "the first game ended at the second start"

# Exit saves the game in progress; the next start restores it as it was.
xdotool mousemove $(( FX + 20 )) $(( FY + FH - 20 )) click 1  # the focus on the game, a bare spot
sleep 0.3
rest
felt_still || fail "the table never came to rest before the exit"
saved=$(crop_sum "$FX" "$FY" 2048 1396)
xdotool key x 2>/dev/null || true
xdotool keyup x 2>/dev/null || true
for _ in $(seq 100); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
kill -0 "$GAME" 2>/dev/null && { shot wayland-exit-refused; fail "the game did not end on X"; }
status=0
wait "$GAME" || status=$?
[ "$status" = 0 ] || fail "the game ended with status $status on X"
[ "$(stat -c %s "$DATA/sol.gam" 2>/dev/null)" = 1123 ] || fail "Exit saved no game on Wayland"
wayland_game
drag_to_corner
felt_still || fail "the restored table never came to rest"
[ ! -e "$DATA/sol.gam" ] || fail "the saved game was not taken at the start"
[ "$(crop_sum "$FX" "$FY" 2048 1396)" = "$saved" ] || {
  cp "$WORK/now.png" "$OUT/wayland-restored.png"
  fail "the restored table differs from the one saved (see wayland-restored.png)"
}
# The corner grip grows the window; it stays on the output.
corner
gx=$(( WX + S * 1024 - 4 )) gy=$(( WY + S * 768 - 4 ))
drag_pointer "$gx" "$gy" $(( gx + 150 )) $(( gy + 80 )); sleep 0.5
rest; sleep 0.8
look
[ "$FW" -gt 2048 ] && [ "$FH" -gt 1396 ] || fail "the grip left the table at $FW x $FH pixels"
[ $(( FX + FW )) -le $(( S * OUTPUT_W )) ] && [ $(( FY + FH )) -le $(( S * OUTPUT_H )) ] ||
  fail "the grip took the window past the output: its table is $FW x $FH at $FX,$FY"
shot wayland-resized

echo "PASS wayland (screenshots in $OUT)"
