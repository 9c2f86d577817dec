#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary under Xvfb: a known deal stored as the current deal and replayed with "Y", played
# to the win with right clicks; the deal file goes, the aces dance (two moments 0.3 s apart differ
# where they move and nowhere above them). With CPU_SECONDS=n it also prints the game's CPU use
# over n seconds of celebration.
source "$(dirname "$0")/lib.sh"
start_x

launch_game
# The splash lasts three seconds; a loaded machine may take a little longer to reach the table.
for _ in $(seq 100); do
  read -r w h WX WY < <(geometry "$win")
  [ "$w $h" = "1024 768" ] && break
  sleep 0.1
done
[ "$w $h" = "1024 768" ] || fail "window is ${w}x${h}"
sleep 0.3
read -r w h WX WY < <(geometry "$win")
DEAL="$HOME/Documents/Quennel/Solitaire/solr.dat"
TY=$((WY + 70))  # the table's top on the screen

xdotool mousemove $((WX + 500)) $((TY + 650))
xdotool key --window "$win" Return
sleep 4.5
[ -s "$DEAL" ] || fail "no deal file after Enter"

# Each suit's low cards lie in the columns with the ace on top; the stock holds the rest in the
# order the draws of three bring them (card numbers 1..24 stock, 25..52 the columns in turn).
store_deal $(python3 <<'PY'
face = lambda r, s: s * 13 + r          # suits: 0 D, 1 C, 2 H, 3 S
cols = [[face(6, 2)], [face(8, 1), face(7, 1)], [face(10, 0), face(9, 0), face(8, 0)],
        [face(r, 3) for r in (4, 3, 2, 1)], [face(r, 2) for r in (5, 4, 3, 2, 1)],
        [face(r, 1) for r in (6, 5, 4, 3, 2, 1)], [face(r, 0) for r in (7, 6, 5, 4, 3, 2, 1)]]
order = [face(r, 3) for r in range(5, 14)] + [face(r, 2) for r in range(7, 14)] + \
        [face(r, 1) for r in range(9, 14)] + [face(r, 0) for r in range(11, 14)]
f = [0] * 53
n = 25
for c in cols:
    for x in c:
        f[n] = x; n += 1
for k in range(8):
    for j in range(3):
        f[22 - 3 * k + j] = order[3 * k + j]
print(" ".join("%d=%d" % (n, f[n]) for n in range(1, 53)))
PY
)
xdotool key --window "$win" y
sleep 4.5
shot replayed

rclick() { xdotool mousemove "$1" "$2"; sleep 0.05; xdotool click 3; sleep 0.45; }
lclick() { xdotool mousemove "$1" "$2"; sleep 0.05; xdotool click 1; sleep 0.6; }
# A right click on a column's top sends it up or, face down, turns it; an empty spot ignores it.
column() {  # column (0-based), clicks
  for _ in $(seq "$2"); do rclick $((WX + 25 + 142 * $1 + 61)) $((TY + 230)); done
}
# A click the game swallowed while it was busy only delays a card: every pass is harmless where
# there is nothing left to do, and the next one picks up what the last one missed.
for pass in 1 2 3 4; do
  [ -e "$DEAL" ] || break
  column 6 13; column 2 5    # diamonds A..10
  column 5 11; column 1 3    # clubs A..8
  column 4 9;  column 0 1    # hearts A..6
  column 3 7                 # spades A..4
  [ "$pass" = 1 ] && shot columns-played
  # Draws of three; the third card shows first, then the second, then the first. Then the empty
  # stock's spot turns back what is left.
  for _ in $(seq 9); do
    [ -e "$DEAL" ] || break
    lclick $((WX + 25 + 61)) $((TY + 17 + 40))
    rclick $((WX + 259 + 100)) $((TY + 22 + 60))
    rclick $((WX + 213 + 30)) $((TY + 17 + 60))
    rclick $((WX + 167 + 30)) $((TY + 12 + 60))
  done
  sleep 1.0
done
xdotool mousemove $((WX + 40)) $((TY + 650))
sleep 1.0
[ -e "$DEAL" ] && fail "the deal file is still there: the game was not won"
shot celebration

# Two moments 0.3 s apart: the aces' area differs, the foundations' row above it does not.
import -window root "$OUT/celebration-a.png"
sleep 0.3
import -window root "$OUT/celebration-b.png"
crop() { convert "$OUT/$1.png" -crop "$2" +repage rgb:- | md5sum | cut -d' ' -f1; }
ACES="1024x500+$WX+$((TY + 196))"
ROW="1024x190+$WX+$TY"
[ "$(crop celebration-a "$ACES")" != "$(crop celebration-b "$ACES")" ] || fail "the aces did not move in 0.3 s"
[ "$(crop celebration-a "$ROW")" = "$(crop celebration-b "$ROW")" ] || fail "the foundations' row changed"

if [ -n "${CPU_SECONDS:-}" ]; then
  ticks() { awk '{print $14 + $15}' "/proc/$GAME/stat"; }
  t0=$(ticks); s0=$(date +%s.%N)
  sleep "$CPU_SECONDS"
  t1=$(ticks); s1=$(date +%s.%N)
  hz=$(getconf CLK_TCK)
  python3 -c "print('celebration CPU: %.1f %% of one core over %.1f s' % (100.0 * ($t1 - $t0) / $hz / ($s1 - $s0), $s1 - $s0))"
fi
kill -0 "$GAME" 2>/dev/null || fail "the game ended"
echo "PASS win (screenshots in $OUT)"
