// .xlsx packages read with orcus's zip archive and SAX parser: the package
// relationships lead to the workbook, the workbook's to its first sheet, its
// shared strings and its styles.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <orcus/sax_parser.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "io/okuyucu/kurucu.h"
#include "io/okuyucu/okuyucular.h"

namespace io::okuyucu {
namespace {

using std::string_view;

constexpr std::size_t KOLON_SINIRI = 16384;  // XFD, the widest sheet

class Paket {
  public:
    explicit Paket(const std::vector<unsigned char>& veri)
        : veri_(veri), akis_(veri.data(), veri.size()), zip_(&akis_) {
        try {
            zip_.load();
        } catch (const std::exception&) {
            throw std::runtime_error("dosya bir .xlsx çalışma kitabı değil ya da bozuk");
        }
    }

    // The part's bytes; false when the package has no such part.
    bool oku(const std::string& ad, std::vector<unsigned char>& buf) {
        // orcus inflates a part whole, into as many bytes as the package
        // states: a few megabytes can claim gigabytes (a zip bomb).
        // It reads the packed bytes into as many as stated, too.
        std::uint64_t boyut = acik_boyut(ad);
        if (boyut == BOZUK) throw std::runtime_error("çalışma kitabının '" + ad + "' bölümü bozuk");
        if (boyut > BOLUM_SINIRI)
            throw std::runtime_error("çalışma kitabının '" + ad + "' bölümü çok büyük" +
                                     (boyut == UINT64_MAX
                                          ? std::string()
                                          : " (" + std::to_string(boyut >> 20) + " MB)"));
        try {
            return zip_.read_file_entry(ad, buf);
        } catch (const std::exception&) {
            throw std::runtime_error("çalışma kitabının '" + ad + "' bölümü bozuk");
        }
    }

  private:
    static constexpr std::uint64_t BOLUM_SINIRI = 256ull << 20;
    static constexpr std::uint64_t BOZUK = UINT64_MAX - 1;  // sizes the package cannot hold

    std::uint64_t sayi(std::size_t yer, int bayt) const {
        std::uint64_t v = 0;
        if (yer > veri_.size() || veri_.size() - yer < static_cast<std::size_t>(bayt))
            return UINT64_MAX;
        for (int i = bayt - 1; i >= 0; --i) v = v << 8 | veri_[yer + static_cast<std::size_t>(i)];
        return v;
    }

    // The largest unpacked size the package states for the part, in its
    // central directory or its local header; zero when it has no such part,
    // BOZUK when the package contradicts itself.
    std::uint64_t acik_boyut(const std::string& ad) const {
        const std::size_t n = veri_.size();
        std::size_t son = n < 22 ? n : n - 22;
        std::size_t alt = son > 65535 ? son - 65535 : 0;
        for (;; --son) {
            if (sayi(son, 4) == 0x06054b50) break;
            if (son == alt) return BOZUK;
        }
        std::uint64_t girisler = sayi(son + 10, 2), yer = sayi(son + 16, 4);
        for (std::uint64_t g = 0; g < girisler && yer < n; ++g) {
            if (sayi(yer, 4) != 0x02014b50) return BOZUK;
            std::uint64_t boyut = sayi(yer + 24, 4), ad_boyu = sayi(yer + 28, 2),
                          ek = sayi(yer + 30, 2), not_boyu = sayi(yer + 32, 2),
                          yerel = sayi(yer + 42, 4);
            if (ad_boyu == UINT64_MAX || yer + 46 + ad_boyu > n) return BOZUK;
            std::string_view giris_adi(reinterpret_cast<const char*>(veri_.data()) + yer + 46,
                                       ad_boyu);
            if (giris_adi == ad) {
                if (boyut == 0xFFFFFFFF) return UINT64_MAX;  // zip64: no part of a workbook
                if (std::max(sayi(yer + 20, 4), sayi(yerel + 18, 4)) > n) return BOZUK;
                return std::max(boyut, sayi(yerel + 22, 4));
            }
            yer += 46 + ad_boyu + ek + not_boyu;
        }
        return 0;
    }

    const std::vector<unsigned char>& veri_;
    orcus::zip_archive_stream_blob akis_;
    orcus::zip_archive zip_;
};

// Handlers see every attribute before the element it belongs to.
struct Isleyici : orcus::sax_handler {
    void attribute(const orcus::sax::parser_attribute&) {}
};

// orcus's parser reads past the end of a part that breaks off inside a tag
// (after a name or an attribute). A part whose markup does not end cleanly
// is refused before it is parsed; a copy with room after it would cost as
// much memory again as the sheet.
bool duzgun_biter(const std::vector<unsigned char>& buf) {
    const unsigned char* p = buf.data();
    const std::size_t n = buf.size();
    auto bul = [&](std::size_t from, std::string_view son) -> std::size_t {
        for (std::size_t i = from; i + son.size() <= n; ++i)
            if (std::memcmp(p + i, son.data(), son.size()) == 0) return i + son.size();
        return std::string_view::npos;
    };
    auto basliyor = [&](std::size_t i, std::string_view s) {
        return n - i >= s.size() && std::memcmp(p + i, s.data(), s.size()) == 0;
    };
    std::size_t i = 0;
    while (i < n) {
        const void* lt = std::memchr(p + i, '<', n - i);
        if (!lt) return true;
        i = static_cast<std::size_t>(static_cast<const unsigned char*>(lt) - p);
        if (basliyor(i, "<!--"))
            i = bul(i + 4, "-->");
        else if (basliyor(i, "<![CDATA["))
            i = bul(i + 9, "]]>");
        else if (basliyor(i, "<?"))
            i = bul(i + 2, "?>");
        else {
            unsigned char tirnak = 0;
            std::size_t j = i + 1;
            for (; j < n; ++j) {
                unsigned char c = p[j];
                if (tirnak) {
                    if (c == tirnak) tirnak = 0;
                } else if (c == '"' || c == '\'') {
                    tirnak = c;
                } else if (c == '>') {
                    break;
                }
            }
            i = j < n ? j + 1 : std::string_view::npos;
        }
        if (i == std::string_view::npos) return false;
    }
    return true;
}

template <typename H>
void xml_coz(const std::vector<unsigned char>& buf, H& h, const std::string& bolum) {
    if (!duzgun_biter(buf))
        throw std::runtime_error("çalışma kitabının '" + bolum + "' bölümü yarıda kesilmiş");
    try {
        orcus::sax_parser<H> p(reinterpret_cast<const char*>(buf.data()), buf.size(), h);
        p.parse();
    } catch (const std::runtime_error&) {
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error("çalışma kitabının '" + bolum + "' bölümü okunamadı: " + e.what());
    }
}

// Decodes %XX of a relationship target.
std::string yuzde_coz(string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            unsigned v = 0;
            auto r = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
            if (r.ec == std::errc() && r.ptr == s.data() + i + 3) {
                out += static_cast<char>(v);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// A relationship target as a part name: absolute from the package root, or
// relative to the folder of the part that names it.
std::string hedef_bolum(const std::string& kaynak_bolum, string_view hedef) {
    std::string t = yuzde_coz(hedef);
    std::string yol;
    if (!t.empty() && t[0] == '/') {
        yol = t.substr(1);
    } else {
        auto bolu = kaynak_bolum.rfind('/');
        yol = (bolu == std::string::npos ? std::string() : kaynak_bolum.substr(0, bolu + 1)) + t;
    }
    std::vector<std::string> parcalar;
    std::size_t i = 0;
    while (i <= yol.size()) {
        std::size_t j = yol.find('/', i);
        if (j == std::string::npos) j = yol.size();
        std::string p = yol.substr(i, j - i);
        if (p == "..") {
            if (!parcalar.empty()) parcalar.pop_back();
        } else if (!p.empty() && p != ".") {
            parcalar.push_back(p);
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& p : parcalar) out += (out.empty() ? "" : "/") + p;
    return out;
}

std::string rels_bolumu(const std::string& bolum) {
    auto bolu = bolum.rfind('/');
    if (bolu == std::string::npos) return "_rels/" + bolum + ".rels";
    return bolum.substr(0, bolu + 1) + "_rels/" + bolum.substr(bolu + 1) + ".rels";
}

bool bitiyor(string_view s, string_view son) {
    return s.size() >= son.size() && s.substr(s.size() - son.size()) == son;
}

struct Iliski {
    std::string id, tur, hedef;
};

struct IliskiIsleyici : Isleyici {
    std::vector<Iliski> iliskiler;
    Iliski cari;
    bool dis = false;
    void attribute(const orcus::sax::parser_attribute& a) {
        if (a.name == "Id")
            cari.id = a.value;
        else if (a.name == "Type")
            cari.tur = a.value;
        else if (a.name == "Target")
            cari.hedef = a.value;
        else if (a.name == "TargetMode")
            dis = a.value == "External";
    }
    void start_element(const orcus::sax::parser_element& e) {
        if (e.name == "Relationship" && !dis) iliskiler.push_back(cari);
        cari = {};
        dis = false;
    }
};

struct KitapIsleyici : Isleyici {
    bool tarih1904 = false;
    std::string ilk_sayfa_id;
    bool sayfa_bulundu = false;
    std::string a_date1904, a_id;
    void attribute(const orcus::sax::parser_attribute& a) {
        if (a.name == "date1904")
            a_date1904 = a.value;
        else if (a.name == "id" && !a.ns.empty())
            a_id = a.value;
    }
    void start_element(const orcus::sax::parser_element& e) {
        if (e.name == "workbookPr") tarih1904 = a_date1904 == "1" || a_date1904 == "true";
        if (e.name == "sheet" && !sayfa_bulundu) {
            ilk_sayfa_id = a_id;
            sayfa_bulundu = true;
        }
        a_date1904.clear();
        a_id.clear();
    }
};

struct BicimIsleyici : Isleyici {
    std::unordered_map<int, bicim::Tur> ozel;
    std::vector<bicim::Tur> xf;
    bool numfmts = false, cellxfs = false;
    std::string a_id, a_kod;
    bool kod_var = false;
    void attribute(const orcus::sax::parser_attribute& a) {
        if (a.name == "numFmtId")
            a_id = a.value;
        else if (a.name == "formatCode") {
            a_kod = a.value;
            kod_var = true;
        }
    }
    void start_element(const orcus::sax::parser_element& e) {
        if (e.name == "numFmts")
            numfmts = true;
        else if (e.name == "cellXfs")
            cellxfs = true;
        else if (e.name == "numFmt" && numfmts && kod_var) {
            int id = -1;
            std::from_chars(a_id.data(), a_id.data() + a_id.size(), id);
            ozel[id] = bicim::kod_turu(a_kod);
        } else if (e.name == "xf" && cellxfs) {
            int id = 0;
            std::from_chars(a_id.data(), a_id.data() + a_id.size(), id);
            auto it = ozel.find(id);
            xf.push_back(it != ozel.end() ? it->second : bicim::yerlesik(id));
        }
        a_id.clear();
        a_kod.clear();
        kod_var = false;
    }
    void end_element(const orcus::sax::parser_element& e) {
        if (e.name == "numFmts")
            numfmts = false;
        else if (e.name == "cellXfs")
            cellxfs = false;
    }
};

// _xHHHH_ stands for a character that XML cannot carry; line ends come as
// LF, as an XML reader would give them.
std::string metin_coz(string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\r') {
            out += '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
            continue;
        }
        if (c == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
            unsigned v = 0;
            auto r = std::from_chars(s.data() + i + 2, s.data() + i + 6, v, 16);
            if (r.ec == std::errc() && r.ptr == s.data() + i + 6) {
                if (v < 0x80) {
                    out += static_cast<char>(v);
                } else if (v < 0x800) {
                    out += static_cast<char>(0xC0 | (v >> 6));
                    out += static_cast<char>(0x80 | (v & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (v >> 12));
                    out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (v & 0x3F));
                }
                i += 6;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// "1234" as the number's own digits: already the text a user reads.
bool tam_sayi_metni(string_view v) {
    std::size_t i = !v.empty() && v[0] == '-' ? 1 : 0;
    if (v.size() <= i || v.size() > 15 || (v[i] == '0' && v.size() > i + 1)) return false;
    if (v == "-0") return false;
    for (; i < v.size(); ++i)
        if (v[i] < '0' || v[i] > '9') return false;
    return true;
}

bool kodlu(string_view s) {
    return s.find('_') != string_view::npos || s.find('\r') != string_view::npos;
}

struct MetinIsleyici : Isleyici {
    std::vector<std::string> metinler;
    std::string cari;
    bool t = false;
    int rph = 0;
    void start_element(const orcus::sax::parser_element& e) {
        if (e.name == "si")
            cari.clear();
        else if (e.name == "t")
            t = rph == 0;
        else if (e.name == "rPh")
            ++rph;
    }
    void end_element(const orcus::sax::parser_element& e) {
        if (e.name == "t")
            t = false;
        else if (e.name == "rPh")
            --rph;
        else if (e.name == "si")
            metinler.push_back(kodlu(cari) ? metin_coz(cari) : cari);
    }
    void characters(string_view v, bool) {
        if (t) cari.append(v);
    }
};

struct SayfaIsleyici : Isleyici {
    SayfaIsleyici(TabloKurucu& k, const std::vector<std::string>& m,
                  const std::vector<bicim::Tur>& x, bool t1904)
        : kurucu(k), metinler(m), xf(x), tarih1904(t1904) {}

    TabloKurucu& kurucu;
    const std::vector<std::string>& metinler;
    const std::vector<bicim::Tur>& xf;
    bool tarih1904;

    bool veri = false, satir_acik = false, hucre_acik = false;
    std::size_t sonraki_kolon = 0;
    std::size_t kolon = 0;
    std::string a_r, a_s, a_t;
    std::string t_tur;
    int stil = 0;
    std::string v, is;
    bool v_acik = false, is_acik = false, is_t = false;
    int rph = 0;

    void attribute(const orcus::sax::parser_attribute& a) {
        if (!a.ns.empty()) return;
        if (a.name == "r")
            a_r = a.value;
        else if (a.name == "s")
            a_s = a.value;
        else if (a.name == "t")
            a_t = a.value;
    }

    void start_element(const orcus::sax::parser_element& e) {
        string_view n = e.name;
        if (n == "sheetData") {
            veri = true;
        } else if (veri && n == "row") {
            satir_acik = true;
            sonraki_kolon = 0;
            kurucu.satir_basla();
        } else if (satir_acik && n == "c") {
            hucre_acik = true;
            kolon = sonraki_kolon;
            if (!a_r.empty()) {
                std::size_t k = 0, i = 0;
                while (i < a_r.size() && a_r[i] >= 'A' && a_r[i] <= 'Z' && k <= KOLON_SINIRI)
                    k = k * 26 + static_cast<std::size_t>(a_r[i++] - 'A' + 1);
                if (k > 0) kolon = k - 1;
            }
            sonraki_kolon = kolon + 1;
            t_tur = a_t;
            stil = 0;
            if (!a_s.empty()) std::from_chars(a_s.data(), a_s.data() + a_s.size(), stil);
            v.clear();
            is.clear();
        } else if (hucre_acik) {
            if (n == "v")
                v_acik = true;
            else if (n == "is")
                is_acik = true;
            else if (n == "rPh")
                ++rph;
            else if (n == "t" && is_acik)
                is_t = rph == 0;
        }
        a_r.clear();
        a_s.clear();
        a_t.clear();
    }

    void end_element(const orcus::sax::parser_element& e) {
        string_view n = e.name;
        if (hucre_acik) {
            if (n == "v")
                v_acik = false;
            else if (n == "is")
                is_acik = false;
            else if (n == "rPh")
                --rph;
            else if (n == "t")
                is_t = false;
            else if (n == "c") {
                hucre_acik = false;
                if (kolon < KOLON_SINIRI) hucre_bitir();
            }
        } else if (n == "row" && satir_acik) {
            satir_acik = false;
            kurucu.satir_bitir();
        } else if (n == "sheetData") {
            veri = false;
        }
    }

    void characters(string_view s, bool) {
        if (v_acik)
            v.append(s);
        else if (is_t)
            is.append(s);
    }

    void yazi(std::string_view s) {
        if (kodlu(s))
            kurucu.yazi(kolon, metin_coz(s));
        else
            kurucu.yazi(kolon, s);
    }

    void hucre_bitir() {
        if (t_tur == "inlineStr") return yazi(is);
        if (t_tur == "s") {
            std::size_t i = 0;
            auto r = std::from_chars(v.data(), v.data() + v.size(), i);
            if (r.ec != std::errc() || i >= metinler.size())
                throw std::runtime_error("sayfada geçersiz bir paylaşılan metin numarası: " + v);
            return kurucu.yazi(kolon, metinler[i]);
        }
        if (t_tur == "str") return yazi(v);
        if (t_tur == "e" || v.empty()) return;  // #N/A, #DIV/0! ... hold no value
        if (t_tur == "b") return kurucu.yazi(kolon, v == "1" || v == "true" ? "1" : "0");
        if (t_tur == "d") {
            if (auto z = bicim::iso_tarih(v)) return kurucu.tarih(kolon, *z);
            return kurucu.yazi(kolon, v);
        }
        double d = 0;
        auto r = std::from_chars(v.data(), v.data() + v.size(), d);
        if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return kurucu.yazi(kolon, v);
        bicim::Tur tur = stil >= 0 && static_cast<std::size_t>(stil) < xf.size()
                             ? xf[static_cast<std::size_t>(stil)]
                             : bicim::Tur::sayi;
        if (tur == bicim::Tur::tarih) {
            if (auto z = bicim::seri_tarih(d, tarih1904)) return kurucu.tarih(kolon, *z);
        } else if (tur == bicim::Tur::saat && d >= 0 && d < 1e7) {
            return kurucu.yazi(kolon, bicim::saat_metni(d));
        }
        // A whole number is most of what a sheet holds: no formatting needed.
        if (tam_sayi_metni(v)) return kurucu.yazi(kolon, v);
        kurucu.yazi(kolon, bicim::sayi_metni(d));
    }
};

}  // namespace

void xlsx_oku(std::vector<unsigned char>&& veri, Tablo& tablo) {
    auto paket = std::make_unique<Paket>(veri);
    std::vector<unsigned char> buf;

    std::string kitap = "xl/workbook.xml";
    if (paket->oku("_rels/.rels", buf)) {
        IliskiIsleyici h;
        xml_coz(buf, h, "_rels/.rels");
        for (const auto& i : h.iliskiler)
            if (bitiyor(i.tur, "/officeDocument")) {
                kitap = hedef_bolum("", i.hedef);
                break;
            }
    }
    if (!paket->oku(kitap, buf)) throw std::runtime_error("çalışma kitabında sayfa bilgisi yok");
    KitapIsleyici kh;
    xml_coz(buf, kh, kitap);
    if (!kh.sayfa_bulundu) throw std::runtime_error("çalışma kitabında hiç sayfa yok");

    std::string sayfa, metinler_bolumu, bicimler_bolumu;
    const std::string rels = rels_bolumu(kitap);
    if (paket->oku(rels, buf)) {
        IliskiIsleyici h;
        xml_coz(buf, h, rels);
        for (const auto& i : h.iliskiler) {
            if (i.id == kh.ilk_sayfa_id && bitiyor(i.tur, "/worksheet"))
                sayfa = hedef_bolum(kitap, i.hedef);
            else if (bitiyor(i.tur, "/sharedStrings") && metinler_bolumu.empty())
                metinler_bolumu = hedef_bolum(kitap, i.hedef);
            else if (bitiyor(i.tur, "/styles") && bicimler_bolumu.empty())
                bicimler_bolumu = hedef_bolum(kitap, i.hedef);
        }
    }
    if (sayfa.empty()) throw std::runtime_error("çalışma kitabının ilk sayfası bir tablo değil");

    MetinIsleyici mh;
    if (!metinler_bolumu.empty() && paket->oku(metinler_bolumu, buf))
        xml_coz(buf, mh, metinler_bolumu);
    BicimIsleyici bh;
    if (!bicimler_bolumu.empty() && paket->oku(bicimler_bolumu, buf))
        xml_coz(buf, bh, bicimler_bolumu);

    if (!paket->oku(sayfa, buf)) throw std::runtime_error("çalışma kitabında '" + sayfa + "' yok");
    // The sheet is most of the memory a read takes: the package goes first.
    paket.reset();
    std::vector<unsigned char>().swap(veri);
    TabloKurucu kurucu(tablo, buf.size());
    SayfaIsleyici sh(kurucu, mh.metinler, bh.xf, kh.tarih1904);
    xml_coz(buf, sh, sayfa);
}

}  // namespace io::okuyucu
