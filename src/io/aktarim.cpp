/*
 * Both functions take the main window and return without using it.
 */
#include "io/aktarim.h"

namespace io {

void excelden_aktar(ui::AnaPencere&) {}
void verileri_disa_aktar(ui::AnaPencere&) {}

}  // namespace io
