// SPDX-License-Identifier: GPL-3.0-or-later
// The new and edit record windows and the delete command.
#pragma once

#include "ui/main/ana_pencere.h"

namespace forms {

void yeni_kayit_penceresi(ui::AnaPencere& p);
void kayit_duzenle_penceresi(ui::AnaPencere& p);
void kayit_sil_komut(ui::AnaPencere& p);

}  // namespace forms
