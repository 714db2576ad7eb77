// SPDX-License-Identifier: GPL-3.0-or-later
// Row gestures of the record list: click, double-click, right-click with its
// context menu, Ctrl+A, and the copy of a row to the clipboard.
#pragma once

#include <string>

#include "ui/main/ana_pencere.h"

namespace ui {

// The context menu, built anew at every right-click on a row.
inline const std::string BAGLAM_MENUSU = ".baglam_menusu";

// Binds the list's mouse and keyboard handlers.
void satir_olaylarini_bagla(AnaPencere& p);

// Puts the first selected row on the clipboard in its clipboard form; does
// nothing when no row is selected.
void kopyala(AnaPencere& p);

}  // namespace ui
