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

TEST_F(DeleteRecords, YesDeletesTheSelectedRowsNotEveryRowOfTheirIdentifier) {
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
    EXPECT_EQ(bytes(),
              register_text({{"a", "1", "Ali"}, {"c", "3", "Cem"}, {"b", "4", "Berk"}, {}, {"d"}}));
    EXPECT_EQ(column(0), (std::vector<std::string>{"a", "c", "b", "", "d"}));
    EXPECT_EQ(tcl().call({pencere->arama_entry, "get"}), "bu");
}

// A row copied in a spreadsheet: the same record twice. Either copy goes
// alone, by the row chosen, through the row-level save and the whole
// rewrite alike.
TEST_F(DeleteRecords, OneOfTwoEqualRowsGoesAlone) {
    const std::vector<store::Kayit> twice{
        {"a", "1", "Ali"}, {"b", "2", "Burak"}, {"a", "1", "Ali"}, {"c", "3", "Cem"}};
    for (bool whole : {false, true})
        for (int row : {0, 2}) {
            SCOPED_TRACE(std::string(whole ? "whole rewrite" : "row-level") + ", row " +
                         std::to_string(row));
            // LF line ends are not the register's own form: the whole rewrite.
            std::string text = register_text(twice);
            if (whole) std::erase(text, '\r');
            open(text);
            select_rows({row});
            press("sil");
            std::vector<store::Kayit> left = twice;
            left.erase(left.begin() + row);
            EXPECT_EQ(bytes(), register_text(left));
            EXPECT_EQ(column(0).size(), 3u);
            TearDown();
        }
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
    write_file(depo->DOSYA_ADI, register_text({{"yeni", "9"}, {"a", "1", "Ali"}, {"c", "3"}}));
    press("sil");
    EXPECT_EQ(bytes(), register_text({{"yeni", "9"}, {"c", "3"}}));
    EXPECT_EQ(column(0), (std::vector<std::string>{"yeni", "c"}));
}

// A chosen record changed by another program since the list showed it: the
// user never saw what would go, so nothing goes. One already gone is no loss.
TEST_F(DeleteRecords, AChosenRecordChangedMeanwhileStopsTheDelete) {
    open(register_text(kayitlar));
    select_rows({0, 2});
    const std::string changed = register_text({{"a", "1", "Ali Can"}, {"b", "2", "Burak"}});
    write_file(depo->DOSYA_ADI, changed);
    press("sil");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].title, "Kayıt Değişmiş");
    EXPECT_EQ(bytes(), changed);

    select_rows({1, 2});  // Burak still there, Cem gone
    press("sil");
    EXPECT_EQ(bytes(), register_text({{"a", "1", "Ali Can"}}));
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
