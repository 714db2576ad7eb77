// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/csv.h"

#include <gtest/gtest.h>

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

}  // namespace
