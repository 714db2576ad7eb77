// The summary window, the two charts and the student history.
#pragma once

#include "ui/main/ana_pencere.h"

namespace reports {

void rapor_goster(ui::AnaPencere& p);
void grafik_olay_tipi(ui::AnaPencere& p);
void grafik_uyari_sayisi(ui::AnaPencere& p);

// The history of the topmost selected row's student; the title differs by
// caller (the report window or the list's context menu).
enum class GecmisCagiran { rapor_penceresi, baglam_menusu };
void ogrenci_gecmisi(ui::AnaPencere& p, GecmisCagiran cagiran);

}  // namespace reports
