// SPDX-License-Identifier: GPL-3.0-or-later
// The boxes shown before the main window is built use the program's fonts,
// as every later box does, not the toolkit's defaults.
#include "app/uygulama.h"
#include "support/gui_fixture.h"
#include "ui/main/yazi_tipleri.h"

namespace rdtest {
namespace {

class StartupBoxes : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fonts of a fresh start, before the program sets its own.
        for (const char* f : {"TkDefaultFont", "TkCaptionFont"})
            tcl().call({"font", "configure", f, "-family", "DejaVu Sans", "-size", 10});
        // Each box records the fonts it is drawn with.
        tcl().call({"rename", "tk_messageBox", "::rd_test_messageBox"});
        tcl().call({"proc", "tk_messageBox", "args",
                    "lappend ::rd_box_fonts [font actual TkCaptionFont -family] "
                    "[font actual TkDefaultFont -family]; return ok"});
        tcl().call({"set", "::rd_box_fonts", ""});
    }
    void TearDown() override {
        tcl().call({"rename", "tk_messageBox", ""});
        tcl().call({"rename", "::rd_test_messageBox", "tk_messageBox"});
        tcl().call({"wm", "deiconify", "."});
        tcl().call({"update"});
    }
    std::vector<std::string> fonts() {
        return tcl().items(tcl().call_obj({"set", "::rd_box_fonts"}));
    }
    const std::vector<std::string> program_fonts{std::string(ui::YAZI_AILESI),
                                                 std::string(ui::YAZI_AILESI)};
};

TEST_F(StartupBoxes, DataFolderBox) {
    app::veri_klasoru_uyarisi(tcl(), "Kayıtlar başka bir klasörde tutuluyor.");
    EXPECT_EQ(fonts(), program_fonts);
}

TEST_F(StartupBoxes, AlreadyOpenBox) {
    TempDir dir;
    RecordingBoxes store_boxes;
    store::Depo first(dir.path(), store_boxes), second(dir.path(), store_boxes);
    ASSERT_TRUE(app::calisma_kilidini_al(tcl(), first));
    EXPECT_FALSE(app::calisma_kilidini_al(tcl(), second));
    EXPECT_EQ(fonts(), program_fonts);
}

}  // namespace
}  // namespace rdtest
