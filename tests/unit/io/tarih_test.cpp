// SPDX-License-Identifier: GPL-3.0-or-later
// Dates: the import's normalisation and how workbook numbers become dates.
#include <gtest/gtest.h>

#include "io/hucre.h"
#include "io/ice_aktarma.h"

namespace {

using io::Hucre;
using io::ZamanDamgasi;

// Checks the two roads a date takes into the program: text and cells are normalised to DD-MM-YYYY,
// while workbook numbers are classed by their format code, turned from day counts into dates and
// written out as text. The longer tests walk a table of inputs and expected values and print the
// input when a case fails. The fallback date is fixed here and appears in no input, so 01-01-2030
// as a result means the input was rejected, whatever the clock says.
const std::string TODAY = "01-01-2030";
std::string today() { return TODAY; }

struct DateCase {
    std::string text, expected;
};

TEST(DateNormalize, TextForms) {
    // Day and month may have one digit but the year needs four, and both separators must match, so
    // "05.03-2024" fails. Slashes go with the day first, which rules out "2024/03/05". A space may
    // replace the leading zero of the day alone: "1. 5.2024" has it in the month. A century year
    // is a leap year only when 400 divides it, hence 29 February passes in 2000 but not in 1900.
    const DateCase cases[] = {
        {"05-03-2024", "05-03-2024"},
        {"5.3.2024", "05-03-2024"},
        {"05/03/2024", "05-03-2024"},
        {"2024-3-5", "05-03-2024"},
        {"2024-03-05", "05-03-2024"},
        {"5/3/2024", "05-03-2024"},
        {"31.12.1999", "31-12-1999"},
        {"29-02-2024", "29-02-2024"},
        {"29-02-2000", "29-02-2000"},
        // A day may be a space and a digit, wherever the day stands.
        {"2024-03- 5", "05-03-2024"},
        {"1. 5.2024", TODAY},
        // Unicode white space around the text is removed.
        {"\u00A005.03.2024\u2003", "05-03-2024"},
        {"  05-03-2024\t", "05-03-2024"},
        // Rejected: today's date.
        {"31-02-2024", TODAY},
        {"29-02-2023", TODAY},
        {"29-02-1900", TODAY},
        {"05-03-24", TODAY},
        {"2024/03/05", TODAY},
        // A time of day after the date: the date counts.
        {"05-03-2024 10:00", "05-03-2024"},
        {"2024-03-05 10:00:00", "05-03-2024"},
        {"2024-03-05T10:00:00", "05-03-2024"},
        {"2024-03-05T00:00:00", "05-03-2024"},
        {"05.03.2024 9:05", "05-03-2024"},
        {"05/03/2024  23:59:59", "05-03-2024"},
        {"2024-03-05T10:00:00.000", "05-03-2024"},
        {"2024-03- 5 10:00", "05-03-2024"},
        // ... but only a real time after a real date.
        {"05-03-2024 24:00", TODAY},
        {"05-03-2024 10:60", TODAY},
        {"05-03-2024 10", TODAY},
        {"05-03-2024 10:00 ÖS", TODAY},
        {"05-03-2024 10:00:", TODAY},
        {"05-03-2024 10:00.", TODAY},
        {"05-03-2024T", TODAY},
        {"05-03-2024 ", "05-03-2024"},  // trimmed first
        {"31-02-2024 10:00", TODAY},
        {"05-03-24 10:00", TODAY},
        {" 10:00", TODAY},
        {"10:00", TODAY},
        {"00-03-2024", TODAY},
        {"32-03-2024", TODAY},
        {"05-13-2024", TODAY},
        {"05-00-2024", TODAY},
        {"05-03-0000", TODAY},
        {"05.03-2024", TODAY},
        {"05-03-20245", TODAY},
        {"005-03-2024", TODAY},
        {"05- 3-2024", TODAY},
        {"5 Mart 2024", TODAY},
        {"45356", TODAY},
        {"", TODAY},
        {"   ", TODAY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(io::tarih_normalize(Hucre::yazi(c.text), today), c.expected) << c.text;
}

TEST(DateNormalize, CellsOfWorkbooks) {
    EXPECT_EQ(io::tarih_normalize(Hucre::tarih({2024, 3, 5, 0, 0, 0}), today), "05-03-2024");
    EXPECT_EQ(io::tarih_normalize(Hucre::tarih({2024, 3, 5, 10, 0, 0}), today), "05-03-2024");
    // The year is padded to four digits, so the result keeps its fixed width.
    EXPECT_EQ(io::tarih_normalize(Hucre::tarih({987, 1, 2, 0, 0, 0}), today), "02-01-0987");
    EXPECT_EQ(io::tarih_normalize(Hucre(), today), TODAY);
}

TEST(DateCell, TextForm) {
    // Midnight counts as no time of day: a cell at exactly 00:00:00 reads as a bare date, any
    // other time is written to the second.
    EXPECT_EQ(io::tarih_metni({2024, 3, 5, 0, 0, 0}), "2024-03-05");
    EXPECT_EQ(io::tarih_metni({2024, 3, 5, 10, 0, 7}), "2024-03-05 10:00:07");
}

struct FormatCase {
    std::string code;
    io::bicim::Tur kind;
};

TEST(NumberFormat, CodesAsWritersStoreThem) {
    using T = io::bicim::Tur;
    // A letter counts only where it is a format symbol. The d in [Red], in the quoted " days" and
    // after a backslash says nothing about dates, yet [h] and [mm] in brackets are elapsed time.
    // An m is a month in "mmm-yy" and a minute in "mm:ss", so its neighbours decide. A code with
    // both a date and a time is tarih.
    const FormatCase cases[] = {
        {"General", T::sayi},
        {"GENERAL", T::sayi},
        {"0.00", T::sayi},
        {"#,##0.00;[Red]\\-#,##0.00", T::sayi},
        {"0.00E+00", T::sayi},
        {"@", T::sayi},
        {"0\" days\"", T::sayi},
        {"\\d0", T::sayi},
        {"_(* #,##0_);_(* \\(#,##0\\)", T::sayi},
        {"m/d/yyyy", T::tarih},
        {"dd\\.mm\\.yyyy", T::tarih},
        {"yyyy\\-mm\\-dd", T::tarih},
        {"[$-41F]DD.MM.YYYY", T::tarih},
        {"[$-F800]dddd\\,\\ mmmm\\ dd\\,\\ yyyy", T::tarih},
        {"dd.mm.yyyy hh:mm", T::tarih},
        {"dd\\.mm\\.yyyy\\ hh:mm:ss", T::tarih},
        {"mmm-yy", T::tarih},
        {"d\"-\"mmm", T::tarih},
        {"hh:mm", T::saat},
        {"mm:ss", T::saat},
        {"[h]:mm:ss", T::saat},
        {"[mm]:ss", T::saat},
        {"h:mm AM/PM", T::saat},
        {"h:mm a/p", T::saat},
    };
    for (const auto& c : cases) EXPECT_EQ(io::bicim::kod_turu(c.code), c.kind) << c.code;
}

TEST(NumberFormat, BuiltInIds) {
    using T = io::bicim::Tur;
    // Id 22 shows a date with a time and is tarih, as mixed codes are.
    for (int id : {14, 15, 16, 17, 22}) EXPECT_EQ(io::bicim::yerlesik(id), T::tarih) << id;
    for (int id : {18, 19, 20, 21, 45, 46, 47}) EXPECT_EQ(io::bicim::yerlesik(id), T::saat) << id;
    for (int id : {0, 1, 2, 3, 4, 9, 10, 11, 12, 13, 37, 49, 164})
        EXPECT_EQ(io::bicim::yerlesik(id), T::sayi) << id;
}

struct SerialCase {
    double serial;
    // Chooses where the day count starts: 1904-01-01 is day 0 when true, 1900-01-01 is day 1 when
    // false. The same day therefore differs by 1462, as in 45356 and 43894 for 2024-03-05.
    bool system1904;
    std::string expected;  // as its text form, "" for no date
};

TEST(SerialDate, BothSystemsRoundedToTheSecond) {
    // A time stored as a binary fraction falls just short of its second: .41666666666 of 86400
    // seconds is 35999.9999994, which must round to 10:00:00. Rounding may carry into the next
    // day, as 45356.9999999 does. The 1900 count has a day 60 that never existed, so 59 and 61 are
    // neighbouring dates.
    const SerialCase cases[] = {
        {45356, false, "2024-03-05"},
        {45356.41666666666, false, "2024-03-05 10:00:00"},
        {45356.604340277775, false, "2024-03-05 14:30:15"},
        {45356.9999999, false, "2024-03-06"},
        {43894, true, "2024-03-05"},
        {43894.5, true, "2024-03-05 12:00:00"},
        {0, true, "1904-01-01"},
        {1, false, "1900-01-01"},
        {59, false, "1900-02-28"},
        {61, false, "1900-03-01"},
        {2958465, false, "9999-12-31"},
        {-1, false, ""},
        {3e6, false, ""},
    };
    for (const auto& c : cases) {
        auto z = io::bicim::seri_tarih(c.serial, c.system1904);
        EXPECT_EQ(z ? io::tarih_metni(*z) : "", c.expected) << c.serial;
    }
}

TEST(SerialDate, IsoTextOfDateCells) {
    auto text = [](std::string_view s) {
        auto z = io::bicim::iso_tarih(s);
        return z ? io::tarih_metni(*z) : "";
    };
    EXPECT_EQ(text("2024-03-05"), "2024-03-05");
    EXPECT_EQ(text("2024-03-05T10:00:00"), "2024-03-05 10:00:00");
    EXPECT_EQ(text("2024-03-05 10:00:00"), "2024-03-05 10:00:00");
    // The fraction of a second rounds up past midnight, and the resulting 00:00:00 then drops out
    // of the text.
    EXPECT_EQ(text("2024-03-05T23:59:59.7Z"), "2024-03-06");
    EXPECT_EQ(text("2024-02-30"), "");
    EXPECT_EQ(text("2024-03-05x"), "");
}

TEST(NumberText, WholeNumbersHaveNoFraction) {
    EXPECT_EQ(io::bicim::sayi_metni(1234.0), "1234");
    // The sign of a negative zero must not reach the text.
    EXPECT_EQ(io::bicim::sayi_metni(-0.0), "0");
    EXPECT_EQ(io::bicim::sayi_metni(12.5), "12.5");
    EXPECT_EQ(io::bicim::sayi_metni(0.1), "0.1");
    EXPECT_EQ(io::bicim::sayi_metni(-3.25), "-3.25");
    EXPECT_EQ(io::bicim::sayi_metni(12345678901234.0), "12345678901234");
    // A whole number this large takes the exponent form, unlike the fourteen digits above.
    EXPECT_EQ(io::bicim::sayi_metni(1e20), "1e+20");
    EXPECT_EQ(io::bicim::saat_metni(0.5), "12:00:00");
    // Hours do not wrap at 24, since the value is a length in days: 1.5 × 24 = 36.
    EXPECT_EQ(io::bicim::saat_metni(1.5), "36:00:00");
}

}  // namespace
