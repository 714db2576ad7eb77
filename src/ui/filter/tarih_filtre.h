// The date filter window.
#pragma once

#include "ui/main/ana_pencere.h"

namespace filter {

void tarih_filtre_penceresi(ui::AnaPencere& p);

}  // namespace filter
