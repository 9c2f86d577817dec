#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game taken to a screen of another scale while it runs: weston (X11 backend, pixman, no
# XWayland) with two outputs side by side, the left one at scale 2 and the right one at scale 1.
# The game opens on the right one and shows, pixel for pixel, what the X11 game shows at 100 %;
# dragged by its title bar until it reaches onto the left one, it draws itself again at 2x and shows
# there, pixel for pixel, what the X11 game shows at 200 %, without a restart.
source "$(dirname "$0")/lib.sh"
OUT_W=1100 OUT_H=860  # each output, in weston's logical units
# The left output is twice that in pixels, the right one as large; one above the other in height.
start_x $(( 3 * OUT_W ))x$(( 2 * OUT_H ))x24
command -v weston >/dev/null || fail "weston is not installed"
RIGHT_X=$(( 2 * OUT_W ))  # the right output's left edge on the X screen

FELT='rgb(42,94,52)'
# crop_sum X Y W H: a checksum of that part of the last screenshot.
crop_sum() { convert "$WORK/now.png" -crop "${3}x${4}+${1}+${2}" +repage rgb:- | md5sum | cut -d' ' -f1; }

# x11_reference S W H: the X11 game at scale S; REF, the checksum of the window's top-left W x H
# pixels (the title bar, the toolbar and the stock before any deal: the same on every start).
x11_reference() {
  local s=$1
  [ "$s" = 1 ] || echo "Xft.dpi: $(( 96 * s ))" | xrdb -merge
  launch_game
  wait_playing "$win" $(( 1024 * s )) $(( 768 * s )) || true
  read -r w h WX WY < <(geometry "$win")
  [ "$w $h" = "$(( 1024 * s )) $(( 768 * s ))" ] || fail "the X11 reference window at $s is $w x $h"
  xdotool mousemove 0 0
  sleep 1.5
  import -window root "$WORK/now.png"
  REF=$(crop_sum "$WX" "$WY" "$2" "$3")
  convert "$WORK/now.png" -crop "${2}x${3}+${WX}+${WY}" +repage "$OUT/wayland-scale-reference-$s.png"
  xdotool key --window "$win" x 2>/dev/null || true
  xdotool keyup x 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
  wait "$GAME" || fail "the X11 reference game at $s ended with status $?"
  rm -rf "$HOME/Documents"
  [ "$s" = 1 ] || xrdb -remove
}
# What is compared: at 1x the left 340 points of the top 260 (the toolbar's buttons and the stock),
# at 2x the left 320 points, as much as reaches onto the left output.
x11_reference 1 340 260
REF1=$REF
x11_reference 2 640 520
REF2=$REF

# ---- weston with its two outputs, the game its client ----
mkdir -p "$XDG_CONFIG_HOME"
cat >"$XDG_CONFIG_HOME/weston.ini" <<EOF
[core]
xwayland=false
[shell]
background-color=0xff000000
panel-position=none
locking=false
[output]
name=X1
mode=${OUT_W}x${OUT_H}
scale=2
[output]
name=X2
mode=${OUT_W}x${OUT_H}
scale=1
EOF
weston --backend=x11-backend.so --use-pixman --output-count=2 --socket=tarvo-two \
  --idle-time=3600 >"$WORK/weston.log" 2>&1 &
WM_PID=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/tarvo-two" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/tarvo-two" ] || { cat "$WORK/weston.log" >&2; fail "weston did not start"; }
# weston opens a window on the X screen for each output, both at its top left: the scale-1 one goes
# to the right of the other, where weston has it in its own layout.
right_win=""
for _ in $(seq 50); do
  for w in $(xdotool search --class '^weston' 2>/dev/null || true); do
    [ "$(geometry "$w" | cut -d' ' -f1-2)" = "$OUT_W $OUT_H" ] && right_win=$w
  done
  [ -n "$right_win" ] && break
  sleep 0.1
done
[ -n "$right_win" ] || fail "no window of weston's scale-1 output on the X server"
xdotool windowmove "$right_win" "$RIGHT_X" 0
sleep 0.5

# The pointer on the right output: weston opens a new window on the output that holds it.
xdotool mousemove $(( RIGHT_X + OUT_W / 2 )) $(( OUT_H / 2 ))
env -u DISPLAY WAYLAND_DISPLAY=tarvo-two "$BIN" >"$WORK/game.log" 2>&1 &
GAME=$!
PIDS+=("$GAME")
# The pointer off both outputs, so that it lights up nothing of the game's.
xdotool mousemove $(( 3 * OUT_W - 2 )) $(( 2 * OUT_H - 2 ))

# The table's felt on the right output: FW FH FX FY in screen pixels.
felt_right() {
  FW=0 FH=0 FX=0 FY=0
  import -window root "$WORK/now.png"
  read -r FW FH FX FY < <(convert "$WORK/now.png" -crop "${OUT_W}x${OUT_H}+${RIGHT_X}+0" +repage -alpha off -fuzz 6% \
    -fill black +opaque "$FELT" -fill white -opaque "$FELT" -format '%@' info: 2>/dev/null | tr 'x+' '  ') || true
  FX=$(( FX + RIGHT_X ))
}
for _ in $(seq 40); do
  felt_right
  [ "$FW" -ge 500 ] && [ "$FH" -ge 200 ] && break
  kill -0 "$GAME" 2>/dev/null || { cat "$WORK/game.log" >&2; fail "the Wayland game ended"; }
  sleep 0.5
done
[ "$FW" -ge 500 ] && [ "$FH" -ge 200 ] || { cat "$WORK/game.log" >&2; fail "the game's table never showed on the right output"; }
sleep 1.5
felt_right
WX=$FX WY=$(( FY - 70 ))  # the title bar and the toolbar are 70 points above the felt
cp "$WORK/now.png" "$OUT/wayland-scale-1x.png"
[ "$(crop_sum "$WX" "$WY" 340 260)" = "$REF1" ] ||
  fail "on the scale-1 output the game does not show what the X11 game shows at 100 % (see wayland-scale-1x.png)"

# The title bar carried left, the pointer staying on the right output, until the window's left part
# lies on the left output: weston tells the window it entered an output of scale 2.
from_x=$(( WX + 340 )) y=$(( WY + 8 ))
to_x=$(( RIGHT_X + 5 ))
drag_pointer "$from_x" "$y" "$to_x" "$y"
sleep 0.3
xdotool mousemove $(( 3 * OUT_W - 2 )) $(( 2 * OUT_H - 2 ))
# The window's left edge in weston's units: it moved as far as the pointer did.
left=$(( OUT_W + WX - RIGHT_X - (from_x - to_x) ))
shown=""
for _ in $(seq 30); do
  sleep 0.5
  import -window root "$WORK/now.png"
  shown=$(crop_sum $(( 2 * left )) $(( 2 * WY )) 640 520)
  [ "$shown" = "$REF2" ] && break
done
cp "$WORK/now.png" "$OUT/wayland-scale-2x.png"
[ "$shown" = "$REF2" ] ||
  fail "on the scale-2 output the game does not show what the X11 game shows at 200 % (see wayland-scale-2x.png)"
kill -0 "$GAME" 2>/dev/null || fail "the game ended on the change of scale"

echo "PASS wayland_scale (screenshots in $OUT)"
