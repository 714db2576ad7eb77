# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build, cross-compiled with MinGW-w64, and its unit tests
# under Wine (tools/windows/test-windows.sh):
#   make test-windows   the libraries from Debian's sources (cached outside
#                       the clone, see tools/windows/build-deps.sh), the
#                       program's libraries and unit tests, run under Wine
#   make windows-build  the same without running the tests
#   make windows        the program and its installer,
#                       $(WIN_BUILD)/rudodedi-<version>-kurulum.exe
WIN_BUILD ?= build-win
WIN_BUILD_ABS = $(abspath $(WIN_BUILD))

.PHONY: test-windows windows-build windows

windows-build: setup
	@./tools/windows/test-windows.sh $(WIN_BUILD_ABS) $(JOBS) --build-only

windows: windows-build
	@if [ -f $(WIN_BUILD)/program_disarida.txt ]; then \
	  echo "HATA: Windows programı derlenmiyor: $$(cat $(WIN_BUILD)/program_disarida.txt)" >&2; exit 1; fi
	cmake --build $(WIN_BUILD) -j $(JOBS) --target rudodedi-kurulum
	@echo "Kurulum: $$(cat $(WIN_BUILD)/kurulum-adi)"

test-windows: setup
	@./tools/windows/test-windows.sh $(WIN_BUILD_ABS) $(JOBS)

TEST_EXTRA += test-windows
