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

// I, ı, İ and i are one letter on both sides, and so are each of ç, ğ, ö,
// ş, ü and its letter without the mark, as people type without Turkish
// letters; every other letter stays itself.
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
        // Typed without Turkish letters, on either side.
        {"sahin", "Şahin", true},
        {"sahin", "ŞAHİN", true},
        {"SAHIN", "şahin", true},
        {"şahin", "SAHİN", true},
        {"omer", "Ömer", true},
        {"oguz", "Oğuz", true},
        {"OĞUZ", "oguz", true},
        {"uzum", "ÜZÜM", true},
        {"çam", "cam", true},
        {"ogrenci", "ÖĞRENCİ", true},
        {"ogrenci", "öğrenci", true},
        {"cagri", "Çağrı Üstün", true},
        {"gunes", "GÜNEŞ", true},
        // A keyword still has to occur, and other marks stay.
        {"sahim", "Şahin", false},
        {"şahinn", "ŞAHİN", false},
        {"kagit", "kâğıt", false},
        {"jose", "José", false},
        {"aliz", "ALİ", false},
        {"ali veli", "ALİVELİ", false},
        {"o g", "Öğ", false},
        {"yilmaz", "YILMAZ KAYA", true},
        {"yılmazı", "YILMAZ", false},
    };
    for (const auto& c : pairs) {
        const std::vector<Kayit> rows{rec("r", "1", c.name)};
        const bool found = passing(rows, ListeFiltresi(c.key, "Adı Soyadı", {}, {})).size() == 1;
        EXPECT_EQ(found, c.found) << c.key << " / " << c.name;
    }
    // Whatever the plain default lower-casing or the dotted-i fold finds
    // is still found.
    for (const auto& k : pairs)
        for (const auto& r : pairs) {
            const std::string key = text::trim(k.key);
            if (!text::contains(text::lower(r.name), text::lower(key)) &&
                !text::contains(text::search_fold(r.name), text::search_fold(key)))
                continue;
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

// The box offers the three fields first, then class, description, action
// and every one of the six at once; never the identifier, the date or the
// warnings.
TEST(KeywordFilter, EveryFieldAPersonSearches) {
    EXPECT_EQ(
        std::vector<std::string_view>(ui::ARAMA_SECENEKLERI.begin(), ui::ARAMA_SECENEKLERI.end()),
        (std::vector<std::string_view>{"Adı Soyadı", "Öğrenci No", "Olay Tipi", "Sınıf", "Açıklama",
                                       "İşlem", "Tümü"}));
    // id, no, name, class, date, type, description, action, three warnings
    const std::vector<Kayit> rows{
        {"k1", "501", "Şule Kara", "10-C", "05-03-2024", "GEÇ GELME", "Derse geç kaldı",
         "SÖZLÜ UYARI", "1", "", ""},
        {"k2", "502", "Ali Veli", "11-A", "06-03-2024", "KAVGA", "Koridorda itişme\nve kavga",
         "VELİ ÇAĞRISI", "1", "1", ""},
        {"k3", "10", "Cem Su", "9-B", "10-03-2024", "DİĞER", "sinifta telefon", "UYARI"},
        {"k4", "503", "Nur Ak", "10-C"},  // too short for a description
        {"10-c", "1", "1", "x", "10-10-2010", "", "", "", "10", "10", "10"},
    };
    struct Case {
        const char* field;
        const char* key;
        std::vector<std::string> ids;
    } cases[] = {
        {"Sınıf", "10-c", {"k1", "k4"}},
        {"Sınıf", "b", {"k3"}},
        {"Açıklama", "kavga", {"k2"}},
        {"Açıklama", "sınıfta", {"k3"}},
        {"Açıklama", "GEC", {"k1"}},
        {"Açıklama", "gelme", {}},  // the type, not the description
        {"İşlem", "cagri", {"k2"}},
        {"İşlem", "uyari", {"k1", "k3"}},
        // Tümü: any of number, name, class, type, description and action.
        {"Tümü", "gec", {"k1"}},
        {"Tümü", "10", {"k1", "k3", "k4"}},  // not the identifier, date or warnings
        {"Tümü", "kara", {"k1"}},
        {"Tümü", "11-a", {"k2"}},
        {"Tümü", "diğer", {"k3"}},
        {"Tümü", "itişme\nve", {"k2"}},
        {"Tümü", "veli", {"k2"}},
        {"Tümü", "geç kaldı sözlü", {}},  // no match across two fields
        {"Tümü", "2010", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(passing(rows, ListeFiltresi(c.key, c.field, {}, {})), c.ids)
            << c.field << " / " << c.key;
}

// Every pair of short texts over the letters that fold: a keyword that the
// plain lower-casing or the dotted-i fold finds in a text is found.
TEST(KeywordFilter, LetterFreeSearchKeepsEveryEarlierMatch) {
    const std::vector<std::string> harfler{"a", "i", "I", "ı", "İ", "s", "ş",     "Ş",
                                           "S", "c", "ç", "Ç", "g", "ğ", "Ğ",     "o",
                                           "ö", "Ö", "u", "ü", "Ü", " ", "\u0307"};
    std::vector<std::string> anahtarlar;
    for (const auto& a : harfler) {
        anahtarlar.push_back(a);
        for (const auto& b : harfler) anahtarlar.push_back(a + b);
    }
    std::vector<Kayit> rows;
    std::uint32_t x = 12345;
    for (int i = 0; i < 600; ++i) {
        std::string ad;
        for (int k = 0; k < 1 + i % 6; ++k) {
            x = x * 1103515245u + 12345u;
            ad += harfler[(x >> 16) % harfler.size()];
        }
        rows.push_back(rec(std::to_string(i), "1", ad));
    }
    std::size_t eski = 0, yeni = 0;
    for (const auto& a : anahtarlar) {
        const std::string key = text::trim(a);
        if (key.empty()) continue;
        const ListeFiltresi f(a, "Adı Soyadı", {}, {});
        for (const auto& r : rows) {
            const bool once = text::contains(text::lower(r[2]), text::lower(key)) ||
                              text::contains(text::search_fold(r[2]), text::search_fold(key));
            const bool simdi = f.gecer(r);
            eski += once, yeni += simdi;
            EXPECT_TRUE(simdi || !once) << a << " / " << r[2];
        }
    }
    EXPECT_GT(yeni, eski);  // and finds more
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
