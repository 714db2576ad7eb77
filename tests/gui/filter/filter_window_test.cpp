// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/gui_fixture.h"
#include "ui/filter/aralik.h"
#include "ui/filter/tarih_filtre.h"

namespace rdtest {
namespace {

// Drives the date-range filter window through Tcl as a user would. A test opens the main window on
// a register with open_with, which must come first, then open_filter invokes the main window's
// button and returns the new window's path. The other helpers type, press and read at paths under
// that one. Results are read back from the entries, the list's rows, the current grab and the
// recorded message boxes. Between them the tests cover layout, calendars, taking a day, clearing,
// applying a range and rejecting bad text.
std::string text_of(store::Tarih d) {
    // A date such as 01-03-2024 takes ten characters and a terminator, and snprintf cuts longer
    // output instead of running past the buffer.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.gun, d.ay, d.yil);
    return buf;
}

// 0 for Sunday.
int weekday(int y, int m, int d) {
    static constexpr int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so that a leap day shifts the days from
    // March on and not those ahead of it.
    if (m < 3) y -= 1;
    // For 1 March 2024 the sum is 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 is 5, a Friday.
    // The month is 1 to 12, hence t[m - 1].
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

// Records differ in id and date alone, so a row that comes or goes under a range does so because
// of its date. All of them match the keyword "al" through the name.
store::Kayit dated(std::string id, std::string tarih) {
    return {std::move(id), "1", "Ali", "9-A", std::move(tarih), "DİĞER", "", "", "", "", ""};
}

class FilterWindow : public MainWindowTest {
  protected:
    tk::Interp& t() { return tcl(); }

    // Opens the window from the main window's button, as the user does.
    std::string open_filter() {
        // Set before the invoke below, so that the button runs the filter on this test's own main
        // window.
        pencere->komutlar.tarih_filtre = [this] { filter::tarih_filtre_penceresi(*pencere); };
        t().call({".filtre.tarih", "invoke"});
        // The path is not fixed, as a second opening gets another one, so it is taken from the
        // grab the new window holds. Without a grab the answer would be empty.
        std::string top = t().call({"grab", "current"});
        t().call({"update"});
        return top;
    }
    bool exists(const std::string& w) { return t().call({"winfo", "exists", w}) == "1"; }
    std::string get(const std::string& entry) { return t().call({entry, "get"}); }

    // Sends a press and a release for each character, so bindings on either run as they do for
    // real typing. Text already in the entry is not cleared. The loop goes byte by byte, so it
    // suits ASCII letters, digits and the four characters in the map, not Turkish letters.
    void type_into(const std::string& entry, std::string_view text) {
        // Tk names punctuation keys by word: "1-3" is sent as 1, minus, 3. Letters and digits are
        // their own keysyms.
        static const std::map<char, std::string> names{
            {'-', "minus"}, {'.', "period"}, {'/', "slash"}, {' ', "space"}};
        // Tk delivers key events to the window with the focus, and -force takes it even when the
        // application does not have it.
        t().call({"focus", "-force", entry});
        for (char c : text) {
            auto it = names.find(c);
            std::string keysym = it != names.end() ? it->second : std::string(1, c);
            t().call({"event", "generate", entry, "<KeyPress>", "-keysym", keysym});
            t().call({"event", "generate", entry, "<KeyRelease>", "-keysym", keysym});
        }
        t().call({"update"});
    }
    void press(const std::string& button) {
        t().call({button, "invoke"});
        t().call({"update"});
    }

    // Start and end typed, then "Filtrelemeyi Uygula".
    void apply(const std::string& top, std::string_view bas, std::string_view bit) {
        type_into(top + ".baslangic_entry", bas);
        type_into(top + ".bitis_entry", bit);
        press(top + ".buton_cercevesi.uygula");
    }
};

TEST_F(FilterWindow, BuildsItsGridUnderALocalGrabWithoutTakingFocus) {
    open_with(std::nullopt);
    // The keyword entry holds the focus beforehand, so that a move away from it can be noticed.
    t().call({"focus", "-force", pencere->arama_entry});
    t().call({"update"});
    // The window never moves the focus itself; a window manager may give
    // the new window the focus, as it gives it to any new window.
    std::vector<std::string> focus_calls;
    // An execution trace passes the whole text of the traced command as its first argument, so
    // focus_calls shows which call was made. The trace is removed with the same cmd, before the
    // test asks for the focus itself.
    std::string cmd = t().command([&](const tk::Args& a) { focus_calls.push_back(a.at(0)); });
    t().call({"trace", "add", "execution", "focus", "enter", cmd});
    std::string top = open_filter();
    t().call({"trace", "remove", "execution", "focus", "enter", cmd});
    // rfind with position 0 matches a prefix only, which leaves room for a suffix that differs
    // between openings.
    ASSERT_TRUE(top.rfind(".tarih_filtre", 0) == 0) << top;
    EXPECT_EQ(t().call({"wm", "title", top}), "KUVRA RUDODEDI - Tarihe Göre Filtrele");
    EXPECT_EQ(t().call({"grab", "status", top}), "local");
    EXPECT_EQ(t().call({"winfo", "toplevel", top}), top);
    EXPECT_TRUE(focus_calls.empty()) << focus_calls.front();
    const std::string focus = t().call({"focus"});
    if (focus != pencere->arama_entry) {
        EXPECT_EQ(t().call({"winfo", "toplevel", focus}), top);
    }

    struct Cell {
        std::string name, cls, text;
        std::string row, column, padx, pady, sticky, columnspan;
    };
    const std::vector<Cell> expected{
        {"baslangic_etiket", "TLabel", "1. Başlangıç Tarihi Seçin:", "0", "0", "10", "5", "w", "1"},
        {"cal_baslangic", "Canvas", "", "1", "0", "10", "5", "", "1"},
        {"baslangic_entry", "TEntry", "", "2", "0", "10", "5", "", "1"},
        {"baslangic_al", "TButton", "Tarihi Al", "3", "0", "0", "5", "", "1"},
        {"bitis_etiket", "TLabel", "2. Bitiş Tarihi Seçin:", "0", "1", "10", "5", "w", "1"},
        {"cal_bitis", "Canvas", "", "1", "1", "10", "5", "", "1"},
        {"bitis_entry", "TEntry", "", "2", "1", "10", "5", "", "1"},
        {"bitis_al", "TButton", "Tarihi Al", "3", "1", "0", "5", "", "1"},
        {"buton_cercevesi", "TFrame", "", "4", "0", "0", "15", "", "2"},
    };
    // Children in creation order, which is also the keyboard traversal order.
    std::vector<std::string> children = t().items(t().call_obj({"winfo", "children", top}));
    // Stops the test on a mismatch, because the loop below indexes children by the positions in
    // expected.
    ASSERT_EQ(children.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Cell& c = expected[i];
        const std::string w = top + "." + c.name;
        EXPECT_EQ(children[i], w);
        EXPECT_EQ(t().call({"winfo", "class", w}), c.cls) << w;
        // An empty text means there is none to compare; a canvas, for one, has no -text option to
        // ask for.
        if (!c.text.empty()) {
            EXPECT_EQ(t().call({w, "cget", "-text"}), c.text) << w;
        }
        std::map<std::string, std::string> info;
        auto kv = t().items(t().call_obj({"grid", "info", w}));
        // The answer is a flat list of options and values, so "-row 4 -column 0" becomes
        // info["-row"] = "4" and info["-column"] = "0". The k + 1 bound keeps a list of odd length
        // from being read past its end.
        for (std::size_t k = 0; k + 1 < kv.size(); k += 2) info[kv[k]] = kv[k + 1];
        EXPECT_EQ(info["-row"], c.row) << w;
        EXPECT_EQ(info["-column"], c.column) << w;
        EXPECT_EQ(info["-padx"], c.padx) << w;
        EXPECT_EQ(info["-pady"], c.pady) << w;
        EXPECT_EQ(info["-sticky"], c.sticky) << w;
        EXPECT_EQ(info["-columnspan"], c.columnspan) << w;
    }
    for (const char* e : {".baslangic_entry", ".bitis_entry"}) {
        EXPECT_EQ(t().call({top + e, "cget", "-width"}), "15");
        EXPECT_EQ(get(top + e), "");
    }
    const std::string frame = top + ".buton_cercevesi";
    // Slaves are listed in packing order, which with -side left is also their order from left to
    // right.
    EXPECT_EQ(t().call({"pack", "slaves", frame}), frame + ".uygula " + frame + ".temizle");
    EXPECT_EQ(t().call({frame + ".uygula", "cget", "-text"}), "Filtrelemeyi Uygula");
    EXPECT_EQ(t().call({frame + ".temizle", "cget", "-text"}), "Temizle/Sıfırla");
    for (const char* b : {".uygula", ".temizle"}) {
        auto info = t().items(t().call_obj({"pack", "info", frame + b}));
        std::map<std::string, std::string> m;
        for (std::size_t k = 0; k + 1 < info.size(); k += 2) m[info[k]] = info[k + 1];
        EXPECT_EQ(m["-side"], "left");
        EXPECT_EQ(m["-padx"], "10");
    }

    // Closed by the window manager: the grab goes, nothing else changes; the
    // next opening is a new window.
    t().call({"destroy", top});
    t().call({"update"});
    EXPECT_EQ(t().call({"grab", "current"}), "");
    std::string again = open_filter();
    EXPECT_NE(again, top);
    EXPECT_EQ(get(again + ".baslangic_entry"), "");
}

TEST_F(FilterWindow, CalendarsSpeakTurkishWithHeadingsOverTheirColumns) {
    open_with(std::nullopt);
    std::string top = open_filter();
    const char* names[] = {"Paz", "Pzt", "Sal", "Çar", "Per", "Cum", "Cmt"};
    const char* months[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                            "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    for (const char* c : {".cal_baslangic", ".cal_bitis"}) {
        const std::string cal = top + c;
        int month = std::stoi(t().call({cal, "get", "month"}));
        int year = std::stoi(t().call({cal, "get", "year"}));
        // Headings and days are matched by the x coordinate as Tcl prints it, so a day must stand
        // at exactly the x of its heading.
        std::map<std::string, std::string> heading_at;  // x -> week-day heading
        std::vector<std::string> texts_in_title;
        for (const auto& id : t().items(t().call_obj({cal, "find", "withtag", "title"}))) {
            std::string text = t().call({cal, "itemcget", id, "-text"});
            // The month and year share the "title" tag with the week-day headings and are told
            // apart by their blue fill.
            if (t().call({cal, "itemcget", id, "-fill"}) == "blue") {
                EXPECT_EQ(text, std::string(months[month - 1]) + " " + std::to_string(year));
                continue;
            }
            heading_at[t().items(t().call_obj({cal, "coords", id})).at(0)] = text;
        }
        // Two headings at the same x would fall on one key and leave fewer than seven.
        ASSERT_EQ(heading_at.size(), 7u);
        int days = 0;
        for (const auto& id : t().items(t().call_obj({cal, "find", "withtag", "day"}))) {
            // The "day" tag is also searched for items that are not text, which carry no day
            // number to read.
            if (t().call({cal, "type", id}) != "text") continue;
            int d = std::stoi(t().call({cal, "itemcget", id, "-text"}));
            std::string x = t().items(t().call_obj({cal, "coords", id})).at(0);
            // A day under no heading finds an empty string here and fails too. For 1 March 2024
            // the expected name is names[5], "Cum".
            EXPECT_EQ(heading_at[x], names[weekday(year, month, d)]) << d;
            ++days;
        }
        // No month is shorter than 28 days; without this check a calendar that drew no days would
        // pass.
        EXPECT_GE(days, 28);
    }
}

TEST_F(FilterWindow, TarihiAlTakesTheCalendarsDay) {
    open_with(std::nullopt);
    std::string top = open_filter();
    const std::string entry = top + ".baslangic_entry", cal = top + ".cal_baslangic";

    // Leftover text shows that the button replaces the entry's content instead of adding to it.
    type_into(entry, "yazi 1");
    press(top + ".baslangic_al");
    EXPECT_EQ(get(entry), text_of(store::bugun()));

    // A day picked with the pointer.
    std::string fifteenth;
    for (const auto& id : t().items(t().call_obj({cal, "find", "withtag", "day"})))
        if (t().call({cal, "type", id}) == "text" &&
            t().call({cal, "itemcget", id, "-text"}) == "15")
            fifteenth = id;
    ASSERT_FALSE(fifteenth.empty());
    auto xy = t().items(t().call_obj({cal, "coords", fifteenth}));
    // Canvas coordinates come back as decimal numbers, while the events below are given whole
    // pixels.
    int x = static_cast<int>(std::stod(xy.at(0))), y = static_cast<int>(std::stod(xy.at(1)));
    // The pointer has to move over the item first: a canvas sends button events to the item it
    // holds as current, and motion is what updates that.
    t().call({"event", "generate", cal, "<Motion>", "-x", x, "-y", y});
    t().call({"event", "generate", cal, "<ButtonPress-1>", "-x", x, "-y", y});
    t().call({"event", "generate", cal, "<ButtonRelease-1>", "-x", x, "-y", y});
    t().call({"update"});
    press(top + ".baslangic_al");
    // The calendar still shows today's month, so the picked date differs from today in its day
    // alone. Every month has a 15th.
    store::Tarih d = store::bugun();
    d.gun = 15;
    EXPECT_EQ(get(entry), text_of(d));
    EXPECT_EQ(store::tarih_parse(get(entry)), d);

    // The end's button fills the end's entry only.
    press(top + ".bitis_al");
    EXPECT_EQ(get(top + ".bitis_entry"), text_of(store::bugun()));
    EXPECT_EQ(get(entry), text_of(d));
}

TEST_F(FilterWindow, TemizleEmptiesBothEntriesAndNothingElse) {
    open_with(register_text({dated("a", "01-03-2024"), dated("b", "01-04-2024")}));
    type_into(pencere->arama_entry, "al");
    std::string top = open_filter();
    type_into(top + ".baslangic_entry", "01-03-2024");
    // Not a date, yet no box may appear: clearing does not check what it removes.
    type_into(top + ".bitis_entry", "x");
    press(top + ".buton_cercevesi.temizle");
    EXPECT_EQ(get(top + ".baslangic_entry"), "");
    EXPECT_EQ(get(top + ".bitis_entry"), "");
    EXPECT_TRUE(exists(top));
    EXPECT_EQ(get(pencere->arama_entry), "al");
    EXPECT_EQ(column(0), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FilterWindow, ApplyShowsTheRangeEmptiesTheKeywordAndCloses) {
    const std::string today = text_of(store::bugun());
    // "okunmaz" has its year first and "kisa" has no date; both stay in the list under every range
    // below. " 5-3-2024" still reads as 5 March despite its space and missing zeros.
    const std::string content = register_text({
        dated("subat29", "29-02-2024"),
        dated("mart1", "01-03-2024"),
        dated("mart5", " 5-3-2024"),
        dated("mart31", "31-03-2024"),
        dated("nisan1", "01-04-2024"),
        dated("bugun", today),
        dated("gelecek", "01-01-2999"),
        dated("okunmaz", "2024-03-15"),
        {"kisa", "2", "Veli"},
    });
    struct Case {
        const char* bas;
        const char* bit;
        std::vector<std::string> shown;
    };
    // Both ends belong to the range, as "mart1" and "mart31" show. An empty end with a start given
    // stops at today, leaving out "gelecek", but two empty entries show everything. A start after
    // the end is no error and leaves just the records without a readable date.
    const std::vector<Case> cases{
        {"01-03-2024", "31-03-2024", {"mart1", "mart5", "mart31", "okunmaz", "kisa"}},
        {" 1-3-2024 ", "31-03-2024  ", {"mart1", "mart5", "mart31", "okunmaz", "kisa"}},
        // Full stops, slashes and year first give the same range.
        {"01.03.2024", "2024-03-31", {"mart1", "mart5", "mart31", "okunmaz", "kisa"}},
        {"1/3/2024", "31.3.2024", {"mart1", "mart5", "mart31", "okunmaz", "kisa"}},
        {"01-04-2024", "", {"nisan1", "bugun", "okunmaz", "kisa"}},
        {"", "01-03-2024", {"subat29", "mart1", "okunmaz", "kisa"}},
        {"31-03-2024", "01-03-2024", {"okunmaz", "kisa"}},
        {"",
         "",
         {"subat29", "mart1", "mart5", "mart31", "nisan1", "bugun", "gelecek", "okunmaz", "kisa"}},
    };
    for (const Case& c : cases) {
        open_with(content);
        // No record matches "zzz", so rows that appear after applying prove that the keyword no
        // longer filters.
        type_into(pencere->arama_entry, "zzz");
        ASSERT_TRUE(column(0).empty());
        std::string top = open_filter();
        apply(top, c.bas, c.bit);
        EXPECT_EQ(column(0), c.shown) << c.bas << " / " << c.bit;
        EXPECT_EQ(get(pencere->arama_entry), "");
        EXPECT_FALSE(exists(top));
        EXPECT_EQ(t().call({"grab", "current"}), "");
        EXPECT_TRUE(boxes.shown.empty());
        // Closes this case's window so that the next open_with starts afresh. The test framework
        // calls TearDown once more after the body, so it must bear a repeated call.
        TearDown();
    }
}

TEST_F(FilterWindow, RejectedTextsShowTheirEntrysBoxAndKeepTheWindow) {
    open_with(register_text({dated("a", "01-03-2024"), dated("b", "01-04-2024")}));
    type_into(pencere->arama_entry, "al");
    struct Case {
        const char* bas;
        const char* bit;
        std::string_view message;
    };
    // With both texts bad, as in "31-04-2024" and "x", the start's box is the one shown. Year
    // first is accepted with hyphens, as in the test above, but rejected here with slashes or full
    // stops. Days missing from the calendar, such as 29 February 2023, are rejected as well.
    const std::vector<Case> cases{
        {"01-03-24", "", filter::BASLANGIC_HATASI},
        {"01.03.24", "31-03-2024", filter::BASLANGIC_HATASI},
        {"31-04-2024", "x", filter::BASLANGIC_HATASI},
        {"01-03-2024", "2024/03/31", filter::BITIS_HATASI},
        {"2024.03.01", "", filter::BASLANGIC_HATASI},
        {"", "29-02-2023", filter::BITIS_HATASI},
        {"", "01/03/2024 x", filter::BITIS_HATASI},
    };
    std::string top = open_filter();
    for (const Case& c : cases) {
        // One window serves every case and keeps rejected text, so the entries are emptied before
        // the next typing. The recorded boxes are cleared too, making index 0 this case's box.
        press(top + ".buton_cercevesi.temizle");
        boxes.shown.clear();
        apply(top, c.bas, c.bit);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.bas << " / " << c.bit;
        const Kutu& k = boxes.shown[0];
        EXPECT_EQ(k.icon, "error");
        EXPECT_EQ(k.title, "Hata");
        EXPECT_EQ(k.message, c.message);
        EXPECT_EQ(k.parent, ".");
        ASSERT_TRUE(exists(top));
        EXPECT_EQ(get(top + ".baslangic_entry"), c.bas);
        EXPECT_EQ(get(top + ".bitis_entry"), c.bit);
        // The grab must be back on the filter window once the box has been answered, or the main
        // window could be used behind it.
        EXPECT_EQ(t().call({"grab", "current"}), top);
        EXPECT_EQ(get(pencere->arama_entry), "al");
        EXPECT_EQ(column(0), (std::vector<std::string>{"a", "b"}));
    }
}

}  // namespace
}  // namespace rdtest
