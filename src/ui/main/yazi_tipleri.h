// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one font set, chosen at start-up so that every machine
// draws the windows alike, whatever fontconfig would pick for "sans-serif".
#pragma once

#include <string_view>

#include "tk/tcl.h"

namespace ui {

// A narrow family with room above the capitals for Turkish dots and accents.
inline constexpr std::string_view YAZI_AILESI = "Liberation Sans";
inline constexpr std::string_view SABIT_AILE = "Liberation Mono";

// Sizes in pixels (negative in Tk), so that the layout is the same at 96 dpi
// and under a virtual X server that reports another resolution: 12 pixels
// are 9 points at 96 dpi.
inline constexpr int YAZI_PIKSEL = 12;

// Named bold fonts for the windows' headings: 16, 12 and 10 points at 96 dpi.
inline constexpr std::string_view BASLIK_FONTU = "RdBaslikFontu";
inline constexpr std::string_view ALT_BASLIK_FONTU = "RdAltBaslikFontu";
inline constexpr std::string_view SAYI_FONTU = "RdSayiFontu";

// Sets Tk's named fonts and creates the headings' fonts; safe to call again.
void yazi_tiplerini_kur(tk::Interp& tcl);

}  // namespace ui
