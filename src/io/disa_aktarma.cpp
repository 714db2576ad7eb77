#include "io/disa_aktarma.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "store/dosya.h"

namespace io {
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
    int get() const { return fd_; }
    int close() {
        int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

  private:
    int fd_;
};

[[noreturn]] void hata(int err, const fs::path& p) {
    throw KopyaHatasi(err == ENOENT || err == ENOTDIR, store::sistem_mesaji(err, p));
}

// A destination given through a symbolic link is the file it names.
fs::path gercek_hedef(const fs::path& p) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(p, ec))) {
        fs::path r = fs::weakly_canonical(p, ec);
        if (!ec) return r;
    }
    return p;
}

}  // namespace

void dosya_kopyala(const fs::path& kaynak, const fs::path& hedef_yolu) {
    Fd src(::open(kaynak.c_str(), O_RDONLY | O_CLOEXEC));
    if (src.get() < 0) hata(errno, kaynak);
    struct stat ks {};
    if (::fstat(src.get(), &ks) != 0) hata(errno, kaynak);
    if (S_ISDIR(ks.st_mode)) hata(EISDIR, kaynak);

    const fs::path hedef = gercek_hedef(hedef_yolu);
    struct stat hs {};
    if (::stat(hedef.c_str(), &hs) == 0) {
        if (hs.st_dev == ks.st_dev && hs.st_ino == ks.st_ino)
            throw KopyaHatasi(false, "Kaynak ve hedef aynı dosya: '" + hedef_yolu.string() + "'");
        if (S_ISDIR(hs.st_mode)) hata(EISDIR, hedef);
        // The rename below needs only the folder's permission: a file there
        // that may not be written stays as it is, also for root.
        Fd probe(::open(hedef.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (probe.get() < 0) hata(errno, hedef);
        if ((hs.st_mode & 0222) == 0) hata(EACCES, hedef);
    } else if (errno != ENOENT) {
        hata(errno, hedef);
    }

    fs::path klasor = hedef.parent_path();
    if (klasor.empty()) klasor = ".";
    std::string tmpl =
        (klasor / ("." + hedef.filename().string() + ".aktariliyor-XXXXXX")).string();
    Fd dst(::mkostemp(tmpl.data(), O_CLOEXEC));
    if (dst.get() < 0) hata(errno, hedef);
    const fs::path gecici = tmpl;
    auto vazgec = [&](int err, const fs::path& p) {
        ::unlink(gecici.c_str());
        hata(err, p);
    };

    char buf[1 << 16];
    for (;;) {
        ssize_t r = ::read(src.get(), buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            vazgec(errno, kaynak);
        }
        if (r == 0) break;
        for (ssize_t yazilan = 0; yazilan < r;) {
            ssize_t w = ::write(dst.get(), buf + yazilan, static_cast<std::size_t>(r - yazilan));
            if (w < 0) {
                if (errno == EINTR) continue;
                vazgec(errno, hedef);
            }
            yazilan += w;
        }
    }
    if (::fchmod(dst.get(), ks.st_mode & 0777) != 0) vazgec(errno, hedef);
    if (::fsync(dst.get()) != 0) vazgec(errno, hedef);
    if (dst.close() != 0) vazgec(errno, hedef);
    if (::rename(gecici.c_str(), hedef.c_str()) != 0) vazgec(errno, hedef);
}

std::string disa_aktarma_dosya_adi(const std::string& bugun) {
    // bugun is DD-MM-YYYY
    std::string ymd =
        bugun.size() == 10 ? bugun.substr(6, 4) + bugun.substr(3, 2) + bugun.substr(0, 2) : bugun;
    return "rudodedi_kayitlari_export_" + ymd + ".csv";
}

}  // namespace io
