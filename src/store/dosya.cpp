// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/dosya.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/dosya.h"

namespace store {
namespace fs = std::filesystem;
using platform::Dosya;
using platform::DosyaTuru;
using platform::Durum;
namespace {

[[noreturn]] void fail(int err, const fs::path& p) {
    throw DosyaHatasi(sistem_mesaji(err, p), err);
}
[[noreturn]] void fail(const platform::Hata& h, const fs::path& p) { fail(h.kod, p); }

void write_all(Dosya& fd, std::string_view data, const fs::path& p) {
    if (auto h = platform::yaz(fd, data.data(), data.size())) fail(*h, p);
}

// A write through a symbolic link goes to the file it names.
fs::path real_target(const fs::path& p) {
    std::error_code ec;
    if (fs::is_symlink(p, ec)) {
        fs::path r = fs::canonical(p, ec);
        if (!ec) return r;
    }
    return p;
}

}  // namespace

std::string gecici_onek(const fs::path& hedef) {
    return "." + hedef.filename().string() + ".yaziliyor-";
}

std::string normal_degil_mesaji(const fs::path& yol, DosyaTuru tur) {
    const char* ne = tur == DosyaTuru::aygit   ? "aygıt"
                     : tur == DosyaTuru::boru  ? "adlandırılmış boru"
                     : tur == DosyaTuru::soket ? "soket"
                                               : "özel dosya";
    return "'" + yol.string() + "' normal bir dosya değil (" + ne + ")";
}

namespace {

std::string megabytes(std::uintmax_t n) { return std::to_string((n + (1u << 20) - 1) >> 20); }

std::string buyuk_dosya_mesaji(const fs::path& yol, std::uintmax_t boy, std::uintmax_t sinir) {
    return "Dosya çok büyük: '" + yol.string() + "' (" + megabytes(boy) +
           " MB; bu bilgisayarda en çok " + std::to_string(sinir >> 20) + " MB okunabilir)";
}

// Opens for reading without waiting on a FIFO's writer or a device; only a
// regular file passes. st receives its status.
Dosya open_regular(const fs::path& yol, Durum& st) {
    Dosya fd;
    if (auto h = platform::ac(yol, {}, fd)) fail(*h, yol);
    if (auto h = platform::durum(fd, st)) fail(*h, yol);
    if (st.tur == DosyaTuru::klasor) fail(platform::kod::klasor, yol);
    if (st.tur != DosyaTuru::normal)
        throw DosyaHatasi(normal_degil_mesaji(yol, st.tur), platform::kod::gecersiz);
    return fd;
}

}  // namespace

void normal_dosya_olmali(const fs::path& yol) {
    Durum st;
    open_regular(yol, st);
}

namespace {

DosyaDurumu durum_of(const Durum& st) {
    return {st.aygit, st.inode, st.boyut, st.degisme_ns, st.durum_ns};
}

// Reads straight into the buffer; the file may still grow or shrink meanwhile.
std::string read_fd(Dosya& fd, const fs::path& yol, std::size_t boyut) {
    std::string out(boyut + 1, '\0');
    std::size_t len = 0;
    for (;;) {
        if (len == out.size()) out.resize(out.size() * 2 + 65536);
        std::size_t r = 0;
        if (auto h = platform::oku(fd, out.data() + len, out.size() - len, r)) fail(*h, yol);
        if (r == 0) break;
        len += r;
    }
    out.resize(len);
    return out;
}

bool same_fd(Dosya& fd, const Durum& st, const fs::path& yol, std::string_view beklenen) {
    if (static_cast<std::uintmax_t>(st.boyut) != beklenen.size()) return false;
    std::vector<char> buf(1 << 20);
    std::size_t len = 0;
    for (;;) {
        std::size_t n = 0;
        if (auto h = platform::oku(fd, buf.data(), buf.size(), n)) fail(*h, yol);
        if (n == 0) return len == beklenen.size();
        if (n > beklenen.size() - len || std::memcmp(buf.data(), beklenen.data() + len, n) != 0)
            return false;
        len += n;
    }
}

}  // namespace

std::string dosyayi_oku(const fs::path& yol, std::size_t sinir) {
    Durum st;
    Dosya fd = open_regular(yol, st);
    if (static_cast<std::uintmax_t>(st.boyut) > sinir)
        throw DosyaHatasi(buyuk_dosya_mesaji(yol, static_cast<std::uintmax_t>(st.boyut), sinir),
                          platform::kod::buyuk);
    return read_fd(fd, yol, static_cast<std::size_t>(st.boyut > 0 ? st.boyut : 0));
}

bool dosya_ayni_mi(const fs::path& yol, std::string_view beklenen) {
    Durum st;
    Dosya fd = open_regular(yol, st);
    return same_fd(fd, st, yol, beklenen);
}

std::string hata_nedeni(int err) { return platform::kod_nedeni(err); }

std::string kutu_yolu(const fs::path& yol, std::size_t satir) {
    const std::string s = yol.string();
    std::string out;
    std::size_t uzunluk = 0;  // characters on the current line
    for (std::size_t i = 0; i < s.size();) {
        // Windows names folders apart with either slash.
#ifdef _WIN32
        std::size_t son = s.find_first_of("/\\", i + 1);
#else
        std::size_t son = s.find('/', i + 1);
#endif
        son = son == std::string::npos ? s.size() : son;
        const std::string_view parca(s.data() + i, son - i);  // "/name"
        std::size_t n = 0;
        for (unsigned char c : parca) n += (c & 0xC0) != 0x80;
        if (uzunluk > 0 && uzunluk + n > satir) {
            out += '\n';
            uzunluk = 0;
        }
        out += parca;
        uzunluk += n;
        i = son;
    }
    return out;
}

std::string sistem_mesaji(int err, const fs::path& yol) {
    return hata_nedeni(err) + ": '" + yol.string() + "'";
}

std::optional<DosyaDurumu> dosya_durumu(const fs::path& yol) {
    Durum st;
    if (platform::durum(yol, st)) return std::nullopt;
    return durum_of(st);
}

namespace {

// Runs use(fd) on the file once it has been left alone for k.sessiz_ms, and
// again until its status stayed the same across the use; throws
// DegisiyorHatasi when it never does within k.bekleme_ms.
template <class F>
void kararli(const fs::path& yol, const Kararlilik& k, const std::optional<DosyaDurumu>& bilinen,
             DosyaDurumu& durum, F use) {
    using clock = std::chrono::steady_clock;
    const auto son = clock::now() + std::chrono::milliseconds(k.bekleme_ms);
    const std::int64_t sessiz = std::int64_t(k.sessiz_ms) * 1000000;
    for (;;) {
        Durum st;
        Dosya fd = open_regular(yol, st);
        DosyaDurumu once = durum_of(st);
        bool sakin = bilinen && *bilinen == once;
        if (!sakin) {
            // The file's times tell how long it has been left alone, unless
            // they lie ahead of our clock: then it is watched for that long.
            const std::int64_t yas =
                platform::simdi_ns() - std::max(once.degisme_ns, once.durum_ns);
            if (yas >= sessiz) {
                sakin = true;
            } else {
                const std::int64_t uyku = yas < 0 ? sessiz : sessiz - yas;
                std::this_thread::sleep_for(std::chrono::nanoseconds(uyku));
                Durum st2;
                sakin = !platform::durum(fd, st2) && durum_of(st2) == once;
            }
        }
        if (sakin) {
            use(fd, st);
            Durum sonra, yolda;
            // Unchanged through the use, and still the file at the path.
            if (!platform::durum(fd, sonra) && durum_of(sonra) == once &&
                !platform::durum(yol, yolda) && durum_of(yolda) == once) {
                durum = once;
                return;
            }
        }
        if (clock::now() >= son)
            throw DegisiyorHatasi(
                "Dosya başka bir program tarafından yazılıyor: '" + yol.string() + "'",
                platform::kod::kullanimda);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

std::string kararli_oku(const fs::path& yol, std::size_t sinir, const Kararlilik& k,
                        const std::optional<DosyaDurumu>& bilinen, DosyaDurumu& durum) {
    std::string out;
    kararli(yol, k, bilinen, durum, [&](Dosya& fd, const Durum& st) {
        if (static_cast<std::uintmax_t>(st.boyut) > sinir)
            throw DosyaHatasi(buyuk_dosya_mesaji(yol, static_cast<std::uintmax_t>(st.boyut), sinir),
                              platform::kod::buyuk);
        out = read_fd(fd, yol, static_cast<std::size_t>(st.boyut));
    });
    return out;
}

bool kararli_ayni_mi(const fs::path& yol, std::string_view beklenen, const Kararlilik& k,
                     const std::optional<DosyaDurumu>& bilinen, DosyaDurumu& durum) {
    bool ayni = false;
    kararli(yol, k, bilinen, durum,
            [&](Dosya& fd, const Durum& st) { ayni = same_fd(fd, st, yol, beklenen); });
    return ayni;
}

void guvenli_yaz(const fs::path& hedef_yolu, std::string_view icerik, Yazma kip,
                 std::optional<unsigned> izinler, const YerineKoymadanOnce& yerine_koymadan_once) {
    guvenli_yaz(hedef_yolu, std::span<const std::string_view>(&icerik, 1), kip, izinler,
                yerine_koymadan_once);
}

void guvenli_yaz(const fs::path& hedef_yolu, std::span<const std::string_view> parcalar, Yazma kip,
                 std::optional<unsigned> izinler, const YerineKoymadanOnce& yerine_koymadan_once) {
    const fs::path hedef = real_target(hedef_yolu);
    Durum st;
    const platform::Sonuc yok = platform::durum(hedef, st);
    const bool exists = !yok;
    if (yok && yok->kod != platform::kod::yok) fail(*yok, hedef);
    if (exists && kip == Yazma::olustur) fail(platform::kod::var, hedef);

    unsigned mode = platform::yeni_dosya_izinleri();
    std::string old;
    if (exists) {
        if (st.tur == DosyaTuru::klasor) fail(platform::kod::klasor, hedef);
        // A device or FIFO is never replaced by a file of its mode, nor opened.
        if (st.tur != DosyaTuru::normal)
            throw DosyaHatasi(normal_degil_mesaji(hedef, st.tur), platform::kod::gecersiz);
        // The rename below needs only the folder's permission; a register
        // that may not be written itself must stay as it is, also for root.
        Dosya probe;
        platform::Acma a;
        a.okuma = false;
        a.yazma = true;
        if (auto h = platform::ac(hedef, a, probe)) fail(*h, hedef);
        if (auto h = platform::durum(probe, st)) fail(*h, hedef);
        if (st.tur != DosyaTuru::normal)
            throw DosyaHatasi(normal_degil_mesaji(hedef, st.tur), platform::kod::gecersiz);
        if ((st.izinler & 0222) == 0) fail(platform::kod::izin, hedef);
        mode = st.izinler;
        if (kip == Yazma::ekle) old = dosyayi_oku(hedef);
    }
    if (izinler) mode = *izinler;

    const fs::path klasor = hedef.parent_path().empty() ? fs::path(".") : hedef.parent_path();
    Dosya fd;
    fs::path tmp;
    // Nothing can be made in the folder: the folder is what to mend.
    if (auto h = platform::gecici_olustur(hedef.parent_path(), gecici_onek(hedef), fd, tmp))
        fail(*h, klasor);
    try {
        if (auto h = platform::izinleri_ver(fd, mode)) fail(*h, tmp);
        if (exists)
            if (auto h = platform::sahipligi_ver(fd, st)) fail(*h, tmp);
        if (!old.empty()) {
            write_all(fd, old, hedef);
            if (old.back() != '\n' && old.back() != '\r') write_all(fd, "\r\n", hedef);
        }
        for (std::string_view parca : parcalar)
            if (!parca.empty() || parcalar.size() == 1) write_all(fd, parca, hedef);
        if (auto h = platform::esitle(fd)) fail(*h, hedef);
        if (auto h = platform::kapat(fd)) fail(*h, hedef);
        if (kip == Yazma::olustur) {
            // link refuses to replace: nothing that appeared meanwhile is lost.
            if (auto h = platform::bagla(tmp, hedef)) fail(*h, hedef);
        } else {
            if (exists && yerine_koymadan_once) yerine_koymadan_once(hedef);
            if (auto h = platform::ad_degistir(tmp, hedef)) fail(*h, hedef);
        }
    } catch (...) {
        fd = Dosya();
        (void)platform::sil(tmp);
        throw;
    }
    // Both names are the file's: a temporary name that stays harms nothing
    // and goes at the next start (yarim_kalanlari_temizle).
    if (kip == Yazma::olustur) (void)platform::sil(tmp);
    if (auto h = platform::klasor_esitle(klasor))
        throw KaliciOlmayabilirHatasi(sistem_mesaji(h->kod, klasor), h->kod);
}

}  // namespace store
