# SPDX-License-Identifier: GPL-3.0-or-later
# make run   - installs what is missing, builds and starts the game
# make test  - builds and runs every test, then again under the sanitizers, and fuzzes the file readers
# make fuzz  - fuzzes the readers of the stored files for FUZZ_SECONDS each
# make pot   - refreshes po/tarvo-solitaire.pot, the translators' template, from the code
# make soak  - plays the game at random for a long while, checking the table after every action
JOBS ?= $(shell nproc)
# Line tables only (-g1): backtraces keep their files and lines, and the build takes 30 % less time.
# Unity builds (eight sources compiled as one) read the shared headers once per eight files: a
# clean build takes 40 % less time (3 min 40 s to 2 min 10 s on two cores), the sanitizer builds
# as much. CMAKE_FLAGS="... -DCMAKE_UNITY_BUILD=OFF" compiles file by file.
UNITY := -DCMAKE_UNITY_BUILD=ON
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" $(UNITY)
# ccache, when the machine has it, shares compiled objects between the builds and work trees.
LAUNCHER := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: all deps build run pot test test-plain test-asan test-tsan test-fuzz fuzz fuzz-build soak bench install uninstall package screenshots contact-sheet clean

all: build

deps:
	@tools/deps.sh

build: deps
	@cmake -S . -B build $(CMAKE_FLAGS) $(LAUNCHER) >/dev/null
	@cmake --build build -j $(JOBS)

run: build
	./build/tarvo-solitaire

# The translators' template from the code, the desktop entry and the metainfo (po/README).
pot: deps
	@cmake -S . -B build $(CMAKE_FLAGS) $(LAUNCHER) >/dev/null
	@cmake --build build --target pot

# The end-to-end scripts spend most of their time waiting on their X servers, so they run beside
# the rest, which is all compiling and computing and runs at the lowest priority (nice 19): the game
# under test gets the cores whenever it asks, and the scripts see the timing they would alone.
# Their output follows the rest's, and the suite fails when either part fails.
test: build
	@mkdir -p build/logs; \
	$(MAKE) --no-print-directory run-e2e >build/logs/e2e.log 2>&1 & e2e=$$!; \
	nice -n 19 $(MAKE) --no-print-directory run-unit run-asan run-tsan test-fuzz; rest=$$?; \
	wait $$e2e; e2e_status=$$?; \
	echo "== the end-to-end scripts"; cat build/logs/e2e.log; \
	[ $$e2e_status -eq 0 ] && [ $$rest -eq 0 ]

# The unit tests share the cores; the end-to-end scripts then run E2E_JOBS at a time, each mostly
# waiting on its own X server.
E2E_JOBS ?= 3
test-plain: build
	@$(MAKE) --no-print-directory run-unit run-e2e
test-asan: build
	@$(MAKE) --no-print-directory run-asan
test-tsan: build
	@$(MAKE) --no-print-directory run-tsan

# The steps of the targets above, on a build that is already there.
.PHONY: run-unit run-e2e run-asan run-tsan
run-unit:
	cd build && ctest --output-on-failure -j $(JOBS) -LE e2e
run-e2e:
	cd build && ctest --output-on-failure -j $(E2E_JOBS) -L e2e

# The whole game again under AddressSanitizer and UndefinedBehaviorSanitizer (e2e runs once, above).
run-asan:
	@cmake -S . -B build-asan $(LAUNCHER) $(UNITY) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DTARVO_SANITIZE=address,undefined \
	  -DTARVO_ASSETS=OFF -DTARVO_BENCH=OFF -DTARVO_TEST_ASSET_DIR=$(CURDIR)/build/assets >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --output-on-failure -j $(JOBS) -L 'engine|view|app'

# The search's threads under ThreadSanitizer, at -O1 as its makers advise: the search's tests run
# in 60 % of the time they take unoptimised, which more than pays the longer compile.
run-tsan:
	@cmake -S . -B build-tsan $(LAUNCHER) $(UNITY) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DTARVO_SANITIZE=thread \
	  -DTARVO_ASSETS=OFF -DTARVO_BENCH=OFF -DTARVO_TESTS=solver >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target solver_tests
	cd build-tsan && ctest --output-on-failure -j $(JOBS) -L solver

# The readers of the stored files under libFuzzer (clang, with AddressSanitizer and UBSan): each
# target runs FUZZ_SECONDS from its seed corpus; what it finds new is kept in build-fuzz/corpus/.
FUZZ_SECONDS ?= 600
FUZZ_READERS := settings winnable stats saved_game deal png
fuzz-build: deps
	@cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ $(LAUNCHER) >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

# JOBS readers at a time, each on a core of its own; each one's report is shown when it ends.
fuzz: fuzz-build
	@printf '%s\n' $(FUZZ_READERS) | xargs -P $(JOBS) -I{} sh -c '\
	  mkdir -p build-fuzz/corpus/$$1; \
	  build-fuzz/$$1_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=build-fuzz/$$1- build-fuzz/corpus/$$1 tests/fuzz/corpus/$$1 >build-fuzz/$$1.log 2>&1; \
	  status=$$?; echo "== $$1: $(FUZZ_SECONDS) s"; cat build-fuzz/$$1.log; exit $$status' sh {}

# A few seconds each, so a reader that can crash fails the suite.
test-fuzz:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=5

# Random play through the real input path, long: 100 seeds of 5000 actions, the search running.
SOAK_SEEDS ?= 100
SOAK_ACTIONS ?= 5000
soak: build
	cd build && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TARVO_TEST_ASSET_DIR=$(CURDIR)/build/assets \
	  TARVO_CHAOS_SEEDS=$(SOAK_SEEDS) TARVO_CHAOS_ACTIONS=$(SOAK_ACTIONS) TARVO_CHAOS_SEARCH=1 \
	  ./tests/random_play_tests --gtest_filter='Shard/TableNeverBreaks.*'

bench: build
	@for b in build/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

# The game finds its pictures and sounds relative to its executable, so a prefix can be moved
# later; the prefix is also built in, as the last place it looks.
PREFIX ?= /usr/local
install: deps
	@cmake -S . -B build $(CMAKE_FLAGS) $(LAUNCHER) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build build -j $(JOBS)
	cmake --install build --prefix $(PREFIX)

# Removes what `make install` wrote into PREFIX, as the manifest it left there lists it.
uninstall:
	cmake -DPREFIX=$(PREFIX) -P dist/uninstall.cmake

# A Debian package installing under /usr: build/package/tarvo-solitaire_*.deb.
package: build
	cd build && cpack --config CPackConfig.cmake

# The README's pictures, taken by the end-to-end runs: a game in progress under a window manager,
# the settings panel open over a game (in English and in German), and a game at 200 % on X11 and
# on Wayland.
screenshots: build
	cd build && ctest -R 'e2e_(window_manager|panels|scale|wayland)' --output-on-failure
	cp build/e2e/readme-game.png docs/screenshots/game.png
	cp build/e2e/readme-settings.png docs/screenshots/settings.png
	cp build/e2e/readme-game-2x.png docs/screenshots/game-2x.png
	cp build/e2e/wayland-game-2x.png docs/screenshots/game-wayland-2x.png
	cd build && ctest -R 'e2e_language' --output-on-failure
	cp build/e2e/readme-settings-german.png docs/screenshots/settings-de.png

contact-sheet: build
	@cmake --build build --target contact-sheet
	@echo "Written: build/contact-sheet.png"

clean:
	rm -rf build build-asan build-tsan build-fuzz
