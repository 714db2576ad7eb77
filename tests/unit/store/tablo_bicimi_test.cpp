// SPDX-License-Identifier: GPL-3.0-or-later
// A register saved by a spreadsheet program (";" or tab between fields,
// Windows-1254, a byte-order mark, LF line ends) is recognised, and turned
// back into the register's form only when the user says yes.
#include <gtest/gtest.h>

#include "store/depo.h"
#include "store/dosya.h"
#include "support/test_support.h"

namespace rdtest {
namespace {

namespace fs = std::filesystem;
using Kayitlar = std::vector<store::Kayit>;

// The first record's seventh field holds a ";", a line feed and double quotes, so it has to be
// quoted under each separator used below. The Turkish letters make the encoding matter, and the
// empty fields at the row ends show whether trailing separators survive the round trip.
const Kayitlar RECORDS{
    {"r-1", "12", "Ayşe Öztürk", "9-A", "05-03-2024", "GEÇ GELME", "iki; satır\nçift \"tırnak\"",
     "SÖZLÜ UYARI", "1", "", ""},
    {"r-2", "13", "İsmail Çağ", "10-B", "06-03-2024", "DİĞER", "", "", "", "1", ""}};

// UTF-8 Turkish letters as Windows-1254 bytes.
std::string to_cp1254(std::string_view s) {
    // Each key is two bytes in UTF-8 and none begins another, so the order of the pairs has no
    // effect on the result.
    static const std::vector<std::pair<std::string, char>> map{
        {"ğ", '\xF0'}, {"Ğ", '\xD0'}, {"ı", '\xFD'}, {"İ", '\xDD'}, {"ş", '\xFE'}, {"Ş", '\xDE'},
        {"ö", '\xF6'}, {"Ö", '\xD6'}, {"ü", '\xFC'}, {"Ü", '\xDC'}, {"ç", '\xE7'}, {"Ç", '\xC7'}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool done = false;
        for (const auto& [u, c] : map)
            if (s.substr(i, u.size()) == u) {
                out += c;
                i += u.size();
                done = true;
                break;
            }
        // A byte that starts no listed letter is copied as it is, so ASCII text, separators and
        // quotes pass unchanged. For "aş" the "a" is copied alone, then the two bytes of "ş"
        // become the single byte FE.
        if (!done) out += s[i++];
    }
    return out;
}

// The register as a spreadsheet program saves it: quoted where needed,
// fields joined by sep, rows ended by eol.
std::string saved_by_spreadsheet(char sep, bool cp1254, bool bom, const std::string& eol) {
    std::string out = bom ? "\xEF\xBB\xBF" : "";
    auto row = [&](const store::Kayit& k) {
        for (std::size_t i = 0; i < k.size(); ++i) {
            const std::string& f = k[i];
            if (i) out += sep;
            // A field is quoted only when it holds a quote, a line feed or the separator in use.
            // Inside, each quote is doubled, so çift "tırnak" is written as çift ""tırnak"".
            if (f.find_first_of(std::string("\"\n") + sep) != std::string::npos) {
                out += '"';
                for (char c : f) out += c == '"' ? std::string("\"\"") : std::string(1, c);
                out += '"';
            } else {
                out += f;
            }
        }
        // Only the row ending varies with eol: a line feed inside a field stays a bare LF even in
        // the CR LF forms, and must come back that way to equal RECORDS.
        out += eol;
    };
    row(store::Kayit(store::BASLIK.begin(), store::BASLIK.end()));
    for (const auto& k : RECORDS) row(k);
    return cp1254 ? to_cp1254(out) : out;
}

struct Form {
    const char* name;
    std::string content;
    char sep;
    bool cp1254;
    const char* described;
};

std::vector<Form> forms() {
    return {
        {"; UTF-8 BOM LF", saved_by_spreadsheet(';', false, true, "\n"), ';', false,
         "noktalı virgülle ayrılmış"},
        {"; Windows-1254 CR LF", saved_by_spreadsheet(';', true, false, "\r\n"), ';', true,
         "noktalı virgülle ayrılmış, Windows-1254 kodlamalı"},
        {"tab UTF-8", saved_by_spreadsheet('\t', false, false, "\r\n"), '\t', false,
         "sekmeyle ayrılmış"},
        {", Windows-1254 LF", saved_by_spreadsheet(',', true, false, "\n"), ',', true,
         "virgülle ayrılmış, Windows-1254 kodlamalı"},
    };
}

TEST(SpreadsheetForm, RecognisedFromTheFirstRow) {
    for (const Form& f : forms()) {
        SCOPED_TRACE(f.name);
        std::optional<store::TabloBicimi> b = store::tablo_programi_bicimi(f.content);
        ASSERT_TRUE(b.has_value());
        EXPECT_EQ(b->ayirici, f.sep);
        EXPECT_EQ(b->cp1254, f.cp1254);
        EXPECT_EQ(b->tarif(), f.described);
        EXPECT_EQ(store::tablo_programindan_kayitlar(f.content, *b), RECORDS);
    }
    // Not one: the register's own form, with or without a BOM; a headerless
    // file; a ";" file whose first row is no header.
    for (const std::string& other :
         {register_text(RECORDS), "\xEF\xBB\xBF" + register_text(RECORDS), std::string("1;2;3\r\n"),
          std::string(""), to_cp1254("Öğrenci;Adı\r\n")})
        EXPECT_FALSE(store::tablo_programi_bicimi(other).has_value()) << other;
}

class Conversion : public ::testing::Test {
  protected:
    // The body runs after the members are built, so depo is constructed before the folder exists;
    // the folder is there by the time a test writes the register.
    Conversion() { fs::create_directory(data); }
    // Finds the kept copies by name prefix. rfind from position 0 matches only at the start, and
    // the register itself, which lacks ".yedek-", is not counted.
    std::vector<fs::path> copies() {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename().string().rfind("rudodedi_kayitlari.csv.yedek-", 0) == 0)
                out.push_back(e.path());
        return out;
    }
    // Members are built in this order: data needs dir, and depo takes data and boxes, so moving
    // one above its source would use it before construction.
    TempDir dir;
    fs::path data = dir.path() / "veri";
    RecordingBoxes boxes;
    store::Depo depo{data, boxes};
};

TEST_F(Conversion, YesKeepsTheFileAsItWasAndRewritesTheRegister) {
    for (const Form& f : forms()) {
        SCOPED_TRACE(f.name);
        // Copies from the previous form are removed so that the single copy counted below belongs
        // to this one.
        for (const auto& c : copies()) fs::remove(c);
        write_file(depo.DOSYA_ADI, f.content);
        set_mode(depo.DOSYA_ADI, 0640);
        boxes.shown.clear();
        boxes.answers = {"yes"};
        store::Okuma o = depo.verileri_oku();
        EXPECT_FALSE(o.basarisiz);
        EXPECT_EQ(o.kayitlar, RECORDS);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].icon, "question");
        EXPECT_EQ(boxes.shown[0].title, "Kayıt Dosyası Biçimi");
        EXPECT_EQ(boxes.shown[0].message,
                  std::string("Kayıt dosyası bir tablo programında kaydedilmiş görünüyor (") +
                      f.described +
                      "). Programın biçimine dönüştürülsün mü? Dosyanın şimdiki hali yedek "
                      "olarak saklanır.");
        EXPECT_EQ(read_file(depo.DOSYA_ADI), register_text(RECORDS));
        std::vector<fs::path> kept = copies();
        ASSERT_EQ(kept.size(), 1u);
        // The copy must hold the original bytes, with their separator, encoding and any byte-order
        // mark.
        EXPECT_EQ(read_file(kept[0]), f.content);
        // rudodedi_kayitlari.csv.yedek-YYYYMMDD-HHMMSS
        EXPECT_EQ(kept[0].filename().string().size(),
                  std::string("rudodedi_kayitlari.csv.yedek-").size() + 15);
        // The next read asks nothing.
        EXPECT_EQ(depo.verileri_oku().kayitlar, RECORDS);
        EXPECT_EQ(boxes.shown.size(), 1u);
    }
}

TEST_F(Conversion, NoWritesNothingAndTheRegisterDoesNotRead) {
    for (const Form& f : forms()) {
        SCOPED_TRACE(f.name);
        write_file(depo.DOSYA_ADI, f.content);
        boxes.shown.clear();
        // The log is compared whole below, so the previous form's entry has to go first.
        fs::remove("hata_log.txt");
        // No answer was set in this test, and the read is expected to treat that as a refusal: it
        // fails and returns no records.
        store::Okuma o = depo.verileri_oku();
        EXPECT_TRUE(o.basarisiz);
        EXPECT_TRUE(o.kayitlar.empty());
        ASSERT_EQ(boxes.shown.size(), 1u);  // the question alone
        EXPECT_EQ(boxes.shown[0].title, "Kayıt Dosyası Biçimi");
        EXPECT_EQ(log_text(),
                  "[CSV OKUMA HATASI] tablo programının biçiminde, "
                  "dönüştürülmedi: '" +
                      depo.DOSYA_ADI.string() + "'\n");
        // Nothing may be appended or written over it either.
        EXPECT_FALSE(depo.kayit_ekle_veritabani(new_record("7", "x", "", "", "", "")));
        // The callback returns true, so the false result cannot come from it; the call itself has
        // to refuse.
        EXPECT_FALSE(depo.oku_degistir_yaz([](Kayitlar&) { return true; }));
        EXPECT_EQ(read_file(depo.DOSYA_ADI), f.content);
        EXPECT_TRUE(copies().empty());
    }
}

}  // namespace
}  // namespace rdtest
