# The two entry points a newcomer needs: `make run` and `make test`.
# Each installs what is missing first, then configures and builds in build/.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench lint clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-program $(BUILD_DIR)

test: build
	@scripts/run-tests $(BUILD_DIR)

bench: build
	@scripts/run-benchmarks $(BUILD_DIR)

# clang-format, clang-tidy and cppcheck on every source file, with the build's compile commands.
lint: build
	@scripts/run-lint $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
