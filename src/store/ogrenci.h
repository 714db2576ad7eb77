// SPDX-License-Identifier: GPL-3.0-or-later
// The student directory: filled by the import, read by the record forms.
// It lives in memory only.
#pragma once

#include <string>
#include <unordered_map>

namespace store {

struct Ogrenci {
    std::string adi_soyadi;
    std::string sinif;
};

using OgrenciDict = std::unordered_map<std::string, Ogrenci>;

}  // namespace store
