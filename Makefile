# Quick start: `make run` plays the game headless through its screens (with a preference store
# of its own under the build folder, emptied at each start), `make test` runs every test.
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
	$(BUILD_DIR)/nightward --headless --prefs $(BUILD_DIR)/run-prefs.sqlite3 --script content/scripts/play.nwc

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD_DIR)
