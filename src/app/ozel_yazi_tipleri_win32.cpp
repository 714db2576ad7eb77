// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <vector>

#include "app/ozel_yazi_tipleri.h"
#include "app/uygulama.h"

namespace app {
namespace fs = std::filesystem;

namespace {

std::string utf8(const fs::path& p) {
    std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

}  // namespace

fs::path ozel_yazi_klasoru(const fs::path& program_klasoru) {
    return program_klasoru.parent_path() / "share" / "rudodedi" / "fonts";
}

std::string ozel_yazi_tiplerini_yukle(const fs::path& klasor) {
    std::error_code ec;
    std::vector<fs::path> dosyalar;
    for (fs::directory_iterator it(klasor, ec), son; !ec && it != son; it.increment(ec)) {
        std::wstring uzanti = it->path().extension().wstring();
        std::transform(uzanti.begin(), uzanti.end(), uzanti.begin(),
                       [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
        if (uzanti == L".ttf") dosyalar.push_back(it->path());
    }
    if (ec || dosyalar.empty()) return "yazı tipi klasörü okunamadı ya da boş: " + utf8(klasor);
    std::string hatalar;
    for (const auto& f : dosyalar)
        if (AddFontResourceExW(f.c_str(), FR_PRIVATE, nullptr) == 0)
            hatalar += (hatalar.empty() ? "yazı tipi yüklenemedi: " : ", ") + utf8(f.filename());
    return hatalar;
}

namespace {

// Done before main, so before Tk creates its fonts: this file is linked into
// the Windows program alone. A font that cannot be loaded is logged; the
// windows then fall back to the system's fonts.
const bool yuklendi = [] {
    std::wstring yol(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, yol.data(), static_cast<DWORD>(yol.size()));
    if (n == 0 || n >= yol.size()) return false;
    yol.resize(n);
    const std::string hata =
        ozel_yazi_tiplerini_yukle(ozel_yazi_klasoru(fs::path(yol).parent_path()));
    if (!hata.empty()) baslatma_hatasini_logla(hata);
    return hata.empty();
}();

}  // namespace

}  // namespace app
