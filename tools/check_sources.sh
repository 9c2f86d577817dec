#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file lacks the licence line, or when a project include runs from a lower
# folder to a higher one. From the ground up:
# platform/ and assets/, engine/, files/, view/, controls/, shell/, bench/. A folder may include
# its own files and any folder below it; tests/ stand above everything and may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

floor() {
  case "$1" in
    platform|assets) echo 0 ;;
    engine) echo 1 ;;
    files) echo 2 ;;
    view) echo 3 ;;
    controls) echo 4 ;;
    shell) echo 5 ;;
    bench) echo 6 ;;
    *) echo "" ;;
  esac
}

status=0
while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  target=$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$rest")
  from=${file%%/*}
  to=${target%%/*}
  [ "$to" = "$target" ] && continue  # a file of the same folder, named without its folder
  from_floor=$(floor "$from")
  to_floor=$(floor "$to")
  [ -z "$to_floor" ] && continue  # not a project folder (tests/ included by benchmarks is checked below)
  if [ "$to_floor" -gt "$from_floor" ] || { [ "$to_floor" -eq "$from_floor" ] && [ "$from" != "$to" ]; }; then
    echo "upward include: $file includes $target ($from/ stands below $to/)"
    status=1
  fi
done < <(grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
           platform assets engine files view controls shell bench)

# Only the tests and the benchmarks may reach into tests/.
if grep -rln --include='*.h' --include='*.cpp' -E '#[[:space:]]*include[[:space:]]*"tests/' \
     platform assets engine files view controls shell; then
  echo "the files above include tests/"
  status=1
fi

# Every source file names its licence in its first lines.
while IFS= read -r file; do
  head -n 3 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || {
    echo "no licence line: $file"
    status=1
  }
done < <(git ls-files -- '*.cpp' '*.h' '*.sh' '*.py' '*.cmake' '*CMakeLists.txt' Makefile .ci/run 2>/dev/null ||
         find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' \) -print)

[ $status -eq 0 ] && echo "sources: every include points down, every file names its licence"
exit $status
