// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/tek_satir.h"

#include "text/text.h"

namespace ui {
namespace {

// The length of the break or tab that starts at i, or 0; sets tab.
std::size_t kirilma(std::string_view s, std::size_t i, bool& tab) {
    tab = false;
    switch (s[i]) {
        case '\t':
            tab = true;
            return 1;
        case '\r':
            return i + 1 < s.size() && s[i + 1] == '\n' ? 2 : 1;
        case '\n':
        case '\v':
        case '\f':
            return 1;
        case '\xC2':
            return i + 1 < s.size() && s[i + 1] == '\x85' ? 2 : 0;
        case '\xE2':
            return i + 2 < s.size() && s[i + 1] == '\x80' &&
                           (s[i + 2] == '\xA8' || s[i + 2] == '\xA9')
                       ? 3
                       : 0;
        default:
            return 0;
    }
}

}  // namespace

bool tek_satir_degil(std::string_view s) {
    bool tab;
    // Every break and tab starts with a control byte, C2 or E2.
    for (std::size_t i = 0; (i = text::ascii_sonu(s, i, 0x20)) < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != 0xC2 && c != 0xE2) continue;
        if (kirilma(s, i, tab)) return true;
    }
    return false;
}

std::string tek_satir(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    bool tab;
    for (std::size_t i = 0; i < s.size();) {
        if (std::size_t n = kirilma(s, i, tab)) {
            out += tab ? SEKME_IMI : SATIR_SONU_IMI;
            i += n;
        } else {
            out += s[i++];
        }
    }
    return out;
}

}  // namespace ui
