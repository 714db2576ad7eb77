// SPDX-License-Identifier: GPL-3.0-or-later
#include <functional>
#include <string>
#include <vector>

#include "support/gui_fixture.h"
#include "ui/main/kopyala.h"
#include "ui/main/satir.h"

namespace rdtest {
namespace {

// Drives the main list with generated pointer and key events and checks the selection, the focus
// row, the context menu and the clipboard afterwards. A test opens a register, takes the row ids,
// turns a row into a y coordinate and sends the gesture; an update runs the handlers before Tk is
// asked for the outcome. Commands that would open other windows are replaced by lambdas that
// record the selection they were called with. The constants are the bits of an event's state field
// for Shift, Control and a held first button.
constexpr int SHIFT = 1, CONTROL = 4, BUTTON1 = 256;

// Fills eleven fields, the last five empty; record(0, "Ali") gets the id id0 and the number 100.
store::Kayit record(int i, std::string ad) {
    return {"id" + std::to_string(i),
            std::to_string(100 + i),
            std::move(ad),
            "9-A",
            "05-03-2024",
            "GEÇ GELME",
            "",
            "",
            "",
            "",
            ""};
}

// Takes the expected text from the program's own formatter, so a comparison with it checks which
// row was copied. The format itself is checked against written-out literals in the copy test.
std::string ui_row_text(const store::Kayit& k) { return ui::pano_metni(k); }

class RowGestures : public MainWindowTest {
  protected:
    void open_rows(int n) {
        std::vector<store::Kayit> rows;
        // Names alternate by position, Ali on the even ones. Seven rows thus hold four Ali at 0,
        // 2, 4 and 6, which the Ctrl+A test counts on.
        for (int i = 0; i < n; ++i) rows.push_back(record(i, i % 2 ? "Ayşe" : "Ali"));
        open_with(register_text(rows));
    }

    tk::Interp& t() { return tcl(); }
    const std::string& tree() { return pencere->tree; }
    std::vector<std::string> items() { return t().items(t().call_obj({tree(), "children", ""})); }
    std::vector<std::string> selection() { return t().items(t().call_obj({tree(), "selection"})); }
    void select(const std::vector<std::string>& rows) {
        // The ids go in as a single list word, so an empty vector clears the selection.
        t().call({tree(), "selection", "set", tk::Obj(tk::list_obj(rows))});
    }
    // The treeview's focus item, from which Shift+click ranges start. It is separate from the
    // keyboard focus below, which names the widget that receives keys.
    std::string focus_row() { return t().call({tree(), "focus"}); }
    std::string keyboard_focus() { return t().call({"focus"}); }

    // The y coordinate of a row's middle, or some pixels below the last row.
    int y_of(const std::string& row) {
        // bbox gives x, y, width and height, so a row at y 40 with height 20 yields 50. A row
        // scrolled out of view has an empty box, and at() throws.
        auto box = t().items(t().call_obj({tree(), "bbox", row}));
        return std::stoi(box.at(1)) + std::stoi(box.at(3)) / 2;
    }
    // Lands 30 pixels under the last row's bottom edge: a row at y 40 with height 20 yields 90.
    // The tests that use it open few rows, so that this point can lie in the empty part of the
    // list.
    int y_below_rows() {
        auto box = t().items(t().call_obj({tree(), "bbox", items().back()}));
        return std::stoi(box.at(1)) + std::stoi(box.at(3)) + 30;
    }

    // Each gesture gets a time far from the previous one, so that two clicks
    // of a test never make a double-click by accident.
    void press(int button, int y, int state = 0, bool fresh_time = true) {
        if (fresh_time) time_ += 5000;
        std::string b = std::to_string(button);
        t().call({"event", "generate", tree(), "<ButtonPress-" + b + ">", "-x", 40, "-y", y,
                  "-state", state, "-time", time_});
        // At a release the state still reports the button as held: 256 for the first button,
        // otherwise 1024, the bit of button 3, which is the other button pressed here.
        t().call({"event", "generate", tree(), "<ButtonRelease-" + b + ">", "-x", 40, "-y", y,
                  "-state", state | (button == 1 ? BUTTON1 : 1024), "-time", time_ + 10});
        t().call({"update"});
    }
    void click(int y, int state = 0) { press(1, y, state); }
    void double_click(int y) {
        // Keeps the two presses close in time. Starting from 100000, the first press is at 105000,
        // its release at 105010 and the second press at 105100, well inside Tk's double-click
        // interval. A fresh time for the second would put them 5 seconds apart.
        press(1, y);
        time_ += 100;
        press(1, y, 0, false);
    }
    void ctrl_a(const std::string& widget, std::string_view keysym = "a") {
        // Key events go to the widget with the keyboard focus, and -force takes it even if the
        // window is not the active one. The update lets the change take effect before the key
        // arrives.
        t().call({"focus", "-force", widget});
        t().call({"update"});
        t().call({"event", "generate", widget, "<KeyPress>", "-keysym", keysym, "-state", CONTROL});
        t().call(
            {"event", "generate", widget, "<KeyRelease>", "-keysym", keysym, "-state", CONTROL});
        t().call({"update"});
    }

    bool menu_posted() {
        // Existence is tested first because ismapped raises an error for a window that does not
        // exist.
        return t().call({"winfo", "exists", ui::BAGLAM_MENUSU}) == "1" &&
               t().call({"winfo", "ismapped", ui::BAGLAM_MENUSU}) == "1";
    }
    void dismiss_menu() {
        t().call({"event", "generate", ui::BAGLAM_MENUSU, "<Escape>"});
        t().call({"update"});
    }
    // Chooses a menu entry with the pointer, as a user would.
    void choose(int index) {
        const std::string& m = ui::BAGLAM_MENUSU;
        // yposition is the top pixel of the entry, and 3 more put the pointer inside it. The
        // motion makes the entry active, and the release then runs the active one.
        int y = std::stoi(t().call({m, "yposition", index})) + 3;
        t().call({"event", "generate", m, "<Motion>", "-x", 10, "-y", y});
        t().call({"event", "generate", m, "<ButtonRelease-1>", "-x", 10, "-y", y});
        t().call({"update"});
    }

    // Clock for the generated events in milliseconds. It must keep growing through a test, or
    // separate clicks could be taken for one double-click.
    int time_ = 100000;
};

TEST_F(RowGestures, ClickSelectsTheRowAloneAndFocusesTheList) {
    open_rows(6);
    auto r = items();
    // Starts from three other rows and the focus in the search entry, so the click has to change
    // both to pass.
    select({r[0], r[2], r[4]});
    t().call({"focus", "-force", pencere->arama_entry});
    click(y_of(r[3]));
    EXPECT_EQ(selection(), (std::vector<std::string>{r[3]}));
    EXPECT_EQ(focus_row(), r[3]);
    EXPECT_EQ(keyboard_focus(), tree());
}

TEST_F(RowGestures, ShiftClickSelectsTheRangeFromTheFocusRow) {
    open_rows(6);
    auto r = items();
    click(y_of(r[4]));
    // The range runs upwards and includes both ends. The focus row stays at 4, so another
    // Shift+click would extend from the same place.
    click(y_of(r[1]), SHIFT);
    EXPECT_EQ(selection(), (std::vector<std::string>{r[1], r[2], r[3], r[4]}));
    EXPECT_EQ(focus_row(), r[4]);
}

TEST_F(RowGestures, ShiftClickWithoutFocusRowSelectsTheRowAlone) {
    open_rows(4);
    auto r = items();
    // Confirms the starting point: a freshly filled list has no focus row, hence no start for a
    // range.
    ASSERT_EQ(focus_row(), "");
    click(y_of(r[2]), SHIFT);
    EXPECT_EQ(selection(), (std::vector<std::string>{r[2]}));
    EXPECT_EQ(focus_row(), r[2]);
}

TEST_F(RowGestures, CtrlClickTogglesTheRowAndKeepsTheOthers) {
    open_rows(6);
    auto r = items();
    t().call({"focus", "-force", pencere->arama_entry});
    click(y_of(r[1]));
    // Three rows picked one by one, then one of them dropped again.
    click(y_of(r[3]), CONTROL);
    click(y_of(r[4]), CONTROL);
    EXPECT_EQ(selection(), (std::vector<std::string>{r[1], r[3], r[4]}));
    EXPECT_EQ(focus_row(), r[4]);
    EXPECT_EQ(keyboard_focus(), tree());
    click(y_of(r[3]), CONTROL);
    EXPECT_EQ(selection(), (std::vector<std::string>{r[1], r[4]}));
    // The focus row moves to the clicked row even when the click has deselected it. That is why
    // the next range is 3 to 5, and row 1, selected until then, drops out.
    EXPECT_EQ(focus_row(), r[3]);
    // Shift+click ranges from the row Ctrl+clicked last.
    click(y_of(r[5]), SHIFT);
    EXPECT_EQ(selection(), (std::vector<std::string>{r[3], r[4], r[5]}));
    // Below the rows nothing changes.
    click(y_below_rows(), CONTROL);
    EXPECT_EQ(selection(), (std::vector<std::string>{r[3], r[4], r[5]}));
}

TEST_F(RowGestures, ClickBelowTheRowsKeepsTheSelection) {
    open_rows(3);
    auto r = items();
    select({r[0], r[2]});
    click(y_below_rows());
    EXPECT_EQ(selection(), (std::vector<std::string>{r[0], r[2]}));
    // A click on the empty area still brings the keyboard to the list, although the selection
    // stays.
    EXPECT_EQ(keyboard_focus(), tree());
}

TEST_F(RowGestures, DoubleClickOpensTheEditorForThatRowAlone) {
    open_rows(5);
    auto r = items();
    std::vector<std::vector<std::string>> edited;
    // Stores the selection at the moment the command runs, which proves that it was already
    // narrowed to the clicked row by then and not just afterwards.
    pencere->komutlar.duzenle = [&] { edited.push_back(selection()); };
    select({r[0], r[1]});
    double_click(y_of(r[3]));
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0], (std::vector<std::string>{r[3]}));
    EXPECT_EQ(selection(), (std::vector<std::string>{r[3]}));

    double_click(y_below_rows());
    // The count stays at 1, so a double-click below the rows did not reach the command.
    EXPECT_EQ(edited.size(), 1u);

    pencere->komutlar.duzenle = nullptr;  // an unset slot is no failure
    double_click(y_of(r[1]));
    EXPECT_EQ(selection(), (std::vector<std::string>{r[1]}));
}

TEST_F(RowGestures, RightClickSelectsTheRowAndPostsTheMenuAtThePointer) {
    open_rows(6);
    auto r = items();
    // Row 3 is outside this selection, so the right-click must replace it and not add to it.
    select({r[0], r[1], r[5]});
    int y = y_of(r[3]);
    press(3, y);
    EXPECT_EQ(selection(), (std::vector<std::string>{r[3]}));
    ASSERT_TRUE(menu_posted());
    const std::string& m = ui::BAGLAM_MENUSU;
    EXPECT_EQ(t().call({"winfo", "parent", m}), ".");
    EXPECT_EQ(t().call({m, "cget", "-tearoff"}), "0");
    // 40 is the x that press uses, measured from the list's left edge; adding the list's screen
    // position gives where the pointer was.
    EXPECT_EQ(t().call({"winfo", "rootx", m}),
              std::to_string(std::stoi(t().call({"winfo", "rootx", tree()})) + 40));
    EXPECT_EQ(t().call({"winfo", "rooty", m}),
              std::to_string(std::stoi(t().call({"winfo", "rooty", tree()})) + y));

    std::vector<std::string> entries;
    // An end index of 6 means seven entries, the separator included. With -tearoff 0 there is no
    // tear-off line to take index 0, so the indexes match the visible order.
    ASSERT_EQ(t().call({m, "index", "end"}), "6");
    for (int i = 0; i <= 6; ++i) {
        std::string type = t().call({m, "type", i});
        // A separator has no -label, and asking for one is an error, so the type is checked first.
        entries.push_back(type == "separator" ? "---" : t().call({m, "entrycget", i, "-label"}));
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"Kaydı Düzenle", "Kaydı Sil", "---",
                                                 "Kopyala (Tüm Satır)", "Seçili Öğrenci Geçmişi",
                                                 "Olay Tipi Grafiği", "Uyarı Sayısı Grafiği"}));
    dismiss_menu();
    EXPECT_FALSE(menu_posted());
    EXPECT_EQ(selection(), (std::vector<std::string>{r[3]}));
}

TEST_F(RowGestures, EveryMenuEntryRunsItsCommandOnTheRightClickedRow) {
    open_rows(4);
    auto r = items();
    std::vector<std::pair<std::string, std::vector<std::string>>> calls;
    auto record_as = [&](std::string name) {
        // The name is copied because the returned lambda outlives the parameter; calls is held by
        // reference and has to live as long as the slots do.
        return [&, name] { calls.emplace_back(name, selection()); };
    };
    pencere->komutlar.duzenle = record_as("duzenle");
    pencere->komutlar.sil = record_as("sil");
    pencere->komutlar.ogrenci_gecmisi = record_as("ogrenci_gecmisi");
    pencere->komutlar.grafik_olay_tipi = record_as("grafik_olay_tipi");
    pencere->komutlar.grafik_uyari_sayisi = record_as("grafik_uyari_sayisi");

    // Index 2 is the separator and 3 the copy entry, which uses no command slot here and has its
    // own test below.
    const std::vector<std::pair<int, std::string>> entries{{0, "duzenle"},
                                                           {1, "sil"},
                                                           {4, "ogrenci_gecmisi"},
                                                           {5, "grafik_olay_tipi"},
                                                           {6, "grafik_uyari_sayisi"}};
    std::string previous_menu_command;
    for (const auto& [index, name] : entries) {
        // The row clicked next is already one of the three selected, and the right-click must
        // still leave it selected alone.
        select({r[0], r[1], r[2]});
        press(3, y_of(r[2]));
        ASSERT_TRUE(menu_posted());
        // A fresh menu at every right-click.
        std::string cmd = t().call({ui::BAGLAM_MENUSU, "entrycget", 0, "-command"});
        EXPECT_NE(cmd, previous_menu_command);
        previous_menu_command = cmd;
        // Cleared in each round, so that the size of 1 below speaks for this entry alone.
        calls.clear();
        choose(index);
        EXPECT_FALSE(menu_posted());
        ASSERT_EQ(calls.size(), 1u) << name;
        EXPECT_EQ(calls[0].first, name);
        EXPECT_EQ(calls[0].second, (std::vector<std::string>{r[2]}));
    }

    pencere->komutlar = ui::Komutlar{};  // unset slots do nothing
    press(3, y_of(r[1]));
    choose(0);
    EXPECT_FALSE(menu_posted());
    EXPECT_EQ(selection(), (std::vector<std::string>{r[1]}));
}

TEST_F(RowGestures, RightClickBelowTheRowsDoesNothing) {
    open_rows(3);
    auto r = items();
    select({r[0], r[2]});
    press(3, y_below_rows());
    EXPECT_FALSE(menu_posted());
    EXPECT_EQ(selection(), (std::vector<std::string>{r[0], r[2]}));
}

TEST_F(RowGestures, CtrlASelectsTheShownRowsAndStopsTheKey) {
    open_rows(7);
    // The filter ignores case here: "ali" keeps the rows 0, 2, 4 and 6 of the seven. Ctrl+A must
    // then select those four and not the hidden ones.
    type_keys(pencere->arama_entry, "ali");
    auto r = items();
    ASSERT_EQ(r.size(), 4u);

    // Bindings that would run after the list's own, were the key not stopped.
    int later = 0;
    std::string probe = t().command([&](const tk::Args&) { ++later; });
    for (const char* tag : {"Treeview", "all"})
        for (const char* ev : {"<Control-a>", "<Control-A>"}) t().bind(tag, ev, probe);

    // With Shift or Caps Lock the same key arrives as keysym A, so both spellings are tried.
    for (std::string_view keysym : {"a", "A"}) {
        select({});
        ctrl_a(tree(), keysym);
        EXPECT_EQ(selection(), r) << keysym;
    }
    EXPECT_EQ(later, 0);

    // In the keyword entry the key selects the entry's text, not the rows.
    select({});
    ctrl_a(pencere->arama_entry);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(t().call({pencere->arama_entry, "selection", "present"}), "1");
    // The selected text runs from 0 to 3, the three letters typed above.
    EXPECT_EQ(t().call({pencere->arama_entry, "index", "sel.first"}), "0");
    EXPECT_EQ(t().call({pencere->arama_entry, "index", "sel.last"}), "3");
    EXPECT_EQ(later, 0);

    // Bindings on Treeview and all belong to the interpreter and not to this window. Left in place
    // they would reach later tests, with a probe that refers to the local counter.
    for (const char* tag : {"Treeview", "all"})
        for (const char* ev : {"<Control-a>", "<Control-A>"}) t().call({"bind", tag, ev, ""});
}

std::string clipboard() { return tcl().call({"clipboard", "get", "-displayof", "."}); }

TEST_F(RowGestures, CopyPutsTheRightClickedRowOnTheClipboard) {
    // The second record has an apostrophe, a line break and an emoji, the third has two fields
    // beyond the usual eleven, and the final line break adds a blank row. That makes four rows in
    // the list.
    open_with(register_text({record(0, "Ali"),
                             {"id1", "7", "Ayşe O'Neil", "9-B", "06-03-2024", "DİĞER",
                              "satır 1\nsatır 2 😀", "Uyarı", "1", "", ""},
                             {"id2", "8", "Can", "10-A", "07-03-2024", "DİĞER", "", "", "", "", "",
                              "fazla 1", "fazla\t2"}}) +
              "\r\n");
    auto r = items();
    ASSERT_EQ(r.size(), 4u);
    // The text looks like a Python tuple: single quotes, but double ones around a value with an
    // apostrophe, and line breaks and tabs written as escapes. Extra fields are included, and the
    // blank row gives an empty text.
    const std::vector<std::pair<std::size_t, std::string>> cases{
        {1,
         "('id1', '7', \"Ayşe O'Neil\", '9-B', '06-03-2024', 'DİĞER', 'satır 1\\nsatır 2 😀', "
         "'Uyarı', '1', '', '')"},
        {2,
         "('id2', '8', 'Can', '10-A', '07-03-2024', 'DİĞER', '', '', '', '', '', 'fazla 1', "
         "'fazla\\t2')"},
        {3, ""},  // the blank line at the end of the file
    };
    for (const auto& [row, expected] : cases) {
        // Selects three rows first, so a copy that ignored the right-click would take row 0 in all
        // the cases.
        select({r[0], r[1], r[2]});
        press(3, y_of(r[row]));
        choose(3);
        EXPECT_EQ(clipboard(), expected) << row;
    }
}

TEST_F(RowGestures, CopyWithoutSelectionLeavesTheClipboard) {
    open_rows(2);
    t().call({"clipboard", "clear"});
    // append adds to what is there, hence the clear before it.
    t().call({"clipboard", "append", "önceki"});
    ui::kopyala(*pencere);
    EXPECT_EQ(clipboard(), "önceki");
    // The first selected row in list order is copied.
    auto r = items();
    select({r[1], r[0]});
    ui::kopyala(*pencere);
    EXPECT_EQ(clipboard(), ui_row_text(record(0, "Ali")));
}

}  // namespace
}  // namespace rdtest
