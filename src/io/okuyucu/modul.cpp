// SPDX-License-Identifier: GPL-3.0-or-later
// The spreadsheet reader module's entry: the program loads it when an import
// first needs it, so that the program runs where its libraries are missing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

std::string buyuk_dosya(std::uint64_t bayt) {
    return "dosya çok büyük (" + std::to_string(bayt >> 20) + " MB); en çok " +
           std::to_string(DOSYA_BAYT_SINIRI >> 20) + " MB'lık bir dosya aktarılabilir";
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
    if (!err && static_cast<std::uint64_t>(st.st_size) > DOSYA_BAYT_SINIRI) {
        ::close(fd);
        throw std::runtime_error(buyuk_dosya(static_cast<std::uint64_t>(st.st_size)));
    }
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

// The system's text for a file that cannot be read, before the reader's own
// codes; the file's size.
std::uint64_t erisim_denetle(const std::string& yol) {
    int fd = ::open(yol.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) sistem_hatasi(errno, yol);
    struct stat st {};
    int err = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    ::close(fd);
    if (err) sistem_hatasi(err, yol);
    if (static_cast<std::uint64_t>(st.st_size) > DOSYA_BAYT_SINIRI)
        throw std::runtime_error(buyuk_dosya(static_cast<std::uint64_t>(st.st_size)));
    return static_cast<std::uint64_t>(st.st_size);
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

// How long the child may take: a minute, or two seconds a megabyte for a
// large file.
std::chrono::milliseconds xls_suresi(std::uint64_t bayt, const OkumaAyari& ayar) {
    if (ayar.sure_ms > 0) return std::chrono::milliseconds(ayar.sure_ms);
    return std::chrono::milliseconds(std::max<std::uint64_t>(60'000, (bayt >> 20) * 2'000));
}

void xls_ayri_surecte(const std::string& yol, std::uint64_t bayt, const OkumaAyari& ayar,
                      Tablo& tablo) {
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
    // The child is waited for in slices, so that the user can stop it and a
    // file that holds it for ever does not hold the import.
    const auto sure = xls_suresi(bayt, ayar);
    const auto son = std::chrono::steady_clock::now() + sure;
    enum class Son { bitti, iptal, sure } neden = Son::bitti;
    std::string gelen;
    char buf[1 << 16];
    for (;;) {
        if (ayar.iptal && ayar.iptal->load()) {
            neden = Son::iptal;
            break;
        }
        if (std::chrono::steady_clock::now() >= son) {
            neden = Son::sure;
            break;
        }
        pollfd p{boru[0], POLLIN, 0};
        int r = ::poll(&p, 1, 50);
        if (r < 0 && errno != EINTR) break;
        if (r <= 0) continue;
        ssize_t n = ::read(boru[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        gelen.append(buf, static_cast<std::size_t>(n));
    }
    ::close(boru[0]);
    if (neden != Son::bitti) ::kill(pid, SIGKILL);
    int durum = 0;
    while (::waitpid(pid, &durum, 0) < 0 && errno == EINTR) {
    }
    if (neden == Son::iptal) throw Durduruldu{};
    if (neden == Son::sure)
        throw std::runtime_error(
            "çalışma kitabı " + std::to_string((sure.count() + 999) / 1000) +
            " saniyede okunamadı; dosya bozuk ya da okunamayacak kadar büyük olabilir");
    if (!WIFEXITED(durum) || WEXITSTATUS(durum) != 0 || gelen.empty())
        throw std::runtime_error("dosya bir .xls çalışma kitabı değil ya da ağır biçimde bozuk");
    paketi_coz(gelen, tablo);
}

void basarisiz(OkumaSonucu* sonuc, const char* hata) {
    sonuc->tablo = Tablo();
    sonuc->basarisiz = true;
    sonuc->hata = hata;
}

void oku(const char* yol, OkumaTuru tur, const OkumaAyari* ayar_, OkumaSonucu* sonuc) {
    const OkumaAyari ayar = ayar_ ? *ayar_ : OkumaAyari{};
    try {
        sonuc->tablo = Tablo();
        sonuc->degersiz_formul = 0;
        if (tur == OkumaTuru::xls) {
            xls_ayri_surecte(yol, erisim_denetle(yol), ayar, sonuc->tablo);
        } else {
            std::vector<unsigned char> veri = dosya_oku(yol);
            if (tur == OkumaTuru::xlsx || baslar(veri, ZIP_IMZASI) ||
                baslar(veri, BOS_ZIP_IMZASI)) {
                xlsx_oku(std::move(veri), sonuc->tablo, ayar, sonuc->degersiz_formul);
            } else if (baslar(veri, CFBF_IMZASI)) {
                const std::uint64_t bayt = veri.size();
                veri = {};
                xls_ayri_surecte(yol, bayt, ayar, sonuc->tablo);
            } else {
                throw std::runtime_error(
                    "dosya tanınan bir çalışma kitabı değil (.xlsx ya da .xls)");
            }
        }
    } catch (const Durduruldu&) {
        basarisiz(sonuc, IPTAL_METNI);
        sonuc->iptal_edildi = true;
    } catch (const std::bad_alloc&) {
        basarisiz(sonuc, "bellek yetmedi");
    } catch (const std::exception& e) {
        basarisiz(sonuc, e.what());
    } catch (...) {
        basarisiz(sonuc, "bilinmeyen bir okuma hatası");
    }
}

constexpr ModulArayuzu ARAYUZ{MODUL_SURUMU,        sizeof(Hucre),      sizeof(Tablo),
                              sizeof(OkumaSonucu), sizeof(OkumaAyari), &oku};

}  // namespace
}  // namespace io::okuyucu

extern "C" __attribute__((visibility("default"))) const io::ModulArayuzu* rd_tablo_okuyucu_v1() {
    return &io::okuyucu::ARAYUZ;
}
