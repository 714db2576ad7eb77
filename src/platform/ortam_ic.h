// SPDX-License-Identifier: GPL-3.0-or-later
// Between the portable part of ortam.h and the systems' halves.
#pragma once

#include <string>
#include <string_view>

namespace platform::ic {

// The work registered for a child mode; nullptr for none.
std::string (*cocuk_isi(std::string_view kip))(const std::string&);
// The argument the program's child mode is recognised by.
inline constexpr const char* COCUK_BAYRAGI = "--rudodedi-cocuk";

}  // namespace platform::ic
