// SPDX-License-Identifier: GPL-3.0-or-later
// The legacy workbook reader, fed as an .xls file, and the import's road on.
// The reader runs FreeXL in a child process, where crafted files make the
// library read out of bounds: that is the failure the child exists to
// contain, so in the child the sanitizers' reports are silenced and do not
// count as a finding of this run. What reaches the program is checked here.
#include <fcntl.h>
#include <pthread.h>
#include <sanitizer/common_interface_defs.h>

#include "ortak.h"

namespace {

bool in_child = false;

void quiet_child() {
    in_child = true;
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 2);
    __sanitizer_set_death_callback([] { _exit(1); });
}

}  // namespace

// AddressSanitizer calls this as soon as it meets a fault, before it writes
// the report. A child's report goes nowhere, and writing it (the symbolizer
// started for its stack) cost more than the rest of a run: the child ends
// at once, as it would after the report.
extern "C" void __asan_on_error() {
    if (in_child) _exit(1);
}

// Each input costs a fork, and a fork costs what the parent has mapped:
// with the default quarantine of freed memory (256 MB) the parent grows
// until forks take most of a run. A small one still catches a use after a
// recent free.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pthread_atfork(nullptr, nullptr, quiet_child);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::read_file_checks(data, size, ".xls");
    return 0;
}
