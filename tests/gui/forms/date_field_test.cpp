// SPDX-License-Identifier: GPL-3.0-or-later
// The forms' date field, driven by key events: the typed forms, the
// calendar, the refusals and the question, and edits that leave the
// register as it was but for what was changed.
#include "form_helpers.h"

namespace rdtest {
namespace {

namespace yol = forms::yol;
// Tk's -state option is a bit mask, and 4 is the bit for the Control key.
constexpr int CONTROL = 4;

// The blanks around number and name, the free action text and the flag "x" are easy to damage: a
// save that trims or normalises an untouched field shows up when the file is compared byte for
// byte. Index 4 is the date.
const store::Kayit eski{"id-eski",  " 12 ",          "Ali Veli ", "9-A", "01-02-2024", "GEÇ GELME",
                        "bir\niki", "Serbest işlem", "x",         "",    "1"};

class DateField : public FormsTest {
  protected:
    // The store's clock says 15 March 2024, whatever day the test runs on.
    void open_on(const std::optional<std::string>& content) {
        // Some tests open several registers in a loop, and only_box() expects a single box in each
        // round, so boxes of earlier rounds must not be counted.
        boxes.shown.clear();
        open(content);
        // Has to be set before a form is opened, because a new record's date field is filled from
        // this day.
        depo->bugun = [] { return std::string("15-03-2024"); };
    }
    // Selects the whole text of an entry, so that the next key typed replaces it. Key events need
    // the focus, hence the forced focus first.
    void ctrl_a(std::string_view name) {
        tcl().call({"focus", "-force", w(name)});
        for (const char* e : {"<KeyPress>", "<KeyRelease>"})
            tcl().call({"event", "generate", w(name), e, "-keysym", "a", "-state", CONTROL});
        tcl().call({"update"});
    }
    // Enter in an entry: the window may close on the press.
    void enter(std::string_view name) {
        // The path is kept from before the press and tested after it: sending the release to a
        // destroyed window would be a Tcl error.
        const std::string entry = w(name);
        tcl().call({"focus", "-force", entry});
        tcl().call({"event", "generate", entry, "<KeyPress>", "-keysym", "Return"});
        if (exists(entry))
            tcl().call({"event", "generate", entry, "<KeyRelease>", "-keysym", "Return"});
        tcl().call({"update"});
    }
    // What the user does to put a date of their own into the field.
    void retype_date(std::string_view text) {
        // An empty text has no key to send, so the old date stays in the field, selected. A caller
        // that wants the field empty must press BackSpace as well.
        ctrl_a(yol::tarih);
        type(yol::tarih, text);
    }
    // The calendar window the date's button opened.
    std::string open_calendar() {
        click(yol::takvim);
        // The calendar is found through the grab it takes. Had the button opened nothing, the grab
        // would still be the form's, which the first check catches.
        std::string cal = tcl().call({"grab", "current"});
        EXPECT_NE(cal, top);
        EXPECT_EQ(tcl().call({"wm", "title", cal}), "KUVRA RUDODEDI - Tarih Seç");
        return cal;
    }
    // Return and Escape close the calendar on the press, so the release is sent only while the
    // widget still exists.
    void calendar_key(const std::string& cal, std::string_view sym) {
        const std::string c = cal + ".cal";
        tcl().call({"focus", "-force", c});
        tcl().call({"event", "generate", c, "<KeyPress>", "-keysym", sym});
        if (exists(c)) tcl().call({"event", "generate", c, "<KeyRelease>", "-keysym", sym});
        tcl().call({"update"});
    }
    // The size check does not stop the test, so at() is used to throw on an empty list. The
    // reference points into boxes.shown: read it before another box can be shown.
    const Kutu& only_box() {
        EXPECT_EQ(boxes.shown.size(), 1u);
        return boxes.shown.at(0);
    }
};

TEST_F(DateField, NewRecordStartsTodayAndStoresEveryTypedFormInTheRegistersForm) {
    // Day 5 and month 3 differ on purpose: a reader that took the month first would store
    // 03-05-2024. The forms cover missing zeros, three separators, year first and outer blanks.
    for (const char* typed :
         {"05-03-2024", "5-3-2024", "5.3.2024", "05/03/2024", "2024-03-05", " 5.03.2024 "}) {
        SCOPED_TRACE(typed);
        open_on(register_text({}));
        open_new();
        EXPECT_EQ(get(yol::tarih), "15-03-2024");
        // Right after "Sınıfı:", the register's own order.
        EXPECT_NE(tcl().call({"grid", "info", w(yol::tarih_satiri)}).find(" -row 3 "),
                  std::string::npos);
        type(yol::adi_soyadi, "Ali");
        retype_date(typed);
        // The field shows the text as typed; it is turned into the register's form only when the
        // record is saved.
        EXPECT_EQ(get(yol::tarih), typed);
        enter(yol::tarih);
        ASSERT_FALSE(exists(top));
        ASSERT_EQ(records().size(), 1u);
        EXPECT_EQ(records()[0][4], "05-03-2024");
        EXPECT_TRUE(boxes.shown.empty());
        // Called by hand so that the next round starts from a fresh register and window;
        // googletest calls it once more after the test.
        TearDown();
    }
}

TEST_F(DateField, TheCalendarWritesTheChosenDayIntoTheField) {
    open_on(std::nullopt);
    open_new();
    // A record needs a number or a name to be saved; this number serves the save further down.
    type(yol::ogrenci_no, "7");
    // 2024 is a leap year, so one step right from 28 February must give the 29th and not 1 March.
    retype_date("2024-02-28");

    // It opens on the field's day; the arrows move, Enter takes the day.
    std::string cal = open_calendar();
    EXPECT_EQ(tcl().call({cal + ".cal", "get"}), "28-02-2024");
    calendar_key(cal, "Right");
    EXPECT_TRUE(exists(cal));
    // Moving in the calendar leaves the field alone; the text changes only once Enter takes the
    // day.
    EXPECT_EQ(get(yol::tarih), "2024-02-28");
    calendar_key(cal, "Return");
    EXPECT_FALSE(exists(cal));
    EXPECT_EQ(get(yol::tarih), "29-02-2024");
    // The grab must go back to the form, or the form would no longer be modal after a date was
    // chosen.
    EXPECT_EQ(tcl().call({"grab", "current"}), top);
    EXPECT_EQ(tcl().call({"focus", "-lastfor", top}), w(yol::tarih));

    // Escape leaves the field as it was.
    cal = open_calendar();
    calendar_key(cal, "Left");
    calendar_key(cal, "Escape");
    EXPECT_FALSE(exists(cal));
    EXPECT_EQ(get(yol::tarih), "29-02-2024");
    EXPECT_EQ(tcl().call({"grab", "current"}), top);

    // A day clicked with the pointer, on a field that holds no day: the
    // calendar starts on today.
    retype_date("yarın");
    cal = open_calendar();
    const std::string c = cal + ".cal";
    EXPECT_EQ(tcl().call({c, "get"}), "15-03-2024");
    std::string tenth;
    // Items tagged "day" need not be texts, and asking another item type for -text is a Tcl error,
    // so the type is tested first.
    for (const auto& id : tcl().items(tcl().call_obj({c, "find", "withtag", "day"})))
        if (tcl().call({c, "type", id}) == "text" &&
            tcl().call({c, "itemcget", id, "-text"}) == "10")
            tenth = id;
    ASSERT_FALSE(tenth.empty());
    auto xy = tcl().items(tcl().call_obj({c, "coords", tenth}));
    // Canvas coordinates come back as decimals such as "84.0". Using them as window coordinates
    // holds as long as the canvas is not scrolled.
    int x = static_cast<int>(std::stod(xy.at(0))), y = static_cast<int>(std::stod(xy.at(1)));
    // The motion comes before the press so that the canvas has the item under the pointer as its
    // current one.
    tcl().call({"event", "generate", c, "<Motion>", "-x", x, "-y", y});
    tcl().call({"event", "generate", c, "<ButtonPress-1>", "-x", x, "-y", y});
    tcl().call({"event", "generate", c, "<ButtonRelease-1>", "-x", x, "-y", y});
    tcl().call({"update"});
    EXPECT_FALSE(exists(cal));
    EXPECT_EQ(get(yol::tarih), "10-03-2024");

    save();
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0][4], "10-03-2024");
    EXPECT_TRUE(boxes.shown.empty());

    // Closed with the form while it is open, the calendar leaves nothing behind.
    open_new();
    cal = open_calendar();
    tcl().call({"destroy", top});
    tcl().call({"update"});
    EXPECT_EQ(tcl().call({"grab", "current"}), "");
    EXPECT_EQ(tcl().call({"info", "vars", "::rd::takvim*"}), "");
}

TEST_F(DateField, AnUnrealOrEmptiedDayIsRefusedAndTheWindowKeepsItsInput) {
    // One day that does not exist, two kinds of blank field and a year of two digits.
    for (const char* typed : {"31-02-2024", "", "  ", "05-03-24"}) {
        SCOPED_TRACE(std::string("'") + typed + "'");
        open_on(register_text({}));
        open_new();
        type(yol::adi_soyadi, "Ali");
        type(yol::aciklama, "not");
        retype_date(typed);
        // Only the date's selection is left from retype_date("") here; BackSpace removes it.
        if (std::string_view(typed).empty()) press_key(yol::tarih, "BackSpace");
        enter(yol::tarih);
        const Kutu& k = only_box();
        EXPECT_EQ(k.icon, "error");
        EXPECT_EQ(k.title, "Hatalı Tarih");
        for (const char* form : {"05-03-2024", "5.3.2024", "05/03/2024", "2024-03-05"})
            EXPECT_NE(k.message.find(form), std::string::npos) << form;
        ASSERT_TRUE(exists(top));
        EXPECT_EQ(get(yol::tarih), typed);
        EXPECT_EQ(get(yol::adi_soyadi), "Ali");
        EXPECT_EQ(description(), "not");
        EXPECT_EQ(tcl().call({"grab", "current"}), top);
        EXPECT_EQ(bytes(), register_text({}));
        TearDown();
    }

    // The edit window refuses an emptied field too.
    open_on(register_text({eski}));
    select_rows({0});
    open_edit();
    // "x" replaces the selected date and BackSpace removes the "x", which leaves the field empty.
    retype_date("x");
    press_key(yol::tarih, "BackSpace");
    save();
    EXPECT_EQ(only_box().title, "Hatalı Tarih");
    EXPECT_TRUE(exists(top));
    EXPECT_EQ(bytes(), register_text({eski}));
}

TEST_F(DateField, ADayAfterTodayIsSavedOnlyWhenTheUserSaysSo) {
    open_on(std::nullopt);
    open_new();
    type(yol::adi_soyadi, "Ali");
    // One day after the fixture's clock, the nearest date that must raise the question.
    retype_date("16.3.2024");
    boxes.answers = {"no"};
    save();
    const Kutu& k = only_box();
    EXPECT_EQ(k.icon, "question");
    EXPECT_EQ(k.type, "yesno");
    EXPECT_EQ(k.title, "Tarih Kontrolü");
    EXPECT_EQ(k.message, "16-03-2024 bugünden sonra. Bu tarih doğru mu?");
    EXPECT_EQ(k.default_button, "no");
    ASSERT_TRUE(exists(top));
    // The question names the day as 16-03-2024, but a "no" leaves the user's own spelling in the
    // field.
    EXPECT_EQ(get(yol::tarih), "16.3.2024");
    EXPECT_EQ(tcl().call({"focus"}), w(yol::tarih));
    // The test began without a register, so a declined save must not create one.
    EXPECT_FALSE(fs::exists(depo->DOSYA_ADI));

    boxes.answers = {"yes"};
    save();
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_FALSE(exists(top));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0][4], "16-03-2024");

    // Today itself asks nothing.
    open_new();
    type(yol::adi_soyadi, "Veli");
    save();
    // Still the two boxes of the earlier saves: the count is not reset in between.
    EXPECT_EQ(boxes.shown.size(), 2u);
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[1][4], "15-03-2024");
}

TEST_F(DateField, AnEditOfTheDateAloneChangesThatFieldAlone) {
    const store::Kayit sonraki{"id-2", "3", "Can", "", "02-02-2024", "DİĞER", "", "", "", "", ""};
    open_on(register_text({eski, sonraki}));
    select_rows({0});
    open_edit();
    EXPECT_EQ(get(yol::tarih), "01-02-2024");
    retype_date("2024-3-1");
    save();
    ASSERT_FALSE(exists(top));
    // "2024-3-1" becomes "01-03-2024"; the blanks in " 12 " and "Ali Veli " must survive, and so
    // must the record after it.
    store::Kayit beklenen = eski;
    beklenen[4] = "01-03-2024";
    EXPECT_EQ(bytes(), register_text({beklenen, sonraki}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DateField, AnEditLeavesAnUntouchedDateAsStoredWhateverItIs) {
    // Empty, unreadable, in the future, with blanks: each goes back as it was.
    std::vector<store::Kayit> rows;
    // Typed by hand, "" would be refused, "01-01-2999" would raise the question and " 5-3-2024 "
    // would be stored as 05-03-2024. Untouched, none of this may happen.
    for (const char* tarih : {"", "2024/13/45", "bilinmiyor", "01-01-2999", " 5-3-2024 "}) {
        store::Kayit k = eski;
        k[0] = std::string("id-") + std::to_string(rows.size());
        k[4] = tarih;
        rows.push_back(k);
    }
    open_on(register_text(rows));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i][4]);
        select_rows({static_cast<int>(i)});
        open_edit();
        EXPECT_EQ(get(yol::tarih), rows[i][4]);
        save();
        ASSERT_FALSE(exists(top));
        EXPECT_EQ(bytes(), register_text(rows));

        // Another field changed: the date still stays as stored.
        select_rows({static_cast<int>(i)});
        open_edit();
        type(yol::sinif, "B");
        save();
        ASSERT_FALSE(exists(top));
        // "B" lands after the stored "9-A". The expected rows keep the change, because later
        // rounds compare the whole file again.
        rows[i][3] = "9-AB";
        EXPECT_EQ(bytes(), register_text(rows));
    }
    // Covers both saves of all five rows: no refusal and no question about the future date.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DateField, TemizleSetsTodaysDate) {
    open_on(std::nullopt);
    open_new();
    retype_date("01-01-2020");
    clear();
    EXPECT_EQ(get(yol::tarih), "15-03-2024");
}

}  // namespace
}  // namespace rdtest
