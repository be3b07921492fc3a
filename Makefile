# The two entry points a newcomer needs: `make run` and `make test`.
# Each installs what is missing first, then configures and builds in build/.
# `make test SANITIZE=1` does the same with sanitizers, in build-sanitize/.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_OPTIONS ?=
MAKEFLAGS += --no-print-directory

ifeq ($(SANITIZE),1)
BUILD_DIR := build-sanitize
CMAKE_OPTIONS += -DSANITIZE=ON
# A report fails the test that caused it; leaks that Qt's and the system's own libraries keep
# until exit are listed, with reasons, in the suppression file.
export ASAN_OPTIONS := detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export LSAN_OPTIONS := suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1
endif

FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

.PHONY: deps configure build run test bench fuzz lint install clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_OPTIONS) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-program $(BUILD_DIR)

test: build
	@scripts/run-tests $(BUILD_DIR)

bench: build
	@scripts/run-benchmarks $(BUILD_DIR)

# Each fuzz target for FUZZ_SECONDS, built with clang and libFuzzer in $(FUZZ_DIR).
fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DFUZZING=ON > /dev/null
	@cmake --build $(FUZZ_DIR) --target fuzzers -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/run-fuzzers $(FUZZ_DIR)

# clang-format, clang-tidy and cppcheck on every source file, with the build's compile commands.
lint: build
	@scripts/run-lint $(BUILD_DIR)

# The program, its menu entry and its icon under PREFIX (bin/, share/applications/, share/icons/).
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	rm -rf build build-sanitize $(FUZZ_DIR)
