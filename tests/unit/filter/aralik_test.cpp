// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filter/aralik.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using store::Tarih;

// Table-driven check of how two typed date texts become a date range or an error. Each row feeds
// one start and one end text to araligi_oku with the fixed date below, and the single test body
// compares the error and both dates. Pinning the date keeps the rows that borrow it for a missing
// end independent of the clock. A refused text voids the whole range, so rows with an error expect
// no date at all.
constexpr Tarih today{2025, 6, 15};

struct Case {
    const char* name;
    const char* bas;
    const char* bit;
    // Empty means that side has no bound. A start without an end is different: "01-03-2024" alone
    // expects today, 15-06-2025, as its end.
    std::optional<Tarih> baslangic, bitis;
    // An empty view means the texts were accepted. Otherwise it holds the message for the side at
    // fault.
    std::string_view hata;
};

class AraligiOku : public ::testing::TestWithParam<Case> {};

TEST_P(AraligiOku, ReadsBothEntries) {
    const Case& c = GetParam();
    filter::Aralik a = filter::araligi_oku(c.bas, c.bit, today);
    // The error is compared along with the dates, because "both_empty_is_open_range" and
    // "two_digit_year" yield the same two empty dates and differ only here.
    EXPECT_EQ(a.hata, c.hata);
    EXPECT_EQ(a.baslangic, c.baslangic);
    EXPECT_EQ(a.bitis, c.bitis);
}

constexpr std::string_view BAS = filter::BASLANGIC_HATASI;
constexpr std::string_view BIT = filter::BITIS_HATASI;
constexpr std::optional<Tarih> none;

// The calendar rows pin the leap rule: 29-02-2024 is read, while 29-02-1900 is refused because
// 1900 divides by 100 but not by 400.
const Case cases[] = {
    {"both_empty_is_open_range", "", "", none, none, {}},
    {"white_space_only_is_empty", " \t", "\u00A0", none, none, {}},
    {"both_given", "01-03-2024", "31-03-2024", Tarih{2024, 3, 1}, Tarih{2024, 3, 31}, {}},
    {"start_alone_ends_today", "01-03-2024", "", Tarih{2024, 3, 1}, today, {}},
    {"end_alone_gets_no_start", "", "31-03-2024", none, Tarih{2024, 3, 31}, {}},
    {"start_after_end_accepted",
     "31-03-2024",
     "01-03-2024",
     Tarih{2024, 3, 31},
     Tarih{2024, 3, 1},
     {}},
    {"single_digits", "1-3-2024", "", Tarih{2024, 3, 1}, today, {}},
    {"surrounding_white_space_trimmed",
     "  01-03-2024\t",
     "\u300031-03-2024 ",
     Tarih{2024, 3, 1},
     Tarih{2024, 3, 31},
     {}},
    {"space_before_single_digit_day_trimmed_too", "  5-03-2024", "", Tarih{2024, 3, 5}, today, {}},
    {"leap_day", "29-02-2024", "", Tarih{2024, 2, 29}, today, {}},
    {"two_digit_year", "01-03-24", "", none, none, BAS},
    // The forms the import reads are accepted too.
    {"year_first", "2024-03-01", "2024-3-31", Tarih{2024, 3, 1}, Tarih{2024, 3, 31}, {}},
    {"full_stops", "01.09.2023", " 1.9.2024 ", Tarih{2023, 9, 1}, Tarih{2024, 9, 1}, {}},
    {"slashes", "01/09/2023", "", Tarih{2023, 9, 1}, today, {}},
    {"mixed_separators", "01.03-2024", "", none, none, BAS},
    {"year_first_with_slashes", "2024/03/01", "", none, none, BAS},
    {"year_first_with_full_stops", "", "2024.03.01", none, none, BIT},
    {"two_digit_year_with_full_stops", "01.03.24", "", none, none, BAS},
    {"time_of_day", "01.03.2024 10:00", "", none, none, BAS},
    {"no_such_day_with_slashes", "31/04/2024", "", none, none, BAS},
    {"day_zero", "00-01-2024", "", none, none, BAS},
    {"day_32", "32-01-2024", "", none, none, BAS},
    {"month_13", "15-13-2024", "", none, none, BAS},
    {"april_31", "31-04-2024", "", none, none, BAS},
    {"feb_29_not_leap", "29-02-2023", "", none, none, BAS},
    {"feb_29_1900", "29-02-1900", "", none, none, BAS},
    {"year_zero", "01-01-0000", "", none, none, BAS},
    {"trailing_character", "01-03-2024x", "", none, none, BAS},
    {"inner_space", "01 -03-2024", "", none, none, BAS},
    {"bad_end", "", "31-04-2024", none, none, BIT},
    {"good_start_bad_end", "01-03-2024", "2024-03-32", none, none, BIT},
    {"both_bad_start_reported_first", "x", "y", none, none, BAS},
};

// The row's name becomes part of the test's name, so it must be unique and hold only ASCII
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, AraligiOku, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
