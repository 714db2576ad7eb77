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

// The loaded module, or null with the reason in `neden` when it cannot be
// used. A failed load is tried again on the next call.
const ModulArayuzu* tablo_okuyucu(std::string* neden = nullptr);

}  // namespace io
