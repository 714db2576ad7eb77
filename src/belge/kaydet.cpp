// SPDX-License-Identifier: GPL-3.0-or-later
#include "belge/kaydet.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "store/dosya.h"

extern char** environ;

namespace belge {
namespace fs = std::filesystem;

std::string gecmis_dosya_adi(std::string_view ogr_no, std::string_view yyyymmdd) {
    std::string ad = "ogrenci_gecmisi_";
    for (unsigned char c : ogr_no) {
        const bool olmaz = c < 0x20 || c == 0x7F || std::strchr("<>:\"/\\|?*", c) != nullptr;
        ad += olmaz ? '_' : static_cast<char>(c);
    }
    if (!ogr_no.empty()) ad += '_';
    return ad + std::string(yyyymmdd) + ".pdf";
}

std::string ozet_dosya_adi(std::string_view yyyymmdd) {
    return "olay_ozeti_" + std::string(yyyymmdd) + ".pdf";
}

std::string gun_damgasi(std::string_view t) {
    if (t.size() != 10) return std::string(t);
    return std::string(t.substr(6, 4)) + std::string(t.substr(3, 2)) + std::string(t.substr(0, 2));
}

fs::path belgeler_klasoru(const fs::path& veri_klasoru, const fs::path& ev) {
    std::error_code ec;
    if (veri_klasoru.filename() == "KUVRA Rudodedi" &&
        veri_klasoru.parent_path().filename() == "Documents" &&
        fs::is_directory(veri_klasoru.parent_path(), ec))
        return veri_klasoru.parent_path();
    if (fs::is_directory(ev / "Documents", ec)) return ev / "Documents";
    return ev;
}

fs::path ev_klasoru() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return fs::current_path();
}

void belgeyi_yaz(const fs::path& hedef, std::string_view bayt) {
    store::guvenli_yaz(hedef, bayt, store::Yazma::degistir);
}

void xdg_open(const fs::path& dosya) {
    // A shell starts the viewer in the background and ends at once; it is
    // waited for here, so that neither lingers as a child of the program.
    // Where there is no xdg-open the shell's complaint goes to /dev/null.
    posix_spawn_file_actions_t eylemler;
    posix_spawn_file_actions_init(&eylemler);
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&eylemler, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                         0);
    posix_spawnattr_t nitelik;
    posix_spawnattr_init(&nitelik);
    posix_spawnattr_setflags(&nitelik, POSIX_SPAWN_SETSID);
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

Acici belge_acici = xdg_open;

}  // namespace belge
