// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/dosya.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace store {
namespace fs = std::filesystem;
namespace {

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& o) noexcept : fd_(o.release()) {}
    int get() const { return fd_; }
    int release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }

  private:
    int fd_;
};

[[noreturn]] void fail(int err, const fs::path& p) {
    throw DosyaHatasi(sistem_mesaji(err, p), err);
}

void write_all(int fd, std::string_view data, const fs::path& p) {
    while (!data.empty()) {
        ssize_t w = ::write(fd, data.data(), data.size());
        if (w < 0) {
            if (errno == EINTR) continue;
            fail(errno, p);
        }
        data.remove_prefix(static_cast<std::size_t>(w));
    }
}

mode_t default_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A write through a symbolic link goes to the file it names.
fs::path real_target(const fs::path& p) {
    std::error_code ec;
    if (fs::is_symlink(p, ec)) {
        fs::path r = fs::canonical(p, ec);
        if (!ec) return r;
    }
    return p;
}

}  // namespace

std::string gecici_onek(const fs::path& hedef) {
    return "." + hedef.filename().string() + ".yaziliyor-";
}

std::string normal_degil_mesaji(const fs::path& yol, unsigned tur) {
    const char* ne = S_ISCHR(tur) || S_ISBLK(tur) ? "aygıt"
                     : S_ISFIFO(tur)              ? "adlandırılmış boru"
                     : S_ISSOCK(tur)              ? "soket"
                                                  : "özel dosya";
    return "'" + yol.string() + "' normal bir dosya değil (" + ne + ")";
}

namespace {

std::string megabytes(std::uintmax_t n) { return std::to_string((n + (1u << 20) - 1) >> 20); }

std::string buyuk_dosya_mesaji(const fs::path& yol, std::uintmax_t boy, std::uintmax_t sinir) {
    return "Dosya çok büyük: '" + yol.string() + "' (" + megabytes(boy) +
           " MB; bu bilgisayarda en çok " + std::to_string(sinir >> 20) + " MB okunabilir)";
}

// Opens for reading without waiting on a FIFO's writer or a device; only a
// regular file passes. st receives its status.
Fd open_regular(const fs::path& yol, struct stat& st) {
    Fd fd(::open(yol.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) fail(errno, yol);
    if (::fstat(fd.get(), &st) != 0) fail(errno, yol);
    if (S_ISDIR(st.st_mode)) fail(EISDIR, yol);
    if (!S_ISREG(st.st_mode)) throw DosyaHatasi(normal_degil_mesaji(yol, st.st_mode), EINVAL);
    // Reads of a regular file do not block; the flag is dropped all the same.
    int fl = ::fcntl(fd.get(), F_GETFL);
    if (fl >= 0) ::fcntl(fd.get(), F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

}  // namespace

void normal_dosya_olmali(const fs::path& yol) {
    struct stat st {};
    open_regular(yol, st);
}

namespace {

DosyaDurumu durum_of(const struct stat& st) {
    auto ns = [](const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

// Reads straight into the buffer; the file may still grow or shrink meanwhile.
std::string read_fd(int fd, const fs::path& yol, std::size_t boyut) {
    std::string out(boyut + 1, '\0');
    std::size_t len = 0;
    for (;;) {
        if (len == out.size()) out.resize(out.size() * 2 + 65536);
        ssize_t r = ::read(fd, out.data() + len, out.size() - len);
        if (r < 0) {
            if (errno == EINTR) continue;
            fail(errno, yol);
        }
        if (r == 0) break;
        len += static_cast<std::size_t>(r);
    }
    out.resize(len);
    return out;
}

bool same_fd(int fd, const struct stat& st, const fs::path& yol, std::string_view beklenen) {
    if (static_cast<std::uintmax_t>(st.st_size) != beklenen.size()) return false;
    std::vector<char> buf(1 << 20);
    std::size_t len = 0;
    for (;;) {
        ssize_t r = ::read(fd, buf.data(), buf.size());
        if (r < 0) {
            if (errno == EINTR) continue;
            fail(errno, yol);
        }
        if (r == 0) return len == beklenen.size();
        const auto n = static_cast<std::size_t>(r);
        if (n > beklenen.size() - len || std::memcmp(buf.data(), beklenen.data() + len, n) != 0)
            return false;
        len += n;
    }
}

}  // namespace

std::string dosyayi_oku(const fs::path& yol, std::size_t sinir) {
    struct stat st {};
    Fd fd = open_regular(yol, st);
    if (static_cast<std::uintmax_t>(st.st_size) > sinir)
        throw DosyaHatasi(buyuk_dosya_mesaji(yol, static_cast<std::uintmax_t>(st.st_size), sinir),
                          EFBIG);
    return read_fd(fd.get(), yol, static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0));
}

bool dosya_ayni_mi(const fs::path& yol, std::string_view beklenen) {
    struct stat st {};
    Fd fd = open_regular(yol, st);
    return same_fd(fd.get(), st, yol, beklenen);
}

std::string hata_nedeni(int err) {
    switch (err) {
        case EACCES:
        case EPERM:
            return "Yazma izni yok";
        case EROFS:
            return "Disk salt okunur";
        case ENOENT:
            return "Böyle bir dosya ya da klasör yok";
        case ENOTDIR:
            return "Yolun bir parçası klasör değil";
        case EISDIR:
            return "Bu adda bir klasör var";
        case EEXIST:
            return "Bu adda bir dosya zaten var";
        case ELOOP:
            return "Bu adda bir sembolik bağlantı var";
        case ENOSPC:
            return "Diskte yer kalmadı";
        case EDQUOT:
            return "Disk kotası doldu";
        case EFBIG:
            return "Dosya çok büyük";
        case ENAMETOOLONG:
            return "Dosya yolu çok uzun";
        case EMFILE:
        case ENFILE:
            return "Açık dosya sınırına ulaşıldı";
        case EBUSY:
        case ETXTBSY:
            return "Dosya başka bir program tarafından kullanılıyor";
        case EWOULDBLOCK:
            return "Dosya başka bir program tarafından kilitlenmiş";
        case EIO:
            return "Diske okuma/yazma hatası";
        case EXDEV:
            return "Dosyalar ayrı disklerde";
        case EMLINK:
            return "Dosyanın bağlantı sınırına ulaşıldı";
        case ENOLCK:
            return "Dosya kilitlenemiyor";
        case ENOMEM:
            return "Bellek yetmedi";
        case EINVAL:
            return "Geçersiz işlem";
        default:
            return "Sistem hatası " + std::to_string(err);
    }
}

std::string kutu_yolu(const fs::path& yol, std::size_t satir) {
    const std::string s = yol.string();
    std::string out;
    std::size_t uzunluk = 0;  // characters on the current line
    for (std::size_t i = 0; i < s.size();) {
        std::size_t son = s.find('/', i + 1);
        son = son == std::string::npos ? s.size() : son;
        const std::string_view parca(s.data() + i, son - i);  // "/name"
        std::size_t n = 0;
        for (unsigned char c : parca) n += (c & 0xC0) != 0x80;
        if (uzunluk > 0 && uzunluk + n > satir) {
            out += '\n';
            uzunluk = 0;
        }
        out += parca;
        uzunluk += n;
        i = son;
    }
    return out;
}

std::string sistem_mesaji(int err, const fs::path& yol) {
    return hata_nedeni(err) + ": '" + yol.string() + "'";
}

std::optional<DosyaDurumu> dosya_durumu(const fs::path& yol) {
    struct stat st {};
    if (::stat(yol.c_str(), &st) != 0) return std::nullopt;
    return durum_of(st);
}

namespace {

std::int64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Runs use(fd) on the file once it has been left alone for k.sessiz_ms, and
// again until its status stayed the same across the use; throws
// DegisiyorHatasi when it never does within k.bekleme_ms.
template <class F>
void kararli(const fs::path& yol, const Kararlilik& k, const std::optional<DosyaDurumu>& bilinen,
             DosyaDurumu& durum, F use) {
    using clock = std::chrono::steady_clock;
    const auto son = clock::now() + std::chrono::milliseconds(k.bekleme_ms);
    const std::int64_t sessiz = std::int64_t(k.sessiz_ms) * 1000000;
    for (;;) {
        struct stat st {};
        Fd fd = open_regular(yol, st);
        DosyaDurumu once = durum_of(st);
        bool sakin = bilinen && *bilinen == once;
        if (!sakin) {
            // The file's times tell how long it has been left alone, unless
            // they lie ahead of our clock: then it is watched for that long.
            const std::int64_t yas = now_ns() - std::max(once.degisme_ns, once.durum_ns);
            if (yas >= sessiz) {
                sakin = true;
            } else {
                const std::int64_t uyku = yas < 0 ? sessiz : sessiz - yas;
                std::this_thread::sleep_for(std::chrono::nanoseconds(uyku));
                struct stat st2 {};
                sakin = ::fstat(fd.get(), &st2) == 0 && durum_of(st2) == once;
            }
        }
        if (sakin) {
            use(fd.get(), st);
            struct stat sonra {
            }, yolda{};
            // Unchanged through the use, and still the file at the path.
            if (::fstat(fd.get(), &sonra) == 0 && durum_of(sonra) == once &&
                ::stat(yol.c_str(), &yolda) == 0 && durum_of(yolda) == once) {
                durum = once;
                return;
            }
        }
        if (clock::now() >= son)
            throw DegisiyorHatasi(
                "Dosya başka bir program tarafından yazılıyor: '" + yol.string() + "'", EBUSY);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

std::string kararli_oku(const fs::path& yol, std::size_t sinir, const Kararlilik& k,
                        const std::optional<DosyaDurumu>& bilinen, DosyaDurumu& durum) {
    std::string out;
    kararli(yol, k, bilinen, durum, [&](int fd, const struct stat& st) {
        if (static_cast<std::uintmax_t>(st.st_size) > sinir)
            throw DosyaHatasi(
                buyuk_dosya_mesaji(yol, static_cast<std::uintmax_t>(st.st_size), sinir), EFBIG);
        out = read_fd(fd, yol, static_cast<std::size_t>(st.st_size));
    });
    return out;
}

bool kararli_ayni_mi(const fs::path& yol, std::string_view beklenen, const Kararlilik& k,
                     const std::optional<DosyaDurumu>& bilinen, DosyaDurumu& durum) {
    bool ayni = false;
    kararli(yol, k, bilinen, durum,
            [&](int fd, const struct stat& st) { ayni = same_fd(fd, st, yol, beklenen); });
    return ayni;
}

void guvenli_yaz(const fs::path& hedef_yolu, std::string_view icerik, Yazma kip,
                 std::optional<unsigned> izinler, const YerineKoymadanOnce& yerine_koymadan_once) {
    const fs::path hedef = real_target(hedef_yolu);
    struct stat st {};
    bool exists = ::stat(hedef.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) fail(errno, hedef);
    if (exists && kip == Yazma::olustur) fail(EEXIST, hedef);

    mode_t mode = default_mode();
    std::string old;
    if (exists) {
        if (S_ISDIR(st.st_mode)) fail(EISDIR, hedef);
        // A device or FIFO is never replaced by a file of its mode, nor opened.
        if (!S_ISREG(st.st_mode)) throw DosyaHatasi(normal_degil_mesaji(hedef, st.st_mode), EINVAL);
        // The rename below needs only the folder's permission; a register
        // that may not be written itself must stay as it is, also for root.
        Fd probe(::open(hedef.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (probe.get() < 0) fail(errno, hedef);
        if (::fstat(probe.get(), &st) != 0) fail(errno, hedef);
        if (!S_ISREG(st.st_mode)) throw DosyaHatasi(normal_degil_mesaji(hedef, st.st_mode), EINVAL);
        if ((st.st_mode & 0222) == 0) fail(EACCES, hedef);
        mode = st.st_mode & 07777;
        if (kip == Yazma::ekle) old = dosyayi_oku(hedef);
    }
    if (izinler) mode = static_cast<mode_t>(*izinler);

    std::string tmpl = (hedef.parent_path() / (gecici_onek(hedef) + "XXXXXX")).string();
    Fd fd(::mkostemp(tmpl.data(), O_CLOEXEC));
    // Nothing can be made in the folder: the folder is what to mend.
    if (fd.get() < 0)
        fail(errno, hedef.parent_path().empty() ? fs::path(".") : hedef.parent_path());
    const fs::path tmp = tmpl;
    try {
        if (::fchmod(fd.get(), mode) != 0) fail(errno, tmp);
        if (exists && ::fchown(fd.get(), st.st_uid, st.st_gid) != 0 && errno != EPERM)
            fail(errno, tmp);
        if (!old.empty()) {
            write_all(fd.get(), old, hedef);
            if (old.back() != '\n' && old.back() != '\r') write_all(fd.get(), "\r\n", hedef);
        }
        write_all(fd.get(), icerik, hedef);
        if (::fsync(fd.get()) != 0) fail(errno, hedef);
        if (::close(fd.release()) != 0) fail(errno, hedef);
        if (kip == Yazma::olustur) {
            // link refuses to replace: nothing that appeared meanwhile is lost.
            if (::link(tmp.c_str(), hedef.c_str()) != 0) fail(errno, hedef);
            ::unlink(tmp.c_str());
        } else {
            if (exists && yerine_koymadan_once) yerine_koymadan_once(hedef);
            if (::rename(tmp.c_str(), hedef.c_str()) != 0) fail(errno, hedef);
        }
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
    Fd dir(::open(hedef.parent_path().empty() ? "." : hedef.parent_path().c_str(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace store
