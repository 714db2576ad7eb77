// SPDX-License-Identifier: GPL-3.0-or-later
// The import through the real main window: its button, the open dialog
// answered by the test, the boxes in order, the register and the list.
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "io_gui_helpers.h"
#include "ui/io/aktarim.h"

namespace iotest {
namespace {

using Strings = std::vector<std::string>;
using Import = IoWindowTest;

const store::Kayit EXISTING{"e-1",         "5", "Eski Kayıt", "9-A", "01-02-2024", "GEÇ GELME", "",
                            "SÖZLÜ UYARI", "1", "",           ""};

bool is_uuid(const std::string& s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen != (s[i] == '-')) return false;
        if (!hyphen && !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

// An import that runs long shows its progress window over a busy main
// window, and takes both away before its summary.
TEST_F(Import, LongImportShowsItsProgress) {
    open(rdtest::register_text({EXISTING}));
    tk::Interp& t = rdtest::tcl();
    Strings made, busy_then;
    // Every progress bar made, with what was busy then.
    std::string cmd = t.command([&](const tk::Args& a) {
        made.push_back(a.at(2));
        busy_then = t.items(t.call_obj({"tk", "busy", "current"}));
    });
    t.call({"trace", "add", "execution", "ttk::progressbar", "leave", cmd});
    const auto delay = aktarim::ILERLEME_GECIKMESI;
    aktarim::ILERLEME_GECIKMESI = std::chrono::milliseconds(0);
    import_file(fixture("openpyxl.xlsx"));
    aktarim::ILERLEME_GECIKMESI = delay;
    t.call({"trace", "remove", "execution", "ttk::progressbar", "leave", cmd});
    EXPECT_EQ(made, (Strings{".ice_aktarma_ilerleme.cerceve.cubuk"}));
    EXPECT_EQ(busy_then, (Strings{"."}));
    EXPECT_EQ(t.call({"winfo", "exists", ".ice_aktarma_ilerleme"}), "0");
    EXPECT_EQ(t.call({"tk", "busy", "current"}), "");
    EXPECT_EQ(titles(), (Strings{"İçe Aktarma Tamamlandı"}));
    EXPECT_EQ(column(2).size(), 5u);
}

TEST_F(Import, WorkbookRowsFollowTheExistingRecords) {
    const std::string before = rdtest::register_text({EXISTING});
    open(before);
    type_keys(pencere->arama_entry, "zzz");  // a keyword that shows nothing
    ASSERT_TRUE(shown_rows().empty());

    import_file(fixture("openpyxl.xlsx"));

    ASSERT_EQ(dialogs.calls.size(), 1u);
    const FileDialogs::Call& d = dialogs.calls[0];
    EXPECT_EQ(d.command, "tk_getOpenFile");
    EXPECT_EQ(d.text("-title"), "Excel/CSV'den Kayıt İçe Aktar");
    tk::Interp& t = rdtest::tcl();
    std::vector<Strings> types;
    for (const auto& f : t.item_objs(d.options.at("-filetypes"))) types.push_back(t.items(f));
    EXPECT_EQ(types, (std::vector<Strings>{{"Excel/CSV Dosyaları", "*.xlsx *.xls *.csv"},
                                           {"Tüm Dosyalar", "*.*"}}));
    EXPECT_EQ(t.items(t.call_obj({"lindex", d.options.at("-filetypes"), 0, 1})).size(), 3u);
    EXPECT_EQ(d.options.size(), 2u);  // no parent, no initial folder or file

    // Every target matched: only the summary box, over the main window.
    ASSERT_EQ(titles(), (Strings{"İçe Aktarma Tamamlandı"}));
    EXPECT_EQ(boxes.shown[0].message, "4 satır eklendi");
    EXPECT_EQ(boxes.shown[0].icon, "info");
    EXPECT_EQ(boxes.shown[0].parent, "");

    // The list shows every record, the new ones last; the keyword stays.
    EXPECT_EQ(column(2),
              (Strings{"Eski Kayıt", "Ali Yılmaz", "Ayşe Kaya", "Mehmet Öz", "Zeynep Çelik"}));
    EXPECT_EQ(t.call({pencere->arama_entry, "get"}), "zzz");

    // The register: its bytes as they were, then the new rows in its form.
    std::vector<store::Kayit> rows = store::csv_coz(register_bytes());
    ASSERT_EQ(rows.size(), 6u);
    std::string expected = before;
    for (std::size_t i = 2; i < rows.size(); ++i) expected += store::csv_satiri(rows[i]);
    EXPECT_EQ(register_bytes(), expected);
    EXPECT_EQ(rows[2], (store::Kayit{rows[2][0], "1234", "Ali Yılmaz", "9-A", "05-03-2024",
                                     "GEÇ GELME", "Derse geç kaldı", "SÖZLÜ UYARI", "1", "", ""}));
    EXPECT_EQ(rows[3][1], "0456");
    EXPECT_EQ(rows[3][4], "06-03-2024");
    EXPECT_EQ(rows[3][6], "Satır bir\nSatır iki");
    EXPECT_EQ(rows[4][4], "07-03-2024");
    EXPECT_EQ(rows[4][8], "x");
    EXPECT_EQ(rows[5][3], "12.5");
    EXPECT_EQ(rows[5][4], "08-03-2024");
    for (std::size_t i = 2; i < rows.size(); ++i) {
        EXPECT_TRUE(is_uuid(rows[i][0])) << rows[i][0];
        EXPECT_NE(rows[i][0], "x-" + std::to_string(i - 1));  // the source's ID is ignored
    }

    // The student directory, for the forms.
    EXPECT_EQ(pencere->ogrenci_dict.size(), 4u);
    EXPECT_EQ(pencere->ogrenci_dict.at("0456").adi_soyadi, "Ayşe Kaya");
    EXPECT_EQ(pencere->ogrenci_dict.at("0456").sinif, "10-B");

    // Kept as it was before the import: as the day's backup and as the import's own.
    std::vector<std::string> daily = depo->yedek.gunluk_yedekler();
    std::vector<std::string> bulk = depo->yedek.toplu_yedekler();
    ASSERT_EQ(daily.size(), 1u);
    ASSERT_EQ(bulk.size(), 1u);
    EXPECT_EQ(rdtest::read_file(depo->yedek.KLASOR / daily[0]), before);
    EXPECT_EQ(rdtest::read_file(depo->yedek.KLASOR / bulk[0]), before);
}

// A file that lacks columns, or whose name is joined, is matched in the
// window first: pre-set to what was found, the preview as the register
// would receive the rows, and "Aktar" imports as chosen.
TEST_F(Import, MissingColumnsAreConfirmedInTheWindowThenNamedInTheSummary) {
    open(std::nullopt);  // no record file yet
    fs::path csv = dir.path() / "liste.CSV";
    rdtest::write_file(csv,
                       "ÖĞRENCİ NO,Adı,Soyadı,TARİH,İŞLEM\r\n"
                       "Öğrenci No,Adı,Soyadı,Tarih,İşlem\r\n"
                       "12,Ali,Yılmaz,5.3.2024,UYARI\r\n"
                       ",,,,\r\n"
                       "13,Ayşe,,2024-13-01,\r\n");
    tk::Interp& t = rdtest::tcl();
    Strings choices, offered_name;
    std::vector<Strings> preview;
    std::string unused, title, date_note;
    bool grabbed = false;
    when_matching([&](Matching& m) {
        title = t.call({"wm", "title", aktarim::ESLESTIRME_PENCERESI});
        grabbed = t.call({"grab", "current"}) == aktarim::ESLESTIRME_PENCERESI;
        for (std::size_t i = 0; i < 10; ++i) choices.push_back(m.choice(i));
        offered_name = m.offered(1);
        preview = m.preview();
        unused = m.text(aktarim::eslestirme_yol::KULLANILMAYAN);
        date_note = m.text(aktarim::eslestirme_yol::TARIH_NOTU);
        m.key("Return");
    });
    import_file(csv);
    ASSERT_TRUE(matching_seen);

    EXPECT_EQ(title, "KUVRA RUDODEDI - Kolon Eşleştirme");
    EXPECT_TRUE(grabbed);
    EXPECT_EQ(choices, (Strings{"ÖĞRENCİ NO", "Ad + Soyad birleştirildi", "(boş bırak)", "TARİH",
                                "(boş bırak)", "(boş bırak)", "İŞLEM", "(boş bırak)", "(boş bırak)",
                                "(boş bırak)"}));
    EXPECT_EQ(offered_name, (Strings{"(boş bırak)", "Ad + Soyad birleştirildi", "ÖĞRENCİ NO", "Adı",
                                     "Soyadı", "TARİH", "İŞLEM"}));
    EXPECT_EQ(preview, (std::vector<Strings>{
                           {"12", "Ali Yılmaz", "", "05-03-2024", "", "", "UYARI", "", "", ""},
                           {"13", "Ayşe", "", "05-03-2024", "", "", "", "", "", ""}}));
    EXPECT_EQ(unused, "Dosyanın bütün kolonları aktarılacak.");
    EXPECT_EQ(date_note, "");

    // Only the summary: the joined name as joined, the targets left empty,
    // the row whose date was not read by its line.
    ASSERT_EQ(titles(), (Strings{"İçe Aktarma Tamamlandı"}));
    EXPECT_EQ(boxes.shown[0].message,
              "2 satır eklendi, 2 satır atlandı\n\"Adı Soyadı\", ad ve soyad kolonları "
              "birleştirilerek dolduruldu.\nBoş bırakılan kolonlar: Sınıf, Olay Tipi, Açıklama, "
              "1. Uyarı, 2. Uyarı, 3. Uyarı\n1 satırın tarihi okunamadı; bu satırlara bugünün "
              "tarihi yazıldı:\n  satır 5: 13, Ayşe");

    // The missing file was made with its header row; the rows follow it.
    std::vector<store::Kayit> rows = store::csv_coz(register_bytes());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(register_bytes().substr(0, store::baslik_satiri().size()), store::baslik_satiri());
    EXPECT_EQ(rows[1], (store::Kayit{rows[1][0], "12", "Ali Yılmaz", "", "05-03-2024", "", "",
                                     "UYARI", "", "", ""}));
    EXPECT_EQ(rows[2],
              (store::Kayit{rows[2][0], "13", "Ayşe", "", "05-03-2024", "", "", "", "", "", ""}));
    EXPECT_EQ(shown_rows().size(), 2u);
}

// A heading that no rule knows is chosen by hand; the preview follows each
// choice, and a date left out is said to become today's.
TEST_F(Import, AHeadingChosenByHandFillsItsColumn) {
    const std::string before = rdtest::register_text({EXISTING});
    open(before);
    fs::path csv = dir.path() / "kabahat.csv";
    rdtest::write_file(csv,
                       "Öğrenci No,Adı Soyadı,Kabahat,Not\r\n"
                       "21,Deniz Ak,Kavga,bahçede\r\n");
    std::string unused_before, unused_after, date_note;
    std::vector<Strings> preview;
    when_matching([&](Matching& m) {
        unused_before = m.text(aktarim::eslestirme_yol::KULLANILMAYAN);
        date_note = m.text(aktarim::eslestirme_yol::TARIH_NOTU);
        m.choose(4, "Kabahat");  // "Olay Tipi"
        m.choose(5, "Not");      // "Açıklama"
        preview = m.preview();
        unused_after = m.text(aktarim::eslestirme_yol::KULLANILMAYAN);
        m.press(aktarim::eslestirme_yol::AKTAR);
    });
    import_file(csv);
    ASSERT_TRUE(matching_seen);
    EXPECT_EQ(unused_before, "Dosyanın aktarılmayacak kolonları: Kabahat, Not");
    EXPECT_EQ(unused_after, "Dosyanın bütün kolonları aktarılacak.");
    EXPECT_EQ(date_note,
              "\"Tarih\" boş bırakıldı: her satıra bugünün tarihi (05-03-2024) "
              "yazılacak.");
    EXPECT_EQ(preview, (std::vector<Strings>{{"21", "Deniz Ak", "", "05-03-2024", "Kavga",
                                              "bahçede", "", "", "", ""}}));
    std::vector<store::Kayit> rows = store::csv_coz(register_bytes());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(register_bytes(),
              before + store::csv_satiri({rows[2][0], "21", "Deniz Ak", "", "05-03-2024", "Kavga",
                                          "bahçede", "", "", "", ""}));
}

// "İptal", Escape and the window manager's close write nothing: the
// register as it was, no backup, no student directory entry.
TEST_F(Import, CancelledMatchingChangesNothing) {
    const std::string before = rdtest::register_text({EXISTING});
    open(before);
    fs::path csv = dir.path() / "eksik.csv";
    rdtest::write_file(csv, "Öğrenci No,Adı Soyadı,SINIFI\r\n30,Can Er,9-C\r\n");
    const std::vector<std::function<void(Matching&)>> ways{
        [](Matching& m) { m.press(aktarim::eslestirme_yol::IPTAL); },
        [](Matching& m) { m.key("Escape"); },
        [](Matching&) {  // what the window manager's close runs
            rdtest::tcl().call({"uplevel", "#0",
                                rdtest::tcl().call({"wm", "protocol", aktarim::ESLESTIRME_PENCERESI,
                                                    "WM_DELETE_WINDOW"})});
        },
    };
    for (const auto& way : ways) {
        when_matching(way);
        import_file(csv);
        EXPECT_TRUE(matching_seen);
        EXPECT_EQ(rdtest::tcl().call({"winfo", "exists", aktarim::ESLESTIRME_PENCERESI}), "0");
    }
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(register_bytes(), before);
    EXPECT_FALSE(fs::exists(depo->yedek.KLASOR));
    EXPECT_TRUE(pencere->ogrenci_dict.empty());
    EXPECT_EQ(shown_rows().size(), 1u);
}

// The office's own workbook: headings from the table are pre-set in the
// window, and "Aktar" fills both columns.
TEST_F(Import, OfficeHeadingsArePresetForTheUserToConfirm) {
    open(std::nullopt);
    Strings choices, notes;
    when_matching([&](Matching& m) {
        for (std::size_t i = 0; i < 10; ++i) choices.push_back(m.choice(i));
        notes.push_back(rdtest::tcl().call({".kolon_eslestirme.f.esler.not2", "cget", "-text"}));
        notes.push_back(rdtest::tcl().call({".kolon_eslestirme.f.esler.not4", "cget", "-text"}));
        m.press(aktarim::eslestirme_yol::AKTAR);
    });
    import_file(fixture("ofis_basliklari.xlsx"));
    ASSERT_TRUE(matching_seen);
    EXPECT_EQ(choices, (Strings{"Öğrenci No", "Adı Soyadı", "SINIFI", "Tarih", "OLAY TÜRÜ",
                                "Açıklama", "İşlem", "(boş bırak)", "(boş bırak)", "(boş bırak)"}));
    EXPECT_EQ(notes, (Strings{"benzer bir başlıktan seçildi", "benzer bir başlıktan seçildi"}));
    ASSERT_EQ(titles(), (Strings{"İçe Aktarma Tamamlandı"}));
    std::vector<store::Kayit> rows = store::csv_coz(register_bytes());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(store::Kayit(rows[1].begin() + 1, rows[1].begin() + 8),
              (store::Kayit{"501", "Elif Şahin", "10-A", "04-03-2024", "GEÇ GELME", "İlk derse geç",
                            "RUDODEDİ KURULU"}));
    EXPECT_EQ(rows[3][5], "");
    EXPECT_EQ(pencere->ogrenci_dict.at("502").sinif, "11-B");
}

// A long import stopped from its progress window half-way writes nothing.
TEST_F(Import, StoppedHalfWayFromTheProgressWindowChangesNothing) {
    const std::string before = rdtest::register_text({EXISTING});
    open(before);
    std::string csv = store::baslik_satiri();
    for (int i = 0; i < 20000; ++i)
        csv += "x," + std::to_string(1000 + i) + ",Ad Soyad,9-A,01-03-2024,GEÇ GELME,,UYARI,,,\r\n";
    fs::path f = dir.path() / "uzun.csv";
    rdtest::write_file(f, csv);

    std::atomic<bool> half{false}, stopped{false};
    std::atomic<std::size_t> stopped_at{0};
    aktarim::ILERLEME_KANCASI = [&](std::size_t done, std::size_t all) {
        if (half || done < all / 2) return;
        stopped_at = done;
        half = true;
        // Waits for the user's click on the window's thread.
        for (int i = 0; i < 2000 && !stopped; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    const auto delay = aktarim::ILERLEME_GECIKMESI;
    aktarim::ILERLEME_GECIKMESI = std::chrono::milliseconds(0);
    tk::Interp& t = rdtest::tcl();
    const std::string button = ".ice_aktarma_ilerleme.cerceve.iptal";
    bool clicked = false;
    std::function<void()> watch = [&] {
        if (!half) return t.after(std::chrono::milliseconds(2), watch);
        if (!clicked) {
            clicked = true;
            // A real click, through the event queue the import's loop filters.
            for (const char* e : {"<Enter>", "<ButtonPress-1>", "<ButtonRelease-1>"})
                t.call({"event", "generate", button, e, "-x", 4, "-y", 4, "-when", "tail"});
        }
        if (t.call({button, "instate", "disabled"}) == "1") {
            stopped = true;
            return;
        }
        t.after(std::chrono::milliseconds(2), watch);
    };
    t.after(std::chrono::milliseconds(0), watch);
    import_file(f);
    aktarim::ILERLEME_GECIKMESI = delay;
    aktarim::ILERLEME_KANCASI = nullptr;

    EXPECT_TRUE(stopped);
    EXPECT_GE(stopped_at.load(), 10000u);
    EXPECT_LT(stopped_at.load(), 20000u);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(register_bytes(), before);
    EXPECT_FALSE(fs::exists(depo->yedek.KLASOR));
    EXPECT_TRUE(pencere->ogrenci_dict.empty());
    EXPECT_EQ(t.call({"winfo", "exists", ".ice_aktarma_ilerleme"}), "0");
    EXPECT_EQ(t.call({"tk", "busy", "current"}), "");
    EXPECT_EQ(shown_rows().size(), 1u);
}

// Sources the import cannot hold are refused by their size before they are
// read; a UTF-16 file reads; quotes that never close are named by the line
// where they open.
TEST_F(Import, SizesEncodingsAndOpenQuotes) {
    const std::string before = rdtest::register_text({EXISTING});
    open(before);
    for (const char* name : {"dev.csv", "dev.xls", "dev.xlsx"}) {
        fs::path big = dir.path() / name;
        { std::ofstream(big).put('x'); }
        fs::resize_file(big, (io::DOSYA_BAYT_SINIRI + (1u << 20)));  // sparse: nothing is written
        boxes.shown.clear();
        import_file(big);
        ASSERT_EQ(titles(), (Strings{"Dosya Hatası"})) << name;
        EXPECT_EQ(boxes.shown[0].message,
                  "Dosya okunamadı: dosya çok büyük (257 MB); en çok 256 MB'lık bir dosya "
                  "aktarılabilir")
            << name;
        fs::remove(big);
    }

    boxes.shown.clear();
    fs::path quote = dir.path() / "tirnak.csv";
    rdtest::write_file(quote, "Öğrenci No,Adı Soyadı\r\n1,Ali\r\n2,\"Veli\r\n3,Can\r\n");
    import_file(quote);
    ASSERT_EQ(titles(), (Strings{"Dosya Hatası"}));
    EXPECT_EQ(boxes.shown[0].message,
              "Dosya okunamadı: 3. satırda açılan tırnak dosyanın sonuna kadar kapanmıyor; dosya "
              "bozuk ya da yarıda kesilmiş");
    EXPECT_EQ(register_bytes(), before);

    boxes.shown.clear();
    fs::path utf16 = dir.path() / "unicode.csv";
    std::string text = "\xFF\xFE";
    const std::u16string content = u"Öğrenci No,Adı Soyadı\r\n7,Işıl Ünal 😀\r\n";
    for (char16_t c : content) {
        text += static_cast<char>(c & 0xFF);
        text += static_cast<char>(c >> 8);
    }
    rdtest::write_file(utf16, text);
    import_confirmed(utf16);
    ASSERT_EQ(titles(), (Strings{"İçe Aktarma Tamamlandı"}));
    std::vector<store::Kayit> rows = store::csv_coz(register_bytes());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2][1], "7");
    EXPECT_EQ(rows[2][2], "Işıl Ünal 😀");
}

// Formula cells whose file holds no result are named, never silently
// empty; a workbook that computes them reads as it shows.
TEST_F(Import, FormulaCellsWithoutAResultAreNamed) {
    open(std::nullopt);
    import_file(fixture("formul_degersiz.xlsx"));
    ASSERT_EQ(titles(), (Strings{"Veri Yok"}));
    EXPECT_EQ(boxes.shown[0].message,
              "Eklenecek geçerli satır bulunamadı.\n15 formül hücresinin değeri dosyada yok");
    EXPECT_FALSE(fs::exists(depo->DOSYA_ADI));

    boxes.shown.clear();
    import_file(fixture("formul_libreoffice.xlsx"));
    ASSERT_EQ(titles(), (Strings{"İçe Aktarma Tamamlandı"}));
    EXPECT_EQ(boxes.shown[0].message, "3 satır eklendi");
    std::vector<store::Kayit> rows = store::csv_coz(register_bytes());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(store::Kayit(rows[1].begin() + 1, rows[1].begin() + 6),
              (store::Kayit{"1002", "Ali Yılmaz", "9-A", "02-03-2024", "GEÇ GELME"}));
    EXPECT_EQ(rows[2][5], "KILIK-KIYAFET");
    EXPECT_EQ(rows[1][8], "1");

    // The same workbook saved as .xls: the results it stores, a date as a date.
    const std::string after_xlsx = register_bytes();
    boxes.shown.clear();
    import_file(fixture("formul.xls"));
    ASSERT_EQ(titles(), (Strings{"İçe Aktarma Tamamlandı"}));
    EXPECT_EQ(boxes.shown[0].message, "3 satır eklendi");
    rows = store::csv_coz(register_bytes());
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t i = 1; i <= 3; ++i)
        EXPECT_EQ(store::Kayit(rows[i + 3].begin() + 1, rows[i + 3].end()),
                  store::Kayit(rows[i].begin() + 1, rows[i].end()))
            << i;
    EXPECT_EQ(rows[6][2], "Şükrü Öztürk");
    EXPECT_EQ(register_bytes().substr(0, after_xlsx.size()), after_xlsx);
}

// A .xls reader that does not finish in its time is ended, and the import
// says so.
TEST_F(Import, AnXlsReadPastItsTimeIsEnded) {
    const std::string before = rdtest::register_text({EXISTING});
    open(before);
    aktarim::XLS_SURESI = std::chrono::milliseconds(1);
    import_file(fixture("libreoffice.xls"));
    aktarim::XLS_SURESI = std::chrono::milliseconds(0);
    ASSERT_EQ(titles(), (Strings{"Dosya Hatası"}));
    EXPECT_EQ(
        boxes.shown[0].message,
        "Dosya okunamadı: çalışma kitabı 1 saniyede okunamadı; dosya bozuk ya da okunamayacak "
        "kadar büyük olabilir");
    EXPECT_EQ(register_bytes(), before);
}

TEST_F(Import, CancelledDialogChangesNothing) {
    open(std::nullopt);
    press(".filtre.ice");  // no answer queued: cancelled
    EXPECT_EQ(dialogs.calls.size(), 1u);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(fs::exists(depo->DOSYA_ADI));
}

TEST_F(Import, UnreadableFilesShowTheReadersReason) {
    const std::string before = rdtest::register_text({EXISTING});
    open(before);
    fs::path no_text = dir.path() / "ikili.csv";
    rdtest::write_file(no_text, "Öğrenci No,Adı Soyadı\r\n1,\x81\x8d\r\n");
    for (const fs::path& file :
         {fixture("kesik.xlsx"), no_text, fixture("csv_icerikli.txt"), fixture("latin1.xlsx")}) {
        const std::string name = file.filename().string();
        boxes.shown.clear();
        import_file(file);
        ASSERT_EQ(titles(), (Strings{"Dosya Hatası"})) << name;
        EXPECT_EQ(boxes.shown[0].icon, "error");
        EXPECT_EQ(boxes.shown[0].message.rfind("Dosya okunamadı: ", 0), 0u)
            << boxes.shown[0].message;
        EXPECT_GT(boxes.shown[0].message.size(), std::string("Dosya okunamadı: ").size());
    }
    EXPECT_EQ(register_bytes(), before);
    EXPECT_TRUE(pencere->ogrenci_dict.empty());
    EXPECT_FALSE(fs::exists(store::LOG_ISMI));
}

// A school's own list: headers in Turkish capitals, saved as a workbook and,
// by LibreOffice, as a ";"-separated Windows-1254 CSV. Every column is found.
class TurkishList : public IoWindowTest {
  protected:
    void import_and_check(const char* name) {
        open(std::nullopt);
        depo->bugun = [] { return std::string("01-01-2030"); };
        import_file(fixture(name));
        // Nothing missing, no window; the one date that is no date is named.
        ASSERT_EQ(titles(), (Strings{"İçe Aktarma Tamamlandı"}));
        EXPECT_EQ(boxes.shown[0].message,
                  "4 satır eklendi\n1 satırın tarihi okunamadı; bu satırlara bugünün tarihi "
                  "yazıldı:\n  satır 5: 104, Ömer Ünal");
        std::vector<store::Kayit> rows = store::csv_coz(register_bytes());
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(store::Kayit(rows[1].begin() + 1, rows[1].begin() + 4),
                  (store::Kayit{"101", "IŞIK YILMAZ", "9-A"}));
        EXPECT_EQ(
            store::Kayit(rows[1].begin() + 5, rows[1].end()),
            (store::Kayit{"GEÇ GELME", "Saat 10'da geldi; ders başlamıştı", "UYARI", "x", "", ""}));
        EXPECT_EQ(rows[2][2], "ŞAHİN ÇELİK");
        EXPECT_EQ(rows[2][5], "Kavga");
        EXPECT_EQ(rows[2][8] + rows[2][9] + rows[2][10], "11");
        EXPECT_EQ(rows[3][2], "Ayşe Işıklı");
        EXPECT_EQ(rows[4][10], "1");
        // Dates with a time of day give their day.
        Strings dates;
        for (std::size_t i = 1; i < rows.size(); ++i) dates.push_back(rows[i][4]);
        EXPECT_EQ(dates, (Strings{"05-03-2024", "06-03-2024", "07-03-2024", "01-01-2030"}));
        EXPECT_EQ(pencere->ogrenci_dict.at("102").sinif, "10-B");
        // The keyword search finds the imported capitals in any case.
        type_keys(pencere->arama_entry, "yilmaz");
        EXPECT_EQ(column(1), (Strings{"101"}));
    }
};

TEST_F(TurkishList, WorkbookFillsEveryColumn) { import_and_check("turkce_basliklar.xlsx"); }
TEST_F(TurkishList, SpreadsheetCsvFillsEveryColumn) { import_and_check("libreoffice_tr.csv"); }

TEST_F(Import, NoUsableRowWritesNothing) {
    open(std::nullopt);
    fs::path header_only = dir.path() / "baslik.csv";
    rdtest::write_file(header_only, store::baslik_satiri() + ",,,,,,,,,,\r\n");
    import_file(header_only);
    EXPECT_EQ(titles(), (Strings{"Veri Yok"}));
    EXPECT_EQ(boxes.shown[0].icon, "warning");
    EXPECT_EQ(boxes.shown[0].message, "Eklenecek geçerli satır bulunamadı.");

    boxes.shown.clear();
    fs::path empty = dir.path() / "bos.csv";
    rdtest::write_file(empty, "");
    Strings choices;
    when_matching([&](Matching& m) {
        for (std::size_t i = 0; i < 10; ++i) choices.push_back(m.choice(i));
        m.press(aktarim::eslestirme_yol::AKTAR);
    });
    import_file(empty);
    EXPECT_EQ(choices, Strings(10, "(boş bırak)"));
    EXPECT_EQ(titles(), (Strings{"Veri Yok"}));
    EXPECT_FALSE(fs::exists(depo->DOSYA_ADI));
    EXPECT_TRUE(pencere->ogrenci_dict.empty());
}

TEST_F(Import, MissingModuleNamesThePackagesAndNoDialogOpens) {
    rdtest::TempDir no_module;
    io::okuyucu_klasorleri_ayarla({no_module.path()});
    open(std::nullopt);
    dialogs.answers.push_back(fixture("bom.csv").string());
    press(".filtre.ice");
    use_built_module();

    EXPECT_TRUE(dialogs.calls.empty());
    ASSERT_EQ(titles(), (Strings{"Eksik Bağımlılık"}));
    const std::string& m = boxes.shown[0].message;
    EXPECT_EQ(boxes.shown[0].icon, "error");
    EXPECT_EQ(std::count(m.begin(), m.end(), '\n'), 1) << m;  // two lines
    EXPECT_NE(m.find("sudo apt-get install liborcus-parser-0.17-0 libfreexl1"), std::string::npos)
        << m;
    EXPECT_FALSE(fs::exists(depo->DOSYA_ADI));

    // With the module back the same button imports.
    boxes.shown.clear();
    import_file(fixture("bom.csv"));
    EXPECT_EQ(titles(), (Strings{"İçe Aktarma Tamamlandı"}));
}

TEST_F(Import, FailedAppendShowsItsBoxOnlyAndKeepsTheList) {
    const std::string before = rdtest::register_text({EXISTING});
    open(before);
    ::chmod(depo->DOSYA_ADI.c_str(), 0444);
    import_file(fixture("libreoffice.xls"));

    ASSERT_EQ(titles(), (Strings{"Yazma Hatası"}));
    EXPECT_EQ(boxes.shown[0].icon, "error");
    EXPECT_EQ(boxes.shown[0].message.rfind("Kayıtlar eklenirken hata oluştu: ", 0), 0u)
        << boxes.shown[0].message;
    // Its one log line, written where the append failed.
    EXPECT_EQ(rdtest::log_now(), "[KAYIT EKLEME HATASI] " +
                                     boxes.shown[0].message.substr(
                                         std::string("Kayıtlar eklenirken hata oluştu: ").size()) +
                                     "\n");
    EXPECT_EQ(register_bytes(), before);
    EXPECT_EQ(shown_rows().size(), 1u);
    EXPECT_EQ(pencere->ogrenci_dict.size(), 4u);   // the rows were seen before the append
    EXPECT_FALSE(fs::exists(depo->yedek.KLASOR));  // no backup of a change that did not happen
}

// The append runs beside the window only where the register reads as it
// is; a register changed meanwhile into one that does not read, or into a
// spreadsheet program's form, gets its box or question on the window's
// thread as before, and nothing is added.
TEST_F(Import, ARegisterThatNeedsABoxIsLeftToTheWindowsThread) {
    std::string noktali_virgul;
    for (std::string_view b : store::BASLIK)
        noktali_virgul += (noktali_virgul.empty() ? "" : ";") + std::string(b);
    struct Durum {
        std::string dosya;
        Strings kutular;
    } durumlar[] = {
        {rdtest::register_text({EXISTING}) + "\xff\r\n", {"CSV Okuma Hatası"}},
        {noktali_virgul + "\r\ne-1;5;Eski\r\n", {"Kayıt Dosyası Biçimi"}},
    };
    open(rdtest::register_text({EXISTING}));
    for (const Durum& d : durumlar) {
        rdtest::write_file(depo->DOSYA_ADI, d.dosya);
        boxes.answers.push_back("no");  // to the question: keep the file as it is
        import_file(fixture("openpyxl.xlsx"));
        EXPECT_EQ(titles(), d.kutular);
        EXPECT_EQ(register_bytes(), d.dosya);
        boxes.shown.clear();
        boxes.answers.clear();
    }
}

TEST_F(Import, FailedCreationShowsTheStoresBoxAlone) {
    open(std::nullopt);
    fs::remove_all(depo->KULLANICI_BELGE);
    import_file(fixture("openpyxl.xlsx"));
    ASSERT_EQ(titles(), (Strings{"Dosya Oluşturma Hatası"}));
    EXPECT_EQ(rdtest::read_file(std::string(store::LOG_ISMI)).rfind("[DOSYA OLUŞTURMA HATASI] ", 0),
              0u);
}

TEST_F(Import, TheRegisterItselfIsAppendedAgainUnderNewIdentifiers) {
    const std::string before =
        rdtest::register_text({EXISTING, {"e-2", "6", "İkinci", "9-B", "02-02-2024"}});
    open(before);
    import_file(depo->DOSYA_ADI);
    EXPECT_EQ(titles(), (Strings{"İçe Aktarma Tamamlandı"}));
    EXPECT_EQ(boxes.shown[0].message, "2 satır eklendi");
    std::vector<store::Kayit> rows = store::csv_coz(register_bytes());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(rows[3].begin() + 1, rows[3].end()),
              std::vector<std::string>(EXISTING.begin() + 1, EXISTING.end()));
    EXPECT_NE(rows[3][0], "e-1");
    EXPECT_EQ(rows[4][2], "İkinci");
    EXPECT_EQ(rows[4][5], "");  // short rows are filled up to eleven fields
    EXPECT_EQ(rows[4].size(), 11u);
}

}  // namespace
}  // namespace iotest
