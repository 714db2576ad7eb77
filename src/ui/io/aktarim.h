// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs and boxes of the spreadsheet import and the record export
// over the main window; their logic is in src/io.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "ui/main/ana_pencere.h"

namespace aktarim {

// How long an import runs before its progress window appears (tests
// shorten it).
inline std::chrono::milliseconds ILERLEME_GECIKMESI{500};

// Tests arm this to act at a step of the import's rows: it hears, on the
// import's worker thread, how many rows are done and how many there are.
inline std::function<void(std::size_t, std::size_t)> ILERLEME_KANCASI;

// How long the .xls reader may take; zero: by the file's size (tests
// shorten it).
inline std::chrono::milliseconds XLS_SURESI{0};

inline constexpr const char* OZET_BASLIGI = "İçe Aktarma Tamamlandı";
// Where Tk puts a message box over the main window.
inline constexpr const char* KUTU_PENCERESI = ".__tk__messagebox";

// Widens the window, when it is narrower than its title needs, so that the
// window manager shows the title whole.
void basligi_sigdir(tk::Interp& tcl, const std::string& pencere, const std::string& baslik);

void excelden_aktar(ui::AnaPencere& p);
void verileri_disa_aktar(ui::AnaPencere& p);

}  // namespace aktarim
