// SPDX-License-Identifier: GPL-3.0-or-later
// Rows into records: cleaning, the skip rules, the counts and the student
// directory.
#include <gtest/gtest.h>

#include "io/ice_aktarma.h"

namespace {

using io::KolonHaritasi;
using Strings = std::vector<std::string>;

// A table from texts; "\x01" stands for a missing cell.
io::Tablo table(const Strings& headers, const std::vector<Strings>& rows) {
    io::Tablo t;
    t.kolonlar = headers;
    for (const auto& r : rows) {
        // Cells go into the row added last, so the row must exist before its texts. A cell passed
        // over here is absent, which the reader keeps apart from an empty text.
        t.satir_ekle();
        for (std::size_t i = 0; i < r.size(); ++i)
            if (r[i] != "\x01") t.yazi_koy(i, r[i]);
    }
    return t;
}

// What one import leaves behind: the counts and CSV text, the student directory after the run, and
// the records parsed again so that tests can compare fields.
struct Result {
    io::Aktarim a;
    store::OgrenciDict dict;
    std::vector<store::Kayit> rows;  // the new records read back from their CSV form
};

// Runs a table through column resolution and the import with a fixed day and counted ids, so the
// results are predictable: a record without a usable date gets 01-01-2030 and the first record is
// id-1. The directory comes in by value and the import updates the copy held in the result, so the
// caller's own stays as it was.
Result import(const io::Tablo& t, store::OgrenciDict dict = {}) {
    int n = 0;
    Result r;
    r.dict = std::move(dict);
    r.a = io::satirlari_aktar(
        t, io::kolon_haritasi_coz(t.kolonlar), r.dict, [] { return std::string("01-01-2030"); },
        [&] { return "id-" + std::to_string(++n); });
    // When a field could not be written, the text is not parsed and rows stays empty; such a test
    // must look at yazilamayan_alan instead.
    if (r.a.yazilamayan_alan.empty()) r.rows = store::csv_coz(r.a.yeni_satirlar);
    return r;
}

const std::string MISSING = "\x01";

// The columns stand in another order than the register's, so each value must travel by its heading
// and not by its position. The file's own ID is dropped for a new one. Blanks at both ends go, the
// no-break space included, while the line break and the space inside the description stay.
TEST(ImportRows, RecordFieldsInRegisterOrder) {
    Result r = import(table({"3. Uyarı", "Tarih", "Öğrenci No", "Adı Soyadı", "Sınıf", "Olay Tipi",
                             "Açıklama", "İşlem", "1. Uyarı", "2. Uyarı", "ID"},
                            {{"x", " 5.3.2024 ", " 12 ", "\u00A0Ali Veli\n", "9-A", "BAŞKA TİP",
                              "satır 1\n satır 2 ", "  ", "1", "evet", "eski-id"}}));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0], (store::Kayit{"id-1", "12", "Ali Veli", "9-A", "05-03-2024", "BAŞKA TİP",
                                       "satır 1\n satır 2", "", "1", "evet", "x"}));
    EXPECT_EQ(r.a.eklendi, 1);
    EXPECT_EQ(r.a.hatali, 0);
}

TEST(ImportRows, MissingTargetsGiveEmptyTextsAndToday) {
    Result r = import(table({"Öğrenci No", "Ad Soyad"}, {{"7", "Can"}}));
    EXPECT_EQ(r.rows.at(0),
              (store::Kayit{"id-1", "7", "Can", "", "01-01-2030", "", "", "", "", "", ""}));
}

TEST(ImportRows, SkipRulesAndCounts) {
    Result r = import(table({"Öğrenci No", "Adı Soyadı", "Sınıf"},
                            {
                                {"Öğrenci No", "Adı Soyadı", "x"},    // the header again: skipped
                                {"ÖĞRENCI NO", "ADı SOYADı", "x"},    // lower-cases to it: skipped
                                {"ÖĞRENCİ NO", "ADI SOYADI", "9-A"},  // dotted i stays: a record
                                {"öğrenci no", "Ali", "9-A"},         // one of the two: a record
                                {"", "", "9-A"},                      // no number, no name: skipped
                                {" \t", "\u00A0", "9-A"},             // blank counts as empty
                                {MISSING, MISSING, MISSING},          // nothing at all
                                {"15", "", "10-B"},                   // number alone: a record
                                {"", "Ayşe", "11-C"},                 // name alone: a record
                            }));
    EXPECT_EQ(r.a.eklendi, 4);
    EXPECT_EQ(r.a.hatali, 5);
    Strings numbers;
    for (const auto& k : r.rows) numbers.push_back(k[1]);
    // The five skipped rows are two repeated headers and three without number and name. The last
    // record has an empty number because its name alone was enough to keep it.
    EXPECT_EQ(numbers, (Strings{"ÖĞRENCİ NO", "öğrenci no", "15", ""}));
}

// The header check compares the joined text with the full target name: "Adı" and "Soyadı" join to
// "Adı Soyadı" and the row is skipped, while "Ad" and "Soyad" join to "Ad Soyad" and become a
// record.
TEST(ImportRows, JoinedNameIsWhatTheSkipRuleSees) {
    Result r = import(table({"Öğrenci No", "Adı", "Soyadı"}, {
                                                                 {"Öğrenci No", "Adı", "Soyadı"},
                                                                 {"Öğrenci No", "Ad", "Soyad"},
                                                                 {"1", "Ali", "Yılmaz"},
                                                                 {"2", "Ali", MISSING},
                                                                 {"3", MISSING, "Yılmaz"},
                                                                 {"", MISSING, MISSING},
                                                                 {"4", " Ali ", " Can "},
                                                             }));
    EXPECT_EQ(r.a.hatali, 2);
    Strings names;
    for (const auto& k : r.rows) names.push_back(k[2]);
    // A missing part brings no stray space. In the last name the three inner spaces are the one
    // after Ali, the joining one and the one before Can; only the outer ends are trimmed.
    EXPECT_EQ(names, (Strings{"Ad Soyad", "Ali Yılmaz", "Ali", "Yılmaz", "Ali   Can"}));
}

// A later row replaces the entry of its number, so 12 ends in 10-A. An empty name is stored as
// well, and the empty number is a key like the others, where Fatma replaces Ayşe. Entries the file
// does not mention, such as 99, survive.
TEST(ImportRows, DirectoryHoldsTheLastRowOfEachNumber) {
    store::OgrenciDict earlier{{"12", {"Eski Ad", "8-A"}}, {"99", {"Kalan", "7-A"}}};
    Result r = import(table({"Öğrenci No", "Adı Soyadı", "Sınıf"},
                            {
                                {"12", "Ali Veli", "9-A"},
                                {"12", "Ali Veli", "10-A"},
                                {"15", "", "10-B"},
                                {"", "Ayşe", "11-C"},
                                {"", "Fatma", "12-D"},
                            }),
                      earlier);
    EXPECT_EQ(r.a.eklendi, 5);  // the same number twice gives two records
    ASSERT_EQ(r.dict.size(), 4u);
    EXPECT_EQ(r.dict["12"].adi_soyadi, "Ali Veli");
    EXPECT_EQ(r.dict["12"].sinif, "10-A");
    EXPECT_EQ(r.dict["15"].adi_soyadi, "");
    EXPECT_EQ(r.dict["15"].sinif, "10-B");
    EXPECT_EQ(r.dict[""].adi_soyadi, "Fatma");
    EXPECT_EQ(r.dict["99"].adi_soyadi, "Kalan");
}

TEST(ImportRows, SkippedRowsLeaveTheDirectoryAlone) {
    Result r =
        import(table({"Öğrenci No", "Adı Soyadı"}, {{"", ""}, {"Öğrenci No", "Adı Soyadı"}}));
    EXPECT_TRUE(r.rows.empty());
    EXPECT_TRUE(r.dict.empty());
}

// Outside the date column a date cell becomes year-first text, with the time left out at midnight:
// 2024-03-05, but 2024-03-07 08:30:00. The date column gives the register's day-first form and
// drops the time.
TEST(ImportRows, WorkbookCellsUseTheirTextForm) {
    io::Tablo t;
    t.kolonlar = {"Öğrenci No", "Ad", "Soyad", "Tarih", "Sınıf"};
    t.satir_ekle();
    t.yazi_koy(0, "1234");
    t.tarih_koy(1, {2024, 3, 5, 0, 0, 0});
    t.yazi_koy(2, "Can");
    t.tarih_koy(3, {2024, 3, 6, 10, 0, 0});
    t.tarih_koy(4, {2024, 3, 7, 8, 30, 0});
    Result r = import(t);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][2], "2024-03-05 Can");
    EXPECT_EQ(r.rows[0][3], "2024-03-07 08:30:00");
    EXPECT_EQ(r.rows[0][4], "06-03-2024");
}

TEST(ImportSummary, Text) {
    // The target names themselves used as headings fill every target, so the summary has no line
    // about empty columns and only the counts show.
    const KolonHaritasi all =
        io::kolon_haritasi_coz(Strings(io::GEREKLI_KOLONLAR.begin(), io::GEREKLI_KOLONLAR.end()));
    io::Aktarim a;
    a.eklendi = 3;
    EXPECT_EQ(io::ozet_metni(a, all), "3 satır eklendi");
    a.eklendi = 20000;
    a.hatali = 2;
    EXPECT_EQ(io::ozet_metni(a, all), "20000 satır eklendi, 2 satır atlandı");
    // The joined name is told as joined; only the targets left empty are listed.
    a.hatali = 0;
    const KolonHaritasi joined = io::kolon_haritasi_coz({"Öğrenci No", "Ad", "Soyad", "Tarih"});
    EXPECT_EQ(io::ozet_metni(a, joined, 4),
              "20000 satır eklendi\n\"Adı Soyadı\", ad ve soyad kolonları birleştirilerek "
              "dolduruldu.\nBoş bırakılan kolonlar: Sınıf, Olay Tipi, Açıklama, İşlem, 1. Uyarı, "
              "2. Uyarı, 3. Uyarı\n4 formül hücresinin değeri dosyada yok");
}

// The rows whose date was not read are named by their row number in the
// file, number and name: the first ten, then how many more.
TEST(ImportSummary, RowsWithUnreadDatesAreNamed) {
    std::vector<Strings> rows{{"1", "Ali", "05-03-2024"}, {"", "Veli", "dün"}, {"3", "", "31-02"}};
    // Ten more unread dates join "dün" and "31-02", which makes 12, two over the ten that are
    // listed.
    for (int i = 0; i < 10; ++i) rows.push_back({std::to_string(10 + i), "X", "?"});
    io::Tablo t = table({"Öğrenci No", "Adı Soyadı", "Tarih"}, rows);
    Result r = import(t);
    EXPECT_EQ(r.a.tarihi_okunamayan, 12);
    const std::string m = io::ozet_metni(r.a, io::kolon_haritasi_coz(t.kolonlar));
    // Cuts off the lines before the date notice, which tell the added rows and the columns left
    // empty.
    const std::string from = m.substr(m.find("\n12 "));
    EXPECT_EQ(from.substr(0, from.find("\n  satır 6")),
              "\n12 satırın tarihi okunamadı; bu satırlara bugünün tarihi "
              "yazıldı:\n  satır 3: Veli\n  satır 4: 3\n  satır 5: 10, X");
    // The header is row 1, so the first data row is row 2 and the listed ten run from row 3 to row
    // 12. Row 12 is the loop's i = 7, hence number 17.
    EXPECT_EQ(m.substr(m.rfind("\n  satır")), "\n  satır 12: 17, X\n  ve 2 satır daha");
}

TEST(ImportRows, DatesThatAreNoDateAreCounted) {
    // There is no name column, so the row with an empty number has neither number nor name and is
    // skipped before its date could count.
    Result r = import(table({"Öğrenci No", "Tarih"}, {{"1", "05-03-2024 10:00"},
                                                      {"2", "bilinmiyor"},
                                                      {"3", ""},
                                                      {"4", " \t"},
                                                      {"5", MISSING},
                                                      {"6", "31-02-2024"},
                                                      {"", "yok"},  // skipped: not counted
                                                      {"8", "2024-03-05T10:00:00"}}));
    ASSERT_EQ(r.rows.size(), 7u);
    Strings dates;
    for (const auto& k : r.rows) dates.push_back(k[4]);
    EXPECT_EQ(dates, (Strings{"05-03-2024", "01-01-2030", "01-01-2030", "01-01-2030", "01-01-2030",
                              "01-01-2030", "05-03-2024"}));
    // Empty and blank cells are no date given; "bilinmiyor" and 31-02 are.
    EXPECT_EQ(r.a.tarihi_okunamayan, 2);
    EXPECT_EQ(r.a.hatali, 1);
    // Without a date column nothing is counted.
    EXPECT_EQ(import(table({"Öğrenci No"}, {{"1"}, {"2"}})).a.tarihi_okunamayan, 0);
}

TEST(ImportRows, JoinedNameTheRegisterCouldNotReadBackIsFound) {
    // Each part fits in a field; joined they may not.
    const std::string half(store::ALAN_SINIRI / 2, 'x');
    // The joining space counts towards the limit: half, one space and half less one character fill
    // the field exactly, while two full halves go one over.
    Result fits = import(table({"Öğrenci No", "Ad", "Soyad"}, {{"1", half, half.substr(1)}}));
    EXPECT_EQ(fits.a.yazilamayan_alan, "");
    EXPECT_EQ(fits.rows.at(0)[2].size(), store::ALAN_SINIRI);
    Result too_long =
        import(table({"Öğrenci No", "Ad", "Soyad"}, {{"1", "a", "b"}, {"2", half, half}}));
    // The message counts rows as the file does, header included, so the second data row is row 3.
    EXPECT_NE(too_long.a.yazilamayan_alan.find("3. satırda"), std::string::npos)
        << too_long.a.yazilamayan_alan;
}

TEST(ImportRows, RowsAreInTheRegistersCsvForm) {
    Result r = import(table({"Öğrenci No", "Adı Soyadı", "Açıklama"}, {{"1", "A, B", "x\n\"y\""}}));
    // Compares the raw text and not parsed fields, so the quoting of commas, quotes and line
    // breaks must match the register's own writer exactly.
    EXPECT_EQ(r.a.yeni_satirlar, store::csv_satiri({"id-1", "1", "A, B", "", "01-01-2030", "",
                                                    "x\n\"y\"", "", "", "", ""}));
}

}  // namespace
