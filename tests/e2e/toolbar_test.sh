#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary under Xvfb: hovering a toolbar button changes the info line; the New game button
# deals; dragging the title bar moves the window; the web-page button starts the desktop's handler
# with the shipped page's address; "I" shows the System Data box; "X" ends the game.
source "$(dirname "$0")/lib.sh"
start_x

# A recording desktop handler, first on PATH: it writes its arguments, one a line.
mkdir -p "$WORK/bin"
OPENED="$WORK/opened.txt"
cat >"$WORK/bin/xdg-open" <<EOF
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a"; done >"$OPENED"
EOF
chmod +x "$WORK/bin/xdg-open"
export PATH="$WORK/bin:$PATH"

launch_game
wait_playing "$win" || fail "no playing window after the splash"
sleep 0.3
read -r w h WX WY < <(geometry "$win")
REST_X=$((WX + 1010)) REST_Y=$((WY + 70 + 600))  # bare table
DEAL="$HOME/Documents/Quennel/Solitaire/solr.dat"
info_line() { region_sum $((WX + 399)) $((WY + 40)) 225 20; }
click_at() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 1; }

# Hover: the info line shows the button's hint.
xdotool mousemove "$REST_X" "$REST_Y"; sleep 0.4
before=$(info_line)
shot hover-before
xdotool mousemove $((WX + 92)) $((WY + 35)); sleep 0.4
after=$(info_line)
shot hover-after
[ "$before" != "$after" ] || fail "hovering the New game button left the info line as it was"

# The New game button deals.
[ -e "$DEAL" ] && fail "a deal file before any game"
click_at $((WX + 92)) $((WY + 35))
xdotool mousemove "$REST_X" "$REST_Y"
sleep 4.5
[ -s "$DEAL" ] || fail "no deal after the New game button"
shot new-game

# Dragging the title bar by its bare strip moves the window by the drag.
xdotool mousemove $((WX + 600)) $((WY + 30)); sleep 0.2
xdotool mousedown 1; sleep 0.1
for i in $(seq 1 10); do xdotool mousemove $((WX + 600 + 8 * i)) $((WY + 30 + 5 * i)); sleep 0.05; done
xdotool mouseup 1; sleep 0.5
read -r w h nx ny < <(geometry "$win")
[ "$nx $ny" = "$((WX + 80)) $((WY + 50))" ] || fail "window at ($nx, $ny) after the drag, expected ($((WX + 80)), $((WY + 50)))"
WX=$nx WY=$ny
REST_X=$((WX + 1010)) REST_Y=$((WY + 70 + 600))
shot dragged

# The web page: the handler gets the page's file:// address, which names the shipped page.
click_at $((WX + 872)) $((WY + 35))
for _ in $(seq 30); do [ -s "$OPENED" ] && break; sleep 0.1; done
[ -s "$OPENED" ] || fail "the web-page button started no handler"
[ "$(wc -l <"$OPENED")" -eq 1 ] || fail "the handler got $(wc -l <"$OPENED") arguments"
url=$(cat "$OPENED")
case "$url" in
  file:///*/solitaire.htm) ;;
  *) fail "the handler got '$url'" ;;
esac
path=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(sys.argv[1][len("file://"):]))' "$url")
grep -q "No More Moves" "$path" || fail "no page at $path"

# "I": the System Data box.
xdotool mousemove "$REST_X" "$REST_Y"
xdotool key --window "$win" i
box=""
for _ in $(seq 50); do
  box=$(xdotool search --onlyvisible --name '^System Data$' 2>/dev/null | head -1 || true)
  [ -n "$box" ] && break; sleep 0.1
done
[ -n "$box" ] || fail "no System Data box after I"
sleep 0.3
shot system-data
xdotool key Return; sleep 0.5  # the box has the keyboard
xdotool search --onlyvisible --name '^System Data$' >/dev/null 2>&1 && fail "the box stayed after Enter"

# "X" ends the game.
kill -0 "$GAME" 2>/dev/null || fail "the game ended early"
xdotool key x  # the keyboard is back with the game after the box
for _ in $(seq 50); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
kill -0 "$GAME" 2>/dev/null && fail "the game did not end on X"
status=0
wait "$GAME" || status=$?
[ "$status" -eq 0 ] || { cat "$WORK/game.log" >&2; fail "the game ended with status $status"; }
echo "PASS toolbar (screenshots in $OUT)"
