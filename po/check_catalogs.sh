#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every catalog named in LINGUAS: compiles under msgfmt's checks, holds every text of the template,
# and translates each one (no untranslated or fuzzy entry, none left over from older code).
# Usage: check_catalogs.sh PO_FOLDER LANGUAGE...
set -uo pipefail
po=$1
shift
status=0
for lang in "$@"; do
  catalog=$po/$lang.po
  if ! msgfmt --check --check-accelerators -o /dev/null "$catalog"; then
    echo "$lang: msgfmt --check fails"; status=1; continue
  fi
  # Counted over the catalog merged with the template, so a text the catalog lacks counts as untranslated.
  merged=$(mktemp)
  msgmerge --quiet --no-fuzzy-matching -o "$merged" "$catalog" "$po/tarvo-solitaire.pot"
  stats=$(LC_ALL=C msgfmt --statistics -o /dev/null "$merged" 2>&1)
  if grep -Eq 'fuzzy|untranslated' <<<"$stats"; then
    echo "$lang: $stats"
    msgattrib --untranslated --only-fuzzy "$merged" 2>/dev/null | grep '^msgid' | head -20
    msgattrib --untranslated "$merged" | grep '^msgid' | head -20
    status=1
  fi
  obsolete=$(msgattrib --only-obsolete "$merged" | grep -c '^#~ msgid' || true)
  if [ "$obsolete" -gt 0 ]; then
    echo "$lang: $obsolete entries the code no longer has (msgmerge the catalog, po/README)"; status=1
  fi
  # The catalog names its language, which picks the pictures drawn with its words.
  if ! grep -q "^\"Language: $lang\\\\n\"" "$catalog"; then
    echo "$lang: the header does not say \"Language: $lang\""; status=1
  fi
  rm -f "$merged"
done
[ $status -eq 0 ] && echo "catalogs complete: $*"
exit $status
