#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The help page of every language in LINGUAS (assets/web/solitaire.LANGUAGE.htm): it exists, says
# its language, has every section of the English page (so a section added in English and not yet
# translated is caught), links only to sections it has, and names the buttons and options with the
# words of its catalog, as the game shows them.
# Usage: check_help_pages.sh PO_FOLDER WEB_FOLDER LANGUAGE...
set -uo pipefail
po=$1
web=$2
shift 2
status=0
ids() { grep -o ' id="[^"]*"' "$1" | sort -u; }
links() { grep -o 'href="#[^"]*"' "$1" | sed 's/href="#\(.*\)"/ id="\1"/' | sort -u; }

english=$web/solitaire.htm
grep -q '<html lang="en">' "$english" || { echo "solitaire.htm: not <html lang=\"en\">"; status=1; }
# The texts of the game the page names; each page must carry their translations word for word.
named=("Klondike" "Thoughtful" "Draw One" "Draw Three" "No More Moves" "Winnable deals only"
       "Change background color" "Start a new game" "Game replay" "Hint" "Undo last move" "Game settings"
       "Game statistics" "Game webpage" "Minimize window" "Maximize window" "Restore window" "Exit game"
       "Card Animation" "Game Autoplay" "Sound FX" "Card Shadow" "Show Info" "Show Time" "Show Score"
       "Post Data" "System Data")
catalogs=$(mktemp -d)
trap 'rm -rf "$catalogs"' EXIT
for lang in "$@"; do
  page=$web/solitaire.$lang.htm
  if [ ! -f "$page" ]; then
    echo "$lang: no help page $page (translate solitaire.htm)"; status=1; continue
  fi
  grep -q "<html lang=\"${lang//_/-}\">" "$page" || { echo "$lang: the page is not <html lang=\"${lang//_/-}\">"; status=1; }
  missing=$(comm -23 <(ids "$english") <(ids "$page"))
  [ -n "$missing" ] && { echo "$lang: sections of solitaire.htm the page lacks:$missing"; status=1; }
  broken=$(comm -23 <(links "$page") <(ids "$page"))
  [ -n "$broken" ] && { echo "$lang: links to sections the page lacks:$broken"; status=1; }
  text_of_page=$(tr -s ' \n' '  ' <"$page")  # as the browser shows it: a line break is a space
  mkdir -p "$catalogs/$lang/LC_MESSAGES"
  msgfmt -o "$catalogs/$lang/LC_MESSAGES/tarvo-solitaire.mo" "$po/$lang.po" || { status=1; continue; }
  for text in "${named[@]}"; do
    shown=$(LANG=C.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE=$lang TEXTDOMAINDIR=$catalogs gettext -d tarvo-solitaire "$text")
    if [ "$shown" = "$text" ] && [ "$text" != "Klondike" ]; then
      echo "$lang: the catalog does not translate \"$text\""; status=1
    elif [[ "$text_of_page" != *"$shown"* ]]; then
      echo "$lang: the page does not name \"$shown\" (\"$text\" in the game)"; status=1
    fi
  done
done
[ $status -eq 0 ] && echo "help pages complete: $*"
exit $status
