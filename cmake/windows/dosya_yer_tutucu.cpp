// SPDX-License-Identifier: GPL-3.0-or-later
// The store's file reading, which the import's code links, has no Windows
// side yet. The unit tests of the import's rules link this instead; none
// of them reads a file, and one that did fails here loudly.
#include <stdexcept>

#include "store/dosya.h"

namespace store {

[[noreturn]] static void yok(const char* ne) {
    throw std::logic_error(std::string(ne) + ": Windows'ta henüz yok");
}

void normal_dosya_olmali(const std::filesystem::path&) { yok("normal_dosya_olmali"); }
std::string dosyayi_oku(const std::filesystem::path&, std::size_t) { yok("dosyayi_oku"); }

}  // namespace store
