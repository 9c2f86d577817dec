#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary at the desktop's scale. On a 3840 x 2160 screen whose desktop asks for 200 %
# (Xft.dpi 192): no question, the window is 2048 x 1536 pixels, a deal and a drag given in screen
# pixels move a card, and a card's corner index is drawn at the screen's own pixels, its edges as
# sharp as a 1x picture's at 1x. On a 1280 x 1024 screen at 200 % the window cannot fit: the DPI
# question is asked, and on Yes the game runs at 1.25 (1280 x 960).
source "$(dirname "$0")/lib.sh"
S=2 SCALE=2
start_x 3840x2160x24
echo "Xft.dpi: 192" | xrdb -merge

# The first window is the splash at twice its size: no question came before it.
launch_game
read -r w h _ _ < <(geometry "$win")
[ "$w $h" = "1200 800" ] || fail "the first window is $w x $h, not the 1200 x 800 splash (a question?)"
wait_playing "$win" 2048 1536 || true
read -r w h WX WY < <(geometry "$win")
[ "$w $h" = "2048 1536" ] || fail "the playing window is $w x $h, not 2048 x 1536"
DEAL="$HOME/Documents/Quennel/Solitaire/solr.dat"
REST_X=$(( WX + S * 500 )) REST_Y=$(( WY + S * (70 + 650) ))
xdotool key --window "$win" a  # auto-play off: the moves below are made by hand

colx() { echo $(( WX + S * (25 + 142 * $1 + 61) )); }  # middle of column k, screen pixels
TOPY=$(( WY + S * (70 + 200 + 40) ))

deal
shot scale2-dealt
# A known deal, replayed with Y: the queen of clubs on column 1 goes onto the king of hearts on
# column 3. The card is fixed because the sharpness measure below depends on the glyph: a straight
# glyph such as a 4 lands on whole pixels at 1x, so enlarging it blurs little and the measure
# cannot tell the two apart.
replay_deal 27=25 34=39  # column 1: the queen of clubs; column 3: the king of hearts
s=1 t=3  # the drag below moves the card only if the replay dealt it: no other deal allows it

# The card's corner index, cut from the screen before it moves, inside the card's outline and
# rounded corner (designed lines, not edges): its edges at the screen's pixels.
CX=$(( WX + S * (25 + 142 * s) )) CY=$(( WY + S * (70 + 200) ))
import -window root png:- | convert - -crop "$(( S * 21 ))x$(( S * 36 ))+$(( CX + S * 3 ))+$(( CY + S * 4 ))" +repage \
  "$OUT/scale2-corner.png"

before=$(region_sum "$CX" "$CY" $(( S * 122 )) $(( S * 164 )))
x0=$(colx "$s") x1=$(colx "$t") y1=$(( TOPY + S * 46 ))
# The drag, the table at rest after it, its screenshots, and the source's pixels then.
drag_and_look() {
  drag_pointer "$x0" "$TOPY" "$x1" "$y1"; sleep 0.8
  xdotool mousemove "$REST_X" "$REST_Y"; sleep 0.5
  wait_table_still || fail "the table never came to rest after the drag"
  shot scale2-dragged
  convert "$OUT/scale2-dragged.png" -crop "2048x1536+${WX}+${WY}" +repage "$OUT/readme-game-2x.png"
  after=$(region_sum "$CX" "$CY" $(( S * 122 )) $(( S * 164 )))
}
drag_and_look
if [ "$before" = "$after" ]; then
  # A loaded machine can let the press come while the replayed deal's last tick is still due, and
  # the game refuses a drag then: once more on a table at rest.
  sleep 1; wait_table_still || fail "the table never came to rest"
  drag_and_look
fi
[ "$before" != "$after" ] || fail "the drag by screen pixels (column $s to $t) left the source as it was"

# Sharpness: across every row of the index, the pixels between the card's face and the ink (the
# edge ramp) are counted per edge. A picture drawn at the screen's pixels ramps over about as many
# of them as a 1x picture does over its own; a 1x picture enlarged ramps over twice as many. The
# 1x picture is the corner shrunk to 1x; the corner must ramp over at most three quarters of what
# that picture enlarged again does (which by itself fails, or the measure measures nothing).
ramp() {
  convert "$1" -colorspace RGB -depth 8 rgb:- | python3 -c '
import sys
w, h = int(sys.argv[1]), int(sys.argv[2])
px = sys.stdin.buffer.read()
ink = lambda i: 255 - min(px[3 * i], px[3 * i + 1], px[3 * i + 2])  # 0 on the white face
ramps = []
for y in range(h):
    run, side = 0, None  # side: the last plain pixel, face (0) or ink (1)
    for x in range(w):
        v = ink(y * w + x)
        if v < 40 or v > 200:
            now = 1 if v > 200 else 0
            if side is not None and now != side:
                ramps.append(run)
            side, run = now, 0
        else:
            run += 1
print("%.3f %d" % (sum(ramps) / max(1, len(ramps)), len(ramps)))
' "$2" "$3"
}
convert "$OUT/scale2-corner.png" -filter box -resize 50% "$OUT/scale2-corner-1x.png"
convert "$OUT/scale2-corner-1x.png" -filter point -resize 200% "$OUT/scale2-corner-from-1x.png"
read -r sharp edges < <(ramp "$OUT/scale2-corner.png" $(( S * 21 )) $(( S * 36 )))
read -r one _ < <(ramp "$OUT/scale2-corner-1x.png" 21 36)
read -r blown _ < <(ramp "$OUT/scale2-corner-from-1x.png" $(( S * 21 )) $(( S * 36 )))
echo "corner index: $edges edges; mean ramp $sharp px at 2x, $one px at 1x, $blown px enlarged from 1x"
[ "$edges" -ge 8 ] || fail "no index glyph found in the corner ($edges edges)"
python3 -c "import sys; sys.exit(0 if $sharp <= 0.75 * $blown else 1)" ||
  fail "the corner index ramps over $sharp pixels, a 1x picture enlarged over $blown: not drawn at 2x"
python3 -c "import sys; sys.exit(0 if $blown > 1.5 * $one else 1)" ||
  fail "the enlarged 1x picture does not ramp wider than the 1x one ($blown against $one)"
kill -0 "$GAME" 2>/dev/null || fail "the game ended"
kill "$GAME"; wait "$GAME" 2>/dev/null || true
kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""

# 1280 x 1024 at 200 %: 2048 x 1536 does not fit. The question first, a small window of its own.
start_x 1280x1024x24
echo "Xft.dpi: 192" | xrdb -merge
launch_game
read -r w h _ _ < <(geometry "$win")
[ "$w" -lt 750 ] || fail "the first window is $w x $h: no question before the splash"
shot scale125-question
# Enter answers Yes. The box may be mapped afresh while it settles, so the key goes to whichever
# small window shows until the playing window comes.
id=""
for _ in $(seq 100); do
  id=$(xdotool search --onlyvisible --name '^Tarvo Solitaire$' 2>/dev/null | head -1 || true)
  [ -n "$id" ] || { sleep 0.2; continue; }
  read -r w h _ _ < <(geometry "$id" 2>/dev/null || echo "0 0 0 0")
  [ "$w $h" = "1280 960" ] && break
  [ "$w" -gt 0 ] && [ "$w" -lt 750 ] && { xdotool key --window "$id" Return 2>/dev/null || true; }
  sleep 0.2
done
read -r w h _ _ < <(geometry "$id")
[ "$w $h" = "1280 960" ] || fail "after Yes the window is $w x $h, not 1024 x 768 at 1.25 (1280 x 960)"
shot scale125-playing
kill -0 "$GAME" 2>/dev/null || fail "the game ended"
echo "PASS scale (screenshots in $OUT)"
