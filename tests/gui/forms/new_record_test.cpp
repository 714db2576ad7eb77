#include "form_helpers.h"

namespace rdtest {
namespace {

namespace yol = forms::yol;
using NewRecord = FormsTest;

TEST_F(NewRecord, OpensEmptyModalAndSavesRightAway) {
    open(std::nullopt);
    ASSERT_FALSE(open_new().empty());
    EXPECT_EQ(tcl().call({"wm", "title", top}), "KUVRA RUDODEDI - Yeni Kayıt");
    EXPECT_EQ(tcl().call({"grab", "current"}), top);
    EXPECT_EQ(tcl().call({"grab", "status", top}), "local");
    EXPECT_EQ(tcl().call({"focus"}), top);
    EXPECT_EQ(get(yol::olay_tipi), "KILIK-KIYAFET");
    EXPECT_EQ(get(yol::islem), "");
    EXPECT_EQ(tcl().call({w(yol::kaydet), "cget", "-text"}), "Kaydet");
    for (auto hidden : {yol::diger_olay_label, yol::diger_olay_entry, yol::diger_islem_label,
                        yol::diger_islem_entry})
        EXPECT_FALSE(shown(hidden)) << hidden;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(ticked(i));

    depo->u1 = depo->u2 = depo->u3 = "1";  // left over from an earlier append
    save();
    EXPECT_FALSE(exists(top));
    EXPECT_EQ(tcl().call({"grab", "current"}), "");

    std::vector<store::Kayit> rows = records();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(is_uuid4(rows[0][0])) << rows[0][0];
    store::Kayit expected{rows[0][0], "", "", "", store::bugun_metni(), "KILIK-KIYAFET", "",
                          "",         "", "", ""};
    EXPECT_EQ(bytes(), register_text({expected}));
    EXPECT_EQ(shown_rows(), (std::vector<std::vector<std::string>>{expected}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(NewRecord, TypedValuesAreTrimmedAndFlagsWritten) {
    open(register_text({{"eski", "1", "Zeynep", "10-A", "01-01-2024", "GEÇ GELME"}}));
    type_keys(pencere->arama_entry, "zzz");  // a keyword that hides every row
    ASSERT_TRUE(shown_rows().empty());
    open_new();
    type(yol::ogrenci_no, "  123 ");
    type(yol::adi_soyadi, " Ali Veli  ");
    type(yol::sinif, " 9-B ");
    choose(yol::olay_tipi, "GEÇ GELME");
    choose(yol::islem, "VELİYE BİLGİ");
    type(yol::aciklama, "  ilk satir\nikinci satir  \n\n");
    tick(0);
    tick(2);
    save();
    ASSERT_FALSE(exists(top));

    std::vector<store::Kayit> rows = records();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1],
              (store::Kayit{rows[1][0], "123", "Ali Veli", "9-B", store::bugun_metni(), "GEÇ GELME",
                            "ilk satir\nikinci satir", "VELİYE BİLGİ", "1", "", "1"}));
    // Line breaks inside the field stay LF; rows end in CR LF.
    EXPECT_NE(bytes().find("\"ilk satir\nikinci satir\""), std::string::npos);
    EXPECT_TRUE(bytes().ends_with(",VELİYE BİLGİ,1,,1\r\n"));
    // Every record is listed; the keyword stays in its entry.
    EXPECT_EQ(column(0), (std::vector<std::string>{"eski", rows[1][0]}));
    EXPECT_EQ(tcl().call({pencere->arama_entry, "get"}), "zzz");
}

TEST_F(NewRecord, OtherRowsCycleAndClearKeepsTheActionsOtherText) {
    open(std::nullopt);
    open_new();
    choose(yol::olay_tipi, "DİĞER");
    EXPECT_TRUE(shown(yol::diger_olay_label));
    EXPECT_TRUE(shown(yol::diger_olay_entry));
    EXPECT_EQ(tcl().call({"focus"}), w(yol::diger_olay_entry));
    type(yol::diger_olay_entry, "serbest");
    choose(yol::olay_tipi, "GEÇ GELME");
    EXPECT_FALSE(shown(yol::diger_olay_entry));
    EXPECT_FALSE(shown(yol::diger_olay_label));
    choose(yol::olay_tipi, "DİĞER");
    EXPECT_EQ(get(yol::diger_olay_entry), "");  // comes back empty
    // The row goes back into its own cell.
    EXPECT_NE(tcl().call({"grid", "info", w(yol::diger_olay_entry)}).find("-row 4"),
              std::string::npos);
    type(yol::diger_olay_entry, "  Kavga Etme ");

    choose(yol::islem, "DİĞER");
    EXPECT_TRUE(shown(yol::diger_islem_entry));
    EXPECT_EQ(tcl().call({"focus"}), w(yol::diger_islem_entry));
    EXPECT_NE(tcl().call({"grid", "info", w(yol::diger_islem_entry)}).find("-row 6"),
              std::string::npos);
    type(yol::diger_islem_entry, "  Okul Disi Gorev ");
    type(yol::ogrenci_no, "77");
    type(yol::aciklama, "not");
    tick(1);

    clear();
    EXPECT_EQ(get(yol::ogrenci_no), "");
    EXPECT_EQ(description(), "");
    EXPECT_EQ(get(yol::diger_olay_entry), "");
    EXPECT_EQ(get(yol::diger_islem_entry), "  Okul Disi Gorev ");  // outside the map here
    EXPECT_EQ(get(yol::olay_tipi), "DİĞER");
    EXPECT_EQ(get(yol::islem), "DİĞER");
    EXPECT_TRUE(shown(yol::diger_olay_entry));
    EXPECT_TRUE(ticked(1));

    save();
    std::vector<store::Kayit> rows = records();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][5], "DİĞER");
    EXPECT_EQ(rows[0][7], "Okul Disi Gorev");
    EXPECT_EQ(rows[0][9], "1");
}

TEST_F(NewRecord, FreeTextSavedTrimmedInItsOwnCase) {
    open(std::nullopt);
    open_new();
    choose(yol::olay_tipi, "DİĞER");
    type(yol::diger_olay_entry, "  Telefon Kullanma  ");
    choose(yol::islem, "DİĞER");
    type(yol::diger_islem_entry, "   ");
    save();
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0][5], "Telefon Kullanma");
    EXPECT_EQ(records()[0][7], "DİĞER");
}

TEST_F(NewRecord, StudentNumberLookupOnEveryKeyRelease) {
    open(std::nullopt);
    pencere->ogrenci_dict = {{"123", {"Ali Veli", "9-A"}}, {"", {"Boş Anahtar", "0-X"}}};
    open_new();
    type(yol::ogrenci_no, "12");
    EXPECT_EQ(get(yol::adi_soyadi), "");
    type(yol::ogrenci_no, "3");
    EXPECT_EQ(get(yol::adi_soyadi), "Ali Veli");
    EXPECT_EQ(get(yol::sinif), "9-A");

    // A key that changes nothing looks the number up again.
    tcl().call({w(yol::adi_soyadi), "insert", "end", " elle"});
    press_key(yol::ogrenci_no, "Left");
    EXPECT_EQ(get(yol::adi_soyadi), "Ali Veli");
    press_key(yol::ogrenci_no, "Shift_L");
    EXPECT_EQ(get(yol::sinif), "9-A");

    // Surrounding blanks are trimmed; other spellings are not found.
    press_key(yol::ogrenci_no, "End");
    type(yol::ogrenci_no, " ");
    EXPECT_EQ(get(yol::ogrenci_no), "123 ");
    EXPECT_EQ(get(yol::adi_soyadi), "Ali Veli");
    tcl().call({w(yol::ogrenci_no), "insert", 0, "0"});
    press_key(yol::ogrenci_no, "End");
    EXPECT_EQ(get(yol::adi_soyadi), "");
    EXPECT_EQ(get(yol::sinif), "");

    // Emptying the field finds the directory's empty key.
    tcl().call({w(yol::ogrenci_no), "delete", 0, "end"});
    tcl().call({w(yol::ogrenci_no), "insert", 0, "x"});
    press_key(yol::ogrenci_no, "BackSpace");
    EXPECT_EQ(get(yol::ogrenci_no), "");
    EXPECT_EQ(get(yol::adi_soyadi), "Boş Anahtar");

    type(yol::ogrenci_no, "123");
    save();
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0][1], "123");
    EXPECT_EQ(records()[0][2], "Ali Veli");
    EXPECT_EQ(records()[0][3], "9-A");
}

TEST_F(NewRecord, EmojiAndTclSpecialCharactersReachTheFileUnchanged) {
    open(std::nullopt);
    open_new();
    const std::string special = "[exit 1] $x {a} \"q\" \\n; #c";
    const std::string unicode = "Öğrenci 😀 ğüşİı 𝄞";
    type(yol::adi_soyadi, special);
    type(yol::sinif, unicode);
    type(yol::aciklama, "a " + unicode + "\n" + special);
    choose(yol::olay_tipi, "DİĞER");
    type(yol::diger_olay_entry, "👍🏽 [set y]");
    save();
    std::vector<store::Kayit> rows = records();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][2], special);
    EXPECT_EQ(rows[0][3], unicode);
    EXPECT_EQ(rows[0][6], "a " + unicode + "\n" + special);
    EXPECT_EQ(rows[0][5], "👍🏽 [set y]");
    EXPECT_EQ(bytes(), register_text(rows));
    EXPECT_EQ(column(3), (std::vector<std::string>{unicode}));
}

TEST_F(NewRecord, FailedAppendKeepsTheWindowAndItsInput) {
    open(std::nullopt);
    // Something that cannot be appended to stands where the file belongs.
    fs::create_directory(depo->DOSYA_ADI);
    open_new();
    type(yol::ogrenci_no, "42");
    choose(yol::islem, "DİĞER");
    type(yol::diger_islem_entry, "serbest");
    tick(0);
    save();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Kayıt Ekleme Hatası");
    EXPECT_NE(read_file("hata_log.txt").find("[KAYIT EKLEME HATASI]"), std::string::npos);
    ASSERT_TRUE(exists(top));
    EXPECT_EQ(get(yol::ogrenci_no), "42");
    EXPECT_EQ(get(yol::diger_islem_entry), "serbest");
    EXPECT_TRUE(ticked(0));
    EXPECT_EQ(tcl().call({"grab", "current"}), top);

    // The user mends the cause and saves again.
    fs::remove(depo->DOSYA_ADI);
    save();
    EXPECT_FALSE(exists(top));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0][1], "42");
    EXPECT_EQ(records()[0][7], "serbest");
    EXPECT_EQ(records()[0][8], "1");
    EXPECT_EQ(column(1), (std::vector<std::string>{"42"}));
}

TEST_F(NewRecord, EveryOpeningStartsAfresh) {
    open(std::nullopt);
    std::string first = open_new();
    choose(yol::olay_tipi, "DİĞER");
    type(yol::ogrenci_no, "5");
    tick(2);
    tcl().call({"destroy", first});  // closed by the window manager: nothing saved
    tcl().call({"update"});
    EXPECT_EQ(tcl().call({"grab", "current"}), "");
    std::string second = open_new();
    EXPECT_NE(second, first);
    EXPECT_EQ(get(yol::ogrenci_no), "");
    EXPECT_EQ(get(yol::olay_tipi), "KILIK-KIYAFET");
    EXPECT_FALSE(shown(yol::diger_olay_entry));
    EXPECT_FALSE(ticked(2));
    EXPECT_FALSE(fs::exists(depo->DOSYA_ADI));
}

}  // namespace
}  // namespace rdtest
