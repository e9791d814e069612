# The two commands a newcomer needs: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps configure clean sanitize

deps:
	@scripts/install-build-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@$(BUILD)/trudgemere

test: build web browser-test-deps
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@$(MAKE) --no-print-directory test BUILD=build-sanitize CMAKE_FLAGS="-DTRUDGEMERE_SANITIZE=ON -DTRUDGEMERE_WERROR=ON"

clean:
	rm -rf build build-*

# The long soak: GAMES random whole games (seeds SEED, SEED+1, ...), every rule
# checked between the phases of every year; fails when any game does.
GAMES ?= 10000
SEED ?= 1
.PHONY: soak bench
soak: configure
	@cmake --build $(BUILD) -j $(JOBS) --target trudgemere_soak
	@$(BUILD)/trudgemere_soak $(GAMES) $(SEED)

# Whole six-player headless games a second on one core, waits skipped.
bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target trudgemere_bench
	@$(BUILD)/trudgemere_bench

# Every fuzz target of fuzz/ (clang's libFuzzer), each for FUZZ_SECONDS
# seconds from its seed corpus; fails on the first fault found.
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz:
	@fuzz/run $(FUZZ_SECONDS)

# The game in a browser: the site in $(WEB_BUILD)/site (emscripten, xterm.js
# from npm), and a server for it on 127.0.0.1:$(WEB_PORT).
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
# Debian's emscripten finds its JavaScript tools through Node's module path.
WEB_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
.PHONY: web serve-web web-deps browser-test-deps web-figures
web-deps:
	@scripts/install-build-deps emscripten nodejs npm

# The browser tests run the site in Debian's Chromium (make test).
browser-test-deps:
	@scripts/install-build-deps chromium

web/node_modules/.package-lock.json: web/package.json web/package-lock.json
	@cd web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error

web: web-deps web/node_modules/.package-lock.json
	@$(WEB_ENV) emcmake cmake -S web -B $(WEB_BUILD) --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) -- --no-print-directory

serve-web: web
	@node web/serve.mjs $(WEB_BUILD)/site $(WEB_PORT)

# The site's size gzipped by file, the time to the first prompt and the page's
# processor use while it waits, in headless Chromium.
web-figures: web browser-test-deps
	@node web/measure.mjs $(WEB_BUILD)/site
