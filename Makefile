# Quick start: `make run` opens the game in a window when there is a display (with the player's
# own saved progress), and otherwise plays it headless through its screens (with a preference
# store of its own under the build folder, emptied at each start); `make test` runs every test.
# Both install missing Debian packages, configure and build first.
PRESET ?= default
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test bench clean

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

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD_DIR)
