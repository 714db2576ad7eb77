#include "ui/forms/formlar.h"

namespace forms {

void yeni_kayit_penceresi(ui::AnaPencere&) {}
void kayit_duzenle_penceresi(ui::AnaPencere&) {}
void kayit_sil_komut(ui::AnaPencere&) {}

}  // namespace forms
