// SPDX-License-Identifier: GPL-3.0-or-later
// The program by keyboard, with real key events: the forms' Tab, Enter and
// Escape, Escape in the other windows, the list's keys; the windows'
// owner and place; one-line rows that stand for their records' true texts.
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/uygulama.h"
#include "support/gui_fixture.h"
#include "ui/forms/form.h"
#include "ui/main/kopyala.h"

namespace rdtest {
namespace {

using Strings = std::vector<std::string>;
// Modifier bits of Tk's -state option for generated key events: Shift is 1 and Control is 4. press
// passes them through unchanged; 0 means no modifier.
constexpr int SHIFT = 1, CONTROL = 4;

// Two line breaks and one tab. A row draws each break as " ⏎ " and the tab as " ⇥ ", so the "\n\t"
// before the last line becomes " ⏎  ⇥ " with two spaces between the signs. The expected rows
// further down depend on this exact text.
const std::string COK_SATIRLI = "Birinci satır\nikinci satır\n\tsekmeli üçüncü";

// Builds a full record of eleven fields; id, number and description vary, the rest is fixed. The
// tests index records by position: 0 id, 1 student number, 2 name, 3 class, 4 date, 5 event type,
// 6 description.
store::Kayit kayit(std::string id, std::string no, std::string aciklama) {
    return {std::move(id),
            std::move(no),
            "Ayşe IŞIK",
            "9-A",
            "05-03-2024",
            "GEÇ GELME",
            std::move(aciklama),
            "UYARI",
            "1",
            "",
            ""};
}

// Opens a three-record register with the program's commands bound, then drives the window through
// Tcl calls. Changes are checked both in the widgets and in the register file read back from disk.
class Keyboard : public MainWindowTest {
  protected:
    void SetUp() override {
        // The first and third records share student number 11, which the history test relies on;
        // the first has the multi-line description. Several tests count from these three records,
        // so adding one here changes their numbers.
        open_with(register_text({kayit("id-1", "11", COK_SATIRLI), kayit("id-2", "22", "tek"),
                                 kayit("id-3", "11", "üç")}));
        // Has to follow open_with, since it works on the window in pencere. The tests start their
        // windows through pencere->komutlar and through keys on the list.
        app::komutlari_bagla(*pencere);
    }

    tk::Interp& t() { return tcl(); }
    Strings items() { return t().items(t().call_obj({pencere->tree, "children", ""})); }
    // Sets the selection and the list's focus item, which a Treeview keeps apart, so the row is in
    // the same state as after a click. The index counts the rows shown now; one out of range
    // throws.
    void select(std::size_t i) {
        t().call({pencere->tree, "selection", "set", items().at(i)});
        t().call({pencere->tree, "focus", items().at(i)});
    }
    // One key pressed and released on a widget that has the focus.
    void press(const std::string& w, std::string_view keysym, int state = 0) {
        // Tk sends key events to the widget that has the focus, whichever widget event generate
        // names. -force takes the focus even when the window manager has given it to another
        // program.
        t().call({"focus", "-force", w});
        // Lets the focus change take effect before the key is sent.
        t().call({"update"});
        t().call({"event", "generate", w, "<KeyPress>", "-keysym", keysym, "-state", state});
        // The press may have closed the key's window.
        if (exists(w))
            t().call({"event", "generate", w, "<KeyRelease>", "-keysym", keysym, "-state", state});
        // Runs what the key left pending, such as redraws and idle callbacks, so that callers can
        // check the result straight away.
        t().call({"update"});
    }
    bool exists(const std::string& w) { return t().call({"winfo", "exists", w}) == "1"; }
    // Looks at the direct children of the main window only; a window nested below another one is
    // not listed.
    Strings toplevels() {
        Strings out;
        for (const auto& w : t().items(t().call_obj({"winfo", "children", "."})))
            if (t().call({"winfo", "class", w}) == "Toplevel") out.push_back(w);
        return out;
    }
    // Compares the toplevels before and after fn and returns the path of the first new one, or an
    // empty text when none appeared. fn has to return while its window is still open, otherwise
    // there is nothing new to find.
    std::string opens(const std::function<void()>& fn) {
        Strings before = toplevels();
        fn();
        t().call({"update"});
        for (const auto& w : toplevels())
            if (std::find(before.begin(), before.end(), w) == before.end()) return w;
        return "";
    }
    // Reads the register from disk, not from the list, so it proves what was saved. The first row
    // is the heading and is dropped: index 0 is the first record.
    std::vector<store::Kayit> file_records() {
        std::vector<store::Kayit> rows = store::csv_coz(read_file(depo->DOSYA_ADI));
        if (!rows.empty()) rows.erase(rows.begin());
        return rows;
    }
    // A Tk text widget keeps a line break of its own at the end; "end-1c" leaves it out, so an
    // untouched description reads as "".
    std::string text_of(const std::string& w) { return t().call({w, "get", "1.0", "end-1c"}); }
    // Gives the record behind a row by its item id, with the true texts instead of the one-line
    // ones drawn in the row.
    store::Kayit satir_kaydi_of(const std::string& item) {
        return ui::satir_kaydi(*pencere, tk::Obj(tk::obj(item)));
    }
};

// ------------------------------------------------------------ the forms

TEST_F(Keyboard, TabAndShiftTabLeaveTheDescriptionCtrlTabTypesATab) {
    std::string top = opens([&] { pencere->komutlar.yeni_kayit(); });
    ASSERT_FALSE(top.empty());
    const std::string aciklama = top + std::string(forms::yol::aciklama);
    press(aciklama, "Tab");
    // The focus goes on to the first warning box, and the empty description shows that Tab typed
    // nothing.
    EXPECT_EQ(t().call({"focus"}), top + std::string(forms::yol::uyarilar[0]));
    EXPECT_EQ(text_of(aciklama), "");
    // Shift+Tab as X gives it (ISO_Left_Tab) and as Tk names it.
    for (auto [sym, state] : {std::pair{"ISO_Left_Tab", SHIFT}, std::pair{"Tab", SHIFT}}) {
        press(aciklama, sym, state);
        EXPECT_EQ(t().call({"focus"}), top + std::string(forms::yol::islem)) << sym;
        EXPECT_EQ(text_of(aciklama), "");
    }
    // With Control the focus is not checked, only that exactly one tab character was typed.
    press(aciklama, "Tab", CONTROL);
    EXPECT_EQ(text_of(aciklama), "\t");
}

TEST_F(Keyboard, EnterInAOneLineEntrySavesEnterInTheDescriptionBreaksTheLine) {
    std::string top = opens([&] { pencere->komutlar.yeni_kayit(); });
    const std::string aciklama = top + std::string(forms::yol::aciklama);
    // Filled in directly, without key events; the number later identifies the saved record in the
    // file.
    t().call({top + std::string(forms::yol::ogrenci_no), "insert", 0, "4242"});
    // Return here must reach the text widget alone. If it also reached the form, the window would
    // save and close, and the next check would fail.
    press(aciklama, "Return");
    EXPECT_TRUE(exists(top));
    EXPECT_EQ(text_of(aciklama), "\n");
    press(top + std::string(forms::yol::sinif), "Return");
    EXPECT_FALSE(exists(top));
    // The three records of the fixture and the new one, which is appended last.
    ASSERT_EQ(file_records().size(), 4u);
    EXPECT_EQ(file_records().back()[1], "4242");

    // The edit window: Enter in the other entry saves its text.
    select(1);
    top = opens([&] { pencere->komutlar.duzenle(); });
    // Setting a combobox from code does not raise <<ComboboxSelected>>, so the event is generated
    // after it, as a choice from the list would do.
    t().call({top + std::string(forms::yol::olay_tipi), "set", forms::DIGER});
    t().call(
        {"event", "generate", top + std::string(forms::yol::olay_tipi), "<<ComboboxSelected>>"});
    const std::string diger = top + std::string(forms::yol::diger_olay_entry);
    t().call({diger, "insert", 0, "Kavga"});
    press(diger, "KP_Enter");
    EXPECT_FALSE(exists(top));
    // Row 1 is the record selected for editing. Its event type is the text typed in the other
    // entry, not the DIGER choice itself.
    EXPECT_EQ(file_records()[1][5], "Kavga");
}

TEST_F(Keyboard, EscapeClosesAFormOnlyWhileNothingInItChanged) {
    // The same steps run on the new and the edit window; the edit window needs a selected record
    // first.
    for (bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edit" : "new");
        if (edit) select(0);
        auto open = [&] {
            return opens(
                [&] { edit ? pencere->komutlar.duzenle() : pencere->komutlar.yeni_kayit(); });
        };
        std::string top = open();
        // Nothing was touched since the window opened, so Escape closes it. This also holds for
        // the edit window, whose fields are filled from the record: prefilled values do not count
        // as changes.
        press(top + std::string(forms::yol::adi_soyadi), "Escape");
        EXPECT_FALSE(exists(top));

        // A changed field, a ticked box, a changed description: the window stays.
        const std::vector<std::function<void(const std::string&)>> changes{
            [&](const std::string& w) { press(w + std::string(forms::yol::sinif), "x"); },
            [&](const std::string& w) {
                // invoke ticks the box as a click does, running its command too.
                t().call({w + std::string(forms::yol::uyarilar[2]), "invoke"});
            },
            [&](const std::string& w) { press(w + std::string(forms::yol::aciklama), "y"); },
        };
        for (const auto& change : changes) {
            top = open();
            change(top);
            press(top + std::string(forms::yol::ogrenci_no), "Escape");
            EXPECT_TRUE(exists(top));
            // Escape has just been refused, so the window is destroyed directly to let the next
            // change start from a fresh form.
            t().call({"destroy", top});
        }
    }
    // No way of closing a form here may save anything, the changed ones included.
    EXPECT_EQ(file_records().size(), 3u);
}

TEST_F(Keyboard, FormsOpenWithTheKeyboardInTheFirstField) {
    select(1);
    for (bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edit" : "new");
        // The program has the keyboard, as when its button was pressed.
        t().call({"focus", "-force", "."});
        std::string top =
            opens([&] { edit ? pencere->komutlar.duzenle() : pencere->komutlar.yeni_kayit(); });
        const std::string no = top + std::string(forms::yol::ogrenci_no);
        EXPECT_EQ(t().call({"focus"}), no);
        // The first key typed goes there.
        t().call({"event", "generate", t().call({"focus"}), "<KeyPress>", "-keysym", "5"});
        t().call({"update"});
        // The edited record has number 22 and the cursor stands behind it, so typing 5 gives
        // "225"; the new form's empty field gives "5".
        EXPECT_EQ(t().call({no, "get"}), edit ? "225" : "5");
        t().call({"destroy", top});
    }
}

TEST_F(Keyboard, EnterOnAFocusedButtonPressesIt) {
    std::string top = opens([&] { pencere->komutlar.yeni_kayit(); });
    auto w = [&](std::string_view name) { return top + std::string(name); };
    t().call({w(forms::yol::ogrenci_no), "insert", 0, "4242"});
    // The date is emptied first, so that finding today's date afterwards shows that the button put
    // it back.
    t().call({w(forms::yol::tarih), "delete", 0, "end"});
    press(w(forms::yol::temizle), "Return");
    EXPECT_EQ(t().call({w(forms::yol::ogrenci_no), "get"}), "");
    EXPECT_EQ(t().call({w(forms::yol::tarih), "get"}), depo->bugun());

    press(w(forms::yol::takvim), "KP_Enter");
    // The calendar is found by its grab: the window holding it must be another one than the form,
    // and must be a toplevel itself.
    std::string takvim = t().call({"grab", "current"});
    ASSERT_NE(takvim, top);
    EXPECT_EQ(t().call({"winfo", "toplevel", takvim}), takvim);
    // The calendar's own buttons too: "Vazgeç" closes it.
    press(takvim + ".butonlar.vazgec", "Return");
    EXPECT_FALSE(exists(takvim));

    // Only the name is filled in by now, as the student number was cleared above; the record is
    // saved all the same.
    t().call({w(forms::yol::adi_soyadi), "insert", 0, "Ali"});
    press(w(forms::yol::kaydet), "KP_Enter");
    EXPECT_FALSE(exists(top));
    ASSERT_EQ(file_records().size(), 4u);
    EXPECT_EQ(file_records().back()[2], "Ali");

    // The date filter's buttons.
    top = opens([&] { pencere->komutlar.tarih_filtre(); });
    // This button puts today's date into the start entry, and the clear button below empties it
    // again before the filter is applied.
    press(top + ".baslangic_al", "Return");
    EXPECT_EQ(t().call({top + ".baslangic_entry", "get"}), store::bugun_metni());
    press(top + ".buton_cercevesi.temizle", "KP_Enter");
    EXPECT_EQ(t().call({top + ".baslangic_entry", "get"}), "");
    press(top + ".buton_cercevesi.uygula", "Return");
    EXPECT_FALSE(exists(top));
}

TEST_F(Keyboard, CtrlASelectsTheWholeTextOfEveryOneLineEntry) {
    std::string form = opens([&] { pencere->komutlar.yeni_kayit(); });
    for (auto box : {forms::yol::olay_tipi, forms::yol::islem}) {
        // Choosing DIGER in both boxes brings the two extra entries into use, so they can be
        // tested with the others.
        t().call({form + std::string(box), "set", forms::DIGER});
        t().call({"event", "generate", form + std::string(box), "<<ComboboxSelected>>"});
    }
    Strings entries;
    for (auto e : {forms::yol::ogrenci_no, forms::yol::adi_soyadi, forms::yol::sinif,
                   forms::yol::tarih, forms::yol::diger_olay_entry, forms::yol::diger_islem_entry})
        entries.push_back(form + std::string(e));
    // The form stays open while the date filter opens, and entries of both windows are pressed in
    // one loop; the form should not hold the grab meanwhile.
    t().call({"grab", "release", form});
    std::string filtre = opens([&] { pencere->komutlar.tarih_filtre(); });
    for (const char* e : {".baslangic_entry", ".bitis_entry"}) entries.push_back(filtre + e);

    for (const auto& e : entries) {
        SCOPED_TRACE(e);
        // The capital letter is the keysym that arrives when Caps Lock is on.
        for (const char* sym : {"a", "A"}) {
            t().call({e, "delete", 0, "end"});
            t().call({e, "insert", 0, "12 Ali"});
            // The cursor is put inside the text, so a selection reaching only from the cursor to
            // one end would be noticed.
            t().call({e, "icursor", 2});
            press(e, sym, CONTROL);
            ASSERT_EQ(t().call({e, "selection", "present"}), "1") << sym;
            EXPECT_EQ(t().call({e, "index", "sel.first"}), "0");
            // sel.last is the index just behind the last selected character, and "12 Ali" has six
            // characters.
            EXPECT_EQ(t().call({e, "index", "sel.last"}), "6");
            EXPECT_EQ(t().call({e, "get"}), "12 Ali");
        }
        // What is typed next replaces it.
        press(e, "x");
        // One x alone remains, so the selection was real and covered all the text.
        EXPECT_EQ(t().call({e, "get"}), "x");
    }
}

TEST_F(Keyboard, EnterInEitherEntryOfTheDateFilterAppliesIt) {
    store::Kayit mart = kayit("id-mart", "31", "");
    mart[4] = "10-03-2024";
    store::Kayit nisan = kayit("id-nisan", "32", "");
    nisan[4] = "10-04-2024";
    // Replaces the file after the window has opened: the list still shows the fixture's records,
    // so the ids checked below can come only from the file as the filter reads it.
    write_file(depo->DOSYA_ADI, register_text({mart, nisan}));
    for (auto [entry, text, sym, shown] :
         {std::tuple{".baslangic_entry", "01.04.2024", "Return", "id-nisan"},
          std::tuple{".bitis_entry", "31-03-2024", "KP_Enter", "id-mart"}}) {
        SCOPED_TRACE(entry);
        std::string top = opens([&] { pencere->komutlar.tarih_filtre(); });
        // One limit is given and the other stays empty, which leaves that side open: from 1 April
        // only the April record remains, up to 31 March only the March one. The start date is
        // written with dots and the end date with hyphens; both are accepted.
        t().call({top + entry, "insert", 0, text});
        press(top + entry, sym);
        EXPECT_FALSE(exists(top));
        EXPECT_EQ(column(0), (Strings{shown}));
    }
    // A text that is no date shows the entry's box and keeps the window.
    std::string top = opens([&] { pencere->komutlar.tarih_filtre(); });
    t().call({top + ".bitis_entry", "insert", 0, "31-02-2024"});
    press(top + ".bitis_entry", "Return");
    EXPECT_TRUE(exists(top));
    // Exactly one box in the whole test, so the two valid dates above raised none.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Hata");
}

// ------------------------------------------------------------ the other windows

TEST_F(Keyboard, EscapeClosesTheDateFilterReportChartAndHistoryWindows) {
    // The history window works on the selected student, so a row is selected before any window
    // opens.
    select(0);
    const std::vector<std::pair<std::string, std::function<void()>>> windows{
        {"date filter", [&] { pencere->komutlar.tarih_filtre(); }},
        {"summary", [&] { pencere->komutlar.rapor(); }},
        {"event type chart", [&] { pencere->komutlar.grafik_olay_tipi(); }},
        {"warning count chart", [&] { pencere->komutlar.grafik_uyari_sayisi(); }},
        {"history", [&] { pencere->komutlar.ogrenci_gecmisi(); }},
    };
    for (const auto& [name, open] : windows) {
        SCOPED_TRACE(name);
        std::string top = opens(open);
        ASSERT_FALSE(top.empty());
        // From a widget inside it, as the focus usually is.
        std::string inner = t().items(t().call_obj({"winfo", "children", top})).at(0);
        press(inner, "Escape");
        EXPECT_FALSE(exists(top));
    }
}

TEST_F(Keyboard, EveryWindowIsTransientForTheMainWindowAndCentredOverIt) {
    tk::Interp& tc = t();
    auto num = [&](const char* what, const std::string& w) {
        return std::stoi(tc.call({"winfo", what, w}));
    };
    // Somewhere off the screen's corner, so that centring is seen.
    tc.call({"wm", "geometry", ".", "+60+40"});
    // The new position has to be applied before the centre is computed from it.
    tc.call({"update"});
    select(0);
    const std::vector<std::pair<std::string, std::function<void()>>> windows{
        {"new record", [&] { pencere->komutlar.yeni_kayit(); }},
        {"edit record", [&] { pencere->komutlar.duzenle(); }},
        {"date filter", [&] { pencere->komutlar.tarih_filtre(); }},
        {"summary", [&] { pencere->komutlar.rapor(); }},
        {"event type chart", [&] { pencere->komutlar.grafik_olay_tipi(); }},
        {"warning count chart", [&] { pencere->komutlar.grafik_uyari_sayisi(); }},
        {"history", [&] { pencere->komutlar.ogrenci_gecmisi(); }},
    };
    // The centre is the left edge plus half the width; a main window at 60 that is 800 wide gives
    // 460. Halving rounds down, hence the tolerance of two pixels below.
    const int cx = num("rootx", ".") + num("width", ".") / 2;
    const int cy = num("rooty", ".") + num("height", ".") / 2;
    for (const auto& [name, open] : windows) {
        SCOPED_TRACE(name);
        std::string top = opens(open);
        ASSERT_FALSE(top.empty());
        EXPECT_EQ(tc.call({"wm", "transient", top}), ".");
        EXPECT_EQ(tc.call({"winfo", "ismapped", top}), "1");
        EXPECT_NEAR(num("rootx", top) + num("width", top) / 2, cx, 2);
        EXPECT_NEAR(num("rooty", top) + num("height", top) / 2, cy, 2);
        // Each window is removed with its grab before the next opens, so that one does not affect
        // the place or input of another.
        tc.call({"grab", "release", top});
        tc.call({"destroy", top});
        tc.call({"update"});
    }
}

// ------------------------------------------------------------ the list

TEST_F(Keyboard, EnterInTheListEditsTheSelectedRecordWithItsTrueText) {
    select(0);
    // The window is opened by the key itself, not through komutlar, so the list's own binding is
    // tested.
    std::string top = opens([&] { press(pencere->tree, "Return"); });
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(t().call({"wm", "title", top}), "KUVRA RUDODEDI - Kayıt Düzenle");
    EXPECT_EQ(text_of(top + std::string(forms::yol::aciklama)), COK_SATIRLI);

    // Saved unchanged, the record keeps its lines.
    t().call({top + std::string(forms::yol::kaydet), "invoke"});
    t().call({"update"});
    // The row on screen holds the one-line text with its signs; had the form been filled from it,
    // those signs would now be in the file.
    EXPECT_EQ(file_records()[0][6], COK_SATIRLI);
}

TEST_F(Keyboard, DeleteKeyAsksWithHayirAsDefaultAndDeletesOnlyOnYes) {
    select(1);
    // Answers are prepared before the key, because the question is asked and answered while press
    // is still running.
    boxes.answers = {"no"};
    press(pencere->tree, "Delete");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Silme Onayı");
    EXPECT_EQ(boxes.shown[0].default_button, "no");
    EXPECT_EQ(file_records().size(), 3u);

    boxes.answers = {"yes"};
    // Selected again, so the second question does not depend on what the refused one left
    // selected.
    select(1);
    press(pencere->tree, "Delete");
    std::vector<store::Kayit> left = file_records();
    // Only the second record is gone, and the other two keep their order.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0][0], "id-1");
    EXPECT_EQ(left[1][0], "id-3");
}

TEST_F(Keyboard, EnterOnTheRealDeleteQuestionDeletesNothing) {
    // Tk's own box instead of the recording one, answered by the Enter key.
    t().call({"proc", "::tk_messageBox", "args", "return [tk::MessageBox {*}$args]"});
    // Sends Return to whichever widget has the focus in the box, or to the box itself if none has;
    // the default button is therefore what answers. With no box there it does nothing.
    std::string enter = t().command([&](const tk::Args&) {
        const std::string box = ".__tk__messagebox";
        if (!exists(box)) return;
        std::string focus = t().call({"focus"});
        t().call(
            {"event", "generate", focus.empty() ? box : focus, "<KeyPress>", "-keysym", "Return"});
    });
    // Scheduled before Delete is pressed: afterwards this code is blocked in press, and only the
    // event loop of the box can run it.
    t().call({"after", 300, enter});
    select(0);
    press(pencere->tree, "Delete");
    EXPECT_FALSE(exists(".__tk__messagebox"));
    EXPECT_EQ(file_records().size(), 3u);
}

TEST_F(Keyboard, CtrlCCopiesTheTrueTextAndTheRowShowsOneLine) {
    select(0);
    // Emptied first, so that an older clipboard text cannot pass for a copied one.
    t().call({"clipboard", "clear"});
    press(pencere->tree, "c", CONTROL);
    const store::Kayit k = kayit("id-1", "11", COK_SATIRLI);
    EXPECT_EQ(t().call({"clipboard", "get"}), ui::pano_metni(k));
    // A backslash followed by an n, not a line break: the copied text writes the description's
    // breaks as these two characters.
    EXPECT_NE(t().call({"clipboard", "get"}).find("\\n"), std::string::npos);
    // The row draws the same record on one line.
    EXPECT_EQ(shown_rows()[0][6], "Birinci satır ⏎ ikinci satır ⏎  ⇥ sekmeli üçüncü");
    // Though the row is drawn on one line, the record it stands for is still equal to the
    // original, breaks and tab included.
    EXPECT_EQ(shown_records()[0], k);

    t().call({"clipboard", "clear"});
    select(2);
    press(pencere->tree, "C", CONTROL);
    EXPECT_EQ(t().call({"clipboard", "get"}), ui::pano_metni(kayit("id-3", "11", "üç")));
}

// A list longer than its window.
class LongList : public Keyboard {
  protected:
    // Replaces the fixture's three records by 300: row i has id "id-i" and student number 1000 +
    // i, so a row number tells which record to expect.
    void SetUp() override {
        std::vector<store::Kayit> rows;
        for (int i = 0; i < 300; ++i)
            rows.push_back(kayit("id-" + std::to_string(i), std::to_string(1000 + i), ""));
        open_with(register_text(rows));
        app::komutlari_bagla(*pencere);
    }
    // bbox gives an empty text for a row that is scrolled out of view; update comes first so that
    // pending scrolling is done.
    bool in_view(const std::string& item) {
        t().call({"update"});
        return !t().call({pencere->tree, "bbox", item}).empty();
    }
    Strings selection() { return t().items(t().call_obj({pencere->tree, "selection"})); }
};

TEST_F(LongList, HomeAndEndGoToTheFirstAndLastRowShown) {
    const std::string& tree = pencere->tree;
    Strings r = items();
    // Starts in the middle, and the keys below alternate between the two ends, so each one has to
    // move the list to pass.
    select(150);
    t().call({tree, "see", r[150]});
    for (auto [sym, state, at] : {std::tuple{"End", 0, 299}, std::tuple{"Home", 0, 0},
                                  std::tuple{"End", CONTROL, 299}, std::tuple{"Home", CONTROL, 0},
                                  std::tuple{"KP_End", 0, 299}, std::tuple{"KP_Home", 0, 0}}) {
        SCOPED_TRACE(std::string(sym) + (state ? " with Ctrl" : ""));
        press(tree, sym, state);
        const std::string& row = r[static_cast<std::size_t>(at)];
        EXPECT_EQ(selection(), (Strings{row}));
        EXPECT_EQ(t().call({tree, "focus"}), row);
        EXPECT_TRUE(in_view(row));
        // The opposite end must be out of view, which shows that the list really scrolled and does
        // not fit its window.
        EXPECT_FALSE(in_view(r[at == 0 ? 299 : 0]));
    }
    // Only the rows shown count: those of a keyword.
    choose_search_field("Öğrenci No");
    // Inserting the text directly leaves the list as it is; the real key "1" that follows
    // completes "101" and sets off the search.
    t().call({pencere->arama_entry, "insert", 0, "10"});
    press(pencere->arama_entry, "1");
    Strings shown = items();
    ASSERT_EQ(shown.size(), 11u);  // 1010 to 1019, and 1101
    press(tree, "End");
    EXPECT_EQ(selection(), (Strings{shown.back()}));
    press(tree, "Home");
    EXPECT_EQ(selection(), (Strings{shown.front()}));
}

TEST_F(LongList, ASavedRecordIsSelectedAndInView) {
    const std::string& tree = pencere->tree;
    std::string top = opens([&] { pencere->komutlar.yeni_kayit(); });
    t().call({top + std::string(forms::yol::adi_soyadi), "insert", 0, "Yeni Öğrenci"});
    t().call({top + std::string(forms::yol::kaydet), "invoke"});
    t().call({"update"});
    ASSERT_FALSE(exists(top));
    Strings r = items();
    ASSERT_EQ(r.size(), 301u);
    EXPECT_EQ(shown_records().back()[2], "Yeni Öğrenci");
    EXPECT_EQ(selection(), (Strings{r.back()}));
    EXPECT_EQ(t().call({tree, "focus"}), r.back());
    // -lastfor names the widget that has the focus within the main window, or would get it, so the
    // check holds even if the window manager has not activated the window.
    EXPECT_EQ(t().call({"focus", "-lastfor", "."}), tree);
    EXPECT_TRUE(in_view(r.back()));

    // An edited record keeps its row, selected and in view, also when the
    // list was scrolled away from it before the save.
    press(tree, "Home");
    select(120);
    t().call({tree, "see", r[120]});
    top = opens([&] { pencere->komutlar.duzenle(); });
    // Scrolls to the top while the form is open, so row 120 is out of view and the save has to
    // bring it back.
    t().call({tree, "yview", "moveto", 0});
    t().call({top + std::string(forms::yol::sinif), "insert", "end", "X"});
    t().call({top + std::string(forms::yol::kaydet), "invoke"});
    t().call({"update"});
    ASSERT_FALSE(exists(top));
    Strings sel = selection();
    ASSERT_EQ(sel.size(), 1u);
    EXPECT_EQ(satir_kaydi_of(sel[0])[0], "id-120");
    EXPECT_EQ(satir_kaydi_of(sel[0])[3], "9-AX");
    // Still at its old place: the changed record was not moved to the end, as a newly added one
    // is.
    EXPECT_EQ(t().call({tree, "index", sel[0]}), "120");
    EXPECT_EQ(t().call({tree, "focus"}), sel[0]);
    EXPECT_TRUE(in_view(sel[0]));
}

TEST_F(Keyboard, F5ShowsEveryRecordOfTheFileAgain) {
    write_file(depo->DOSYA_ADI, register_text({kayit("id-9", "99", "yeni")}));
    // A change to the file alone does not reach the list; it still shows the three old records
    // until F5.
    EXPECT_EQ(items().size(), 3u);
    press(pencere->tree, "F5");
    ASSERT_EQ(shown_records().size(), 1u);
    EXPECT_EQ(shown_records()[0][0], "id-9");
}

TEST_F(Keyboard, TheHistoryShowsOneLineRowsOfTheSelectedStudent) {
    select(0);
    std::string top = opens([&] { pencere->komutlar.ogrenci_gecmisi(); });
    const std::string tree = top + ".tree2";
    Strings rows = t().items(t().call_obj({tree, "children", ""}));
    // id-1 and id-3 have number 11; id-2, with number 22, belongs to another student and is left
    // out.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(t().call({tree, "set", rows[0], "Açıklama"}),
              "Birinci satır ⏎ ikinci satır ⏎  ⇥ sekmeli üçüncü");
}

}  // namespace
}  // namespace rdtest
