#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary under Xvfb, driven by keys alone: in a dealt game a column's top card goes onto
# another column (its source typed on the keypad without Num Lock, its target on the top row) and
# an ace goes to its foundation (the column's digit, then F); refused moves leave the table as it
# was.
source "$(dirname "$0")/lib.sh"
start_x

launch_playing

# Auto-play would send a dealt ace up at the end of the deal: the moves are typed here.
xdotool key --window "$win" a

key() { xdotool key --window "$win" "$1"; sleep 0.4; }
column() { region_sum $(( WX + 25 + 142 * $1 )) $(( WY + 70 + 200 )) 122 400; }
foundations() { region_sum $(( WX + 451 )) $(( WY + 70 + 17 )) 548 164; }
table() { region_sum "$WX" $(( WY + 70 )) 1024 698; }
# The keypad's digits 1 to 7 as they come with Num Lock off.
KEYPAD=(KP_End KP_Down KP_Next KP_Left KP_Begin KP_Right KP_Home)

# A known deal: the queen of clubs on column 3 goes onto the king of hearts on column 5, and
# column 6 shows the ace of spades (columns 0-based below).
deal
replay_deal 30=25 39=39 45=40
s=2 t=4 a=5
shot keys-dealt

# Refused moves: from the waste, empty after the deal; column s's card onto the ace of column a.
before=$(table)
key w
key $(( s + 1 ))
key $(( a + 1 ))
wait_table_still || fail "the table never came to rest after the refused moves"
[ "$(table)" = "$before" ] || fail "a refused move changed the table"

# Column s onto column t: the first key lights the card, the second moves it.
before_s=$(column "$s") before_t=$(column "$t")
key "${KEYPAD[$s]}"
shot keys-first-key
[ "$(column "$s")" != "$before_s" ] || fail "the first key (keypad ${KEYPAD[$s]}) left column $((s + 1)) unlit"
key $(( t + 1 ))
wait_table_still || fail "the table never came to rest after the column move"
shot keys-column-move
[ "$(column "$s")" != "$before_s" ] || fail "the move $((s + 1)) -> $((t + 1)) left the source column as it was"
[ "$(column "$t")" != "$before_t" ] || fail "the move $((s + 1)) -> $((t + 1)) left the target column as it was"

# The ace of column a home.
before_f=$(foundations)
key $(( a + 1 ))
key f
wait_table_still || fail "the table never came to rest after the foundation move"
shot keys-foundation-move
[ "$(foundations)" != "$before_f" ] || fail "the ace of column $((a + 1)) did not reach a foundation"
kill -0 "$GAME" 2>/dev/null || fail "the game ended"
echo "PASS keyboard moves (screenshots in $OUT)"
