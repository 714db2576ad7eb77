// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_helpers.h"

namespace rdtest {
namespace {

using DeleteRecords = FormsTest;

const std::vector<store::Kayit> kayitlar{
    {"a", "1", "Ali"}, {"b", "2", "Burak"}, {"c", "3", "Cem"}, {"b", "4", "Berk"}, {}, {"d"}};

TEST_F(DeleteRecords, NothingSelectedWarns) {
    open(register_text(kayitlar));
    press("sil");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, "warning");
    EXPECT_EQ(boxes.shown[0].title, "Seçim Yok");
    EXPECT_EQ(boxes.shown[0].message, "Lütfen silinecek bir veya birden fazla kayıt seçin.");
    EXPECT_EQ(bytes(), register_text(kayitlar));
}

TEST_F(DeleteRecords, YesDeletesEveryRecordWithASelectedIdEvenHiddenOnes) {
    open(register_text(kayitlar));
    type_keys(pencere->arama_entry, "bu");  // shows Burak alone; Berk shares its id
    ASSERT_EQ(column(0), (std::vector<std::string>{"b"}));
    select_rows({0});
    press("sil");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, "question");
    EXPECT_EQ(boxes.shown[0].title, "Silme Onayı");
    EXPECT_EQ(boxes.shown[0].type, "yesno");
    EXPECT_EQ(boxes.shown[0].message, "Seçili 1 kaydı silmek istediğinizden emin misiniz?");
    EXPECT_EQ(bytes(), register_text({{"a", "1", "Ali"}, {"c", "3", "Cem"}, {}, {"d"}}));
    EXPECT_EQ(column(0), (std::vector<std::string>{"a", "c", "", "d"}));
    EXPECT_EQ(tcl().call({pencere->arama_entry, "get"}), "bu");
}

TEST_F(DeleteRecords, CountsSelectedRowsAndNoChangesNothing) {
    open(register_text(kayitlar));
    select_rows({3, 0, 1});
    boxes.answers = {"no"};
    press("sil");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Seçili 3 kaydı silmek istediğinizden emin misiniz?");
    EXPECT_EQ(bytes(), register_text(kayitlar));
    EXPECT_EQ(tcl().items(tcl().call_obj({pencere->tree, "selection"})).size(), 3u);

    press("sil");  // answered yes
    EXPECT_EQ(bytes(), register_text({{"c", "3", "Cem"}, {}, {"d"}}));
}

TEST_F(DeleteRecords, SelectingEveryRowLeavesTheHeaderAlone) {
    open(register_text({kayitlar[0], kayitlar[1], kayitlar[2], kayitlar[3], kayitlar[5]}));
    tcl().call(
        {pencere->tree, "selection", "set", tcl().call_obj({pencere->tree, "children", ""})});
    press("sil");
    EXPECT_EQ(boxes.shown.at(0).message, "Seçili 5 kaydı silmek istediğinizden emin misiniz?");
    EXPECT_EQ(bytes(), store::baslik_satiri());
    EXPECT_TRUE(shown_rows().empty());
}

TEST_F(DeleteRecords, FailedReadWritesNothing) {
    open(register_text(kayitlar));
    select_rows({0});
    const std::string unreadable = register_text(kayitlar) + "\xc3\x28\r\n";
    write_file(depo->DOSYA_ADI, unreadable);
    press("sil");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].title, "CSV Okuma Hatası");
    EXPECT_EQ(bytes(), unreadable);
    EXPECT_EQ(shown_rows().size(), kayitlar.size());  // the list is left as it was
}

TEST_F(DeleteRecords, ChangesOnDiskAreKept) {
    open(register_text(kayitlar));
    select_rows({0});
    write_file(depo->DOSYA_ADI, register_text({{"a", "1"}, {"yeni", "9"}}));
    press("sil");
    EXPECT_EQ(bytes(), register_text({{"yeni", "9"}}));
}

// One record deleted: the day's backup alone; several: one of their own too,
// holding the register as it was before them.
TEST_F(DeleteRecords, DeletingSeveralKeepsABackupOfItsOwn) {
    open(register_text(kayitlar));
    depo->yedek.saat = [] {
        std::tm t{};
        t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 14, t.tm_min = 3;
        return t;
    };
    select_rows({0});
    press("sil");
    const std::string after_one = bytes();
    EXPECT_EQ(depo->yedek.gunluk_yedekler(),
              (std::vector<std::string>{"rudodedi_kayitlari-2024-03-05.csv"}));
    EXPECT_TRUE(depo->yedek.toplu_yedekler().empty());
    EXPECT_EQ(read_file(depo->yedek.KLASOR / "rudodedi_kayitlari-2024-03-05.csv"),
              register_text(kayitlar));

    select_rows({0, 1});
    press("sil");
    ASSERT_EQ(depo->yedek.toplu_yedekler(),
              (std::vector<std::string>{"rudodedi_kayitlari-2024-03-05-140300.csv"}));
    EXPECT_EQ(read_file(depo->yedek.KLASOR / "rudodedi_kayitlari-2024-03-05-140300.csv"),
              after_one);
    EXPECT_EQ(depo->yedek.gunluk_yedekler().size(), 1u);
    EXPECT_EQ(boxes.shown.size(), 2u);  // the two questions, nothing about backups
}

}  // namespace
}  // namespace rdtest
