// SPDX-License-Identifier: GPL-3.0-or-later
// The spreadsheet reader module's entry: the program loads it when an import
// first needs it, so that the program runs where its libraries are missing.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include "io/okuyucu/okuyucular.h"
#include "io/okuyucu/paket.h"

namespace io::okuyucu {
namespace {

[[noreturn]] void sistem_hatasi(int err, const std::string& yol) {
    throw std::runtime_error(std::string(std::strerror(err)) + ": '" + yol + "'");
}

std::vector<unsigned char> dosya_oku(const std::string& yol) {
    int fd = ::open(yol.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) sistem_hatasi(errno, yol);
    std::vector<unsigned char> veri;
    struct stat st {};
    int err = 0;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    if (!err && st.st_size > 0) veri.reserve(static_cast<std::size_t>(st.st_size));
    unsigned char buf[1 << 16];
    while (!err) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (r == 0) break;
        veri.insert(veri.end(), buf, buf + r);
    }
    ::close(fd);
    if (err) sistem_hatasi(err, yol);
    return veri;
}

// The system's text for a file that cannot be read, before FreeXL's own codes.
void erisim_denetle(const std::string& yol) {
    int fd = ::open(yol.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) sistem_hatasi(errno, yol);
    struct stat st {};
    int err = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    ::close(fd);
    if (err) sistem_hatasi(err, yol);
}

bool baslar(const std::vector<unsigned char>& v, std::string_view imza) {
    return v.size() >= imza.size() && std::memcmp(v.data(), imza.data(), imza.size()) == 0;
}

constexpr std::string_view ZIP_IMZASI("PK\x03\x04", 4);
constexpr std::string_view BOS_ZIP_IMZASI("PK\x05\x06", 4);
constexpr std::string_view CFBF_IMZASI("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// FreeXL trusts lengths inside the file: crafted .xls files made it read
// tens of kilobytes past its buffers and leak (found by fuzzing). It runs in
// a child process, which hands the table back through a pipe, so that
// whatever a file does to it the program only meets a failure text.
void yaz(int fd, const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        ssize_t w = ::write(fd, s.data() + i, s.size() - i);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        i += static_cast<std::size_t>(w);
    }
}

void xls_ayri_surecte(const std::string& yol, Tablo& tablo) {
    int boru[2];
    if (::pipe2(boru, O_CLOEXEC) != 0) sistem_hatasi(errno, yol);
    pid_t pid = ::fork();
    if (pid < 0) {
        int err = errno;
        ::close(boru[0]);
        ::close(boru[1]);
        sistem_hatasi(err, yol);
    }
    if (pid == 0) {
        ::close(boru[0]);
        std::string out;
        try {
            Tablo t;
            xls_oku(yol, t);
            out = tablo_paketi(t);
        } catch (const std::bad_alloc&) {
            out = hata_paketi("bellek yetmedi");
        } catch (const std::exception& e) {
            out = hata_paketi(e.what());
        }
        yaz(boru[1], out);
        ::_exit(0);  // nothing of the program's own runs in the child
    }
    ::close(boru[1]);
    std::string gelen;
    char buf[1 << 16];
    for (;;) {
        ssize_t r = ::read(boru[0], buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        gelen.append(buf, static_cast<std::size_t>(r));
    }
    ::close(boru[0]);
    int durum = 0;
    while (::waitpid(pid, &durum, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(durum) || WEXITSTATUS(durum) != 0 || gelen.empty())
        throw std::runtime_error("dosya bir .xls çalışma kitabı değil ya da ağır biçimde bozuk");
    paketi_coz(gelen, tablo);
}

void basarisiz(OkumaSonucu* sonuc, const char* hata) {
    sonuc->tablo = Tablo();
    sonuc->basarisiz = true;
    sonuc->hata = hata;
}

void oku(const char* yol, OkumaTuru tur, OkumaSonucu* sonuc) {
    try {
        sonuc->tablo = Tablo();
        if (tur == OkumaTuru::xls) {
            erisim_denetle(yol);
            xls_ayri_surecte(yol, sonuc->tablo);
        } else {
            std::vector<unsigned char> veri = dosya_oku(yol);
            if (tur == OkumaTuru::xlsx || baslar(veri, ZIP_IMZASI) ||
                baslar(veri, BOS_ZIP_IMZASI)) {
                xlsx_oku(std::move(veri), sonuc->tablo);
            } else if (baslar(veri, CFBF_IMZASI)) {
                veri = {};
                xls_ayri_surecte(yol, sonuc->tablo);
            } else {
                throw std::runtime_error(
                    "dosya tanınan bir çalışma kitabı değil (.xlsx ya da .xls)");
            }
        }
    } catch (const std::bad_alloc&) {
        basarisiz(sonuc, "bellek yetmedi");
    } catch (const std::exception& e) {
        basarisiz(sonuc, e.what());
    } catch (...) {
        basarisiz(sonuc, "bilinmeyen bir okuma hatası");
    }
}

constexpr ModulArayuzu ARAYUZ{MODUL_SURUMU, sizeof(Hucre), sizeof(Tablo), sizeof(OkumaSonucu),
                              &oku};

}  // namespace
}  // namespace io::okuyucu

extern "C" __attribute__((visibility("default"))) const io::ModulArayuzu* rd_tablo_okuyucu_v1() {
    return &io::okuyucu::ARAYUZ;
}
