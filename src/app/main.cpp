// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the toolkit, the data folder, the main window, the event loop.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/uygulama.h"
#include "platform/ortam.h"
#include "store/depo.h"
#include "tk/tcl.h"
#include "tk/turkce.h"
#include "ui/main/ana_pencere.h"

namespace fs = std::filesystem;

namespace {

fs::path program_folder(const char* argv0) {
    std::error_code ec;
    fs::path exe = platform::program_yolu();
    if (exe.empty()) exe = fs::absolute(argv0, ec);
    return exe.parent_path();
}

// The installed icon, for window managers that show one per window.
void set_window_icon(tk::Interp& tcl, const fs::path& bin) {
    fs::path png = bin.parent_path() / "share/icons/hicolor/48x48/apps/rudodedi.png";
    std::error_code ec;
    if (!fs::exists(png, ec)) return;
    try {
        std::string image = tcl.call({"image", "create", "photo", "-file", png.string()});
        tcl.call({"wm", "iconphoto", ".", "-default", image});
    } catch (const tk::Error& e) {
        std::fprintf(stderr, "rudodedi: icon %s: %s\n", png.string().c_str(), e.what());
    }
}

// The toolkit could not start: the reason is added to the log, which keeps
// what it held.
int startup_failed(const std::string& why) {
    if (!app::baslatma_hatasini_logla(why)) std::fprintf(stderr, "rudodedi: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Started again by itself to run a piece of work apart (Windows).
    if (int r = platform::cocuk_kipi(argc, argv); r >= 0) return r;
    std::setlocale(LC_ALL, "");
    std::string error;
    std::unique_ptr<tk::Interp> tcl = tk::Interp::start(argv[0], error);
    if (!tcl) return startup_failed(error);
    if (std::string eksik = app::eksik_paketler(*tcl, app::GEREKLI_PAKETLER); !eksik.empty())
        return startup_failed(eksik);

    app::beklenmeyen_hatalari_bildir(*tcl);
    tk::turkce_diyaloglar(*tcl);
    // Message boxes wide enough for a path on a line of its own; the store
    // breaks longer ones between folders, never inside a name.
    tcl->call({"option", "add", "*Dialog.msg.wrapLength", "6i", "startupFile"});
    set_window_icon(*tcl, program_folder(argv[0]));

    app::Kutular kutular(*tcl);
    const fs::path ev = platform::ev_klasoru();
    const fs::path yerel = platform::yerel_veri_klasoru();
    const std::string yerel_metni = yerel.string();
    const char* xdg = yerel.empty() ? nullptr : yerel_metni.c_str();
    store::VeriKlasoru klasor = store::veri_klasoru_belirle(ev, xdg);
    store::Depo depo(klasor.yol, kutular);
    if (!app::calisma_kilidini_al(*tcl, depo)) return 0;
    tcl->call({"wm", "withdraw", "."});  // the main window is shown once built
    depo.yarim_kalanlari_temizle();      // under the lock: no other window is writing
    app::veri_klasoru_uyarisi(*tcl, klasor.uyari);
    // Records kept in the fall-back folder while Documents did not work.
    if (klasor.uyari.empty())
        depo.yedek_klasordeki_kayitlari_oner(store::yedek_veri_klasoru(ev, xdg));

    ui::AnaPencere pencere{*tcl, depo, {}, {}};
    app::komutlari_bagla(pencere);
    try {
        ui::ana_uygulama(pencere);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rudodedi: %s\n", e.what());
    }
    return 0;
}
