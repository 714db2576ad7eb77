// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs and boxes of the spreadsheet import and the record export
// over the main window; their logic is in src/io.
#pragma once

#include <chrono>

#include "ui/main/ana_pencere.h"

namespace aktarim {

// How long an import runs before its progress window appears (tests
// shorten it).
inline std::chrono::milliseconds ILERLEME_GECIKMESI{500};

void excelden_aktar(ui::AnaPencere& p);
void verileri_disa_aktar(ui::AnaPencere& p);

}  // namespace aktarim
