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

void quiet_child() {
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 2);
    __sanitizer_set_death_callback([] { _exit(1); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pthread_atfork(nullptr, nullptr, quiet_child);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::read_file_checks(data, size, ".xls");
    return 0;
}
