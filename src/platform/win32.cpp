// SPDX-License-Identifier: GPL-3.0-or-later
// The layer's Win32 half. Paths cross to the system as UTF-16 (the wide
// calls only); a handle is kept in Dosya as its integer value, and
// INVALID_HANDLE_VALUE is the -1 that Dosya takes for none.
#include <windows.h>
// After windows.h, whose types they use.
#include <bcrypt.h>
#include <rpc.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/dosya.h"
#include "platform/sistem.h"

// Codes newer than MinGW's headers.
#ifndef ERROR_DIRECTORY_NOT_SUPPORTED
#define ERROR_DIRECTORY_NOT_SUPPORTED 336L
#endif
#ifndef ERROR_DISK_QUOTA_EXCEEDED
#define ERROR_DISK_QUOTA_EXCEEDED 1295L
#endif

namespace platform {
namespace fs = std::filesystem;

namespace {

Tur tur_of(DWORD err) {
    switch (err) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_DIRECTORY:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return Tur::yok;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_PRIVILEGE_NOT_HELD:
            return Tur::izin;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return Tur::var;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_DISK_QUOTA_EXCEEDED:
            return Tur::dolu;
        case ERROR_OPERATION_ABORTED:
            return Tur::kesildi;
        case ERROR_NOT_SAME_DEVICE:
            return Tur::baska_aygit;
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
        case ERROR_TOO_MANY_LINKS:
            return Tur::desteklenmiyor;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return Tur::mesgul;
        case ERROR_DIRECTORY_NOT_SUPPORTED:
            return Tur::klasor;
        default:
            return Tur::diger;
    }
}

Sonuc hata(DWORD err) { return Hata{tur_of(err), static_cast<int>(err)}; }
Sonuc son_hata() { return hata(::GetLastError()); }

// A path through a file, which Windows reports as a missing path: told
// apart as POSIX does, by what the nearest name that is there is.
DWORD yol_kodu(DWORD err, const fs::path& yol) {
    if (err != ERROR_PATH_NOT_FOUND) return err;
    for (fs::path p = yol.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        const DWORD n = ::GetFileAttributesW(p.c_str());
        if (n == INVALID_FILE_ATTRIBUTES) continue;
        return (n & FILE_ATTRIBUTE_DIRECTORY) ? err : DWORD(ERROR_DIRECTORY);
    }
    return err;
}
Sonuc son_hata(const fs::path& yol) { return hata(yol_kodu(::GetLastError(), yol)); }

HANDLE h_of(const Dosya& d) { return reinterpret_cast<HANDLE>(d.tutamac()); }

constexpr DWORD HEPSI_PAYLASILIR = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Windows counts 100 ns from 1601.
std::int64_t ns_of(LARGE_INTEGER t) { return (t.QuadPart - 116444736000000000LL) * 100; }
std::int64_t ns_of(FILETIME t) {
    LARGE_INTEGER l;
    l.LowPart = t.dwLowDateTime;
    l.HighPart = static_cast<LONG>(t.dwHighDateTime);
    return ns_of(l);
}

// A symbolic link or a junction: what POSIX calls a link. Other reparse
// points (a cloud drive's placeholders among them) are the files they hold.
bool ad_vekili(HANDLE h) {
    FILE_ATTRIBUTE_TAG_INFO t{};
    if (!::GetFileInformationByHandleEx(h, FileAttributeTagInfo, &t, sizeof t)) return false;
    return (t.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           (t.ReparseTag == IO_REPARSE_TAG_SYMLINK || t.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

Sonuc durum_of(HANDLE h, Durum& s) {
    const DWORD tip = ::GetFileType(h);
    if (tip == FILE_TYPE_PIPE || tip == FILE_TYPE_CHAR) {
        s = Durum{};
        s.tur = tip == FILE_TYPE_PIPE ? DosyaTuru::boru : DosyaTuru::aygit;
        s.izinler = 0666;
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION bi{};
    if (!::GetFileInformationByHandle(h, &bi)) return son_hata();
    s = Durum{};
    const bool klasor = bi.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    s.tur = (bi.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && ad_vekili(h)
                ? DosyaTuru::baglanti
            : klasor                ? DosyaTuru::klasor
            : tip == FILE_TYPE_DISK ? DosyaTuru::normal
                                    : DosyaTuru::diger;
    s.aygit = bi.dwVolumeSerialNumber;
    s.inode = (std::uint64_t(bi.nFileIndexHigh) << 32) | bi.nFileIndexLow;
    s.boyut = static_cast<std::int64_t>((std::uint64_t(bi.nFileSizeHigh) << 32) | bi.nFileSizeLow);
    s.degisme_ns = ns_of(bi.ftLastWriteTime);
    // The change time (of the content or the attributes) where the file
    // system keeps one, as POSIX's ctime.
    FILE_BASIC_INFO b{};
    s.durum_ns =
        ::GetFileInformationByHandleEx(h, FileBasicInfo, &b, sizeof b) && b.ChangeTime.QuadPart
            ? ns_of(b.ChangeTime)
            : s.degisme_ns;
    // Only the read-only attribute says anything of who may write: it is
    // the write bits; the folders' search bit always.
    s.izinler = (bi.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    if (klasor) s.izinler |= 0111;
    s.ad_sayisi = bi.nNumberOfLinks;
    return std::nullopt;
}

// A handle to whatever is at the path, for its attributes only: no share
// mode of another program's refuses it.
HANDLE nitelik_tutamaci(const fs::path& yol, bool baglanti_izle) {
    DWORD bayrak = FILE_FLAG_BACKUP_SEMANTICS;
    if (!baglanti_izle) bayrak |= FILE_FLAG_OPEN_REPARSE_POINT;
    return ::CreateFileW(yol.c_str(), FILE_READ_ATTRIBUTES, HEPSI_PAYLASILIR, nullptr,
                         OPEN_EXISTING, bayrak, nullptr);
}

DWORD nitelikler(const fs::path& yol) { return ::GetFileAttributesW(yol.c_str()); }

Sonuc nitelik_izinleri(const fs::path& yol, unsigned izinler) {
    DWORD n = nitelikler(yol);
    if (n == INVALID_FILE_ATTRIBUTES) return son_hata();
    DWORD yeni =
        (izinler & 0222) ? n & ~DWORD(FILE_ATTRIBUTE_READONLY) : n | FILE_ATTRIBUTE_READONLY;
    if (yeni == n) return std::nullopt;
    if (yeni == 0) yeni = FILE_ATTRIBUTE_NORMAL;
    return ::SetFileAttributesW(yol.c_str(), yeni) ? std::nullopt : son_hata();
}

std::wstring gecici_son_ek() {
    static constexpr wchar_t harf[] =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char b[6];
    if (!rastgele(b, sizeof b)) {
        const auto t = static_cast<std::uint64_t>(simdi_ns()) ^ (surec() << 20);
        for (int i = 0; i < 6; ++i) b[i] = static_cast<unsigned char>(t >> (i * 8));
    }
    std::wstring s;
    for (unsigned char c : b) s += harf[c % 62];
    return s;
}

}  // namespace

int kod_of(Tur t) {
    switch (t) {
        case Tur::yok:
            return ERROR_FILE_NOT_FOUND;
        case Tur::izin:
            return ERROR_ACCESS_DENIED;
        case Tur::var:
            return ERROR_FILE_EXISTS;
        case Tur::dolu:
            return ERROR_DISK_FULL;
        case Tur::kesildi:
            return ERROR_OPERATION_ABORTED;
        case Tur::baska_aygit:
            return ERROR_NOT_SAME_DEVICE;
        case Tur::desteklenmiyor:
            return ERROR_NOT_SUPPORTED;
        case Tur::mesgul:
            return ERROR_LOCK_VIOLATION;
        case Tur::klasor:
            return ERROR_DIRECTORY_NOT_SUPPORTED;
        case Tur::diger:
            break;
    }
    return ERROR_IO_DEVICE;
}

Tur kod_turu(int kod) { return tur_of(static_cast<DWORD>(kod)); }

fs::path utf8_yol(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

std::string yol_utf8(const fs::path& yol) {
    const std::wstring& w = yol.native();
    if (w.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr,
                                        0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                          nullptr);
    return s;
}

std::string dar_yol(const fs::path& yol) {
    auto ansi = [](const std::wstring& w, std::string& s) {
        BOOL kayip = FALSE;
        const int n =
            ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(),
                                  static_cast<int>(w.size()), nullptr, 0, nullptr, &kayip);
        if (n <= 0 || kayip) return false;
        s.assign(static_cast<std::size_t>(n), '\0');
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()),
                              s.data(), n, nullptr, &kayip);
        return !kayip;
    };
    std::string s;
    if (ansi(yol.native(), s)) return s;
    wchar_t kisa[32768];
    const DWORD n = ::GetShortPathNameW(yol.c_str(), kisa, 32768);
    if (n > 0 && n < 32768 && ansi(std::wstring(kisa, n), s)) return s;
    return yol_utf8(yol);  // nothing better: the library's call fails and says so
}

int kod_of(const std::error_code& ec) {
    if (ec.category() != std::generic_category()) return ec.value();
    switch (ec.value()) {
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_DIRECTORY;
        case EACCES:
        case EPERM:
            return ERROR_ACCESS_DENIED;
        case EROFS:
            return ERROR_WRITE_PROTECT;
        case EEXIST:
            return ERROR_ALREADY_EXISTS;
        case ENOSPC:
            return ERROR_DISK_FULL;
        case EXDEV:
            return ERROR_NOT_SAME_DEVICE;
        case EISDIR:
            return ERROR_DIRECTORY_NOT_SUPPORTED;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case EBUSY:
            return ERROR_SHARING_VIOLATION;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        default:
            return ERROR_IO_DEVICE;
    }
}

namespace sistem {

// The system's own texts are in the language of its installation (English
// under Wine): the common codes have Turkish texts of their own.
std::string kod_metni(int kod) {
    switch (static_cast<DWORD>(kod)) {
        case ERROR_ACCESS_DENIED:
            return "Yazma izni yok";
        case ERROR_PRIVILEGE_NOT_HELD:
            return "Bu işlem için yetki yok";
        case ERROR_WRITE_PROTECT:
            return "Disk yazmaya karşı korumalı";
        case ERROR_FILE_NOT_FOUND:
            return "Böyle bir dosya ya da klasör yok";
        case ERROR_PATH_NOT_FOUND:
            return "Yoldaki klasörlerden biri yok";
        case ERROR_INVALID_DRIVE:
            return "Böyle bir sürücü yok";
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return "Ağ yoluna ulaşılamıyor";
        case ERROR_DIRECTORY_NOT_SUPPORTED:
            return "Bu adda bir klasör var";
        case ERROR_DIRECTORY:
            return "Yolun bir parçası klasör değil";
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return "Bu adda bir dosya zaten var";
        case ERROR_CANT_RESOLVE_FILENAME:
            return "Bu adda bir sembolik bağlantı var";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "Diskte yer kalmadı";
        case ERROR_DISK_QUOTA_EXCEEDED:
            return "Disk kotası doldu";
        case ERROR_FILE_TOO_LARGE:
            return "Dosya çok büyük";
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:
            return "Dosya yolu çok uzun";
        case ERROR_INVALID_NAME:
            return "Dosya adı geçersiz";
        case ERROR_TOO_MANY_OPEN_FILES:
            return "Açık dosya sınırına ulaşıldı";
        case ERROR_SHARING_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return "Dosya başka bir program tarafından kullanılıyor";
        case ERROR_LOCK_VIOLATION:
            return "Dosya başka bir program tarafından kilitlenmiş";
        case ERROR_IO_DEVICE:
        case ERROR_CRC:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
            return "Diske okuma/yazma hatası";
        case ERROR_NOT_SAME_DEVICE:
            return "Dosyalar ayrı disklerde";
        case ERROR_TOO_MANY_LINKS:
            return "Dosyanın bağlantı sınırına ulaşıldı";
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return "Bellek yetmedi";
        case ERROR_INVALID_PARAMETER:
            return "Geçersiz işlem";
        case ERROR_OPERATION_ABORTED:
            return "İşlem yarıda kesildi";
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
            return "Dosya sistemi bu işlemi desteklemiyor";
        case ERROR_NOT_READY:
            return "Sürücü hazır değil";
        case ERROR_DEV_NOT_EXIST:
        case ERROR_NETNAME_DELETED:
        case ERROR_UNEXP_NET_ERR:
            return "Ağ bağlantısı koptu";
        default:
            return "";
    }
}

Sonuc ac(const fs::path& yol, const Acma& a, Dosya& d) {
    DWORD erisim = 0;
    if (a.okuma) erisim |= GENERIC_READ;
    // Appended writes go to the end of the file, whoever wrote last.
    if (a.yazma)
        erisim |=
            a.sona_ekle ? FILE_APPEND_DATA | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE : GENERIC_WRITE;
    const DWORD olusum = a.olustur && a.yalniz_yeni ? CREATE_NEW
                         : a.olustur                ? OPEN_ALWAYS
                                                    : OPEN_EXISTING;
    DWORD bayrak = (a.izinler & 0222) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
    if (a.baglanti_izlenmez) bayrak |= FILE_FLAG_OPEN_REPARSE_POINT;
    HANDLE h =
        ::CreateFileW(yol.c_str(), erisim, HEPSI_PAYLASILIR, nullptr, olusum, bayrak, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        // A folder is refused with "access denied": say what it is.
        if (err == ERROR_ACCESS_DENIED) {
            const DWORD n = nitelikler(yol);
            if (n != INVALID_FILE_ATTRIBUTES && (n & FILE_ATTRIBUTE_DIRECTORY))
                return hata(ERROR_DIRECTORY_NOT_SUPPORTED);
        }
        return hata(yol_kodu(err, yol));
    }
    if (a.baglanti_izlenmez) {
        if (ad_vekili(h)) {
            ::CloseHandle(h);
            return hata(ERROR_CANT_RESOLVE_FILENAME);
        }
        // Another kind of reparse point is opened as the file it stands for.
        FILE_ATTRIBUTE_TAG_INFO t{};
        if (::GetFileInformationByHandleEx(h, FileAttributeTagInfo, &t, sizeof t) &&
            (t.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            ::CloseHandle(h);
            Acma b = a;
            b.baglanti_izlenmez = false;
            return sistem::ac(yol, b, d);
        }
    }
    d = Dosya(reinterpret_cast<std::intptr_t>(h), yol);
    return std::nullopt;
}

Sonuc gecici_olustur(const fs::path& klasor, std::string_view onek, Dosya& d, fs::path& ad) {
    const fs::path k = klasor.empty() ? fs::path(".") : klasor;
    for (int deneme = 0;; ++deneme) {
        fs::path yol = k / (fs::path(std::string(onek)).wstring() + gecici_son_ek());
        HANDLE h = ::CreateFileW(yol.c_str(), GENERIC_READ | GENERIC_WRITE, HEPSI_PAYLASILIR,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            ad = klasor.empty() ? yol.filename() : yol;
            d = Dosya(reinterpret_cast<std::intptr_t>(h), ad);
            return std::nullopt;
        }
        const DWORD err = ::GetLastError();
        if ((err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) || deneme >= 100)
            return hata(yol_kodu(err, yol));
    }
}

Sonuc oku(Dosya& d, void* tampon, std::size_t n, std::size_t& okunan) {
    DWORD r = 0;
    const DWORD parca = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
    if (!::ReadFile(h_of(d), tampon, parca, &r, nullptr)) {
        const DWORD err = ::GetLastError();
        // A pipe whose writer is gone, or the end: nothing more to read.
        if (err != ERROR_BROKEN_PIPE && err != ERROR_HANDLE_EOF) return hata(err);
        r = 0;
    }
    okunan = r;
    return std::nullopt;
}

Sonuc yaz(Dosya& d, const void* veri, std::size_t n, std::size_t& yazilan) {
    DWORD w = 0;
    const DWORD parca = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
    if (!::WriteFile(h_of(d), veri, parca, &w, nullptr)) return son_hata();
    yazilan = w;
    return std::nullopt;
}

Sonuc esitle(Dosya& d) {
    if (::FlushFileBuffers(h_of(d))) return std::nullopt;
    // A console or a pipe has nothing on a disk.
    const DWORD err = ::GetLastError();
    return err == ERROR_INVALID_HANDLE || err == ERROR_INVALID_FUNCTION ? std::nullopt : hata(err);
}

Sonuc kapat(std::intptr_t t) {
    return ::CloseHandle(reinterpret_cast<HANDLE>(t)) ? std::nullopt : son_hata();
}

Sonuc durum(const Dosya& d, Durum& s) { return durum_of(h_of(d), s); }

Sonuc durum(const fs::path& yol, Durum& s, bool baglanti_izle) {
    HANDLE h = nitelik_tutamaci(yol, baglanti_izle);
    if (h == INVALID_HANDLE_VALUE) return son_hata(yol);
    Sonuc r = durum_of(h, s);
    ::CloseHandle(h);
    return r;
}

Sonuc izinleri_ver(Dosya& d, unsigned izinler) {
    FILE_BASIC_INFO b{};
    if (::GetFileInformationByHandleEx(h_of(d), FileBasicInfo, &b, sizeof b)) {
        const DWORD n = b.FileAttributes;
        DWORD yeni =
            (izinler & 0222) ? n & ~DWORD(FILE_ATTRIBUTE_READONLY) : n | FILE_ATTRIBUTE_READONLY;
        if (yeni == n) return std::nullopt;
        if (yeni == 0) yeni = FILE_ATTRIBUTE_NORMAL;
        FILE_BASIC_INFO v{};  // times of zero stay as they are
        v.FileAttributes = yeni;
        if (::SetFileInformationByHandle(h_of(d), FileBasicInfo, &v, sizeof v)) return std::nullopt;
    }
    // A handle opened for reading only may not change attributes: by name.
    return nitelik_izinleri(d.yol(), izinler);
}

Sonuc izinleri_ver(const fs::path& yol, unsigned izinler) { return nitelik_izinleri(yol, izinler); }

// A new file takes the folder's inherited access rules, which are what
// the user of the folder expects: there is no owner to hand on.
Sonuc sahipligi_ver(Dosya&, const Durum&) { return std::nullopt; }

Sonuc ad_degistir(const fs::path& eski, const fs::path& yeni) {
    // Another program (a spreadsheet program, a virus scanner, a backup)
    // may hold the file at yeni for a moment: tried again for about a
    // second before it is reported as held.
    for (int deneme = 0;; ++deneme) {
        if (::MoveFileExW(eski.c_str(), yeni.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return std::nullopt;
        DWORD err = ::GetLastError();
        if (err == ERROR_ACCESS_DENIED) {
            // Refused though the folder lets files be made in it, and the
            // file there is neither read-only nor a folder: it is held open.
            const DWORD n = nitelikler(yeni);
            if (n == INVALID_FILE_ATTRIBUTES ||
                (n & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ||
                nitelikler(eski) == INVALID_FILE_ATTRIBUTES)
                return hata(err);
            err = ERROR_SHARING_VIOLATION;
        }
        if (err != ERROR_SHARING_VIOLATION && err != ERROR_LOCK_VIOLATION)
            return hata(yol_kodu(err, yeni));
        if (deneme >= 10) return hata(err);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

Sonuc bagla(const fs::path& eski, const fs::path& yeni) {
    if (::CreateHardLinkW(yeni.c_str(), eski.c_str(), nullptr)) return std::nullopt;
    const DWORD err = ::GetLastError();
    // FAT and some network drives have no second names.
    if (err == ERROR_INVALID_FUNCTION || err == ERROR_NOT_SUPPORTED || err == ERROR_TOO_MANY_LINKS)
        return Hata{Tur::desteklenmiyor, static_cast<int>(err)};
    return hata(yol_kodu(err, yeni));
}

Sonuc sil(const fs::path& yol) {
    if (::DeleteFileW(yol.c_str())) return std::nullopt;
    const DWORD err = ::GetLastError();
    // A read-only file goes as on POSIX, where only the folder decides.
    const DWORD n = nitelikler(yol);
    if (err == ERROR_ACCESS_DENIED && n != INVALID_FILE_ATTRIBUTES &&
        (n & FILE_ATTRIBUTE_READONLY) && !(n & FILE_ATTRIBUTE_DIRECTORY)) {
        if (::SetFileAttributesW(yol.c_str(), n & ~DWORD(FILE_ATTRIBUTE_READONLY))) {
            if (::DeleteFileW(yol.c_str())) return std::nullopt;
            const DWORD e2 = ::GetLastError();
            ::SetFileAttributesW(yol.c_str(), n);
            return hata(e2);
        }
    }
    if (err == ERROR_ACCESS_DENIED && n != INVALID_FILE_ATTRIBUTES &&
        (n & FILE_ATTRIBUTE_DIRECTORY))
        return hata(ERROR_DIRECTORY_NOT_SUPPORTED);
    return hata(yol_kodu(err, yol));
}

Sonuc klasor_olustur(const fs::path& yol, unsigned) {
    return ::CreateDirectoryW(yol.c_str(), nullptr) ? std::nullopt : son_hata(yol);
}

Sonuc klasor_esitle(const fs::path& yol) {
    // NTFS writes a folder's entries through its journal, and the rename
    // was asked to be written through: flushing the folder's handle is
    // what is left, where the system grants one for writing. Where it does
    // not (a folder of another user, FAT, a network drive), there is
    // nothing more this program can do, and nothing to tell the user.
    HANDLE h = ::CreateFileW(yol.empty() ? L"." : yol.c_str(), GENERIC_WRITE, HEPSI_PAYLASILIR,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    ::FlushFileBuffers(h);
    ::CloseHandle(h);
    return std::nullopt;
}

Sonuc kilitle(Dosya& d) {
    // A byte far past the end is locked: a lock on Windows also bars other
    // handles from the bytes it covers, and the file's content stays free.
    OVERLAPPED ov{};
    ov.Offset = 0;
    ov.OffsetHigh = 0x7FFFFFFF;
    if (::LockFileEx(h_of(d), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov))
        return std::nullopt;
    const DWORD err = ::GetLastError();
    // Refused, or still pending where the handle is not synchronous.
    if (err == ERROR_IO_PENDING) return hata(ERROR_LOCK_VIOLATION);
    return hata(err);
}

}  // namespace sistem

Sonuc klasore_yazilabilir(const fs::path& yol) {
    // Only making a file tells it: the access rules of a folder are more
    // than its attributes. The file goes as its handle closes.
    const DWORD n = nitelikler(yol);
    if (n == INVALID_FILE_ATTRIBUTES) return son_hata(yol / "x");
    if (!(n & FILE_ATTRIBUTE_DIRECTORY)) return hata(ERROR_DIRECTORY);
    const fs::path p = yol / (L".rudodedi-yazma-" + std::to_wstring(::GetCurrentProcessId()) +
                              L"-" + gecici_son_ek());
    HANDLE h = ::CreateFileW(
        p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return son_hata();
    ::CloseHandle(h);
    return std::nullopt;
}

std::uint64_t surec() { return ::GetCurrentProcessId(); }

// Windows has no mask for new files: every new file may be written.
unsigned yeni_dosya_izinleri() { return 0666; }

bool rastgele(void* tampon, std::size_t n) {
    auto* p = static_cast<unsigned char*>(tampon);
    while (n > 0) {
        const ULONG parca = n > (1u << 30) ? (1u << 30) : static_cast<ULONG>(n);
        if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, p, parca, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
            return false;
        p += parca;
        n -= parca;
    }
    return true;
}

void yedek_uuid(unsigned char (&u)[16]) {
    UUID g{};
    ::UuidCreate(&g);
    static_assert(sizeof g == 16);
    // The text form reads the first three fields as numbers.
    unsigned char* b = reinterpret_cast<unsigned char*>(&g);
    const unsigned char s[16] = {b[3], b[2], b[1],  b[0],  b[5],  b[4],  b[7],  b[6],
                                 b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]};
    std::memcpy(u, s, 16);
}

std::uint64_t fiziksel_bellek() {
    MEMORYSTATUSEX m{};
    m.dwLength = sizeof m;
    return ::GlobalMemoryStatusEx(&m) ? m.ullTotalPhys : 0;
}

std::int64_t simdi_ns() {
    FILETIME t{};
    ::GetSystemTimePreciseAsFileTime(&t);
    return ns_of(t);
}

}  // namespace platform
