#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary under Xvfb: S opens the settings panel; Deck Three and the next card back, then
# Enter, show on the table; T opens the statistics panel and Enter closes it, leaving the table as
# it was.
source "$(dirname "$0")/lib.sh"
start_x

PICTURES="$(dirname "$BIN")/assets/pictures"
launch_playing
TABLE="$WX $((WY + 70)) 1024 698"

click() {  # window coordinates
  xdotool mousemove $((WX + $1)) $((WY + $2)); sleep 0.2
  xdotool click 1; sleep 0.4
}
key() { xdotool mousemove "$REST_X" "$REST_Y"; xdotool key --window "$win" "$1"; sleep "${2:-1}"; }

# A 40 x 40 patch of the screen at table point (x, y) is exactly picture n's patch at (px, py).
same_as_picture() {
  local x=$1 y=$2 n=$3 px=$4 py=$5
  local screen picture
  import -window root "$WORK/now.png"
  screen=$(convert "$WORK/now.png" -crop "40x40+$((WX + x))+$((WY + 70 + y))" +repage -depth 8 rgb:- | md5sum)
  picture=$(convert "$PICTURES/$(printf %03d "$n").png" -background none -crop "40x40+$px+$py" +repage \
            -alpha off -depth 8 rgb:- | md5sum)
  [ "$screen" = "$picture" ]
}

# Auto-play would send a dealt ace on column 1 up at the end of the deal: off, so that the column
# holds the card the stored deal names.
key a 0.3
key Return 1
wait_table_still || fail "the deal never came to rest"
[ -s "$DEAL" ] || fail "no deal file after Enter"
# Column 1 holds one card, dealt first of the columns: card 25 of the stored deal.
face=$(python3 -c "import sys; d=open(sys.argv[1],'rb').read(); print(d[24*6])" "$DEAL")
same_as_picture 66 240 $((face + 85)) 41 40 || fail "the dealt column 1 is not in design two"

before_panel=$(region_sum $TABLE)
key s
shot settings-panel
# The window alone, for the README.
import -window root -crop "1024x768+$WX+$WY" +repage "$OUT/readme-settings.png"
[ "$(region_sum $TABLE)" != "$before_panel" ] || fail "S did not show the settings panel"

click $((156 + 242 + 11)) $((70 + 43 + 375 + 11))  # Deck Three
click $((156 + 607 + 22)) $((70 + 43 + 203 + 22))  # next card back: 2
key Return 1.5
shot settings-applied
same_as_picture 66 240 $((face + 137)) 41 40 || fail "column 1 is not in design three after Apply"
same_as_picture 65 57 2 40 40 || fail "the stock does not show card back 2 after Apply"

after_apply=$(region_sum $TABLE)
key t
shot statistics-panel
[ "$(region_sum $TABLE)" != "$after_apply" ] || fail "T did not show the statistics panel"
key Return
[ "$(region_sum $TABLE)" = "$after_apply" ] || fail "Enter did not close the statistics panel cleanly"
kill -0 "$GAME" 2>/dev/null || fail "the game ended"
echo "PASS panels (screenshots in $OUT)"
