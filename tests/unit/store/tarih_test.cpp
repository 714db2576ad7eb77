// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/tarih.h"

#include <gtest/gtest.h>

namespace {

using store::Tarih;

// One-digit days and months are taken, and a single leading space may stand for the day's first
// digit. 29 February is valid in 2024, divisible by 4, and in 2000, divisible by 400.
TEST(TarihParse, Accepted) {
    const std::pair<const char*, Tarih> cases[] = {
        {"05-03-2024", {2024, 3, 5}},  {"5-3-2024", {2024, 3, 5}},     {" 5-03-2024", {2024, 3, 5}},
        {"29-02-2024", {2024, 2, 29}}, {"31-12-9999", {9999, 12, 31}}, {"01-01-0001", {1, 1, 1}},
        {"29-02-2000", {2000, 2, 29}}, {"30-04-2024", {2024, 4, 30}},
    };
    for (const auto& [in, want] : cases) {
        auto got = store::tarih_parse(in);
        ASSERT_TRUE(got) << in;
        EXPECT_EQ(*got, want) << in;
    }
}

// 1900 is divisible by 100 but not by 400, so it has no 29 February. A leading space is refused
// here because two day digits follow it. The year needs four digits, and digits of other scripts
// do not count.
TEST(TarihParse, Rejected) {
    for (const char* in :
         {"",           "01-03-24",    "2024-03-01",  "01.03.2024",  "01/03/2024",  "00-01-2024",
          "32-01-2024", "15-13-2024",  "15-00-2024",  "31-04-2024",  "29-02-2023",  "29-02-1900",
          "31-02-2024", "15-03-2024 ", "15-03-20245", " 05-03-2024", "  5-03-2024", "0-03-2024",
          "5-0-2024",   "05-03-0000",  "1-1-1",       "+5-03-2024",  "05--3-2024",  "٠٥-٠٣-٢٠٢٤",
          "05-03-2024x"})
        EXPECT_FALSE(store::tarih_parse(in)) << '"' << in << '"';
}

// The forms people write, for the import and the date filter; record dates
// keep the one form above.
TEST(YazilanTarihParse, FourForms) {
    const std::pair<const char*, Tarih> accepted[] = {
        {"05-03-2024", {2024, 3, 5}}, {"5-3-2024", {2024, 3, 5}},   {"05.03.2024", {2024, 3, 5}},
        {"5.3.2024", {2024, 3, 5}},   {"05/03/2024", {2024, 3, 5}}, {"5/3/2024", {2024, 3, 5}},
        {"2024-03-05", {2024, 3, 5}}, {"2024-3-5", {2024, 3, 5}},   {"29.02.2024", {2024, 2, 29}},
        {"2024-03- 5", {2024, 3, 5}}, {" 5.03.2024", {2024, 3, 5}},
    };
    for (const auto& [in, want] : accepted) {
        auto got = store::yazilan_tarih_parse(in);
        ASSERT_TRUE(got) << in;
        EXPECT_EQ(*got, want) << in;
    }
    // Year-first is read only with hyphens, both separators must be the same, and nothing may
    // follow the date, not even a time.
    for (const char* in : {"", "2024/03/05", "2024.03.05", "05.03-2024", "05-03/2024", "05.03.24",
                           "31.04.2024", "29/02/2023", "2024-02-30", "2024-13-01",
                           "05.03.2024 10:00", "05.03.2024.", "0.3.2024", "05 03 2024"})
        EXPECT_FALSE(store::yazilan_tarih_parse(in)) << '"' << in << '"';
}

// Compared as text, both pairs would come out the other way round: "31" sorts after "1-" and "29"
// after "01".
TEST(TarihParse, OrdersByCalendar) {
    EXPECT_LT(*store::tarih_parse("31-12-2023"), *store::tarih_parse("1-1-2024"));
    EXPECT_LT(*store::tarih_parse("29-02-2024"), *store::tarih_parse("01-03-2024"));
}

}  // namespace
