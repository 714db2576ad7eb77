// SPDX-License-Identifier: GPL-3.0-or-later
// A failure while the main window is filled ends the program after the box
// "Hata". It destroys the main window, so it has a test program of its own.
#include "store/dosya.h"
#include "support/gui_fixture.h"

namespace rdtest {
namespace {

TEST(Startup, FailureWhileFillingShowsHataAndEnds) {
    TempDir dir;
    MessageBoxes boxes;
    fs::path data = store::veri_klasoru_belirle(dir.path() / "home").yol;
    write_file(data / store::DOSYA_ISMI, "ID\r\n\xff\r\n");
    fs::create_directory("hata_log.txt");  // the read failure cannot be logged
    ui::TkKutular kutular(tcl());
    store::Depo depo(data, kutular);
    ui::AnaPencere p{tcl(), depo, {}, {}};
    ui::ana_uygulama(p);  // returns instead of running the event loop

    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].title, "CSV Okuma Hatası");
    EXPECT_EQ(boxes.shown[1].title, "Hata");
    EXPECT_EQ(boxes.shown[1].icon, "error");
    EXPECT_EQ(boxes.shown[1].message,
              "Beklenmeyen bir hata oluştu:\n" +
                  store::sistem_mesaji(EISDIR, fs::absolute("hata_log.txt")));
    EXPECT_THROW(tcl().call({"winfo", "exists", "."}), tk::Error);  // the application is gone
}

}  // namespace
}  // namespace rdtest
