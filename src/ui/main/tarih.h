// Calendar dates and the one parse by which record dates and the date
// filter's entries are read.
#pragma once

#include <compare>
#include <optional>
#include <string_view>

namespace ui {

struct Tarih {
    int yil = 0;
    int ay = 0;
    int gun = 0;
    auto operator<=>(const Tarih&) const = default;
};

// "05-03-2024", "5-3-2024" and " 5-03-2024" are dates; a day must exist in
// its month of the Gregorian calendar and the year must not be zero.
std::optional<Tarih> tarih_parse(std::string_view tarih_str);

// Today's local date.
Tarih bugun();

}  // namespace ui
