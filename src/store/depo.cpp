// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/depo.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <cerrno>

namespace store {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view OLUSTURMA_ETIKETI = "[DOSYA OLUŞTURMA HATASI]";
constexpr std::string_view OKUMA_ETIKETI = "[CSV OKUMA HATASI]";
constexpr std::string_view YAZMA_ETIKETI = "[CSV YAZMA HATASI]";
constexpr std::string_view EKLEME_ETIKETI = "[KAYIT EKLEME HATASI]";

// Is anything (a file, a folder, even a dangling name) at the path?
bool something_at(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

}  // namespace

fs::path veri_klasoru_belirle(const fs::path& ev, const fs::path& program_klasoru) {
    fs::path tercih = ev / "Documents" / "KUVRA Rudodedi";
    std::error_code ec;
    if (fs::exists(fs::symlink_status(tercih, ec))) return tercih;
    fs::create_directories(tercih, ec);
    if (!ec) return tercih;
    return fs::absolute(program_klasoru, ec);
}

const std::string& baslik_satiri() {
    static const std::string row = csv_satiri(Kayit(BASLIK.begin(), BASLIK.end()));
    return row;
}

std::string yeni_uuid() {
    // The system's random source is read a block at a time: an import makes
    // one identifier per row. A forked child draws a block of its own.
    static struct {
        unsigned char bayt[16 * 256];
        std::size_t kalan = 0;
        pid_t pid = 0;
    } havuz;
    if (havuz.kalan == 0 || havuz.pid != ::getpid()) {
        std::size_t n = 0;
        while (n < sizeof havuz.bayt) {
            ssize_t r = ::getrandom(havuz.bayt + n, sizeof havuz.bayt - n, 0);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) {
                havuz.kalan = 0;
                uuid_t u;
                uuid_generate_random(u);
                char buf[37];
                uuid_unparse_lower(u, buf);
                return buf;
            }
            n += static_cast<std::size_t>(r);
        }
        havuz.kalan = sizeof havuz.bayt;
        havuz.pid = ::getpid();
    }
    unsigned char* u = havuz.bayt + (sizeof havuz.bayt - havuz.kalan);
    havuz.kalan -= 16;
    u[6] = static_cast<unsigned char>((u[6] & 0x0F) | 0x40);  // version 4
    u[8] = static_cast<unsigned char>((u[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char hex[] = "0123456789abcdef";
    std::string s;
    s.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += hex[u[i] >> 4];
        s += hex[u[i] & 0x0F];
    }
    return s;
}

void hata_logla(std::string_view etiket, std::string_view e) {
    std::string line = std::string(etiket) + ' ' + std::string(e) + '\n';
    int fd = ::open(std::string(LOG_ISMI).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) throw LogHatasi(sistem_mesaji(errno, fs::path(LOG_ISMI)));
    ssize_t w = ::write(fd, line.data(), line.size());
    int err = errno;
    ::close(fd);
    if (w != static_cast<ssize_t>(line.size()))
        throw LogHatasi(sistem_mesaji(w < 0 ? err : EIO, fs::path(LOG_ISMI)));
}

Depo::Depo(fs::path kullanici_belge, Kutular& kutular)
    : KULLANICI_BELGE(std::move(kullanici_belge)),
      DOSYA_ADI(KULLANICI_BELGE / DOSYA_ISMI),
      yedek(DOSYA_ADI, KULLANICI_BELGE / YEDEK_KLASORU),
      kutular_(kutular) {}

void Depo::bildir(std::string_view baslik, std::string_view giris, std::string_view e,
                  std::string_view tavsiye, std::string_view etiket) {
    kutular_.hata(baslik, std::string(giris) + std::string(e) + std::string(tavsiye));
    hata_logla(etiket, e);
}

void Depo::kaydi_yaz(std::string_view icerik, Yazma kip, Degisiklik d) {
    try {
        guvenli_yaz(DOSYA_ADI, icerik, kip, std::nullopt,
                    [&](const fs::path& eski) { yedek.degistirmeden_once(eski, d); });
    } catch (...) {
        yedek.yazilamadi();
        throw;
    }
    yedek.yazildi();
}

void Depo::dosyayi_olustur() {
    if (something_at(DOSYA_ADI)) return;
    try {
        guvenli_yaz(DOSYA_ADI, baslik_satiri(), Yazma::olustur);
    } catch (const DosyaHatasi& e) {
        bildir("Dosya Oluşturma Hatası", "CSV dosyası oluşturulamadı!\n\nHata: ", e.what(),
               "\n\nLütfen programın bulunduğu klasörde yazma izniniz olduğundan emin olun veya "
               "programı yönetici olarak çalıştırın.",
               OLUSTURMA_ETIKETI);
        throw;
    }
}

Okuma Depo::verileri_oku() {
    TabloOkuma t = verileri_oku_tablo();
    return Okuma{t.tablo.kayitlar(), t.basarisiz};
}

Depo::TabloOkuma Depo::verileri_oku_tablo() {
    TabloOkuma hic;
    hic.basarisiz = true;  // nothing to compare with
    return verileri_oku_degistiyse(hic);
}

Depo::TabloOkuma Depo::verileri_oku_degistiyse(const TabloOkuma& onceki) {
    TabloOkuma t;
    struct stat st {};
    if (::stat(DOSYA_ADI.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return t;
    try {
        std::string icerik = dosyayi_oku(DOSYA_ADI);
        if (!onceki.basarisiz && icerik == onceki.tablo.icerik()) {
            t.degismedi = true;
            return t;
        }
        t.tablo = csv_tablo_coz(std::move(icerik));
        t.tablo.ilk_satiri_birak();
    } catch (const std::runtime_error& e) {
        t = TabloOkuma();
        t.basarisiz = true;
        bildir("CSV Okuma Hatası", "CSV dosyası okunamadı!\n\nHata: ", e.what(),
               "\n\nLütfen programın bulunduğu klasörde yazma/okuma izniniz olduğundan emin olun.",
               OKUMA_ETIKETI);
    }
    return t;
}

bool Depo::tum_verileri_yaz(const std::vector<Kayit>& kayitlar, Degisiklik d) {
    std::string content = baslik_satiri();
    for (const auto& k : kayitlar) csv_satir_ekle(content, k);
    try {
        kaydi_yaz(content, Yazma::degistir, d);
        return true;
    } catch (const DosyaHatasi& e) {
        bildir("Yazma Hatası", "Veri dosyasına yazarken bir hata oluştu: ", e.what(),
               "\n\nLütfen programın bulunduğu klasörde yazma izniniz olduğundan emin olun.",
               YAZMA_ETIKETI);
        return false;
    }
}

bool Depo::kayit_ekle_veritabani(Kayit kayit) {
    kayit.resize(kolon::SAYI);
    kayit[kolon::ID] = yeni_uuid();
    kayit[kolon::TARIH] = bugun();
    try {
        dosyayi_olustur();
        kaydi_yaz(csv_satiri(kayit), Yazma::ekle, Degisiklik::tek);
        return true;
    } catch (const std::runtime_error& e) {
        bildir("Kayıt Ekleme Hatası", "Yeni kayıt eklenirken bir hata oluştu: ", e.what(),
               "\n\nLütfen programın bulunduğu klasörde yazma izniniz olduğundan emin olun.",
               EKLEME_ETIKETI);
        return false;
    }
}

void Depo::satirlari_ekle(std::string_view csv_satirlari) {
    kaydi_yaz(csv_satirlari, Yazma::ekle, Degisiklik::toplu);
}

void Depo::yarim_kalanlari_temizle() {
    const std::string prefix = gecici_onek(DOSYA_ADI);
    std::error_code ec;
    for (fs::directory_iterator it(KULLANICI_BELGE, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            fs::remove(it->path(), ec);
    }
    yedek.yarim_kalanlari_temizle();
}

}  // namespace store
