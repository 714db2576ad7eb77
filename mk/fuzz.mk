# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzing with clang's libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build folder of its own.
#   make fuzz                  each target for FUZZ_SECONDS (default 60)
#   make fuzz FUZZ_SECONDS=600 FUZZ_TARGETS=tablo_xlsx
#   make fuzz FUZZ_JOBS=4      four workers side by side on each target
#   make fuzz-smoke            each target for a few seconds over its corpus
# `make fuzz` keeps what each worker finds in $(FUZZ_BUILD)/fuzz-corpus/<target>/w<n>,
# its log in $(FUZZ_BUILD)/fuzz-logs/<target>/w<n>.log and the inputs of its
# crashes in $(FUZZ_BUILD)/fuzz-crashes/<target>/; the seed corpora in
# fuzz/corpus/ are only read. A crash found belongs in fuzz/corpus/<target>
# once its cause is fixed.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 4
# Each fuzz/<name>.cpp is one target (fuzz/CMakeLists.txt builds them the same way).
FUZZ_TARGETS ?= $(sort $(basename $(notdir $(wildcard fuzz/*.cpp))))
FUZZ_JOBS ?= 1

.PHONY: fuzz fuzz-smoke fuzz-build

$(FUZZ_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRD_FUZZ=ON

fuzz-build: setup $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target rd_fuzz_all

# $(1): seconds per target; $(2): the folder where new inputs go.
fuzz_run = @./tools/fuzz-run.sh $(FUZZ_BUILD) $(1) $(FUZZ_JOBS) $(2) $(FUZZ_TARGETS)

fuzz: fuzz-build
	$(call fuzz_run,$(FUZZ_SECONDS),$(FUZZ_BUILD)/fuzz-corpus)

# A fresh scratch folder each time, so that a smoke run starts from the
# seeds alone and leaves them as they are.
fuzz-smoke: fuzz-build
	@rm -rf $(FUZZ_BUILD)/smoke-corpus
	$(call fuzz_run,$(FUZZ_SMOKE_SECONDS),$(FUZZ_BUILD)/smoke-corpus)

TEST_EXTRA += fuzz-smoke
