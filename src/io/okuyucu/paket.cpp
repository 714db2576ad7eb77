// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/okuyucu/paket.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace io::okuyucu {
namespace {

// Turns a table, or a failure text, into one flat byte string and back again. The first byte tells
// the two apart; after it a table is a run of 64-bit numbers in the machine's own byte order and
// texts that carry their length in front, so both ends must run on the same kind of machine. The
// writing side appends blindly, while the reading side checks each length against the bytes left,
// and its order of reads must mirror the order of writes exactly.
void metin_ekle(std::string& out, std::string_view s) {
    std::uint64_t n = s.size();
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
    out.append(s);
}

// The packet ended before a part it announced, or says what cannot be.
struct BozukPaket {};

// A cursor over the packet that copies nothing: the bytes must outlive it and the views it hands
// out. The position never passes the end, so the subtractions below cannot wrap; that needs a
// packet of at least one byte, which paketi_coz makes sure of.
class PaketOkuyucu {
  public:
    explicit PaketOkuyucu(std::string_view s) : s_(s) {}
    std::uint64_t sayi() {
        std::uint64_t v = 0;
        if (s_.size() - i_ < sizeof v) throw BozukPaket{};
        // Copied out, since a number after a text of odd length lies at no aligned address.
        std::memcpy(&v, s_.data() + i_, sizeof v);
        i_ += sizeof v;
        return v;
    }
    std::string_view metin() {
        std::uint64_t n = sayi();
        // Compared with the bytes left, not as i_ + n, which a huge n would wrap round to a small
        // sum.
        if (s_.size() - i_ < n) throw BozukPaket{};
        i_ += n;
        return s_.substr(i_ - n, n);
    }
    char bayt() {
        if (i_ >= s_.size()) throw BozukPaket{};
        return s_[i_++];
    }

  private:
    std::string_view s_;
    // Starts past the kind letter.
    std::size_t i_ = 1;
};

}  // namespace

std::string tablo_paketi(const Tablo& t) {
    std::string out = "T";
    // For a table of one column "Ad" and no rows: the letter, 16 bytes of counts, then 8 + 2 bytes
    // of name, 27 in all.
    std::uint64_t n[2] = {t.genislik(), t.satir_sayisi()};
    out.append(reinterpret_cast<const char*>(n), sizeof n);
    for (const auto& k : t.kolonlar) metin_ekle(out, k);
    for (std::size_t r = 0; r < t.satir_sayisi(); ++r) {
        std::uint64_t numara = t.satir_numarasi(r);
        out.append(reinterpret_cast<const char*>(&numara), sizeof numara);
        for (std::size_t k = 0; k < t.genislik(); ++k) {
            Hucre h = t.hucre(r, k);
            out += static_cast<char>(h.tur);
            // A cell without a value is its kind byte alone; paketi_coz skips the text for the
            // same kind.
            if (h.tur != Hucre::Tur::yok) metin_ekle(out, h.metin);
        }
    }
    return out;
}

std::string hata_paketi(std::string_view hata) { return "H" + std::string(hata); }

void paketi_coz(std::string_view gelen, Tablo& tablo) {
    try {
        if (!gelen.empty() && gelen[0] == 'H') {
            // The box needs a reason, and the module hands the text on as a
            // C string: it ends at a NUL.
            std::string_view hata = gelen.substr(1);
            hata = hata.substr(0, hata.find('\0'));
            if (hata.empty()) throw BozukPaket{};
            // Not a BozukPaket, so it passes the catch below and the child's own text reaches the
            // caller.
            throw std::runtime_error(std::string(hata));
        }
        if (gelen.empty() || gelen[0] != 'T') throw BozukPaket{};
        PaketOkuyucu p(gelen);
        std::uint64_t genislik = p.sayi(), satirlar = p.sayi();
        // Rows of no columns hold nothing, and a count of them could keep
        // this loop going for ever.
        if (genislik == 0 && satirlar != 0) throw BozukPaket{};
        // A false width ends soon: each name takes at least 8 bytes, and metin throws once they
        // run out.
        for (std::uint64_t k = 0; k < genislik; ++k) tablo.kolonlar.emplace_back(p.metin());
        std::uint64_t onceki = 1;  // the header's row
        for (std::uint64_t r = 0; r < satirlar; ++r) {
            const std::uint64_t numara = p.sayi();
            // Strictly increasing: after row 5, another 5 or a 4 is refused, and so is a first row
            // numbered 1.
            if (numara <= onceki || numara > UINT32_MAX) throw BozukPaket{};
            onceki = numara;
            tablo.satir_ekle(numara);
            for (std::size_t k = 0; k < genislik; ++k) {
                // The byte may be no kind at all; such a value falls through to the last branch
                // and is refused.
                const auto tur = static_cast<Hucre::Tur>(p.bayt());
                if (tur == Hucre::Tur::yok) continue;
                std::string_view m = p.metin();
                if (tur == Hucre::Tur::metin) {
                    tablo.yazi_koy(k, m);
                } else if (tur == Hucre::Tur::tarih) {
                    // A date's text form, as tarih_metni wrote it.
                    std::optional<ZamanDamgasi> z = bicim::iso_tarih(m);
                    if (!z) throw BozukPaket{};
                    tablo.tarih_koy(k, *z);
                } else {
                    throw BozukPaket{};
                }
            }
        }
    } catch (const BozukPaket&) {
        throw std::runtime_error(".xls çalışma kitabı okunamadı");
    }
}

}  // namespace io::okuyucu
