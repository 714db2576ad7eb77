#include "ui/reports/raporlar.h"

namespace reports {

void rapor_goster(ui::AnaPencere&) {}
void grafik_olay_tipi(ui::AnaPencere&) {}
void grafik_uyari_sayisi(ui::AnaPencere&) {}
void ogrenci_gecmisi(ui::AnaPencere&, GecmisCagiran) {}

}  // namespace reports
