// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_helpers.h"

namespace rdtest {
namespace {

namespace yol = forms::yol;
using NewRecord = FormsTest;

// Starts with no register file, so the later check that the file still doesn't exist shows that a
// refused save doesn't even create it. The second half saves from the same window, which shows
// that a refusal leaves it usable.
TEST_F(NewRecord, OpensEmptyModalAndRefusesABlankRecord) {
    open(std::nullopt);
    ASSERT_FALSE(open_new().empty());
    EXPECT_EQ(tcl().call({"wm", "title", top}), "KUVRA RUDODEDI - Yeni Kayıt");
    EXPECT_EQ(tcl().call({"grab", "current"}), top);
    // A local grab keeps input from the application's other windows only; a global one would lock
    // the whole display.
    EXPECT_EQ(tcl().call({"grab", "status", top}), "local");
    EXPECT_EQ(tcl().call({"focus"}), w(yol::ogrenci_no));
    EXPECT_EQ(get(yol::tarih), store::bugun_metni());
    EXPECT_EQ(get(yol::olay_tipi), "KILIK-KIYAFET");
    EXPECT_EQ(get(yol::islem), "");
    EXPECT_EQ(tcl().call({w(yol::kaydet), "cget", "-text"}), "Kaydet");
    for (auto hidden : {yol::diger_olay_label, yol::diger_olay_entry, yol::diger_islem_label,
                        yol::diger_islem_entry})
        EXPECT_FALSE(shown(hidden)) << hidden;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(ticked(i));

    // Neither number nor name, also when only blanks were typed: nothing is
    // written and the window keeps what was entered.
    type(yol::ogrenci_no, "   ");
    type(yol::sinif, "9-A");
    type(yol::aciklama, "bir not");
    // The second pass shows that the first refusal changed nothing: the same input is refused
    // again with the same warning. The boxes add up over the test, hence i + 1.
    for (int i = 0; i < 2; ++i) {
        save();
        ASSERT_EQ(boxes.shown.size(), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(boxes.shown[i].icon, "warning");
        EXPECT_EQ(boxes.shown[i].title, "Eksik Bilgi");
        EXPECT_EQ(boxes.shown[i].message, "Öğrenci numarası veya adı soyadı girilmelidir.");
        ASSERT_TRUE(exists(top));
        EXPECT_EQ(tcl().call({"grab", "current"}), top);
        EXPECT_EQ(get(yol::sinif), "9-A");
        EXPECT_EQ(description(), "bir not");
        EXPECT_FALSE(fs::exists(depo->DOSYA_ADI));
    }

    // A name alone is enough.
    type(yol::adi_soyadi, "Ali");
    save();
    EXPECT_FALSE(exists(top));
    // Tk answers with an empty string when no window of the application holds the grab, so the
    // main window takes input again.
    EXPECT_EQ(tcl().call({"grab", "current"}), "");
    std::vector<store::Kayit> rows = records();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(is_uuid4(rows[0][0])) << rows[0][0];
    // The number entry still holds the three blanks typed earlier, yet its column is expected
    // empty, because values are trimmed before they are written. The id differs on each run, so it
    // is taken from the row itself after the UUID check.
    store::Kayit expected{
        rows[0][0], "", "Ali", "9-A", store::bugun_metni(), "KILIK-KIYAFET", "bir not",
        "",         "", "",    ""};
    EXPECT_EQ(bytes(), register_text({expected}));
    EXPECT_EQ(shown_rows(), (std::vector<std::vector<std::string>>{expected}));
    // Still the two warnings from the loop: a successful save shows no box of its own.
    EXPECT_EQ(boxes.shown.size(), 2u);
}

// Goes one character over the limit, then back to the limit exactly, then over it in another
// field, so that both sides of the boundary are covered.
TEST_F(NewRecord, FieldLongerThanTheReadLimitIsRefused) {
    open(std::nullopt);
    open_new();
    type(yol::ogrenci_no, "5");
    // Characters, not bytes, count: a two-byte letter is one character.
    const std::string sinirda(store::ALAN_SINIRI / 2, 'a');
    std::string uzun;
    for (std::size_t i = 0; i < store::ALAN_SINIRI / 2; ++i) uzun += "ğ";
    // The bulk goes in with one widget call, which leaves the cursor behind it. The typed "x" then
    // lands at the end as character 131073, and a single BackSpace can take it away again.
    tcl().call({w(yol::aciklama), "insert", "1.0", sinirda + uzun});
    type(yol::aciklama, "x");
    save();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, "error");
    EXPECT_EQ(boxes.shown[0].title, "Yazma Hatası");
    EXPECT_EQ(boxes.shown[0].message,
              "\"Açıklama/Detay\" alanı 131072 karakterden uzun olamaz. Kayıt yazılmadı.");
    ASSERT_TRUE(exists(top));
    EXPECT_EQ(get(yol::ogrenci_no), "5");
    EXPECT_FALSE(fs::exists(depo->DOSYA_ADI));

    // At the limit exactly the record is written and the register reads back.
    press_key(yol::aciklama, "BackSpace");
    save();
    EXPECT_FALSE(exists(top));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0][6], sinirda + uzun);
    // Whatever the form accepts, the register has to be able to read again; a write limit above
    // the read limit would show up here as a failed read.
    EXPECT_FALSE(depo->verileri_oku().basarisiz);
    EXPECT_EQ(column(1), (std::vector<std::string>{"5"}));

    // The other entries count too, under their box's name.
    open_new();
    type(yol::adi_soyadi, "Ali");
    choose(yol::islem, "DİĞER");
    // One character too many in the free-text entry. The message is expected to name the box
    // "Uygulanan İşlem", whose column this text would fill.
    tcl().call({w(yol::diger_islem_entry), "insert", 0, std::string(store::ALAN_SINIRI + 1, 'i')});
    save();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].message,
              "\"Uygulanan İşlem\" alanı 131072 karakterden uzun olamaz. Kayıt yazılmadı.");
    EXPECT_TRUE(exists(top));
    // The record saved earlier is still the only one, so the refusal added nothing to an existing
    // file either.
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(NewRecord, EachSaveWritesItsOwnFlags) {
    open(std::nullopt);
    open_new();
    type(yol::adi_soyadi, "Ali");
    for (std::size_t i = 0; i < 3; ++i) tick(i);
    save();
    open_new();  // nothing ticked: the earlier save's flags do not carry over
    type(yol::adi_soyadi, "Veli");
    save();
    std::vector<store::Kayit> rows = records();
    ASSERT_EQ(rows.size(), 2u);
    // The flags are the last three columns, 8 to 10, so the slice runs to the end of the row. A
    // ticked flag is stored as "1", an unticked one as an empty string rather than "0".
    EXPECT_EQ((std::vector<std::string>(rows[0].begin() + store::kolon::UYARI1, rows[0].end())),
              (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_EQ((std::vector<std::string>(rows[1].begin() + store::kolon::UYARI1, rows[1].end())),
              (std::vector<std::string>{"", "", ""}));
}

TEST_F(NewRecord, TypedValuesAreTrimmedAndFlagsWritten) {
    open(register_text({{"eski", "1", "Zeynep", "10-A", "01-01-2024", "GEÇ GELME"}}));
    // The list has to be empty before the save; otherwise seeing both rows afterwards would not
    // show that saving lists the hidden ones again.
    type_keys(pencere->arama_entry, "zzz");  // a keyword that hides every row
    ASSERT_TRUE(shown_rows().empty());
    open_new();
    type(yol::ogrenci_no, "  123 ");
    type(yol::adi_soyadi, " Ali Veli  ");
    type(yol::sinif, " 9-B ");
    choose(yol::olay_tipi, "GEÇ GELME");
    choose(yol::islem, "VELİYE BİLGİ");
    // Blanks and line breaks are trimmed at the two ends only; the break between the two lines is
    // part of the text and has to survive.
    type(yol::aciklama, "  ilk satir\nikinci satir  \n\n");
    // Ticking the first and third flags leaves a gap, so a flag written to the wrong column would
    // be noticed: the row has to end in 1,,1.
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

// Follows the two free-text rows that belong to the "DİĞER" options. Hiding the event's row
// discards its text, and so does the clear button, while the action's text survives the clear.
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
    EXPECT_NE(tcl().call({"grid", "info", w(yol::diger_olay_entry)}).find("-row 5"),
              std::string::npos);
    type(yol::diger_olay_entry, "  Kavga Etme ");

    choose(yol::islem, "DİĞER");
    EXPECT_TRUE(shown(yol::diger_islem_entry));
    EXPECT_EQ(tcl().call({"focus"}), w(yol::diger_islem_entry));
    EXPECT_NE(tcl().call({"grid", "info", w(yol::diger_islem_entry)}).find("-row 7"),
              std::string::npos);
    type(yol::diger_islem_entry, "  Okul Disi Gorev ");
    type(yol::ogrenci_no, "77");
    type(yol::aciklama, "not");
    tick(1);

    // Clearing empties the number, the description and the event's free text. Both option boxes,
    // the tick and the action's free text stay as they were.
    clear();
    EXPECT_EQ(get(yol::ogrenci_no), "");
    EXPECT_EQ(description(), "");
    EXPECT_EQ(get(yol::diger_olay_entry), "");
    EXPECT_EQ(get(yol::diger_islem_entry), "  Okul Disi Gorev ");  // outside the map here
    EXPECT_EQ(get(yol::olay_tipi), "DİĞER");
    EXPECT_EQ(get(yol::islem), "DİĞER");
    EXPECT_TRUE(shown(yol::diger_olay_entry));
    EXPECT_TRUE(ticked(1));

    // The clear emptied the number, so a name is needed again or the save would be refused as a
    // blank record.
    type(yol::adi_soyadi, "Ali");
    save();
    std::vector<store::Kayit> rows = records();
    ASSERT_EQ(rows.size(), 1u);
    // With its free text cleared, the event falls back to the option's own name, while the action
    // is saved from the text that was kept, trimmed.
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
    // Blanks alone count as no free text, so the action column gets "DİĞER" itself.
    type(yol::diger_islem_entry, "   ");
    type(yol::ogrenci_no, "9");
    save();
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0][5], "Telefon Kullanma");
    EXPECT_EQ(records()[0][7], "DİĞER");
}

// The lookup may overwrite what the user typed when a number is found, but when none is found it
// empties only a field that still holds the text it put there itself.
TEST_F(NewRecord, StudentNumberLookupFillsAndEmptiesOnlyWhatItFilled) {
    open(std::nullopt);
    // The directory is set by hand after opening, so the lookups don't depend on any record. The
    // entry under the empty key makes a lookup of a blank number visible.
    pencere->ogrenci_dict = {{"123", {"Ali Veli", "9-A"}}, {"", {"Boş Anahtar", "0-X"}}};
    open_new();
    type(yol::adi_soyadi, "Elle");
    type(yol::sinif, "8-C");
    // Keys that leave the number as it was do nothing: Tab into the field,
    // End, arrows, Shift; the empty number is not looked up.
    for (const char* k : {"Tab", "End", "Left", "Shift_L"}) {
        press_key(yol::ogrenci_no, k);
        EXPECT_EQ(get(yol::adi_soyadi), "Elle") << k;
        EXPECT_EQ(get(yol::sinif), "8-C") << k;
    }
    // A number not in the directory leaves what the user typed.
    type(yol::ogrenci_no, "12");
    EXPECT_EQ(get(yol::adi_soyadi), "Elle");
    EXPECT_EQ(get(yol::sinif), "8-C");
    // Typing adds to what the entry holds, so "12" becomes "123", which is in the directory and
    // replaces the hand-typed name and class.
    type(yol::ogrenci_no, "3");
    EXPECT_EQ(get(yol::adi_soyadi), "Ali Veli");
    EXPECT_EQ(get(yol::sinif), "9-A");

    // The user mends the name; a key that changes nothing keeps the mend.
    tcl().call({w(yol::adi_soyadi), "insert", "end", " Kaya"});
    press_key(yol::ogrenci_no, "Left");
    EXPECT_EQ(get(yol::adi_soyadi), "Ali Veli Kaya");
    // A number not found empties only the class, still the lookup's text.
    press_key(yol::ogrenci_no, "End");
    press_key(yol::ogrenci_no, "BackSpace");
    EXPECT_EQ(get(yol::ogrenci_no), "12");
    EXPECT_EQ(get(yol::adi_soyadi), "Ali Veli Kaya");
    EXPECT_EQ(get(yol::sinif), "");

    // Found again, then not: both go, being the lookup's own.
    type(yol::ogrenci_no, "3");
    EXPECT_EQ(get(yol::adi_soyadi), "Ali Veli");
    type(yol::ogrenci_no, "4");
    EXPECT_EQ(get(yol::adi_soyadi), "");
    EXPECT_EQ(get(yol::sinif), "");

    // Surrounding blanks are trimmed; a blank number finds the empty key.
    tcl().call({w(yol::ogrenci_no), "delete", 0, "end"});
    type(yol::ogrenci_no, " ");
    EXPECT_EQ(get(yol::adi_soyadi), "Boş Anahtar");
    type(yol::ogrenci_no, "1");
    EXPECT_EQ(get(yol::adi_soyadi), "");
    type(yol::ogrenci_no, "23 ");
    EXPECT_EQ(get(yol::ogrenci_no), " 123 ");
    EXPECT_EQ(get(yol::adi_soyadi), "Ali Veli");
    EXPECT_EQ(get(yol::sinif), "9-A");

    save();
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0][1], "123");
    EXPECT_EQ(records()[0][2], "Ali Veli");
    EXPECT_EQ(records()[0][3], "9-A");
}

TEST_F(NewRecord, EmojiAndTclSpecialCharactersReachTheFileUnchanged) {
    open(std::nullopt);
    open_new();
    // Each piece means something to Tcl: command and variable substitution, grouping, escape,
    // command end and comment. If the text were ever evaluated as a script, "[exit 1]" could end
    // the test program itself.
    const std::string special = "[exit 1] $x {a} \"q\" \\n; #c";
    // The emoji and the clef lie outside the Basic Multilingual Plane and take four bytes each in
    // UTF-8, while the Turkish letters take two.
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
    // Something that does not read stands where the file belongs: the
    // append checks the read first and adds nothing.
    fs::create_directory(depo->DOSYA_ADI);
    open_new();
    type(yol::ogrenci_no, "42");
    choose(yol::islem, "DİĞER");
    type(yol::diger_islem_entry, "serbest");
    tick(0);
    save();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "CSV Okuma Hatası");
    EXPECT_NE(read_file("hata_log.txt").find("[CSV OKUMA HATASI]"), std::string::npos);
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
    // Lets Tk work off the events that the destroy left pending before the grab is checked.
    tcl().call({"update"});
    EXPECT_EQ(tcl().call({"grab", "current"}), "");
    std::string second = open_new();
    // The new window has a path of its own, so the checks below can't be reading widgets left over
    // from the first one.
    EXPECT_NE(second, first);
    EXPECT_EQ(get(yol::ogrenci_no), "");
    EXPECT_EQ(get(yol::olay_tipi), "KILIK-KIYAFET");
    EXPECT_FALSE(shown(yol::diger_olay_entry));
    EXPECT_FALSE(ticked(2));
    EXPECT_FALSE(fs::exists(depo->DOSYA_ADI));
}

}  // namespace
}  // namespace rdtest
