// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/okuyucu/biff.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "io/okuyucu/kurucu.h"

namespace io::okuyucu {
namespace {

using Bytes = std::vector<unsigned char>;

// Thrown by the parsing helpers below and caught only in xls_formulleri, which then returns an
// empty result, so a damaged file never yields a half-filled one.
struct Bozuk {};  // the file does not read as it says it is

// Both readers take little-endian bytes one at a time, so neither the alignment of p nor the
// host's byte order matters. They check no bounds: the caller must know that 2 or 4 bytes are
// there.
std::uint32_t u16(const unsigned char* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }
std::uint32_t u32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Writes one code point in one to four bytes. U+0131 (ı) falls in the two-byte range: 0x131 >> 6
// is 4, giving C4, and the low six bits 0x31 give B1. Surrogates must already be resolved, as
// utf16_metin does.
void utf8_ekle(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 code units as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf16_metin(const std::vector<std::uint32_t>& birimler) {
    std::string out;
    for (std::size_t i = 0; i < birimler.size(); ++i) {
        std::uint32_t c = birimler[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < birimler.size() && birimler[i + 1] >= 0xDC00 &&
            birimler[i + 1] <= 0xDFFF) {
            // The high half gives the upper ten bits, the low half the lower ten: D83D DE00
            // becomes 0x10000 + 0xF400 + 0x200 = 0x1F600. The increment consumes the low half, so
            // the loop doesn't meet it again as a lone surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (birimler[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        utf8_ekle(out, c);
    }
    return out;
}

// The compound document's streams, as far as the workbook needs them.
class Belge {
  public:
    // Reads the header, then the allocation table, then the directory. The order matters, because
    // zincir can follow a chain only once fat_ is filled.
    explicit Belge(const Bytes& b) : b_(b) {
        static const unsigned char imza[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        // The 512-byte minimum covers every fixed header offset read in this class; the last of
        // the 109 table entries ends exactly at 0x4C + 4 * 109 = 512.
        if (b.size() < 512 || std::memcmp(b.data(), imza, 8) != 0) throw Bozuk{};
        const std::uint32_t kayma = u16(&b[0x1E]);
        // The sector size is stored as a power of two: 9 gives 512 bytes, 12 gives 4096.
        if (kayma != 9 && kayma != 12) throw Bozuk{};
        kesim_ = 1u << kayma;
        // The allocation table's sectors: 109 in the header, the rest in a chain.
        std::vector<std::uint32_t> tablo_kesimleri;
        for (std::size_t i = 0; i < 109; ++i) tablo_kesimleri.push_back(u32(&b[0x4C + 4 * i]));
        std::uint32_t ek = u32(&b[0x44]);
        // The step limit is the number of sectors that fit in the file, so a chain that points
        // back to itself still ends.
        for (std::size_t adim = 0; ek < SON_DEGER && adim < b.size() / kesim_; ++adim) {
            const unsigned char* p = kesim(ek);
            // The last four bytes of such a sector are the link to the next one, not an entry: a
            // 512-byte sector gives 127 entries and one link.
            for (std::size_t i = 0; i + 1 < kesim_ / 4; ++i)
                tablo_kesimleri.push_back(u32(p + 4 * i));
            ek = u32(p + kesim_ - 4);
        }
        for (std::uint32_t s : tablo_kesimleri) {
            if (s >= SON_DEGER) continue;
            const unsigned char* p = kesim(s);
            // The entry at index s of fat_ names the sector that follows sector s, so the table's
            // sectors must be appended in their listed order.
            for (std::size_t i = 0; i < kesim_ / 4; ++i) fat_.push_back(u32(p + 4 * i));
            if (fat_.size() > b.size()) throw Bozuk{};  // more entries than bytes
        }
        // The directory's length isn't taken from the header; passing SON_DEGER as the size tells
        // zincir to keep the whole chain.
        dizin_ = zincir(u32(&b[0x30]), SON_DEGER);
    }

    // The stream named `ad` (an ASCII name, any case) of the root storage.
    std::optional<Bytes> akis(std::string_view ad) const {
        // Directory entries are 128 bytes each and are tried in stored order; the first stream
        // whose name matches wins.
        for (std::size_t e = 0; e + 128 <= dizin_.size(); e += 128) {
            const unsigned char* p = &dizin_[e];
            // The stored name length is in bytes and includes the closing null: "Workbook" has 18,
            // and 18 / 2 - 1 = 8 characters. Entry type 2 is a stream.
            const std::uint32_t uzunluk = u16(p + 64);
            if (p[66] != 2 || uzunluk < 2 || uzunluk > 64 || uzunluk / 2 - 1 != ad.size()) continue;
            bool ayni = true;
            for (std::size_t i = 0; i < ad.size(); ++i) {
                std::uint32_t c = u16(p + 2 * i);
                if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
                char a = ad[i];
                if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 'a' - 'A');
                if (c != static_cast<unsigned char>(a)) ayni = false;
            }
            if (!ayni) continue;
            const std::uint32_t boyut = u32(p + 120);
            // Streams below the size limit in the header are kept in the mini stream and their
            // start is a mini sector number, so following it through the ordinary table would read
            // the wrong bytes.
            if (boyut < u32(&b_[0x38])) return mini_zincir(u32(p + 116), boyut);
            return zincir(u32(p + 116), boyut);
        }
        return std::nullopt;
    }

  private:
    static constexpr std::uint32_t SON_DEGER = 0xFFFFFFFA;  // ids from here on mark no sector

    // A small stream: 64-byte sectors of the root entry's stream, chained
    // by the mini allocation table.
    Bytes mini_zincir(std::uint32_t s, std::uint32_t boyut) const {
        // The root entry must come first and have type 5; its own start and size describe the
        // container that holds all the mini sectors.
        if (dizin_.size() < 128 || dizin_[66] != 5) throw Bozuk{};
        const std::uint32_t mini_kayma = u16(&b_[0x20]);
        if (mini_kayma != 6) throw Bozuk{};
        const Bytes kap = zincir(u32(&dizin_[116]), u32(&dizin_[120]));
        const Bytes tablo_baytlari = zincir(u32(&b_[0x3C]), SON_DEGER);
        std::vector<std::uint32_t> mini_fat;
        for (std::size_t i = 0; i + 4 <= tablo_baytlari.size(); i += 4)
            mini_fat.push_back(u32(&tablo_baytlari[i]));
        Bytes out;
        std::size_t adim = 0;
        while (s < SON_DEGER && out.size() < boyut) {
            // Computed in 64 bits, because a large sector number times 64 would wrap in 32 and
            // could pass the range check below.
            const std::uint64_t bas = static_cast<std::uint64_t>(s) * 64;
            if (s >= mini_fat.size() || ++adim > kap.size() / 64 || bas + 64 > kap.size())
                throw Bozuk{};
            out.insert(out.end(), kap.begin() + static_cast<std::ptrdiff_t>(bas),
                       kap.begin() + static_cast<std::ptrdiff_t>(bas + 64));
            s = mini_fat[s];
        }
        // A chain that ends before the declared size is damage; one that runs over is cut, since
        // the last sector is usually only partly used.
        if (out.size() < boyut) throw Bozuk{};
        out.resize(boyut);
        return out;
    }

    const unsigned char* kesim(std::uint32_t s) const {
        // Sector 0 begins after the header, which takes up one sector's length, hence the + 1:
        // with 512-byte sectors, sector 2 starts at 1536. The pointer returned has kesim_ readable
        // bytes behind it.
        const std::uint64_t bas = (static_cast<std::uint64_t>(s) + 1) * kesim_;
        if (bas + kesim_ > b_.size()) throw Bozuk{};
        return b_.data() + bas;
    }

    // The sectors of a chain, cut at `boyut` bytes; a chain that loops or
    // leaves the table is damage.
    Bytes zincir(std::uint32_t s, std::uint64_t boyut) const {
        Bytes out;
        std::size_t adim = 0;
        while (s < SON_DEGER && out.size() < boyut) {
            // A valid chain can't have more links than the file has sectors, so counting steps
            // catches a loop without remembering the sectors visited.
            if (s >= fat_.size() || ++adim > b_.size() / kesim_) throw Bozuk{};
            const unsigned char* p = kesim(s);
            out.insert(out.end(), p, p + kesim_);
            s = fat_[s];
        }
        // With a real size the result has exactly that many bytes or Bozuk is thrown; with
        // SON_DEGER it keeps whole sectors, padding included.
        if (boyut != SON_DEGER) {
            if (out.size() < boyut) throw Bozuk{};
            out.resize(static_cast<std::size_t>(boyut));
        }
        return out;
    }

    // Only a reference, so the file's bytes must outlive the Belge. The streams akis returns are
    // copies and don't depend on it.
    const Bytes& b_;
    std::size_t kesim_ = 512;
    std::vector<std::uint32_t> fat_;
    Bytes dizin_;
};

// BIFF8 records of the workbook stream.
class Kayitlar {
  public:
    // Keeps a reference to the stream, and veri points into it, so the stream must outlive this
    // object and any pointer taken from it.
    explicit Kayitlar(const Bytes& s) : s_(s) {}
    // Moves to the record at `konum`; false past the end.
    bool git(std::size_t konum) {
        konum_ = konum;
        return sonraki();
    }
    // A record is a 2-byte type, a 2-byte length and that many bytes of data. When the header or
    // data would pass the end it returns false without moving, and the public fields must not be
    // used then.
    bool sonraki() {
        if (konum_ + 4 > s_.size()) return false;
        tur = u16(&s_[konum_]);
        const std::size_t n = u16(&s_[konum_ + 2]);
        if (konum_ + 4 + n > s_.size()) return false;
        veri = &s_[konum_ + 4];
        uzunluk = n;
        konum_ += 4 + n;
        return true;
    }
    // The record after the current one, without moving.
    bool sonraki_tur(std::uint32_t& t) const {
        // Looks at the type alone; whether the record's data fits is checked when sonraki moves
        // there.
        if (konum_ + 4 > s_.size()) return false;
        t = u16(&s_[konum_]);
        return true;
    }

    // These describe the current record and change with every move, including the moves metin_oku
    // makes through CONTINUE records.
    std::uint32_t tur = 0;
    const unsigned char* veri = nullptr;
    std::size_t uzunluk = 0;

  private:
    const Bytes& s_;
    std::size_t konum_ = 0;
};

constexpr std::uint32_t BOF = 0x0809, EOF_ = 0x000A, DATEMODE = 0x0022, FORMAT = 0x041E,
                        XF = 0x00E0, BOUNDSHEET = 0x0085, FORMULA = 0x0006, STRING = 0x0207,
                        CONTINUE = 0x003C, SST = 0x00FC, LABELSST = 0x00FD, NUMBER = 0x0203,
                        RK = 0x027E, MULRK = 0x00BD, LABEL = 0x0204, BOOLERR = 0x0205;

// Bit 1 marks a signed 30-bit integer in the upper bits, otherwise those bits are the top of a
// double; bit 0 divides by 100. So 49383 = 12345 * 4 + 3 gives 123.45, and 0x3FF00000 gives 1.0.
double rk_sayi(std::uint32_t rk) {
    double d;
    if (rk & 2) {
        d = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bitler = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&d, &bitler, sizeof d);
    }
    return (rk & 1) ? d / 100 : d;
}

// The shared strings: an SST record and the CONTINUE records after it, read
// as one run of bytes but for the flags byte that starts a continued text.
class MetinTablosu {
  public:
    // Stores the pointer without copying, so the workbook stream must live until oku has run.
    // Parts must be added in file order.
    void parca_ekle(const unsigned char* p, std::size_t n) { parcalar_.push_back({p, n}); }

    std::vector<std::string> oku() {
        std::vector<std::string> out;
        if (parcalar_.empty()) return out;
        // Skips the first of the two counts that open the table; the second is the number of texts
        // stored. If it claims more texts than are there, bayt runs out of parts and throws.
        atla(4);
        const std::uint32_t adet = u32v();
        for (std::uint32_t i = 0; i < adet; ++i) {
            if (bitti()) throw Bozuk{};
            std::size_t cch = u16v();
            const unsigned flags = bayt();
            // The sizes of the formatting runs and of the extra data stand before the characters,
            // though the data itself follows them; both are skipped after the text to reach the
            // next one.
            const std::size_t runs = (flags & 8) ? u16v() : 0;
            const std::size_t ext = (flags & 4) ? u32v() : 0;
            bool genis = flags & 1;
            std::vector<std::uint32_t> birimler;
            while (cch > 0) {
                // Only a break inside the characters repeats the flags byte, so it is handled here
                // and not in bayt. The width may change at the break, for instance from one byte
                // per character to two.
                if (kalan() == 0) {  // the text goes on in the next record, with its flags again
                    sonraki_parca();
                    genis = bayt() & 1;
                    continue;
                }
                birimler.push_back(genis ? u16v() : bayt());
                --cch;
            }
            atla(4 * runs);
            atla(ext);
            out.push_back(utf16_metin(birimler));
        }
        return out;
    }

  private:
    struct Parca {
        const unsigned char* p;
        std::size_t n;
    };
    bool bitti() const { return i_ >= parcalar_.size(); }
    std::size_t kalan() const { return bitti() ? 0 : parcalar_[i_].n - o_; }
    void sonraki_parca() {
        if (bitti()) throw Bozuk{};
        ++i_;
        o_ = 0;
        if (bitti()) throw Bozuk{};
    }
    // The loop passes over empty parts; sonraki_parca throws once none are left, so no read goes
    // past the last part.
    unsigned bayt() {
        while (kalan() == 0) sonraki_parca();
        return parcalar_[i_].p[o_++];
    }
    std::uint32_t u16v() {
        // Read in its own statement, because C++ doesn't fix which operand of | is evaluated first
        // and the low byte must come first.
        const unsigned a = bayt();
        return a | bayt() << 8;
    }
    std::uint32_t u32v() {
        const std::uint32_t a = u16v();
        return a | u16v() << 16;
    }
    // Skips across part boundaries but leaves the position at the end of a part when the skip ends
    // there, so skipping to the exact end of the table doesn't throw.
    void atla(std::size_t n) {
        while (n > 0) {
            while (kalan() == 0) sonraki_parca();
            const std::size_t k = std::min(n, kalan());
            o_ += k;
            n -= k;
        }
    }

    std::vector<Parca> parcalar_;
    std::size_t i_ = 0, o_ = 0;
};

// An XLUnicodeString from `i` on (its character count in `cch_genislik`
// bytes), continued in CONTINUE records when the record ends; the text and
// where it ended.
std::string metin_oku(Kayitlar& k, std::size_t i, std::size_t cch_genislik) {
    // The count and the flags byte must lie in the current record; only the characters may run on.
    // Afterwards k may stand on a CONTINUE record, so callers read whatever else they need from
    // the record first.
    if (i + cch_genislik + 1 > k.uzunluk) throw Bozuk{};
    std::size_t kalan = cch_genislik == 2 ? u16(k.veri + i) : k.veri[i];
    i += cch_genislik;
    bool genis = k.veri[i++] & 1;
    std::vector<std::uint32_t> birimler;
    for (int devam = 0; kalan > 0; ++devam) {
        while (kalan > 0 && i + (genis ? 2 : 1) <= k.uzunluk) {
            birimler.push_back(genis ? u16(k.veri + i) : k.veri[i]);
            i += genis ? 2 : 1;
            --kalan;
        }
        if (kalan == 0) break;
        std::uint32_t t = 0;
        // Characters are still owed here, so anything but a CONTINUE record with at least its
        // flags byte is damage. The limit on rounds bounds a run of records that add nothing.
        if (devam > 1000 || !k.sonraki_tur(t) || t != CONTINUE || !k.sonraki() || k.uzunluk < 1)
            throw Bozuk{};
        genis = k.veri[0] & 1;
        i = 1;
    }
    return utf16_metin(birimler);
}

}  // namespace

// Works in two passes over the workbook stream: the globals give the formats, shared texts and the
// sheet's offset, then the sheet's records are turned into values using them. Formula results go
// to sonuclar and, with butun_hucreler, other cells to hucreler, both keyed by zero-based row and
// column.
XlsFormulleri xls_formulleri(const Bytes& dosya, bool butun_hucreler) {
    XlsFormulleri f;
    try {
        Belge belge(dosya);
        std::optional<Bytes> akis = belge.akis("Workbook");
        if (!akis) akis = belge.akis("Book");
        if (!akis) return {};
        Kayitlar k(*akis);

        // The globals: the date system, the number formats of the cell
        // formats, and where the first worksheet begins.
        if (!k.git(0) || k.tur != BOF) return {};
        bool tarih1904 = false;
        std::unordered_map<std::uint32_t, bicim::Tur> ozel_bicimler;
        // Cells refer to a format by its position among the XF records, so each one long enough to
        // read is appended in file order.
        std::vector<std::uint32_t> xf_bicimleri;
        std::optional<std::size_t> sayfa;
        MetinTablosu sst;
        bool sst_okunuyor = false;
        while (k.sonraki() && k.tur != EOF_) {
            // CONTINUE records can follow other types too; they belong to the shared texts only
            // while the run that began with SST is unbroken.
            if (k.tur == SST || (sst_okunuyor && k.tur == CONTINUE)) {
                sst_okunuyor = true;
                sst.parca_ekle(k.veri, k.uzunluk);
                continue;
            }
            sst_okunuyor = false;
            if (k.tur == DATEMODE && k.uzunluk >= 2) {
                tarih1904 = u16(k.veri) == 1;
            } else if (k.tur == FORMAT && k.uzunluk >= 2) {
                const std::uint32_t no = u16(k.veri);
                ozel_bicimler[no] = bicim::kod_turu(metin_oku(k, 2, 2));
            } else if (k.tur == XF && k.uzunluk >= 4) {
                xf_bicimleri.push_back(u16(k.veri + 2));
            } else if (k.tur == BOUNDSHEET && k.uzunluk >= 8 && !sayfa && k.veri[5] == 0) {
                // The offset counts from the start of the workbook stream. It is taken before
                // metin_oku, which may move k off this record. Only the first entry with sheet
                // type 0 is used.
                sayfa = u32(k.veri);
                f.ilk_sayfa = metin_oku(k, 6, 1);
            }
        }
        if (!sayfa || !k.git(*sayfa) || k.tur != BOF) return {};
        // Formula results never point into the shared texts, so these are decoded only when all
        // cells are wanted.
        const std::vector<std::string> metinler =
            butun_hucreler ? sst.oku() : std::vector<std::string>();
        auto tur_of = [&](std::uint32_t xf) {
            // A format index outside the list counts as a plain number. Otherwise a format defined
            // in the file takes precedence over the built-in one with the same number.
            if (xf >= xf_bicimleri.size()) return bicim::Tur::sayi;
            const std::uint32_t no = xf_bicimleri[xf];
            auto it = ozel_bicimler.find(no);
            return it != ozel_bicimler.end() ? it->second : bicim::yerlesik(static_cast<int>(no));
        };
        // A number as its cell format shows it.
        auto sayi_hucresi = [&](double d, std::uint32_t xf) -> FormulSonucu {
            const bicim::Tur tur = tur_of(xf);
            // A date-formatted value that seri_tarih can't convert, or a time outside the range
            // checked here, falls through and is given as plain number text.
            if (tur == bicim::Tur::tarih) {
                if (auto z = bicim::seri_tarih(d, tarih1904))
                    return {FormulSonucu::Tur::tarih, {}, *z};
            } else if (tur == bicim::Tur::saat && d >= 0 && d < 1e7) {
                return {FormulSonucu::Tur::yazi, bicim::saat_metni(d), {}};
            }
            return {FormulSonucu::Tur::yazi, bicim::sayi_metni(d), {}};
        };
        // A text result's text follows in the next STRING record.
        std::optional<std::pair<std::uint32_t, std::uint32_t>> metin_bekleyen;
        while (k.sonraki() && k.tur != EOF_) {
            // These six bytes are row, column and xf. MULRK has an xf per cell instead, so its
            // loop starts at 4 and leaves out the last-column field: with two cells the length is
            // 4 + 12 + 2 = 18, and it reads at 4 and 10, then stops.
            if (butun_hucreler && k.uzunluk >= 6) {
                const std::pair<std::uint32_t, std::uint32_t> yer{u16(k.veri), u16(k.veri + 2)};
                const std::uint32_t xf = u16(k.veri + 4);
                if (k.tur == LABELSST && k.uzunluk >= 10) {
                    const std::uint32_t i = u32(k.veri + 6);
                    // An index past the table means damage, and the whole result is dropped rather
                    // than one cell.
                    if (i >= metinler.size()) throw Bozuk{};
                    f.hucreler[yer] = {FormulSonucu::Tur::yazi, metinler[i], {}};
                } else if (k.tur == NUMBER && k.uzunluk >= 14) {
                    double d = 0;
                    std::memcpy(&d, k.veri + 6, sizeof d);
                    f.hucreler[yer] = sayi_hucresi(d, xf);
                } else if (k.tur == RK && k.uzunluk >= 10) {
                    f.hucreler[yer] = sayi_hucresi(rk_sayi(u32(k.veri + 6)), xf);
                } else if (k.tur == MULRK) {
                    // row, first column, then xf and RK six bytes each, last column
                    for (std::size_t i = 4, c = yer.second; i + 6 + 2 <= k.uzunluk; i += 6, ++c)
                        f.hucreler[{yer.first, static_cast<std::uint32_t>(c)}] =
                            sayi_hucresi(rk_sayi(u32(k.veri + i + 2)), u16(k.veri + i));
                } else if (k.tur == LABEL && k.uzunluk >= 9) {
                    f.hucreler[yer] = {FormulSonucu::Tur::yazi, metin_oku(k, 6, 2), {}};
                } else if (k.tur == BOOLERR && k.uzunluk >= 8 && k.veri[7] == 0) {
                    // Byte 7 tells an error code from a boolean; an error cell gets no entry.
                    f.hucreler[yer] = {FormulSonucu::Tur::yazi, k.veri[6] ? "1" : "0", {}};
                }
            }
            // Records of other types may stand between a formula and its text, since only a STRING
            // or the next FORMULA ends the wait. A STRING that no formula waits for is ignored.
            if (k.tur == STRING && metin_bekleyen) {
                f.sonuclar[*metin_bekleyen] = {FormulSonucu::Tur::yazi, metin_oku(k, 0, 2), {}};
                metin_bekleyen.reset();
                continue;
            }
            if (k.tur != FORMULA || k.uzunluk < 20) continue;
            metin_bekleyen.reset();
            const std::pair<std::uint32_t, std::uint32_t> yer{u16(k.veri), u16(k.veri + 2)};
            const unsigned char* r = k.veri + 6;
            // The result takes eight bytes. FFFF in the last two marks a result that is no number,
            // with its kind in the first byte and a boolean's value in the third; anything else is
            // a double.
            if (u16(r + 6) == 0xFFFF) {
                switch (r[0]) {
                    case 0:  // text, in the STRING record after
                        metin_bekleyen = yer;
                        break;
                    case 1:  // boolean
                        f.sonuclar[yer] = {FormulSonucu::Tur::yazi, r[2] ? "1" : "0", {}};
                        break;
                    case 3:  // the empty text
                        f.sonuclar[yer] = {FormulSonucu::Tur::yazi, "", {}};
                        break;
                    default:  // an error holds no value
                        break;
                }
                continue;
            }
            double d = 0;
            std::memcpy(&d, r, sizeof d);
            f.sonuclar[yer] = sayi_hucresi(d, u16(k.veri + 4));
        }
    } catch (const Bozuk&) {
        return {};
    }
    return f;
}

// Expects a result read with butun_hucreler; without it hucreler is empty and the table would hold
// formula cells only.
void tabloyu_kur(const XlsFormulleri& sayfa, Tablo& tablo) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, FormulSonucu> hepsi = sayfa.hucreler;
    // Laid over the other cells, so where both maps have a position the formula's result wins.
    for (const auto& [yer, sonuc] : sayfa.sonuclar) hepsi[yer] = sonuc;
    TabloKurucu kurucu(tablo);
    std::optional<std::uint32_t> satir;
    for (const auto& [yer, hucre] : hepsi) {
        // The map is ordered by row, then column, so a changed row number means the previous row
        // is complete. The empty optional differs from any row, which opens the first one without
        // closing another.
        if (satir != yer.first) {
            if (satir) kurucu.satir_bitir();
            satir = yer.first;
            // Row numbers are zero-based in the file and passed on from 1. Rows without a stored
            // cell are not announced, so the numbers may jump.
            kurucu.satir_basla(yer.first + 1);
        }
        if (hucre.tur == FormulSonucu::Tur::tarih)
            kurucu.tarih(yer.second, hucre.zaman);
        else
            kurucu.yazi(yer.second, hucre.metin);
    }
    // The loop closes a row only when the next begins, so the last is closed here; a sheet without
    // cells has none to close.
    if (satir) kurucu.satir_bitir();
}

}  // namespace io::okuyucu
