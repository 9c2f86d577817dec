#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary without a display: --help and --version answer and exit 0 without touching the
# display or any library; a command line it does not understand gets one line on stderr and
# status 2; with no display at all the game says so once and exits 1. The manual page names every
# option the help names.
source "$(dirname "$0")/lib.sh"
SRC=$(cd "$(dirname "$0")/../.." && pwd)
unset DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR

# run ARGS...: OUT_TEXT, ERR_TEXT and STATUS of the game started with ARGS.
run() {
  STATUS=0
  timeout 20 "$BIN" "$@" >"$WORK/out" 2>"$WORK/err" || STATUS=$?
  OUT_TEXT=$(cat "$WORK/out") ERR_TEXT=$(cat "$WORK/err")
}

# args | status | what stdout starts with ("" for nothing) | what the one stderr line holds ("" for none)
cases=(
  "--help|0|Usage: tarvo-solitaire [OPTION]...|"
  "-h|0|Usage: tarvo-solitaire [OPTION]...|"
  "--version|0|tarvo-solitaire 5.0|"
  "--help --bogus|0|Usage: tarvo-solitaire|"
  "--bogus|2||tarvo-solitaire: unknown option '--bogus'"
  "--scale 9|2||'9' is not a number from 1 to 4"
  "--scale|2||option '--scale' needs a number"
  "saved.gam|2||unexpected argument 'saved.gam'"
  "--scale 2|1||tarvo-solitaire: No display is available"
  "|1||tarvo-solitaire: No display is available"
)
for c in "${cases[@]}"; do
  IFS='|' read -r args status out err <<<"$c"
  # shellcheck disable=SC2086  # the arguments are words
  run $args
  [ "$STATUS" = "$status" ] || fail "'$args' ended with $STATUS, expected $status; stderr: $ERR_TEXT"
  if [ -n "$out" ]; then
    [[ "$OUT_TEXT" == "$out"* ]] || fail "'$args' printed: ${OUT_TEXT:0:200}"
  else
    [ -z "$OUT_TEXT" ] || fail "'$args' printed on stdout: $OUT_TEXT"
  fi
  if [ -n "$err" ]; then
    [ "$(wc -l <"$WORK/err")" = 1 ] || fail "'$args' wrote more than one line on stderr: $ERR_TEXT"
    [[ "$ERR_TEXT" == *"$err"* ]] || fail "'$args' wrote on stderr: $ERR_TEXT"
  else
    [ -z "$ERR_TEXT" ] || fail "'$args' wrote on stderr: $ERR_TEXT"
  fi
done
# Answering --help creates nothing: no data folder, no lock.
mkdir -p "$WORK/run"
XDG_RUNTIME_DIR="$WORK/run" run --help
[ ! -e "$HOME/Documents" ] || fail "--help made the data folder"
[ -z "$(ls -A "$WORK/run")" ] || fail "--help left in the runtime folder: $(ls -A "$WORK/run")"

# A help that cannot be written is a failure, as for the shell's other programs.
STATUS=0
"$BIN" --help >/dev/full 2>"$WORK/err" || STATUS=$?
[ "$STATUS" = 1 ] || fail "--help into a full disk ended with $STATUS"

# Every option the help lists is in the manual page.
run --help
options=$(sed -n '/^Options:/,/^$/p' <<<"$OUT_TEXT" | grep -oE -- '--?[a-z]+' | sort -u)
[ -n "$options" ] || fail "the help lists no options"
page=$(MANWIDTH=200 man -l "$SRC/dist/tarvo-solitaire.6" 2>/dev/null)
for o in $options; do
  grep -q -- "$o" <<<"$page" || fail "the manual page lacks $o"
done
echo "PASS command line"
