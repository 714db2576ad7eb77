# SPDX-License-Identifier: GPL-3.0-or-later
# Two commands on a fresh Debian 12 machine: `make run` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
# Tests need a display; without one they run under a virtual X server.
XRUN = $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1920x1080x24")

.PHONY: all setup build run test test-fast test-asan bench clean format

# Plain `make` builds the program, whatever rule the fragments below put first.
.DEFAULT_GOAL := all

# Further targets (fuzzing, packaging ...) live in mk/*.mk; a fragment may add
# targets that `make test` runs to TEST_EXTRA.
TEST_EXTRA :=
include $(sort $(wildcard mk/*.mk))

all: build

setup:
	@./tools/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/rudodedi

# Every test, then every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
test: test-fast test-asan $(TEST_EXTRA)

test-fast: build
	cd $(BUILD) && $(XRUN) ctest --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DRD_SANITIZE=ON

test-asan: setup $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  $(XRUN) ctest --output-on-failure -j $(JOBS)

bench: build
	$(XRUN) $(BUILD)/bench/liste/bench_liste $(RECORDS)
	$(BUILD)/bench/liste/bench_degerler $(RECORDS)
	$(BUILD)/bench/kayit/bench_kayit
	$(BUILD)/bench/belge/bench_belge

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
