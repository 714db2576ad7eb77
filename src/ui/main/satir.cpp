#include "ui/main/satir.h"

namespace ui {

void satir_olaylarini_bagla(AnaPencere&) {}

}  // namespace ui
