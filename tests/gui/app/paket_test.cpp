#include "app/uygulama.h"
#include "support/gui_fixture.h"

namespace rdtest {
namespace {

TEST(Packages, TheWindowsPackagesAreFoundWithoutLoadingThem) {
    tk::Interp& t = tcl();
    EXPECT_EQ(app::eksik_paketler(t, app::GEREKLI_PAKETLER), "");
    EXPECT_THROW(t.call({"namespace", "children", "::Plotchart"}), tk::Error);  // not loaded
}

TEST(Packages, AMissingPackageIsNamed) {
    EXPECT_EQ(app::eksik_paketler(tcl(), {"Plotchart", "rudodedi_yok_1", "rudodedi_yok_2"}),
              "Tcl paketleri bulunamadı: rudodedi_yok_1, rudodedi_yok_2 (Debian: tklib, tcllib)");
}

}  // namespace
}  // namespace rdtest
