// SPDX-License-Identifier: GPL-3.0-or-later
// The import's CSV reader, fed as a .csv file, and the import's road on.
#include "ortak.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::read_file_checks(data, size, ".csv");
    return 0;
}
