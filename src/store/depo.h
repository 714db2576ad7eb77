// SPDX-License-Identifier: GPL-3.0-or-later
// The record store: the register file, the four operations that read and
// write it, and the error log.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "store/csv.h"
#include "store/dosya.h"
#include "store/kayit.h"
#include "store/tarih.h"
#include "store/yedek.h"

namespace store {

inline constexpr std::string_view DOSYA_ISMI = "rudodedi_kayitlari.csv";
inline constexpr std::string_view LOG_ISMI = "hata_log.txt";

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
};

// The data folder: home/Documents/KUVRA Rudodedi when it exists or can be
// made, else the program's own folder, silently.
std::filesystem::path veri_klasoru_belirle(const std::filesystem::path& ev,
                                           const std::filesystem::path& program_klasoru);

// The header row, as written.
const std::string& baslik_satiri();

// A new random (version 4) UUID, 36 lower-case characters.
std::string yeni_uuid();

// The result of a read. basarisiz tells a failed read (box shown, line
// logged) apart from an empty or missing register; every result of the store
// and the import says "failed" this way.
struct Okuma {
    std::vector<Kayit> kayitlar;
    bool basarisiz = false;
};

class Depo {
  public:
    Depo(std::filesystem::path kullanici_belge, Kutular& kutular);

    const std::filesystem::path KULLANICI_BELGE;
    const std::filesystem::path DOSYA_ADI;

    // The backups in the data folder's "yedekler", made by every write.
    Yedekleme yedek;

    // Overridable for tests.
    std::function<std::string()> bugun = bugun_metni;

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
    };
    TabloOkuma verileri_oku_tablo();
    // Reads the file anew, skipping the parse when nothing changed since onceki.
    TabloOkuma verileri_oku_degistiyse(const TabloOkuma& onceki);
    // d is toplu for a delete of more than one record.
    bool tum_verileri_yaz(const std::vector<Kayit>& kayitlar, Degisiklik d = Degisiklik::tek);
    // Appends the record with a new identifier and today's date in their
    // places (what it holds there is not used), its other texts as they are.
    bool kayit_ekle_veritabani(Kayit kayit);

    // Appends rows already in the register's CSV form (each ending in a line
    // break) as one atomic step, for the import; shows nothing, throws
    // DosyaHatasi.
    void satirlari_ekle(std::string_view csv_satirlari);

    // Removes temporary files that an interrupted write left beside the file.
    void yarim_kalanlari_temizle();

  private:
    // Shows the box {baslik} with "{giris}{e}{tavsiye}" and logs e under etiket.
    void bildir(std::string_view baslik, std::string_view giris, std::string_view e,
                std::string_view tavsiye, std::string_view etiket);
    // Every change of the register goes through here, past the backups.
    void kaydi_yaz(std::string_view icerik, Yazma kip, Degisiklik d);

    Kutular& kutular_;
};

// Appends one line to the error log in the working directory; throws
// LogHatasi when it cannot.
void hata_logla(std::string_view etiket, std::string_view e);

}  // namespace store
