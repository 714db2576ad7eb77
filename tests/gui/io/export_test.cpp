// SPDX-License-Identifier: GPL-3.0-or-later
// The export through the real main window: the save dialog's settings, the
// exact copy, and the two error boxes.
#include <sys/stat.h>

#include "io_gui_helpers.h"

namespace iotest {
namespace {

using Strings = std::vector<std::string>;
using Export = IoWindowTest;

// The first record holds a line break inside a field and the second stops after five fields, so a
// copy that parsed and rewrote the rows could differ from these bytes.
const std::string REGISTER = rdtest::register_text(
    {{"e-1", "5", "Ali Veli", "9-A", "01-02-2024", "GEÇ GELME", "satır\nsatır", "", "1", "", ""},
     {"e-2", "6", "Ayşe", "9-B", "02-02-2024"}});

TEST_F(Export, SaveDialogThenAnExactCopyOfEveryRecord) {
    open(REGISTER);
    type_keys(pencere->arama_entry, "ay");  // the list shows one record; the copy holds all
    ASSERT_EQ(shown_rows().size(), 1u);
    fs::path to = dir.path() / "disari.csv";
    // The answer is queued before the press because the dialog asks for it while the button's
    // command runs.
    dialogs.answers.push_back(to.string());
    press(".filtre.disa");

    ASSERT_EQ(dialogs.calls.size(), 1u);
    const FileDialogs::Call& d = dialogs.calls[0];
    EXPECT_EQ(d.command, "tk_getSaveFile");
    EXPECT_EQ(d.text("-title"), "Kayıtları Dışa Aktar");
    EXPECT_EQ(d.text("-defaultextension"), ".csv");
    // The name carries the tests' fixed day, 05-03-2024, as year, month and day: 20240305.
    EXPECT_EQ(d.text("-initialfile"), "rudodedi_kayitlari_export_20240305.csv");
    tk::Interp& t = rdtest::tcl();
    std::vector<Strings> types;
    for (const auto& f : t.item_objs(d.options.at("-filetypes"))) types.push_back(t.items(f));
    EXPECT_EQ(types, (std::vector<Strings>{{"CSV Dosyaları", "*.csv"}}));
    EXPECT_EQ(d.options.size(), 4u);  // no parent, no initial folder

    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(rdtest::read_file(to), REGISTER);
    EXPECT_EQ(register_bytes(), REGISTER);
    EXPECT_EQ(shown_rows().size(), 1u);  // the list is as it was
}

TEST_F(Export, CancelledDialogWritesNothing) {
    open(REGISTER);
    // With no answer queued the dialog counts as cancelled.
    press(".filtre.disa");
    EXPECT_EQ(dialogs.calls.size(), 1u);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Export, MissingRegisterIsToldAndNothingIsCreated) {
    open(std::nullopt);
    fs::path to = dir.path() / "disari.csv";
    // A destination is queued here, so a cancelled dialog cannot be the reason why the file is not
    // created.
    dialogs.answers.push_back(to.string());
    press(".filtre.disa");
    ASSERT_EQ(titles(), (Strings{"Hata"}));
    EXPECT_EQ(boxes.shown[0].icon, "error");
    EXPECT_EQ(boxes.shown[0].message, "Kayıt dosyası bulunamadı. Lütfen önce bir kayıt ekleyin.");
    EXPECT_FALSE(fs::exists(to));
    EXPECT_FALSE(fs::exists(depo->DOSYA_ADI));
    EXPECT_FALSE(fs::exists(store::LOG_ISMI));
}

TEST_F(Export, TheRegisterAsDestinationIsRefusedByLinkOrSpelling) {
    open(REGISTER);
    ::chmod(depo->DOSYA_ADI.c_str(), 0640);
    // The link has another name but leads to the register, so comparing path texts would not
    // notice it; the second path below reaches it through "..".
    fs::create_symlink(depo->DOSYA_ADI, dir.path() / "bag.csv");
    struct stat before {};
    ::stat(depo->DOSYA_ADI.c_str(), &before);
    for (const fs::path& to :
         {dir.path() / "bag.csv",
          depo->KULLANICI_BELGE / ".." / depo->KULLANICI_BELGE.filename() / store::DOSYA_ISMI}) {
        // titles() covers every box since the last clear, so the second pass would otherwise see
        // two.
        boxes.shown.clear();
        dialogs.answers.push_back(to.string());
        press(".filtre.disa");
        ASSERT_EQ(titles(), (Strings{"Hata"})) << to;
        // rfind from position 0 matches only at the start; the reason after the prefix is left
        // open.
        EXPECT_EQ(boxes.shown[0].message.rfind("Dışa aktarma sırasında bir hata oluştu: ", 0), 0u)
            << boxes.shown[0].message;
    }
    struct stat after {};
    ::stat(depo->DOSYA_ADI.c_str(), &after);
    EXPECT_EQ(register_bytes(), REGISTER);
    // Equal bytes alone would not reveal a rewrite: a new inode would show a replaced file, and a
    // changed time stamp a write in place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_FALSE(fs::exists(store::LOG_ISMI));
}

}  // namespace
}  // namespace iotest
