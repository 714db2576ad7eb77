// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filter/klavye.h"

namespace filter {

// Each function here registers one Tcl command under its widget's path and binds it to two key
// events, so both keys act alike.
void tumunu_sec_bagla(tk::Interp& tcl, const std::string& entry) {
    std::string hepsi = tcl.command(
        [&tcl, entry](const tk::Args&) {
            tcl.call({entry, "selection", "range", 0, "end"});
            tcl.call({entry, "icursor", "end"});
        },
        entry);
    // With Shift or Caps Lock the key arrives as a capital A.
    for (const char* olay : {"<Control-a>", "<Control-A>"}) tcl.bind(entry, olay, hepsi, {}, true);
}

void enter_basar_bagla(tk::Interp& tcl, const std::string& button) {
    std::string bas = tcl.command(
        [&tcl, button](const tk::Args&) {
            // A disabled button ignores the key.
            if (tcl.call({button, "instate", "!disabled"}) == "1") tcl.call({button, "invoke"});
        },
        button);
    for (const char* olay : {"<Return>", "<KP_Enter>"}) tcl.bind(button, olay, bas, {}, true);
}

}  // namespace filter
