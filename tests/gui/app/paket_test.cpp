// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uygulama.h"
#include "support/gui_fixture.h"

namespace rdtest {
namespace {

TEST(Packages, TheWindowsPackagesAreFoundWithoutLoadingThem) {
    tk::Interp& t = tcl();
    EXPECT_EQ(app::eksik_paketler(t, app::GEREKLI_PAKETLER), "");
    // Tcl raises an error when asked for the children of a namespace that does not exist, so the
    // throw shows that the check above did not create Plotchart's.
    EXPECT_THROW(t.call({"namespace", "children", "::Plotchart"}), tk::Error);  // not loaded
}

TEST(UnexpectedErrors, AreLoggedWithTheirTagAndShownInOneBox) {
    TempDir dir;
    MessageBoxes boxes;
    tk::Interp& t = tcl();
    app::beklenmeyen_hatalari_bildir(t);
    std::string bad = t.command([](const tk::Args&) { throw std::runtime_error("liste bozuldu"); });
    // Run from the idle queue, neither error has a calling script that could catch it; one starts
    // as a C++ exception, the other as a plain Tcl error.
    t.call({"after", "idle", bad});
    t.call({"after", "idle", "error {betik hatası}"});
    t.call({"update"});
    // Emptied before the checks, because a failing ASSERT leaves the test at once.
    t.on_failure({});
    ASSERT_EQ(boxes.shown.size(), 2u);
    for (const auto& [box, message] :
         {std::pair{boxes.shown[0], "liste bozuldu"}, std::pair{boxes.shown[1], "betik hatası"}}) {
        EXPECT_EQ(box.icon, "error");
        EXPECT_EQ(box.title, "Beklenmeyen Hata");
        EXPECT_EQ(box.message, message);
    }
    // The line is in the log before its box is shown.
    const std::string son(store::LOG_SATIR_SONU);
    // Only the first line is there yet: the second error is logged after the first box.
    EXPECT_EQ(boxes.shown[0].log_then, "[BEKLENMEYEN HATA] liste bozuldu" + son);
    EXPECT_EQ(read_file(dir.path() / "hata_log.txt"),
              "[BEKLENMEYEN HATA] liste bozuldu" + son + "[BEKLENMEYEN HATA] betik hatası" + son);
}

TEST(Packages, AMissingPackageIsNamed) {
    // Plotchart is found and so stays out of the message; the two missing names keep their order.
    EXPECT_EQ(app::eksik_paketler(tcl(), {"Plotchart", "rudodedi_yok_1", "rudodedi_yok_2"}),
              "Tcl paketleri bulunamadı: rudodedi_yok_1, rudodedi_yok_2 (Debian: tklib, tcllib)");
}

}  // namespace
}  // namespace rdtest
