// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/liste.h"

#include <gtest/gtest.h>

#include "text/text.h"

namespace {

using store::Kayit;
using ui::ListeFiltresi;

std::vector<std::string> passing(const std::vector<Kayit>& rows, const ListeFiltresi& f) {
    std::vector<std::string> ids;
    for (const auto& r : rows)
        if (f.gecer(r)) ids.push_back(r.empty() ? "(boş)" : r[0]);
    return ids;
}

Kayit rec(std::string id, std::string no, std::string ad, std::string tarih = "",
          std::string tip = "") {
    return {id, no, ad, "9-A", tarih, tip};
}

// I, ı, İ and i are one letter on both sides; every other letter, dotted
// or not, stays itself.
TEST(KeywordFilter, TurkishLettersMatchWhateverTheirCase) {
    struct Pair {
        const char* key;
        const char* name;
        bool found;
    };
    const Pair pairs[] = {
        {"yılmaz", "YILMAZ", true},
        {"ışık", "IŞIK", true},
        {"IŞIK", "Işık", true},
        {"işık", "ışık", true},
        {"şahin", "ŞAHİN", true},
        {"ALİ", "Ali", true},
        {" Ali ", "ALİ", true},
        {"aliye", "ALİYE", true},
        {"ALI", "ali", true},
        {"İrem", "irem", true},
        {"sIn", "Hasın Arslan", true},
        {"\u00a0ali\u3000", "Aliye", true},
        {"ye", "ALİYE", true},
        // Other letters keep their marks, and a keyword still has to occur.
        {"sahin", "ŞAHİN", false},
        {"şahin", "SAHİN", false},
        {"omer", "Ömer", false},
        {"oguz", "Oğuz", false},
        {"uzum", "ÜZÜM", false},
        {"çam", "cam", false},
        {"aliz", "ALİ", false},
        {"ali veli", "ALİVELİ", false},
        {"yilmaz", "YILMAZ KAYA", true},
        {"yılmazı", "YILMAZ", false},
    };
    for (const auto& c : pairs) {
        const std::vector<Kayit> rows{rec("r", "1", c.name)};
        const bool found = passing(rows, ListeFiltresi(c.key, "Adı Soyadı", {}, {})).size() == 1;
        EXPECT_EQ(found, c.found) << c.key << " / " << c.name;
    }
    // Whatever the plain default lower-casing finds is still found.
    for (const auto& k : pairs)
        for (const auto& r : pairs) {
            std::string key = text::lower(text::trim(k.key));
            if (!text::contains(text::lower(r.name), key)) continue;
            const std::vector<Kayit> rows{rec("r", "1", r.name)};
            EXPECT_EQ(passing(rows, ListeFiltresi(k.key, "Adı Soyadı", {}, {})).size(), 1u)
                << k.key << " / " << r.name;
        }
    // A keyword of white space alone passes every record.
    const std::vector<Kayit> rows{rec("1", "1", "ALİ"), rec("2", "2", "Işık")};
    EXPECT_EQ(passing(rows, ListeFiltresi("   ", "Adı Soyadı", {}, {})).size(), 2u);
}

TEST(KeywordFilter, SearchedField) {
    const std::vector<Kayit> rows{rec("a", "112", "x", "", "GEÇ GELME"),
                                  rec("b", "312", "y", "", "DİĞER 12"), rec("c", "7", "z 12"),
                                  Kayit{"d", "12"}, Kayit{}};
    EXPECT_EQ(passing(rows, ListeFiltresi("12", "Öğrenci No", {}, {})),
              (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(passing(rows, ListeFiltresi("12", "Olay Tipi", {}, {})),
              (std::vector<std::string>{"b"}));
    // Any other field name searches the name.
    EXPECT_EQ(passing(rows, ListeFiltresi("12", "adı soyadı", {}, {})),
              (std::vector<std::string>{"c"}));
    // Without a keyword short and empty records pass.
    EXPECT_EQ(passing(rows, ListeFiltresi("", "Olay Tipi", {}, {})).size(), 5u);
}

TEST(DateFilter, RangeIncludesBothEndsAndUnreadableDates) {
    const std::vector<Kayit> rows{rec("1", "", "", "01-03-2024"),
                                  rec("2", "", "", "31-03-2024"),
                                  rec("3", "", "", "29-02-2024"),
                                  rec("4", "", "", "01-04-2024"),
                                  rec("5", "", "", "2024-03-15"),
                                  rec("6", "", "", "15-03-2024 "),
                                  Kayit{"7", "", ""},
                                  rec("8", "", "", " 5-3-2024"),
                                  rec("9", "", "", "31-02-2024")};
    auto t = store::tarih_parse;
    EXPECT_EQ(passing(rows, ListeFiltresi("", "", t("01-03-2024"), t("31-03-2024"))),
              (std::vector<std::string>{"1", "2", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(passing(rows, ListeFiltresi("", "", std::nullopt, t("29-02-2024"))),
              (std::vector<std::string>{"3", "5", "6", "7", "9"}));
    EXPECT_EQ(passing(rows, ListeFiltresi("", "", t("01-04-2024"), t("01-03-2024"))),
              (std::vector<std::string>{"5", "6", "7", "9"}));
}

TEST(DateFilter, KeywordFirst) {
    const std::vector<Kayit> rows{rec("1", "", "Ali", "01-03-2024"),
                                  rec("2", "", "Veli", "01-03-2024"),
                                  rec("3", "", "Ali", "01-05-2024")};
    auto t = store::tarih_parse;
    EXPECT_EQ(passing(rows, ListeFiltresi("ali", "", t("01-03-2024"), t("31-03-2024"))),
              (std::vector<std::string>{"1"}));
}

}  // namespace
