# The two set-up commands: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
PROGRAM_DIR ?= $(if $(XDG_DATA_HOME),$(XDG_DATA_HOME),$(HOME)/.local/share)/eevault
DEMO_DIR ?= $(BUILD_DIR)/demo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps configure build test run sanitize bench package fuzz clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

sanitize:
	$(MAKE) test BUILD_DIR=build-sanitize BUILD_TYPE=Debug CMAKE_FLAGS=-DEEVAULT_SANITIZE=ON

# The libFuzzer targets of fuzz/, built with clang in their own tree and run one after
# another for FUZZ_SECONDS each, FUZZ_WORKERS processes at a time (FUZZ_TARGETS: a subset).
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?= 1
FUZZ_TARGETS ?=
fuzz:
	@scripts/install-deps fuzz
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DEEVAULT_FUZZ=ON -DEEVAULT_BUILD_GUI=OFF -DEEVAULT_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target eevault_fuzz
	@scripts/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_WORKERS) $(FUZZ_TARGETS)

# Every benchmark, one short table; the program benchmark starts the program offscreen and
# on an X server of its own (Xvfb), beside GBonds.
bench:
	@scripts/install-deps bench
	@$(MAKE) --no-print-directory build
	@scripts/run-bench $(BUILD_DIR)

# The Debian package (build/eevault_VERSION-1_ARCH.deb), with Depends from the libraries it links.
package: build
	@scripts/install-deps package
	cd $(BUILD_DIR) && cpack -G DEB

# The demo in a directory of its own under the build tree; the user's program directory
# gets the sample table only, so that the program started later without --dir finds one.
run: build
	@scripts/seed-program-dir "$(DEMO_DIR)" "$(PROGRAM_DIR)" sample
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ "$$QT_QPA_PLATFORM" != offscreen ]; then \
	  echo "No display is available (DISPLAY and WAYLAND_DISPLAY are unset): EeVault needs a desktop session to show its windows."; \
	  echo "The demo is ready at $(DEMO_DIR); the command-line tool works without a display:"; \
	  echo "  $(BUILD_DIR)/cli/eevault-cli --dir '$(DEMO_DIR)' bonds FAMILY.BND"; \
	else \
	  echo "$(BUILD_DIR)/app/eevault --dir $(DEMO_DIR)"; \
	  exec $(BUILD_DIR)/app/eevault --dir "$(DEMO_DIR)"; \
	fi

clean:
	rm -rf $(BUILD_DIR) build-sanitize $(FUZZ_DIR)
