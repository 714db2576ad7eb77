// SPDX-License-Identifier: GPL-3.0-or-later
// The file system as the program needs it, the same on every system: each
// call answers nothing or the failure, its kind portable and the system's
// own code kept for the log. One half of the layer speaks to each system;
// every call passes the fault seam (ariza.h) first.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace platform {

enum class Tur {
    yok,             // no such file or folder
    izin,            // not permitted
    var,             // something is at the name already
    dolu,            // no room left on the disk
    kesildi,         // interrupted; the layer tries again itself
    baska_aygit,     // the two names are on different disks
    desteklenmiyor,  // the file system cannot do it
    mesgul,          // held by another program (a lock)
    klasor,          // a folder where a file was meant
    diger,
};

struct Hata {
    Tur tur = Tur::diger;
    int kod = 0;  // the system's own code (errno), for the log
};
using Sonuc = std::optional<Hata>;

// The kind's text: "Diskte yer kalmadı".
std::string_view tur_metni(Tur t);
// The reason as precise as the system's code tells it, in Turkish:
// "Disk kotası doldu"; the kind's text where the code says no more.
std::string neden(const Hata& h);
// The same for a bare code of this system (what DosyaHatasi keeps).
std::string kod_nedeni(int kod);
// The code of this system that stands for a kind where none came with it.
int kod_of(Tur t);
// The kind of a code of this system.
Tur kod_turu(int kod);
// The code of this system for a failure of std::filesystem, whose C
// library may answer with errno where the system has codes of its own.
int kod_of(const std::error_code& ec);

// The codes of this system that callers name where the kind says too
// little: errno on POSIX, the system's error codes on Windows.
namespace kod {
#ifdef _WIN32
inline constexpr int yok = 2;             // ERROR_FILE_NOT_FOUND
inline constexpr int klasor_degil = 267;  // ERROR_DIRECTORY
inline constexpr int izin = 5;            // ERROR_ACCESS_DENIED
inline constexpr int yetki = 1314;        // ERROR_PRIVILEGE_NOT_HELD
inline constexpr int salt_okunur = 19;    // ERROR_WRITE_PROTECT
inline constexpr int var = 80;            // ERROR_FILE_EXISTS
inline constexpr int klasor = 336;        // ERROR_DIRECTORY_NOT_SUPPORTED
inline constexpr int kilitli = 33;        // ERROR_LOCK_VIOLATION
inline constexpr int kullanimda = 32;     // ERROR_SHARING_VIOLATION
inline constexpr int buyuk = 223;         // ERROR_FILE_TOO_LARGE
inline constexpr int gecersiz = 87;       // ERROR_INVALID_PARAMETER
#else
inline constexpr int yok = ENOENT;
inline constexpr int klasor_degil = ENOTDIR;
inline constexpr int izin = EACCES;
inline constexpr int yetki = EPERM;
inline constexpr int salt_okunur = EROFS;
inline constexpr int var = EEXIST;
inline constexpr int klasor = EISDIR;
inline constexpr int kilitli = EWOULDBLOCK;
inline constexpr int kullanimda = EBUSY;
inline constexpr int buyuk = EFBIG;
inline constexpr int gecersiz = EINVAL;
#endif
}  // namespace kod

// A path given as UTF-8 text (from the toolkit, the readers), and back.
std::filesystem::path utf8_yol(std::string_view utf8);
std::string yol_utf8(const std::filesystem::path& yol);
// The path as the C library's narrow calls take it (a library that opens
// files by a char path): on Windows in the ANSI code page, or by its short
// name where that cannot hold it.
std::string dar_yol(const std::filesystem::path& yol);

enum class DosyaTuru { normal, klasor, baglanti, aygit, boru, soket, diger };

struct Durum {
    DosyaTuru tur = DosyaTuru::diger;
    std::uint64_t aygit = 0, inode = 0;
    std::int64_t boyut = 0, degisme_ns = 0, durum_ns = 0;
    unsigned izinler = 0;         // rwx bits for owner, group, others (and the three above)
    std::uint64_t ad_sayisi = 1;  // hard links
    bool baskasinin = false;      // owned by another user than this process's
    std::uint64_t sahip = 0, grup = 0;
};

// An open file; closed with the object unless kapat took it.
class Dosya {
  public:
    Dosya() = default;
    Dosya(std::intptr_t t, std::filesystem::path yol) : t_(t), yol_(std::move(yol)) {}
    ~Dosya();
    Dosya(Dosya&& o) noexcept : t_(o.birak()), yol_(std::move(o.yol_)) {}
    Dosya& operator=(Dosya&& o) noexcept;
    Dosya(const Dosya&) = delete;
    Dosya& operator=(const Dosya&) = delete;
    bool acik() const { return t_ != -1; }
    std::intptr_t tutamac() const { return t_; }
    // The name it was opened by.
    const std::filesystem::path& yol() const { return yol_; }
    std::intptr_t birak() {
        std::intptr_t t = t_;
        t_ = -1;
        return t;
    }

  private:
    std::intptr_t t_ = -1;
    std::filesystem::path yol_;
};

struct Acma {
    bool okuma = true, yazma = false;
    bool olustur = false;      // made when missing, with izinler
    bool yalniz_yeni = false;  // fails with var when something is there
    bool sona_ekle = false;
    // A symbolic link at the name is refused, never followed.
    bool baglanti_izlenmez = false;
    unsigned izinler = 0666;
};

// Opens a file. Never waits on a FIFO's writer or a device; a regular file
// read afterwards blocks as usual.
Sonuc ac(const std::filesystem::path& yol, const Acma& a, Dosya& d);
// A new file "{onek}XXXXXX" in klasor, only this user's; ad receives its path.
Sonuc gecici_olustur(const std::filesystem::path& klasor, std::string_view onek, Dosya& d,
                     std::filesystem::path& ad);
// Up to n bytes; okunan 0 at the end of the file.
Sonuc oku(Dosya& d, void* tampon, std::size_t n, std::size_t& okunan);
// All n bytes, or the failure.
Sonuc yaz(Dosya& d, const void* veri, std::size_t n);
// The content on the disk, not in the system's cache.
Sonuc esitle(Dosya& d);
Sonuc kapat(Dosya& d);
Sonuc durum(const Dosya& d, Durum& s);
// baglanti_izle false: the link itself, not what it names.
Sonuc durum(const std::filesystem::path& yol, Durum& s, bool baglanti_izle = true);
Sonuc izinleri_ver(Dosya& d, unsigned izinler);
Sonuc izinleri_ver(const std::filesystem::path& yol, unsigned izinler);
// The owner and group of another file's status, where the system lets this
// user give them.
Sonuc sahipligi_ver(Dosya& d, const Durum& s);
// Replaces whatever is at yeni.
Sonuc ad_degistir(const std::filesystem::path& eski, const std::filesystem::path& yeni);
// A second name for the file at eski (a link at eski followed); fails with
// var when something is at yeni.
Sonuc bagla(const std::filesystem::path& eski, const std::filesystem::path& yeni);
Sonuc sil(const std::filesystem::path& yol);
Sonuc klasor_olustur(const std::filesystem::path& yol, unsigned izinler);
// The folder's entries on the disk: a rename in it survives a power cut.
Sonuc klasor_esitle(const std::filesystem::path& yol);
// The file's lock, exclusive, without waiting: mesgul when another holds
// it. It goes with the last handle of the file, and with the process.
Sonuc kilitle(Dosya& d);

// Whether this user may make files in the folder: nothing, or why not.
Sonuc klasore_yazilabilir(const std::filesystem::path& yol);
// The permission bits a new file gets (the process's mask applied).
unsigned yeni_dosya_izinleri();
// n bytes of the system's random source; false when it has none to give.
bool rastgele(void* tampon, std::size_t n);
// A random identifier's 16 bytes from the system's own maker of them, for
// when rastgele has nothing to give.
void yedek_uuid(unsigned char (&u)[16]);
// This process, told apart from a child it forked.
std::uint64_t surec();
// The computer's memory in bytes; 0 when unknown.
std::uint64_t fiziksel_bellek();
// The time of day now, in nanoseconds since 1970, by the clock the file
// system stamps files with.
std::int64_t simdi_ns();

}  // namespace platform
