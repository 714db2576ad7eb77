// SPDX-License-Identifier: GPL-3.0-or-later
// File operations that never leave a half-written register behind.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace store {

// A failure of the file system, its text the system's description ({e}).
class DosyaHatasi : public std::runtime_error {
  public:
    explicit DosyaHatasi(const std::string& e, int hata_kodu = 0)
        : std::runtime_error(e), hata_kodu(hata_kodu) {}
    int hata_kodu;  // errno, where the system gave one
};

// The whole content of a file; throws DosyaHatasi.
std::string dosyayi_oku(const std::filesystem::path& yol);

enum class Yazma {
    degistir,  // replace the whole content (the file may be missing)
    ekle,      // keep the content and add after it, ending an open last row first
    olustur,   // create; fails with EEXIST when something is at the path
};

// Puts the new content in place atomically: it is written to a temporary
// file beside the target, flushed to disk and renamed over the target, which
// keeps its permission bits unless izinler gives others. A target that may
// not be written is left as it is. Throws DosyaHatasi with the system's
// description of the failure. When a file is replaced, yerine_koymadan_once
// is called with it right before the new one takes its place.
using YerineKoymadanOnce = std::function<void(const std::filesystem::path& eski)>;
void guvenli_yaz(const std::filesystem::path& hedef, std::string_view icerik, Yazma kip,
                 std::optional<unsigned> izinler = std::nullopt,
                 const YerineKoymadanOnce& yerine_koymadan_once = {});

// Prefix of the temporary files beside a target.
std::string gecici_onek(const std::filesystem::path& hedef);

// The system's message for errno err, with the path: "Permission denied: '/x'".
std::string sistem_mesaji(int err, const std::filesystem::path& yol);

}  // namespace store
