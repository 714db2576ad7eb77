// SPDX-License-Identifier: GPL-3.0-or-later
// The date filter window: two calendars and two entries that narrow the main
// list to a date range.
#pragma once

#include <string_view>

#include "ui/main/ana_pencere.h"

namespace filter {

inline constexpr std::string_view PENCERE_BASLIGI = "KUVRA RUDODEDI - Tarihe Göre Filtrele";

// Opens a new filter window over the main window, modal by a local grab, and
// returns at once.
void tarih_filtre_penceresi(ui::AnaPencere& p);

}  // namespace filter
