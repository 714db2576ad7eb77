// SPDX-License-Identifier: GPL-3.0-or-later
// Unicode helpers. Every function works on UTF-8 and is independent of the
// process locale (a Turkish locale must not turn "I" into "ı").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// Leading and trailing characters with the White_Space property removed.
std::string trim(std::string_view s);

// Default full lower-case mapping ("I" -> "i", "İ" -> "i" U+0307, "ı" stays).
std::string lower(std::string_view s);

// The form in which a keyword and a field are compared: lower(s), then every
// U+0307 (combining dot above) dropped and "ı" mapped to "i", so that I, ı, İ
// and i are one letter ("IŞIK", "Işık" and "ışık" all give "işik"). Being a
// character-wise map of lower(s), whatever lower-cased key occurs in a
// lower-cased field still occurs after the fold.
std::string search_fold(std::string_view s);

// search_fold(s) with the Turkish letters written without their marks:
// ç->c, ğ->g, ö->o, ş->s, ü->u (capitals too, being lower-cased first), so
// that "sahin" finds "Şahin" as people type without Turkish letters. Also a
// character-wise map of search_fold(s): whatever that finds, this finds.
std::string loose_search_fold(std::string_view s);

// Windows-1254 (Turkish) bytes as UTF-8; nothing when a byte has no character
// in that code page (0x81, 0x8D-0x90, 0x9D, 0x9E).
std::optional<std::string> cp1254_to_utf8(std::string_view s);

// Compatibility decomposition (NFKD).
std::string nfkd(std::string_view s);

// True when s is well-formed UTF-8 (no surrogates, no overlongs).
bool valid_utf8(std::string_view s);
// The first position from i on, or s.size(), whose byte is below en_az
// (at most 0x80) or not ASCII; long ASCII runs are stepped over eight bytes
// at a time.
std::size_t ascii_sonu(std::string_view s, std::size_t i, unsigned char en_az = 0);

// Offset of the first byte that is not part of well-formed UTF-8, if any.
std::optional<std::size_t> first_invalid_utf8(std::string_view s);

// Number of characters (code points) of valid UTF-8.
inline std::size_t length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Decodes the code point at s[i] and advances i; s must be valid UTF-8.
char32_t next_code_point(std::string_view s, std::size_t& i);

// Appends the UTF-8 form of c.
void append_utf8(std::string& out, char32_t c);

// False for the general categories Cc, Cf, Cs, Co, Cn, Zl, Zp and Zs, except
// that the plain space U+0020 counts as printable.
bool printable(char32_t c);

// Does needle occur in haystack as a contiguous run of characters? For valid
// UTF-8 a byte match is a character match.
inline bool contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

}  // namespace text
