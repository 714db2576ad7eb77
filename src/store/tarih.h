// SPDX-License-Identifier: GPL-3.0-or-later
// Calendar dates: the register's date form, the one parse by which record
// dates and the date filter's entries are read, and today's date.
#pragma once

#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace store {

struct Tarih {
    int yil = 0;
    int ay = 0;
    int gun = 0;
    auto operator<=>(const Tarih&) const = default;
};

// A day that exists in its month of the Gregorian calendar, years 1 to 9999.
bool gecerli_tarih(int yil, int ay, int gun);

// The n decimal digits at s[i] as a number; false when there are not n.
bool rakamlar(std::string_view s, std::size_t i, std::size_t n, int& deger);

// Day, month and a four-digit year between two separators: with '-',
// "05-03-2024", "5-3-2024" and " 5-03-2024"; the day must exist.
std::optional<Tarih> gun_ay_yil(std::string_view s, char ayrac);
// A four-digit year, month and day, as "2024-03-05" or "2024-3-5".
std::optional<Tarih> yil_ay_gun(std::string_view s, char ayrac);

// A record date: gun_ay_yil with '-'.
std::optional<Tarih> tarih_parse(std::string_view tarih_str);

// A date as people write it, for the import's texts and the date filter's
// entries: gun_ay_yil with '-', '.' or '/', or yil_ay_gun with '-', tried in
// that order ("05-03-2024", "05.03.2024", "2024-03-05", "05/03/2024").
std::optional<Tarih> yazilan_tarih_parse(std::string_view s);

// The register's form of a date: "05-03-2024".
std::string tarih_metni(const Tarih& t);

// Today's local date, and in the register's form.
Tarih bugun();
std::string bugun_metni();

}  // namespace store
