// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_helpers.h"

namespace rdtest {
namespace {

namespace yol = forms::yol;
using EditRecord = FormsTest;

// Only three of the register's eleven fields: stands for a row cut short in the file.
const store::Kayit kisa{"id-kisa", "7", "Kısa Kayıt"};
// Flags "1", "x", "1": only an exact "1" shows as ticked, yet the "x" has to survive an untouched
// save. The description spans two lines, so the register has to quote it.
const store::Kayit tam{"id-tam",   " 12 ",    "Ali Veli ", "9-A", "05-03-2024", "GEÇ GELME",
                       "bir\niki", "GÖRÜŞME", "1",         "x",   "1"};
// Thirteen fields, two more than the register's eleven. Event type and action are both the literal
// "DİĞER", the same text as the option that opens the free entry.
const store::Kayit uzun{"id-uzun", "99", "Uzun", "11-C", "06-03-2024", "DİĞER", " açıklama ",
                        "DİĞER",   "",   "1",    "",     "fazla1",     "fazla2"};
// Event type and action are none of the offered options, and each flag is close to "1" without
// being equal to it.
const store::Kayit serbest{
    "id-serbest",        "5",  "Serbest", "10-B", "07-03-2024", "Telefon Kullanma", "",
    "Okul Aile Birliği", " 1", "1 ",      "01"};

TEST_F(EditRecord, NothingSelectedWarnsAndOpensNoWindow) {
    open(register_text({tam}));
    // open_edit() gives the path of the new window, so an empty string means that none was opened.
    EXPECT_EQ(open_edit(), "");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, "warning");
    EXPECT_EQ(boxes.shown[0].title, "Seçim Yok");
    EXPECT_EQ(boxes.shown[0].message, "Lütfen düzenlenecek bir kayıt seçin.");
    EXPECT_EQ(boxes.shown[0].type, "ok");
}

TEST_F(EditRecord, PrefillsFromTheRowAndSavesElevenFieldsKeepingIdAndDate) {
    open(register_text({kisa, tam, uzun}));
    // Row 1 is tam; the records on either side show whether the save touched more than the chosen
    // row.
    select_rows({1});
    ASSERT_FALSE(open_edit().empty());
    EXPECT_EQ(tcl().call({"wm", "title", top}), "KUVRA RUDODEDI - Kayıt Düzenle");
    EXPECT_EQ(tcl().call({w(yol::kaydet), "cget", "-text"}), "Güncelle ve Kaydet");
    EXPECT_EQ(tcl().call({"grab", "current"}), top);
    EXPECT_EQ(tcl().call({"focus"}), w(yol::ogrenci_no));
    EXPECT_EQ(get(yol::ogrenci_no), " 12 ");
    EXPECT_EQ(get(yol::tarih), "05-03-2024");
    EXPECT_EQ(get(yol::adi_soyadi), "Ali Veli ");
    EXPECT_EQ(get(yol::sinif), "9-A");
    EXPECT_EQ(get(yol::olay_tipi), "GEÇ GELME");
    EXPECT_EQ(get(yol::islem), "GÖRÜŞME");
    EXPECT_EQ(description(), "bir\niki");
    EXPECT_FALSE(shown(yol::diger_olay_entry));
    EXPECT_FALSE(shown(yol::diger_islem_entry));
    EXPECT_TRUE(ticked(0));
    EXPECT_FALSE(ticked(1));
    EXPECT_TRUE(ticked(2));

    save();
    EXPECT_FALSE(exists(top));
    // An empty result means that no window holds the grab any more, so the main window takes input
    // again.
    EXPECT_EQ(tcl().call({"grab", "current"}), "");
    // Nothing touched: every field is written back as it was, the blanks
    // around the number and the name and the flag "x" included.
    EXPECT_EQ(bytes(), register_text({kisa, tam, uzun}));
    EXPECT_EQ(column(0), (std::vector<std::string>{"id-kisa", "id-tam", "id-uzun"}));
}

TEST_F(EditRecord, ShortAndLongRecordsAreWrittenWithElevenFields) {
    open(register_text({kisa, uzun}));
    select_rows({0});
    open_edit();
    // No event type and no action: both boxes start empty.
    EXPECT_EQ(get(yol::olay_tipi), "");
    EXPECT_EQ(get(yol::islem), "");
    EXPECT_FALSE(shown(yol::diger_olay_entry));
    EXPECT_FALSE(shown(yol::diger_islem_entry));
    // Saved without a change: the eight missing fields are added as empty ones. The date is among
    // them, and since it was not touched it is not refused for being empty.
    save();
    select_rows({1});
    open_edit();
    // A stored "DİĞER" opens with its other row shown and holding "DİĞER".
    EXPECT_EQ(get(yol::olay_tipi), "DİĞER");
    EXPECT_TRUE(shown(yol::diger_olay_entry));
    EXPECT_EQ(get(yol::diger_olay_entry), "DİĞER");
    EXPECT_TRUE(shown(yol::diger_islem_label));
    EXPECT_EQ(get(yol::diger_islem_entry), "DİĞER");
    EXPECT_TRUE(ticked(1));
    // Here fazla1 and fazla2 are dropped, while " açıklama " keeps its blanks and both "DİĞER"
    // values are stored as they were.
    save();
    EXPECT_EQ(records(), (std::vector<store::Kayit>{
                             {"id-kisa", "7", "Kısa Kayıt", "", "", "", "", "", "", "", ""},
                             {"id-uzun", "99", "Uzun", "11-C", "06-03-2024", "DİĞER", " açıklama ",
                              "DİĞER", "", "1", ""}}));
}

TEST_F(EditRecord, OnlyWhatTheUserChangedIsTrimmed) {
    // Typed by hand: descriptions over lines ending in CR LF, blanks around
    // them and around a name and a free event type.
    auto el_yazisi = [](const store::Kayit& k) {
        // register_text() gives the header and one row. The header is cut off up to its first CR
        // LF, and the description is then found together with its quotes, so that the match is the
        // whole quoted field. Each LF inside it becomes CR LF, as a text editor would write it.
        std::string satir = register_text({k});
        satir.erase(0, satir.find("\r\n") + 2);  // one header is enough
        std::string aciklama = '"' + k[6] + '"';
        std::string crlf;
        for (char c : aciklama) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return satir.replace(satir.find(aciklama), aciklama.size(), crlf);
    };
    // Starts and ends with a line break and has blanks at the edges of its lines, so trimming the
    // whole text and trimming line by line would give different results.
    const std::string aciklama = "\n  ilk satır\nikinci satır \n";
    const store::Kayit ilk{"id-1",  "21", "Ayşe Kaya ", "9-B", "08-03-2024", " Kavga ", aciklama,
                           "UYARI", "",   "",           ""};
    // Equal to the first record except for the identifier, so any other difference after the saves
    // comes from what was edited.
    store::Kayit ikinci = ilk;
    ikinci[0] = "id-2";
    const std::string baslik = register_text({});
    open(baslik + el_yazisi(ilk) + el_yazisi(ikinci));
    // Checks the setup itself: without CR LF inside the field on disk, the rest of the test would
    // prove nothing about line ends.
    ASSERT_NE(bytes().find("\r\n  ilk satır\r\nikinci satır \r\n"), std::string::npos);

    // The class only: every other field keeps its text, the description's
    // lines as the register reads them, with LF.
    auto sinifi_degistir = [&] {
        EXPECT_EQ(get(yol::adi_soyadi), "Ayşe Kaya ");
        EXPECT_EQ(get(yol::diger_olay_entry), " Kavga ");
        EXPECT_EQ(description(), aciklama);
        // "9-B" loses its last letter and gets "C ", giving "9-C ". The field was changed, so it
        // is trimmed and stored as "9-C".
        press_key(yol::sinif, "End");
        press_key(yol::sinif, "BackSpace");
        type(yol::sinif, "C ");
    };
    select_rows({0});
    open_edit();
    sinifi_degistir();
    save();
    EXPECT_FALSE(exists(top));
    store::Kayit ilk_yeni = ilk;
    ilk_yeni[3] = "9-C";
    // The second record was not edited, yet its description is expected with LF as well: this save
    // writes the whole register in its own form.
    EXPECT_EQ(bytes(), register_text({ilk_yeni, ikinci}));

    // The description too: it is trimmed, the untouched name is not.
    select_rows({1});
    open_edit();
    sinifi_degistir();
    // A Tk text widget ends with a newline of its own; end-1c is the place just before it, so
    // "son" follows the description's last stored line break.
    tcl().call({w(yol::aciklama), "mark", "set", "insert", "end-1c"});
    type(yol::aciklama, "son");
    save();
    EXPECT_FALSE(exists(top));
    store::Kayit ikinci_yeni = ikinci;
    ikinci_yeni[3] = "9-C";
    // Only the outer edges are trimmed: the leading line break and the two blanks go, while the
    // blank after "ikinci satır" stays because it is now inside the text.
    ikinci_yeni[6] = "ilk satır\nikinci satır \nson";
    EXPECT_EQ(bytes(), register_text({ilk_yeni, ikinci_yeni}));
}

TEST_F(EditRecord, UnchangedFreeTextsAndFlagsAreWrittenBackExactly) {
    open(register_text({serbest}));
    select_rows({0});
    open_edit();
    // Values that are none of the options show as "DİĞER" with the value.
    EXPECT_EQ(get(yol::olay_tipi), "DİĞER");
    EXPECT_TRUE(shown(yol::diger_olay_entry));
    EXPECT_EQ(get(yol::diger_olay_entry), "Telefon Kullanma");
    EXPECT_EQ(get(yol::islem), "DİĞER");
    EXPECT_TRUE(shown(yol::diger_islem_entry));
    EXPECT_EQ(get(yol::diger_islem_entry), "Okul Aile Birliği");
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(ticked(i));  // " 1", "1 ", "01"

    // The user corrects the name only.
    tcl().call({w(yol::adi_soyadi), "delete", 0, "end"});
    // Typed with a final text that has no outer blanks, so trimming cannot hide a difference.
    type(yol::adi_soyadi, "Serbest Ogrenci");
    save();
    EXPECT_FALSE(exists(top));
    store::Kayit want = serbest;
    want[2] = "Serbest Ogrenci";
    // The boxes showed " 1", "1 " and "01" as unticked, but a flag nobody touched is written as it
    // was stored, not as the box shows it.
    EXPECT_EQ(bytes(), register_text({want}));
}

TEST_F(EditRecord, TouchedFlagsAndChosenItemsTakeTheNewValues) {
    // Three kinds of flag: "x" and "Evet" show as unticked, "1" as ticked. The event type is a
    // free text and the action is empty.
    const store::Kayit kavga{"id-x", "8", "Kavga Eden", "9-C",  "01-02-2024", "Kavga",
                             "",     "",  "x",          "Evet", "1"};
    open(register_text({kavga}));
    select_rows({0});
    open_edit();
    EXPECT_EQ(get(yol::olay_tipi), "DİĞER");
    EXPECT_EQ(get(yol::diger_olay_entry), "Kavga");
    // An empty action is not a free text: the box stays empty and the other row hidden, unlike the
    // event type above.
    EXPECT_EQ(get(yol::islem), "");
    EXPECT_FALSE(shown(yol::diger_islem_entry));
    EXPECT_FALSE(ticked(0));
    EXPECT_FALSE(ticked(1));
    EXPECT_TRUE(ticked(2));

    // Another item hides and empties the other row; "DİĞER" brings the old
    // free text back, also over what the user typed there.
    choose(yol::olay_tipi, "GEÇ GELME");
    EXPECT_FALSE(shown(yol::diger_olay_entry));
    EXPECT_EQ(get(yol::diger_olay_entry), "");
    choose(yol::olay_tipi, "DİĞER");
    // Choosing "DİĞER" also puts the cursor into the entry that has just appeared.
    EXPECT_EQ(tcl().call({"focus"}), w(yol::diger_olay_entry));
    EXPECT_EQ(get(yol::diger_olay_entry), "Kavga");
    // The entry now holds "Kavga ek"; choosing "DİĞER" once more must put back the stored "Kavga"
    // without the addition.
    type(yol::diger_olay_entry, " ek");
    choose(yol::olay_tipi, "DİĞER");
    EXPECT_EQ(get(yol::diger_olay_entry), "Kavga");
    choose(yol::islem, "GÖRÜŞME");

    tick(0);  // "x" becomes "1"
    tick(1);
    tick(1);  // "Evet", ticked and unticked, becomes empty
    // The last flag was never touched and keeps its "1". The event type ends where it began,
    // although another item was chosen in between.
    save();
    EXPECT_EQ(records(), (std::vector<store::Kayit>{{"id-x", "8", "Kavga Eden", "9-C", "01-02-2024",
                                                     "Kavga", "", "GÖRÜŞME", "1", "", "1"}}));
}

TEST_F(EditRecord, BlankOrOverlongRecordIsRefusedAndTheWindowStays) {
    open(register_text({tam}));
    const std::string before = bytes();
    select_rows({0});
    open_edit();
    tcl().call({w(yol::adi_soyadi), "delete", 0, "end"});
    tcl().call({w(yol::ogrenci_no), "delete", 0, "end"});
    // Blanks alone count as no number. With the name deleted as well, nothing is left that tells
    // whose record this is.
    type(yol::ogrenci_no, "  ");
    save();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, "warning");
    EXPECT_EQ(boxes.shown[0].title, "Eksik Bilgi");
    EXPECT_EQ(boxes.shown[0].message, "Öğrenci numarası veya adı soyadı girilmelidir.");
    ASSERT_TRUE(exists(top));
    EXPECT_EQ(tcl().call({"grab", "current"}), top);
    EXPECT_EQ(bytes(), before);

    // A name is enough to get past the first check, so the next save reaches the length check.
    type(yol::adi_soyadi, "Ali");
    // Inserted directly instead of key by key. "9-A" plus 131072 letters makes 131075 characters,
    // three over the limit.
    tcl().call({w(yol::sinif), "insert", "end", std::string(store::ALAN_SINIRI, 'B')});
    save();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].icon, "error");
    EXPECT_EQ(boxes.shown[1].title, "Yazma Hatası");
    EXPECT_EQ(boxes.shown[1].message,
              "\"Sınıfı\" alanı 131072 karakterden uzun olamaz. Kayıt yazılmadı.");
    ASSERT_TRUE(exists(top));
    EXPECT_EQ(bytes(), before);
    // The refusal must also leave a register that can still be read.
    EXPECT_FALSE(depo->verileri_oku().basarisiz);

    press_key(yol::sinif, "End");
    // Three letters fewer gives exactly 131072 characters: the limit itself is allowed, only more
    // is refused.
    for (int i = 0; i < 3; ++i) press_key(yol::sinif, "BackSpace");
    save();
    EXPECT_FALSE(exists(top));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0][2], "Ali");
    EXPECT_EQ(records()[0][3].size(), store::ALAN_SINIRI);
}

TEST_F(EditRecord, ClearEmptiesBothOtherEntriesKeepsChoicesAndDatesToday) {
    open(register_text({uzun}));
    // Set before clear(), which writes this day into the field in place of the record's
    // 06-03-2024.
    depo->bugun = [] { return std::string("15-03-2024"); };
    select_rows({0});
    open_edit();
    clear();
    EXPECT_EQ(get(yol::tarih), "15-03-2024");
    EXPECT_EQ(get(yol::ogrenci_no), "");
    EXPECT_EQ(get(yol::adi_soyadi), "");
    EXPECT_EQ(get(yol::sinif), "");
    EXPECT_EQ(description(), "");
    EXPECT_EQ(get(yol::diger_olay_entry), "");
    EXPECT_EQ(get(yol::diger_islem_entry), "");
    // Clearing empties the free text but not the choice, so the box still says "DİĞER" and its row
    // stays visible.
    EXPECT_EQ(get(yol::olay_tipi), "DİĞER");
    EXPECT_EQ(get(yol::islem), "DİĞER");
    EXPECT_TRUE(shown(yol::diger_islem_entry));
    EXPECT_TRUE(ticked(1));
    // The number was cleared too, and a record without number and name would be refused.
    type(yol::ogrenci_no, "99");
    save();
    // "DİĞER" chosen with an empty free entry is stored as the word "DİĞER" itself. The ticked
    // second flag outlives the clearing.
    EXPECT_EQ(records(), (std::vector<store::Kayit>{{"id-uzun", "99", "", "", "15-03-2024", "DİĞER",
                                                     "", "DİĞER", "", "1", ""}}));
}

TEST_F(EditRecord, TopmostSelectedRowIsEditedAndNoOtherOfItsIdentifier) {
    // Shares its identifier with tam and has only two fields, so a save that went by identifier
    // alone could hit the wrong row.
    store::Kayit ikinci{"id-tam", "kopya"};
    open(register_text({kisa, tam, uzun, ikinci}));
    select_rows({2, 3, 1});  // selected bottom up
    open_edit();
    // The number of row 1: the place in the list decides, not the order in which the rows were
    // selected.
    EXPECT_EQ(get(yol::ogrenci_no), " 12 ");
    tcl().call({w(yol::sinif), "delete", 0, "end"});
    type(yol::sinif, "12-D");
    save();
    std::vector<store::Kayit> rows = records();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1][3], "12-D");
    // uzun still has its thirteen fields and ikinci its two: only the edited record is brought to
    // eleven.
    EXPECT_EQ(rows[2], uzun);
    EXPECT_EQ(rows[3], ikinci);
}

// Two records of one identifier (a row copied in a spreadsheet, then
// changed or not): either can be edited, and only the row chosen changes,
// through the row-level save and the whole rewrite alike.
TEST_F(EditRecord, EitherOfTwoRecordsOfOneIdentifierIsEdited) {
    const store::Kayit kopya{"id-tam", "kopya"};
    // With tam as the second record both rows are equal in every field, so neither identifier nor
    // content can tell them apart. Eight rounds in all: two second records, two ways of saving,
    // two rows.
    for (const store::Kayit& second : {tam, kopya})
        for (bool whole : {false, true})
            for (int row : {0, 2}) {
                SCOPED_TRACE(second[1] + (whole ? ", whole rewrite" : ", row-level") + ", row " +
                             std::to_string(row));
                const std::vector<store::Kayit> rows{tam, kisa, second};
                std::string text = register_text(rows);
                if (whole) std::erase(text, '\r');  // not the register's own form
                open(text);
                select_rows({row});
                open_edit();
                tcl().call({w(yol::sinif), "delete", 0, "end"});
                type(yol::sinif, "12-D");
                save();
                EXPECT_TRUE(boxes.shown.empty());
                EXPECT_FALSE(exists(top));
                std::vector<store::Kayit> now = records();
                ASSERT_EQ(now.size(), 3u);
                // Of the rows 0 and 2 the one that was not chosen; row 1 is a record with another
                // identifier.
                const std::size_t other = row == 0 ? 2 : 0;
                EXPECT_EQ(now[static_cast<std::size_t>(row)][3], "12-D");
                EXPECT_EQ(now[static_cast<std::size_t>(row)][0], "id-tam");
                EXPECT_EQ(now[other], rows[other]);
                EXPECT_EQ(now[1], kisa);
                // Each round needs its own register and window, so the fixture is taken down by
                // hand.
                TearDown();
            }
}

TEST_F(EditRecord, StudentLookupKeepsTheRecordsNameAndClass) {
    open(register_text({tam}));
    select_rows({0});
    open_edit();
    // An empty directory: no key wipes what the record holds.
    for (const char* k : {"Tab", "Right", "End", "Left"}) press_key(yol::ogrenci_no, k);
    // " 12 " has four characters; End and Left leave the cursor before the last blank, so the "3"
    // makes " 123 ".
    type(yol::ogrenci_no, "3");
    EXPECT_EQ(get(yol::ogrenci_no), " 123 ");  // typed where Left left the cursor
    EXPECT_EQ(get(yol::adi_soyadi), "Ali Veli ");
    EXPECT_EQ(get(yol::sinif), "9-A");

    // Added while the window is open; the next key must already find it.
    pencere->ogrenci_dict["12"] = {"Ayşe Kaya", "9-C"};
    // The number is " 12 " again and matches the key "12", so the lookup ignores the blanks around
    // it. The record's name and class are replaced by those of the directory.
    press_key(yol::ogrenci_no, "BackSpace");
    EXPECT_EQ(get(yol::adi_soyadi), "Ayşe Kaya");
    EXPECT_EQ(get(yol::sinif), "9-C");
    type(yol::ogrenci_no, "9");  // not found: the lookup's own texts go
    // Compare the unknown number 123 above: there the texts were the record's own and stayed. Here
    // they came from the lookup, so they go when the number no longer matches.
    EXPECT_EQ(get(yol::adi_soyadi), "");
    EXPECT_EQ(get(yol::sinif), "");
    save();
    ASSERT_EQ(records().size(), 1u);
    // The number in the field is " 129 "; it was changed, so it is trimmed when stored.
    EXPECT_EQ(records()[0][1], "129");
    EXPECT_EQ(records()[0][2], "");
}

TEST_F(EditRecord, FailedReadWritesNothingAndKeepsTheWindow) {
    open(register_text({tam}));
    select_rows({0});
    open_edit();
    type(yol::sinif, "X");
    // The bytes FF and FE never occur in UTF-8, so the register cannot be read. They are written
    // after the window opened, which means the save has to read the file again to notice.
    const std::string unreadable = register_text({tam}) + "\xff\xfe bozuk\r\n";
    write_file(depo->DOSYA_ADI, unreadable);
    save();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "CSV Okuma Hatası");
    // Writing after a failed read would replace the register with whatever had been read, so the
    // file must keep even its unreadable line.
    EXPECT_EQ(bytes(), unreadable);
    ASSERT_TRUE(exists(top));
    EXPECT_EQ(get(yol::sinif), "9-AX");
    EXPECT_EQ(tcl().call({"grab", "current"}), top);
}

TEST_F(EditRecord, RecordDeletedMeanwhileIsReportedAndNothingWritten) {
    open(register_text({kisa, tam}));
    select_rows({1});
    open_edit();
    type(yol::sinif, "X");
    // The register without the edited record, as another program might leave it while the window
    // is open.
    const std::string without = register_text({kisa});
    write_file(depo->DOSYA_ADI, without);
    save();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, "warning");
    EXPECT_EQ(boxes.shown[0].title, "Kayıt Bulunamadı");
    EXPECT_EQ(boxes.shown[0].message,
              "Düzenlenen kayıt artık kayıt dosyasında yok. Değişiklikler kaydedilmedi.");
    EXPECT_EQ(bytes(), without);
    ASSERT_TRUE(exists(top));
    // The window keeps the typed text, so the user can still copy it elsewhere.
    EXPECT_EQ(get(yol::sinif), "9-AX");

    // Also when the file itself is gone: nothing is created.
    fs::remove(depo->DOSYA_ADI);
    save();
    // A missing file is reported like a missing record, with one more box.
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_FALSE(fs::exists(depo->DOSYA_ADI));
    EXPECT_TRUE(exists(top));
}

TEST_F(EditRecord, OtherRecordsChangedOnDiskAreKept) {
    open(register_text({kisa, tam}));
    select_rows({1});
    open_edit();
    store::Kayit eklendi{"id-yeni", "1"};
    // Between opening and saving, the record before tam is changed and a new one is added after
    // it. tam itself is as the window read it, so the save may go ahead.
    write_file(depo->DOSYA_ADI, register_text({{"id-kisa", "degisti"}, tam, eklendi}));
    save();
    std::vector<store::Kayit> rows = records();
    ASSERT_EQ(rows.size(), 3u);
    // Still two fields with the other program's text: the save starts from the file as it is now,
    // not from the list loaded earlier.
    EXPECT_EQ(rows[0], (store::Kayit{"id-kisa", "degisti"}));
    EXPECT_EQ(rows[1][0], "id-tam");
    EXPECT_EQ(rows[2], eklendi);
    // The list is loaded again after the save and so shows the row that was added meanwhile.
    EXPECT_EQ(shown_rows().size(), 3u);
}

// A save never reverts a change it did not see: when the edited record
// differs in the file from what the window opened with, nothing is written
// and the window stays.
// Also when the list has shown the change before the save (the list's text
// is then the file's, so only the record itself tells).
class EditRecordChanged : public EditRecord, public ::testing::WithParamInterface<bool> {};

// Differs from a deleted record: the identifier is still in the file, so only comparing the fields
// with those the window opened with reveals the change.
TEST_P(EditRecordChanged, RecordChangedSinceTheWindowOpenedIsNotOverwritten) {
    open(register_text({kisa, tam}));
    select_rows({1});
    open_edit();
    type(yol::sinif, "X");
    store::Kayit changed = tam;
    // The action changes on disk while the user changes the class. Even edits of different fields
    // are not merged.
    changed[7] = "VELİ GÖRÜŞMESİ";  // another window saved this meanwhile
    const std::string meanwhile = register_text({kisa, changed});
    write_file(depo->DOSYA_ADI, meanwhile);
    // With true the list already holds the new record, so a check against the list would find no
    // difference and overwrite it.
    if (GetParam()) ui::verileri_guncelle(*pencere);
    save();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, "warning");
    EXPECT_EQ(boxes.shown[0].title, "Kayıt Değişmiş");
    EXPECT_EQ(boxes.shown[0].message,
              "Bu kayıt pencere açıldıktan sonra değiştirilmiş. Değişiklikler kaydedilmedi; "
              "lütfen pencereyi kapatıp kaydı yeniden açın.");
    // The other program's action is still there, and the "X" typed here was not written.
    EXPECT_EQ(bytes(), meanwhile);
    ASSERT_TRUE(exists(top));
    EXPECT_EQ(get(yol::sinif), "9-AX");
    EXPECT_EQ(tcl().call({"grab", "current"}), top);
}

// Runs the test twice: with false the list is still the old one at the save, with true it has been
// refreshed.
INSTANTIATE_TEST_SUITE_P(ListRefreshed, EditRecordChanged, ::testing::Bool());

}  // namespace
}  // namespace rdtest
