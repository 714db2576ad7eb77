// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/main/kopyala.h"

namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct Case {
    const char* name;
    std::vector<std::string> values;
    std::string expected;
};

class PanoMetni : public ::testing::TestWithParam<Case> {};

TEST_P(PanoMetni, WritesTheRowInItsClipboardForm) {
    EXPECT_EQ(ui::pano_metni(GetParam().values), GetParam().expected);
}

// The expected texts are escaped twice, once for the form and once for C++: "\\n" here is a
// backslash and an n in the result. A value goes between apostrophes unless it has an apostrophe
// and no double quote, so O'Neil gets double quotes, while O'Neil "x" keeps apostrophes and
// escapes its own. Values with a NUL are given with their length, or they would end at it. The
// literal after \xff is split because the b would be read as another hex digit.
const Case cases[] = {
    {"examples_four_values", {"7", "Ali Öz", "", "1"}, "('7', 'Ali Öz', '', '1')"},
    {"examples_one_value_gets_its_comma", {"7"}, "('7',)"},
    {"examples_line_break", {"a\nb"}, "('a\\nb',)"},
    {"apostrophe_alone_takes_double_quotes", {"O'Neil"}, "(\"O'Neil\",)"},
    {"double_quote_alone_stays_in_apostrophes", {"a\"b"}, "('a\"b',)"},
    {"both_quotes_escape_the_apostrophe", {"O'Neil \"x\""}, "('O\\'Neil \"x\"',)"},
    {"quote_choice_is_per_value", {"it's", "plain"}, "(\"it's\", 'plain')"},
    {"backslash_doubled", {"C:\\yol\\"}, "('C:\\\\yol\\\\',)"},
    {"backslash_before_apostrophe_in_double_quotes", {"\\'"}, "(\"\\\\'\",)"},
    {"tab_lf_cr", {"a\tb\r\nc"}, "('a\\tb\\r\\nc',)"},
    {"other_controls_and_del_as_x", {std::string("\x01\x1f\x7f", 3)}, "('\\x01\\x1f\\x7f',)"},
    {"nul_as_x00", {std::string("a\0b", 3)}, "('a\\x00b',)"},
    {"no_break_space_u00a0", {"a\u00A0b"}, "('a\\xa0b',)"},
    {"soft_hyphen_u00ad", {"a\u00ADb"}, "('a\\xadb',)"},
    {"c1_control_u0085", {"\u0085"}, "('\\x85',)"},
    {"line_separator_u2028", {"a\u2028b"}, "('a\\u2028b',)"},
    {"zero_width_joiner_and_ideographic_space", {"\u200D\u3000"}, "('\\u200d\\u3000',)"},
    {"byte_order_mark", {"\uFEFFx"}, "('\\ufeffx',)"},
    {"private_use_above_ffff_as_U", {"\U000F0001"}, "('\\U000f0001',)"},
    {"unassigned_above_ffff_as_U", {"\U0001FFFE"}, "('\\U0001fffe',)"},
    {"plain_space_turkish_letters_and_emoji_stay", {"Çağrı İŞ ı 😀 ✓"}, "('Çağrı İŞ ı 😀 ✓',)"},
    {"empty_value_alone", {""}, "('',)"},
    {"row_without_values_is_empty_text", {}, ""},
    {"malformed_utf8_byte_becomes_replacement",
     {std::string("a\xff"
                  "b")},
     "('a\uFFFDb',)"},
};

// Names each test after its case instead of its index, so a failure tells which rule broke.
INSTANTIATE_TEST_SUITE_P(Rules, PanoMetni, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Empty fields keep their place as '', so the position of each value in the copied text still
// tells its column.
TEST(PanoMetniRow, ThirteenFieldsAllCopied) {
    std::vector<std::string> values{"id",    "12", "Ali", "9-A", "05-03-2024", "DİĞER", "a\nb",
                                    "Uyarı", "1",  "",    "",    "fazla1",     "fazla2"};
    EXPECT_EQ(ui::pano_metni(values),
              "('id', '12', 'Ali', '9-A', '05-03-2024', 'DİĞER', 'a\\nb', 'Uyarı', '1', '', '', "
              "'fazla1', 'fazla2')");
}

}  // namespace
