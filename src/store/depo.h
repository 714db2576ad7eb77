// SPDX-License-Identifier: GPL-3.0-or-later
// The record store: the register file, the four operations that read and
// write it, and the error log.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "store/csv.h"
#include "store/dosya.h"
#include "store/kayit.h"
#include "store/tarih.h"
#include "store/yedek.h"

namespace store {

inline constexpr std::string_view DOSYA_ISMI = "rudodedi_kayitlari.csv";
inline constexpr std::string_view LOG_ISMI = "hata_log.txt";
// The log's line end, which whatever writes or reads the log takes from
// here: the system's own, so that the log reads right in its plain editor.
#ifdef _WIN32
inline constexpr std::string_view LOG_SATIR_SONU = "\r\n";
#else
inline constexpr std::string_view LOG_SATIR_SONU = "\n";
#endif

// The error log could not be written; callers let it leave their handler.
class LogHatasi : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How the store shows its error boxes; the program shows Tk message boxes,
// tests record them.
class Kutular {
  public:
    virtual ~Kutular() = default;
    virtual void hata(std::string_view baslik, std::string_view metin) = 0;
    // A yes/no question; true for yes. Where nothing can ask, the answer is
    // no, and no answer writes anything.
    virtual bool soru(std::string_view /*baslik*/, std::string_view /*metin*/) { return false; }
    // A warning: nothing was lost, but the user must know.
    virtual void uyari(std::string_view baslik, std::string_view metin) { hata(baslik, metin); }
};

// The data folder and, when it is not the one under Documents, the warning
// that says so and names the folder used.
struct VeriKlasoru {
    std::filesystem::path yol;
    std::string uyari;  // empty when the folder is home/Documents/KUVRA Rudodedi
};

// home/Documents/KUVRA Rudodedi when it is a folder (even one that may not
// be written: the register is shown there and the store refuses changes) or
// can be made; else the fall-back folder. When that cannot be made either,
// the one under Documents all the same: every write then fails with its
// box, and the warning says that nothing can be saved.
VeriKlasoru veri_klasoru_belirle(const std::filesystem::path& ev,
                                 const char* xdg_data_home = nullptr);
// The fall-back folder: the user's data folder (xdg_data_home when it is an
// absolute path, else home/.local/share) with "rudodedi" in it.
std::filesystem::path yedek_veri_klasoru(const std::filesystem::path& ev,
                                         const char* xdg_data_home = nullptr);

// The name of the lock file beside a register of the usual name.
inline constexpr std::string_view KILIT_ISMI = ".rudodedi_kayitlari.csv.kilit";

// The header row, as written.
const std::string& baslik_satiri();

// Is the row the header: its fields are those of BASLIK, a byte-order mark
// before the first and white space around each aside? A register saved
// without it starts with a record.
bool baslik_mi(const CsvTablo& tablo, std::size_t satir);

// How a spreadsheet program saved the register: the separator of its fields
// and whether its text is Windows-1254 instead of UTF-8.
struct TabloBicimi {
    char ayirici = ',';
    bool cp1254 = false;
    // "noktalı virgülle ayrılmış, Windows-1254 kodlamalı"
    std::string tarif() const;
};

// The form, when icerik is a register a spreadsheet program saved: a first
// row of the header's names joined by ';' or a tab (in UTF-8 or
// Windows-1254), or by commas in Windows-1254; a byte-order mark and LF line
// ends may come with it. Nothing for the register's own form or anything else.
std::optional<TabloBicimi> tablo_programi_bicimi(std::string_view icerik);

// The records of such a register (its header row left out); throws
// CsvHatasi when it does not parse.
std::vector<Kayit> tablo_programindan_kayitlar(std::string_view icerik, const TabloBicimi& bicim);

// A new random (version 4) UUID, 36 lower-case characters.
std::string yeni_uuid();

// What tells a file's versions apart without reading it: a write through
// guvenli_yaz gives a new inode, any other write a new time or size.
struct DosyaImzasi {
    std::uint64_t aygit = 0, inode = 0;
    std::int64_t boyut = 0, degisme_ns = 0, durum_ns = 0;
    bool operator==(const DosyaImzasi&) const = default;
};

// The signature of the file at a path; nothing when it cannot be taken or
// when it was changed so lately that a change in the same clock tick could
// keep it.
std::optional<DosyaImzasi> dosya_imzasi(const std::filesystem::path& yol);

// The result of a read. basarisiz tells a failed read (box shown, line
// logged) apart from an empty or missing register; every result of the store
// and the import says "failed" this way.
struct Okuma {
    std::vector<Kayit> kayitlar;
    bool basarisiz = false;
};

// The store belongs to the thread that made it (the window's): every
// method asserts that thread, and that no worker is inside one of the two
// that a worker may call (sessizce_oku, satirlari_sessizce_ekle), which say
// so. kilit_adi and the constants may be used from anywhere.
class Depo {
  public:
    Depo(std::filesystem::path kullanici_belge, Kutular& kutular);

    const std::filesystem::path KULLANICI_BELGE;
    const std::filesystem::path DOSYA_ADI;

    // The backups in the data folder's "yedekler", made by every write.
    Yedekleme yedek;

    // Overridable for tests.
    std::function<std::string()> bugun = bugun_metni;
    // Longest register, in bytes, that a read takes on: what this computer's
    // memory holds in the main list.
    std::size_t okuma_siniri;
    // How long an operation waits for another program's hold on the lock.
    int kilit_bekleme_ms = 3000;
    // How long the register must have been left alone before a change is
    // made from what it holds.
    Kararlilik kararlilik;
    // Whether this user may make files in a folder; overridable for tests,
    // which run as root.
    std::function<bool(const std::filesystem::path&)> yazilabilir;

    // The lock file beside the register file itself, every symbolic link on
    // the way resolved, so that every path to one file meets one lock (flock,
    // exclusive; the kernel drops it when the process ends). The program
    // holds it for its whole run, so that one register is open in one window
    // only; every operation that writes takes it around its read and its
    // rename, so that another process that honours it never writes in
    // between. Within one Depo a hold nests. The lock file is never opened
    // through a symbolic link at its name.
    enum class KilitDurumu {
        alindi,
        baskasinda,
        // The lock file cannot be opened or locked (a folder or a link at its
        // name, another user's file): kilit_hatasi says why and what to do.
        // The program must not run.
        alinamadi,
        // The folder cannot hold files (it may not be written, or is
        // missing): the register is shown and every change is refused.
        salt_okunur,
    };
    // Takes the lock for the rest of the run without waiting.
    KilitDurumu calisma_kilidini_al();
    std::filesystem::path kilit_adi() const;
    const std::string& kilit_hatasi() const {
        sahip_iplikte();
        return kilit_hatasi_;
    }
    // Why no change may be written in this run (the text of the box that
    // refuses it), or the empty text.
    const std::string& yazma_engeli() const {
        sahip_iplikte();
        return yazma_engeli_;
    }

    // At start-up, with the register under Documents at work: a register in
    // the fall-back folder that holds records is offered back. On yes its
    // records are appended as they are, after a backup, and the file is
    // renamed to "{DOSYA_ISMI}.eklendi-YYYYMMDD-HHMMSS"; on no both stay and
    // the question comes again at the next start. The number of records
    // added.
    std::size_t yedek_klasordeki_kayitlari_oner(const std::filesystem::path& yedek_klasor);

    class Kilit {
      public:
        explicit Kilit(Depo& d) : d_(&d) {}
        Kilit(Kilit&& o) noexcept : d_(o.d_) { o.d_ = nullptr; }
        Kilit(const Kilit&) = delete;
        Kilit& operator=(const Kilit&) = delete;
        Kilit& operator=(Kilit&&) = delete;
        ~Kilit() {
            if (d_) d_->kilidi_birak();
        }

      private:
        Depo* d_;
    };
    // Takes the lock for one operation (waiting up to kilit_bekleme_ms);
    // throws DosyaHatasi when it cannot.
    Kilit kilitle();

    // Creates the file with its header row when nothing is at its path.
    // Shows and logs a failure, then throws DosyaHatasi.
    void dosyayi_olustur();

    Okuma verileri_oku();
    // The same read, its rows held compactly (for the main list).
    struct TabloOkuma {
        CsvTablo tablo;
        bool basarisiz = false;
        // The bytes were those that the read given was parsed from (and that
        // read succeeded): the parse was skipped and tablo is empty.
        bool degismedi = false;
        // The file as it was found before its bytes were read; set only where
        // a later change must give another signature (see dosya_imzasi).
        std::optional<DosyaImzasi> imza;
        // Whether the text is in the register's own form (see kendi_biciminde).
        std::optional<bool> kendi_bicimi;
    };
    TabloOkuma verileri_oku_tablo();
    // Reads the file anew, skipping the parse when nothing changed since
    // onceki (whose signature is then brought up to date). With imza_yeter an
    // unchanged signature of the file stands for unchanged bytes and nothing
    // is read. hata_oncesi runs just before the failure box.
    TabloOkuma verileri_oku_degistiyse(TabloOkuma& onceki, bool imza_yeter = false,
                                       const std::function<void()>& hata_oncesi = {});
    // d is toplu for a delete of more than one record.
    bool tum_verileri_yaz(const std::vector<Kayit>& kayitlar, Degisiklik d = Degisiklik::tek);
    // Edit and delete: reads the register, lets degistir change its records
    // and writes them back, all under one hold of the lock. Nothing is
    // written when the read fails (its box has been shown) or degistir
    // answers false; true when the register was rewritten. Fewer records by
    // more than one count as a bulk change for the backups.
    bool oku_degistir_yaz(const std::function<bool(std::vector<Kayit>&)>& degistir);
    // Appends the record with a new identifier in its place (what it holds
    // there is not used) and, where its date is empty, today's date; its
    // other texts as they are.
    bool kayit_ekle_veritabani(Kayit kayit);

    // Whether the text read is exactly what tum_verileri_yaz writes for its
    // rows, so that a change spliced into it gives the whole rewrite's bytes.
    // Worked out once per read.
    bool kendi_biciminde(TabloOkuma& okuma) const;

    // A change of the register made from its content as last read: writes
    // yeni in place of the file when the file still holds exactly eski, else
    // writes nothing and answers degismis. A failed write is shown and logged
    // as the whole rewrite's, or with ekleme as the append's; d as for
    // tum_verileri_yaz.
    enum class Yazim { yazildi, degismis, hata };
    Yazim yerine_yaz(std::string_view eski, std::string_view yeni, bool ekleme,
                     Degisiklik d = Degisiklik::tek) {
        return yerine_yaz(eski, std::span<const std::string_view>(&yeni, 1), ekleme, d);
    }
    // The same with yeni given in pieces, written one after another.
    Yazim yerine_yaz(std::string_view eski, std::span<const std::string_view> yeni, bool ekleme,
                     Degisiklik d = Degisiklik::tek);

    // The record as kayit_ekle_veritabani appends it: eleven texts, a new
    // identifier in its place and today's date where the date is empty.
    Kayit yeni_kayit(Kayit kayit);

    // Appends rows already in the register's CSV form (each ending in a line
    // break) as one atomic step, for the import, once the register reads
    // cleanly: false, with nothing written, when it does not (the read has
    // shown its box). A missing register is first created with its header
    // (dosyayi_olustur), one of 0 bytes or blank lines gets the header first.
    // Shows nothing else; throws DosyaHatasi, logged, for the caller's box.
    bool satirlari_ekle(std::string_view csv_satirlari);
    // verileri_oku_tablo for a thread other than the window's (any number at
    // once, beside the window's own calls: it reads only what never changes
    // after construction): shows
    // nothing. Nothing where the register is missing or the read would
    // show a box or ask a question; verileri_oku_tablo then does.
    std::optional<TabloOkuma> sessizce_oku() const;
    // satirlari_ekle for one thread other than the window's, while the
    // window's thread makes no call of the store: shows nothing.
    // Where the register reads cleanly as it is, appends and answers the
    // read of what it wrote; otherwise writes nothing and answers nothing,
    // and satirlari_ekle then shows why. Throws DosyaHatasi, logged, for
    // the caller's box.
    std::optional<TabloOkuma> satirlari_sessizce_ekle(std::string_view csv_satirlari);

    // Shows what a write on another thread could not: a backup that failed,
    // a register that may not have reached the disk. The window's thread
    // calls it once such a write is done; every read does it too.
    void uyarilari_goster() {
        sahip_iplikte();
        yedek_uyarisini_goster();
    }

    // Removes temporary files that an interrupted write left beside the
    // file. A register that then still has another name (a hard link) has
    // its changes refused, with a warning: another window could open it
    // under that name.
    void yarim_kalanlari_temizle();

    ~Depo();
    Depo(const Depo&) = delete;
    Depo& operator=(const Depo&) = delete;

  private:
    // Aborts unless called on the store's thread with no worker inside it.
    void sahip_iplikte() const;
    [[noreturn]] void iplik_hatasi() const;
    std::atomic<bool> arkada_yaziyor_{false};

    // The register read for a change: stable and whole, with the status it
    // was read at; nothing when it is not to be changed now (the box has
    // been shown unless sessiz).
    struct YazmaOkumasi {
        CsvTablo tablo;
        std::optional<DosyaDurumu> durum;  // nothing: the register is missing
    };
    std::optional<YazmaOkumasi> yazmak_icin_oku(std::string_view etiket, bool sessiz);
    // A register cut off inside a row: asks whether to close its last row
    // as it reads, keeping the file as it is beside it. True when it was
    // closed; otherwise every change is refused for the run.
    bool yarim_dosyayi_sor(const CsvTablo& tablo, const DosyaDurumu& durum);
    // Refused changes: shows the box and logs it under etiket; true then.
    bool engelli(std::string_view etiket);
    void degisiyor(std::string_view etiket);
    // Warnings of a write that succeeded, for the window's thread to show:
    // a backup that failed, a folder not flushed to disk.
    std::string yedek_uyarisi_, diske_uyarisi_;
    void yedek_uyarisini_goster();
    // Shows the box {baslik} with "{giris}{e}{tavsiye}" and logs e under etiket.
    void bildir(std::string_view baslik, std::string_view giris, std::string_view e,
                std::string_view tavsiye, std::string_view etiket);
    // Every change of the register goes through here, past the backups.
    // beklenen: the status the change was made from; the register must still
    // have it right before the rename (and before the backup's link, which
    // changes it), or DegisiyorHatasi is thrown and nothing is written.
    void kaydi_yaz(std::string_view icerik, Yazma kip, Degisiklik d,
                   const std::optional<DosyaDurumu>& beklenen) {
        kaydi_yaz(std::span<const std::string_view>(&icerik, 1), kip, d, beklenen);
    }
    void kaydi_yaz(std::span<const std::string_view> parcalar, Yazma kip, Degisiklik d,
                   const std::optional<DosyaDurumu>& beklenen);
    // The register rewritten with kayitlar, from the status durum gives (it
    // may take the lock first); a failure is shown and logged. True when
    // written.
    bool kayitlari_yaz(const std::vector<Kayit>& kayitlar, Degisiklik d,
                       const std::function<std::optional<DosyaDurumu>()>& durum);
    // The register left alone long enough to be replaced; its status.
    std::optional<DosyaDurumu> sakin_durum();
    Kilit kilitle(int bekleme_ms);
    // The appends: rows in the CSV form after the register's content, once
    // it reads cleanly (see satirlari_ekle).
    // With logla a failure that leaves here is logged: the caller shows it.
    bool ekle(std::string_view satirlar, Degisiklik d, bool logla);
    // kod: the failure's code, where one came with it.
    void yazma_hatasi(std::string_view e, int kod = 0);
    std::string yazma_tavsiyesi(int kod = 0) const;
    // Asks whether a register a spreadsheet program saved is to be turned
    // back into the register's form; on yes keeps the file as it is beside
    // it and rewrites it. True when the register has been rewritten.
    bool tablo_programindan_donustur(const std::string& icerik, const TabloBicimi& bicim);
    void ekleme_hatasi(std::string_view e, int kod = 0);
    void kilidi_birak();

    Kutular& kutular_;
    std::string kilit_hatasi_, yazma_engeli_;
    bool yarim_soruldu_ = false;
    // The register's status right after this store's last write.
    std::optional<DosyaDurumu> son_yazilan_;
    std::thread::id pencere_ipligi_;
    platform::Dosya kilit_;
    int kilit_derinligi_ = 0;  // holds of the lock by this Depo; the run's counts as one
};

// Appends one line to the error log in the working directory; throws
// LogHatasi when it cannot.
void hata_logla(std::string_view etiket, std::string_view e);

}  // namespace store
