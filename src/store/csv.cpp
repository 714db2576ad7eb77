// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/csv.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "text/text.h"

namespace store {
namespace {

// Turns rows into CSV text, parses CSV text into a table of offsets, and splices row changes into
// such a table. One writer template serves both owned records and rows of a parsed table, so
// yazim_biciminde can compare a text with what the writer would make of it. The parser notes a
// field as offset and length in the kept text, or in ayri_ when it had to be unescaped, and notes
// where rows begin in fields and in bytes. A change's text is parsed into a small table of its
// own, whose offsets are then shifted into place. uygula needs the table just as hazirla saw it.
bool needs_quotes(std::string_view f) {
    for (char c : f)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

// The writer, over any row's n fields.
template <class Alan>
void satir_yaz(std::string& out, std::size_t n, Alan&& alan) {
    // A lone empty field would otherwise be written as a bare CR LF, which reads back as a blank
    // line with no fields. A row of no fields does give that bare CR LF.
    if (n == 1 && alan(0).empty()) {
        out += "\"\"\r\n";
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view f = alan(i);
        if (i) out += ',';
        if (needs_quotes(f)) {
            out += '"';
            for (char c : f) {
                // A quote inside the field is doubled, so a"b is written as "a""b".
                if (c == '"') out += '"';
                out += c;
            }
            out += '"';
        } else {
            out += f;
        }
    }
    out += "\r\n";
}

// The first position from i on, or n, whose byte is A, B or C: eight bytes
// at a time, since most of a register is field text.
template <char A, char B, char C>
std::size_t ilk_biri(const char* p, std::size_t i, std::size_t n) {
    // Only in little-endian order is the lowest byte of the word the first byte of the text, which
    // the search for the lowest flag relies on. Elsewhere the byte loop below does all the work.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t bir = 0x0101010101010101ull, ust = 0x8080808080808080ull;
        // A byte of x is zero where the lowest flag is set; flags above it may
        // be borrows, so only the lowest is taken.
        auto sifir = [](std::uint64_t x) { return (x - bir) & ~x & ust; };
        // Repeats c in all eight bytes, so that XOR with it turns just the matching bytes of w to
        // zero.
        auto kat = [](char c) { return bir * static_cast<unsigned char>(c); };
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            // A false flag stands only above a true one of the same mask, so the lowest flag of
            // the three together is true. With ab,cdef and a comma sought, the flag is bit 23, and
            // 23 >> 3 gives byte 2.
            if (std::uint64_t m = sifir(w ^ kat(A)) | sifir(w ^ kat(B)) | sifir(w ^ kat(C)))
                return i + static_cast<std::size_t>(std::countr_zero(m) >> 3);
        }
    }
    while (i < n && p[i] != A && p[i] != B && p[i] != C) ++i;
    return i;
}

}  // namespace

void csv_satir_ekle(std::string& out, const Kayit& kayit) {
    satir_yaz(out, kayit.size(), [&](std::size_t i) { return std::string_view(kayit[i]); });
}

std::string csv_satiri(const Kayit& kayit) {
    std::string out;
    csv_satir_ekle(out, kayit);
    return out;
}

// Takes the text by value because the table keeps it. One pass over the bytes records the bounds
// of fields and rows; a failure throws, and no partial table gets out.
CsvTablo csv_tablo_coz(std::string icerik, char ayirici) {
    const std::string_view s = icerik;
    if (auto bad = text::first_invalid_utf8(s)) {
        char hex[8];
        // The byte's place is counted from 1 in the message, so a bad first byte is reported as 1.
        std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned char>(s[*bad]));
        throw CsvHatasi("Dosya UTF-8 değil (" + std::to_string(*bad + 1) + ". bayt: " + hex + ")");
    }
    // Offsets have 31 bits to live in, since the top bit of bas is the AYRI flag.
    if (s.size() >= 0x80000000u) throw CsvHatasi("dosya 2 GB'tan büyük");
    // The separator is a constant inside the loop: the register's read, the
    // common case, stays as fast as with a fixed comma.
    auto coz = [&](auto ayirici_sabiti) {
        constexpr char A = decltype(ayirici_sabiti)::value;
        CsvTablo t;
        // Guesses that only spare regrowth: 1200 bytes reserve 102 fields and 14 rows, and a text
        // with more of them still parses.
        t.alanlar_.reserve(s.size() / 12 + 2);
        t.satir_basi_.reserve(s.size() / 96 + 2);
        const char* p = s.data();
        const std::size_t n = s.size();
        std::size_t i = 0;
        // Goes up at row ends only; a line break inside quotes does not count.
        std::size_t line = 1;  // for messages only
        auto add_field = [&](std::uint32_t bas, std::size_t len, bool ayri) {
            // Bytes bound characters from above: count only when the bytes exceed.
            if (len > ALAN_SINIRI &&
                text::length((ayri ? std::string_view(t.ayri_) : s).substr(bas, len)) > ALAN_SINIRI)
                throw CsvHatasi("alan sınırından (" + std::to_string(ALAN_SINIRI) +
                                " karakter) uzun bir alan, satır " + std::to_string(line));
            // The flag tells which string the offset belongs to: 5 in the text stays 5, while 5 in
            // ayri_ becomes 0x80000005.
            t.alanlar_.push_back(
                {ayri ? bas | CsvTablo::AYRI : bas, static_cast<std::uint32_t>(len)});
        };
        auto end_row = [&] {
            // The running field count is the end of this row and the start of the next. Rows of 3,
            // 0 and 3 fields give 0, 3, 3, 6.
            t.satir_basi_.push_back(static_cast<std::uint32_t>(t.alanlar_.size()));
        };
        auto at_field_end = [&](std::size_t k) {
            return k >= n || p[k] == A || p[k] == '\n' || p[k] == '\r';
        };
        // CR LF and a lone CR both count as LF, inside quotes as well.
        auto skip_line_end = [&] {
            if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
            ++i;
            ++line;
        };
        // A new table starts with a 0 here, but each row pushes its own start below, so that 0
        // would be one entry too many. satir_basi_ keeps its 0, because rows push their ends
        // there.
        t.satir_bayt_.clear();
        t.satir_bayt_.reserve(s.size() / 96 + 2);
        // Each pass takes one row with its row end. A row end at the very end of the text starts
        // no further row, and an empty text gives no rows at all.
        while (i < n) {
            t.satir_bayt_.push_back(static_cast<std::uint32_t>(i));
            if (p[i] == '\n' || p[i] == '\r') {  // a blank line: a record with no fields
                skip_line_end();
                end_row();
                continue;
            }
            for (;;) {
                if (p[i] == '"') {
                    // Most quoted fields hold no doubled quote, no CR and nothing
                    // after the closing quote: they stay a piece of the text.
                    std::size_t start = i + 1, k = ilk_biri<'"', '\r', '\r'>(p, start, n);
                    // For "ab",c the field is the two bytes from 1, and k is 3. A CR also stops
                    // the search, because it must become LF and so needs the copying branch; an LF
                    // may stay in place.
                    if (k >= n ||
                        (p[k] == '"' && (k + 1 >= n || p[k + 1] != '"') && at_field_end(k + 1))) {
                        add_field(static_cast<std::uint32_t>(start), k - start, false);
                        if (k >= n) t.acik_bitti_ = true;
                        i = k < n ? k + 1 : n;
                    } else {
                        // All unescaped fields share this one string, and bas marks where this one
                        // starts. The field is read again from its opening quote.
                        std::string& out = t.ayri_;
                        std::size_t bas = out.size();
                        ++i;
                        for (;;) {
                            std::size_t from = i;
                            i = ilk_biri<'"', '\r', '\r'>(p, i, n);
                            // Plain runs are copied whole between the special bytes: "a""b" copies
                            // a, adds one quote, then copies b.
                            out.append(p + from, i - from);
                            if (i >= n) {  // still open at the end: the field ends here
                                t.acik_bitti_ = true;
                                break;
                            }
                            if (p[i] == '\r') {
                                out += '\n';
                                if (i + 1 < n && p[i + 1] == '\n') ++i;
                                ++i;
                                continue;
                            }
                            if (i + 1 < n && p[i + 1] == '"') {
                                out += '"';
                                i += 2;
                                continue;
                            }
                            ++i;  // the closing quote
                            break;
                        }
                        // Text after the closing quote belongs to the field.
                        std::size_t from = i;
                        while (!at_field_end(i)) ++i;
                        // So "ab"cd is read as abcd.
                        out.append(p + from, i - from);
                        if (out.size() >= 0x80000000u) throw CsvHatasi("dosya 2 GB'tan büyük");
                        add_field(static_cast<std::uint32_t>(bas), out.size() - bas, true);
                    }
                } else {
                    // A quote counts only as a field's first byte. Further in it is plain text, so
                    // a"b keeps its quote.
                    std::size_t start = i;
                    i = ilk_biri<A, '\n', '\r'>(p, i, n);
                    add_field(static_cast<std::uint32_t>(start), i - start, false);
                }
                if (i < n && p[i] == A) {
                    ++i;
                    if (i >= n) {  // a comma at the very end: one more empty field
                        add_field(static_cast<std::uint32_t>(i), 0, false);
                        break;
                    }
                    // If a row end follows the separator, the next pass finds it at once and adds
                    // an empty field.
                    continue;
                }
                if (i < n) skip_line_end();
                break;
            }
            end_row();
        }
        // The closing bound, so that the last row too has an entry after it. Both row lists now
        // hold one entry more than there are rows.
        t.satir_bayt_.push_back(static_cast<std::uint32_t>(n));
        // s and p look into this string, so it is moved only after their last use. Fields hold
        // offsets, not pointers, and stay right after the move.
        t.icerik_ = std::move(icerik);
        return t;
    };
    // Each separator gets its own compiled copy of the loop; the choice is made once per text.
    if (ayirici == ';') return coz(std::integral_constant<char, ';'>{});
    if (ayirici == '\t') return coz(std::integral_constant<char, '\t'>{});
    if (ayirici != ',')
        throw std::invalid_argument("csv_tablo_coz: ayırıcı , ; ya da sekme olmalı");
    return coz(std::integral_constant<char, ','>{});
}

bool CsvTablo::yazim_biciminde(std::string_view baslik) const {
    // Exactly one row must have been left out as the header. The test of ilk_ comes first because
    // it also ensures that satir_bayt_[1] exists.
    if (ilk_ != 1 || icerik().substr(0, satir_bayt_[1]) != baslik) return false;
    std::string satir;
    for (std::size_t r = 0; r < satir_sayisi(); ++r) {
        satir.clear();
        // Writes the row anew from its fields to compare bytes: a row stored as "ab",c comes out
        // as ab,c and so fails, as does a last row without CR LF.
        satir_yaz(satir, alan_sayisi(r), [&](std::size_t i) { return alan(r, i); });
        const std::size_t bas = satir_bayt_[ilk_ + r], son = satir_bayt_[ilk_ + r + 1];
        if (satir.size() != son - bas || icerik_.compare(bas, son - bas, satir) != 0) return false;
    }
    return true;
}

CsvTablo::Hazirlik CsvTablo::hazirla(std::vector<Degisim> degisimler) const {
    Hazirlik h;
    // r is the first row a change may still touch. It starts after the left-out header, which no
    // change can reach.
    std::size_t boyut = icerik_.size(), ayri = ayri_.size(), r = ilk_;
    for (const Degisim& d : degisimler) {
        const std::size_t a = ilk_ + d.satir;
        if (a < r || a + d.silinen > satir_basi_.size() - 1)
            throw std::invalid_argument("CsvTablo::hazirla: değişiklikler sırasız");
        // Parsed with the default comma, whatever separator this table was read with.
        h.yeniler_.push_back(csv_tablo_coz(d.metin));
        // The difference may wrap below zero, but the sum comes out right: 100 bytes with 30
        // replaced by 10 gives 80.
        boyut += d.metin.size() - (satir_bayt_[a + d.silinen] - satir_bayt_[a]);
        ayri += h.yeniler_.back().ayri_.size();
        r = a + d.silinen;
    }
    if (boyut >= 0x80000000u || ayri >= 0x80000000u) throw CsvHatasi("dosya 2 GB'tan büyük");
    // Moved in before the pieces are cut, since they view the strings held by h. Moving a vector
    // leaves its elements in place, so the pieces outlive a move of h.
    h.degisimler_ = std::move(degisimler);
    const std::string_view metin(icerik_);
    std::size_t bayt = 0;
    for (const Degisim& d : h.degisimler_) {
        const std::size_t a = ilk_ + d.satir;
        // The kept bytes since the last change. This piece is empty when two changes touch.
        h.parcalar_.push_back(metin.substr(bayt, satir_bayt_[a] - bayt));
        h.parcalar_.push_back(d.metin);
        bayt = satir_bayt_[a + d.silinen];
    }
    h.parcalar_.push_back(metin.substr(bayt));
    return h;
}

bool CsvTablo::uygula(Hazirlik h) {
    // No change or several go through a full rebuild, which is assigned only when complete, so a
    // throw leaves this table untouched.
    if (h.degisimler_.size() != 1) {
        *this = degistirilmis(h.degisimler_);
        return true;
    }
    const Degisim& d = h.degisimler_.front();
    const CsvTablo& y = h.yeniler_.front();
    // Rows [a, e) go, counted with the header. With silinen 0 the two are equal and the change is
    // a pure insertion before row a.
    const std::size_t a = ilk_ + d.satir, e = a + d.silinen;
    const std::size_t b0 = satir_bayt_[a], b1 = satir_bayt_[e];
    const std::size_t f0 = satir_basi_[a], f1 = satir_basi_[e];
    const std::size_t ny = y.satir_basi_.size() - 1, nf = y.alanlar_.size();
    // Decides whether the open-quote flag is taken anew: when a row is kept after the change, the
    // flag stays as it is.
    const bool sonda = e == satir_basi_.size() - 1;
    // Everything that may fail comes first: with room for the change, the
    // rest cannot fail.
    // A little room more each time, so that appends seldom move the whole;
    // never the doubling a string's own growth would give.
    auto bol = [](std::size_t boy) { return boy + boy / 64 + 4096; };
    bool tasindi = false;
    auto yer_ac = [&](auto& v, std::size_t boy) {
        if (boy <= v.capacity()) return;
        // Room for 64000 entries becomes 64000 + 1000 + 4096 = 69096. A reserve that throws leaves
        // the contents as they were.
        v.reserve(bol(boy));
        tasindi = true;
    };
    auto metin_yeri = [&](std::string& m, std::size_t boy) {
        if (boy <= m.capacity()) return;
        tasindi = true;
        std::string yeni;
        yeni.reserve(bol(boy));
        // Copied into a string that already has the room, then swapped in, so a failed allocation
        // leaves m alone.
        yeni = m;
        m.swap(yeni);
    };
    metin_yeri(icerik_, icerik_.size() - (b1 - b0) + d.metin.size());
    metin_yeri(ayri_, ayri_.size() + y.ayri_.size());
    yer_ac(alanlar_, alanlar_.size() - (f1 - f0) + nf);
    yer_ac(satir_basi_, satir_basi_.size() - d.silinen + ny);
    yer_ac(satir_bayt_, satir_bayt_.size() - d.silinen + ny);

    // Taken before the append below, as the new fields' offsets count from here.
    const std::uint32_t ayri_yeri = static_cast<std::uint32_t>(ayri_.size());
    // Unescaped text of the replaced rows stays in ayri_ with no field pointing to it, so the
    // offsets of kept fields need no change.
    ayri_ += y.ayri_;
    icerik_.replace(b0, b1 - b0, d.metin);
    // Offsets after the change move by what it added or took away (mod 2^32:
    // every offset stays below 2 GB).
    const std::uint32_t bayt_farki = static_cast<std::uint32_t>(d.metin.size() - (b1 - b0));
    // Three fields in place of five give 2^32 - 2, and adding that to 20 wraps round to 18.
    const std::uint32_t alan_farki = static_cast<std::uint32_t>(nf - (f1 - f0));
    // Erased before the insertion, so the count never passes the room made above and nothing is
    // allocated.
    alanlar_.erase(alanlar_.begin() + f0, alanlar_.begin() + f1);
    alanlar_.insert(alanlar_.begin() + f0, y.alanlar_.begin(), y.alanlar_.end());
    for (std::size_t f = f0; f < f0 + nf; ++f) {
        Alan& k = alanlar_[f];
        // The flag is taken off for the sum and put back: 0x80000005 with ayri_yeri 100 becomes
        // 0x80000069.
        k.bas = (k.bas & AYRI) ? ((k.bas & ~AYRI) + ayri_yeri) | AYRI
                               : k.bas + static_cast<std::uint32_t>(b0);
    }
    // Only pieces of the text shift; flagged fields lie in ayri_, which did not move. A change of
    // equal length skips the whole pass.
    if (bayt_farki != 0)
        for (std::size_t f = f0 + nf; f < alanlar_.size(); ++f)
            if (!(alanlar_[f].bas & AYRI)) alanlar_[f].bas += bayt_farki;
    // Row a + k ends where the change's row k ends.
    satir_basi_.erase(satir_basi_.begin() + a + 1, satir_basi_.begin() + e + 1);
    // The change's leading 0 is skipped, because entry a already marks that start. With 0, 3, 6,
    // 9, row 1 replaced by one of 4 fields gives 0, 3, 7, 10.
    satir_basi_.insert(satir_basi_.begin() + a + 1, y.satir_basi_.begin() + 1, y.satir_basi_.end());
    for (std::size_t k = a + 1; k <= a + ny; ++k) satir_basi_[k] += static_cast<std::uint32_t>(f0);
    for (std::size_t k = a + ny + 1; k < satir_basi_.size(); ++k) satir_basi_[k] += alan_farki;
    satir_bayt_.erase(satir_bayt_.begin() + a + 1, satir_bayt_.begin() + e + 1);
    satir_bayt_.insert(satir_bayt_.begin() + a + 1, y.satir_bayt_.begin() + 1, y.satir_bayt_.end());
    for (std::size_t k = a + 1; k <= a + ny; ++k) satir_bayt_[k] += static_cast<std::uint32_t>(b0);
    for (std::size_t k = a + ny + 1; k < satir_bayt_.size(); ++k) satir_bayt_[k] += bayt_farki;
    // Only the last row can be open: the flag of the table it came from.
    if (sonda) acik_bitti_ = ny > 0 && y.acik_bitti_;
    return tasindi;
}

// Builds a second table by copying kept rows and changed rows in turn, leaving this one as it was.
// Order and range of the changes are preconditions here; hazirla is where they are checked.
CsvTablo CsvTablo::degistirilmis(const std::vector<Degisim>& degisimler) const {
    std::vector<CsvTablo> yeniler;
    std::size_t boyut = icerik_.size(), alan_sayisi = alanlar_.size(), satirlar = satir_sayisi();
    for (const Degisim& d : degisimler) {
        yeniler.push_back(csv_tablo_coz(d.metin));
        const std::size_t a = ilk_ + d.satir;
        boyut += d.metin.size() - (satir_bayt_[a + d.silinen] - satir_bayt_[a]);
        alan_sayisi +=
            yeniler.back().alanlar_.size() - (satir_basi_[a + d.silinen] - satir_basi_[a]);
        satirlar += yeniler.back().satir_sayisi() - d.silinen;
    }
    if (boyut >= 0x80000000u) throw CsvHatasi("dosya 2 GB'tan büyük");

    CsvTablo y;
    y.ilk_ = ilk_;
    // Copied whole, so fields kept from this table find their unescaped text at the same offset.
    y.ayri_ = ayri_;
    y.icerik_.reserve(boyut);
    y.alanlar_.reserve(alan_sayisi);
    y.satir_basi_.reserve(satirlar + ilk_ + 1);
    y.satir_bayt_.clear();
    y.satir_bayt_.reserve(satirlar + ilk_ + 1);
    // Appends rows [from, to) of table t, its text at its own offsets.
    auto ekle = [&](const CsvTablo& t, std::size_t from, std::size_t to) {
        if (from >= to) return;
        // The distance the rows move, modulo 2^32: from byte 80 to byte 50 it is -30, and a field
        // at 85 lands at 55.
        const std::uint32_t metin =
            static_cast<std::uint32_t>(y.icerik_.size()) - t.satir_bayt_[from];
        // Must be read before t's unescaped text is appended below.
        const std::uint32_t ayri = &t == this ? 0u : static_cast<std::uint32_t>(y.ayri_.size());
        y.icerik_.append(t.icerik_, t.satir_bayt_[from], t.satir_bayt_[to] - t.satir_bayt_[from]);
        if (&t != this) y.ayri_ += t.ayri_;
        const std::uint32_t alan =
            static_cast<std::uint32_t>(y.alanlar_.size()) - t.satir_basi_[from];
        for (std::size_t f = t.satir_basi_[from]; f < t.satir_basi_[to]; ++f) {
            Alan a = t.alanlar_[f];
            a.bas = (a.bas & AYRI) ? ((a.bas & ~AYRI) + ayri) | AYRI : a.bas + metin;
            y.alanlar_.push_back(a);
        }
        for (std::size_t r = from; r < to; ++r) {
            y.satir_bayt_.push_back(t.satir_bayt_[r] + metin);
            // Row starts are pushed for bytes but row ends for fields, matching how the two lists
            // begin; the last byte bound is added after all rows.
            y.satir_basi_.push_back(t.satir_basi_[r + 1] + alan);
        }
    };
    std::size_t r = 0;  // rows of this table before r are done
    for (std::size_t k = 0; k < degisimler.size(); ++k) {
        const std::size_t a = ilk_ + degisimler[k].satir;
        // The first call starts at row 0, so a left-out header is copied along and ilk_ still
        // fits.
        ekle(*this, r, a);
        ekle(yeniler[k], 0, yeniler[k].satir_basi_.size() - 1);
        r = a + degisimler[k].silinen;
    }
    // Only the last row can be open: the flag of the table it came from.
    if (r < satir_basi_.size() - 1)
        y.acik_bitti_ = acik_bitti_;
    else
        for (std::size_t k = degisimler.size(); k-- > 0;)
            if (yeniler[k].satir_sayisi() > 0) {
                y.acik_bitti_ = yeniler[k].acik_bitti_;
                break;
            }
    ekle(*this, r, satir_basi_.size() - 1);
    if (y.ayri_.size() >= 0x80000000u) throw CsvHatasi("dosya 2 GB'tan büyük");
    y.satir_bayt_.push_back(static_cast<std::uint32_t>(y.icerik_.size()));
    return y;
}

Kayit CsvTablo::kayit(std::size_t satir) const {
    Kayit k;
    std::size_t n = alan_sayisi(satir);
    k.reserve(n);
    // The texts are copied, so the record stays valid after the table is gone.
    for (std::size_t i = 0; i < n; ++i) k.emplace_back(alan(satir, i));
    return k;
}

std::vector<Kayit> CsvTablo::kayitlar() const {
    std::vector<Kayit> out;
    out.reserve(satir_sayisi());
    for (std::size_t r = 0; r < satir_sayisi(); ++r) out.push_back(kayit(r));
    return out;
}

// Compares the texts as read, so "ab" and ab are the same field, and two blank lines are equal.
bool CsvTablo::ayni_satir(std::size_t satir, const CsvTablo& o, std::size_t o_satir) const {
    std::size_t n = alan_sayisi(satir);
    if (n != o.alan_sayisi(o_satir)) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (alan(satir, i) != o.alan(o_satir, i)) return false;
    return true;
}

std::vector<Kayit> csv_coz(std::string_view s, char ayirici) {
    // The table is a temporary; the records own their texts. The first row is returned like the
    // others.
    return csv_tablo_coz(s, ayirici).kayitlar();
}

}  // namespace store
