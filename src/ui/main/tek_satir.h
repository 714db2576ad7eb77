// SPDX-License-Identifier: GPL-3.0-or-later
// How a record's text is drawn in a one-line row of a list: line breaks and
// tabs become visible marks, so that a row never spills over the next one.
// Only the drawing changes; copy, edit, reports and the file keep the text.
// Plain logic, no display needed.
#pragma once

#include <string>
#include <string_view>

namespace ui {

inline constexpr std::string_view SATIR_SONU_IMI = " ⏎ ";
inline constexpr std::string_view SEKME_IMI = " ⇥ ";

// Whether the text holds a line break or a tab.
bool tek_satir_degil(std::string_view metin);

// The text with each line break (CR LF, LF, CR, VT, FF, NEL, U+2028,
// U+2029) as SATIR_SONU_IMI and each tab as SEKME_IMI.
std::string tek_satir(std::string_view metin);

}  // namespace ui
