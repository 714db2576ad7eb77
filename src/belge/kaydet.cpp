// SPDX-License-Identifier: GPL-3.0-or-later
#include "belge/kaydet.h"

#include <cstring>

#include "platform/ortam.h"
#include "store/dosya.h"

namespace belge {
namespace fs = std::filesystem;

std::string gecmis_dosya_adi(std::string_view ogr_no, std::string_view yyyymmdd) {
    std::string ad = "ogrenci_gecmisi_";
    for (unsigned char c : ogr_no) {
        // Bytes from 0x80 up pass unchanged, so multi-byte UTF-8 letters stay whole; reading them
        // as unsigned keeps them from falling below 0x20. "12/A" becomes "12_A".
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
    // Only the length is checked. Ten characters are cut by position, so "21-12-2026" gives
    // "2026", "12" and "21"; a text of another length comes back unchanged.
    if (t.size() != 10) return std::string(t);
    return std::string(t.substr(6, 4)) + std::string(t.substr(3, 2)) + std::string(t.substr(0, 2));
}

fs::path belgeler_klasoru(const fs::path& veri_klasoru, const fs::path& ev) {
    std::error_code ec;
    // The folder must also exist. A path ending in a slash has an empty filename and falls through
    // to the home folder's checks.
    if (veri_klasoru.filename() == "KUVRA Rudodedi" &&
        veri_klasoru.parent_path().filename() == "Documents" &&
        fs::is_directory(veri_klasoru.parent_path(), ec))
        return veri_klasoru.parent_path();
    if (fs::is_directory(ev / "Documents", ec)) return ev / "Documents";
    return ev;
}

fs::path ev_klasoru() { return platform::ev_klasoru(); }

void belgeyi_yaz(const fs::path& hedef, std::string_view bayt) {
    store::guvenli_yaz(hedef, bayt, store::Yazma::degistir);
}

void xdg_open(const fs::path& dosya) { platform::masaustunde_ac(dosya); }

Acici belge_acici = xdg_open;

}  // namespace belge
