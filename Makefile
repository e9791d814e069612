# The two commands a newcomer needs: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps configure clean sanitize tsan terminal-test-deps

deps:
	@scripts/install-build-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@$(BUILD)/trudgemere

test: build web browser-test-deps terminal-test-deps
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The game in GNU screen and in xterm on a virtual X display, their screens
# read back and photographed (make test; the tests skip without them).
terminal-test-deps:
	@scripts/install-build-deps screen xterm xvfb xfonts-base x11-apps netpbm

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@$(MAKE) --no-print-directory test BUILD=build-sanitize CMAKE_FLAGS="-DTRUDGEMERE_SANITIZE=ON -DTRUDGEMERE_WERROR=ON"

# The server's tests, its rooms and network on threads of their own, built
# with ThreadSanitizer: clang's (GCC's does not start on this machine's kernel).
tsan:
	@scripts/install-build-deps clang libclang-rt-14-dev
	@CXX=clang++ cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRUDGEMERE_THREAD_SANITIZER=ON -DTRUDGEMERE_WERROR=ON >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target trudgemere_server_tests
	@TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build-tsan/server/trudgemere_server_tests

clean:
	rm -rf build build-*

# The game in a browser: make web, make serve-web, make web-figures.
include web/web.mk

# The long soak: GAMES random whole games (seeds SEED, SEED+1, ...), every rule
# checked between the phases of every year; fails when any game does.
GAMES ?= 10000
SEED ?= 1
.PHONY: soak bench
soak: configure
	@cmake --build $(BUILD) -j $(JOBS) --target trudgemere_soak
	@$(BUILD)/trudgemere_soak $(GAMES) $(SEED)

# Whole six-player headless games a second on one core, waits skipped; then
# the bytes the painter sends against ncurses for the same screens; then what
# the journal costs (an entry on this disk, a resume, a whole game's size);
# then the server under load: ROOMS rooms of three scripted pages each, all
# playing whole games at once over loopback.
ROOMS ?= 300
bench: configure
	@scripts/install-build-deps libncurses-dev
	@cmake -S . -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target trudgemere_bench trudgemere_paint_bench trudgemere_journal_bench trudgemere_server_load
	@$(BUILD)/trudgemere_bench
	@$(BUILD)/trudgemere_paint_bench
	@$(BUILD)/trudgemere_journal_bench
	@$(BUILD)/trudgemere_server_load --rooms $(ROOMS) --data $(BUILD) --check

# Every fuzz target of fuzz/ (clang's libFuzzer), each for FUZZ_SECONDS
# seconds from its seed corpus; fails on the first fault found.
FUZZ_SECONDS ?= 60
.PHONY: fuzz golden
fuzz:
	@fuzz/run $(FUZZ_SECONDS)

# Installing as Debian installs games: the programs, stripped, into
# PREFIX/games, the manual page, the menu entry, its icon and the documents
# under PREFIX/share; DESTDIR stages it all. `make uninstall` (with the same
# DESTDIR) removes what `make install` put there and the folders it made.
# `make package` builds the Debian package trudgemere_VERSION_ARCH.deb in BUILD.
PREFIX ?= /usr/local
.PHONY: install uninstall package
install: build
	@DESTDIR="$(DESTDIR)" packaging/tracked_install.sh install $(BUILD) "$(PREFIX)"

uninstall:
	@DESTDIR="$(DESTDIR)" packaging/tracked_install.sh uninstall $(BUILD)

package: build
	@scripts/install-build-deps dpkg-dev
	@cd $(BUILD) && cpack -G DEB

# The balance lab: `make lab` builds build/trudgemere-lab; `make lab-readme`
# plays the README's million-game run again and remakes its table and chart
# (balance-lab.svg and balance-lab.png beside the README).
.PHONY: lab lab-readme
lab: configure
	@cmake --build $(BUILD) -j $(JOBS) --target trudgemere-lab

lab-readme: lab
	@scripts/lab-readme $(BUILD)/trudgemere-lab

# Remakes the golden digests (every screen, transcript, listing and record file
# of the seeded headless games) that the tests compare against: run it after a
# change meant to alter what the game shows or stores, and commit the result.
golden: configure
	@cmake --build $(BUILD) -j $(JOBS) --target trudgemere_golden
	@$(BUILD)/trudgemere_golden > golden/screens.txt
	@echo "golden/screens.txt: $$(wc -l < golden/screens.txt) games"

# Golden game SEED as text: every screen (only screen SCREEN when that is set),
# then its transcript, listing and record files (see golden/README.md). The
# build's messages go to standard error, so that the output is the game alone.
.PHONY: golden-show
golden-show: configure
	@cmake --build $(BUILD) -j $(JOBS) --target trudgemere_golden >&2
	@$(BUILD)/trudgemere_golden --show $(SEED) $(if $(SCREEN),--screen $(SCREEN))
