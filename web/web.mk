# The game in a browser, included by the Makefile: the site in
# $(WEB_BUILD)/site (emscripten, xterm.js from npm), a server for it on
# 127.0.0.1:$(WEB_PORT), and its figures.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
# Debian's emscripten finds its JavaScript tools through Node's module path.
WEB_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
.PHONY: web serve-web web-deps browser-test-deps web-figures web-lighthouse
web-deps:
	@scripts/install-build-deps emscripten nodejs npm librsvg2-bin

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

# The site's size gzipped by file, the time to the first prompt, the page's
# processor use while it waits and the cost of a journal entry, in headless
# Chromium.
web-figures: web browser-test-deps
	@node web/measure.mjs $(WEB_BUILD)/site

# Lighthouse's mobile audit of the site, its four scores (web/lighthouse.mjs).
web/lighthouse/node_modules/.package-lock.json: web/lighthouse/package.json web/lighthouse/package-lock.json
	@cd web/lighthouse && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error

web-lighthouse: web browser-test-deps web/lighthouse/node_modules/.package-lock.json
	@node web/lighthouse.mjs $(WEB_BUILD)/site
