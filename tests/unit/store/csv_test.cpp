// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/csv.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using store::Kayit;

TEST(CsvWrite, QuotesOnlyWhereNeeded) {
    const std::pair<Kayit, const char*> cases[] = {
        {{"a", "b"}, "a,b\r\n"},
        {{" a ", ""}, " a ,\r\n"},
        {{"x,y"}, "\"x,y\"\r\n"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
        {{"a\nb"}, "\"a\nb\"\r\n"},
        {{"a\rb"}, "\"a\rb\"\r\n"},
        {{"O'Neil", "ünlü 😀"}, "O'Neil,ünlü 😀\r\n"},
        {{}, "\r\n"},
        {{""}, "\"\"\r\n"},
        {{"", ""}, ",\r\n"},
        {{"[exec rm -rf ~]", "$HOME", "{", "\\"}, "[exec rm -rf ~],$HOME,{,\\\r\n"},
    };
    for (const auto& [row, want] : cases) EXPECT_EQ(store::csv_satiri(row), want);
}

TEST(CsvRead, Rows) {
    struct Case {
        const char* in;
        std::vector<Kayit> want;
    };
    const Case cases[] = {
        {"", {}},
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},          // no line end at the end
        {"a\rb\r", {{"a"}, {"b"}}},                      // lone CR ends a row
        {"a\r\n\r\nb\r\n", {{"a"}, {}, {"b"}}},          // a blank line: no fields
        {"\"a\r\nb\",c\r\n", {{"a\nb", "c"}}},           // CR LF inside quotes
        {"\"a\rb\"\r\n", {{"a\nb"}}},                    // lone CR inside quotes
        {"\"a\"\"b\"\r\n", {{"a\"b"}}},                  // doubled quote
        {"\"ab\"cd,e\r\n", {{"abcd", "e"}}},             // text after the closing quote
        {"ab\"c\"d\r\n", {{"ab\"c\"d"}}},                // quote inside an unquoted field
        {"\"open,\r\nstill\r\n", {{"open,\nstill\n"}}},  // open at the end of the file
        {" a , b \r\n", {{" a ", " b "}}},
        {"a,\r\n", {{"a", ""}}},
        {",\r\n", {{"", ""}}},
        {"\"\"\r\n", {{""}}},
        {"\xef\xbb\xbfID,x\r\n", {{"\xef\xbb\xbfID", "x"}}},  // the BOM stays in the field
    };
    for (const auto& c : cases) EXPECT_EQ(store::csv_coz(c.in), c.want) << c.in;
}

TEST(CsvRead, SemicolonSeparated) {
    struct Case {
        const char* in;
        std::vector<Kayit> want;
    };
    const Case cases[] = {
        {"a;b\r\nc;d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b;c\n", {{"a,b", "c"}}},  // a comma is text then
        {"\"x;y\";\"q\"\"\";z\n", {{"x;y", "q\"", "z"}}},
        {"\"ab\"cd;e\n", {{"abcd", "e"}}},
        {"a;", {{"a", ""}}},
        {";\r\n", {{"", ""}}},
    };
    for (const auto& c : cases) EXPECT_EQ(store::csv_coz(c.in, ';'), c.want) << c.in;
    EXPECT_EQ(store::csv_coz("a;b,c", ','), (std::vector<Kayit>{{"a;b", "c"}}));
}

// Fields of every length up to three words after a lead of every length, so
// that each stop (separator, line end, quote, CR) falls at every place of the
// reader's eight bytes at a time, and in the bytes left at the end.
TEST(CsvRead, FieldsEndWhereverTheirStopFalls) {
    for (std::string_view harf : {"x", "ç"})
        for (std::size_t lead = 0; lead < 8; ++lead)
            for (std::size_t len = 0; len < 25; ++len) {
                std::string a(lead, 'p'), b;
                while (b.size() + harf.size() <= len) b += harf;
                const std::vector<Kayit> two{{a, b}};
                EXPECT_EQ(store::csv_coz(a + "," + b), two);
                for (const char* end : {"\r\n", "\n", "\r"})
                    EXPECT_EQ(store::csv_coz(a + "," + b + end + "z"),
                              (std::vector<Kayit>{{a, b}, {"z"}}))
                        << lead << " " << len << " " << end;
                EXPECT_EQ(store::csv_coz(a + ";" + b + "\n", ';'), two);
                EXPECT_EQ(store::csv_coz(a + "\t" + b + "\n", '\t'), two);
                EXPECT_EQ(store::csv_coz(a + ",\"" + b + "\"\r\n"), two);
                EXPECT_EQ(store::csv_coz(a + ",\"" + b + "\"\"" + b + "\",z"),
                          (std::vector<Kayit>{{a, b + "\"" + b, "z"}}));
                EXPECT_EQ(store::csv_coz(a + ",\"" + b + "\r\n" + b + "\"\n"),
                          (std::vector<Kayit>{{a, b + "\n" + b}}));
                EXPECT_EQ(store::csv_coz(a + ",\"" + b), two);  // still open at the end
            }
}

TEST(CsvRead, WrittenRowsReadBack) {
    const std::vector<Kayit> rows{
        {"1", "a,b", "\"q\"", " s ", "x\ny", "", "😀"}, {}, {""}, {"[x]", "$y", "{", "\\", "%s%n"}};
    std::string file;
    for (const auto& r : rows) store::csv_satir_ekle(file, r);
    EXPECT_EQ(store::csv_coz(file), rows);
}

TEST(CsvRead, FailsAsAWhole) {
    EXPECT_THROW(store::csv_coz("ID\r\n\xd6\xf0renci,1\r\n"), store::CsvHatasi);  // Latin-5
    EXPECT_THROW(store::csv_coz("a,\"\xff\"\r\n"), store::CsvHatasi);

    const std::string at_limit(store::ALAN_SINIRI, 'x');
    EXPECT_EQ(store::csv_coz(at_limit + "\r\n")[0][0].size(), store::ALAN_SINIRI);
    EXPECT_THROW(store::csv_coz("a\r\n" + at_limit + "x\r\n"), store::CsvHatasi);
    EXPECT_THROW(store::csv_coz("\"" + at_limit + "x\"\r\n"), store::CsvHatasi);
    // The limit counts characters, not bytes.
    std::string turkish;
    for (std::size_t i = 0; i < store::ALAN_SINIRI; ++i) turkish += "ş";
    EXPECT_EQ(store::csv_coz(turkish)[0][0], turkish);
}

// A table with a header row; some fields unescaped apart from the text.
const std::vector<Kayit> satirlar{
    {"1", "Ali", "say \"hi\""}, {"2", "x,y", "a\nb"}, {}, {""}, {"5", "Veli"}, {"6", "\"q\""}};

std::string yazili(const std::vector<Kayit>& rows) {
    std::string out = "H1,H2\r\n";
    for (const auto& r : rows) store::csv_satir_ekle(out, r);
    return out;
}

store::CsvTablo tablo(const std::string& text) {
    store::CsvTablo t = store::csv_tablo_coz(text);
    t.ilk_satiri_birak();
    return t;
}

TEST(CsvTable, SplicedChangesReadAsTheirText) {
    using D = store::CsvTablo::Degisim;
    const Kayit yeni{"9", "Yeni, \"Ad\"", "satır\nsatır"};
    struct Case {
        std::vector<D> changes;
        std::vector<Kayit> want;
    };
    auto without = [](std::initializer_list<std::size_t> gone) {
        std::vector<Kayit> out;
        for (std::size_t i = 0; i < satirlar.size(); ++i)
            if (std::find(gone.begin(), gone.end(), i) == gone.end()) out.push_back(satirlar[i]);
        return out;
    };
    auto replaced = [&](std::size_t at) {
        auto out = satirlar;
        out[at] = yeni;
        return out;
    };
    auto appended = satirlar;
    appended.push_back(yeni);
    const Case cases[] = {
        {{{0, 1, store::csv_satiri(yeni)}}, replaced(0)},
        {{{1, 1, store::csv_satiri(yeni)}}, replaced(1)},
        {{{5, 1, store::csv_satiri(yeni)}}, replaced(5)},
        {{{0, 1, {}}}, without({0})},
        {{{1, 2, {}}, {4, 1, {}}}, without({1, 2, 4})},
        {{{0, 6, {}}}, {}},
        {{{6, 0, store::csv_satiri(yeni)}}, appended},
        {{{2, 0, store::csv_satiri(yeni) + store::csv_satiri({"10"})}},
         [&] {
             auto out = satirlar;
             out.insert(out.begin() + 2, {yeni, {"10"}});
             return out;
         }()},
    };
    const store::CsvTablo t = tablo(yazili(satirlar));
    for (const auto& c : cases) {
        store::CsvTablo y = t.degistirilmis(c.changes);
        EXPECT_EQ(y.icerik(), yazili(c.want));
        EXPECT_EQ(y.kayitlar(), c.want);
        EXPECT_TRUE(y.yazim_biciminde("H1,H2\r\n"));
        // A second change on the result sees the right offsets too.
        store::CsvTablo z = y.degistirilmis({{y.satir_sayisi(), 0, store::csv_satiri({"son"})}});
        auto want = c.want;
        want.push_back({"son"});
        EXPECT_EQ(z.kayitlar(), want);
        EXPECT_EQ(z.icerik(), yazili(want));
        // Made in place, in two steps: the pieces are the new text, and the
        // table changed reads as the one made anew, for a further change too.
        store::CsvTablo yerinde = t;
        store::CsvTablo::Hazirlik h = yerinde.hazirla(c.changes);
        std::string parcalar;
        for (std::string_view p : h.parcalar()) parcalar += p;
        EXPECT_EQ(parcalar, yazili(c.want));
        yerinde.uygula(std::move(h));
        EXPECT_EQ(yerinde.icerik(), yazili(c.want));
        EXPECT_EQ(yerinde.kayitlar(), c.want);
        EXPECT_TRUE(yerinde.yazim_biciminde("H1,H2\r\n"));
        yerinde.uygula(yerinde.hazirla({{yerinde.satir_sayisi(), 0, store::csv_satiri({"son"})}}));
        EXPECT_EQ(yerinde.kayitlar(), want);
        EXPECT_EQ(yerinde.icerik(), yazili(want));
    }
    EXPECT_EQ(t.kayitlar(), satirlar);  // the table changed from is left as it was
}

TEST(CsvTable, OwnFormIsTheWritersBytesExactly) {
    const std::string own = yazili(satirlar);
    EXPECT_TRUE(tablo(own).yazim_biciminde("H1,H2\r\n"));
    EXPECT_TRUE(tablo("H1,H2\r\n").yazim_biciminde("H1,H2\r\n"));
    const std::string others[] = {
        "H1,H2\r\n1,Ali\n",            // LF line end
        "H1,H2\r\n\"1\",Ali\r\n",      // quotes not needed
        "H1,H2\r\n1,Ali",              // no line end at the end
        "H1,H3\r\n1,Ali\r\n",          // another header
        "1,Ali\r\n",                   // no header: its first row is taken as one
        "H1,H2\r\n\"a\rb\"\r\n",       // a CR inside quotes reads as LF
        "H1,H2\r\na\"b\r\n",           // a quote inside an unquoted field
        "\xef\xbb\xbfH1,H2\r\n1\r\n",  // a byte order mark
        "",
    };
    for (const auto& text : others) EXPECT_FALSE(tablo(text).yazim_biciminde("H1,H2\r\n")) << text;
}

}  // namespace
