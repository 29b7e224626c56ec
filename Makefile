# Quick start: `make run` opens the game in a window when there is a display (with the player's
# own saved progress), and otherwise plays it headless through its screens (with a preference
# store of its own under the build folder, emptied at each start); `make test` runs every test.
# Both install missing Debian packages, configure and build first.
PRESET ?= default
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test bench clean web web-run web-test

setup:
	@scripts/setup.sh

configure: setup
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# Builds only the executable it runs, not the tests and benchmarks.
run: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target nightward
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD_DIR)/nightward; \
	else \
	  echo "make run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the headless demo plays instead"; \
	  $(BUILD_DIR)/nightward --headless --prefs $(BUILD_DIR)/run-prefs.sqlite3 --script content/scripts/play.nwc; \
	fi

# The browser build first, so that the browser test (web.browser) has it; in here a missing one fails.
test: web build
	NIGHTWARD_WEB_REQUIRED=1 ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD_DIR)

# The browser build (WebAssembly, WebGL 2, Web Audio, IndexedDB) in build-web/: set-up installs
# emscripten and Chromium and fetches the library sources; web-run serves it on this machine.
WEB_DIR ?= build-web
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
# emcc's JavaScript optimiser needs acorn, which Node.js here does not look for where Debian puts it.
WEB_NODE_PATH = $$(dirname $$(dirname $$(dpkg -L node-acorn | grep -m1 '/acorn/package.json$$')))
web:
	@scripts/setup-web.sh $(WEB_DIR)/deps
	NODE_PATH=$(WEB_NODE_PATH) emcmake cmake -S engine/os/web -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DNIGHTWARD_WEB_DEPS=$(abspath $(WEB_DIR))/deps > $(WEB_DIR)/configure.log || (cat $(WEB_DIR)/configure.log; false)
	NODE_PATH=$(WEB_NODE_PATH) cmake --build $(WEB_DIR) -j $(JOBS)

web-run: web
	@echo "Nightward in the browser: open http://$(WEB_HOST):$(WEB_PORT)/ (Ctrl-C stops the server)"
	@python3 -m http.server $(WEB_PORT) --bind $(WEB_HOST) --directory $(WEB_DIR)

web-test: web
	python3 tests/web/browser_test.py $(WEB_DIR)
