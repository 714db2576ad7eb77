// The spreadsheet import and the record export.
#pragma once

#include "ui/main/ana_pencere.h"

namespace io {

void excelden_aktar(ui::AnaPencere& p);
void verileri_disa_aktar(ui::AnaPencere& p);

}  // namespace io
