// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/text.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <array>
#include <bit>
#include <memory>
#include <stdexcept>

namespace text {
namespace {

// Handles UTF-8 text with ICU's help: trimming, lower-casing, folding for searches, conversion
// from Windows-1254, decomposition, validation and stepping by code point. Both search folds pass
// through lower and then shrink its result in place, while validation lets ascii_sonu skip the
// plain stretches and checks only the multi-byte sequences itself. The case map and the code page
// table are built on first use and kept for the rest of the run. An ICU failure in these larger
// operations is thrown as std::runtime_error, whereas a malformed sequence met while stepping
// becomes U+FFFD.
struct CaseMapCloser {
    void operator()(UCaseMap* m) const { ucasemap_close(m); }
};

// The root locale "" gives the default mapping whatever the process locale is.
UCaseMap* root_case_map() {
    // The initialisation of a function's static runs once even with several threads; if it throws,
    // the next call tries again. The map stays owned here, so callers must not close the pointer
    // they get.
    static std::unique_ptr<UCaseMap, CaseMapCloser> map = [] {
        UErrorCode err = U_ZERO_ERROR;
        UCaseMap* m = ucasemap_open("", 0, &err);
        if (U_FAILURE(err)) throw std::runtime_error(u_errorName(err));
        return std::unique_ptr<UCaseMap, CaseMapCloser>(m);
    }();
    return map.get();
}

bool is_ascii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

std::string trim(std::string_view s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end) {
        std::size_t i = begin;
        char32_t c = next_code_point(s, i);
        if (!u_isUWhiteSpace(static_cast<UChar32>(c))) break;
        // Moves only after the character proved to be white space, so begin stops on the first one
        // to keep.
        begin = i;
    }
    while (end > begin) {
        // From the last byte, steps back over continuation bytes to the character's lead: for a
        // no-break space, C2 A0, from A0 to C2. The bound at begin keeps stray continuation bytes
        // from leading out of the range.
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        std::size_t i = start;
        char32_t c = next_code_point(s, i);
        if (!u_isUWhiteSpace(static_cast<UChar32>(c))) break;
        end = start;
    }
    return std::string(s.substr(begin, end - begin));
}

std::string lower(std::string_view s) {
    if (is_ascii(s)) {
        // The default mapping of ASCII is A-Z -> a-z; no locale enters here.
        std::string out(s);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    // Lower-casing can lengthen the text: İ, two bytes, becomes i and U+0307, three bytes. Ten of
    // them need 30 bytes and get 20 + 10 + 8 = 38.
    std::string out(s.size() + s.size() / 2 + 8, '\0');
    for (;;) {
        UErrorCode err = U_ZERO_ERROR;
        int32_t n =
            ucasemap_utf8ToLower(root_case_map(), out.data(), static_cast<int32_t>(out.size()),
                                 s.data(), static_cast<int32_t>(s.size()), &err);
        // On overflow ICU still returns the full length needed, so the second round fits. err is
        // set anew each round, because ICU functions do nothing when handed a failure code.
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<std::size_t>(n) + 1, '\0');
            continue;
        }
        if (U_FAILURE(err)) throw std::runtime_error(u_errorName(err));
        out.resize(static_cast<std::size_t>(n));
        return out;
    }
}

namespace {

// The folds after lower-casing, in one pass. Each pair below is a lead byte
// and its one continuation byte, so a byte scan never matches inside
// another character's form.
template <bool harfsiz>
std::string fold(std::string_view s) {
    std::string out = lower(s);
    // The write position never passes the read position, as each step writes at most one byte for
    // the one or two it reads; that is what allows folding in place.
    std::size_t w = 0;
    for (std::size_t r = 0; r < out.size();) {
        const auto b = static_cast<unsigned char>(out[r]);
        if (b < 0x80 || r + 1 == out.size()) {
            out[w++] = out[r++];
            continue;
        }
        const auto c = static_cast<unsigned char>(out[r + 1]);
        char yerine = 0;
        bool at = false;
        // Dropping the dot left over from lower-casing İ, and turning ı into i, makes İ, I, ı and
        // i all fold to "i".
        if (b == 0xCC && c == 0x87) {
            at = true;  // U+0307, combining dot above
        } else if (b == 0xC4 && c == 0xB1) {
            yerine = 'i';  // ı
        } else if (harfsiz) {
            if (b == 0xC3 && c == 0xA7)
                yerine = 'c';  // ç
            else if (b == 0xC4 && c == 0x9F)
                yerine = 'g';  // ğ
            else if (b == 0xC3 && c == 0xB6)
                yerine = 'o';  // ö
            else if (b == 0xC5 && c == 0x9F)
                yerine = 's';  // ş
            else if (b == 0xC3 && c == 0xBC)
                yerine = 'u';  // ü
        }
        if (at) {
            r += 2;
        } else if (yerine) {
            out[w++] = yerine;
            r += 2;
        } else {
            // Copies the lead alone; its continuation bytes follow in later rounds and, being 80
            // to BF, can never be taken for one of the leads above.
            out[w++] = out[r++];
        }
    }
    out.resize(w);
    return out;
}

}  // namespace

std::string search_fold(std::string_view s) { return fold<false>(s); }

std::string loose_search_fold(std::string_view s) { return fold<true>(s); }

std::optional<std::string> cp1254_to_utf8(std::string_view s) {
    // The code page is single-byte: one table from ICU's converter, built
    // once; an empty entry is a byte without a character.
    static const std::array<std::string, 256> tablo = [] {
        std::array<std::string, 256> t;
        UErrorCode err = U_ZERO_ERROR;
        UConverter* cnv = ucnv_open("windows-1254", &err);
        if (U_FAILURE(err)) throw std::runtime_error(u_errorName(err));
        // Without this ICU would put a substitute character for an unmapped byte instead of
        // reporting an error, and the hole would look like text.
        ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
        for (int b = 1; b < 256 && U_SUCCESS(err); ++b) {
            const char c = static_cast<char>(b);
            UChar u[4];
            UErrorCode e = U_ZERO_ERROR;
            int32_t n = ucnv_toUChars(cnv, u, 4, &c, 1, &e);
            ucnv_reset(cnv);
            // ICU gives the code page's holes as C1 controls; no text has them.
            if (U_SUCCESS(e) && n == 1 && (u[0] < 0x80 || u[0] > 0x9F))
                append_utf8(t[static_cast<std::size_t>(b)], u[0]);
        }
        ucnv_close(cnv);
        if (U_FAILURE(err)) throw std::runtime_error(u_errorName(err));
        // Byte 0 is text too, and must not be left empty, which would mark it as a hole.
        t[0] = std::string(1, '\0');
        return t;
    }();
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    for (unsigned char c : s) {
        const std::string& u = tablo[c];
        // One byte without a character refuses the whole text; nothing is skipped or replaced.
        // Otherwise FD, for example, adds ı as C4 B1.
        if (u.empty()) return std::nullopt;
        out += u;
    }
    return out;
}

std::string nfkd(std::string_view s) {
    UErrorCode err = U_ZERO_ERROR;
    // The instance belongs to ICU and must not be deleted.
    const icu::Normalizer2* n = icu::Normalizer2::getNFKDInstance(err);
    if (U_FAILURE(err)) throw std::runtime_error(u_errorName(err));
    std::string out;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(s.size()));
    n->normalizeUTF8(0, icu::StringPiece(s.data(), static_cast<int32_t>(s.size())), sink, nullptr,
                     err);
    if (U_FAILURE(err)) throw std::runtime_error(u_errorName(err));
    return out;
}

std::size_t ascii_sonu(std::string_view s, std::size_t i, unsigned char en_az) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const std::size_t n = s.size();
    // Little-endian order puts the first character in the lowest byte, so the lowest flag is the
    // earliest stop: m = 0x800000 has 23 trailing zeros, and 23 >> 3 is offset 2. The borrow test
    // needs en_az to be at most 0x80. The loop at the end takes the last bytes, fewer than eight,
    // or everything on other machines.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t bir = 0x0101010101010101ULL, ust = 0x8080808080808080ULL;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            // Copied because p + i need not be aligned for a uint64_t.
            __builtin_memcpy(&w, p + i, 8);
            // A byte's top bit: not ASCII, or below en_az (a borrow); flags
            // above a borrow may be false, so only the lowest is taken.
            if (const uint64_t m = (w | ((w - bir * en_az) & ~w)) & ust)
                return i + static_cast<std::size_t>(std::countr_zero(m) >> 3);
        }
    }
    while (i < n && p[i] >= en_az && p[i] < 0x80) ++i;
    return i;
}

std::optional<std::size_t> first_invalid_utf8(std::string_view s) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const std::size_t n = s.size();
    // Checking k against n makes a sequence cut off by the end of the text invalid, without
    // reading past it.
    auto cont = [&](std::size_t k) { return k < n && (p[k] & 0xC0) == 0x80; };
    std::size_t i = 0;
    while ((i = ascii_sonu(s, i)) < n) {
        const uint8_t c = p[i];
        // Starts at C2, since C0 and C1 could only encode characters that fit in one byte. An
        // error is reported at the lead, not at the byte that broke the sequence.
        if (c >= 0xC2 && c <= 0xDF) {
            if (!cont(i + 1)) return i;
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (!cont(i + 1) || !cont(i + 2)) return i;
            if (c == 0xE0 && p[i + 1] < 0xA0) return i;   // overlong
            // ED A0 80 would be U+D800, the first surrogate.
            if (c == 0xED && p[i + 1] >= 0xA0) return i;  // surrogate
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return i;
            if (c == 0xF0 && p[i + 1] < 0x90) return i;   // overlong
            if (c == 0xF4 && p[i + 1] >= 0x90) return i;  // above U+10FFFF
            i += 4;
        } else {
            // A continuation byte with no lead, C0, C1, or F5 and above.
            return i;
        }
    }
    return std::nullopt;
}

bool valid_utf8(std::string_view s) { return !first_invalid_utf8(s).has_value(); }

char32_t next_code_point(std::string_view s, std::size_t& i) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    auto idx = static_cast<int32_t>(i);
    UChar32 c;
    // i must be below s.size(), as the macro reads a byte before comparing with the length. It
    // moves on even over a malformed sequence, so loops built on this function end.
    U8_NEXT(p, idx, static_cast<int32_t>(s.size()), c);
    i = static_cast<std::size_t>(idx);
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

void append_utf8(std::string& out, char32_t c) {
    uint8_t buf[4];
    int32_t len = 0;
    UBool err = false;
    U8_APPEND(buf, len, 4, static_cast<UChar32>(c), err);
    // A surrogate or a value above U+10FFFF leaves out unchanged.
    if (err) return;
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(len));
}

bool printable(char32_t c) {
    // Must come before the switch: the plain space is itself a space separator, the category that
    // refuses the no-break space below.
    if (c == U' ') return true;
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_SPACE_SEPARATOR:
            return false;
        default:
            return true;
    }
}

}  // namespace text
