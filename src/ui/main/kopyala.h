// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard form of one row: its values as a parenthesised list of
// quoted, escaped texts. Plain logic, no display needed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// One value between its quotes: the apostrophe, or the double quote when the
// value holds an apostrophe and no double quote. Backslashes, the enclosing
// quote, control characters and the other non-printable characters are
// written as escapes.
std::string tirnakli_deger(std::string_view deger);

// "('7', 'Ali Öz', '', '1')"; one value gets a comma of its own ("('7',)");
// a row without values gives the empty text.
std::string pano_metni(const std::vector<std::string>& degerler);

}  // namespace ui
