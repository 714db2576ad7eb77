// SPDX-License-Identifier: GPL-3.0-or-later
// The record export's copy: the register's bytes and permission bits at a
// path the user chose.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace io {

class KopyaHatasi : public std::runtime_error {
  public:
    // bulunamadi: the register, or the destination's folder, does not exist.
    KopyaHatasi(bool bulunamadi, const std::string& e)
        : std::runtime_error(e), bulunamadi(bulunamadi) {}
    bool bulunamadi;
};

// Copies kaynak to hedef, replacing a file there. The copy is written beside
// the destination and renamed into place, so a failed copy leaves an earlier
// file at hedef as it was. A destination that is kaynak itself (the same
// device and inode, by any path or link) is refused and kaynak is untouched.
// Throws KopyaHatasi.
void dosya_kopyala(const std::filesystem::path& kaynak, const std::filesystem::path& hedef);

// "rudodedi_kayitlari_export_20240305.csv" for the register date 05-03-2024.
std::string disa_aktarma_dosya_adi(const std::string& bugun);

}  // namespace io
