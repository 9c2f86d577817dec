#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's sizes on a 1920x1080 screen, the real binary: M maximises to the whole screen with the
# columns spread and M again restores the normal window at its place; button 2 cycles the felt
# through blue and brown back to green; the corner grip grows the window by the drag. First on a
# plain X server, where the game maximises by itself, then under openbox, which it asks to; and on
# a 2560x1600 screen, where the enlarged window stops at 1920x1200.
source "$(dirname "$0")/lib.sh"
start_x 1920x1080x24

# Waits (up to 10 s) until the window's "W H X Y" is the one given.
wait_geometry() {
  local want="$1" got=""
  for _ in $(seq 100); do
    got=$(geometry "$win")
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "window is $got, expected $want"
}

# "R G B" (0 to 255) of the mean of a screenshot's rectangle x y w h.
mean_rgb() {
  convert "$OUT/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -scale '1x1!' \
    -format '%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]' info:
}

# Whether "R G B" is the green felt: green well above red and blue.
is_green() { read -r r g b <<<"$1"; [ "$g" -gt $((r + 20)) ] && [ "$g" -gt $((b + 20)) ]; }

stop_game() {
  kill "$GAME"
  for _ in $(seq 50); do kill -0 "$GAME" 2>/dev/null || return 0; sleep 0.1; done
  fail "the game did not end"
}

# The normal window's place on this screen: (1920 - 1024) / 2 and (1080 - 724) / 3.
NORMAL="1024 768 448 118"

launch_playing
[ "$(geometry "$win")" = "$NORMAL" ] || fail "playing window is $(geometry "$win")"

# A game, so that the columns show where they lie.
xdotool mousemove "$REST_X" "$REST_Y"
xdotool key --window "$win" Return
wait_file "$DEAL" || fail "Enter dealt no game"
wait_table_still || fail "the deal never came to rest"
import -window root -crop "1024x768+$WX+$WY" +repage "$OUT/window-normal.png"

# Window x 230, y 290 lies on the second column in the normal table, between the first two when
# the columns spread; the seventh spread column starts at 1771.
is_green "$(mean_rgb window-normal 225 285 10 10)" && fail "the second column is not where the normal table has it"

xdotool key --window "$win" m
wait_geometry "1920 1080 0 0"
sleep 0.5
shot window-maximized
is_green "$(mean_rgb window-maximized 225 285 10 10)" || fail "the columns did not spread: a card at x 230"
is_green "$(mean_rgb window-maximized 1800 285 10 10)" && fail "no seventh column at the right of the maximised table"
# The title bar's right-hand buttons followed the right edge: the exit button's spot is not felt or
# bare title bar alone; compare it with the same spot before.
[ "$(region_sum 1889 8 20 20)" != "$(region_sum 993 8 20 20)" ] || fail "the exit button did not move to the right edge"

xdotool key --window "$win" m
wait_geometry "$NORMAL"
sleep 0.5
import -window root -crop "1024x768+448+118" +repage "$OUT/window-restored.png"
is_green "$(mean_rgb window-restored 225 285 10 10)" && fail "the columns kept their spread after Restore"

# Button 2 three times: blue, brown, and green again. The felt sampled on a bare spot of the table.
green0=$(mean_rgb window-restored 400 660 40 30)
is_green "$green0" || fail "the felt is not green at the start: $green0"
i=0
for colour in blue brown green; do
  i=$((i + 1))
  xdotool mousemove $((WX + 37)) $((WY + 35)) click 1
  sleep 0.8
  xdotool mousemove "$REST_X" "$REST_Y"
  sleep 0.3
  import -window root -crop "1024x768+$WX+$WY" +repage "$OUT/window-colour-$i-$colour.png"
  read -r r g b <<<"$(mean_rgb "window-colour-$i-$colour" 400 660 40 30)"
  case $colour in
    blue) [ "$b" -gt "$g" ] && [ "$g" -gt "$r" ] || fail "not blue: $r $g $b" ;;
    brown) [ "$r" -gt "$g" ] && [ "$g" -gt "$b" ] || fail "not brown: $r $g $b" ;;
    green) [ "$r $g $b" = "$green0" ] || fail "not the first green: $r $g $b against $green0" ;;
  esac
done

# The corner grip: a press in the table's bottom-right corner and a drag of 200 by 100.
xdotool mousemove $((WX + 1000)) $((WY + 755))
sleep 0.3
xdotool mousedown 1
for _ in $(seq 10); do
  xdotool mousemove_relative 20 10
  sleep 0.05
done
xdotool mouseup 1
wait_geometry "1224 868 448 118"
sleep 0.5
import -window root -crop "1224x868+448+118" +repage "$OUT/window-grip.png"
# The table filled the grown window: felt in the new strip along the right and the bottom.
is_green "$(mean_rgb window-grip 1150 700 40 40)" || fail "the grown strip of the table is not felt"
is_green "$(mean_rgb window-grip 600 830 40 30)" || fail "the grown bottom of the table is not felt"
stop_game

# Under a window manager the game asks it to maximise, and to restore.
start_wm
launch_playing
[ "$(geometry "$win")" = "$NORMAL" ] || fail "under the manager the playing window is $(geometry "$win")"
xdotool key --window "$win" m
wait_geometry "1920 1080 0 0"
xprop -id "$win" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT' ||
  fail "the manager does not show the window maximised: $(xprop -id "$win" _NET_WM_STATE)"
sleep 0.5
shot window-maximized-wm
is_green "$(mean_rgb window-maximized-wm 1800 600 40 40)" || fail "under the manager the table did not fill the window"
xdotool key --window "$win" m
wait_geometry "$NORMAL"
xprop -id "$win" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED' &&
  fail "still maximised for the manager: $(xprop -id "$win" _NET_WM_STATE)"

# Maximised at the game's request, the manager restores the window by itself (a pager, one of its
# keys): the table follows the size it gives, and M maximises again. (The normal window has a fixed
# size, which the manager does not maximise on its own.)
xdotool key --window "$win" m
wait_geometry "1920 1080 0 0"
python3 "$(dirname "$0")/wm_message.py" maximize "$win" remove
for _ in $(seq 100); do [ "$(geometry "$win" | cut -d' ' -f1-2)" = "1024 768" ] && break; sleep 0.1; done
read -r w h x y < <(geometry "$win")
[ "$w $h" = "1024 768" ] || fail "the manager's restore left ${w}x${h}"
sleep 0.5
import -window root -crop "1024x768+$x+$y" +repage "$OUT/window-wm-own-restore.png"
is_green "$(mean_rgb window-wm-own-restore 225 285 10 10)" && fail "the columns kept their spread after the manager's restore"
xdotool key --window "$win" m
wait_geometry "1920 1080 0 0"
stop_game

# A screen larger than the enlarged window's limits: exactly 1920 x 1200 at (0, 0), made by the
# game itself even with the manager running; Restore returns to the place on this screen.
kill "$WM_PID" "$XVFB_PID"
wait "$WM_PID" "$XVFB_PID" 2>/dev/null || true
WM_PID="" XVFB_PID=""
start_x 2560x1600x24
start_wm
launch_playing
NORMAL="1024 768 768 292"
[ "$(geometry "$win")" = "$NORMAL" ] || fail "on 2560x1600 the playing window is $(geometry "$win")"
xdotool key --window "$win" m
wait_geometry "1920 1200 0 0"
sleep 0.5
shot window-maximized-large
is_green "$(mean_rgb window-maximized-large 1800 1100 40 40)" || fail "the 1920x1200 table is not felt at its bottom right"
xdotool key --window "$win" m
wait_geometry "$NORMAL"
stop_game
echo "PASS window sizes (screenshots in $OUT)"
