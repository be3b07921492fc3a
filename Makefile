# SPDX-License-Identifier: MIT
# The two entry points a newcomer needs: `make run` and `make test`.
# Each installs what is missing first (scripts/install-deps: `run` the program's packages, `test`
# those of the tests too), then configures and builds in build/: `make run` only the program,
# `make test` the tests too, and the Windows program and its tests in build-windows/, which run
# with the others. `make test SANITIZE=1` does the same with sanitizers, in build-sanitize/;
# `make test SANITIZE=thread` the tests whose threads meet with ThreadSanitizer, in build-tsan/;
# neither builds the Windows program. `make windows` and `make package-windows` build the Windows
# program and its installer alone.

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

# The tests in which threads meet: printing's workers and the window that prints through them,
# and the termination signals' handler with the event loop. Only what they need is built.
ifeq ($(SANITIZE),thread)
BUILD_DIR := build-tsan
CMAKE_OPTIONS += -DSANITIZE=thread
BUILD_TARGETS := print_queue_test window_test window_printing_test command_line_test \
	platform_choice_test application_identity_test termination_signals_test
TEST_SELECTION := -L '^(printing|window|app)$$'
# A report fails the test that caused it; what ThreadSanitizer cannot see into is listed, with
# reasons, in the suppression file.
export TSAN_OPTIONS := halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/tsan.supp
endif
BUILD_TARGETS ?= all

# The Windows program, cross-built with MinGW-w64. The ordinary build's CTest runs its tests too.
WINDOWS_DIR := build-windows
ifeq ($(SANITIZE),)
CMAKE_OPTIONS += -DWINDOWS_TESTS_DIR=$(CURDIR)/$(WINDOWS_DIR)
endif

FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

# $(call configure_and_build,DIR,OPTIONS,TARGETS): configures DIR with the CMake OPTIONS, unless it
# is already configured with the same command (`cmake --build` configures again by itself when a
# CMakeLists.txt changes), then builds the TARGETS.
# Ninja, because it sees in a moment that nothing needs building (make takes seconds), and a
# folder configured for another generator is configured afresh.
configure_and_build = command='cmake -S . -B $(1) -G Ninja $(2)'; \
	if [ "$$(cat $(1)/configured-with 2>/dev/null)" != "$$command" ]; then \
		grep -qsx 'CMAKE_GENERATOR:INTERNAL=Ninja' $(1)/CMakeCache.txt \
			|| rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles; \
		mkdir -p $(1) && \
		{ $$command > $(1)/configure.log 2>&1 || { cat $(1)/configure.log; exit 1; }; } && \
		echo "$$command" > $(1)/configured-with; \
	fi && \
	cmake --build $(1) -j $(JOBS) --target $(3)

# $(call build,ON|OFF[,TARGETS]): $(BUILD_DIR) with the tests built or not: BUILD_TARGETS
# (everything but the benchmarks, unless `make run` or a sanitizer needs less), and the TARGETS
# given. Without the tests, the program's modules are compiled each as one unit, with them source
# by source (CMakeLists.txt); the compiler cache keeps both, so switching back and forth costs a
# build from the cache.
build = $(call configure_and_build,$(BUILD_DIR),-DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=$(1) $(CMAKE_OPTIONS),$(BUILD_TARGETS) $(2))

# $(call build_windows,TARGETS): the TARGETS of the Windows build, its tests included, in
# $(WINDOWS_DIR).
build_windows = $(call configure_and_build,$(WINDOWS_DIR),-DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64-Toolchain.cmake -DCMAKE_BUILD_TYPE=Release,$(1))

# Every benchmark: the folder bench/ is left out of `all`.
BENCHMARKS := bench/all

.PHONY: run test build bench fuzz lint install uninstall package windows package-windows \
	screenshots clean

# The program alone: the files that only `make install` and the package need are left to them.
run: BUILD_TARGETS := IfStatementQuiz
run:
	@scripts/install-deps run
	@$(call build,OFF)
	@scripts/run-program $(BUILD_DIR)

test:
	@scripts/install-deps test
	@$(call build,ON)
ifeq ($(SANITIZE),)
	@$(call build_windows,all)
endif
	@scripts/run-tests $(BUILD_DIR) $(TEST_SELECTION) $(TEST_OPTIONS)

bench:
	@scripts/install-deps test
	@$(call build,ON,$(BENCHMARKS))
	@$(call build_windows,IfStatementQuiz)
	@scripts/run-benchmarks $(BUILD_DIR) $(WINDOWS_DIR)

# Each fuzz target for FUZZ_SECONDS, built with clang and libFuzzer in $(FUZZ_DIR).
fuzz:
	@scripts/install-deps lint
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DFUZZING=ON > /dev/null
	@cmake --build $(FUZZ_DIR) --target fuzzers -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/run-fuzzers $(FUZZ_DIR)

# The tests' build, the benchmarks too, made and not run: what the lint reads.
build:
	@scripts/install-deps lint
	@$(call build,ON,$(BENCHMARKS))

# clang-format, clang-tidy and cppcheck on every source file, with the build's compile commands,
# once everything builds.
lint: build
	@scripts/run-lint $(BUILD_DIR)

# The program, stripped, with its menu entry, icon, AppStream metadata and manual page under
# PREFIX. What was put in place is added to a list for `make uninstall`: CMake's own
# install_manifest.txt is written again by every install, the install tests' included.
install:
	@scripts/install-deps run
	@$(call build,OFF)
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX) --strip
	@sort -u -o $(BUILD_DIR)/installed-files.txt $(BUILD_DIR)/install_manifest.txt \
		$(wildcard $(BUILD_DIR)/installed-files.txt)

# Removes the files that `make install` put in place, whatever the PREFIX (folders stay).
uninstall:
	@test -f $(BUILD_DIR)/installed-files.txt \
		|| { echo "Nothing to remove: no 'make install' recorded in $(BUILD_DIR)." >&2; exit 1; }
	@xargs --delimiter='\n' --no-run-if-empty rm -fv -- < $(BUILD_DIR)/installed-files.txt
	@rm $(BUILD_DIR)/installed-files.txt

# The README's pictures of the program, docs/screenshots/*.png, made again from the built program
# by the end-to-end scenario `screenshots` (tests/e2e/quiz_e2e.py), on an Xvfb of its own.
screenshots: BUILD_TARGETS := IfStatementQuiz
screenshots:
	@scripts/install-deps test
	@$(call build,ON)
	@SCREENSHOT_DIR=$(CURDIR)/docs/screenshots PYTHONDONTWRITEBYTECODE=1 dbus-run-session -- \
		/usr/bin/python3 tests/e2e/quiz_e2e.py $(BUILD_DIR)/IfStatementQuiz screenshots

# The Debian package, built in build-package/ (see scripts/build-package).
package:
	@scripts/install-deps package
	@scripts/build-package build-package

# The Windows program, build-windows/IfStatementQuiz.exe, cross-built with MinGW-w64; and its
# installer, build-windows/IfStatementQuiz-VERSION-setup.exe (packaging/windows/).
windows:
	@scripts/install-deps windows
	@$(call build_windows,IfStatementQuiz)

package-windows:
	@scripts/install-deps windows
	@$(call build_windows,installer)

clean:
	rm -rf build build-sanitize build-tsan build-package $(WINDOWS_DIR) $(FUZZ_DIR)
