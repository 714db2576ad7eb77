// SPDX-License-Identifier: GPL-3.0-or-later
// Saves that splice the changed row into the text last read: the bytes are
// the whole rewrite's (the append's for a new record), the other rows keep
// their items, and a file that changed meanwhile or is not in the
// register's own form takes the whole read and rewrite.
#include "form_helpers.h"

namespace rdtest {
namespace {

using RowSave = FormsTest;
using Rows = std::vector<std::string>;

const std::vector<store::Kayit> kayitlar{
    {"a", "1", "Ali Veli", "9-A", "05-03-2024", "GEÇ GELME", "dedi ki \"yarın\"", "UYARI"},
    {"b", "2", "Ayşe, Işık", "9-B"},
    {},
    {"c", "3", "Cem Ali", "10-A", "05-03-2024", "DİĞER", "bir\niki"},
    {"d", "4", "Deniz"}};

std::string rewrite(const std::vector<store::Kayit>& rows) { return register_text(rows); }

class RowSaveTest : public RowSave {
  protected:
    Rows items() { return tcl().items(tcl().call_obj({pencere->tree, "children", ""})); }
    void edit_name(int row, const std::string& name) {
        select_rows({row});
        open_edit();
        tcl().call({w(forms::yol::adi_soyadi), "delete", 0, "end"});
        tcl().call({w(forms::yol::adi_soyadi), "insert", 0, name});
        save();
    }
};

TEST_F(RowSaveTest, EditDeleteAndAppendKeepEveryOtherItem) {
    open(rewrite(kayitlar));
    const Rows all = items();
    type_keys(pencere->arama_entry, "ali");  // a narrowed list: the save shows all again
    ASSERT_EQ(column(0), (Rows{"a", "c"}));

    edit_name(1, "Cem Yeni");
    std::vector<store::Kayit> want = records();
    ASSERT_EQ(want.size(), kayitlar.size());
    EXPECT_EQ(want[3][2], "Cem Yeni");
    EXPECT_EQ(bytes(), rewrite(want));
    EXPECT_EQ(items(), all);  // the edited row too keeps its item
    EXPECT_EQ(shown_records()[3], want[3]);
    EXPECT_FALSE(exists(top));

    select_rows({1, 4});
    press("sil");
    want.erase(want.begin() + 4);
    want.erase(want.begin() + 1);
    EXPECT_EQ(bytes(), rewrite(want));
    EXPECT_EQ(items(), (Rows{all[0], all[2], all[3]}));
    EXPECT_EQ(tcl().call({pencere->tree, "exists", all[1]}), "0");

    const std::string before = bytes();
    open_new();
    tcl().call({w(forms::yol::adi_soyadi), "insert", 0, "Yeni Kayıt"});
    save();
    std::vector<store::Kayit> now = records();
    ASSERT_EQ(now.size(), want.size() + 1);
    EXPECT_EQ(bytes(), before + store::csv_satiri(now.back()));
    Rows shown = items();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ((Rows{shown[0], shown[1], shown[2]}), (Rows{all[0], all[2], all[3]}));
    EXPECT_EQ(shown_records().back(), now.back());
    ASSERT_EQ(boxes.shown.size(), 1u);  // the delete's question alone
    EXPECT_EQ(boxes.shown[0].title, "Silme Onayı");
}

TEST_F(RowSaveTest, FileInAnotherFormIsRewrittenWhole) {
    std::string lf;
    for (char c : rewrite(kayitlar))
        if (c != '\r') lf += c;
    const std::string own = rewrite(kayitlar);
    // LF line ends, no line end after the last row.
    const std::string forms[] = {lf, own.substr(0, own.size() - 2)};
    for (const std::string& text : forms) {
        open(text);
        std::vector<store::Kayit> rows = records();
        edit_name(0, "Başka");
        ASSERT_FALSE(rows.empty());
        rows[0] = records()[0];
        EXPECT_EQ(rows[0][2], "Başka");
        EXPECT_EQ(bytes(), rewrite(rows));
        TearDown();
    }
}

TEST_F(RowSaveTest, ChangesOnDiskSinceTheListReadAreKept) {
    open(rewrite(kayitlar));
    auto changed = kayitlar;
    changed[4][2] = "Deniz Başka";
    changed.push_back({"e", "5", "Eda"});
    write_file(depo->DOSYA_ADI, rewrite(changed));
    edit_name(0, "Ali Yeni");
    auto want = changed;
    want[0] = records()[0];
    EXPECT_EQ(want[0][2], "Ali Yeni");
    EXPECT_EQ(bytes(), rewrite(want));
    EXPECT_EQ(shown_records().size(), want.size());
    EXPECT_EQ(shown_records()[4][2], "Deniz Başka");
}

TEST_F(RowSaveTest, FailedWriteChangesNeitherFileNorList) {
    open(rewrite(kayitlar));
    fs::permissions(depo->DOSYA_ADI, fs::perms::owner_read | fs::perms::group_read);
    const Rows all = items();
    edit_name(0, "Ali Yeni");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Yazma Hatası");
    EXPECT_TRUE(exists(top));  // the window stays with the input
    tcl().call({"destroy", top});

    open_new();
    tcl().call({w(forms::yol::adi_soyadi), "insert", 0, "Yeni"});
    save();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].title, "Kayıt Ekleme Hatası");
    EXPECT_TRUE(exists(top));
    tcl().call({"destroy", top});

    select_rows({0});
    press("sil");
    ASSERT_EQ(boxes.shown.size(), 4u);  // the question, then the failure
    EXPECT_EQ(boxes.shown[3].title, "Yazma Hatası");
    EXPECT_EQ(bytes(), rewrite(kayitlar));
    EXPECT_EQ(items(), all);
    EXPECT_EQ(shown_records()[0], kayitlar[0]);
    fs::permissions(depo->DOSYA_ADI, fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
}  // namespace rdtest
