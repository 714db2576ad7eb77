// SPDX-License-Identifier: GPL-3.0-or-later
// The table readers on files of real writers, through the loaded module.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "io/ice_aktarma.h"
#include "io/okuyucu/biff.h"
#include "io/okuyucu_modulu.h"
#include "platform/dosya.h"
#include "support/io_test_helpers.h"
#include "support/test_support.h"

namespace {

using io::Hucre;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

class Readers : public iotest::BuiltModuleTest {
  protected:
    io::OkumaSonucu read(const fs::path& p) { return io::tablo_oku(p.string(), *modul); }

    // Every cell as its text, a date cell as "date:" and its text, a missing
    // one as "-".
    static std::vector<Strings> cells(const io::Tablo& t) {
        std::vector<Strings> out;
        for (std::size_t r = 0; r < t.satir_sayisi(); ++r) {
            Strings row;
            for (std::size_t k = 0; k < t.genislik(); ++k) {
                const Hucre& h = t.hucre(r, k);
                row.push_back(h.tur == Hucre::Tur::yok     ? "-"
                              : h.tur == Hucre::Tur::tarih ? "date:" + std::string(h.metin)
                                                           : std::string(h.metin));
            }
            out.push_back(row);
        }
        return out;
    }

    rdtest::TempDir dir;
};

const Strings HEADERS{"ID",       "Öğrenci No", "Adı Soyadı", "Sınıf",    "Tarih",   "Olay Tipi",
                      "Açıklama", "İşlem",      "1. Uyarı",   "2. Uyarı", "3. Uyarı"};

// What the fixture script wrote, as every workbook reader must give it back.
const std::vector<Strings> WORKBOOK_ROWS{
    {"x-1", "1234", "Ali Yılmaz", "9-A", "date:2024-03-05", "GEÇ GELME", "Derse geç kaldı",
     "SÖZLÜ UYARI", "1", "-", "-"},
    {"x-2", "0456", "Ayşe Kaya", "10-B", "date:2024-03-06 10:00:00", "KILIK-KIYAFET",
     "Satır bir\nSatır iki", "VELİ GÖRÜŞMESİ", "1", "1", "-"},
    {"x-3", "789", "Mehmet Öz", "11-C", "07.03.2024", "DİĞER", "Virgül, ve \"tırnak\"",
     "DİĞER: not", "x", "-", "-"},
    {"x-4", "1001", "Zeynep Çelik", "12.5", "date:2024-03-08 14:30:15", "KAVGA", "-",
     "UZAKLAŞTIRMA", "-", "-", "1"},
};

TEST_F(Readers, WorkbooksOfTwoWritersAndTheLegacyFormat) {
    for (const char* name : {"openpyxl.xlsx", "libreoffice.xlsx", "libreoffice.xls"}) {
        io::OkumaSonucu s = read(iotest::fixture(name));
        ASSERT_FALSE(s.basarisiz) << name << ": " << s.hata;
        EXPECT_EQ(s.tablo.kolonlar, HEADERS) << name;
        EXPECT_EQ(cells(s.tablo), WORKBOOK_ROWS) << name;
    }
}

// The workbook stream read without FreeXL, as the reader does when FreeXL
// opens a workbook but gives no handle for it, gives the same table; and
// the formula results it stores are there, which FreeXL gives as empty.
TEST_F(Readers, TheWorkbookStreamReadsAsFreeXlReadsIt) {
    for (const char* name : {"libreoffice.xls", "formul.xls"}) {
        const std::string bytes = rdtest::read_file(iotest::fixture(name));
        const io::okuyucu::XlsFormulleri sheet = io::okuyucu::xls_formulleri(
            std::vector<unsigned char>(bytes.begin(), bytes.end()), true);
        io::Tablo own;
        io::okuyucu::tabloyu_kur(sheet, own);
        io::OkumaSonucu s = read(iotest::fixture(name));
        ASSERT_FALSE(s.basarisiz) << name << ": " << s.hata;
        EXPECT_EQ(own.kolonlar, s.tablo.kolonlar) << name;
        EXPECT_EQ(cells(own), cells(s.tablo)) << name;
    }
    io::OkumaSonucu f = read(iotest::fixture("formul.xls"));
    ASSERT_EQ(f.tablo.satir_sayisi(), 3u);
    EXPECT_EQ(cells(f.tablo)[2],
              (Strings{"1004", "Şükrü Öztürk", "9-A", "date:2024-03-04", "GEÇ GELME",
                       "Formüllü satır", "UYARI", "1", "-", "-", "Şükrü", "Öztürk", "1"}));
    EXPECT_EQ(cells(f.tablo)[1][7], "");  // a formula whose result is the empty text
    // Damaged compound documents give nothing, not even a sheet's name.
    const std::string x = rdtest::read_file(iotest::fixture("formul.xls"));
    for (std::size_t cut : {std::size_t{0}, std::size_t{100}, std::size_t{600}, x.size() / 2}) {
        const io::okuyucu::XlsFormulleri d = io::okuyucu::xls_formulleri(
            std::vector<unsigned char>(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(cut)),
            true);
        EXPECT_TRUE(d.ilk_sayfa.empty() && d.hucreler.empty()) << cut;
    }
}

TEST_F(Readers, WorkbookImportGivesRegisterRecords) {
    io::OkumaSonucu s = read(iotest::fixture("libreoffice.xlsx"));
    ASSERT_FALSE(s.basarisiz) << s.hata;
    store::OgrenciDict dict;
    io::Aktarim a = io::satirlari_aktar(
        s.tablo, io::kolon_haritasi_coz(s.tablo.kolonlar), dict,
        [] { return std::string("01-01-2030"); }, [] { return std::string("yeni"); });
    std::vector<store::Kayit> rows = store::csv_coz(a.yeni_satirlar);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1],
              (store::Kayit{"yeni", "0456", "Ayşe Kaya", "10-B", "06-03-2024", "KILIK-KIYAFET",
                            "Satır bir\nSatır iki", "VELİ GÖRÜŞMESİ", "1", "1", ""}));
    EXPECT_EQ(rows[2][4], "07-03-2024");
    EXPECT_EQ(dict.at("1234").adi_soyadi, "Ali Yılmaz");
}

// Written by hand: the first sheet stored as sheet2.xml behind a relative
// target with "..", prefixed elements, rich-text and phonetic runs, the 1904
// system, an escaped custom date code, a boolean, an error, a formula's
// text, cells and rows without references, a styled but empty row.
TEST_F(Readers, PackagePartsAsTheStandardAllows) {
    io::OkumaSonucu s = read(iotest::fixture("elle.xlsx"));
    ASSERT_FALSE(s.basarisiz) << s.hata;
    EXPECT_EQ(s.tablo.kolonlar, (Strings{"ÖĞRENCİ NO", "Ad Soyad", "Tarih", "Uyarı"}));
    EXPECT_EQ(cells(s.tablo), (std::vector<Strings>{
                                  {"42", "Ali & Veli\r", "date:2024-03-05", "1"},
                                  {"7", "formül", "date:2024-03-05 10:00:00", "-"},
                                  {"-3.25", "Zeynep", "date:2024-03-05 10:00:00", "-"},
                              }));
}

TEST_F(Readers, CsvWithByteOrderMarkAndExtensionInCapitals) {
    fs::path upper = dir.path() / u8"LİSTE.CSV";
    fs::copy_file(iotest::fixture("bom.csv"), upper);
    for (const fs::path& p : {iotest::fixture("bom.csv"), upper}) {
        io::OkumaSonucu s = read(p);
        ASSERT_FALSE(s.basarisiz) << s.hata;
        EXPECT_EQ(s.tablo.kolonlar, HEADERS);
        ASSERT_EQ(s.tablo.satir_sayisi(), 4u);
        EXPECT_EQ(cells(s.tablo)[1][6], "Satır bir\nSatır iki");
        EXPECT_EQ(cells(s.tablo)[0][4], "05-03-2024");
        EXPECT_EQ(cells(s.tablo)[3][7], "UZAKLAŞTIRMA");
    }
}

const Strings TR_HEADERS{"ÖĞRENCİ NO", "ADI SOYADI", "SINIF",    "TARİH",    "OLAY TİPİ",
                         "AÇIKLAMA",   "İŞLEM",      "1. UYARI", "2. UYARI", "3. UYARI"};

// A list saved by LibreOffice under Turkish settings: ";" between fields,
// Windows-1254 text, a quoted field holding a ";".
TEST_F(Readers, SemicolonCsvInWindows1254) {
    io::OkumaSonucu s = read(iotest::fixture("libreoffice_tr.csv"));
    ASSERT_FALSE(s.basarisiz) << s.hata;
    EXPECT_EQ(s.tablo.kolonlar, TR_HEADERS);
    ASSERT_EQ(s.tablo.satir_sayisi(), 4u);
    std::vector<Strings> c = cells(s.tablo);
    EXPECT_EQ(c[0], (Strings{"101", "IŞIK YILMAZ", "9-A", "05.03.2024 10:00", "GEÇ GELME",
                             "Saat 10'da geldi; ders başlamıştı", "UYARI", "x", "", ""}));
    EXPECT_EQ(c[1][1], "ŞAHİN ÇELİK");
    EXPECT_EQ(c[2][1], "Ayşe Işıklı");
    EXPECT_EQ(c[3][9], "1");

    // The older comma-separated Windows-1254 file reads as well.
    s = read(iotest::fixture("cp1254.csv"));
    ASSERT_FALSE(s.basarisiz) << s.hata;
    EXPECT_EQ(s.tablo.kolonlar, HEADERS);
    ASSERT_EQ(s.tablo.satir_sayisi(), 4u);
    EXPECT_EQ(cells(s.tablo)[0][2], "Ali Yılmaz");
    EXPECT_EQ(cells(s.tablo)[1][6], "Satır bir\nSatır iki");

    // The workbook the CSV was saved from.
    s = read(iotest::fixture("turkce_basliklar.xlsx"));
    ASSERT_FALSE(s.basarisiz) << s.hata;
    EXPECT_EQ(s.tablo.kolonlar, TR_HEADERS);
    EXPECT_EQ(cells(s.tablo)[0][3], "date:2024-03-05 10:00:00");
    EXPECT_EQ(cells(s.tablo)[1][3], "06-03-2024 10:00");
}

TEST(CsvSeparator, SemicolonOnlyWhenTheHeaderRowHasNoComma) {
    const std::pair<std::string_view, char> cases[] = {
        {"Öğrenci No;Adı Soyadı\r\n1;Ali", ';'},
        {"a;b\n1,2;3", ';'},
        {"a,b;c\n", ','},
        {"Öğrenci No,Adı Soyadı\n1;2", ','},
        {"a\n;b", ','},  // only the header row counts
        {"tek\n", ','},
        {"", ','},
    };
    for (const auto& [text, sep] : cases) EXPECT_EQ(io::csv_ayirici(text), sep) << text;
    io::Tablo t = io::csv_tablosu("A;\"B;C\";D\n1;\"x\"\"y\";3\n");
    EXPECT_EQ(t.kolonlar, (Strings{"A", "B;C", "D"}));
    EXPECT_EQ(t.hucre(0, 1).metin, "x\"y");
}

TEST_F(Readers, ExportedRegisterReadsBackAsItsRows) {
    const std::vector<store::Kayit> rows{
        {"id", "1", "A, B", "9", "05-03-2024", "T", "x\ny", "", "1"}, {}};
    rdtest::write_file(dir.path() / "kopya.csv", rdtest::register_text(rows));
    io::OkumaSonucu s = read(dir.path() / "kopya.csv");
    ASSERT_FALSE(s.basarisiz) << s.hata;
    EXPECT_EQ(s.tablo.kolonlar, HEADERS);
    EXPECT_EQ(cells(s.tablo),
              (std::vector<Strings>{
                  {"id", "1", "A, B", "9", "05-03-2024", "T", "x\ny", "", "1", "-", "-"},
                  {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"},
              }));
}

struct FailCase {
    fs::path path;
    std::string message_part;
};

TEST_F(Readers, FilesThatAreNoTableFailWithAReason) {
    fs::path empty_xlsx = dir.path() / "bos.xlsx";
    rdtest::write_file(empty_xlsx, "");
    fs::path named_xls = dir.path() / "aslinda_xlsx.xls";
    fs::copy_file(iotest::fixture("openpyxl.xlsx"), named_xls);
    fs::path noext = dir.path() / "uzantisiz";
    rdtest::write_file(noext, "Öğrenci No,Adı Soyadı\r\n1,Ali\r\n");
    fs::path folder = dir.path() / "klasor.xlsx";
    fs::create_directory(folder);
    // Neither UTF-8 nor Windows-1254, which has no character for 0x81.
    fs::path no_text = dir.path() / "ikili.csv";
    rdtest::write_file(no_text, "Öğrenci No,Adı Soyadı\r\n1,\x81\xff\r\n");
    const FailCase cases[] = {
        {iotest::fixture("kesik.xlsx"), "bozuk"},
        {iotest::fixture("csv_icerikli.txt"), "çalışma kitabı değil"},
        {no_text, "UTF-8"},
        // A workbook text in Latin-1 would make the register unreadable.
        {iotest::fixture("latin1.xlsx"), "UTF-8"},
        {empty_xlsx, "bozuk"},
        {named_xls, ".xls"},
        {noext, "çalışma kitabı değil"},
        {dir.path() / "yok.xlsx", store::hata_nedeni(platform::kod::yok)},
        {dir.path() / "yok.xls", store::hata_nedeni(platform::kod::yok)},
        {dir.path() / "yok.csv", store::hata_nedeni(platform::kod::yok)},
        {folder, store::hata_nedeni(platform::kod::klasor)},
    };
    for (const auto& c : cases) {
        io::OkumaSonucu s = read(c.path);
        EXPECT_TRUE(s.basarisiz) << c.path;
        EXPECT_NE(s.hata.find(c.message_part), std::string::npos) << c.path << ": " << s.hata;
        EXPECT_EQ(s.tablo.genislik(), 0u);
    }
}

TEST_F(Readers, ContentSettlesTheFormatOfOtherExtensions) {
    fs::path a = dir.path() / "liste.dat";
    fs::copy_file(iotest::fixture("openpyxl.xlsx"), a);
    fs::path b = dir.path() / "eski";
    fs::copy_file(iotest::fixture("libreoffice.xls"), b);
    for (const fs::path& p : {a, b}) {
        io::OkumaSonucu s = read(p);
        ASSERT_FALSE(s.basarisiz) << p << ": " << s.hata;
        EXPECT_EQ(cells(s.tablo), WORKBOOK_ROWS) << p;
    }
}

// A damaged workbook must end in a reason, never in a crash: every cut and
// a run of flipped bytes of each kind of file.
TEST_F(Readers, DamagedWorkbooksFailCleanly) {
    for (const char* name : {"openpyxl.xlsx", "libreoffice.xlsx", "elle.xlsx", "libreoffice.xls"}) {
        const std::string data = rdtest::read_file(iotest::fixture(name));
        const fs::path p = dir.path() / name;
        for (std::size_t cut = 0; cut < data.size(); cut += 61) {
            rdtest::write_file(p, data.substr(0, cut));
            io::OkumaSonucu s = read(p);
            EXPECT_TRUE(!s.basarisiz || !s.hata.empty()) << name << " cut at " << cut;
        }
        unsigned seed = 5;
        for (int round = 0; round < 200; ++round) {
            std::string bad = data;
            for (int k = 0; k < 4; ++k) {
                seed = seed * 1103515245u + 12345u;
                bad[(seed >> 8) % bad.size()] ^= static_cast<char>(1 + (seed >> 24) % 255);
            }
            rdtest::write_file(p, bad);
            io::OkumaSonucu s = read(p);
            EXPECT_TRUE(!s.basarisiz || !s.hata.empty()) << name << " round " << round;
        }
    }
}

TEST(ReaderModule, MissingModuleIsReportedAndFoundAgain) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the readers are linked into the program: no module to miss";
#endif
    rdtest::TempDir empty;
    io::okuyucu_klasorleri_ayarla({empty.path()});
    io::OkuyucuModulu m = io::tablo_okuyucu();
    EXPECT_EQ(m.arayuz, nullptr);
    EXPECT_NE(m.neden.find("rudodedi-tablo.so: dosya yok"), std::string::npos) << m.neden;

    // A file by the module's name that is no module is no module either.
    rdtest::write_file(empty.path() / io::MODUL_ADI, "bu bir modül değil");
    m = io::tablo_okuyucu();
    EXPECT_EQ(m.arayuz, nullptr);
    EXPECT_NE(m.neden.find("rudodedi-tablo.so"), std::string::npos) << m.neden;

    // Relative folders are never searched: they would name the working directory.
    fs::create_directory(empty.path() / "rel");
    fs::copy_file(iotest::module_folder() / io::MODUL_ADI, empty.path() / "rel" / io::MODUL_ADI);
    io::okuyucu_klasorleri_ayarla({"rel"});
    EXPECT_EQ(io::tablo_okuyucu().arayuz, nullptr);

    // The second folder is searched when the first has no module.
    io::okuyucu_klasorleri_ayarla({empty.path() / "yok", iotest::module_folder()});
    EXPECT_NE(io::tablo_okuyucu().arayuz, nullptr);
}

}  // namespace
