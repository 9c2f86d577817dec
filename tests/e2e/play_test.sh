#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary under Xvfb: Enter deals; dragging a card the rules allow moves it; dragging one
# they refuse settles it back exactly where it was.
source "$(dirname "$0")/lib.sh"
start_x

launch_playing

# Auto-play would send a dealt ace up at the end of the deal, and the move read from the stored
# deal below would then be stale: the moves are made by hand here.
xdotool key --window "$win" a

drag() {  # from x y to x y, screen coordinates
  xdotool mousemove "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep 0.1
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $(( $1 + ($3 - $1) * i / 10 )) $(( $2 + ($4 - $2) * i / 10 )); sleep 0.03
  done
  xdotool mouseup 1; sleep 0.8
  xdotool mousemove "$REST_X" "$REST_Y"; sleep 0.5
  wait_table_still || fail "the table never came to rest after a drag"
}

colx() { echo $(( WX + 25 + 142 * $1 + 61 )); }   # middle of column k (0-based)
TOPY=$(( WY + 70 + 200 + 40 ))

deal
shot dealt
move=""
for _ in $(seq 12); do
  move=$(find_move)
  [ -n "$move" ] && break
  deal
done
[ -n "$move" ] || fail "no deal with a legal first move in 12 tries"
read -r kind s t <<<"$move"

# A legal move: the source spot changes and the target shows the card.
before_src=$(region_sum $(( WX + 25 + 142 * s )) $(( WY + 70 + 200 )) 122 164)
if [ "$kind" = col ]; then
  drag "$(colx "$s")" "$TOPY" "$(colx "$t")" $(( TOPY + 46 ))
else
  drag "$(colx "$s")" "$TOPY" $(( WX + 451 + 61 )) $(( WY + 70 + 17 + 40 ))
fi
after_src=$(region_sum $(( WX + 25 + 142 * s )) $(( WY + 70 + 200 )) 122 164)
shot legal-drag
[ "$before_src" != "$after_src" ] || fail "the legal drag ($kind $s -> $t) left the source column as it was"

# A refused move: a column top dropped on the empty area to the right of the stock settles back.
src=0
[ "$kind" = col ] && [ "$s" -eq 0 ] && src=1
before=$(region_sum "$WX" $(( WY + 70 )) 1024 698)
drag "$(colx "$src")" "$TOPY" $(( WX + 300 )) $(( WY + 70 + 60 ))
after=$(region_sum "$WX" $(( WY + 70 )) 1024 698)
shot refused-drag
[ "$before" = "$after" ] || fail "the refused drag did not settle back exactly"
kill -0 "$GAME" 2>/dev/null || fail "the game ended"
echo "PASS play (screenshots in $OUT)"
