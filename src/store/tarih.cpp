// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/tarih.h"

#include <cstdio>
#include <ctime>

namespace store {
namespace {

// A day or month: two digits, or one of 1-9; a day also a space and 1-9.
bool gun_ya_da_ay(std::string_view s, std::size_t& i, bool bosluk_olur, int& deger) {
    if (bosluk_olur && i < s.size() && s[i] == ' ') {
        // The space stands for the first digit, so exactly one digit from 1 to 9 may follow: " 5"
        // is read, " 05" is refused because its digit is 0, and " 12" reads as 1 and then fails at
        // the separator.
        if (!rakamlar(s, i + 1, 1, deger) || deger == 0) return false;
        i += 2;
        return true;
    }
    // Two digits go first, so "12" is never cut to 1. "00" gets through here and is refused by
    // gecerli_tarih in the end.
    if (rakamlar(s, i, 2, deger)) {
        i += 2;
        return true;
    }
    if (!rakamlar(s, i, 1, deger) || deger == 0) return false;
    i += 1;
    return true;
}

bool yil_oku(std::string_view s, std::size_t& i, int& yil) {
    if (!rakamlar(s, i, 4, yil)) return false;
    i += 4;
    return true;
}

bool ayrac_oku(std::string_view s, std::size_t& i, char ayrac) {
    if (i >= s.size() || s[i] != ayrac) return false;
    ++i;
    return true;
}

std::optional<Tarih> gecerliyse(const Tarih& t, std::size_t i, std::string_view s) {
    // Text left over after the last field refuses the date: "05-03-20245" stops at its final 5.
    if (i != s.size() || !gecerli_tarih(t.yil, t.ay, t.gun)) return std::nullopt;
    return t;
}

}  // namespace

bool gecerli_tarih(int yil, int ay, int gun) {
    if (yil < 1 || yil > 9999 || ay < 1 || ay > 12 || gun < 1) return false;
    static constexpr int gunler[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool artik = (yil % 4 == 0 && yil % 100 != 0) || yil % 400 == 0;
    // February gets its 29th day only in a leap year: 2000 has one, being divisible by 400, but
    // 1900 does not.
    return gun <= gunler[ay - 1] + (ay == 2 && artik ? 1 : 0);
}

bool rakamlar(std::string_view s, std::size_t i, std::size_t n, int& deger) {
    // i is checked first, since the unsigned subtraction would wrap for an i past the end.
    if (i > s.size() || s.size() - i < n) return false;
    deger = 0;
    for (std::size_t k = i; k < i + n; ++k) {
        if (s[k] < '0' || s[k] > '9') return false;
        deger = deger * 10 + (s[k] - '0');
    }
    return true;
}

std::optional<Tarih> gun_ay_yil(std::string_view s, char ayrac) {
    Tarih t;
    std::size_t i = 0;
    if (gun_ya_da_ay(s, i, true, t.gun) && ayrac_oku(s, i, ayrac) &&
        gun_ya_da_ay(s, i, false, t.ay) && ayrac_oku(s, i, ayrac) && yil_oku(s, i, t.yil))
        return gecerliyse(t, i, s);
    return std::nullopt;
}

std::optional<Tarih> yil_ay_gun(std::string_view s, char ayrac) {
    Tarih t;
    std::size_t i = 0;
    if (yil_oku(s, i, t.yil) && ayrac_oku(s, i, ayrac) && gun_ya_da_ay(s, i, false, t.ay) &&
        ayrac_oku(s, i, ayrac) && gun_ya_da_ay(s, i, true, t.gun))
        return gecerliyse(t, i, s);
    return std::nullopt;
}

std::optional<Tarih> tarih_parse(std::string_view s) { return gun_ay_yil(s, '-'); }

std::optional<Tarih> yazilan_tarih_parse(std::string_view s) {
    // The orders cannot be confused: "2024-03-05" fails here, as "20" is followed by '2' and not
    // by a separator.
    std::optional<Tarih> g = gun_ay_yil(s, '-');
    if (!g) g = gun_ay_yil(s, '.');
    if (!g) g = yil_ay_gun(s, '-');
    if (!g) g = gun_ay_yil(s, '/');
    return g;
}

std::string tarih_metni(const Tarih& t) {
    // Room for three ints of 11 characters, two dashes and the terminator, 36 bytes.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.gun, t.ay, t.yil);
    return buf;
}

Tarih bugun() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
    return Tarih{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string bugun_metni() { return tarih_metni(bugun()); }

}  // namespace store
