// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/text.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* in;
    const char* out;
};

TEST(Lower, DefaultMappingWhateverTheLocale) {
    // This program runs under tr_TR.UTF-8 as well as C.UTF-8.
    const Case cases[] = {
        {"I", "i"},
        {"İ", "i\u0307"},
        {"ı", "ı"},
        {"IŞIK", "işik"},
        {"ALİYE", "ali\u0307ye"},
        {"ÖĞRENCİ NO", "öğrenci\u0307 no"},
        {"Çağrı", "çağrı"},
        {"ß", "ß"},
        {"ΑΣ", "ας"},  // final sigma is context-dependent in the default mapping
        {"😀 ABC", "😀 abc"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(text::lower(c.in), c.out) << c.in;
}

TEST(SearchFold, DottedAndDotlessIAreOneLetter) {
    const Case cases[] = {
        {"I", "i"},
        {"İ", "i"},
        {"ı", "i"},
        {"i", "i"},
        {"IŞIK", "işik"},
        {"ışık", "işik"},
        {"ŞAHİN", "şahin"},
        {"ALİYE", "aliye"},
        {"ÖĞRENCİ NO", "öğrenci no"},
        {"Çağrı Üstün", "çağri üstün"},
        {"e\u0307\u0307x", "ex"},  // every combining dot above goes
        {"ż", "ż"},                // a precomposed letter keeps its dot
        {"😀 ABC", "😀 abc"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(text::search_fold(c.in), c.out) << c.in;
}

TEST(LooseSearchFold, TurkishLettersWithoutTheirMarks) {
    const Case cases[] = {
        {"ŞAHİN", "sahin"},
        {"Şahin", "sahin"},
        {"ÇçĞğİıIiÖöŞşÜü", "ccggiiiioossuu"},
        {"ÖĞRENCİ NO", "ogrenci no"},
        {"Çağrı Üstün", "cagri ustun"},
        {"IŞIK", "isik"},
        {"kâğıt", "kâgit"},      // other marks stay
        {"José Ñ", "josé ñ"},    // so do other languages' letters
        {"s\u0327", "s\u0327"},  // a mark written apart is not the letter
        {"e\u0307x", "ex"},
        {"😀 ABC", "😀 abc"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(text::loose_search_fold(c.in), c.out) << c.in;
    // A character-wise map of the dotted-i fold.
    for (const auto& c : cases)
        EXPECT_EQ(text::loose_search_fold(text::search_fold(c.in)), text::loose_search_fold(c.in));
}

TEST(Cp1254, TurkishLettersAndUnmappedBytes) {
    // "Öğrenci No;Işık" and the other Turkish letters as the code page has them.
    EXPECT_EQ(text::cp1254_to_utf8("\xd6\xf0renci No;I\xfe\xfdk"), "Öğrenci No;Işık");
    EXPECT_EQ(text::cp1254_to_utf8("\xc7\xe7\xd0\xf0\xdd\xfd\xde\xfe\xd6\xf6\xdc\xfc"),
              "ÇçĞğİıŞşÖöÜü");
    EXPECT_EQ(text::cp1254_to_utf8("\x80\x99 a\r\n"), "€™ a\r\n");
    EXPECT_EQ(text::cp1254_to_utf8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(text::cp1254_to_utf8(""), "");
    for (const char* bad : {"\x81", "x\x8d", "\x8e", "\x8f", "\x90", "\x9d", "\x9ey"})
        EXPECT_EQ(text::cp1254_to_utf8(bad), std::nullopt) << bad;
}

TEST(Trim, UnicodeWhiteSpaceOnly) {
    const Case cases[] = {
        {"  ali  ", "ali"},
        {"\t\n\r ali \u00a0", "ali"},            // no-break space is White_Space
        {"\u3000ali\u2003", "ali"},              // ideographic and em space
        {"\u200bali\u200b", "\u200bali\u200b"},  // zero width space is not
        {"a  b", "a  b"},
        {"   ", ""},
        {"", ""},
        {"ğ", "ğ"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::trim(c.in), c.out) << c.in;
}

TEST(Nfkd, DecomposesCompatibilityForms) {
    EXPECT_EQ(text::nfkd("Öğ"), "O\u0308g\u0306");
    EXPECT_EQ(text::nfkd("ﬁ"), "fi");
    EXPECT_EQ(text::nfkd("ı"), "ı");
    EXPECT_EQ(text::nfkd("İ"), "I\u0307");
}

TEST(Utf8, TellsWellFormedFromBroken) {
    EXPECT_TRUE(text::valid_utf8("Işık 😀"));
    EXPECT_TRUE(text::valid_utf8(std::string("a\0b", 3)));
    EXPECT_EQ(text::first_invalid_utf8("abc\xfc"
                                       "def"),
              3u);                                                   // Latin-1 ü
    EXPECT_EQ(text::first_invalid_utf8("\xed\xa0\x80"), 0u);         // a surrogate
    EXPECT_EQ(text::first_invalid_utf8("\xc0\xaf"), 0u);             // overlong
    EXPECT_EQ(text::first_invalid_utf8("0123456789\xe2\x82"), 10u);  // cut short
    // After ASCII and well-formed text of every length, so that the fault
    // falls at every place of the eight bytes looked at together.
    for (std::string_view before : {"a", "ç", "😀"})
        for (std::size_t k = 0; k < 20; ++k) {
            std::string good;
            for (std::size_t j = 0; j < k; ++j) good += before;
            EXPECT_TRUE(text::valid_utf8(good + "ş" + good));
            for (std::string_view bad : {"\xfc", "\xc3", "\xed\xa0\x80", "\xc0\xaf", "\x80"}) {
                std::string tail = std::string(bad) + "tail1234tail";
                EXPECT_EQ(text::first_invalid_utf8(good + tail), good.size()) << k;
            }
        }
}

TEST(Ascii, RunEndsAtTheFirstByteBelowTheLeastOrAboveAscii) {
    for (std::size_t k = 0; k < 20; ++k) {
        const std::string run(k, 'a');
        EXPECT_EQ(text::ascii_sonu(run + "\t" + run, 0, 0x20), k);
        EXPECT_EQ(text::ascii_sonu(run + "\t" + run, 0), 2 * k + 1);
        EXPECT_EQ(text::ascii_sonu(run + "ç" + run, 0, 0x20), k);
        EXPECT_EQ(text::ascii_sonu(run + std::string(1, '\0') + "x", 0, 1), k);
        EXPECT_EQ(text::ascii_sonu("x\n" + run + "\n", 2, 0x20), k + 2);
    }
}

TEST(Printable, GeneralCategories) {
    EXPECT_TRUE(text::printable(U' '));
    EXPECT_TRUE(text::printable(U'ş'));
    EXPECT_TRUE(text::printable(U'😀'));
    for (char32_t c : {U'\u00a0', U'\u00ad', U'\u2028', U'\u2029', U'\u200b', U'\ue000', U'\u0378',
                       U'\u0085', U'\u3000'})
        EXPECT_FALSE(text::printable(c)) << std::hex << static_cast<unsigned>(c);
}

TEST(CodePoints, RoundTrip) {
    std::string s = "aİ😀\u00a0";
    std::string back;
    for (std::size_t i = 0; i < s.size();) text::append_utf8(back, text::next_code_point(s, i));
    EXPECT_EQ(back, s);
}

}  // namespace
