// SPDX-License-Identifier: GPL-3.0-or-later
// Finds and loads the spreadsheet reader module the first time an import
// needs it. The module is looked for beside the program's file, then in
// ../lib/rudodedi/ from there; never in the working directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "io/hucre.h"

namespace io {

// The folders searched, in order; an empty list restores the default. Drops
// a module loaded from elsewhere. For tests, whose programs live apart.
void okuyucu_klasorleri_ayarla(std::vector<std::filesystem::path> klasorler);

struct OkuyucuModulu {
    const ModulArayuzu* arayuz = nullptr;  // null: the module cannot be used
    std::string neden;                     // why, when it cannot
};

// The loaded module. A failed load is tried again on the next call.
OkuyucuModulu tablo_okuyucu();

}  // namespace io
