#include "ui/main/liste.h"

#include <gtest/gtest.h>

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

TEST(KeywordFilter, TurkishLowerCasing) {
    const std::vector<Kayit> rows{rec("1", "1", "ALİ"),   rec("2", "2", "Ali"),
                                  rec("3", "3", "ALİYE"), rec("4", "4", "Işık"),
                                  rec("5", "5", "IŞIK"),  rec("6", "6", "ışık")};
    struct Case {
        const char* key;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {" Ali ", {"1", "2", "3"}},  // ALİ lower-cases to ali + U+0307
        {"aliye", {}},               // the combining dot sits between i and y
        {"ALİ", {"1", "3"}},         // the key ends in the combining dot
        {"IŞIK", {"5"}},             // işik, never işık
        {"ışık", {"6"}},             // Işık lower-cases to işık
        {"   ", {"1", "2", "3", "4", "5", "6"}},
        {"\u00a0ali\u3000", {"1", "2", "3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(passing(rows, ListeFiltresi(c.key, "Adı Soyadı", {}, {})), c.want) << c.key;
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
    auto t = ui::tarih_parse;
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
    auto t = ui::tarih_parse;
    EXPECT_EQ(passing(rows, ListeFiltresi("ali", "", t("01-03-2024"), t("31-03-2024"))),
              (std::vector<std::string>{"1"}));
}

}  // namespace
