// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/depo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "store/dosya.h"
#include "text/text.h"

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

namespace {

// Why dir cannot hold the register, or the empty text when it can: it is a
// folder (made with its parents when missing) that this user may write.
std::string cannot_hold(const fs::path& dir) {
    std::error_code ec;
    fs::file_status st = fs::status(dir, ec);
    if (!fs::exists(st)) {
        fs::create_directories(dir, ec);
        if (ec) return ec.message();
        st = fs::status(dir, ec);
    }
    if (!fs::is_directory(st)) return "klasör değil";
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return "";
}

}  // namespace

VeriKlasoru veri_klasoru_belirle(const fs::path& ev, const char* xdg_data_home) {
    const fs::path tercih = ev / "Documents" / "KUVRA Rudodedi";
    const std::string neden = cannot_hold(tercih);
    if (neden.empty()) return {tercih, ""};
    // Never the program's folder: for an installed program a system folder.
    fs::path veri = xdg_data_home && fs::path(xdg_data_home).is_absolute()
                        ? fs::path(xdg_data_home)
                        : ev / ".local" / "share";
    const fs::path yedek = veri / "rudodedi";
    const std::string yedek_neden = cannot_hold(yedek);
    const std::string ilk = "Kayıt dosyası Belgeler klasöründe tutulamıyor:\n" + tercih.string() +
                            " (" + neden + ")\n\n";
    if (yedek_neden.empty())
        return {yedek, ilk + "Kayıtlar bu klasörde tutulacak:\n" + yedek.string()};
    return {tercih, ilk + "Yedek klasör de kullanılamıyor:\n" + yedek.string() + " (" +
                        yedek_neden + ")\n\nYeni kayıtlar kaydedilemeyecek."};
}

const std::string& baslik_satiri() {
    static const std::string row = csv_satiri(Kayit(BASLIK.begin(), BASLIK.end()));
    return row;
}

namespace {
constexpr std::string_view BOM = "\xEF\xBB\xBF";
}

bool baslik_mi(const CsvTablo& tablo, std::size_t satir) {
    if (satir >= tablo.satir_sayisi() || tablo.alan_sayisi(satir) != BASLIK.size()) return false;
    for (std::size_t i = 0; i < BASLIK.size(); ++i) {
        std::string_view f = tablo.alan(satir, i);
        if (i == 0 && f.substr(0, BOM.size()) == BOM) f.remove_prefix(BOM.size());
        if (f != BASLIK[i] && text::trim(f) != BASLIK[i]) return false;
    }
    return true;
}

std::string TabloBicimi::tarif() const {
    std::string t = ayirici == ';'    ? "noktalı virgülle ayrılmış"
                    : ayirici == '\t' ? "sekmeyle ayrılmış"
                                      : "virgülle ayrılmış";
    if (cp1254) t += ", Windows-1254 kodlamalı";
    return t;
}

namespace {

// The text of a register that a spreadsheet program saved, as UTF-8 without
// a byte-order mark; nothing when it is neither UTF-8 nor Windows-1254.
std::optional<std::string> as_utf8(std::string_view icerik, bool& cp1254) {
    std::optional<std::string> u;
    cp1254 = !text::valid_utf8(icerik);
    u = cp1254 ? text::cp1254_to_utf8(icerik) : std::string(icerik);
    if (u && std::string_view(*u).substr(0, BOM.size()) == BOM) u->erase(0, BOM.size());
    return u;
}

}  // namespace

std::optional<TabloBicimi> tablo_programi_bicimi(std::string_view icerik) {
    // Only the first line decides; the whole text must decode all the same.
    std::size_t end = icerik.find_first_of("\r\n");
    std::string_view first = icerik.substr(0, end == std::string_view::npos ? icerik.size() : end);
    bool cp1254 = false;
    std::optional<std::string> line = as_utf8(first, cp1254);
    if (!line) return std::nullopt;
    for (char ayirici : {';', '\t', ','}) {
        if (ayirici == ',' && !cp1254) continue;  // the register's own form
        try {
            if (!baslik_mi(csv_tablo_coz(*line, ayirici), 0)) continue;
        } catch (const CsvHatasi&) {
            continue;
        }
        bool hepsi_cp1254 = false;
        if (!as_utf8(icerik, hepsi_cp1254)) return std::nullopt;
        return TabloBicimi{ayirici, hepsi_cp1254};
    }
    return std::nullopt;
}

std::vector<Kayit> tablo_programindan_kayitlar(std::string_view icerik, const TabloBicimi& bicim) {
    bool cp1254 = false;
    std::optional<std::string> u = as_utf8(icerik, cp1254);
    if (!u) throw CsvHatasi("Dosya ne UTF-8 ne Windows-1254");
    CsvTablo t = csv_tablo_coz(std::move(*u), bicim.ayirici);
    t.ilk_satiri_birak();
    return t.kayitlar();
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

namespace {

// Memory the program needs per byte of the register it shows, with room
// left for the rest of the system: the peak measured with registers of 50
// and 200 MB was 9.5 to 9.7 bytes per byte (bench/bellek/bellek_olcumu.sh).
constexpr std::size_t BELLEK_BAYT_BASINA = 12;

std::size_t register_limit() {
    long pages = ::sysconf(_SC_PHYS_PAGES), page = ::sysconf(_SC_PAGESIZE);
    std::size_t fiziksel = pages > 0 && page > 0
                               ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(page)
                               : std::size_t(1) << 32;
    // The parse keeps offsets in 32 bits: under 2 GB in any case.
    return std::min<std::size_t>(fiziksel / BELLEK_BAYT_BASINA, (std::size_t(1) << 31) - 1);
}

}  // namespace

Depo::Depo(fs::path kullanici_belge, Kutular& kutular)
    : KULLANICI_BELGE(std::move(kullanici_belge)),
      DOSYA_ADI(KULLANICI_BELGE / DOSYA_ISMI),
      yedek(DOSYA_ADI, KULLANICI_BELGE / YEDEK_KLASORU),
      okuma_siniri(register_limit()),
      KILIT_ADI(KULLANICI_BELGE / KILIT_ISMI),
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

Depo::~Depo() {
    if (kilit_fd_ >= 0) ::close(kilit_fd_);
}

namespace {

int open_lock(const fs::path& p) {
    int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    // A lock file of another user may still be locked through a read-only open.
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    return fd;
}

int try_lock(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

}  // namespace

Depo::KilitDurumu Depo::calisma_kilidini_al() {
    if (kilit_derinligi_ > 0) {
        if (kilit_fd_ < 0) return KilitDurumu::alinamadi;
        ++kilit_derinligi_;  // kept from now on
        return KilitDurumu::alindi;
    }
    int fd = open_lock(KILIT_ADI);
    if (fd < 0) return KilitDurumu::alinamadi;
    int err = try_lock(fd);
    if (err != 0) {
        ::close(fd);
        return err == EWOULDBLOCK ? KilitDurumu::baskasinda : KilitDurumu::alinamadi;
    }
    kilit_fd_ = fd;
    kilit_derinligi_ = 1;  // released only with the Depo
    return KilitDurumu::alindi;
}

Depo::Kilit Depo::kilitle() { return kilitle(kilit_bekleme_ms); }

Depo::Kilit Depo::kilitle(int bekleme_ms) {
    if (kilit_derinligi_ == 0) {
        // Where no lock file can be made, nothing can be written beside it
        // either: the operation then fails on the register with its own
        // message.
        int fd = open_lock(KILIT_ADI);
        int err = 0;
        for (int waited = 0; fd >= 0; waited += 20) {
            err = try_lock(fd);
            if (err != EWOULDBLOCK || waited >= bekleme_ms) break;
            ::usleep(20 * 1000);
        }
        if (fd >= 0 && err != 0) {
            ::close(fd);
            if (err == EWOULDBLOCK)
                throw DosyaHatasi(
                    "Kayıt dosyası başka bir program tarafından kullanılıyor "
                    "(kilit: '" +
                        KILIT_ADI.string() + "')",
                    err);
            throw DosyaHatasi(sistem_mesaji(err, KILIT_ADI), err);
        }
        kilit_fd_ = fd;
    }
    ++kilit_derinligi_;
    return Kilit(*this);
}

void Depo::kilidi_birak() {
    if (--kilit_derinligi_ == 0 && kilit_fd_ >= 0) {
        ::close(kilit_fd_);  // closing the only descriptor drops the lock
        kilit_fd_ = -1;
    }
}

void Depo::dosyayi_olustur() {
    try {
        Kilit kilit = kilitle();
        if (something_at(DOSYA_ADI)) return;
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

std::optional<DosyaImzasi> dosya_imzasi(const fs::path& yol) {
    struct stat st {};
    if (::stat(yol.c_str(), &st) != 0) return std::nullopt;
    auto ns = [](const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    DosyaImzasi i{st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
    // The file system stamps times from a coarse clock: a file changed in
    // the last moments could change again and keep its times. A second's
    // margin also covers a file server's clock a little off ours.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (std::max(i.degisme_ns, i.durum_ns) > ns(now) - 1000000000) return std::nullopt;
    return i;
}

Depo::TabloOkuma Depo::verileri_oku_tablo() {
    TabloOkuma hic;
    hic.basarisiz = true;  // nothing to compare with
    return verileri_oku_degistiyse(hic);
}

namespace {

// The register's text parsed, without its header row.
CsvTablo kayit_tablosu(std::string icerik) {
    CsvTablo t = csv_tablo_coz(std::move(icerik));
    if (baslik_mi(t, 0)) t.ilk_satiri_birak();
    return t;
}

}  // namespace

std::optional<Depo::TabloOkuma> Depo::sessizce_oku() const {
    TabloOkuma t;
    try {
        t.imza = dosya_imzasi(DOSYA_ADI);
        std::string icerik = dosyayi_oku(DOSYA_ADI, okuma_siniri);
        if (tablo_programi_bicimi(icerik)) return std::nullopt;  // a question for the user
        t.tablo = kayit_tablosu(std::move(icerik));
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    return t;
}

Depo::TabloOkuma Depo::verileri_oku_degistiyse(TabloOkuma& onceki, bool imza_yeter,
                                               const std::function<void()>& hata_oncesi) {
    TabloOkuma t;
    struct stat st {};
    if (::stat(DOSYA_ADI.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return t;
    try {
        // Taken before the read: a change during the read gives the next
        // look another signature.
        std::optional<DosyaImzasi> imza = dosya_imzasi(DOSYA_ADI);
        if (imza_yeter && imza && !onceki.basarisiz && onceki.imza == imza) {
            t.degismedi = true;
            return t;
        }
        // An unchanged file is only compared, not held a second time.
        if (!onceki.basarisiz && dosya_ayni_mi(DOSYA_ADI, onceki.tablo.icerik())) {
            onceki.imza = imza;
            t.degismedi = true;
            return t;
        }
        std::string icerik = dosyayi_oku(DOSYA_ADI, okuma_siniri);
        if (std::optional<TabloBicimi> bicim = tablo_programi_bicimi(icerik)) {
            if (!tablo_programindan_donustur(icerik, *bicim)) {
                t.basarisiz = true;  // what it showed and logged is the read's failure
                return t;
            }
            icerik = dosyayi_oku(DOSYA_ADI, okuma_siniri);
            imza = dosya_imzasi(DOSYA_ADI);
        }
        t.tablo = kayit_tablosu(std::move(icerik));
        t.imza = imza;
    } catch (const std::runtime_error& e) {
        t = TabloOkuma();
        t.basarisiz = true;
        if (hata_oncesi) hata_oncesi();
        // The hint about permissions only where they are the cause.
        auto* d = dynamic_cast<const DosyaHatasi*>(&e);
        bool izin = d && (d->hata_kodu == EACCES || d->hata_kodu == EPERM);
        bildir("CSV Okuma Hatası", "CSV dosyası okunamadı!\n\nHata: ", e.what(),
               izin ? "\n\nLütfen programın bulunduğu klasörde yazma/okuma izniniz olduğundan "
                      "emin olun."
                    : "",
               OKUMA_ETIKETI);
    }
    return t;
}

bool Depo::tablo_programindan_donustur(const std::string& icerik, const TabloBicimi& bicim) {
    if (!kutular_.soru("Kayıt Dosyası Biçimi",
                       "Kayıt dosyası bir tablo programında kaydedilmiş görünüyor (" +
                           bicim.tarif() +
                           "). Programın biçimine dönüştürülsün mü? Dosyanın şimdiki hali yedek "
                           "olarak saklanır.")) {
        hata_logla(OKUMA_ETIKETI,
                   "tablo programının biçiminde, dönüştürülmedi: '" + DOSYA_ADI.string() + "'");
        return false;
    }
    std::vector<Kayit> kayitlar = tablo_programindan_kayitlar(icerik, bicim);
    Kilit kilit = kilitle();
    if (dosyayi_oku(DOSYA_ADI, okuma_siniri) != icerik)
        throw CsvHatasi("kayıt dosyası dönüştürülürken başka bir program tarafından değiştirildi");
    struct stat st {};
    unsigned izinler = ::stat(DOSYA_ADI.c_str(), &st) == 0 ? st.st_mode & 07777 : 0600;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char damga[32];
    std::strftime(damga, sizeof damga, "%Y%m%d-%H%M%S", &tm);
    const fs::path yedek = KULLANICI_BELGE / (std::string(DOSYA_ISMI) + ".yedek-" + damga);
    try {
        // Never over an earlier copy.
        guvenli_yaz(yedek, icerik, Yazma::olustur, izinler);
    } catch (const DosyaHatasi& e) {
        yazma_hatasi(e.what());
        return false;
    }
    return tum_verileri_yaz(kayitlar, Degisiklik::toplu);
}

void Depo::ekleme_hatasi(std::string_view e) {
    bildir("Kayıt Ekleme Hatası", "Yeni kayıt eklenirken bir hata oluştu: ", e,
           "\n\nLütfen programın bulunduğu klasörde yazma izniniz olduğundan emin olun.",
           EKLEME_ETIKETI);
}

bool Depo::tum_verileri_yaz(const std::vector<Kayit>& kayitlar, Degisiklik d) {
    std::string content = baslik_satiri();
    for (const auto& k : kayitlar) csv_satir_ekle(content, k);
    try {
        Kilit kilit = kilitle();
        kaydi_yaz(content, Yazma::degistir, d);
        return true;
    } catch (const DosyaHatasi& e) {
        yazma_hatasi(e.what());
        return false;
    }
}

void Depo::yazma_hatasi(std::string_view e) {
    bildir("Yazma Hatası", "Veri dosyasına yazarken bir hata oluştu: ", e,
           "\n\nLütfen programın bulunduğu klasörde yazma izniniz olduğundan emin olun.",
           YAZMA_ETIKETI);
}

bool Depo::oku_degistir_yaz(const std::function<bool(std::vector<Kayit>&)>& degistir) {
    std::optional<Kilit> kilit;
    try {
        kilit.emplace(kilitle());
    } catch (const DosyaHatasi& e) {
        yazma_hatasi(e.what());
        return false;
    }
    Okuma okuma = verileri_oku();
    // A failed read looks like an empty register: writing it back would
    // wipe the file. The read has already told the user.
    if (okuma.basarisiz) return false;
    const std::size_t once = okuma.kayitlar.size();
    if (!degistir(okuma.kayitlar)) return false;
    const std::size_t sonra = okuma.kayitlar.size();
    return tum_verileri_yaz(okuma.kayitlar, once > sonra + 1 ? Degisiklik::toplu : Degisiklik::tek);
}

bool Depo::kendi_biciminde(TabloOkuma& okuma) const {
    if (!okuma.kendi_bicimi)
        okuma.kendi_bicimi = !okuma.basarisiz && okuma.tablo.yazim_biciminde(baslik_satiri());
    return *okuma.kendi_bicimi;
}

Depo::Yazim Depo::yerine_yaz(std::string_view eski, std::string_view yeni, bool ekleme,
                             Degisiklik d) {
    std::optional<Kilit> kilit;
    try {
        kilit.emplace(kilitle());
        if (!dosya_ayni_mi(DOSYA_ADI, eski)) return Yazim::degismis;
    } catch (const std::runtime_error&) {
        return Yazim::degismis;  // the caller's whole read shows what is wrong
    }
    try {
        kaydi_yaz(yeni, Yazma::degistir, d);
        return Yazim::yazildi;
    } catch (const DosyaHatasi& e) {
        ekleme ? ekleme_hatasi(e.what()) : yazma_hatasi(e.what());
        return Yazim::hata;
    }
}

Kayit Depo::yeni_kayit(Kayit kayit) {
    kayit.resize(kolon::SAYI);
    kayit[kolon::ID] = yeni_uuid();
    if (kayit[kolon::TARIH].empty()) kayit[kolon::TARIH] = bugun();
    return kayit;
}

bool Depo::kayit_ekle_veritabani(Kayit kayit) {
    kayit = yeni_kayit(std::move(kayit));
    try {
        // A register that does not read has shown its box: nothing is added.
        return ekle(csv_satiri(kayit), Degisiklik::tek);
    } catch (const std::runtime_error& e) {
        ekleme_hatasi(e.what());
        return false;
    }
}

bool Depo::satirlari_ekle(std::string_view satirlar) { return ekle(satirlar, Degisiklik::toplu); }

namespace {

// The register's text with rows appended.
std::string eklenmis(std::string_view eski, std::string_view satirlar) {
    std::string yeni;
    if (eski.find_first_not_of("\r\n") == std::string_view::npos) {
        yeni = baslik_satiri();  // 0 bytes or blank lines only: as if missing
    } else {
        yeni.reserve(eski.size() + 2 + satirlar.size());
        yeni = eski;
        if (eski.back() != '\n' && eski.back() != '\r') yeni += "\r\n";
    }
    yeni += satirlar;
    return yeni;
}

}  // namespace

bool Depo::ekle(std::string_view satirlar, Degisiklik d) {
    Kilit kilit = kilitle();
    dosyayi_olustur();
    TabloOkuma t = verileri_oku_tablo();
    if (t.basarisiz) return false;
    kaydi_yaz(eklenmis(t.tablo.icerik(), satirlar), Yazma::degistir, d);
    return true;
}

std::optional<Depo::TabloOkuma> Depo::satirlari_sessizce_ekle(std::string_view satirlar) {
    Kilit kilit = kilitle();
    TabloOkuma t;
    try {
        std::string eski = dosyayi_oku(DOSYA_ADI, okuma_siniri);
        if (tablo_programi_bicimi(eski)) return std::nullopt;  // a question for the user
        // What follows the register's text cannot mend it: the new text
        // reads only where the old one does.
        t.tablo = kayit_tablosu(eklenmis(eski, satirlar));
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    kaydi_yaz(t.tablo.icerik(), Yazma::degistir, Degisiklik::toplu);
    t.imza = dosya_imzasi(DOSYA_ADI);  // still locked: nothing came in between
    return t;
}

void Depo::yarim_kalanlari_temizle() {
    // A temporary file is only stale when no one holds the lock: another
    // process may be writing it right now.
    std::optional<Kilit> kilit;
    try {
        kilit.emplace(kilitle(0));
    } catch (const DosyaHatasi&) {
        return;
    }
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
