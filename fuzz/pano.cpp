// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard form of a row: read back by its own rules it must give the
// row's values again, and it must hold no raw control or invisible character.
#include <fuzzer/FuzzedDataProvider.h>

#include <optional>
#include <vector>

#include "ortak.h"
#include "ui/main/kopyala.h"

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The values of a clipboard text, or nothing when it breaks the form.
std::optional<std::vector<std::string>> read_back(std::string_view s) {
    std::vector<std::string> values;
    if (s.empty()) return values;
    std::size_t i = 0;
    if (s[i++] != '(') return std::nullopt;
    for (;;) {
        if (i >= s.size() || (s[i] != '\'' && s[i] != '"')) return std::nullopt;
        char q = s[i++];
        std::string v;
        for (;;) {
            if (i >= s.size()) return std::nullopt;
            char c = s[i++];
            if (c == q) break;
            if (c != '\\') {
                v += c;
                continue;
            }
            if (i >= s.size()) return std::nullopt;
            char e = s[i++];
            int digits = e == 'x' ? 2 : e == 'u' ? 4 : e == 'U' ? 8 : 0;
            if (e == '\\' || e == q) {
                v += e;
            } else if (e == 't' || e == 'n' || e == 'r') {
                v += e == 't' ? '\t' : e == 'n' ? '\n' : '\r';
            } else if (digits) {
                char32_t cp = 0;
                for (int k = 0; k < digits; ++k) {
                    if (i >= s.size() || hex_value(s[i]) < 0) return std::nullopt;
                    cp = cp * 16 + static_cast<char32_t>(hex_value(s[i++]));
                }
                text::append_utf8(v, cp);
            } else {
                return std::nullopt;
            }
        }
        values.push_back(v);
        if (s.substr(i) == ")") return values.size() == 1 ? std::nullopt : std::optional(values);
        if (s.substr(i) == ",)") return values.size() == 1 ? std::optional(values) : std::nullopt;
        if (s.substr(i, 2) != ", ") return std::nullopt;
        i += 2;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<std::string> row;
    while (in.remaining_bytes() > 0 && row.size() < 20) {
        std::string v = in.ConsumeRandomLengthString(200);
        if (!text::valid_utf8(v)) return 0;  // values come out of Tcl as UTF-8
        row.push_back(v);
    }
    std::string p = ui::pano_metni(row);
    FUZZ_CHECK(text::valid_utf8(p));
    for (std::size_t i = 0; i < p.size();) {
        char32_t c = text::next_code_point(p, i);
        FUZZ_CHECK(c >= 0x20 && c != 0x7F && (c < 0x80 || text::printable(c)));
    }
    auto back = read_back(p);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(*back == row);
    return 0;
}
