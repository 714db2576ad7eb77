// SPDX-License-Identifier: GPL-3.0-or-later
// The keys that one-line entries and buttons answer as in other programs,
// for the windows that ask for them.
#pragma once

#include <string>

#include "tk/tcl.h"

namespace filter {

// Ctrl+A selects the entry's whole text (Tk on X11 moves to the start).
void tumunu_sec_bagla(tk::Interp& tcl, const std::string& entry);

// Enter and keypad Enter press the button while it has the keyboard focus,
// as Space does.
void enter_basar_bagla(tk::Interp& tcl, const std::string& button);

}  // namespace filter
