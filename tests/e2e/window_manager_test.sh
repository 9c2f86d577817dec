#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary under a real window manager (openbox): the manager draws no frame around the
# splash or the playing window, the window carries the game's icon and the window class its desktop
# entry names, whatever the executable is called; a game in progress is photographed for the README.
source "$(dirname "$0")/lib.sh"
start_x
start_wm

# A copy under another name, with the assets beside it: the class must not come from the file name.
mkdir -p "$WORK/bin"
cp "$BIN" "$WORK/bin/patience-copy"
ln -s "$(dirname "$BIN")/assets" "$WORK/bin/assets"
BIN="$WORK/bin/patience-copy"
unset SDL_VIDEO_X11_WMCLASS

# "W H X Y" of the window manager's frame around a client window (the client itself when unframed).
frame_geometry() {
  local parent
  parent=$(xwininfo -children -id "$1" | awk '/Parent window id/{print $4}')
  if [ "$parent" = "$(xwininfo -root | awk '/Window id/{print $4}')" ]; then geometry "$1"; else geometry "$parent"; fi
}

# The manager's frame matches the client exactly and it reports no decoration.
undecorated() {
  local what="$1"
  read -r w h x y < <(geometry "$win")
  read -r fw fh fx fy < <(frame_geometry "$win")
  [ "$fw $fh $fx $fy" = "$w $h $x $y" ] || fail "$what: the frame is ${fw}x${fh}+${fx}+${fy} around ${w}x${h}+${x}+${y}"
  local extents
  extents=$(xprop -id "$win" _NET_FRAME_EXTENTS)
  case "$extents" in
    *"= 0, 0, 0, 0"*|*"not found"*) ;;
    *) fail "$what: $extents" ;;
  esac
}

launch_game
sleep 0.3
read -r w h x y < <(geometry "$win")
[ "$w $h" = "600 400" ] || fail "splash is ${w}x${h}"
undecorated splash
shot wm-splash

wait_playing "$win" || fail "no playing window after the splash"
read -r w h WX WY < <(geometry "$win")
[ "$WX $WY" = "128 100" ] || fail "window at ($WX, $WY), expected (128, 100)"
undecorated "playing window"

xprop -id "$win" WM_CLASS | grep -qx 'WM_CLASS(STRING) = "tarvo-solitaire", "tarvo-solitaire"' ||
  fail "window class: $(xprop -id "$win" WM_CLASS)"
# Read whole into a file first: a reader that stops early would kill xprop with SIGPIPE, and
# pipefail would take that for a missing icon.
xprop -id "$win" _NET_WM_ICON >"$WORK/icon.txt" || fail "no window icon property"
sed -n 1p "$WORK/icon.txt" | grep -q 'Icon (64 x 64)' || fail "no 64 x 64 window icon"

# The top-left corner is the game's own dark title bar, not a frame drawn by the manager.
corner=$(import -window root -crop "8x8+$((WX + 2))+$((WY + 2))" -format '%[fx:mean]' info:)
awk -v m="$corner" 'BEGIN{exit !(m < 0.3)}' || fail "the window's corner is not the game's title bar (mean $corner)"

# A game in progress: deal, draw from the stock a few times.
DEAL="$HOME/Documents/Quennel/Solitaire/solr.dat"
xdotool mousemove $((WX + 500)) $((WY + 70 + 650))
xdotool key --window "$win" Return
wait_file "$DEAL" || fail "Enter dealt no game under the window manager"
sleep 4.5
for _ in 1 2 3; do
  xdotool mousemove $((WX + 25 + 61)) $((WY + 70 + 17 + 82)) click 1
  sleep 0.8
done
xdotool mousemove $((WX + 500)) $((WY + 70 + 650))
sleep 1.5
import -window root -crop "1024x768+$WX+$WY" +repage "$OUT/readme-game.png"
echo "PASS window manager (screenshots in $OUT)"
