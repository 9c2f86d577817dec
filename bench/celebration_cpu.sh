#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's CPU use while the win celebration runs: the end-to-end win under Xvfb, then 10 s of
# celebration measured from /proc. Prints the figure; never passes or fails on it.
# Usage: bench/celebration_cpu.sh [build folder]
BUILD="${1:-build}"
CPU_SECONDS=10 bash "$(dirname "$0")/../tests/e2e/win_test.sh" "$BUILD/tarvo-solitaire" "$BUILD/e2e-bench" | grep -E "CPU|PASS|FAIL"
