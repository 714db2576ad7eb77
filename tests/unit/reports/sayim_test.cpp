// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reports/sayim.h"

#include <gtest/gtest.h>

namespace reports {
namespace {

using store::Kayit;

// A record with the given event type at position 5.
Kayit olay(std::string tip) { return {"id", "12", "Ali", "9-A", "05-03-2024", std::move(tip)}; }

TEST(OlaySayilari, FirstOccurrenceOrderAndStableSortByCount) {
    std::vector<Kayit> kayitlar;
    // The first and second types both occur three times, which makes a tie. GEÇ GELME was met
    // first and must stay first after the sort too.
    for (const char* t : {"GEÇ GELME", "KILIK-KIYAFET", "KILIK-KIYAFET", "DİĞER", "GEÇ GELME",
                          "KILIK-KIYAFET", "GEÇ GELME"})
        kayitlar.push_back(olay(t));
    OlaySayilari sayilar = olay_sayilari(kayitlar);
    EXPECT_EQ(sayilar, (OlaySayilari{{"GEÇ GELME", 3}, {"KILIK-KIYAFET", 3}, {"DİĞER", 1}}));
    EXPECT_EQ(rapor_satirlari(sayilar),
              (OlaySayilari{{"GEÇ GELME", 3}, {"KILIK-KIYAFET", 3}, {"DİĞER", 1}}));

    // The chart keeps file order; the summary puts the larger count first.
    OlaySayilari ikinci = olay_sayilari({olay("GEÇ GELME"), olay("KILIK-KIYAFET"),
                                         olay("KILIK-KIYAFET"), olay("A"), olay("B"), olay("B")});
    // Counting does not sort: the types stand in the order they were first met, though the first
    // has the smaller count.
    EXPECT_EQ(ikinci, (OlaySayilari{{"GEÇ GELME", 1}, {"KILIK-KIYAFET", 2}, {"A", 1}, {"B", 2}}));
    // Sorted by count, the two types with 2 keep their order from the file, and so do the two with
    // 1. A sort that is not stable could swap either pair.
    EXPECT_EQ(rapor_satirlari(ikinci),
              (OlaySayilari{{"KILIK-KIYAFET", 2}, {"B", 2}, {"GEÇ GELME", 1}, {"A", 1}}));
}

TEST(OlaySayilari, TrimsUnicodeSpaceKeepsCaseAndInnerSpaces) {
    // The first three differ only in the space around them, a tab, U+00A0 and U+2003 included, and
    // fall into one count. Another case or a doubled inner space makes a type of its own, and the
    // empty and the blank one are counted together as "(boş)".
    OlaySayilari sayilar =
        olay_sayilari({olay("GEÇ GELME"), olay("  GEÇ GELME\t"), olay("\u00a0GEÇ GELME\u2003"),
                       olay("geç gelme"), olay("GEÇ  GELME"), olay(""), olay("   ")});
    EXPECT_EQ(sayilar,
              (OlaySayilari{{"GEÇ GELME", 3}, {"geç gelme", 1}, {"GEÇ  GELME", 1}, {"(boş)", 2}}));
}

TEST(OlaySayilari, SkipsRecordsWithFewerThanSixFields) {
    Kayit bes{"id", "12", "Ali", "9-A", "05-03-2024"};
    // The type is the sixth field, so a record of none or five has no type to count. It is left
    // out, not counted as "(boş)".
    EXPECT_TRUE(olay_sayilari({{}, bes}).empty());
    Kayit uzun = olay("X");
    // Fields after the type, here up to fourteen, do not change the count.
    uzun.resize(14, "fazla");
    EXPECT_EQ(olay_sayilari({bes, uzun}), (OlaySayilari{{"X", 1}}));
}

TEST(RaporEtiketleri, BulletTypeColonAndCount) {
    EXPECT_EQ(tip_etiketi("GEÇ GELME"), "\u2022 GEÇ GELME:");
    // The label takes the type as it is given. An empty one is not turned into "(boş)" here, since
    // that is done when the records are counted.
    EXPECT_EQ(tip_etiketi(""), "\u2022 :");
    EXPECT_EQ(sayi_etiketi(3), "3 adet");
    EXPECT_EQ(sayi_etiketi(100000), "100000 adet");
}

TEST(UyariSayilari, OnlyExactlyOneCounts) {
    // olay gives six fields and two more follow, so the warnings begin at position 8. Passing
    // fewer than three makes a shorter record, not one with empty warnings.
    auto kayit = [](std::vector<std::string> uyarilar) {
        Kayit k = olay("X");
        k.push_back("aciklama");
        k.push_back("islem");
        for (auto& u : uyarilar) k.push_back(u);
        return k;
    };
    struct Durum {
        std::vector<Kayit> kayitlar;
        std::array<std::size_t, 3> beklenen;
    };
    const std::vector<Durum> durumlar{
        {{}, {0, 0, 0}},
        {{kayit({"1", "1", "1"})}, {1, 1, 1}},
        {{kayit({"1", "", ""}), kayit({"", "1", ""}), kayit({"1", "", "1"})}, {2, 1, 1}},
        {{kayit({" 1", "1 ", "1.0"}), kayit({"01", "evet", "true"})}, {0, 0, 0}},
        {{kayit({"1"})}, {1, 0, 0}},       // nine fields: only the first warning
        {{kayit({"1", "1"})}, {1, 1, 0}},  // ten fields
        {{kayit({})}, {0, 0, 0}},          // eight fields add nothing
        {{{}}, {0, 0, 0}},
    };
    // A warning counts only when its text is exactly "1", with no trimming and no reading as a
    // number. In the third row the first warning is set in two records and the others in one each,
    // which gives 2, 1, 1.
    for (const auto& d : durumlar) EXPECT_EQ(uyari_sayilari(d.kayitlar), d.beklenen);
}

TEST(OgrenciGecmisi, ExactMatchOnTheStudentNumber) {
    // The near misses are here on purpose: spaces around the number, a longer number that contains
    // it, another case, and records too short to have a number.
    std::vector<Kayit> kayitlar{{"a", "12", "Ali Veli", "9-A"},
                                {"b", " 12"},
                                {"c", "12 "},
                                {"d", "112"},
                                {"e", "12", "Ali"},
                                {"f"},
                                {},
                                {"g", ""},
                                {"h", "AB"},
                                {"i", "ab"}};
    // Reading k[0] needs a record that is not empty. That holds for what comes back, as a match
    // needs a second field.
    auto idler = [&](std::string_view no) {
        std::vector<std::string> out;
        for (const auto& k : ogrenci_kayitlari(kayitlar, no)) out.push_back(k[0]);
        return out;
    };
    EXPECT_EQ(idler("12"), (std::vector<std::string>{"a", "e"}));
    EXPECT_EQ(idler("AB"), (std::vector<std::string>{"h"}));
    // An empty number lists the records of two fields or more with an empty number.
    EXPECT_EQ(idler(""), (std::vector<std::string>{"g"}));
    EXPECT_TRUE(idler("99").empty());
    // Records come whole, extra fields included.
    EXPECT_EQ(ogrenci_kayitlari(kayitlar, "12").front(), (Kayit{"a", "12", "Ali Veli", "9-A"}));
}

TEST(OgrenciGecmisi, HeadingAndTitlesFromTheSelectedRow) {
    SeciliOgrenci o = secili_ogrenci({"id", "12", "Ali Veli", "9-A", "05-03-2024"});
    EXPECT_EQ(o.ogr_no, "12");
    EXPECT_EQ(gecmis_basligi(o), "Ali Veli - 9-A");
    // The caller decides the window's title: the same number gets the program's name in front from
    // the report window and none from the context menu.
    EXPECT_EQ(gecmis_pencere_basligi(GecmisCagiran::rapor_penceresi, o.ogr_no),
              "KUVRA RUDODEDI - Öğrenci Geçmişi: 12");
    EXPECT_EQ(gecmis_pencere_basligi(GecmisCagiran::baglam_menusu, o.ogr_no),
              "Öğrenci Geçmişi: 12");

    // Values the row lacks are empty.
    SeciliOgrenci kisa = secili_ogrenci({"id", "7"});
    EXPECT_EQ(kisa.ogr_no, "7");
    // The separator stays even when both name and class are missing, so the heading is " - " and
    // not empty.
    EXPECT_EQ(gecmis_basligi(kisa), " - ");
    EXPECT_EQ(secili_ogrenci({}).ogr_no, "");
}

}  // namespace
}  // namespace reports
