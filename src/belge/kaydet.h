// SPDX-License-Identifier: GPL-3.0-or-later
// Where a document is offered to be saved, how it is written, and how it is
// then opened in the desktop's viewer. No display needed.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace belge {

inline constexpr std::string_view PDF_YAZMA_ETIKETI = "[PDF YAZMA HATASI]";
inline constexpr std::string_view PDF_OLUSTURMA_ETIKETI = "[PDF OLUŞTURMA HATASI]";

// "ogrenci_gecmisi_{no}_{YYYYMMDD}.pdf", the number's characters that a file
// name cannot hold (on Windows either) as "_"; "ogrenci_gecmisi_{YYYYMMDD}.pdf"
// for an empty number.
std::string gecmis_dosya_adi(std::string_view ogr_no, std::string_view yyyymmdd);
// "olay_ozeti_{YYYYMMDD}.pdf".
std::string ozet_dosya_adi(std::string_view yyyymmdd);
// "20261221" from the register's date form "21-12-2026".
std::string gun_damgasi(std::string_view gg_aa_yyyy);

// The user's Documents folder: the one above the data folder when the data
// folder is home/Documents/KUVRA Rudodedi, else home/Documents when it
// exists, else home.
std::filesystem::path belgeler_klasoru(const std::filesystem::path& veri_klasoru,
                                       const std::filesystem::path& ev);
// The home folder: $HOME, else the user database's entry.
std::filesystem::path ev_klasoru();

// Writes the bytes in place through the store's safe write (a temporary file
// beside the target, flushed, then renamed over it): the target holds
// either its old content or the whole document. Throws store::DosyaHatasi.
void belgeyi_yaz(const std::filesystem::path& hedef, std::string_view bayt);

// Opens a saved document in the desktop's viewer without waiting for it.
// The default runs xdg-open detached from the program; where there is none,
// nothing happens. Tests put their own in its place.
using Acici = std::function<void(const std::filesystem::path&)>;
extern Acici belge_acici;
void xdg_open(const std::filesystem::path& dosya);

}  // namespace belge
