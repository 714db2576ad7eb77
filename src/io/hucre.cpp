// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/hucre.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "store/tarih.h"

namespace io {

// Packs table cells into compact storage and turns dates, times and numbers from workbooks into
// text. A row begins with satir_ekle, the setters then fill that last row, and hucre reads any
// cell back. All texts share one buffer in which a cell keeps just an offset, a length and its
// kind. A date is stored as the text written here and hucre takes its digits back from fixed
// positions, so the two must change together. The bicim functions decide whether a number format
// means a date, and convert serial or ISO values through a common day count.
std::string tarih_metni(const ZamanDamgasi& z) {
    char buf[48];
    if (z.saat == 0 && z.dakika == 0 && z.saniye == 0)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", z.yil, z.ay, z.gun);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", z.yil, z.ay, z.gun, z.saat,
                      z.dakika, z.saniye);
    return buf;
}

namespace {
// The kind takes the two bits above a 30-bit length. A date of 10 bytes is stored as (2 << 30) |
// 10, and the mask gives the 10 back.
constexpr std::uint32_t TUR_KAYMASI = 30;
constexpr std::uint32_t UZUNLUK_MASKESI = (1u << TUR_KAYMASI) - 1;

// Checks neither digits nor bounds, so it may be used only on text that tarih_metni wrote.
int sayi(std::string_view s, std::size_t i, std::size_t n) {
    int v = 0;
    for (std::size_t k = i; k < i + n; ++k) v = v * 10 + (s[k] - '0');
    return v;
}
}  // namespace

Hucre Tablo::hucre(std::size_t satir, std::size_t kolon) const {
    // Cells lie row after row: with three columns, row 2 and column 1 is entry 7. Neither index is
    // checked.
    const Yer& y = yerler_[satir * genislik() + kolon];
    Hucre h;
    h.tur = static_cast<Hucre::Tur>(y.uzunluk >> TUR_KAYMASI);
    // The view points into metinler_. Adding text may move that buffer, so a Hucre must not be
    // kept across a later setter call.
    h.metin = std::string_view(metinler_.data() + y.bas, y.uzunluk & UZUNLUK_MASKESI);
    if (h.tur == Hucre::Tur::tarih) {  // YYYY-MM-DD, as tarih_metni wrote it
        h.yil = static_cast<std::int16_t>(sayi(h.metin, 0, 4));
        h.ay = static_cast<std::int8_t>(sayi(h.metin, 5, 2));
        h.gun = static_cast<std::int8_t>(sayi(h.metin, 8, 2));
    }
    return h;
}

void Tablo::satir_ekle(std::size_t numara) {
    // Tested before anything grows, so a refused row leaves the table as it was.
    if (yerler_.size() + genislik() > HUCRE_SINIRI)
        throw std::runtime_error("tablo çok büyük (" + std::to_string(HUCRE_SINIRI) +
                                 " hücreden fazla)");
    // New entries are all zero, which reads as kind yok with an empty text. A cell that no setter
    // touches is therefore a missing one.
    yerler_.resize(yerler_.size() + genislik());
    // The first row without a number is 2, because the header is row 1. Later ones follow the last
    // number: after a row given as 10 comes 11.
    if (numara == 0) numara = numaralar_.empty() ? 2 : numaralar_.back() + 1;
    numaralar_.push_back(static_cast<std::uint32_t>(std::min<std::size_t>(numara, UINT32_MAX)));
    // Marks where this row's texts will begin, so that son_satiri_sil can cut them off. The mark
    // covers the newest row alone.
    son_satir_metni_ = metinler_.size();
}

void Tablo::koy(std::size_t kolon, Hucre::Tur tur, std::string_view s) {
    // Offsets have 32 bits and lengths 30. Testing first keeps a text that does not fit from being
    // stored with a cut-off offset or with length bits spilling into the kind.
    if (metinler_.size() + s.size() > UINT32_MAX || s.size() > UZUNLUK_MASKESI)
        throw std::runtime_error("tablonun metinleri çok büyük");
    // The last row is counted back from the end: with 9 cells and three columns, column 1 is entry
    // 7. A row must have been added before.
    Yer& y = yerler_[yerler_.size() - genislik() + kolon];
    y.bas = static_cast<std::uint32_t>(metinler_.size());
    y.uzunluk =
        static_cast<std::uint32_t>(s.size()) | (static_cast<std::uint32_t>(tur) << TUR_KAYMASI);
    metinler_.append(s);
}

void Tablo::yazi_koy(std::size_t kolon, std::string_view s) { koy(kolon, Hucre::Tur::metin, s); }

void Tablo::tarih_koy(std::size_t kolon, const ZamanDamgasi& z) {
    koy(kolon, Hucre::Tur::tarih, tarih_metni(z));
}

void Tablo::son_satiri_sil() {
    yerler_.resize(yerler_.size() - genislik());
    numaralar_.pop_back();
    metinler_.resize(son_satir_metni_);
}

void Tablo::ayir(std::size_t hucreler, std::size_t metin_baytlari) {
    yerler_.reserve(std::min(hucreler, HUCRE_SINIRI));
    // A table without columns would divide by zero here, so kolonlar should be filled before room
    // is reserved.
    if (genislik()) numaralar_.reserve(std::min(hucreler, HUCRE_SINIRI) / genislik());
    metinler_.reserve(std::min<std::size_t>(metin_baytlari, UINT32_MAX));
}

namespace bicim {
namespace {

using store::gecerli_tarih;
using store::rakamlar;

// Days since 1970-01-01 of a Gregorian date, and back (H. Hinnant's algorithms).
long long gun_sayisi(long long y, unsigned m, unsigned d) {
    // January and February count as months of the year before, which puts the leap day at the end
    // of the year. For 2024-03-05 era is 5, yoe 24, doy 4 and doe 8770, so the result is 730485 +
    // 8770 - 719468 = 19787.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years too, which keeps yoe within
    // 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void takvim(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March as 0, so 10 and 11 are January and February; the last line moves
    // those two back into the following year.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

char kucuk(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// onek must be in lower case, and i must not lie beyond the end of s or the subtraction wraps.
bool basliyor(std::string_view s, std::size_t i, std::string_view onek) {
    if (s.size() - i < onek.size()) return false;
    for (std::size_t k = 0; k < onek.size(); ++k)
        if (kucuk(s[i + k]) != onek[k]) return false;
    return true;
}

}  // namespace

Tur yerlesik(int id) {
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) ||
        (id >= 50 && id <= 58))
        return Tur::tarih;
    if ((id >= 18 && id <= 21) || id == 32 || id == 33 || (id >= 45 && id <= 47)) return Tur::saat;
    return Tur::sayi;
}

// Collects which letters occur outside quotes and brackets and decides at the end, because "m"
// alone may be month or minute. "hh:mm" is a time, "mm/yy" a date, and "yyyy-mm-dd hh:mm" a date
// as well, since y or d outweighs the hours.
Tur kod_turu(std::string_view kod) {
    bool tarih = false, ay_ya_da_dakika = false, saat = false;
    for (std::size_t i = 0; i < kod.size(); ++i) {
        char c = kucuk(kod[i]);
        switch (c) {
            case '"': {  // a quoted text
                std::size_t j = kod.find('"', i + 1);
                // An unclosed quote swallows the rest of the code, and the loop ends.
                i = j == std::string_view::npos ? kod.size() : j;
                break;
            }
            case '\\':  // an escaped character
            case '_':   // space as wide as the next character
            case '*':   // fill with the next character
                ++i;
                break;
            case '[': {  // colour, locale, condition, or elapsed [h] [mm] [ss]
                std::size_t j = kod.find(']', i + 1);
                std::string_view ic =
                    kod.substr(i + 1, (j == std::string_view::npos ? kod.size() : j) - i - 1);
                // Only brackets holding nothing but h, m and s are elapsed time: [hh] counts,
                // [Red] and empty brackets do not.
                bool gecen_sure = !ic.empty();
                for (char k : ic)
                    if (kucuk(k) != 'h' && kucuk(k) != 'm' && kucuk(k) != 's') gecen_sure = false;
                if (gecen_sure) saat = true;
                i = j == std::string_view::npos ? kod.size() : j;
                break;
            }
            case 'g':
                if (basliyor(kod, i, "general")) i += 6;
                break;
            case 'a':
                if (basliyor(kod, i, "am/pm") || basliyor(kod, i, "a/p")) {
                    saat = true;
                    i += basliyor(kod, i, "am/pm") ? 4 : 2;
                }
                break;
            case 'y':
            case 'd':
                tarih = true;
                break;
            case 'm':
                ay_ya_da_dakika = true;
                break;
            case 'h':
            case 's':
                saat = true;
                break;
            default:
                break;
        }
    }
    if (tarih || (ay_ya_da_dakika && !saat)) return Tur::tarih;
    if (saat) return Tur::saat;
    return Tur::sayi;
}

std::optional<ZamanDamgasi> seri_tarih(double seri, bool tarih1904) {
    // Must come before the rounding, since llround has no defined result for NaN or for values too
    // large for it.
    if (!std::isfinite(seri) || seri < 0 || seri > 2958466.0) return std::nullopt;
    // Rounding to seconds before splitting lets 23:59:59.7 carry into the next day instead of
    // giving second 60.
    long long toplam = std::llround(seri * 86400.0);
    long long gunler = toplam / 86400;
    long long saniyeler = toplam % 86400;
    long long gun;
    if (tarih1904) {
        gun = gun_sayisi(1904, 1, 1) + gunler;
    } else if (gunler >= 61 || gunler == 0) {
        // From 61 on the base is 1899-12-30, because the system counts a day that never existed:
        // 61 is 1 March 1900. Serials 1 to 59 use a base one day later, so 1 is 1 January, and 59
        // and 60 both give 28 February. Serial 45356 gives 2024-03-05.
        gun = gun_sayisi(1899, 12, 30) + gunler;
    } else if (gunler == 60) {  // the 29 February 1900 that the 1900 system counts
        gun = gun_sayisi(1900, 2, 28);
    } else {
        gun = gun_sayisi(1899, 12, 31) + gunler;
    }
    ZamanDamgasi z;
    takvim(gun, z.yil, z.ay, z.gun);
    // The range test above still lets some values through that land in year 10000, such as 2958466
    // itself, or serials from 2957004 on in the 1904 system.
    if (z.yil < 1 || z.yil > 9999) return std::nullopt;
    z.saat = static_cast<int>(saniyeler / 3600);
    z.dakika = static_cast<int>(saniyeler / 60 % 60);
    z.saniye = static_cast<int>(saniyeler % 60);
    return z;
}

std::optional<ZamanDamgasi> iso_tarih(std::string_view s) {
    ZamanDamgasi z;
    if (!rakamlar(s, 0, 4, z.yil) || s.size() < 10 || s[4] != '-' || !rakamlar(s, 5, 2, z.ay) ||
        s[7] != '-' || !rakamlar(s, 8, 2, z.gun) || !gecerli_tarih(z.yil, z.ay, z.gun))
        return std::nullopt;
    if (s.size() == 10) return z;
    if (s[10] != 'T' && s[10] != ' ') return std::nullopt;
    if (!rakamlar(s, 11, 2, z.saat) || s.size() < 16 || s[13] != ':' ||
        !rakamlar(s, 14, 2, z.dakika) || z.saat > 23 || z.dakika > 59)
        return std::nullopt;
    // Seconds are optional, and a fraction is read only after them.
    std::size_t i = 16;
    double saniye = 0;
    if (i < s.size() && s[i] == ':') {
        int tam = 0;
        if (!rakamlar(s, i + 1, 2, tam) || tam > 59) return std::nullopt;
        saniye = tam;
        i += 3;
        if (i < s.size() && s[i] == '.') {
            double basamak = 0.1;
            for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, basamak /= 10)
                saniye += (s[i] - '0') * basamak;
        }
    }
    // A closing Z is accepted without shifting the time. Other zone forms such as +03:00 leave
    // characters over, and the text is refused.
    if (i < s.size() && s[i] == 'Z') ++i;
    if (i != s.size()) return std::nullopt;
    // Rounding a fraction up may carry into the next day.
    long long gun = gun_sayisi(z.yil, static_cast<unsigned>(z.ay), static_cast<unsigned>(z.gun));
    long long toplam = z.saat * 3600LL + z.dakika * 60LL + std::llround(saniye);
    gun += toplam / 86400;
    toplam %= 86400;
    takvim(gun, z.yil, z.ay, z.gun);
    if (z.yil > 9999) return std::nullopt;
    z.saat = static_cast<int>(toplam / 3600);
    z.dakika = static_cast<int>(toplam / 60 % 60);
    z.saniye = static_cast<int>(toplam % 60);
    return z;
}

// Whole days stay in the hours: 1.5 gives 36:00:00. The value must be finite.
std::string saat_metni(double seri) {
    long long toplam = std::llround(seri * 86400.0);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", toplam / 3600, toplam / 60 % 60,
                  toplam % 60);
    return buf;
}

std::string sayi_metni(double d) {
    // Below 1e15 a double holds whole numbers exactly and the cast cannot overflow. Larger values,
    // infinities and NaN go to to_chars.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
        long long n = static_cast<long long>(d);
        return std::to_string(n);  // -0.0 gives "0"
    }
    char buf[64];
    // The shortest form of a double is far below 64 characters, so the error code needs no test.
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

}  // namespace bicim
}  // namespace io
