// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/disa_aktarma.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "store/depo.h"
#include "store/dosya.h"

namespace io {
namespace fs = std::filesystem;
namespace {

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
    struct stat ks {};
    if (::stat(kaynak.c_str(), &ks) != 0) hata(errno, kaynak);
    if (S_ISDIR(ks.st_mode)) hata(EISDIR, kaynak);
    const fs::path hedef = gercek_hedef(hedef_yolu);
    struct stat hs {};
    if (::stat(hedef.c_str(), &hs) == 0 && hs.st_dev == ks.st_dev && hs.st_ino == ks.st_ino)
        throw KopyaHatasi(false, "Kaynak ve hedef aynı dosya: '" + hedef_yolu.string() + "'");
    try {
        // Written beside the destination and renamed into place, as the
        // register itself is.
        store::guvenli_yaz(hedef, store::dosyayi_oku(kaynak), store::Yazma::degistir,
                           ks.st_mode & 0777);
    } catch (const store::DosyaHatasi& e) {
        throw KopyaHatasi(e.hata_kodu == ENOENT || e.hata_kodu == ENOTDIR, e.what());
    }
}

std::string disa_aktarma_dosya_adi(const std::string& bugun) {
    // bugun is DD-MM-YYYY
    std::string ymd =
        bugun.size() == 10 ? bugun.substr(6, 4) + bugun.substr(3, 2) + bugun.substr(0, 2) : bugun;
    return "rudodedi_kayitlari_export_" + ymd + ".csv";
}

}  // namespace io
