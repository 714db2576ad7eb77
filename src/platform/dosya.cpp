// SPDX-License-Identifier: GPL-3.0-or-later
// The layer's portable part: the seam before every call, a call that was
// interrupted made again, and the texts of the kinds.
#include "platform/dosya.h"

#include <array>
#include <atomic>
#include <mutex>

#include "platform/ariza.h"
#include "platform/sistem.h"

namespace platform {
namespace fs = std::filesystem;

namespace ariza {
namespace {

// The last slot of sayilar, at the index of hepsi, counts calls of every kind together. The counts
// and kurulu are atomic so that an unarmed gecis needs no lock; m guards the other fields.
struct Seam {
    std::mutex m;
    std::array<std::atomic<std::size_t>, ISLEM_SAYISI + 1> sayilar{};
    std::atomic<bool> kurulu{false};
    Islem islem = Islem::hepsi;
    std::size_t k = 0;
    Hata hata;
    std::optional<Vurulan> vurulan;
};

Seam& seam() {
    static Seam s;
    return s;
}

}  // namespace

std::string_view ad(Islem i) {
    // The order must follow Islem, since the value is the index. A name left out would compile and
    // leave an empty text at the end.
    static constexpr std::array<std::string_view, ISLEM_SAYISI + 1> adlar{
        "ac",          "oku",   "yaz", "esitle",         "kapat",         "durum",   "izin",
        "ad_degistir", "bagla", "sil", "klasor_olustur", "klasor_esitle", "kilitle", "hepsi"};
    return adlar[static_cast<std::size_t>(i)];
}

void kur(Islem islem, std::size_t k, Hata h) {
    Seam& s = seam();
    std::lock_guard l(s.m);
    for (auto& n : s.sayilar) n = 0;
    // A failure given by kind alone gets a matching code, because neden() looks at the code before
    // the kind.
    if (h.kod == 0) h.kod = kod_of(h.tur);
    s.islem = islem;
    s.k = k;
    s.hata = h;
    s.vurulan.reset();
    // A k of 0 clears the counts but arms nothing.
    s.kurulu = k > 0;
}

void sifirla() {
    Seam& s = seam();
    std::lock_guard l(s.m);
    for (auto& n : s.sayilar) n = 0;
    // The old islem, k and hata may stay, as gecis reads them only while kurulu is true.
    s.kurulu = false;
    s.vurulan.reset();
}

std::size_t sayi(Islem islem) { return seam().sayilar[static_cast<std::size_t>(islem)]; }

std::optional<Vurulan> vurulan() {
    Seam& s = seam();
    std::lock_guard l(s.m);
    return s.vurulan;
}

// Unarmed, it counts without the lock. Armed, it counts and compares under m, so just one thread
// can be the k-th call.
Sonuc gecis(Islem islem, const fs::path& yol) {
    Seam& s = seam();
    if (!s.kurulu.load(std::memory_order_relaxed)) {
        ++s.sayilar[static_cast<std::size_t>(islem)];
        ++s.sayilar[ISLEM_SAYISI];
        return std::nullopt;
    }
    std::lock_guard l(s.m);
    const std::size_t bu = ++s.sayilar[static_cast<std::size_t>(islem)];
    const std::size_t hepsi = ++s.sayilar[ISLEM_SAYISI];
    // Another thread may have used up the fault or called sifirla between the first look at kurulu
    // and the lock.
    if (!s.kurulu) return std::nullopt;
    // Armed for yaz with k = 2: an oku yields 0, the first yaz 1, the second yaz 2, which fails.
    // The 0 for other kinds cannot match, since k is above 0 while armed.
    if ((s.islem == Islem::hepsi ? hepsi : s.islem == islem ? bu : 0) != s.k) return std::nullopt;
    // Disarmed before the failure is returned, so it strikes once and a retry gets through.
    s.kurulu = false;
    s.vurulan = Vurulan{islem, yol};
    return s.hata;
}

}  // namespace ariza

namespace {

// The call, again while it is interrupted; the seam before each try.
template <class F>
Sonuc cagir(ariza::Islem i, const fs::path& yol, F f) {
    for (;;) {
        Sonuc s = ariza::gecis(i, yol);
        // An injected failure skips the real call. If it is kesildi, the loop comes round, the
        // seam is now disarmed and f runs; that one request has then counted as two calls.
        if (!s) s = f();
        if (!s || s->tur != Tur::kesildi) return s;
    }
}

}  // namespace

Dosya::~Dosya() {
    // Goes straight to sistem, so this close is not counted by the seam and its failure is lost;
    // call kapat() first where the result matters.
    if (t_ != -1) sistem::kapat(t_);
}

Dosya& Dosya::operator=(Dosya&& o) noexcept {
    // Without this test, a self-move would close the very handle it is about to keep.
    if (this != &o) {
        if (t_ != -1) sistem::kapat(t_);
        t_ = o.birak();
        yol_ = std::move(o.yol_);
    }
    return *this;
}

std::string_view tur_metni(Tur t) {
    // There is no default label, so a compiler can warn when a new Tur has no text here.
    switch (t) {
        case Tur::yok:
            return "Böyle bir dosya ya da klasör yok";
        case Tur::izin:
            return "Bu işlem için izin yok";
        case Tur::var:
            return "Bu adda bir dosya zaten var";
        case Tur::dolu:
            return "Diskte yer kalmadı";
        case Tur::kesildi:
            return "İşlem yarıda kesildi";
        case Tur::baska_aygit:
            return "Dosyalar ayrı disklerde";
        case Tur::desteklenmiyor:
            return "Dosya sistemi bu işlemi desteklemiyor";
        case Tur::mesgul:
            return "Dosya başka bir program tarafından kilitlenmiş";
        case Tur::klasor:
            return "Bu adda bir klasör var";
        case Tur::diger:
            break;
    }
    return "Sistem hatası";
}

std::string kod_nedeni(int kod) {
    std::string t = sistem::kod_metni(kod);
    // Where the system has no text, the number is shown: 5 gives "Sistem hatası 5".
    return t.empty() ? "Sistem hatası " + std::to_string(kod) : t;
}

// Prefers the system's text for the code; with no code, or no text for it, the text of the kind is
// used.
std::string neden(const Hata& h) {
    if (h.kod != 0) {
        std::string t = sistem::kod_metni(h.kod);
        if (!t.empty()) return t;
    }
    return std::string(tur_metni(h.tur));
}

Sonuc ac(const fs::path& yol, const Acma& a, Dosya& d) {
    return cagir(ariza::Islem::ac, yol, [&] { return sistem::ac(yol, a, d); });
}

Sonuc gecici_olustur(const fs::path& klasor, std::string_view onek, Dosya& d, fs::path& ad) {
    // The final name is not known before the call, so the seam is given the pattern: the prefix
    // "a" is recorded as aXXXXXX in klasor.
    return cagir(ariza::Islem::ac, klasor / (std::string(onek) + "XXXXXX"),
                 [&] { return sistem::gecici_olustur(klasor, onek, d, ad); });
}

Sonuc oku(Dosya& d, void* tampon, std::size_t n, std::size_t& okunan) {
    // Cleared first, since an injected failure returns without sistem::oku having run.
    okunan = 0;
    return cagir(ariza::Islem::oku, d.yol(), [&] { return sistem::oku(d, tampon, n, okunan); });
}

Sonuc yaz(Dosya& d, const void* veri, std::size_t n) {
    const char* p = static_cast<const char*>(veri);
    // Each partial write is a call of its own for the seam: 10 bytes written as 4 and 6 count
    // twice, and an n of 0 counts nothing. After a failure the earlier parts may already be in the
    // file.
    while (n > 0) {
        std::size_t yazilan = 0;
        if (Sonuc s =
                cagir(ariza::Islem::yaz, d.yol(), [&] { return sistem::yaz(d, p, n, yazilan); }))
            return s;
        p += yazilan;
        n -= yazilan;
    }
    return std::nullopt;
}

Sonuc esitle(Dosya& d) {
    return cagir(ariza::Islem::esitle, d.yol(), [&] { return sistem::esitle(d); });
}

Sonuc kapat(Dosya& d) {
    // Copied before the handle is taken out of d, for the seam's record.
    const fs::path yol = d.yol();
    const std::intptr_t t = d.birak();
    if (t == -1) return std::nullopt;
    // A close is never made again: the handle is gone even when it fails.
    Sonuc s = ariza::gecis(ariza::Islem::kapat, yol);
    // The real close runs even when the seam has given a failure, so a test fault leaves no handle
    // open.
    Sonuc r = sistem::kapat(t);
    // An injected failure wins over the real result, except kesildi, which is dropped because a
    // close has no second try.
    return s && s->tur != Tur::kesildi ? s : r;
}

Sonuc durum(const Dosya& d, Durum& s) {
    return cagir(ariza::Islem::durum, d.yol(), [&] { return sistem::durum(d, s); });
}

Sonuc durum(const fs::path& yol, Durum& s, bool baglanti_izle) {
    return cagir(ariza::Islem::durum, yol, [&] { return sistem::durum(yol, s, baglanti_izle); });
}

Sonuc izinleri_ver(Dosya& d, unsigned izinler) {
    // Both forms of izinleri_ver and sahipligi_ver share the kind izin, so a k armed for it counts
    // across all three.
    return cagir(ariza::Islem::izin, d.yol(), [&] { return sistem::izinleri_ver(d, izinler); });
}

Sonuc izinleri_ver(const fs::path& yol, unsigned izinler) {
    return cagir(ariza::Islem::izin, yol, [&] { return sistem::izinleri_ver(yol, izinler); });
}

Sonuc sahipligi_ver(Dosya& d, const Durum& s) {
    return cagir(ariza::Islem::izin, d.yol(), [&] { return sistem::sahipligi_ver(d, s); });
}

Sonuc ad_degistir(const fs::path& eski, const fs::path& yeni) {
    // The seam records the new name, not the old; bagla does the same.
    return cagir(ariza::Islem::ad_degistir, yeni, [&] { return sistem::ad_degistir(eski, yeni); });
}

Sonuc bagla(const fs::path& eski, const fs::path& yeni) {
    return cagir(ariza::Islem::bagla, yeni, [&] { return sistem::bagla(eski, yeni); });
}

Sonuc sil(const fs::path& yol) {
    return cagir(ariza::Islem::sil, yol, [&] { return sistem::sil(yol); });
}

Sonuc klasor_olustur(const fs::path& yol, unsigned izinler) {
    return cagir(ariza::Islem::klasor_olustur, yol,
                 [&] { return sistem::klasor_olustur(yol, izinler); });
}

Sonuc klasor_esitle(const fs::path& yol) {
    // A kind apart from esitle, so a test can fail the folder's sync and leave the file's alone.
    return cagir(ariza::Islem::klasor_esitle, yol, [&] { return sistem::klasor_esitle(yol); });
}

Sonuc kilitle(Dosya& d) {
    // Only kesildi is tried again; other failures, mesgul among them, go straight back to the
    // caller.
    return cagir(ariza::Islem::kilitle, d.yol(), [&] { return sistem::kilitle(d); });
}

}  // namespace platform
