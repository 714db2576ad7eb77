// SPDX-License-Identifier: GPL-3.0-or-later
// Turkish texts for Tk's own dialogs (message box buttons, file dialogs),
// which Tk ships no catalogue for.
#pragma once

#include "tk/tcl.h"

namespace tk {

void turkce_diyaloglar(Interp& tcl);

}  // namespace tk
