#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary under Xvfb: a game in progress survives the X key and SIGTERM (the next start shows
# the same table and consumes the saved game), and stored files of random bytes still let it start.
source "$(dirname "$0")/lib.sh"
start_x

DATA="$HOME/Documents/Quennel/Solitaire"

# Starts the game and waits past the splash: WX WY are the window's corner.
open_game() {
  "$BIN" >"$WORK/game.log" 2>&1 &
  GAME=$!
  PIDS+=("$GAME")
  win=$(game_window) || { cat "$WORK/game.log" >&2; fail "no window titled Tarvo Solitaire"; }
  wait_playing "$win" || fail "no playing window after the splash"
  read -r w h WX WY < <(geometry "$win")
  sleep 0.5
  xdotool mousemove $((WX + 500)) $((WY + 70 + 650))  # bare table, nothing to highlight
  sleep 0.3
}

# X ends the game on its press: xdotool then fails to send the release to the window that is gone,
# and the key stays down on the server (which is not reset between clients), repeating into the
# next game's window. The release is sent again to no window in particular.
exit_key() {
  xdotool key --window "$win" x 2>/dev/null || true
  xdotool keyup x 2>/dev/null || true
}

table_sum() { region_sum "$WX" $((WY + 70)) 1024 698; }

# ended WHAT [STATUS]: waits for the game to end by itself, with exit status STATUS (0 unless given).
ended() {
  for _ in $(seq 100); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$GAME" 2>/dev/null && fail "the game did not end after $1"
  local status=0
  wait "$GAME" || status=$?
  [ "$status" = "${2:-0}" ] || { cat "$WORK/game.log" >&2; fail "the game ended with status $status after $1"; }
  # The X server drops the window of a client that has gone a moment later; the next start must
  # not find the old one.
  for _ in $(seq 50); do
    xdotool search --name '^Tarvo Solitaire$' >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the window stayed after the game ended ($1)"
}

for how in key signal; do
  rm -f "$DATA"/sol.gam
  open_game
  xdotool key --window "$win" Return
  sleep 4.5
  # A move: the stock's top card drawn.
  xdotool mousemove $((WX + 25 + 61)) $((WY + 70 + 17 + 80)) click 1
  sleep 1
  xdotool mousemove $((WX + 500)) $((WY + 70 + 650))
  sleep 0.5
  before=$(table_sum)
  shot "$how-before"
  # The game may end on the key press, before xdotool sends the release to its window.
  if [ "$how" = key ]; then exit_key; else kill -TERM "$GAME"; fi
  ended "$how"
  [ "$(stat -c %s "$DATA/sol.gam")" = 1123 ] || fail "sol.gam is not 1123 bytes after $how"
  [ "$(stat -c %s "$DATA/sol.dat")" = 80 ] || fail "sol.dat is not 80 bytes after $how"

  open_game
  after=$(table_sum)
  shot "$how-restored"
  [ -e "$DATA/sol.gam" ] && fail "sol.gam still there after the restore ($how)"
  [ "$before" = "$after" ] || { shot "$how-differs"; fail "the restored table differs from the saved one ($how): $before $after $(table_sum)"; }
  exit_key
  ended "exit after the restore ($how)"
done

# Every stored file full of random bytes: the game starts, shows its table and deals.
for size in 80 1123 5000; do
  for f in sol.ini sol.dat sol.gam solr.dat; do head -c "$size" /dev/urandom >"$DATA/$f"; done
  open_game
  shot "random-$size"
  [ -e "$DATA/sol.gam" ] && fail "a random sol.gam was not deleted"
  xdotool key --window "$win" Return
  sleep 4.5
  kill -0 "$GAME" 2>/dev/null || fail "the game ended after dealing with random files of $size bytes"
  exit_key
  ended "exit with random files of $size bytes"
done
# Things that are not regular files under the stored files' names: a FIFO, and links to one. No
# writer ever opens them, so a blocking open would hold the start (or Replay) for ever.
rm -f "$DATA"/sol.ini "$DATA"/sol.dat "$DATA"/sol.gam "$DATA"/solr.dat
mkfifo "$DATA/sol.ini" "$WORK/fifo"
ln -s "$WORK/fifo" "$DATA/sol.dat"
ln -s "$WORK/fifo" "$DATA/sol.gam"
open_game
shot fifo-start
xdotool key --window "$win" Return
sleep 4.5
ln -sf "$WORK/fifo" "$DATA/solr.dat"  # the deal just stored, replaced by a link to the FIFO
xdotool key --window "$win" y
sleep 4.5
shot fifo-replay
kill -0 "$GAME" 2>/dev/null || fail "the game ended at Replay with a FIFO for the deal"
exit_key
ended "exit with FIFOs for the stored files"
[ -p "$DATA/sol.ini" ] || fail "the FIFO named sol.ini was replaced or removed"
[ -p "$WORK/fifo" ] || fail "the FIFO behind the links was replaced or removed"
rm -f "$DATA"/sol.ini "$DATA"/sol.dat "$DATA"/sol.gam "$DATA"/solr.dat

# A statistics file the player may not read (a mistaken chmod, a file of another user's): the player
# is told in a box, and the file is not written over in this run. Folder and file permissions bind
# only without root's privileges, so as root the game runs as nobody, in a home of nobody's.
PLAYER_HOME="$WORK/player"
PDATA="$PLAYER_HOME/Documents/Quennel/Solitaire"
mkdir -p "$PDATA" "$PLAYER_HOME/run"
head -c 80 /dev/urandom >"$PDATA/sol.dat"
cp "$PDATA/sol.dat" "$WORK/sol.dat.before"
chmod 000 "$PDATA/sol.dat"
chmod 700 "$PLAYER_HOME/run"
as_player=()
if [ "$(id -u)" = 0 ]; then
  chmod 755 "$WORK"
  chown -R 65534:65534 "$PLAYER_HOME"
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# Starts the game as the player and waits for its box: GAME, box.
# The box and the splash share the game's name, and either may be found first: wait for one that is
# neither the splash (600 x 400) nor the table (1024 x 768). Not by width alone: the box is as wide as
# its text, and the random name of the temporary folder in the path can make it exactly 600.
player_box() {
  HOME="$PLAYER_HOME" XDG_RUNTIME_DIR="$PLAYER_HOME/run" XDG_CONFIG_HOME="$PLAYER_HOME/.config" \
    "${as_player[@]}" "$BIN" >"$WORK/game.log" 2>&1 &
  GAME=$!
  PIDS+=("$GAME")
  wait_box "" || { cat "$WORK/game.log" >&2; fail "no box about the unreadable sol.dat"; }
}
# wait_box OLD: BOX, a box of the game's other than OLD (a box just answered may linger a moment).
wait_box() {
  box=""
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --name '^Tarvo Solitaire$' 2>/dev/null || true); do
      [ "$id" = "$1" ] && continue
      read -r bw bh _ _ < <(geometry "$id")
      if [ "$bw $bh" != "600 400" ] && [ "$bw $bh" != "1024 768" ]; then box=$id; return 0; fi
    done
    sleep 0.1
  done
  return 1
}
player_box
shot unreadable-box
# The box has the keyboard (the id found may be a helper window of its own, gone by now).
xdotool key Return
win=$(game_window) || fail "no game window after the box"
wait_playing "$win" || fail "no playing window after the box"
xdotool key --window "$win" Return
sleep 4.5
# The exit cannot save the statistics, says so, saves the game all the same and asks; Enter is Yes.
exit_key
wait_box "" || fail "no box at the exit about the unreadable sol.dat"
shot unreadable-exit-box
first=$box
xdotool key Return
wait_box "$first" || fail "no question at the exit with an unreadable sol.dat"
xdotool key Return
ended "exit with an unreadable sol.dat"
chmod 600 "$PDATA/sol.dat"
cmp -s "$PDATA/sol.dat" "$WORK/sol.dat.before" || fail "the unreadable sol.dat was written over"
[ -e "$PDATA/sol.gam" ] || fail "the game in progress was not saved beside the unreadable sol.dat"

# A logout while the box waits: nobody is there to answer it. The game ends at once, leaves the
# unreadable file alone, and keeps the game in progress; status 1, as the statistics were not saved.
chmod 000 "$PDATA/sol.dat"
player_box
kill -TERM "$GAME"
ended "a termination signal while the box was open" 1
grep -q "^tarvo-solitaire: Cannot write .*sol.dat: it could not be read" "$WORK/game.log" ||
  fail "the statistics not saved at the signal were not told on stderr: $(cat "$WORK/game.log")"
chmod 600 "$PDATA/sol.dat"
cmp -s "$PDATA/sol.dat" "$WORK/sol.dat.before" || fail "the unreadable sol.dat was written over at the signal"
[ "$(stat -c %s "$PDATA/sol.gam")" = 1123 ] || fail "the game in progress was lost at a signal during the box"
echo "PASS files (screenshots in $OUT)"
