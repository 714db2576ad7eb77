// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/okuyucu_modulu.h"

#include "platform/ortam.h"

#ifdef _WIN32
// Linked into the program on Windows: no C++ interface across two runtimes.
extern "C" const io::ModulArayuzu* rd_tablo_okuyucu_v1();
#endif

namespace io {
namespace fs = std::filesystem;
namespace {

// Carries the loaded module from one call to the next. Outside Windows, tutamac and arayuz are set
// together after a successful load and cleared together when the folders change.
struct Durum {
    std::vector<fs::path> klasorler;  // empty: the default
    void* tutamac = nullptr;
    const ModulArayuzu* arayuz = nullptr;
};

Durum& durum() {
    static Durum d;
    return d;
}

std::vector<fs::path> varsayilan_klasorler() {
    fs::path program = platform::program_yolu();
    // Without an absolute program path the list stays empty, the search loop runs zero times and
    // the caller gets the general "bulunamadı" text.
    if (!program.is_absolute()) return {};
    fs::path klasor = program.parent_path();
    // For /opt/x/bin/prog this gives /opt/x/bin, then /opt/x/lib/rudodedi; the ".." is folded in
    // the text alone, without following links.
    return {klasor, (klasor / ".." / "lib" / "rudodedi").lexically_normal()};
}

bool uygun(const ModulArayuzu* a) {
    // Null is ruled out first, then the version; the sizes catch a module built with other layouts
    // of the shared types.
    return a && a->surum == MODUL_SURUMU && a->hucre_boyu == sizeof(Hucre) &&
           a->tablo_boyu == sizeof(Tablo) && a->sonuc_boyu == sizeof(OkumaSonucu) &&
           a->ayar_boyu == sizeof(OkumaAyari) && a->oku;
}

// The module in the file, its handle kept in tutamac.
OkuyucuModulu yukle(const fs::path& dosya, void*& tutamac) {
    std::string neden;
    void* h = platform::kitaplik_yukle(dosya, neden);
    if (!h) return {nullptr, neden};
    using Giris = const ModulArayuzu* (*)();
    auto giris = reinterpret_cast<Giris>(platform::kitaplik_adi(h, MODUL_GIRISI));
    const ModulArayuzu* a = giris ? giris() : nullptr;
    if (!uygun(a)) {
        // A missing entry point also ends here, as a null a. The handle is let go because tutamac
        // is set only on success.
        platform::kitaplik_birak(h);
        return {nullptr,
                dosya.string() + ": bu programın okuyucu modülü değil ya da başka bir sürümü"};
    }
    tutamac = h;
    return {a, {}};
}

}  // namespace

void okuyucu_klasorleri_ayarla(std::vector<fs::path> klasorler) {
    Durum& d = durum();
    // Interfaces handed out earlier by tablo_okuyucu must not be used after this.
    if (d.tutamac) platform::kitaplik_birak(d.tutamac);
    d.tutamac = nullptr;
    d.arayuz = nullptr;
    d.klasorler = std::move(klasorler);
}

OkuyucuModulu tablo_okuyucu() {
    Durum& d = durum();
    if (d.arayuz) return {d.arayuz, {}};
#ifdef _WIN32
    if (const ModulArayuzu* a = rd_tablo_okuyucu_v1(); uygun(a)) return {d.arayuz = a, {}};
    return {nullptr, "okuyucular bu programın sürümüne uymuyor"};
#endif
    std::vector<fs::path> klasorler = d.klasorler.empty() ? varsayilan_klasorler() : d.klasorler;
    std::string son = "okuyucu modülü bulunamadı";
    bool yuklenemedi = false;  // a module that failed to load says more than a missing one
    for (const fs::path& k : klasorler) {
        if (!k.is_absolute()) continue;  // a relative folder would name the working directory
        fs::path dosya = k / MODUL_ADI;
        std::error_code ec;
        // With ec, a failed check does not throw but counts as no file.
        if (!fs::exists(dosya, ec)) {
            if (!yuklenemedi) son = dosya.string() + ": dosya yok";
            continue;
        }
        OkuyucuModulu m = yukle(dosya, d.tutamac);
        if (m.arayuz) {
            d.arayuz = m.arayuz;
            return m;
        }
        // The first load failure is kept: an unsuitable module in folder one is still the reason
        // given when folder two has none.
        if (!yuklenemedi) son = std::move(m.neden);
        yuklenemedi = true;
    }
    return {nullptr, son};
}

}  // namespace io
