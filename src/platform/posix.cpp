// SPDX-License-Identifier: GPL-3.0-or-later
// The layer's POSIX half.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/dosya.h"
#include "platform/ortam.h"
#include "platform/sistem.h"

// Carries out the layer's calls with POSIX and Linux system calls. A file call in sistem makes its
// system call without trying again, and on failure turns errno into a Hata through tur_of, so an
// interrupted read comes back as kesildi for the caller to repeat. Status goes the other way: both
// durum calls fill a struct stat that durum_of translates. The calls outside sistem have nobody
// above them to repeat an interrupted call, so the random source, the viewer's shell and the child
// process loop on EINTR themselves. No state is kept here between calls; what matters is that
// errno is read before another call can change it.
extern char** environ;

namespace platform {
namespace fs = std::filesystem;

namespace {

// Folds many codes into few kinds, so detail is lost here: EROFS and EACCES both become izin. Hata
// therefore carries the code beside the kind, and kod_metni works from the code.
Tur tur_of(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return Tur::yok;
        case EACCES:
        case EPERM:
        case EROFS:
            return Tur::izin;
        case EEXIST:
            return Tur::var;
        case ENOSPC:
        case EDQUOT:
            return Tur::dolu;
        case EINTR:
            return Tur::kesildi;
        case EXDEV:
            return Tur::baska_aygit;
        // On Linux ENOTSUP and EOPNOTSUPP are the same number, and two equal case labels do not
        // compile; hence the condition around the second one.
        case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
        case EOPNOTSUPP:
#endif
        case ENOSYS:
            return Tur::desteklenmiyor;
        // On Linux this is also EAGAIN, so a read that finds nothing yet on a non-blocking FIFO is
        // reported as mesgul too, not only a lock that is held.
        case EWOULDBLOCK:
            return Tur::mesgul;
        case EISDIR:
            return Tur::klasor;
        default:
            return Tur::diger;
    }
}

Sonuc hata(int err) { return Hata{tur_of(err), err}; }
// Must come directly after the failed call: any library call in between may overwrite errno.
Sonuc errno_hatasi() { return hata(errno); }

int fd_of(const Dosya& d) { return static_cast<int>(d.tutamac()); }

// Shared by the two durum calls, so that a file looks the same whether asked by handle or by name.
Durum durum_of(const struct stat& st) {
    // Widened to 64 bits before multiplying: 2 s and 5 ns give 2000000005.
    auto ns = [](const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    Durum s;
    const mode_t m = st.st_mode;
    s.tur = S_ISREG(m)                 ? DosyaTuru::normal
            : S_ISDIR(m)               ? DosyaTuru::klasor
            : S_ISLNK(m)               ? DosyaTuru::baglanti
            : S_ISCHR(m) || S_ISBLK(m) ? DosyaTuru::aygit
            : S_ISFIFO(m)              ? DosyaTuru::boru
            : S_ISSOCK(m)              ? DosyaTuru::soket
                                       : DosyaTuru::diger;
    s.aygit = st.st_dev;
    s.inode = st.st_ino;
    s.boyut = st.st_size;
    s.degisme_ns = ns(st.st_mtim);
    s.durum_ns = ns(st.st_ctim);
    // Drops the file type bits and keeps the permissions with set-user-ID, set-group-ID and
    // sticky: 0100644 becomes 0644.
    s.izinler = m & 07777;
    s.ad_sayisi = st.st_nlink;
    // Compared with the effective user, the one the kernel checks file access by.
    s.baskasinin = st.st_uid != ::geteuid();
    s.sahip = st.st_uid;
    s.grup = st.st_gid;
    return s;
}

}  // namespace

// Picks one code per kind, such that tur_of leads back to the same kind. The other direction does
// not hold: EROFS becomes izin, and izin becomes EACCES. A new kind needs a case both here and in
// tur_of.
int kod_of(Tur t) {
    switch (t) {
        case Tur::yok:
            return ENOENT;
        case Tur::izin:
            return EACCES;
        case Tur::var:
            return EEXIST;
        case Tur::dolu:
            return ENOSPC;
        case Tur::kesildi:
            return EINTR;
        case Tur::baska_aygit:
            return EXDEV;
        case Tur::desteklenmiyor:
            return ENOTSUP;
        case Tur::mesgul:
            return EWOULDBLOCK;
        case Tur::klasor:
            return EISDIR;
        case Tur::diger:
            break;
    }
    return EIO;
}

Tur kod_turu(int kod) { return tur_of(kod); }

// Names are bytes here; the desktop's are UTF-8.
fs::path utf8_yol(std::string_view utf8) { return fs::path(std::string(utf8)); }
std::string yol_utf8(const fs::path& yol) { return yol.string(); }
std::string dar_yol(const fs::path& yol) { return yol.string(); }

int kod_of(const std::error_code& ec) { return ec.value(); }

namespace sistem {

// Finer than the kinds: ENOSPC and EDQUOT are both dolu but read differently here. A code without
// a case gives the empty string.
std::string kod_metni(int err) {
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
        // What open answers when O_NOFOLLOW meets a symbolic link, that is, ac with
        // baglanti_izlenmez. tur_of has no case for it, so its kind is diger and only the code
        // tells the reason.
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
        case EINTR:
            return "İşlem yarıda kesildi";
        case ENOTSUP:
            return "Dosya sistemi bu işlemi desteklemiyor";
        default:
            return "";
    }
}

// Leaves d untouched on failure. O_NONBLOCK keeps the open itself from waiting for a FIFO's other
// end, O_NOCTTY keeps a terminal from becoming the program's controlling one, and O_CLOEXEC keeps
// the descriptor out of programs started later.
Sonuc ac(const fs::path& yol, const Acma& a, Dosya& d) {
    int fl = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    fl |= a.okuma && a.yazma ? O_RDWR : a.yazma ? O_WRONLY : O_RDONLY;
    if (a.olustur) fl |= O_CREAT;
    if (a.yalniz_yeni) fl |= O_EXCL;
    if (a.sona_ekle) fl |= O_APPEND;
    if (a.baglanti_izlenmez) fl |= O_NOFOLLOW;
    // The mode counts only when the file is made, and the process's mask is taken from it: 0666
    // under a mask of 022 gives 0644.
    int fd = ::open(yol.c_str(), fl, static_cast<mode_t>(a.izinler));
    if (fd < 0) return errno_hatasi();
    // Reads of a regular file do not block; the flag is dropped all the same.
    struct stat st {};
    // FIFOs and devices keep O_NONBLOCK. If the status or the flags cannot be read the flag stays
    // as well, and the open still succeeds.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        int f = ::fcntl(fd, F_GETFL);
        if (f >= 0) ::fcntl(fd, F_SETFL, f & ~O_NONBLOCK);
    }
    d = Dosya(fd, yol);
    return std::nullopt;
}

Sonuc gecici_olustur(const fs::path& klasor, std::string_view onek, Dosya& d, fs::path& ad) {
    std::string tmpl = (klasor / (std::string(onek) + "XXXXXX")).string();
    // mkostemp replaces the six X's inside tmpl itself, so the buffer must be writable and holds
    // the real name only afterwards. It makes the file with mode 0600 and never opens one that
    // exists.
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) return errno_hatasi();
    ad = tmpl;
    d = Dosya(fd, ad);
    return std::nullopt;
}

// One read, which may give fewer than n bytes before the end; only 0 means the end. On failure
// okunan keeps its old value.
Sonuc oku(Dosya& d, void* tampon, std::size_t n, std::size_t& okunan) {
    ssize_t r = ::read(fd_of(d), tampon, n);
    if (r < 0) return errno_hatasi();
    okunan = static_cast<std::size_t>(r);
    return std::nullopt;
}

// May take only part of the data, for instance when the disk fills: the caller goes on from
// yazilan.
Sonuc yaz(Dosya& d, const void* veri, std::size_t n, std::size_t& yazilan) {
    ssize_t w = ::write(fd_of(d), veri, n);
    if (w < 0) return errno_hatasi();
    yazilan = static_cast<std::size_t>(w);
    return std::nullopt;
}

Sonuc esitle(Dosya& d) { return ::fsync(fd_of(d)) == 0 ? std::nullopt : errno_hatasi(); }

// Must not be repeated after EINTR: the number may already belong to a file another thread has
// just opened, and a second close would hit that one.
Sonuc kapat(std::intptr_t t) {
    // Interrupted, the descriptor is closed all the same on this system.
    if (::close(static_cast<int>(t)) != 0 && errno != EINTR) return errno_hatasi();
    return std::nullopt;
}

Sonuc durum(const Dosya& d, Durum& s) {
    struct stat st {};
    if (::fstat(fd_of(d), &st) != 0) return errno_hatasi();
    s = durum_of(st);
    return std::nullopt;
}

Sonuc durum(const fs::path& yol, Durum& s, bool baglanti_izle) {
    struct stat st {};
    // For a link whose target is missing, stat fails with ENOENT while lstat succeeds and
    // describes the link.
    if ((baglanti_izle ? ::stat(yol.c_str(), &st) : ::lstat(yol.c_str(), &st)) != 0)
        return errno_hatasi();
    s = durum_of(st);
    return std::nullopt;
}

// Unlike the mode given to ac, this one is set exactly, without the process's mask.
Sonuc izinleri_ver(Dosya& d, unsigned izinler) {
    return ::fchmod(fd_of(d), static_cast<mode_t>(izinler)) == 0 ? std::nullopt : errno_hatasi();
}

Sonuc izinleri_ver(const fs::path& yol, unsigned izinler) {
    return ::chmod(yol.c_str(), static_cast<mode_t>(izinler)) == 0 ? std::nullopt : errno_hatasi();
}

Sonuc sahipligi_ver(Dosya& d, const Durum& s) {
    // Owner and group go in one call, so when the owner may not be changed the group stays as it
    // was too. Changing the owner can clear the set-user-ID and set-group-ID bits, so permissions
    // that hold them have to be given afterwards.
    if (::fchown(fd_of(d), static_cast<uid_t>(s.sahip), static_cast<gid_t>(s.grup)) == 0)
        return std::nullopt;
    // Only root may give a file away: the caller's own stays.
    return errno == EPERM ? std::nullopt : errno_hatasi();
}

Sonuc ad_degistir(const fs::path& eski, const fs::path& yeni) {
    // The name at yeni switches in one step: others see the old file or the new one, never none.
    // If both names are already links to the same file, rename succeeds and leaves both in place.
    return ::rename(eski.c_str(), yeni.c_str()) == 0 ? std::nullopt : errno_hatasi();
}

// Without AT_SYMLINK_FOLLOW the new name would be for the link at eski, not for its file. EPERM is
// given its kind by hand, since tur_of would call it izin and hide that hard links are not to be
// had here.
Sonuc bagla(const fs::path& eski, const fs::path& yeni) {
    if (::linkat(AT_FDCWD, eski.c_str(), AT_FDCWD, yeni.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return std::nullopt;
    // A file system that links not at all, or no more names of this file.
    if (errno == EPERM || errno == EMLINK) return Hata{Tur::desteklenmiyor, errno};
    return errno_hatasi();
}

Sonuc sil(const fs::path& yol) {
    // Removes the name only; the content lives on while another name or an open handle holds it. A
    // folder is refused, on Linux with EISDIR, which becomes klasor.
    return ::unlink(yol.c_str()) == 0 ? std::nullopt : errno_hatasi();
}

Sonuc klasor_olustur(const fs::path& yol, unsigned izinler) {
    return ::mkdir(yol.c_str(), static_cast<mode_t>(izinler)) == 0 ? std::nullopt : errno_hatasi();
}

Sonuc klasor_esitle(const fs::path& yol) {
    // The parent path of a bare name such as "a.txt" is empty and means the working folder, which
    // open knows only as ".".
    int fd = ::open(yol.empty() ? "." : yol.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder this user may not read cannot be synced by it, and a file
    // system that keeps no folder entries to sync says so: nothing to tell.
    if (fd < 0) return errno == EACCES ? std::nullopt : errno_hatasi();
    // errno is saved at once because the close that follows may change it.
    int r = ::fsync(fd), err = errno;
    ::close(fd);
    if (r != 0 && err != EINVAL && err != EROFS) return hata(err);
    return std::nullopt;
}

Sonuc kilitle(Dosya& d) {
    // flock ties the lock to the opening, not to the process: a second ac of the same file in this
    // program is refused as well. It binds only programs that ask for the lock too.
    return ::flock(fd_of(d), LOCK_EX | LOCK_NB) == 0 ? std::nullopt : errno_hatasi();
}

}  // namespace sistem

Sonuc klasore_yazilabilir(const fs::path& yol) {
    // Making a name in a folder takes both rights: write to change its entries, search to reach
    // them.
    return ::access(yol.c_str(), W_OK | X_OK) == 0 ? std::nullopt : errno_hatasi();
}

std::uint64_t surec() { return static_cast<std::uint64_t>(::getpid()); }

unsigned yeni_dosya_izinleri() {
    // The mask can only be read by setting it, so it is put to 0 and restored at once. A mask of
    // 022 gives 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// getrandom may give less than asked or be interrupted, so the loop goes on with the rest. After
// false the buffer may be partly filled; n of 0 is true without a call.
bool rastgele(void* tampon, std::size_t n) {
    auto* p = static_cast<unsigned char*>(tampon);
    while (n > 0) {
        ssize_t r = ::getrandom(p, n, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

void yedek_uuid(unsigned char (&u)[16]) { uuid_generate_random(u); }

std::uint64_t fiziksel_bellek() {
    // sysconf answers -1 for what it does not know, which must not reach the unsigned product.
    // 4194304 pages of 4096 bytes give 17179869184.
    long pages = ::sysconf(_SC_PHYS_PAGES), page = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && page > 0 ? std::uint64_t(pages) * std::uint64_t(page) : 0;
}

std::int64_t simdi_ns() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

fs::path ev_klasoru() {
    // An empty HOME counts as unset; otherwise the home would be an empty path.
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return fs::current_path();
}

fs::path yerel_veri_klasoru() {
    const char* x = std::getenv("XDG_DATA_HOME");
    return x ? fs::path(x) : fs::path();
}

fs::path program_yolu() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

void masaustunde_ac(const fs::path& dosya) {
    // A shell starts the viewer in the background and ends at once; it is
    // waited for here, so that neither lingers as a child of the program.
    // Where there is no xdg-open the shell's complaint goes to /dev/null.
    posix_spawn_file_actions_t eylemler;
    posix_spawn_file_actions_init(&eylemler);
    // Applies to the child only: input from and both outputs to /dev/null, so the viewer writes
    // nothing into the program's terminal.
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&eylemler, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                         0);
    posix_spawnattr_t nitelik;
    posix_spawnattr_init(&nitelik);
    // A session of its own keeps the viewer out of reach of the terminal's signals, such as Ctrl-C
    // meant for the program.
    posix_spawnattr_setflags(&nitelik, POSIX_SPAWN_SETSID);
    // The path travels as the argument $1 and is never part of the script, so spaces, quotes or a
    // $ in a file name are not read by the shell. The word "sh" fills $0.
    char sh[] = "/bin/sh", c[] = "-c", betik[] = "xdg-open \"$1\" &", ad[] = "sh";
    std::string yol = dosya.string();
    char* argv[] = {sh, c, betik, ad, yol.data(), nullptr};
    pid_t kabuk;
    if (posix_spawn(&kabuk, sh, &eylemler, &nitelik, argv, environ) == 0) {
        int durum;
        while (::waitpid(kabuk, &durum, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawnattr_destroy(&nitelik);
    posix_spawn_file_actions_destroy(&eylemler);
}

void* kitaplik_yukle(const fs::path& dosya, std::string& neden) {
    // Clears an older message, so that the one read after a failure belongs to this dlopen.
    dlerror();
    // RTLD_NOW makes a library with unresolved functions fail here, where neden can say so,
    // instead of at the first call into it. RTLD_LOCAL keeps its names from libraries loaded
    // later.
    void* h = ::dlopen(dosya.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* e = dlerror();
        neden = e ? e : dosya.string();
    }
    return h;
}

void* kitaplik_adi(void* kitaplik, const char* ad) { return ::dlsym(kitaplik, ad); }

void kitaplik_birak(void* kitaplik) { ::dlclose(kitaplik); }

namespace {

void hepsini_yaz(int fd, const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        ssize_t w = ::write(fd, s.data() + i, s.size() - i);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        i += static_cast<std::size_t>(w);
    }
}

}  // namespace

// Runs is in a forked child and collects its text through a pipe. The child inherits is and arg
// with the copied memory, so kip is not needed. The parent closes its own write end before
// reading; left open, the pipe would never report its end. Son stays at bitti unless something
// else is set, and cikti keeps what arrived before a cancel or the deadline.
CocukSonucu cocukta_calistir(std::string_view, const std::string& arg,
                             const std::function<std::string(const std::string&)>& is,
                             std::chrono::milliseconds sure, const std::atomic<bool>* iptal) {
    using Son = CocukSonucu::Son;
    CocukSonucu c;
    int boru[2];
    if (::pipe2(boru, O_CLOEXEC) != 0) {
        c.son = Son::baslamadi;
        c.neden = std::strerror(errno);
        return c;
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        c.son = Son::baslamadi;
        c.neden = std::strerror(errno);
        ::close(boru[0]);
        ::close(boru[1]);
        return c;
    }
    // _exit skips the exit handlers and the stream buffers copied from the parent, which would
    // otherwise be written out a second time.
    if (pid == 0) {
        ::close(boru[0]);
        hepsini_yaz(boru[1], is(arg));
        ::_exit(0);  // nothing of the program's own runs in the child
    }
    ::close(boru[1]);
    // The child is waited for in slices, so that the caller can stop it and
    // a piece of work that holds it for ever does not hold the caller.
    const auto son = std::chrono::steady_clock::now() + sure;
    char buf[1 << 16];
    for (;;) {
        // Asked before the deadline, so when both are due the answer is iptal.
        if (iptal && iptal->load()) {
            c.son = Son::iptal;
            break;
        }
        if (std::chrono::steady_clock::now() >= son) {
            c.son = Son::sure;
            break;
        }
        pollfd p{boru[0], POLLIN, 0};
        // Waits at most 50 ms, which bounds how late a cancel is noticed. With sure at 120 ms and
        // a silent child, the rounds end near 50, 100 and 150 ms, and the third is followed by
        // Son::sure.
        int r = ::poll(&p, 1, 50);
        if (r < 0 && errno != EINTR) break;
        if (r <= 0) continue;
        ssize_t n = ::read(boru[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // 0 means the write end is closed, normally because the child has ended.
        if (n <= 0) break;
        c.cikti.append(buf, static_cast<std::size_t>(n));
    }
    ::close(boru[0]);
    // Needed before the wait below, which has no deadline. The number still belongs to this child,
    // since it has not been waited for yet.
    if (c.son != Son::bitti) ::kill(pid, SIGKILL);
    int durum = 0;
    while (::waitpid(pid, &durum, 0) < 0 && errno == EINTR) {
    }
    // A child that crashed closes the pipe as well and so also gives bitti; only its exit status
    // tells the two apart.
    c.basarili = c.son == Son::bitti && WIFEXITED(durum) && WEXITSTATUS(durum) == 0;
    return c;
}

// A forked child needs no mode of its own.
int cocuk_kipi(int, char**) { return -1; }

}  // namespace platform
