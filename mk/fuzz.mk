# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzing with clang's libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build folder of its own.
#   make fuzz                  each target for FUZZ_SECONDS (default 60)
#   make fuzz FUZZ_SECONDS=600 FUZZ_TARGETS=tablo_xlsx
#   make fuzz-smoke            each target for a few seconds over its corpus
# `make fuzz` keeps what it finds in $(FUZZ_BUILD)/fuzz-corpus/<target> and
# the inputs of crashes in $(FUZZ_BUILD)/fuzz-crashes/; the seed corpora in
# fuzz/corpus/ are only read. A crash found belongs in fuzz/corpus/<target>
# once its cause is fixed.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 4
# Each fuzz/<name>.cpp is one target (fuzz/CMakeLists.txt builds them the same way).
FUZZ_TARGETS ?= $(sort $(basename $(notdir $(wildcard fuzz/*.cpp))))
FUZZ_FLAGS = -timeout=10 -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1
FUZZ_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: fuzz fuzz-smoke fuzz-build

$(FUZZ_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRD_FUZZ=ON

fuzz-build: setup $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target rd_fuzz_all

# $(1): seconds per target; $(2): the folder where new inputs go.
define fuzz_run
	@set -e; mkdir -p $(FUZZ_BUILD)/fuzz-crashes; \
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(2)/$$t; \
	  log=$(FUZZ_BUILD)/fuzz-crashes/$$t.log; \
	  if $(FUZZ_ENV) $(FUZZ_BUILD)/fuzz/fuzz_$$t $(FUZZ_FLAGS) -max_total_time=$(1) \
	       -artifact_prefix=$(FUZZ_BUILD)/fuzz-crashes/$$t- $(2)/$$t fuzz/corpus/$$t >$$log 2>&1; then \
	    echo "fuzz_$$t: $$(sed -n 's/^stat::number_of_executed_units: *//p' $$log) runs in $(1) s, corpus $$(ls $(2)/$$t | wc -l) new inputs, nothing found"; \
	  else \
	    tail -n 60 $$log; echo "fuzz_$$t: FAILED (log $$log, input in $(FUZZ_BUILD)/fuzz-crashes/)"; exit 1; \
	  fi; \
	done
endef

fuzz: fuzz-build
	$(call fuzz_run,$(FUZZ_SECONDS),$(FUZZ_BUILD)/fuzz-corpus)

# A fresh scratch folder each time, so that a smoke run starts from the
# seeds alone and leaves them as they are.
fuzz-smoke: fuzz-build
	@rm -rf $(FUZZ_BUILD)/smoke-corpus
	$(call fuzz_run,$(FUZZ_SMOKE_SECONDS),$(FUZZ_BUILD)/smoke-corpus)

TEST_EXTRA += fuzz-smoke
