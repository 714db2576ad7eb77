// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/forms/kurallar.h"

#include <gtest/gtest.h>

#include "text/text.h"

namespace forms {
namespace {

using store::Kayit;

// Checks the rules between the entry form and the stored record: opening a record in the form,
// building a new or edited record from it, refusing incomplete or overlong ones, and replacing,
// deleting or looking up entries. Records are plain lists of text, so expectations depend on
// position: identifier, number, name, class, date, event type, description, action, then three
// flags. The edit tests run a record through the form and back, since text outside the offered
// options must survive that trip. The tests share no state.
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
    // Both inputs go into the failure message, because several rows share the same kutu and would
    // otherwise look alike.
    for (const auto& c : cases)
        EXPECT_EQ(secim_degeri(c.kutu, c.diger), c.beklenen) << c.kutu << " / " << c.diger;
}

TEST(OnDegerler, ValuesOutsideTheOptionsOpenAsDigerWithTheValue) {
    struct Case {
        Kayit kayit;
        std::string olay, islem;
        // True when the stored value is not among the options, so the free-text entry must be open
        // to show it. A stored "DİĞER" opens it too.
        bool olay_acik, islem_acik;
        std::string diger_olay, diger_islem;
    };
    // The two columns have separate option lists: "UYARI" is a known action but a free text as an
    // event type, and "GEÇ GELME" is the reverse.
    const Case cases[] = {
        {{"id", "1", "Ad", "9-A", "01-01-2024", "GEÇ GELME", "", "GÖRÜŞME"},
         "GEÇ GELME",
         "GÖRÜŞME",
         false,
         false,
         "",
         ""},
        {{"id", "1", "Ad", "9-A", "01-01-2024", "Kavga", "", "serbest işlem"},
         "DİĞER",
         "DİĞER",
         true,
         true,
         "Kavga",
         "serbest işlem"},
        {{"id", "", "", "", "", "", "", ""}, "", "", false, false, "", ""},
        {{"id", "", "", "", "", "DİĞER", "", "DİĞER"},
         "DİĞER",
         "DİĞER",
         true,
         true,
         "DİĞER",
         "DİĞER"},
        // Exact comparison: another case or a blank makes a free text.
        {{"id", "", "", "", "", "geç gelme", "", " UYARI"},
         "DİĞER",
         "DİĞER",
         true,
         true,
         "geç gelme",
         " UYARI"},
        {{"id", "", "", "", "", "UYARI", "", "GEÇ GELME"},
         "DİĞER",
         "DİĞER",
         true,
         true,
         "UYARI",
         "GEÇ GELME"},
        {{"id"}, "", "", false, false, "", ""},
        {{}, "", "", false, false, "", ""},
    };
    for (const auto& c : cases) {
        OnDegerler o = duzenleme_on_degerleri(c.kayit);
        EXPECT_EQ(o.olay_tipi, c.olay);
        EXPECT_EQ(o.islem, c.islem);
        EXPECT_EQ(o.olay_diger_acik, c.olay_acik);
        EXPECT_EQ(o.islem_diger_acik, c.islem_acik);
        EXPECT_EQ(o.diger_olay, c.diger_olay);
        EXPECT_EQ(o.diger_islem, c.diger_islem);
        // Saved unchanged, both come back exactly as they were; when the
        // window's first texts are unknown, as they were but trimmed.
        FormDegerleri d;
        // Only the four texts that decide columns 5 and 7 are carried over. The rest of the form
        // stays at its defaults, so the checks below look at those two columns alone.
        d.olay_tipi = o.olay_tipi;
        d.diger_olay = o.diger_olay;
        d.islem = o.islem;
        d.diger_islem = o.diger_islem;
        // The same values serve as current and as opening state, so nothing counts as changed.
        // alan reads the old side because the records {"id"} and {} have no index 5 or 7.
        Kayit yeni = duzenlenmis_kayit(c.kayit, d, d);
        EXPECT_EQ(yeni[5], alan(c.kayit, 5));
        EXPECT_EQ(yeni[7], alan(c.kayit, 7));
        // Without the opening state there is nothing to compare with, so the texts pass through
        // the normal rule: " UYARI" comes back as "UYARI".
        yeni = duzenlenmis_kayit(c.kayit, d, std::nullopt);
        EXPECT_EQ(yeni[5], text::trim(alan(c.kayit, 5)));
        EXPECT_EQ(yeni[7], text::trim(alan(c.kayit, 7)));
    }
}

TEST(OnDegerler, FieldsFromTheirColumnsAndOnlyExactFlagTicks) {
    // The last three fields are the flags. Only the exact text "1" ticks a box, so " 1" and "x"
    // leave theirs clear.
    Kayit k{"id",       "12",    "Ali", "9-A", "05-03-2024", "GEÇ GELME",
            "açıklama", "UYARI", "1",   " 1",  "x"};
    OnDegerler o = duzenleme_on_degerleri(k);
    EXPECT_EQ(o.ogrenci_no, "12");
    EXPECT_EQ(o.adi_soyadi, "Ali");
    EXPECT_EQ(o.sinif, "9-A");
    EXPECT_EQ(o.aciklama, "açıklama");
    EXPECT_EQ(o.uyarilar, (std::array<bool, 3>{true, false, false}));
    // Ten fields, so the third flag is missing from the record and must read as not ticked.
    EXPECT_EQ(duzenleme_on_degerleri({"id", "", "", "", "", "", "", "", "", "1"}).uyarilar,
              (std::array<bool, 3>{false, true, false}));
}

// The option list passed in decides the result: a text outside it, even an empty one, is returned,
// while a listed option gives nullopt.
TEST(DigereDonen, OldFreeTextComesBackButNotAnOption) {
    EXPECT_EQ(digere_donen("Serbest", olay_tipi_secenekler), "Serbest");
    EXPECT_EQ(digere_donen("", olay_tipi_secenekler), "");
    EXPECT_EQ(digere_donen("UYARI", olay_tipi_secenekler), "UYARI");  // not an event type
    EXPECT_EQ(digere_donen("GEÇ GELME", olay_tipi_secenekler), std::nullopt);
    EXPECT_EQ(digere_donen("DİĞER", islem_secenekler), std::nullopt);
}

TEST(DuzenlenmisKayit, ElevenFieldsKeepingTheIdentifier) {
    // Each text carries blanks to be trimmed, and the two "DİĞER" choices take different paths:
    // the blank free text leaves "DİĞER" in column 5, while " serbest " replaces it with "serbest"
    // in column 7. The second group of three flags marks the boxes as touched, so the ticks of the
    // first group are what gets written.
    FormDegerleri d{" 12 ",
                    "\tAli Veli ",
                    " 9-A\n",
                    "DİĞER",
                    "  ",
                    "DİĞER",
                    " serbest ",
                    "  satır bir\nsatır iki \n",
                    {true, false, true},
                    {true, true, true},
                    " 6.3.2024 "};
    // A changed date in the register's form.
    Kayit beklenen{
        "id",      "12", "Ali Veli", "9-A", "06-03-2024", "DİĞER", "satır bir\nsatır iki",
        "serbest", "1",  "",         "1"};
    // Everything but the identifier comes from the form, so the "x" values vanish and the five old
    // fields grow to eleven.
    EXPECT_EQ(duzenlenmis_kayit({"id", "x", "x", "x", "05-03-2024"}, d, std::nullopt), beklenen);
    // Fields beyond the eleventh are dropped, and old flags of "1" give way to touched boxes: the
    // middle one, not ticked, becomes empty.
    EXPECT_EQ(duzenlenmis_kayit(
                  {"id", "", "", "", "05-03-2024", "", "", "", "1", "1", "1", "fazla", "fazla"}, d,
                  std::nullopt),
              beklenen);
    // With no old date to compare against, the form's date is still written, as 06-03-2024.
    Kayit kisa = duzenlenmis_kayit({"id"}, d, std::nullopt);
    ASSERT_EQ(kisa.size(), 11u);
    EXPECT_EQ(kisa[4], "06-03-2024");

    // A box the user did not touch keeps its old text, whatever it is.
    d.uyari_dokunuldu = {false, true, false};
    Kayit k =
        duzenlenmis_kayit({"id", "", "", "", "", "", "", "", "x", "Evet", " 1"}, d, std::nullopt);
    // Only the middle box was touched, and it is clear, so "Evet" becomes empty. The outer two are
    // ticked in the form yet keep "x" and " 1", because a tick counts only once its box was
    // touched.
    EXPECT_EQ(Kayit(k.begin() + 8, k.end()), (Kayit{"x", "", " 1"}));
    k = duzenlenmis_kayit({"id"}, d, std::nullopt);
    EXPECT_EQ(Kayit(k.begin() + 8, k.end()), (Kayit{"", "", ""}));
}

TEST(DuzenlenmisKayit, FieldsStillAsOpenedKeepTheirOldTextExactly) {
    // Most fields break a rule that a normal save would apply: outer blanks, a date with single
    // digits, flags other than "1". Any needless rewrite therefore shows up as a difference.
    const Kayit eski{"id",      " 12 ",          "Ali Veli ", "\t9-A", " 5-3-2024",
                     " Kavga ", "\n bir\niki  ", "UYARI ",    "x",     "",
                     " 1"};
    // The widgets as the window filled them: the description with the text
    // widget's final newline, the free texts under "DİĞER".
    const FormDegerleri acilis{" 12 ",   "Ali Veli ",       "\t9-A", "DİĞER", " Kavga ",  "DİĞER",
                               "UYARI ", "\n bir\niki  \n", {},      {},      " 5-3-2024"};
    // The description matches although the widget text ends in one more newline than the stored
    // text. That newline must not count as an edit.
    EXPECT_EQ(duzenlenmis_kayit(eski, acilis, acilis), eski);
    // An old date that is empty or no date at all stays as it was too.
    for (const char* tarih : {"", "31-02-2024", "bilinmiyor"}) {
        Kayit k = eski;
        // None of these dates could be rewritten in the register's form, so an untouched one has
        // to be carried over as plain text.
        k[4] = tarih;
        FormDegerleri a = acilis;
        a.tarih = tarih;
        EXPECT_EQ(duzenlenmis_kayit(k, a, a), k) << tarih;
    }

    // One change at a time: only the changed field is trimmed or follows
    // the "DİĞER" rule; everything else stays as it was.
    using Uye = std::string FormDegerleri::*;
    // A pointer to member lets one row change any single text of the form. konum is the record
    // column that must follow.
    struct Case {
        Uye uye;
        std::string yeni;
        std::size_t konum;
        std::string beklenen;
    };
    // Any difference from the opening text counts as a change, even a lost blank: " Kavga " to "
    // Kavga" stores "Kavga". The date 05-03-2024 names the same day as the old " 5-3-2024", but as
    // typed text it is new and is stored in full form. Choosing "GEÇ GELME" or an empty action
    // also leaves the old free text in the form, where it must be ignored.
    const Case cases[] = {
        {&FormDegerleri::ogrenci_no, " 13 ", 1, "13"},
        {&FormDegerleri::adi_soyadi, "Ali Veli", 2, "Ali Veli"},
        {&FormDegerleri::sinif, "\t9-B", 3, "9-B"},
        {&FormDegerleri::olay_tipi, "GEÇ GELME", 5, "GEÇ GELME"},
        {&FormDegerleri::diger_olay, " Kavga", 5, "Kavga"},
        {&FormDegerleri::diger_olay, "", 5, "DİĞER"},
        {&FormDegerleri::aciklama, "\n bir\niki üç  \n", 6, "bir\niki üç"},
        {&FormDegerleri::islem, "", 7, ""},
        {&FormDegerleri::diger_islem, "UYARI  ", 7, "UYARI"},
        {&FormDegerleri::tarih, "2024-03-06", 4, "06-03-2024"},
        {&FormDegerleri::tarih, "05-03-2024", 4, "05-03-2024"},
    };
    for (const auto& c : cases) {
        // Starting again from the opening state each time keeps every row to exactly one change.
        FormDegerleri d = acilis;
        d.*c.uye = c.yeni;
        Kayit beklenen = eski;
        beklenen[c.konum] = c.beklenen;
        // Comparing the whole record also proves that the other ten columns did not move.
        EXPECT_EQ(duzenlenmis_kayit(eski, d, acilis), beklenen) << c.konum << ": " << c.yeni;
    }

    // A short record: its missing fields, untouched, are written empty.
    FormDegerleri kisa;
    kisa.ogrenci_no = "7";
    // An empty description still yields the text widget's final newline, so this is the untouched
    // state of a missing field.
    kisa.aciklama = "\n";
    EXPECT_EQ(duzenlenmis_kayit({"id", "7"}, kisa, kisa),
              (Kayit{"id", "7", "", "", "", "", "", "", "", "", ""}));
}

TEST(KayitEngeli, NoNumberAndNoNameOrAFieldOverTheReadLimit) {
    // Flattens the optional result to one string, where empty means the record may be written.
    auto engel = [](const YeniKayit& y) {
        std::optional<KayitEngeli> e = kayit_engeli(y);
        return e ? e->baslik + ": " + e->mesaj : std::string();
    };
    // A record with the number "1" and one field set.
    using Alan = std::string YeniKayit::*;
    // The default number "1" satisfies the identity rule, so only the field under test can cause a
    // refusal. Passing "" for the number puts that rule itself to the test.
    auto ile = [](Alan alan, std::string deger, std::string no = "1") {
        YeniKayit y;
        y.ogrenci_no = std::move(no);
        y.*alan = std::move(deger);
        return y;
    };
    const std::string eksik = "Eksik Bilgi: Öğrenci numarası veya adı soyadı girilmelidir.";
    EXPECT_EQ(engel(YeniKayit{}), eksik);
    // Class, description and event type do not identify a student, so filling all three still
    // leaves the record incomplete.
    YeniKayit adsiz = ile(&YeniKayit::sinif, "9-A", "");
    adsiz.aciklama = "not";
    adsiz.olay_tipi = "GEÇ GELME";
    EXPECT_EQ(engel(adsiz), eksik);
    EXPECT_EQ(engel(ile(&YeniKayit::sinif, "")), "");
    // A name alone is enough.
    EXPECT_EQ(engel(ile(&YeniKayit::adi_soyadi, "Ali", "")), "");

    // The limit is inclusive: exactly ALAN_SINIRI characters pass, and one more is refused.
    const std::string sinirda(store::ALAN_SINIRI, 'a');
    std::string iki_bayt;  // fewer characters than bytes
    // "ş" takes two bytes in UTF-8, so this text has twice ALAN_SINIRI bytes but only ALAN_SINIRI
    // characters. It passes only if characters are counted.
    for (std::size_t i = 0; i < store::ALAN_SINIRI; ++i) iki_bayt += "ş";
    EXPECT_EQ(engel(ile(&YeniKayit::aciklama, sinirda)), "");
    EXPECT_EQ(engel(ile(&YeniKayit::aciklama, iki_bayt)), "");
    const std::string uzun = sinirda + "b";
    // One field per row is too long, so the label in the message can come from that field alone.
    // The first row puts the long text in the number through the third argument.
    const std::pair<YeniKayit, const char*> cases[] = {
        {ile(&YeniKayit::sinif, "", uzun), "Öğrenci No"},
        {ile(&YeniKayit::adi_soyadi, uzun), "Adı Soyadı"},
        {ile(&YeniKayit::sinif, uzun), "Sınıfı"},
        {ile(&YeniKayit::olay_tipi, uzun), "Olay Tipi"},
        {ile(&YeniKayit::aciklama, iki_bayt + "ş"), "Açıklama/Detay"},
        {ile(&YeniKayit::islem, uzun), "Uygulanan İşlem"},
    };
    for (const auto& [y, ad] : cases)
        EXPECT_EQ(engel(y), std::string("Yazma Hatası: \"") + ad +
                                "\" alanı 131072 karakterden uzun olamaz. Kayıt yazılmadı.");
}

TEST(YeniKayit, AppendOrderFlagsAndTheDateInTheRegistersForm) {
    // "x" and "y" are leftover free texts. Neither choice is "DİĞER", so both must be ignored. No
    // box is marked as touched, yet the second flag is expected as "1": a new record has no old
    // flags to keep, so the ticks count directly.
    FormDegerleri d{"1", "Ad",      "S", "GEÇ GELME", "x", "", "y", " \n ", {false, true, false},
                    {},  "2024-3-5"};
    YeniKayit y = yeni_kayit_degerleri(d);
    EXPECT_EQ(y.olay_tipi, "GEÇ GELME");
    EXPECT_EQ(y.islem, "");
    EXPECT_EQ(y.aciklama, "");
    EXPECT_EQ(y.u1 + "|" + y.u2 + "|" + y.u3, "|1|");
    // The identifier is still empty at this stage, but its column is present, so the other ten
    // stand in their final places.
    EXPECT_EQ(eklenecek_kayit(y),
              (Kayit{"", "1", "Ad", "S", "05-03-2024", "GEÇ GELME", "", "", "", "1", ""}));
}

TEST(Tarih, EveryFormTheFilterReadsIsStoredInTheRegistersForm) {
    // The boundary day: 05-03-2024 itself is valid, and 06-03-2024 is the first date to be queried
    // as lying in the future.
    const store::Tarih bugun{2024, 3, 5};
    struct Case {
        const char* yazilan;
        TarihDenetimi::Sonuc sonuc;
        // What tarih_degeri must give for the same text. A text that cannot be read comes back
        // trimmed but otherwise as typed, such as " dün " as "dün".
        const char* deger;
    };
    const Case cases[] = {
        {"05-03-2024", TarihDenetimi::gecerli, "05-03-2024"},
        {"5-3-2024", TarihDenetimi::gecerli, "05-03-2024"},
        {"5.3.2024", TarihDenetimi::gecerli, "05-03-2024"},
        {"05.03.2024", TarihDenetimi::gecerli, "05-03-2024"},
        {"05/03/2024", TarihDenetimi::gecerli, "05-03-2024"},
        {"2024-03-05", TarihDenetimi::gecerli, "05-03-2024"},
        {" \t29-02-2024\u00a0", TarihDenetimi::gecerli, "29-02-2024"},
        {"01-01-1990", TarihDenetimi::gecerli, "01-01-1990"},
        {"06-03-2024", TarihDenetimi::ileri, "06-03-2024"},
        {"2999-01-01", TarihDenetimi::ileri, "01-01-2999"},
        {"31-02-2024", TarihDenetimi::hatali, "31-02-2024"},
        {"29-02-2023", TarihDenetimi::hatali, "29-02-2023"},
        {"05-03-24", TarihDenetimi::hatali, "05-03-24"},
        {"2024/03/05", TarihDenetimi::hatali, "2024/03/05"},
        {"05-03-2024 x", TarihDenetimi::hatali, "05-03-2024 x"},
        {" dün ", TarihDenetimi::hatali, "dün"},
        {"", TarihDenetimi::hatali, ""},
        {" \u3000", TarihDenetimi::hatali, ""},
    };
    for (const auto& c : cases) {
        TarihDenetimi t = tarih_denetle(c.yazilan, bugun);
        EXPECT_EQ(t.sonuc, c.sonuc) << c.yazilan;
        EXPECT_EQ(tarih_degeri(c.yazilan), c.deger) << c.yazilan;
        if (t.sonuc == TarihDenetimi::ileri) {
            // A future date is a question, not a refusal, and it quotes the date in the register's
            // form: "2999-01-01" appears as 01-01-2999.
            EXPECT_EQ(t.metin, std::string(c.deger) + " bugünden sonra. Bu tarih doğru mu?");
        }
        // The refusal names the forms that are read.
        if (t.sonuc == TarihDenetimi::hatali) {
            for (const char* bicim : {"05-03-2024", "5.3.2024", "05/03/2024", "2024-03-05"})
                EXPECT_NE(t.metin.find(bicim), std::string::npos) << c.yazilan << ": " << bicim;
        }
    }
    // An empty entry gets a message of its own, although both outcomes are hatali and both
    // messages list the accepted forms.
    EXPECT_NE(tarih_denetle("", bugun).metin, tarih_denetle("31-02-2024", bugun).metin);
}

TEST(KaydiDegistir, OnlyTheFirstRecordWithTheIdentifier) {
    // "b" appears twice to show that the search stops at the first match. The last record has no
    // fields at all, not even an identifier.
    std::vector<Kayit> kayitlar{{"a", "1"}, {"b", "2"}, {"b", "3"}, {}};
    ASSERT_TRUE(kaydi_degistir(kayitlar, "b", {"b", "yeni"}));
    EXPECT_EQ(kayitlar, (std::vector<Kayit>{{"a", "1"}, {"b", "yeni"}, {"b", "3"}, {}}));

    std::vector<Kayit> once = kayitlar;
    EXPECT_FALSE(kaydi_degistir(kayitlar, "yok", {"yok"}));
    // A failed search must neither append the new record nor alter the list.
    EXPECT_EQ(kayitlar, once);

    // A blank line's record carries the empty identifier.
    ASSERT_TRUE(kaydi_degistir(kayitlar, "", {"", "dolu"}));
    EXPECT_EQ(kayitlar.back(), (Kayit{"", "dolu"}));
}

TEST(Silme, EveryRecordWithASelectedIdentifierGoes) {
    // Only a row's first field is taken, so "x" is ignored. The row without fields adds nothing,
    // not even an empty identifier, and the repeated "b" collapses in the set.
    std::set<std::string> idler = silinecek_idler({{"b", "x"}, {}, {"d"}, {"b"}});
    EXPECT_EQ(idler, (std::set<std::string>{"b", "d"}));
    std::vector<Kayit> kayitlar{{"a"}, {"b", "1"}, {}, {"c"}, {"b", "2"}, {"d"}, {"B"}};
    // Unlike kaydi_degistir, deletion takes both "b" records. "B" stays because case counts, and
    // the blank record stays because no empty identifier was selected.
    EXPECT_EQ(kalan_kayitlar(kayitlar, idler), (std::vector<Kayit>{{"a"}, {}, {"c"}, {"B"}}));
    // Only a selected row with an empty identifier removes blank lines.
    EXPECT_EQ(kalan_kayitlar(kayitlar, silinecek_idler({{""}})),
              (std::vector<Kayit>{{"a"}, {"b", "1"}, {"c"}, {"b", "2"}, {"d"}, {"B"}}));
}

TEST(Silme, QuestionCountsRows) {
    EXPECT_EQ(silme_sorusu(3), "Seçili 3 kaydı silmek istediğinizden emin misiniz?");
    // The count is printed without a thousands separator.
    EXPECT_EQ(silme_sorusu(100000), "Seçili 100000 kaydı silmek istediğinizden emin misiniz?");
}

TEST(OgrenciBul, TrimmedExactMatch) {
    // The entry under the empty key shows that a blank number is looked up like any other after
    // trimming, rather than being turned away first.
    store::OgrenciDict dict{{"123", {"Ali Veli", "9-A"}}, {"", {"Boş", "?"}}};
    ASSERT_NE(ogrenci_bul(dict, " 123\u00a0"), nullptr);
    EXPECT_EQ(ogrenci_bul(dict, "123")->adi_soyadi, "Ali Veli");
    // No numeric comparison, no removal of inner blanks and no prefix match: each of these is near
    // "123" but not equal to it.
    for (const char* no : {"0123", "12 3", "1234", "12"})
        EXPECT_EQ(ogrenci_bul(dict, no), nullptr) << no;
    ASSERT_NE(ogrenci_bul(dict, "   "), nullptr);
    EXPECT_EQ(ogrenci_bul(dict, "")->sinif, "?");
    EXPECT_EQ(ogrenci_bul({}, "123"), nullptr);
}

}  // namespace
}  // namespace forms
