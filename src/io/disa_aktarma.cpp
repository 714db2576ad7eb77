// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/disa_aktarma.h"

#include "platform/dosya.h"
#include "store/depo.h"
#include "store/dosya.h"

namespace io {
namespace fs = std::filesystem;
namespace {

bool bulunamadi(int kod) { return platform::kod_turu(kod) == platform::Tur::yok; }

// The flag passed to KopyaHatasi tells a missing file apart from other failures.
[[noreturn]] void hata(int err, const fs::path& p) {
    throw KopyaHatasi(bulunamadi(err), store::sistem_mesaji(err, p));
}

// A destination given through a symbolic link is the file it names.
fs::path gercek_hedef(const fs::path& p) {
    std::error_code ec;
    // Renaming over the link itself would replace it with a plain file. weakly_canonical also
    // resolves a link whose target does not exist yet; if resolving fails, the path is used as
    // given.
    if (fs::is_symlink(fs::symlink_status(p, ec))) {
        fs::path r = fs::weakly_canonical(p, ec);
        if (!ec) return r;
    }
    return p;
}

}  // namespace

void dosya_kopyala(const fs::path& kaynak, const fs::path& hedef_yolu) {
    platform::Durum ks;
    if (auto h = platform::durum(kaynak, ks)) hata(h->kod, kaynak);
    if (ks.tur == platform::DosyaTuru::klasor) hata(platform::kod::klasor, kaynak);
    const fs::path hedef = gercek_hedef(hedef_yolu);
    platform::Durum hs;
    // Matching device and inode catch the same file under another spelling or a hard link. A
    // destination whose status cannot be read, such as a new one, skips the comparison.
    if (!platform::durum(hedef, hs) && hs.aygit == ks.aygit && hs.inode == ks.inode)
        throw KopyaHatasi(false, "Kaynak ve hedef aynı dosya: '" + hedef_yolu.string() + "'");
    try {
        // Written beside the destination and renamed into place, as the
        // register itself is.
        store::guvenli_yaz(hedef, store::dosyayi_oku(kaynak), store::Yazma::degistir,
                           ks.izinler & 0777);
    } catch (const store::DosyaHatasi& e) {
        throw KopyaHatasi(bulunamadi(e.hata_kodu), e.what());
    }
}

std::string disa_aktarma_dosya_adi(const std::string& bugun) {
    // bugun is DD-MM-YYYY
    std::string ymd =
        bugun.size() == 10 ? bugun.substr(6, 4) + bugun.substr(3, 2) + bugun.substr(0, 2) : bugun;
    // "21-12-2026" gives "rudodedi_kayitlari_export_20261221.csv"; a date of another length goes
    // in as it is.
    return "rudodedi_kayitlari_export_" + ymd + ".csv";
}

}  // namespace io
