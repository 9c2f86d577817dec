#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: its control file names the runtime it needs, it holds the game (in /usr/games,
# as Debian keeps games), its assets, its desktop files, its manual page, copyright file and
# changelog under /usr and nothing else, and lintian finds no error or warning in it (when lintian
# is installed); installed with dpkg into a throwaway root the game starts from there, and removing
# the package leaves the root as it was.
source "$(dirname "$0")/lib.sh"
BUILD=$(dirname "$BIN")
[ -f "$BUILD/CPackConfig.cmake" ] || fail "no CPack configuration in $BUILD"
(cd "$BUILD" && cpack --config CPackConfig.cmake -B "$WORK/package") >"$WORK/cpack.log" 2>&1 ||
  { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$WORK"/package/tarvo-solitaire_*.deb) || fail "no package built"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tarvo-solitaire ] || fail "package name $(field Package)"
[ "$(field Section)" = games ] || fail "section $(field Section)"
[ -n "$(field Version)" ] || fail "no version"
depends=$(field Depends)
for p in libsdl2-2.0-0 libpng16-16 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 fontconfig fonts-liberation2; do
  grep -Eq "(^|, )$p( \(|,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$WORK/contents"
for f in usr/games/tarvo-solitaire usr/share/applications/tarvo-solitaire.desktop \
         usr/share/man/man6/tarvo-solitaire.6.gz usr/share/doc/tarvo-solitaire/copyright \
         usr/share/doc/tarvo-solitaire/changelog.gz \
         usr/share/icons/hicolor/scalable/apps/tarvo-solitaire.svg usr/share/icons/hicolor/48x48/apps/tarvo-solitaire.png \
         usr/share/icons/hicolor/256x256/apps/tarvo-solitaire.png usr/share/tarvo-solitaire/pictures/000.png \
         usr/share/tarvo-solitaire/sounds/intro.wav; do
  grep -qx "$f" "$WORK/contents" || fail "the package lacks $f"
done
grep -q '^usr/share/metainfo/.*\.metainfo\.xml$' "$WORK/contents" || fail "the package lacks its metainfo"
outside=$(grep -v '^usr/' "$WORK/contents" | grep -vx '' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
grep -q 'install-manifest' "$WORK/contents" && fail "the package carries the uninstall manifest"
grep -q '^usr/bin/' "$WORK/contents" && fail "the package has usr/bin/: $(grep '^usr/bin/' "$WORK/contents")"
# No control line is longer than Debian's tools show unwrapped.
long=$(dpkg-deb -f "$deb" Description | awk 'length > 80' || true)
[ -z "$long" ] || fail "description lines over 80 characters: $long"

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$WORK/lintian.log" 2>&1 ||
    { cat "$WORK/lintian.log" >&2; fail "lintian found errors or warnings"; }
  cat "$WORK/lintian.log"
else
  echo "lintian is not installed: the package's policy check is skipped"
fi

# A throwaway root with an empty package database.
ROOT="$WORK/root"
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates"
touch "$ROOT/var/lib/dpkg/status"
dpkg --root="$ROOT" --force-not-root --force-depends --log=/dev/null -i "$deb" >"$WORK/dpkg.log" 2>&1 ||
  { cat "$WORK/dpkg.log" >&2; fail "dpkg could not install the package"; }
grep -qx "Exec=/usr/games/tarvo-solitaire" "$ROOT/usr/share/applications/tarvo-solitaire.desktop" ||
  fail "the entry does not start /usr/games/tarvo-solitaire"
desktop-file-validate "$ROOT/usr/share/applications/tarvo-solitaire.desktop" || fail "packaged entry invalid"
# Compressed files carry no name or time stamp (gzip -9n), so two builds give the same package.
for gz in usr/share/man/man6/tarvo-solitaire.6.gz usr/share/doc/tarvo-solitaire/changelog.gz; do
  gzip -t "$ROOT/$gz" || fail "$gz is not a gzip file"
  [ "$(od -An -tx1 -j3 -N5 "$ROOT/$gz" | tr -d ' ')" = 0000000000 ] || fail "$gz carries a name or time stamp"
done
MANWIDTH=80 man -l "$ROOT/usr/share/man/man6/tarvo-solitaire.6.gz" 2>/dev/null | grep -q -- '--scale' ||
  fail "the packaged manual page does not read"

start_x
# Started from /usr/games it finds its pictures and sounds under /usr/share, as from a bin folder.
BIN="$ROOT/usr/games/tarvo-solitaire"
cd "$WORK/home"
launch_game
wait_playing "$win" || { cat "$WORK/game.log" >&2; fail "the packaged game shows no playing window"; }
python3 "$(dirname "$0")/wm_message.py" close "$win"
for _ in $(seq 50); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
wait "$GAME" || fail "the packaged game ended with status $?"

dpkg --root="$ROOT" --force-not-root --log=/dev/null -r tarvo-solitaire >>"$WORK/dpkg.log" 2>&1 ||
  { cat "$WORK/dpkg.log" >&2; fail "dpkg could not remove the package"; }
left=$(cd "$ROOT" && find . -mindepth 1 ! -path './var*' | tr '\n' ' ')
[ -z "$left" ] || fail "removal left: $left"
echo "PASS package"
