// The program put together: every button and menu entry of the main window
// wired to its operation. Used by main and by the drivers that show the
// program's windows without a user.
#pragma once

#include "ui/main/ana_pencere.h"

namespace app {

void komutlari_bagla(ui::AnaPencere& p);

}  // namespace app
