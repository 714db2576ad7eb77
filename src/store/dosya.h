// SPDX-License-Identifier: GPL-3.0-or-later
// File operations that never leave a half-written register behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/dosya.h"

namespace store {

// A failure of the file system, its text the system's description ({e}).
class DosyaHatasi : public std::runtime_error {
  public:
    explicit DosyaHatasi(const std::string& e, int hata_kodu = 0)
        : std::runtime_error(e), hata_kodu(hata_kodu) {}
    int hata_kodu;  // errno, where the system gave one
};

// The whole content of a regular file (a symbolic link is followed); throws
// DosyaHatasi, also for a file longer than sinir bytes, before reading it.
// Opened without blocking: a FIFO or a device is refused, never waited on.
std::string dosyayi_oku(const std::filesystem::path& yol,
                        std::size_t sinir = static_cast<std::size_t>(-1));

// Whether the regular file at yol holds exactly beklenen, compared as it is
// read, without holding the whole content; throws as dosyayi_oku.
bool dosya_ayni_mi(const std::filesystem::path& yol, std::string_view beklenen);

// Throws DosyaHatasi unless yol opens, without blocking, as a regular file
// (a symbolic link is followed).
void normal_dosya_olmali(const std::filesystem::path& yol);

// "'/dev/zero' normal bir dosya değil (aygıt)": the failure's text for a path
// of the given type.
std::string normal_degil_mesaji(const std::filesystem::path& yol, platform::DosyaTuru tur);

enum class Yazma {
    degistir,  // replace the whole content (the file may be missing)
    ekle,      // keep the content and add after it, ending an open last row first
    olustur,   // create; fails with EEXIST when something is at the path
};

// Puts the new content in place atomically: it is written to a temporary
// file beside the target, flushed to disk and renamed over the target, which
// keeps its permission bits unless izinler gives others. A target that may
// not be written is left as it is, and so is anything but a regular file
// or nothing at the target (a FIFO, a device, a socket). Throws DosyaHatasi
// with the system's description of the failure. When a file is replaced,
// yerine_koymadan_once is called with it right before the new one takes its
// place. Throws KaliciOlmayabilirHatasi when the new content is in place but
// its folder's entry could not be flushed to disk.
using YerineKoymadanOnce = std::function<void(const std::filesystem::path& eski)>;
void guvenli_yaz(const std::filesystem::path& hedef, std::string_view icerik, Yazma kip,
                 std::optional<unsigned> izinler = std::nullopt,
                 const YerineKoymadanOnce& yerine_koymadan_once = {});
// The same for a content given in pieces, written one after another.
void guvenli_yaz(const std::filesystem::path& hedef, std::span<const std::string_view> parcalar,
                 Yazma kip, std::optional<unsigned> izinler = std::nullopt,
                 const YerineKoymadanOnce& yerine_koymadan_once = {});

// The new content is at the path, but a power cut could still take it: the
// folder's entry did not reach the disk. Its text is the reason.
class KaliciOlmayabilirHatasi : public DosyaHatasi {
  public:
    using DosyaHatasi::DosyaHatasi;
};

// Prefix of the temporary files beside a target.
std::string gecici_onek(const std::filesystem::path& hedef);

// The failure's text for errno err, in Turkish, with the path:
// "Yazma izni yok: '/x'". Never the system's own (English) text.
std::string sistem_mesaji(int err, const std::filesystem::path& yol);
// The reason alone: "Yazma izni yok".
std::string hata_nedeni(int err);

// A path as a box shows it on lines of its own: broken, where it is longer
// than satir characters, only after a folder separator, never inside a name.
std::string kutu_yolu(const std::filesystem::path& yol, std::size_t satir = 60);

// What a file's status says of its content: two looks that give the same
// have seen one version, unless it was written within one tick of the
// file system's clock (see kararli_oku).
struct DosyaDurumu {
    std::uint64_t aygit = 0, inode = 0;
    std::int64_t boyut = 0, degisme_ns = 0, durum_ns = 0;
    bool operator==(const DosyaDurumu&) const = default;
};
// The status of the file at yol (a symbolic link followed); nothing when
// nothing is there or it cannot be taken.
std::optional<DosyaDurumu> dosya_durumu(const std::filesystem::path& yol);

// Another program is writing the file: it did not stay unchanged long
// enough to be read whole.
class DegisiyorHatasi : public DosyaHatasi {
  public:
    using DosyaHatasi::DosyaHatasi;
};

// How long a file must have been left alone before a read is trusted, and
// how long a read waits for that.
struct Kararlilik {
    int sessiz_ms = 100;
    int bekleme_ms = 1500;
};

// The whole content of the regular file at yol, read only once its size,
// modification time and change time have been unchanged for at least
// k.sessiz_ms and stayed so across the read. When its status equals
// bilinen (the program's own last write, seen since), the wait is skipped.
// Throws DegisiyorHatasi when the file does not settle within k.bekleme_ms,
// else as dosyayi_oku. durum receives the status the content belongs to.
std::string kararli_oku(const std::filesystem::path& yol, std::size_t sinir, const Kararlilik& k,
                        const std::optional<DosyaDurumu>& bilinen, DosyaDurumu& durum);
// The same wait, comparing the content with beklenen instead of holding it.
bool kararli_ayni_mi(const std::filesystem::path& yol, std::string_view beklenen,
                     const Kararlilik& k, const std::optional<DosyaDurumu>& bilinen,
                     DosyaDurumu& durum);

}  // namespace store
