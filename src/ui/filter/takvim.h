// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar of the date filter, and the same calendar in a small window
// of its own that fills one date entry (the record forms' date field).
#pragma once

#include <string>
#include <string_view>

#include "store/tarih.h"
#include "tk/tcl.h"

namespace filter {

inline constexpr std::string_view TAKVIM_BASLIGI = "KUVRA RUDODEDI - Tarih Seç";

// Mends the calendar's Turkish names: week days Sunday first as the widget
// expects, proper abbreviations and capitalised month names.
void takvim_turkcesini_duzelt(tk::Interp& tcl);

// Creates the calendar at path: Turkish, one day at a time, its day read as
// "05-03-2024". gun_degiskeni, when given, names a Tcl variable that holds
// the day the calendar starts on in that form.
void takvim_olustur(tk::Interp& tcl, const std::string& path,
                    const std::string& gun_degiskeni = {});

// Opens the calendar in a window of its own under the date entry, on the
// day the entry holds (bugun when it holds none), modal over sahip, the
// window that holds the entry and its grab. A day clicked, or chosen by
// Enter or Space after the arrow keys, replaces the entry's text in the
// register's form and closes the window; Escape and "Vazgeç" close it and
// leave the entry as it was. The grab and the keyboard go back to sahip and
// the entry. Returns the window's path.
std::string takvim_penceresi(tk::Interp& tcl, const std::string& entry, const std::string& sahip,
                             store::Tarih bugun);

}  // namespace filter
