// SPDX-License-Identifier: GPL-3.0-or-later
// Broken and hostile files through the real import: the main window's
// button, the open dialog answered by the test. Whatever the file, the user
// meets "Dosya Hatası" or a normal import, the program stays, and the
// register keeps its bytes unless rows were imported.
#include <sys/resource.h>

#include <cstring>

#include "../io/io_gui_helpers.h"
#include "support/zip_yazici.h"

namespace iotest {
namespace {

using namespace std::string_literals;
using Strings = std::vector<std::string>;
using HostileImport = IoWindowTest;

const store::Kayit EXISTING{"e-1",         "5", "Eski Kayıt", "9-A", "01-02-2024", "GEÇ GELME", "",
                            "SÖZLÜ UYARI", "1", "",           ""};

long peak_rss_mb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024;
}

std::uint32_t u32(const std::string& s, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

// The legacy workbook with the first sector of its allocation table
// rewritten: each entry names the sector itself (a chain that never ends),
// or a sector far beyond the file's end.
std::string xls_with_broken_chain(bool cycle) {
    std::string x = rdtest::read_file(fixture("libreoffice.xls"));
    const std::size_t sector = std::size_t{1} << (static_cast<unsigned char>(x[0x1E]));
    const std::size_t fat = (u32(x, 0x4C) + 1) * sector;
    for (std::uint32_t i = 0; i < sector / 4; ++i) {
        std::uint32_t v = cycle ? i : 0x00FFFFF0u + i;
        std::memcpy(x.data() + fat + 4 * i, &v, 4);
    }
    return x;
}

std::string bomb(const std::string& part, std::uint64_t bytes = std::uint64_t{1} << 30) {
    hostile::ZipYazici z;
    hostile::kitap_bolumleri(z);
    // 1.1 GB of the part behind a package of a few megabytes.
    if (part == "xl/sharedStrings.xml") {
        z.ekle("xl/worksheets/sheet1.xml",
               hostile::SAYFA_BASI + hostile::satir(1, {"Öğrenci No", "Adı Soyadı"}) +
                   hostile::satir(2, {"1", "Ali"}) + hostile::SAYFA_SONU);
        z.ekle(part, hostile::Tekrar{hostile::METINLER_BASI,
                                     "<si><t>" + std::string(50, 'a') + "</t></si>", "</sst>",
                                     bytes / 64});
    } else {
        z.ekle(part, hostile::Tekrar{hostile::SAYFA_BASI + hostile::satir(1, {"Öğrenci No"}),
                                     "<row><c t=\"inlineStr\"><is><t>1</t></is></c></row>",
                                     hostile::SAYFA_SONU, bytes / 48});
        z.ekle("xl/sharedStrings.xml", hostile::METINLER_BASI + "</sst>");
    }
    return z.bitir();
}

TEST_F(HostileImport, BrokenFilesEndInDosyaHatasiAndChangeNothing) {
    const std::string before = rdtest::register_text({EXISTING});
    open(before);
    const std::string whole = rdtest::read_file(fixture("libreoffice.xlsx"));
    hostile::ZipYazici not_workbook;
    not_workbook.ekle("belge.txt", "Bu bir çalışma kitabı değil.");
    hostile::ZipYazici no_sheet;
    hostile::kitap_bolumleri(no_sheet);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"kesik.xlsx", whole.substr(0, whole.size() / 2)},
        {"kesik_son.xlsx", whole.substr(0, whole.size() - 30)},
        {"zip.xlsx", not_workbook.bitir()},
        {"zip_uzantisiz", not_workbook.bitir()},
        {"sayfasiz.xlsx", no_sheet.bitir()},
        {"dongu.xls", xls_with_broken_chain(true)},
        {"disarida.xls", xls_with_broken_chain(false)},
        {"dongu_uzantisiz", xls_with_broken_chain(true)},
        {"imza.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(4096, 'x')},
        {"bos.xlsx", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path f = dir.path() / c.name;
        rdtest::write_file(f, c.bytes);
        boxes.shown.clear();
        import_file(f);
        ASSERT_EQ(titles(), (Strings{"Dosya Hatası"}));
        EXPECT_EQ(boxes.shown[0].icon, "error");
        EXPECT_EQ(boxes.shown[0].message.rfind("Dosya okunamadı: ", 0), 0u);
        EXPECT_GT(boxes.shown[0].message.size(), std::strlen("Dosya okunamadı: "));
        EXPECT_EQ(register_bytes(), before);
        EXPECT_EQ(column(0), (Strings{"e-1"}));
    }
}

// A package of a few megabytes whose shared strings or sheet unpack to over
// a gigabyte is refused before it is unpacked.
TEST_F(HostileImport, DecompressionBombIsRefusedWithinBoundedMemory) {
    const std::string before = rdtest::register_text({EXISTING});
    open(before);
    for (const std::string part : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
        SCOPED_TRACE(part);
        fs::path f = dir.path() / "bomba.xlsx";
        {
            std::string b = bomb(part);
            ASSERT_LT(b.size(), 8u << 20);
            rdtest::write_file(f, b);
        }
        boxes.shown.clear();
        const long peak_before = peak_rss_mb();
        import_file(f);
        const long grown = peak_rss_mb() - peak_before;
        ASSERT_EQ(titles(), (Strings{"Dosya Hatası"}));
        EXPECT_NE(boxes.shown[0].message.find("çok büyük"), std::string::npos)
            << boxes.shown[0].message;
        EXPECT_LT(grown, 300) << "the import's peak memory grew by " << grown << " MB";
        EXPECT_EQ(register_bytes(), before);
    }
    // A sheet of a quarter gigabyte of tiny rows: millions of records the
    // user never meant, refused by the size its package states.
    fs::path f = dir.path() / "ceyrek.xlsx";
    rdtest::write_file(f, bomb("xl/worksheets/sheet1.xml", 250ull << 20));
    boxes.shown.clear();
    import_file(f);
    ASSERT_EQ(titles(), (Strings{"Dosya Hatası"}));
    EXPECT_NE(boxes.shown[0].message.find("açıldığında çok büyük (255 MB); en çok 192 MB"),
              std::string::npos)
        << boxes.shown[0].message;
    EXPECT_EQ(register_bytes(), before);
}

// A NUL byte is a character of UTF-8 like any other: it travels into the
// register and back to the list, and nothing after it is lost.
TEST_F(HostileImport, CsvWithNulByteImportsTheWholeText) {
    open(rdtest::register_text({EXISTING}));
    fs::path f = dir.path() / "nul.csv";
    rdtest::write_file(f, "Öğrenci No,Adı Soyadı,Açıklama\n7,Al\0i,son\0\n"s);
    import_confirmed(f);
    ASSERT_EQ(titles(), (Strings{"İçe Aktarma Tamamlandı"}));
    std::vector<store::Kayit> rows = store::csv_coz(register_bytes());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2][2], "Al\0i"s);
    EXPECT_EQ(rows[2][6], "son\0"s);
    EXPECT_EQ(column(2), (Strings{"Eski Kayıt", "Al\0i"s}));
    EXPECT_EQ(pencere->ogrenci_dict.at("7").adi_soyadi, "Al\0i"s);
}

// 100,000 blank lines are no data: no row to add, the register untouched.
TEST_F(HostileImport, CsvOfBlankLinesAddsNothing) {
    const std::string before = rdtest::register_text({EXISTING});
    open(before);
    fs::path f = dir.path() / "bos_satirlar.csv";
    rdtest::write_file(f, "Öğrenci No,Adı Soyadı\n" + std::string(100000, '\n') + "\r\n,\n");
    import_confirmed(f);
    EXPECT_EQ(titles(), (Strings{"Veri Yok"}));
    EXPECT_EQ(register_bytes(), before);
}

// Import and export through paths that break naive quoting, under a data
// folder whose own path does the same.
TEST_F(HostileImport, PathsWithSpacesQuotesBracketsAndTurkishLetters) {
    const std::string odd = "ev [exec touch x] {a} \"b\" 'c' $HOME ${x} \\ %s%n ; `ls` şğİı";
    fs::path home = dir.path() / odd;
    fs::create_directories(home);
    fs::path data = store::veri_klasoru_belirle(home).yol;
    ASSERT_EQ(data, home / "Documents" / "KUVRA Rudodedi");
    rdtest::write_file(data / store::DOSYA_ISMI, rdtest::register_text({EXISTING}));
    kutular = std::make_unique<ui::TkKutular>(rdtest::tcl());
    depo = std::make_unique<store::Depo>(data, *kutular);
    depo->bugun = [] { return std::string("05-03-2024"); };
    pencere = std::make_unique<ui::AnaPencere>(ui::AnaPencere{rdtest::tcl(), *depo, {}, {}});
    pencere->kur();
    pencere->komutlar.ice_aktar = [this] { aktarim::excelden_aktar(*pencere); };
    pencere->komutlar.disa_aktar = [this] { aktarim::verileri_disa_aktar(*pencere); };
    rdtest::tcl().call({"update"});
    ASSERT_EQ(column(0), (Strings{"e-1"}));

    fs::path folder = dir.path() / ("içe [aktar] {x} \"y\" 'z' $a" + std::string(" %n"));
    fs::create_directories(folder);
    const fs::path csv = folder / "Liste [1] {2} \"3\" $x.csv";
    rdtest::write_file(csv, "Öğrenci No,Adı Soyadı\n12,Ayşe Öz\n");
    const fs::path xlsx = folder / "Kitap 'ş' [exec].XLSX";
    rdtest::write_file(xlsx, hostile::kucuk_kitap({{"Öğrenci No", "Adı Soyadı"}, {"13", "Ümit"}}));
    import_confirmed(csv);
    import_confirmed(xlsx);
    EXPECT_EQ(titles(), (Strings{"İçe Aktarma Tamamlandı", "İçe Aktarma Tamamlandı"}));
    EXPECT_EQ(column(2), (Strings{"Eski Kayıt", "Ayşe Öz", "Ümit"}));

    const fs::path out = folder / "dışa [aktar] $x {y} \"z\".csv";
    dialogs.answers.push_back(out.string());
    boxes.shown.clear();
    press(".filtre.disa");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(rdtest::read_file(out), register_bytes());
    EXPECT_FALSE(fs::exists(dir.path() / "x"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "x"));
}

}  // namespace
}  // namespace iotest
