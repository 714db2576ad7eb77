// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook reader, fed as an .xlsx file (and as a file without an
// extension, which the reader settles by content), and the import's road on.
#include "ortak.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::read_file_checks(data, size, ".xlsx");
    fuzz::read_file_checks(data, size, "");
    return 0;
}
