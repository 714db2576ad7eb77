// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/yazi_tipleri.h"

namespace ui {
namespace {

void ayarla(tk::Interp& tcl, std::string_view ad, std::string_view aile, int piksel, bool kalin) {
    // Tk refuses to create a font name that exists and to configure one that does not, so the name
    // is looked up first. Weight and slant are both spelled out, so that reconfiguring an existing
    // font also replaces the style it had.
    const bool var = tcl.call({"lsearch", "-exact", tcl.call_obj({"font", "names"}), ad}) != "-1";
    tcl.call({"font", var ? "configure" : "create", ad, "-family", aile, "-size", -piksel,
              "-weight", kalin ? "bold" : "normal", "-slant", "roman"});
}

}  // namespace

void yazi_tiplerini_kur(tk::Interp& tcl) {
    for (const char* ad : {"TkDefaultFont", "TkTextFont", "TkMenuFont", "TkIconFont",
                           "TkTooltipFont", "TkSmallCaptionFont"})
        ayarla(tcl, ad, YAZI_AILESI, YAZI_PIKSEL, false);
    // The list's headings, as Tk draws them on X11: bold.
    ayarla(tcl, "TkHeadingFont", YAZI_AILESI, YAZI_PIKSEL, true);
    // The message boxes' text.
    ayarla(tcl, "TkCaptionFont", YAZI_AILESI, 16, true);
    ayarla(tcl, "TkFixedFont", SABIT_AILE, YAZI_PIKSEL, false);
    // At 96 dpi 21 pixels are 15.75 points and 13 pixels are 9.75, which the header rounds to 16
    // and 10.
    ayarla(tcl, BASLIK_FONTU, YAZI_AILESI, 21, true);
    ayarla(tcl, ALT_BASLIK_FONTU, YAZI_AILESI, 16, true);
    ayarla(tcl, SAYI_FONTU, YAZI_AILESI, 13, true);
}

}  // namespace ui
