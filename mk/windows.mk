# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build, cross-compiled with MinGW-w64, and its unit tests
# under Wine:
#   make test-windows   the libraries from Debian's sources (cached outside
#                       the clone, see tools/windows/build-deps.sh), the
#                       program's libraries and unit tests, run under Wine
WIN_BUILD ?= build-win
WIN_BUILD_ABS = $(abspath $(WIN_BUILD))

.PHONY: test-windows windows-build windows-deps

windows-deps: setup
	@./tools/windows/deb-src.sh
	@mkdir -p $(WIN_BUILD)
	@JOBS=$(JOBS) ./tools/windows/build-deps.sh $(WIN_BUILD_ABS)/deps.cmake

windows-build: windows-deps
	cmake -S cmake/windows -B $(WIN_BUILD) \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DRD_WIN_DEPS=$(WIN_BUILD_ABS)/deps.cmake
	cmake --build $(WIN_BUILD) -j $(JOBS)

test-windows: windows-build
	@./tools/windows/wine-test.sh $(WIN_BUILD_ABS) $(JOBS)

TEST_EXTRA += test-windows
