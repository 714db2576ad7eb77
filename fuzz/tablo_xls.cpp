// SPDX-License-Identifier: GPL-3.0-or-later
// The legacy workbook reader, fed as an .xls file, and the import's road on.
// The reader runs FreeXL in a child process, where crafted files make the
// library read out of bounds: that is the failure the child exists to
// contain, so in the child the sanitizers' reports are silenced and do not
// count as a finding of this run. What reaches the program is checked here.
#include <fcntl.h>
#include <pthread.h>
#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "ortak.h"

namespace {

bool in_child = false;
// libFuzzer's limit for one allocation: its -malloc_limit_mb, else its
// -rss_limit_mb (2048 MB unless given); 0 for none.
std::size_t malloc_limit_mb = 2048;

// FreeXL asks for what a file's dimensions claim. At libFuzzer's limit the
// child would write an out-of-memory report and input of its own, which no
// run of the program would meet: the child fails at once instead, and the
// program sees a failed child as it would. Allocations of the program's own
// keep the limit.
void child_malloc(const volatile void*, std::size_t size) {
    if (in_child && malloc_limit_mb && (size >> 20) >= malloc_limit_mb) _exit(1);
}
void child_free(const volatile void*) {}

std::optional<std::size_t> flag_mb(const char* arg, std::string_view flag) {
    if (std::string_view(arg).substr(0, flag.size()) != flag) return std::nullopt;
    return std::strtoull(arg + flag.size(), nullptr, 10);
}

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

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::optional<std::size_t> rss_mb, malloc_mb;
    for (int i = 1; i < *argc; ++i) {
        if (auto v = flag_mb((*argv)[i], "-rss_limit_mb=")) rss_mb = v;
        if (auto v = flag_mb((*argv)[i], "-malloc_limit_mb=")) malloc_mb = v;
    }
    malloc_limit_mb = malloc_mb && *malloc_mb ? *malloc_mb : rss_mb.value_or(2048);
    // Installed before libFuzzer's hook, so called before it.
    __sanitizer_install_malloc_and_free_hooks(child_malloc, child_free);
    pthread_atfork(nullptr, nullptr, quiet_child);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::read_file_checks(data, size, ".xls");
    return 0;
}
