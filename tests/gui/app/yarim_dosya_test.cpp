// SPDX-License-Identifier: GPL-3.0-or-later
// A register cut off inside a quoted field at start-up: the main window
// shows it as far as it reads, asks what to do, and on "no" refuses every
// change for the run.
#include "support/gui_fixture.h"

namespace rdtest {
namespace {

class TornAtStartUp : public MainWindowTest {};

TEST_F(TornAtStartUp, ShownAsFarAsItReadsAndNothingWrittenUntilTheUserSays) {
    const std::string torn = register_text({{"r-1", "1", "Ali"}}) + "r-2,2,Veli,,,,\"yarım";
    MessageBoxes boxes;
    boxes.answers = {"no"};
    open_with(torn);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, "question");
    EXPECT_EQ(boxes.shown[0].title, "Kayıt Dosyası Yarım Kalmış");
    EXPECT_NE(boxes.shown[0].message.find(store::kutu_yolu(depo->DOSYA_ADI)), std::string::npos);
    EXPECT_EQ(shown_records(),
              (std::vector<store::Kayit>{{"r-1", "1", "Ali"},
                                         {"r-2", "2", "Veli", "", "", "", "yarım"}}));

    EXPECT_FALSE(depo->kayit_ekle_veritabani(new_record("3", "Cem", "", "", "", "")));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].icon, "error");
    EXPECT_EQ(boxes.shown[1].title, "Değişiklik Kaydedilmedi");
    ui::verileri_guncelle(*pencere);
    EXPECT_EQ(boxes.shown.size(), 2u);  // asked once a run
    EXPECT_EQ(read_file(depo->DOSYA_ADI), torn);
}

}  // namespace
}  // namespace rdtest
