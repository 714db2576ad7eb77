#include "ui/forms/kurallar.h"

#include <gtest/gtest.h>

namespace forms {
namespace {

using store::Kayit;

TEST(SecimDegeri, OtherRuleAndTrimming) {
    struct Case {
        std::string kutu, diger, beklenen;
    };
    const Case cases[] = {
        {"GEÇ GELME", "yok sayılır", "GEÇ GELME"},
        {"", "yok sayılır", ""},  // an action never chosen
        {"DİĞER", "", "DİĞER"},
        {"DİĞER", " \t\u00a0\u3000", "DİĞER"},  // blanks of every kind count as empty
        {"DİĞER", "  Serbest metin\u2003", "Serbest metin"},
        {"DİĞER", "küçük HARF", "küçük HARF"},  // case kept
        {"diğer", "x", "diğer"},                // exact comparison
    };
    for (const auto& c : cases)
        EXPECT_EQ(secim_degeri(c.kutu, c.diger), c.beklenen) << c.kutu << " / " << c.diger;
}

TEST(OnDegerler, ChoicesFallBackAndOtherRowOpensOnlyForDiger) {
    struct Case {
        Kayit kayit;
        std::string olay, islem;
        bool olay_acik, islem_acik;
    };
    const Case cases[] = {
        {{"id", "1", "Ad", "9-A", "01-01-2024", "GEÇ GELME", "", "GÖRÜŞME"},
         "GEÇ GELME",
         "GÖRÜŞME",
         false,
         false},
        {{"id", "1", "Ad", "9-A", "01-01-2024", "Serbest", "", "serbest işlem"},
         "KILIK-KIYAFET",
         "UYARI",
         false,
         false},
        {{"id", "", "", "", "", "", "", ""}, "KILIK-KIYAFET", "UYARI", false, false},
        {{"id", "", "", "", "", "DİĞER", "", "DİĞER"}, "DİĞER", "DİĞER", true, true},
        {{"id", "", "", "", "", "geç gelme", "", " UYARI"}, "KILIK-KIYAFET", "UYARI", false, false},
        {{"id"}, "KILIK-KIYAFET", "UYARI", false, false},
        {{}, "KILIK-KIYAFET", "UYARI", false, false},
    };
    for (const auto& c : cases) {
        OnDegerler o = duzenleme_on_degerleri(c.kayit);
        EXPECT_EQ(o.olay_tipi, c.olay);
        EXPECT_EQ(o.islem, c.islem);
        EXPECT_EQ(o.olay_diger_acik, c.olay_acik);
        EXPECT_EQ(o.islem_diger_acik, c.islem_acik);
    }
}

TEST(OnDegerler, FieldsFromTheirColumnsAndOnlyExactFlagTicks) {
    Kayit k{"id",       "12",    "Ali", "9-A", "05-03-2024", "GEÇ GELME",
            "açıklama", "UYARI", "1",   " 1",  "x"};
    OnDegerler o = duzenleme_on_degerleri(k);
    EXPECT_EQ(o.ogrenci_no, "12");
    EXPECT_EQ(o.adi_soyadi, "Ali");
    EXPECT_EQ(o.sinif, "9-A");
    EXPECT_EQ(o.aciklama, "açıklama");
    EXPECT_EQ(o.uyarilar, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(duzenleme_on_degerleri({"id", "", "", "", "", "", "", "", "", "1"}).uyarilar,
              (std::array<bool, 3>{false, true, false}));
}

TEST(DigereDonen, OldFreeTextComesBackButNotAnOption) {
    EXPECT_EQ(digere_donen("Serbest", olay_tipi_secenekler), "Serbest");
    EXPECT_EQ(digere_donen("", olay_tipi_secenekler), "");
    EXPECT_EQ(digere_donen("UYARI", olay_tipi_secenekler), "UYARI");  // not an event type
    EXPECT_EQ(digere_donen("GEÇ GELME", olay_tipi_secenekler), std::nullopt);
    EXPECT_EQ(digere_donen("DİĞER", islem_secenekler), std::nullopt);
}

TEST(DuzenlenmisKayit, ElevenFieldsKeepingIdentifierAndDate) {
    FormDegerleri d{" 12 ",
                    "\tAli Veli ",
                    " 9-A\n",
                    "DİĞER",
                    "  ",
                    "DİĞER",
                    " serbest ",
                    "  satır bir\nsatır iki \n",
                    {true, false, true}};
    Kayit beklenen{
        "id",      "12", "Ali Veli", "9-A", "05-03-2024", "DİĞER", "satır bir\nsatır iki",
        "serbest", "1",  "",         "1"};
    EXPECT_EQ(duzenlenmis_kayit({"id", "x", "x", "x", "05-03-2024"}, d), beklenen);
    EXPECT_EQ(duzenlenmis_kayit(
                  {"id", "", "", "", "05-03-2024", "", "", "", "1", "1", "1", "fazla", "fazla"}, d),
              beklenen);
    Kayit kisa = duzenlenmis_kayit({"id"}, d);
    ASSERT_EQ(kisa.size(), 11u);
    EXPECT_EQ(kisa[4], "");
}

TEST(YeniKayit, AppendOrderAndFlags) {
    FormDegerleri d{"1", "Ad", "S", "GEÇ GELME", "x", "", "y", " \n ", {false, true, false}};
    YeniKayit y = yeni_kayit_degerleri(d);
    EXPECT_EQ(y.olay_tipi, "GEÇ GELME");
    EXPECT_EQ(y.islem, "");
    EXPECT_EQ(y.aciklama, "");
    EXPECT_EQ(y.u1 + "|" + y.u2 + "|" + y.u3, "|1|");
}

TEST(KaydiDegistir, OnlyTheFirstRecordWithTheIdentifier) {
    std::vector<Kayit> kayitlar{{"a", "1"}, {"b", "2"}, {"b", "3"}, {}};
    ASSERT_TRUE(kaydi_degistir(kayitlar, "b", {"b", "yeni"}));
    EXPECT_EQ(kayitlar, (std::vector<Kayit>{{"a", "1"}, {"b", "yeni"}, {"b", "3"}, {}}));

    std::vector<Kayit> once = kayitlar;
    EXPECT_FALSE(kaydi_degistir(kayitlar, "yok", {"yok"}));
    EXPECT_EQ(kayitlar, once);

    // A blank line's record carries the empty identifier.
    ASSERT_TRUE(kaydi_degistir(kayitlar, "", {"", "dolu"}));
    EXPECT_EQ(kayitlar.back(), (Kayit{"", "dolu"}));
}

TEST(Silme, EveryRecordWithASelectedIdentifierGoes) {
    std::set<std::string> idler = silinecek_idler({{"b", "x"}, {}, {"d"}, {"b"}});
    EXPECT_EQ(idler, (std::set<std::string>{"b", "d"}));
    std::vector<Kayit> kayitlar{{"a"}, {"b", "1"}, {}, {"c"}, {"b", "2"}, {"d"}, {"B"}};
    EXPECT_EQ(kalan_kayitlar(kayitlar, idler), (std::vector<Kayit>{{"a"}, {}, {"c"}, {"B"}}));
    // Only a selected row with an empty identifier removes blank lines.
    EXPECT_EQ(kalan_kayitlar(kayitlar, silinecek_idler({{""}})),
              (std::vector<Kayit>{{"a"}, {"b", "1"}, {"c"}, {"b", "2"}, {"d"}, {"B"}}));
}

TEST(Silme, QuestionCountsRows) {
    EXPECT_EQ(silme_sorusu(3), "Seçili 3 kaydı silmek istediğinizden emin misiniz?");
    EXPECT_EQ(silme_sorusu(100000), "Seçili 100000 kaydı silmek istediğinizden emin misiniz?");
}

TEST(OgrenciBul, TrimmedExactMatch) {
    store::OgrenciDict dict{{"123", {"Ali Veli", "9-A"}}, {"", {"Boş", "?"}}};
    ASSERT_NE(ogrenci_bul(dict, " 123\u00a0"), nullptr);
    EXPECT_EQ(ogrenci_bul(dict, "123")->adi_soyadi, "Ali Veli");
    for (const char* no : {"0123", "12 3", "1234", "12"})
        EXPECT_EQ(ogrenci_bul(dict, no), nullptr) << no;
    ASSERT_NE(ogrenci_bul(dict, "   "), nullptr);
    EXPECT_EQ(ogrenci_bul(dict, "")->sinif, "?");
    EXPECT_EQ(ogrenci_bul({}, "123"), nullptr);
}

}  // namespace
}  // namespace forms
