#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installing into a fresh prefix as a plain user: the menu entry, icons, manual page and metainfo
# are where a desktop looks and pass their validators; the installed game starts from another folder and deals,
# and again after the prefix was moved; uninstalling removes exactly what was installed.
source "$(dirname "$0")/lib.sh"
BUILD=$(dirname "$BIN")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$BUILD/cmake_install.cmake" ] || fail "no install script in $BUILD"

PREFIX="$WORK/prefix"
# Something of the user's own already in the prefix, which uninstalling must leave alone.
mkdir -p "$PREFIX/share/applications"
echo "[Desktop Entry]" >"$PREFIX/share/applications/other.desktop"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || { cat "$WORK/install.log" >&2; fail "install failed"; }

for f in bin/tarvo-solitaire share/applications/tarvo-solitaire.desktop share/man/man6/tarvo-solitaire.6.gz \
         share/icons/hicolor/scalable/apps/tarvo-solitaire.svg \
         share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/tarvo-solitaire.png \
         share/tarvo-solitaire/pictures/000.png share/tarvo-solitaire/pictures/icon.png \
         share/tarvo-solitaire/pictures/splash.png share/tarvo-solitaire/sounds/intro.wav; do
  [ -s "$PREFIX/$f" ] || fail "not installed: $f"
done
[ -x "$PREFIX/bin/tarvo-solitaire" ] || fail "the installed game is not executable"
metainfo=$(ls "$PREFIX"/share/metainfo/*.metainfo.xml) || fail "no metainfo installed"
desktop-file-validate "$PREFIX/share/applications/tarvo-solitaire.desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net "$metainfo" >"$WORK/as.log" || { cat "$WORK/as.log" >&2; fail "metainfo invalid"; }
entry="$PREFIX/share/applications/tarvo-solitaire.desktop"
grep -qx "Exec=$PREFIX/bin/tarvo-solitaire" "$entry" || fail "entry starts: $(grep ^Exec "$entry")"
for line in "Name=Tarvo Solitaire" "Categories=Game;CardGame;" "Icon=tarvo-solitaire" "Terminal=false" \
            "StartupWMClass=tarvo-solitaire"; do
  grep -qx "$line" "$entry" || fail "entry lacks $line"
done

# The manifest names every file installed and nothing else.
manifest="$PREFIX/share/tarvo-solitaire/install-manifest.txt"
diff <(sort "$manifest") <(cd "$PREFIX" && find . -type f ! -name other.desktop | sed 's|^\./||' | sort) ||
  fail "the manifest and the installed files differ"

start_x
DEAL="$HOME/Documents/Quennel/Solitaire/solr.dat"
# Starts the installed game from an unrelated folder, deals with Enter, and closes it.
play_installed() {
  BIN="$1"
  rm -f "$DEAL"
  cd "$WORK/home"
  launch_game
  cd /
  wait_playing "$win" || { cat "$WORK/game.log" >&2; fail "$1 shows no playing window"; }
  xdotool key --window "$win" Return
  wait_file "$DEAL" || { cat "$WORK/game.log" >&2; fail "$1 dealt no game"; }
  sleep 1
  python3 "$SRC/tests/e2e/wm_message.py" close "$win"
  for _ in $(seq 50); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
  wait "$GAME" || { cat "$WORK/game.log" >&2; fail "$1 ended with status $?"; }
}
play_installed "$PREFIX/bin/tarvo-solitaire"

# Moved elsewhere, the prefix still works: the game looks relative to its executable.
mv "$PREFIX" "$WORK/moved"
play_installed "$WORK/moved/bin/tarvo-solitaire"

cmake -DPREFIX="$WORK/moved" -P "$SRC/dist/uninstall.cmake" >"$WORK/uninstall.log" ||
  { cat "$WORK/uninstall.log" >&2; fail "uninstall failed"; }
left=$(cd "$WORK/moved" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./share ./share/applications ./share/applications/other.desktop " ] ||
  fail "uninstall left or took: $left"
echo "PASS install"
