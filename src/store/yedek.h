// SPDX-License-Identifier: GPL-3.0-or-later
// Backups of the register that nobody has to make by hand: one as it was
// before the first change of each day, and one before every bulk change
// (a delete of several records, an import). A write replaces the register
// by renaming a new file over it, so the old file is kept by a hard link to
// it, with no copying; a copy is made only where a link is not possible.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

inline constexpr std::string_view YEDEK_KLASORU = "yedekler";
inline constexpr std::string_view YEDEK_TAGI = "[YEDEK HATASI]";
inline constexpr std::size_t GUNLUK_YEDEK_SINIRI = 30;
inline constexpr std::size_t TOPLU_YEDEK_SINIRI = 20;

// What a write does to the register, as far as backups care.
enum class Degisiklik {
    tek,    // an edit, one new record, a delete of one record
    toplu,  // a delete of more than one record, an import
};

// The local time now.
std::tm yerel_zaman();

class Yedekleme {
  public:
    // Backups of `kayit_dosyasi` go into `klasor`.
    Yedekleme(std::filesystem::path kayit_dosyasi, std::filesystem::path klasor);

    const std::filesystem::path KAYIT;
    const std::filesystem::path KLASOR;

    // Overridable for tests.
    std::function<std::tm()> saat = yerel_zaman;

    // Keeps the register `eski` (the file the write is about to replace) as
    // the day's backup when there is none yet, and for a bulk change also
    // under the time of day. Never throws: every failure is logged. An entry
    // with the day's name that is not a backup (not a regular file, empty,
    // not starting as the register does) makes it take another name.
    void degistirmeden_once(const std::filesystem::path& eski, Degisiklik d);
    // The write failed and the register is as it was: the backups made for
    // it are dropped again, so none shares its file with the register.
    void yazilamadi();
    // The write succeeded: the oldest backups beyond the limits go, never
    // one this write made. Backups dated after the clock's now are kept and
    // not counted (a clock set back must not make every new backup the
    // oldest); that the clock looks wrong is logged once.
    void yazildi();
    // The first backup failure of the run, once; then the empty text. The
    // user is told of it once, so that backups never stop unnoticed.
    std::string uyari_al();

    // At start-up: removes copies that an interrupted backup left in the
    // folder, and parts a backup from the register it may still share.
    void yarim_kalanlari_temizle();

    // The names of the backups in the folder (regular files only), oldest
    // first; none without the folder. Throws
    // std::filesystem::filesystem_error when it cannot be read.
    std::vector<std::string> gunluk_yedekler() const;
    std::vector<std::string> toplu_yedekler() const;

  private:
    void yedekle(const std::filesystem::path& eski, const std::string& ad, bool sonek);
    void hata(std::string_view e);

    std::vector<std::filesystem::path> yeni_yapilanlar_;
    std::string uyari_;
    bool uyarildi_ = false, saat_yazildi_ = false;
};

}  // namespace store
