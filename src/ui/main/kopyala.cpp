// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/kopyala.h"

#include "text/text.h"

namespace ui {
namespace {

// Builds one line of text from a row's values. pano_metni joins them and has tirnakli_deger quote
// each, which settles the quote first and then hands escape one code point at a time. What cannot
// stand as itself goes through hex, whose fixed width keeps a following digit out of the escape.
void hex(std::string& out, char32_t c, int digits) {
    static constexpr char d[] = "0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += d[(c >> shift) & 0xF];
}

void escape(std::string& out, char32_t c, char quote) {
    switch (c) {
        case U'\\':
            out += "\\\\";
            return;
        case U'\t':
            out += "\\t";
            return;
        case U'\n':
            out += "\\n";
            return;
        case U'\r':
            out += "\\r";
            return;
        default:
            break;
    }
    // The quote that does not enclose the value falls through and stays bare.
    if (c == static_cast<char32_t>(quote)) {
        out += '\\';
        out += quote;
    } else if (c < 0x20 || c == 0x7F || (c > 0x7F && !text::printable(c))) {
        // The shortest form that fits is taken: 0x1B gives \x1b.
        if (c <= 0xFF) {
            out += "\\x";
            hex(out, c, 2);
        } else if (c <= 0xFFFF) {
            out += "\\u";
            hex(out, c, 4);
        } else {
            out += "\\U";
            hex(out, c, 8);
        }
    } else {
        text::append_utf8(out, c);
    }
}

}  // namespace

std::string tirnakli_deger(std::string_view deger) {
    bool apostrophe = deger.find('\'') != std::string_view::npos;
    bool double_quote = deger.find('"') != std::string_view::npos;
    // A value holding both marks takes the apostrophe, so a'b"c becomes 'a\'b"c'.
    char quote = apostrophe && !double_quote ? '"' : '\'';
    std::string out(1, quote);
    out.reserve(deger.size() + 2);
    // Stray bytes of malformed UTF-8 come out as U+FFFD.
    for (std::size_t i = 0; i < deger.size();) escape(out, text::next_code_point(deger, i), quote);
    out += quote;
    return out;
}

std::string pano_metni(const std::vector<std::string>& degerler) {
    if (degerler.empty()) return {};
    std::string out = "(";
    for (std::size_t i = 0; i < degerler.size(); ++i) {
        if (i > 0) out += ", ";
        out += tirnakli_deger(degerler[i]);
    }
    if (degerler.size() == 1) out += ',';
    out += ')';
    return out;
}

}  // namespace ui
