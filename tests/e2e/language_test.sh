#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary under Xvfb in German, beside the same steps in English: the title bar's info line
# and the settings panel show other words, a message box speaks German (its title and buttons),
# and the settings and statistics files the two runs leave are the same bytes.
source "$(dirname "$0")/lib.sh"
export LANG=C.UTF-8
unset LC_ALL LC_MESSAGES

key() { xdotool mousemove "$REST_X" "$REST_Y"; xdotool key --window "$win" "$1"; sleep "${2:-1}"; }
INFO="399 42 225 16"  # the info line, in window points
PANEL="156 113 696 511"  # the settings panel over the table
crop() {  # crop NAME "x y w h": that part of the window, saved
  read -r x y w h <<<"$2"
  import -window root -crop "${w}x${h}+$((WX + x))+$((WY + y))" +repage "$WORK/$1.png"
  convert "$WORK/$1.png" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# run LANGUAGE: hovers Undo last move, opens the settings panel, asks for the System Data box and
# exits; leaves the checksums of the info line and the panel in INFO_SUM and PANEL_SUM, the box's
# title in BOX, and the stored files in $WORK/files-LANGUAGE.
run() {
  export LANGUAGE=$1
  rm -rf "$HOME/Documents"
  # Each run on an X server of its own, as a session of its own would be.
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" && wait "$XVFB_PID" 2>/dev/null
  start_x
  launch_game
  wait_playing "$win" || { shot "language-${1:-en}-no-table"; cat "$WORK/game.log" >&2; fail "no playing window in ${1:-English}"; }
  read -r _ _ WX WY < <(geometry "$win")
  REST_X=$((WX + 500)) REST_Y=$((WY + 70 + 650))
  xdotool mousemove $((WX + 290 + 20)) $((WY + 30)); sleep 0.8  # the Undo last move button
  INFO_SUM=$(crop "info-${1:-en}" "$INFO")
  shot "language-${1:-en}-title-bar"
  key s 1.2
  PANEL_SUM=$(crop "panel-${1:-en}" "$PANEL")
  shot "language-${1:-en}-settings"
  import -window root -crop "1024x768+$WX+$WY" +repage "$OUT/readme-settings-${1:-en}.png"
  key Return 2
  key i 1
  BOX="" box=""
  for _ in $(seq 50); do
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
      [ "$id" = "$win" ] && continue
      BOX=$(xdotool getwindowname "$id" 2>/dev/null || true) box=$id
      [ -n "$BOX" ] && break 2
    done
    sleep 0.1
  done
  [ -n "$box" ] || { shot "language-${1:-en}-no-box"; fail "I showed no message box in ${1:-English}"; }
  shot "language-${1:-en}-message-box"
  xdotool key Return; sleep 0.8  # to the box, which has the keyboard
  xdotool search --onlyvisible --name "^$BOX\$" >/dev/null 2>&1 && fail "Return did not close the box"
  key a 0.5   # auto-play off: the settings are written
  # The window goes while the key is still being sent.
  xdotool mousemove "$REST_X" "$REST_Y"; xdotool key --window "$win" x 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$GAME" 2>/dev/null && fail "X did not end the game in $1"
  mkdir -p "$WORK/files-$1"
  cp "$HOME/Documents/Quennel/Solitaire/"sol.* "$WORK/files-$1/"
}

run ""
EN_INFO=$INFO_SUM EN_PANEL=$PANEL_SUM EN_BOX=$BOX
[ "$EN_BOX" = "System Data" ] || fail "the English box is titled \"$EN_BOX\""
run de
[ "$BOX" = "Systemdaten" ] || fail "the German box is titled \"$BOX\", not Systemdaten"
[ "$INFO_SUM" != "$EN_INFO" ] || fail "the info line shows the same pixels in German as in English"
[ "$PANEL_SUM" != "$EN_PANEL" ] || fail "the settings panel shows the same pixels in German as in English"
for f in "$WORK/files-/"*; do
  cmp "$f" "$WORK/files-de/$(basename "$f")" || fail "$(basename "$f") differs between English and German"
done
[ -s "$WORK/files-de/sol.ini" ] || fail "no settings file in German"
cp "$OUT/readme-settings-de.png" "$OUT/readme-settings-german.png"
echo "PASS language (screenshots in $OUT)"
