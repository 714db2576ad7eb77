// SPDX-License-Identifier: GPL-3.0-or-later
// The spreadsheet reader module's entry: the program loads it when an import
// first needs it, so that the program runs where its libraries are missing.
#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <stdexcept>

#include "io/okuyucu/okuyucular.h"
#include "io/okuyucu/paket.h"
#include "platform/dosya.h"
#include "platform/ortam.h"

namespace io::okuyucu {
namespace {

[[noreturn]] void sistem_hatasi(const platform::Hata& h, const std::string& yol) {
#ifdef _WIN32
    const std::string neden = platform::neden(h);
#else
    const std::string neden = std::strerror(h.kod);  // the C library's text, as ever here
#endif
    throw std::runtime_error(neden + ": '" + yol + "'");
}

std::string buyuk_dosya(std::uint64_t bayt) {
    return "dosya çok büyük (" + std::to_string(bayt >> 20) + " MB); en çok " +
           std::to_string(DOSYA_BAYT_SINIRI >> 20) + " MB'lık bir dosya aktarılabilir";
}

// The file opened for reading and its size; a folder is refused.
std::uint64_t ac(const std::string& yol, platform::Dosya& d) {
    platform::Acma a;
    if (auto h = platform::ac(platform::utf8_yol(yol), a, d)) sistem_hatasi(*h, yol);
    platform::Durum st;
    if (auto h = platform::durum(d, st)) sistem_hatasi(*h, yol);
    if (st.tur == platform::DosyaTuru::klasor)
        sistem_hatasi({platform::Tur::klasor, platform::kod::klasor}, yol);
    const auto bayt = static_cast<std::uint64_t>(st.boyut);
    if (bayt > DOSYA_BAYT_SINIRI) throw std::runtime_error(buyuk_dosya(bayt));
    return bayt;
}

std::vector<unsigned char> dosya_oku(const std::string& yol) {
    platform::Dosya d;
    const std::uint64_t bayt = ac(yol, d);
    std::vector<unsigned char> veri;
    if (bayt > 0) veri.reserve(static_cast<std::size_t>(bayt));
    unsigned char buf[1 << 16];
    for (;;) {
        std::size_t r = 0;
        if (auto h = platform::oku(d, buf, sizeof buf, r)) sistem_hatasi(*h, yol);
        if (r == 0) break;
        veri.insert(veri.end(), buf, buf + r);
    }
    return veri;
}

// The system's text for a file that cannot be read, before the reader's own
// codes; the file's size.
std::uint64_t erisim_denetle(const std::string& yol) {
    platform::Dosya d;
    return ac(yol, d);
}

bool baslar(const std::vector<unsigned char>& v, std::string_view imza) {
    return v.size() >= imza.size() && std::memcmp(v.data(), imza.data(), imza.size()) == 0;
}

constexpr std::string_view ZIP_IMZASI("PK\x03\x04", 4);
constexpr std::string_view BOS_ZIP_IMZASI("PK\x05\x06", 4);
constexpr std::string_view CFBF_IMZASI("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// FreeXL trusts lengths inside the file: crafted .xls files made it read
// tens of kilobytes past its buffers and leak (found by fuzzing). It runs in
// a child process, which hands the table back, so that whatever a file does
// to it the program only meets a failure text.
std::string xls_isi(const std::string& yol) {
    try {
        Tablo t;
        xls_oku(platform::dar_yol(platform::utf8_yol(yol)), t);
        return tablo_paketi(t);
    } catch (const std::bad_alloc&) {
        return hata_paketi("bellek yetmedi");
    } catch (const std::exception& e) {
        return hata_paketi(e.what());
    }
}
const platform::CocukKipi xls_kipi("xls", xls_isi);

// How long the child may take: a minute, or two seconds a megabyte for a
// large file.
std::chrono::milliseconds xls_suresi(std::uint64_t bayt, const OkumaAyari& ayar) {
    if (ayar.sure_ms > 0) return std::chrono::milliseconds(ayar.sure_ms);
    return std::chrono::milliseconds(std::max<std::uint64_t>(60'000, (bayt >> 20) * 2'000));
}

void xls_ayri_surecte(const std::string& yol, std::uint64_t bayt, const OkumaAyari& ayar,
                      Tablo& tablo) {
    // Waited for in slices, so that the user can stop it and a file that
    // holds it for ever does not hold the import.
    const auto sure = xls_suresi(bayt, ayar);
    using Son = platform::CocukSonucu::Son;
    platform::CocukSonucu c = platform::cocukta_calistir("xls", yol, xls_isi, sure, ayar.iptal);
    if (c.son == Son::baslamadi) throw std::runtime_error(c.neden + ": '" + yol + "'");
    if (c.son == Son::iptal) throw Durduruldu{};
    if (c.son == Son::sure)
        throw std::runtime_error(
            "çalışma kitabı " + std::to_string((sure.count() + 999) / 1000) +
            " saniyede okunamadı; dosya bozuk ya da okunamayacak kadar büyük olabilir");
    if (!c.basarili || c.cikti.empty())
        throw std::runtime_error("dosya bir .xls çalışma kitabı değil ya da ağır biçimde bozuk");
    paketi_coz(c.cikti, tablo);
}

void basarisiz(OkumaSonucu* sonuc, const char* hata) {
    sonuc->tablo = Tablo();
    sonuc->basarisiz = true;
    sonuc->hata = hata;
}

void oku(const char* yol, OkumaTuru tur, const OkumaAyari* ayar_, OkumaSonucu* sonuc) {
    const OkumaAyari ayar = ayar_ ? *ayar_ : OkumaAyari{};
    try {
        sonuc->tablo = Tablo();
        sonuc->degersiz_formul = 0;
        if (tur == OkumaTuru::xls) {
            xls_ayri_surecte(yol, erisim_denetle(yol), ayar, sonuc->tablo);
        } else {
            std::vector<unsigned char> veri = dosya_oku(yol);
            if (tur == OkumaTuru::xlsx || baslar(veri, ZIP_IMZASI) ||
                baslar(veri, BOS_ZIP_IMZASI)) {
                xlsx_oku(std::move(veri), sonuc->tablo, ayar, sonuc->degersiz_formul);
            } else if (baslar(veri, CFBF_IMZASI)) {
                const std::uint64_t bayt = veri.size();
                veri = {};
                xls_ayri_surecte(yol, bayt, ayar, sonuc->tablo);
            } else {
                throw std::runtime_error(
                    "dosya tanınan bir çalışma kitabı değil (.xlsx ya da .xls)");
            }
        }
    } catch (const Durduruldu&) {
        basarisiz(sonuc, IPTAL_METNI);
        sonuc->iptal_edildi = true;
    } catch (const std::bad_alloc&) {
        basarisiz(sonuc, "bellek yetmedi");
    } catch (const std::exception& e) {
        basarisiz(sonuc, e.what());
    } catch (...) {
        basarisiz(sonuc, "bilinmeyen bir okuma hatası");
    }
}

constexpr ModulArayuzu ARAYUZ{MODUL_SURUMU,        sizeof(Hucre),      sizeof(Tablo),
                              sizeof(OkumaSonucu), sizeof(OkumaAyari), &oku};

}  // namespace
}  // namespace io::okuyucu

extern "C" __attribute__((visibility("default"))) const io::ModulArayuzu* rd_tablo_okuyucu_v1() {
    return &io::okuyucu::ARAYUZ;
}
