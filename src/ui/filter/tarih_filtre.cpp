#include "ui/filter/tarih_filtre.h"

namespace filter {

void tarih_filtre_penceresi(ui::AnaPencere&) {}

}  // namespace filter
