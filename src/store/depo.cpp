// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/depo.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <utility>

#include "platform/dosya.h"
#include "store/dosya.h"
#include "text/text.h"

namespace store {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view OLUSTURMA_ETIKETI = "[DOSYA OLUŞTURMA HATASI]";
constexpr std::string_view OKUMA_ETIKETI = "[CSV OKUMA HATASI]";
constexpr std::string_view YAZMA_ETIKETI = "[CSV YAZMA HATASI]";
constexpr std::string_view EKLEME_ETIKETI = "[KAYIT EKLEME HATASI]";

// The system's code a failure of the file code came with; 0 for another.
int hata_kodu_of(const std::exception& e) {
    const auto* d = dynamic_cast<const DosyaHatasi*>(&e);
    return d ? d->hata_kodu : 0;
}

// Is anything (a file, a folder, even a dangling name) at the path?
bool something_at(const fs::path& p) {
    platform::Durum st;
    return !platform::durum(p, st);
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
        if (ec) return hata_nedeni(platform::kod_of(ec));
        st = fs::status(dir, ec);
    }
    if (!fs::is_directory(st)) return "bu adda bir dosya var, klasör değil";
    if (auto h = platform::klasore_yazilabilir(dir)) return hata_nedeni(h->kod);
    return "";
}

}  // namespace

fs::path yedek_veri_klasoru(const fs::path& ev, const char* xdg_data_home) {
    // Never the program's folder: for an installed program a system folder.
    fs::path veri = xdg_data_home && fs::path(xdg_data_home).is_absolute()
                        ? fs::path(xdg_data_home)
                        : ev / ".local" / "share";
    return veri / "rudodedi";
}

VeriKlasoru veri_klasoru_belirle(const fs::path& ev, const char* xdg_data_home) {
    const fs::path tercih = ev / "Documents" / "KUVRA Rudodedi";
    // A folder that is there holds the register, even one that may not be
    // written: its records are shown, and the store refuses every change.
    std::error_code ec;
    fs::file_status st = fs::status(tercih, ec);
    std::string neden;
    if (fs::is_directory(st)) return {tercih, ""};
    if (fs::exists(st)) {
        neden = "bu adda bir dosya var, klasör değil";
    } else {
        fs::create_directories(tercih, ec);
        if (!ec && fs::is_directory(tercih, ec)) return {tercih, ""};
        neden = ec ? hata_nedeni(platform::kod_of(ec)) : "klasör oluşturulamadı";
    }
    const fs::path yedek = yedek_veri_klasoru(ev, xdg_data_home);
    const std::string yedek_neden = cannot_hold(yedek);
    const std::string ilk = "Kayıt dosyası Documents klasöründe tutulamıyor:\n" + tercih.string() +
                            "\n(" + neden + ")\n\n";
    if (yedek_neden.empty())
        return {yedek, ilk + "Kayıtlar bu klasörde tutulacak:\n" + yedek.string()};
    return {tercih, ilk + "Yedek klasör de kullanılamıyor:\n" + yedek.string() + "\n(" +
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
    // one identifier per row, on its worker, while the window's thread may
    // make one too. A forked child draws a block of its own.
    static std::mutex m;
    static struct {
        unsigned char bayt[16 * 256];
        std::size_t kalan = 0;
        std::uint64_t surec = 0;
    } havuz;
    unsigned char u[16];
    {
        std::lock_guard kilit(m);
        if (havuz.kalan == 0 || havuz.surec != platform::surec()) {
            if (!platform::rastgele(havuz.bayt, sizeof havuz.bayt)) {
                havuz.kalan = 0;
                platform::yedek_uuid(u);
            } else {
                havuz.kalan = sizeof havuz.bayt;
                havuz.surec = platform::surec();
            }
        }
        if (havuz.kalan != 0) {
            std::memcpy(u, havuz.bayt + (sizeof havuz.bayt - havuz.kalan), sizeof u);
            havuz.kalan -= 16;
        }
    }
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
    std::string line = std::string(etiket) + ' ';
    // A text's own line breaks too end as the log's lines do.
    for (std::size_t i = 0; i < e.size(); ++i) {
        if (e[i] == '\n' && (i == 0 || e[i - 1] != '\r'))
            line += LOG_SATIR_SONU;
        else
            line += e[i];
    }
    line += LOG_SATIR_SONU;
    // Only ever added to, and never through a link planted at its name.
    const fs::path yol(LOG_ISMI);
    platform::Dosya fd;
    platform::Acma a;
    a.okuma = false;
    a.yazma = a.olustur = a.sona_ekle = a.baglanti_izlenmez = true;
    if (auto h = platform::ac(yol, a, fd))
        throw LogHatasi(sistem_mesaji(h->kod, fs::absolute(yol)));
    platform::Durum st;
    if (auto h = platform::durum(fd, st)) throw LogHatasi(sistem_mesaji(h->kod, fs::absolute(yol)));
    if (st.tur != platform::DosyaTuru::normal)
        throw LogHatasi(normal_degil_mesaji(fs::absolute(yol), st.tur));
    if (auto h = platform::yaz(fd, line.data(), line.size()))
        throw LogHatasi(sistem_mesaji(h->kod, fs::absolute(yol)));
    (void)platform::kapat(fd);
}

namespace {

// Memory the program needs per byte of the register it shows, with room
// left for the rest of the system: the peak measured with registers of 50
// and 200 MB was 9.5 to 9.7 bytes per byte (bench/bellek/bellek_olcumu.sh).
constexpr std::size_t BELLEK_BAYT_BASINA = 12;

std::size_t register_limit() {
    const std::uint64_t bellek = platform::fiziksel_bellek();
    std::size_t fiziksel = bellek > 0 ? static_cast<std::size_t>(bellek) : std::size_t(1) << 32;
    // The parse keeps offsets in 32 bits: under 2 GB in any case.
    return std::min<std::size_t>(fiziksel / BELLEK_BAYT_BASINA, (std::size_t(1) << 31) - 1);
}

}  // namespace

Depo::Depo(fs::path kullanici_belge, Kutular& kutular)
    : KULLANICI_BELGE(std::move(kullanici_belge)),
      DOSYA_ADI(KULLANICI_BELGE / DOSYA_ISMI),
      yedek(DOSYA_ADI, KULLANICI_BELGE / YEDEK_KLASORU),
      okuma_siniri(register_limit()),
      yazilabilir([](const fs::path& p) { return !platform::klasore_yazilabilir(p); }),
      kutular_(kutular),
      pencere_ipligi_(std::this_thread::get_id()) {}

void Depo::sahip_iplikte() const {
    if (std::this_thread::get_id() != pencere_ipligi_ || arkada_yaziyor_.load()) iplik_hatasi();
}

void Depo::iplik_hatasi() const {
    // A call from the wrong thread races with the window's: never go on.
    std::fprintf(stderr, "Depo: '%s' kayıt deposu yanlış iplikten çağrıldı\n",
                 DOSYA_ADI.string().c_str());
    std::abort();
}

void Depo::bildir(std::string_view baslik, std::string_view giris, std::string_view e,
                  std::string_view tavsiye, std::string_view etiket) {
    kutular_.hata(baslik, std::string(giris) + std::string(e) + std::string(tavsiye));
    hata_logla(etiket, e);
}

std::optional<DosyaDurumu> Depo::sakin_durum() {
    platform::Durum st;
    if (platform::durum(DOSYA_ADI, st)) return std::nullopt;
    DosyaDurumu d;
    kararli_ayni_mi(DOSYA_ADI, {}, Kararlilik{kararlilik.sessiz_ms, kararlilik.bekleme_ms},
                    son_yazilan_, d);
    return d;
}

void Depo::kaydi_yaz(std::span<const std::string_view> parcalar, Yazma kip, Degisiklik d,
                     const std::optional<DosyaDurumu>& beklenen) {
    std::string diske_ulasmadi;
    try {
        guvenli_yaz(DOSYA_ADI, parcalar, kip, std::nullopt, [&](const fs::path& eski) {
            // The last look, before the backup's link changes the file's status.
            if (beklenen && dosya_durumu(eski) != beklenen)
                throw DegisiyorHatasi(
                    "Dosya başka bir program tarafından yazılıyor: '" + eski.string() + "'",
                    platform::kod::kullanimda);
            yedek.degistirmeden_once(eski, d);
        });
    } catch (const KaliciOlmayabilirHatasi& e) {
        diske_ulasmadi = e.what();  // the new register is in place
    } catch (...) {
        yedek.yazilamadi();
        throw;
    }
    son_yazilan_ = dosya_durumu(DOSYA_ADI);
    yedek.yazildi();
    if (std::string e = yedek.uyari_al(); !e.empty()) yedek_uyarisi_ = e;
    if (!diske_ulasmadi.empty()) {
        diske_uyarisi_ = diske_ulasmadi;
        hata_logla(YAZMA_ETIKETI,
                   "kayıt dosyası yazıldı, ama diske ulaşmamış olabilir: " + diske_ulasmadi);
    }
    yedek_uyarisini_goster();
}

void Depo::yedek_uyarisini_goster() {
    // A write on another thread leaves it to the window's next one.
    if (std::this_thread::get_id() != pencere_ipligi_) return;
    if (!diske_uyarisi_.empty()) {
        const std::string e = std::exchange(diske_uyarisi_, {});
        kutular_.uyari("Diske Yazılamamış Olabilir",
                       "Değişiklik kaydedildi, ama diske ulaştığı doğrulanamadı: " + e +
                           "\n\nBilgisayar şimdi kapanır ya da elektrik kesilirse son "
                           "değişiklik kaybolabilir. Lütfen diskin sağlam olduğundan ve "
                           "diskte yer olduğundan emin olun.");
    }
    if (yedek_uyarisi_.empty()) return;
    const std::string e = std::exchange(yedek_uyarisi_, {});
    kutular_.uyari("Yedek Alınamadı",
                   "Yedek alınamadı: " + e +
                       "\n\nKayıt dosyası kaydedildi, ama yedeği alınamadı. " + "Yedek klasörü:\n" +
                       kutu_yolu(yedek.KLASOR) +
                       "\nLütfen bu klasörün yazılabilir olduğundan ve diskte yer olduğundan " +
                       "emin olun. Bu çalışmada bu uyarı bir daha gösterilmez; sonraki " +
                       "yedekleme hataları hata_log.txt dosyasına yazılır.");
}

bool Depo::engelli(std::string_view etiket) {
    if (yazma_engeli_.empty()) return false;
    kutular_.hata("Değişiklik Kaydedilmedi", "Değişiklik kaydedilmedi.\n\n" + yazma_engeli_);
    hata_logla(etiket,
               "değişiklik kaydedilmedi: " + yazma_engeli_.substr(0, yazma_engeli_.find('\n')) +
                   " '" + DOSYA_ADI.string() + "'");
    return true;
}

void Depo::degisiyor(std::string_view etiket) {
    kutular_.uyari("Kayıt Dosyası Değişiyor",
                   "Kayıt dosyası şu anda başka bir program tarafından yazılıyor:\n" +
                       kutu_yolu(DOSYA_ADI) +
                       "\n\nDeğişiklik kaydedilmedi; pencere açık kalıyor. Lütfen dosyayı "
                       "yazan programın (bir kopyalama, bir eşitleme programı) bitirmesini "
                       "bekleyip biraz sonra yeniden deneyin.");
    hata_logla(etiket,
               "kayıt dosyası başka bir program tarafından yazılıyor, değişiklik "
               "kaydedilmedi: '" +
                   DOSYA_ADI.string() + "'");
}

Depo::~Depo() = default;

namespace {

// Opens the lock file, never through a link at its name; a new one may be
// locked by every user who may read it. err set when it cannot.
platform::Dosya open_lock(const fs::path& p, int& err) {
    platform::Dosya fd;
    platform::Acma a;
    a.yazma = a.olustur = a.yalniz_yeni = a.baglanti_izlenmez = true;
    a.izinler = 0644;
    platform::Sonuc h = platform::ac(p, a, fd);
    if (!h) {
        (void)platform::izinleri_ver(fd, 0644);  // whatever the umask
    } else if (h->tur == platform::Tur::var) {
        a.olustur = a.yalniz_yeni = false;
        h = platform::ac(p, a, fd);
        // A lock file of another user may still be locked through a read-only open.
        if (h && (h->kod == platform::kod::izin || h->kod == platform::kod::salt_okunur)) {
            a.yazma = false;
            h = platform::ac(p, a, fd);
        }
    }
    if (h) {
        err = h->kod;
        return {};
    }
    platform::Durum st;
    if (platform::durum(fd, st) || st.tur != platform::DosyaTuru::normal) {
        err =
            st.tur == platform::DosyaTuru::klasor ? platform::kod::klasor : platform::kod::gecersiz;
        return {};
    }
    return fd;
}

int try_lock(platform::Dosya& fd) {
    platform::Sonuc h = platform::kilitle(fd);
    return h ? h->kod : 0;
}

}  // namespace

fs::path Depo::kilit_adi() const {
    std::error_code ec;
    fs::path gercek = fs::weakly_canonical(fs::absolute(DOSYA_ADI, ec), ec);
    if (ec || gercek.empty() || !gercek.has_filename()) gercek = DOSYA_ADI;
    return gercek.parent_path() / ("." + gercek.filename().string() + ".kilit");
}

namespace {

// Why the folder cannot hold a file, when err (of making the lock file in
// it) says so: the empty text when the failure is the lock file's own.
std::string folder_fault(const fs::path& klasor, int err,
                         const std::function<bool(const fs::path&)>& yazilabilir) {
    if (platform::kod_turu(err) == platform::Tur::yok) return hata_nedeni(err);
    if (platform::kod_turu(err) == platform::Tur::izin && !yazilabilir(klasor))
        return hata_nedeni(err);
    return "";
}

std::string folder_block(const fs::path& klasor, const std::string& neden) {
    return "Kayıt klasörüne yazılamıyor:\n" + kutu_yolu(klasor) + "\n(" + neden +
           ")\n\nKayıtlar gösteriliyor, ama bu klasöre yazılamadığı için hiçbir değişiklik "
           "kaydedilemez. Lütfen klasörün yazma iznini düzeltin (gerekirse bilgisayarın "
           "yöneticisine başvurun), sonra programı yeniden başlatın.";
}

std::string lock_fault(const fs::path& kilit, int err) {
    std::string neden = hata_nedeni(err);
    platform::Durum st;
    if (!platform::durum(kilit, st, false) && st.baskasinin &&
        (err == platform::kod::izin || err == platform::kod::yetki))
        neden += "; dosya başka bir kullanıcıya ait";
    return "Kayıt dosyasının kilit dosyası açılamıyor:\n" + kutu_yolu(kilit) + "\n(" + neden +
           ")\n\nProgram, aynı kayıt dosyası iki pencerede birden değiştirilmesin diye bu "
           "dosyayı kullanır ve o olmadan çalışmaz. Programın başka bir penceresi açık "
           "değilse bu adı taşıyan dosyayı ya da klasörü silin, sonra programı yeniden "
           "başlatın.";
}

}  // namespace

Depo::KilitDurumu Depo::calisma_kilidini_al() {
    sahip_iplikte();
    if (kilit_derinligi_ > 0) {
        if (!kilit_.acik()) return KilitDurumu::alinamadi;
        ++kilit_derinligi_;  // kept from now on
        return KilitDurumu::alindi;
    }
    const fs::path kilit = kilit_adi();
    const fs::path klasor = kilit.parent_path();
    int err = 0;
    platform::Dosya fd = open_lock(kilit, err);
    if (!fd.acik()) {
        if (std::string neden = folder_fault(klasor, err, yazilabilir); !neden.empty()) {
            yazma_engeli_ = folder_block(klasor, neden);
            return KilitDurumu::salt_okunur;
        }
        kilit_hatasi_ = lock_fault(kilit, err);
        return KilitDurumu::alinamadi;
    }
    err = try_lock(fd);
    if (err != 0) {
        if (platform::kod_turu(err) == platform::Tur::mesgul) return KilitDurumu::baskasinda;
        kilit_hatasi_ = lock_fault(kilit, err);
        return KilitDurumu::alinamadi;
    }
    kilit_ = std::move(fd);
    kilit_derinligi_ = 1;  // released only with the Depo
    if (!yazilabilir(klasor)) {
        yazma_engeli_ = folder_block(klasor, hata_nedeni(platform::kod::izin));
        return KilitDurumu::salt_okunur;
    }
    return KilitDurumu::alindi;
}

Depo::Kilit Depo::kilitle() {
    sahip_iplikte();
    return kilitle(kilit_bekleme_ms);
}

Depo::Kilit Depo::kilitle(int bekleme_ms) {
    if (kilit_derinligi_ == 0) {
        const fs::path kilit = kilit_adi();
        int err = 0;
        platform::Dosya fd = open_lock(kilit, err);
        // Where the folder can hold no lock file, nothing can be written in
        // it either: the operation then fails on the register with its own
        // message. Anything else at the lock's name stops the operation.
        if (!fd.acik() && folder_fault(kilit.parent_path(), err, yazilabilir).empty())
            throw DosyaHatasi(lock_fault(kilit, err), err);
        for (int waited = 0; fd.acik(); waited += 20) {
            err = try_lock(fd);
            if (platform::kod_turu(err) != platform::Tur::mesgul || waited >= bekleme_ms) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (fd.acik() && err != 0) {
            if (platform::kod_turu(err) == platform::Tur::mesgul)
                throw DosyaHatasi(
                    "Kayıt dosyası başka bir program tarafından kullanılıyor "
                    "(kilit: '" +
                        kilit.string() + "')",
                    err);
            throw DosyaHatasi(lock_fault(kilit, err), err);
        }
        kilit_ = std::move(fd);
    }
    ++kilit_derinligi_;
    return Kilit(*this);
}

void Depo::kilidi_birak() {
    // Closing the only handle drops the lock.
    if (--kilit_derinligi_ == 0) kilit_ = platform::Dosya();
}

void Depo::dosyayi_olustur() {
    sahip_iplikte();
    try {
        Kilit kilit = kilitle();
        if (something_at(DOSYA_ADI)) return;
        if (!yazma_engeli_.empty()) throw DosyaHatasi(yazma_engeli_, platform::kod::izin);
        guvenli_yaz(DOSYA_ADI, baslik_satiri(), Yazma::olustur);
        son_yazilan_ = dosya_durumu(DOSYA_ADI);
    } catch (const DosyaHatasi& e) {
        if (!yazma_engeli_.empty()) {
            engelli(OLUSTURMA_ETIKETI);
            throw;
        }
        bildir("Dosya Oluşturma Hatası", "CSV dosyası oluşturulamadı!\n\nHata: ", e.what(),
               "\n\nLütfen " + KULLANICI_BELGE.string() +
                   " klasörüne yazma izniniz olduğundan emin olun.",
               OLUSTURMA_ETIKETI);
        throw;
    }
}

Okuma Depo::verileri_oku() {
    sahip_iplikte();
    TabloOkuma t = verileri_oku_tablo();
    return Okuma{t.tablo.kayitlar(), t.basarisiz};
}

std::optional<DosyaImzasi> dosya_imzasi(const fs::path& yol) {
    platform::Durum st;
    if (platform::durum(yol, st)) return std::nullopt;
    DosyaImzasi i{st.aygit, st.inode, st.boyut, st.degisme_ns, st.durum_ns};
    // The file system stamps times from a coarse clock: a file changed in
    // the last moments could change again and keep its times. A second's
    // margin also covers a file server's clock a little off ours.
    if (std::max(i.degisme_ns, i.durum_ns) > platform::simdi_ns() - 1000000000) return std::nullopt;
    return i;
}

Depo::TabloOkuma Depo::verileri_oku_tablo() {
    sahip_iplikte();
    TabloOkuma hic;
    hic.basarisiz = true;  // nothing to compare with
    return verileri_oku_degistiyse(hic);
}

namespace {

// The register's text parsed, without its header row. A register saved
// without its header keeps its first record, a byte-order mark before it
// left out.
CsvTablo kayit_tablosu(std::string icerik) {
    const bool bom = std::string_view(icerik).substr(0, BOM.size()) == BOM;
    std::string bomsuz = bom ? icerik.substr(BOM.size()) : std::string();
    CsvTablo t = csv_tablo_coz(std::move(icerik));
    if (baslik_mi(t, 0)) {
        t.ilk_satiri_birak();
        return t;
    }
    return bom ? csv_tablo_coz(std::move(bomsuz)) : t;
}

std::string damga_simdi() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char damga[32];
    std::strftime(damga, sizeof damga, "%Y%m%d-%H%M%S", &tm);
    return damga;
}

}  // namespace

std::optional<Depo::TabloOkuma> Depo::sessizce_oku() const {
    TabloOkuma t;
    try {
        t.imza = dosya_imzasi(DOSYA_ADI);
        std::string icerik = dosyayi_oku(DOSYA_ADI, okuma_siniri);
        if (tablo_programi_bicimi(icerik)) return std::nullopt;  // a question for the user
        t.tablo = kayit_tablosu(std::move(icerik));
        if (!t.tablo.butun()) return std::nullopt;  // perhaps a question too
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    return t;
}

Depo::TabloOkuma Depo::verileri_oku_degistiyse(TabloOkuma& onceki, bool imza_yeter,
                                               const std::function<void()>& hata_oncesi) {
    sahip_iplikte();
    yedek_uyarisini_goster();
    TabloOkuma t;
    platform::Durum st;
    if (auto h = platform::durum(DOSYA_ADI, st); h && h->tur == platform::Tur::yok) return t;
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
            if (!yazma_engeli_.empty()) {
                // Shown as it reads; nothing may be written to turn it back.
                std::string metin = baslik_satiri();
                for (const Kayit& k : tablo_programindan_kayitlar(icerik, *bicim))
                    csv_satir_ekle(metin, k);
                t.tablo = kayit_tablosu(std::move(metin));
                return t;
            }
            if (!tablo_programindan_donustur(icerik, *bicim)) {
                t.basarisiz = true;  // what it showed and logged is the read's failure
                return t;
            }
            icerik = dosyayi_oku(DOSYA_ADI, okuma_siniri);
            imza = dosya_imzasi(DOSYA_ADI);
        }
        t.tablo = kayit_tablosu(std::move(icerik));
        t.imza = imza;
        if (!t.tablo.butun() && yazma_engeli_.empty()) {
            // Cut off inside a row. Only a file left alone is asked about:
            // one being copied is still growing.
            DosyaDurumu durum;
            try {
                if (kararli_ayni_mi(DOSYA_ADI, t.tablo.icerik(), kararlilik, std::nullopt, durum) &&
                    yarim_dosyayi_sor(t.tablo, durum)) {
                    t.tablo = kayit_tablosu(dosyayi_oku(DOSYA_ADI, okuma_siniri));
                    t.imza = dosya_imzasi(DOSYA_ADI);
                }
            } catch (const DegisiyorHatasi&) {
            }
        }
    } catch (const std::runtime_error& e) {
        t = TabloOkuma();
        t.basarisiz = true;
        if (hata_oncesi) hata_oncesi();
        // The hint about permissions only where they are the cause.
        auto* d = dynamic_cast<const DosyaHatasi*>(&e);
        bool izin =
            d && (d->hata_kodu == platform::kod::izin || d->hata_kodu == platform::kod::yetki);
        bildir("CSV Okuma Hatası", "CSV dosyası okunamadı!\n\nHata: ", e.what(),
               izin ? "\n\nLütfen " + DOSYA_ADI.string() +
                          " dosyasını okuma izniniz olduğundan emin olun."
                    : "",
               OKUMA_ETIKETI);
    }
    return t;
}

bool Depo::yarim_dosyayi_sor(const CsvTablo& tablo, const DosyaDurumu& durum) {
    if (yarim_soruldu_) return false;
    yarim_soruldu_ = true;
    const std::string ne = "son kaydın bir alanı açılan tırnağı kapanmadan bitiyor";
    const std::string kopya_adi = std::string(DOSYA_ISMI) + ".yarim-" + damga_simdi();
    const std::string soru =
        "Kayıt dosyası yarım kalmış görünüyor (" + ne + "):\n" + kutu_yolu(DOSYA_ADI) +
        "\n\nDosya eksik kopyalanmış ya da yazılırken kesilmiş olabilir. Liste, dosyanın "
        "okunabildiği kadarını gösteriyor; son kayıt eksik olabilir.\n\nEvet: son kayıt "
        "gösterildiği gibi kapatılır ve değişiklikler yeniden kaydedilebilir; dosyanın şimdiki "
        "hali yanına \"" +
        kopya_adi +
        "\" adıyla kopyalanır.\nHayır: dosyaya bu çalışmada hiçbir değişiklik yazılmaz; "
        "dosyayı bir yedekten geri yükleyebilirsiniz. Yedekler:\n" +
        kutu_yolu(yedek.KLASOR) + "\nProgram bir sonraki açılışta yeniden sorar.";
    if (!kutular_.soru("Kayıt Dosyası Yarım Kalmış", soru)) {
        yazma_engeli_ = "Kayıt dosyası yarım kalmış görünüyor (" + ne + "):\n" +
                        kutu_yolu(DOSYA_ADI) +
                        "\n\nBu çalışmada dosyaya hiçbir değişiklik yazılmaz. Dosyayı bir "
                        "yedekten geri yükleyin ya da programı yeniden başlatıp dosyanın "
                        "olduğu gibi kapatılmasını seçin.";
        hata_logla(OKUMA_ETIKETI, "kayıt dosyası yarım kalmış (" + ne +
                                      "), değişiklikler bu çalışmada engellendi: '" +
                                      DOSYA_ADI.string() + "'");
        return false;
    }
    try {
        Kilit kilit = kilitle();
        DosyaDurumu simdi;
        if (!kararli_ayni_mi(DOSYA_ADI, tablo.icerik(), kararlilik, durum, simdi)) {
            degisiyor(OKUMA_ETIKETI);
            return false;
        }
        platform::Durum st;
        unsigned izinler = !platform::durum(DOSYA_ADI, st) ? st.izinler : 0600;
        std::error_code ec;
        fs::path gercek = fs::weakly_canonical(DOSYA_ADI, ec);
        if (ec) gercek = DOSYA_ADI;
        guvenli_yaz(gercek.parent_path() / kopya_adi, tablo.icerik(), Yazma::olustur, izinler);
        kaydi_yaz(std::string(tablo.icerik()) + "\"\r\n", Yazma::degistir, Degisiklik::toplu,
                  simdi);
        hata_logla(OKUMA_ETIKETI,
                   "yarım kalmış kayıt dosyasının son kaydı kapatıldı, önceki hali: '" +
                       (gercek.parent_path() / kopya_adi).string() + "'");
        return true;
    } catch (const DegisiyorHatasi&) {
        degisiyor(OKUMA_ETIKETI);
    } catch (const DosyaHatasi& e) {
        yazma_hatasi(e.what(), hata_kodu_of(e));
    }
    return false;
}

std::optional<Depo::YazmaOkumasi> Depo::yazmak_icin_oku(std::string_view etiket, bool sessiz) {
    for (int tur = 0; tur < 3; ++tur) {
        platform::Durum st;
        if (auto h = platform::durum(DOSYA_ADI, st); h && h->kod == platform::kod::yok)
            return YazmaOkumasi{};
        try {
            DosyaDurumu durum;
            std::string icerik =
                kararli_oku(DOSYA_ADI, okuma_siniri, kararlilik, son_yazilan_, durum);
            if (std::optional<TabloBicimi> bicim = tablo_programi_bicimi(icerik)) {
                if (sessiz || !tablo_programindan_donustur(icerik, *bicim)) return std::nullopt;
                continue;  // read again what it wrote
            }
            YazmaOkumasi o{kayit_tablosu(std::move(icerik)), durum};
            if (o.tablo.butun()) return o;
            if (sessiz || !yarim_dosyayi_sor(o.tablo, durum)) {
                if (!sessiz && !yazma_engeli_.empty()) engelli(etiket);
                return std::nullopt;
            }
        } catch (const DegisiyorHatasi&) {
            if (!sessiz) degisiyor(etiket);
            return std::nullopt;
        } catch (const std::runtime_error& e) {
            if (sessiz) return std::nullopt;
            auto* d = dynamic_cast<const DosyaHatasi*>(&e);
            bool izin =
                d && (d->hata_kodu == platform::kod::izin || d->hata_kodu == platform::kod::yetki);
            bildir("CSV Okuma Hatası", "CSV dosyası okunamadı!\n\nHata: ", e.what(),
                   izin ? "\n\nLütfen " + DOSYA_ADI.string() +
                              " dosyasını okuma izniniz olduğundan emin olun."
                        : "",
                   OKUMA_ETIKETI);
            return std::nullopt;
        }
    }
    degisiyor(etiket);
    return std::nullopt;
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
    DosyaDurumu durum;
    if (!kararli_ayni_mi(DOSYA_ADI, icerik, kararlilik, son_yazilan_, durum))
        throw CsvHatasi("kayıt dosyası dönüştürülürken başka bir program tarafından değiştirildi");
    platform::Durum st;
    unsigned izinler = !platform::durum(DOSYA_ADI, st) ? st.izinler : 0600;
    const fs::path yedek = KULLANICI_BELGE / (std::string(DOSYA_ISMI) + ".yedek-" + damga_simdi());
    try {
        // Never over an earlier copy.
        guvenli_yaz(yedek, icerik, Yazma::olustur, izinler);
    } catch (const DosyaHatasi& e) {
        yazma_hatasi(e.what(), hata_kodu_of(e));
        return false;
    }
    return kayitlari_yaz(kayitlar, Degisiklik::toplu, [&] { return durum; });
}

std::string Depo::yazma_tavsiyesi(int kod) const {
    // Held open by another program (Windows refuses to replace such a file):
    // no permission is missing.
    if (kod == platform::kod::kullanimda)
        return "\n\nKayıt dosyası başka bir programda (örneğin bir hesap tablosu programında) "
               "açık. Lütfen dosyayı o programda kapatın, sonra yeniden deneyin.";
    return "\n\nLütfen " + KULLANICI_BELGE.string() +
           " klasörüne ve içindeki kayıt dosyasına yazma izniniz olduğundan emin olun.";
}

void Depo::ekleme_hatasi(std::string_view e, int kod) {
    bildir("Kayıt Ekleme Hatası", "Yeni kayıt eklenirken bir hata oluştu: ", e,
           yazma_tavsiyesi(kod), EKLEME_ETIKETI);
}

bool Depo::tum_verileri_yaz(const std::vector<Kayit>& kayitlar, Degisiklik d) {
    sahip_iplikte();
    if (engelli(YAZMA_ETIKETI)) return false;
    std::optional<Kilit> kilit;
    return kayitlari_yaz(kayitlar, d, [&] {
        kilit.emplace(kilitle());
        return sakin_durum();
    });
}

bool Depo::kayitlari_yaz(const std::vector<Kayit>& kayitlar, Degisiklik d,
                         const std::function<std::optional<DosyaDurumu>()>& durum) {
    std::string content = baslik_satiri();
    for (const auto& k : kayitlar) csv_satir_ekle(content, k);
    try {
        kaydi_yaz(content, Yazma::degistir, d, durum());
        return true;
    } catch (const DegisiyorHatasi&) {
        degisiyor(YAZMA_ETIKETI);
    } catch (const DosyaHatasi& e) {
        yazma_hatasi(e.what(), hata_kodu_of(e));
    }
    return false;
}

void Depo::yazma_hatasi(std::string_view e, int kod) {
    bildir("Yazma Hatası", "Veri dosyasına yazarken bir hata oluştu: ", e, yazma_tavsiyesi(kod),
           YAZMA_ETIKETI);
}

bool Depo::oku_degistir_yaz(const std::function<bool(std::vector<Kayit>&)>& degistir) {
    sahip_iplikte();
    if (engelli(YAZMA_ETIKETI)) return false;
    std::optional<Kilit> kilit;
    try {
        kilit.emplace(kilitle());
    } catch (const DosyaHatasi& e) {
        yazma_hatasi(e.what(), hata_kodu_of(e));
        return false;
    }
    // A failed read looks like an empty register: writing it back would
    // wipe the file. The read has already told the user.
    std::optional<YazmaOkumasi> okuma = yazmak_icin_oku(YAZMA_ETIKETI, false);
    if (!okuma) return false;
    std::vector<Kayit> kayitlar = okuma->tablo.kayitlar();
    const std::size_t once = kayitlar.size();
    if (!degistir(kayitlar)) return false;
    const std::size_t sonra = kayitlar.size();
    return kayitlari_yaz(kayitlar, once > sonra + 1 ? Degisiklik::toplu : Degisiklik::tek,
                         [&] { return std::optional<DosyaDurumu>(okuma->durum); });
}

bool Depo::kendi_biciminde(TabloOkuma& okuma) const {
    sahip_iplikte();
    if (!okuma.kendi_bicimi)
        okuma.kendi_bicimi = !okuma.basarisiz && okuma.tablo.yazim_biciminde(baslik_satiri());
    return *okuma.kendi_bicimi;
}

Depo::Yazim Depo::yerine_yaz(std::string_view eski, std::span<const std::string_view> yeni,
                             bool ekleme, Degisiklik d) {
    sahip_iplikte();
    if (engelli(ekleme ? EKLEME_ETIKETI : YAZMA_ETIKETI)) return Yazim::hata;
    // A text cut off inside a row is never built upon; the whole read then
    // says what is wrong.
    if (!eski.empty() && eski.back() != '\n' && eski.back() != '\r') return Yazim::degismis;
    std::optional<Kilit> kilit;
    DosyaDurumu durum;
    try {
        kilit.emplace(kilitle());
        if (!kararli_ayni_mi(DOSYA_ADI, eski, kararlilik, son_yazilan_, durum))
            return Yazim::degismis;
    } catch (const DegisiyorHatasi&) {
        degisiyor(ekleme ? EKLEME_ETIKETI : YAZMA_ETIKETI);
        return Yazim::hata;
    } catch (const std::runtime_error&) {
        return Yazim::degismis;  // the caller's whole read shows what is wrong
    }
    try {
        kaydi_yaz(yeni, Yazma::degistir, d, durum);
        return Yazim::yazildi;
    } catch (const DegisiyorHatasi&) {
        degisiyor(ekleme ? EKLEME_ETIKETI : YAZMA_ETIKETI);
        return Yazim::hata;
    } catch (const DosyaHatasi& e) {
        ekleme ? ekleme_hatasi(e.what(), hata_kodu_of(e)) : yazma_hatasi(e.what(), hata_kodu_of(e));
        return Yazim::hata;
    }
}

Kayit Depo::yeni_kayit(Kayit kayit) {
    sahip_iplikte();
    kayit.resize(kolon::SAYI);
    kayit[kolon::ID] = yeni_uuid();
    if (kayit[kolon::TARIH].empty()) kayit[kolon::TARIH] = bugun();
    return kayit;
}

bool Depo::kayit_ekle_veritabani(Kayit kayit) {
    sahip_iplikte();
    if (engelli(EKLEME_ETIKETI)) return false;
    kayit = yeni_kayit(std::move(kayit));
    try {
        // A register that does not read has shown its box: nothing is added.
        return ekle(csv_satiri(kayit), Degisiklik::tek, false);
    } catch (const DegisiyorHatasi&) {
        degisiyor(EKLEME_ETIKETI);
        return false;
    } catch (const std::runtime_error& e) {
        ekleme_hatasi(e.what(), hata_kodu_of(e));
        return false;
    }
}

bool Depo::satirlari_ekle(std::string_view satirlar) {
    sahip_iplikte();
    if (engelli(EKLEME_ETIKETI)) return false;
    try {
        return ekle(satirlar, Degisiklik::toplu, true);
    } catch (const DegisiyorHatasi&) {
        degisiyor(EKLEME_ETIKETI);
        return false;
    }
}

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

bool Depo::ekle(std::string_view satirlar, Degisiklik d, bool logla) {
    std::optional<Kilit> kilit;
    try {
        kilit.emplace(kilitle());
    } catch (const DosyaHatasi& e) {
        if (logla) hata_logla(EKLEME_ETIKETI, e.what());
        throw;
    }
    try {
        dosyayi_olustur();
    } catch (const DosyaHatasi&) {
        if (logla) return false;  // its box has told the user
        throw;
    }
    std::optional<YazmaOkumasi> o = yazmak_icin_oku(EKLEME_ETIKETI, false);
    if (!o) return false;
    try {
        kaydi_yaz(eklenmis(o->tablo.icerik(), satirlar), Yazma::degistir, d, o->durum);
    } catch (const DegisiyorHatasi&) {
        throw;
    } catch (const DosyaHatasi& e) {
        if (logla) hata_logla(EKLEME_ETIKETI, e.what());
        throw;
    }
    return true;
}

std::optional<Depo::TabloOkuma> Depo::satirlari_sessizce_ekle(std::string_view satirlar) {
    // Marks the store as in a worker's hands until it returns.
    if (arkada_yaziyor_.exchange(true)) iplik_hatasi();
    struct Birak {
        std::atomic<bool>& b;
        ~Birak() { b = false; }
    } birak{arkada_yaziyor_};
    if (!yazma_engeli_.empty()) return std::nullopt;
    std::optional<Kilit> kilit;
    try {
        kilit.emplace(kilitle(kilit_bekleme_ms));
    } catch (const DosyaHatasi& e) {
        hata_logla(EKLEME_ETIKETI, e.what());
        throw;
    }
    std::optional<YazmaOkumasi> o = yazmak_icin_oku(EKLEME_ETIKETI, true);
    if (!o || !o->durum) return std::nullopt;
    TabloOkuma t;
    try {
        // What follows the register's text cannot mend it: the new text
        // reads only where the old one does.
        t.tablo = kayit_tablosu(eklenmis(o->tablo.icerik(), satirlar));
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    try {
        kaydi_yaz(t.tablo.icerik(), Yazma::degistir, Degisiklik::toplu, o->durum);
    } catch (const DosyaHatasi& e) {
        // The caller's box tells the user; the log is written here.
        hata_logla(EKLEME_ETIKETI, e.what());
        throw;
    }
    t.imza = dosya_imzasi(DOSYA_ADI);  // still locked: nothing came in between
    return t;
}

void Depo::yarim_kalanlari_temizle() {
    sahip_iplikte();
    // A temporary file is only stale when no one holds the lock: another
    // process may be writing it right now.
    std::optional<Kilit> kilit;
    try {
        kilit.emplace(kilitle(0));
    } catch (const DosyaHatasi&) {
        return;
    }
    // The register's own, and those of the copies kept beside it
    // (".rudodedi_kayitlari.csv.yedek-….yaziliyor-XXXXXX").
    const std::string prefix = gecici_onek(DOSYA_ADI);
    const std::string kopya = "." + std::string(DOSYA_ISMI) + ".";
    const std::string mark = gecici_onek("x").substr(2);  // ".yaziliyor-"
    std::error_code ec;
    for (fs::directory_iterator it(KULLANICI_BELGE, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if ((name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) ||
            (name.size() > kopya.size() + mark.size() + 6 &&
             name.compare(0, kopya.size(), kopya) == 0 &&
             name.compare(name.size() - 6 - mark.size(), mark.size(), mark) == 0))
            fs::remove(it->path(), ec);
    }
    yedek.yarim_kalanlari_temizle();

    // Parted from its backups, a register with a second name has a hard link
    // elsewhere: another window could open it there, past this lock, and the
    // first save would split the two. So nothing is written to it.
    platform::Durum st;
    if (yazma_engeli_.empty() && !platform::durum(DOSYA_ADI, st) &&
        st.tur == platform::DosyaTuru::normal && st.ad_sayisi > 1) {
        yazma_engeli_ =
            "Kayıt dosyasının başka bir yerde ikinci bir adı var (sabit bağlantı, " +
            std::to_string(st.ad_sayisi) + " ad):\n" + kutu_yolu(DOSYA_ADI) +
            "\n\nBöyle bir dosya iki pencerede birden açılabilir ve ilk kayıt onu ikiye ayırır; "
            "bu yüzden değişiklikler kaydedilmez. Lütfen öbür adı silin (başka bir klasörden "
            "ulaşmak için sembolik bağlantı kullanın), sonra programı yeniden başlatın.";
        kutular_.uyari("Kayıt Dosyası Bağlantısı", yazma_engeli_);
        hata_logla(YAZMA_ETIKETI, "kayıt dosyasının " + std::to_string(st.ad_sayisi) +
                                      " adı var (sabit bağlantı), değişiklikler engellendi: '" +
                                      DOSYA_ADI.string() + "'");
    }
}

std::size_t Depo::yedek_klasordeki_kayitlari_oner(const fs::path& yedek_klasor) {
    sahip_iplikte();
    std::error_code ec;
    const fs::path diger = yedek_klasor / DOSYA_ISMI;
    if (!yazma_engeli_.empty() || !fs::is_regular_file(diger, ec) ||
        fs::equivalent(yedek_klasor, KULLANICI_BELGE, ec))
        return 0;
    // Another window may be working on it right now.
    Depo oteki(yedek_klasor, kutular_);
    if (oteki.calisma_kilidini_al() != KilitDurumu::alindi) return 0;
    CsvTablo tablo;
    try {
        DosyaDurumu durum;
        tablo = kayit_tablosu(kararli_oku(diger, okuma_siniri, kararlilik, std::nullopt, durum));
    } catch (const std::runtime_error& e) {
        bildir("CSV Okuma Hatası", "Yedek klasördeki kayıt dosyası okunamadı!\n\nHata: ", e.what(),
               "", OKUMA_ETIKETI);
        return 0;
    }
    const std::size_t n = tablo.satir_sayisi();
    if (n == 0) return 0;
    const std::string yeni_ad = std::string(DOSYA_ISMI) + ".eklendi-" + damga_simdi();
    if (!kutular_.soru(
            "Yedek Klasördeki Kayıtlar",
            "Kayıtların Documents klasörü dışında tutulduğu bir çalışmadan kalan kayıt "
            "dosyasında " +
                std::to_string(n) + " kayıt var:\n" + kutu_yolu(diger) +
                "\n\nBu kayıtlar şimdiki kayıt dosyasına eklensin mi?\n" + kutu_yolu(DOSYA_ADI) +
                "\n\nEvet: kayıtlar oldukları gibi, kimlikleriyle eklenir; önce kayıt dosyasının "
                "yedeği alınır, yedek klasördeki dosyanın adı \"" +
                yeni_ad +
                "\" olur.\nHayır: iki dosya da olduğu gibi kalır; program bir sonraki açılışta "
                "yeniden sorar."))
        return 0;
    std::string satirlar;
    for (std::size_t r = 0; r < n; ++r) csv_satir_ekle(satirlar, tablo.kayit(r));
    try {
        if (!satirlari_ekle(satirlar)) return 0;
    } catch (const DosyaHatasi& e) {
        yazma_hatasi(e.what(), hata_kodu_of(e));
        return 0;
    }
    if (auto h = platform::ad_degistir(diger, yedek_klasor / yeni_ad))
        bildir("Yazma Hatası",
               "Kayıtlar eklendi, ama yedek klasördeki dosyanın adı değiştirilemedi: ",
               sistem_mesaji(h->kod, diger),
               "\n\nProgram bir sonraki açılışta aynı kayıtları yeniden önerir; o zaman "
               "\"Hayır\" deyin ve bu dosyayı kendiniz taşıyın.",
               YAZMA_ETIKETI);
    return n;
}

}  // namespace store
