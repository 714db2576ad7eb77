// Row gestures of the record list.
#pragma once

#include "ui/main/ana_pencere.h"

namespace ui {

// Binds the list's mouse and keyboard handlers.
void satir_olaylarini_bagla(AnaPencere& p);

}  // namespace ui
