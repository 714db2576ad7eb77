// SPDX-License-Identifier: GPL-3.0-or-later
// The summary window, the two charts and the student history.
#pragma once

#include "ui/main/ana_pencere.h"
#include "ui/reports/sayim.h"

namespace reports {

// A new summary window of the register's event types, with the buttons for
// the charts and the selected student's history.
void rapor_goster(ui::AnaPencere& p);

// New chart windows over the whole register. The event-type chart opens no
// window when no type was counted.
void grafik_olay_tipi(ui::AnaPencere& p);
void grafik_uyari_sayisi(ui::AnaPencere& p);

// The history of the topmost selected row's student; the title differs by
// caller (the report window or the list's context menu). Nothing happens
// without a selection.
void ogrenci_gecmisi(ui::AnaPencere& p, GecmisCagiran cagiran);

}  // namespace reports
