#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file lacks the licence line, or when a project include runs from a lower
# folder to a higher one. From the ground up:
# platform/ and assets/, engine/, files/, view/, controls/, shell/, bench/. A folder may include
# its own files and any folder below it; tests/ stand above everything and may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
# One pass over every include line: forking a process per include took half a minute on a busy machine.
grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
  platform assets engine files view controls shell bench |
  awk '
    BEGIN {
      split("platform:0 assets:0 engine:1 files:2 view:3 controls:4 shell:5 bench:6", pairs, " ")
      for (i in pairs) { split(pairs[i], kv, ":"); floor[kv[1]] = kv[2] }
    }
    {
      file = $0; sub(/:.*/, "", file)
      target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
      from = file; sub(/\/.*/, "", from)
      to = target; sub(/\/.*/, "", to)
      if (to == target || !(to in floor)) next  # the same folder, or not a project folder
      if (floor[to] > floor[from] || (floor[to] == floor[from] && from != to)) {
        printf "upward include: %s includes %s (%s/ stands below %s/)\n", file, target, from, to
        bad = 1
      }
    }
    END { exit bad }' || status=1

# Only the tests and the benchmarks may reach into tests/.
if grep -rln --include='*.h' --include='*.cpp' -E '#[[:space:]]*include[[:space:]]*"tests/' \
     platform assets engine files view controls shell; then
  echo "the files above include tests/"
  status=1
fi

# Every source file names its licence in its first lines.
files=$(git ls-files -- '*.cpp' '*.h' '*.sh' '*.py' '*.cmake' '*CMakeLists.txt' Makefile .ci/run 2>/dev/null ||
        find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' \) -print)
if [ -n "$files" ]; then
  # shellcheck disable=SC2086  # one name a word: no source file has a blank in its name
  awk 'FNR == 1 { if (NR > 1 && !found) { print "no licence line: " name; bad = 1 } name = FILENAME; found = 0 }
       FNR <= 3 && /SPDX-License-Identifier: GPL-3.0-or-later/ { found = 1 }
       END { if (NR > 0 && !found) { print "no licence line: " name; bad = 1 } exit bad }' $files || status=1
fi

[ $status -eq 0 ] && echo "sources: every include points down, every file names its licence"
exit $status
