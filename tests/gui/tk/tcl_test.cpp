// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include "support/gui_fixture.h"
#include "tk/turkce.h"

namespace rdtest {
namespace {

// Checks the C++ layer over Tcl: text conversion, calls made from separate words, handlers written
// in C++, and the queue of events. The samples hold what Tcl treats specially, such as brackets,
// dollar signs and single braces, plus an empty text and one with a zero byte, whose length is
// given because the literal would otherwise end there. The tests work through the interpreter that
// tcl() returns, so those that change lasting state, such as the failure reporter or an armed
// fault, must put it back before they end.
const std::string samples[] = {
    "Işık İŞLEM ğüşöç",
    "😀 emoji 👍🏽 ve 🗑️",
    std::string("a\0b", 3),
    "[exec touch /tmp/rd-x]",
    "$env(HOME) $HOME",
    "{",
    "}",
    "\\",
    "\"",
    "%s%n",
    "a\nb\tc",
    "",
};

TEST(Conversion, RoundTripsEveryText) {
    tk::Interp& t = tcl();
    for (const auto& s : samples) {
        tk::Obj o(tk::obj(s));
        // Reads the text straight back first, then after trips through Tcl, which shows on which
        // side a difference arises.
        EXPECT_EQ(o.text(), s);
        // Through a Tcl variable and a string command, as a widget would.
        EXPECT_EQ(t.call({"set", "::rd_test_v", o}), s);
        EXPECT_EQ(t.call({"string", "range", o, 0, "end"}), s);
    }
}

TEST(Conversion, EmojiAreCharactersToTcl) {
    tk::Interp& t = tcl();
    EXPECT_EQ(t.call({"string", "length", "😀"}), "2");  // one surrogate pair in Tcl 8.6
    EXPECT_EQ(t.call({"string", "toupper", "a😀ı"}), "A😀I");
    // The emoji takes the positions 0 and 1, so x is at 2.
    EXPECT_EQ(t.call({"string", "index", "😀x", 2}), "x");
}

TEST(Conversion, WidgetsKeepTextByteForByte) {
    tk::Interp& t = tcl();
    t.call({"ttk::entry", ".rd_test_entry"});
    t.call({"ttk::treeview", ".rd_test_tree", "-columns", "a"});
    for (const auto& s : samples) {
        t.call({".rd_test_entry", "delete", 0, "end"});
        t.call({".rd_test_entry", "insert", 0, s});
        EXPECT_EQ(t.call({".rd_test_entry", "get"}), s);
        // A list of one element keeps the sample a single column value, even when it is empty or
        // contains blanks.
        std::string item =
            t.call({".rd_test_tree", "insert", "", "end", "-values", tk::Obj(tk::list_obj({s}))});
        EXPECT_EQ(t.items(t.call_obj({".rd_test_tree", "item", item, "-values"})),
                  std::vector<std::string>{s});
    }
    t.call({"destroy", ".rd_test_entry", ".rd_test_tree"});
}

// A list whose text is made with it must read back as the same elements,
// whatever they hold, also once Tk has taken it as an item's values.
TEST(Conversion, ListsWithTheirTextReadBackAsTheirElements) {
    tk::Interp& t = tcl();
    std::vector<std::string> texts(std::begin(samples), std::end(samples));
    // Adds texts that need care inside a list, among them a leading #, a trailing backslash and an
    // unmatched brace. With the 12 samples that makes 26 texts and 676 ordered pairs. Order
    // matters, since Tcl quotes a leading # differently in the first element.
    for (const char* s : {"#x", "a#", "a b", "x;y", "[a]", "$a", "{a}", "a}", "x\\", "\tx", "ok",
                          "Işık", "a\rb", "\"q\""})
        texts.emplace_back(s);
    t.call({"ttk::treeview", ".rd_test_tree", "-columns", "a b"});
    for (const auto& a : texts)
        for (const auto& b : texts) {
            // held owns the two objects while elems has bare pointers to them, so it must outlive
            // the building of the list.
            std::vector<tk::Obj> held{tk::Obj(tk::obj(a)), tk::Obj(tk::obj(b))};
            Tcl_Obj* elems[] = {held[0].get(), held[1].get()};
            tk::ListForm forms[] = {tk::list_form(elems[0]), tk::list_form(elems[1])};
            tk::Obj list(tk::list_with_text(elems, forms, 2));
            const std::vector<std::string> want{a, b};
            // A new object made from the text alone has no ready list inside, so Tcl must parse
            // the string. This tests the text that was supplied with the list.
            tk::Obj reparsed(tk::obj(list.text()));
            EXPECT_EQ(t.items(reparsed), want) << list.text();
            std::string item = t.call({".rd_test_tree", "insert", "", "end", "-values", list});
            EXPECT_EQ(t.items(t.call_obj({".rd_test_tree", "item", item, "-values"})), want);
            EXPECT_EQ(t.call({"lindex", list, 1}), b);
        }
    t.call({"destroy", ".rd_test_tree"});
}

TEST(Dialogs, TkOwnTextsAreTurkish) {
    tk::Interp& t = tcl();
    tk::turkce_diyaloglar(t);
    auto mc = [&](const char* en) {
        // msgcat looks a message up for the namespace it is called from, and Tk's own texts are
        // registered under ::tk. The call is passed as a list, so it needs no quoting.
        return t.call({"namespace", "eval", "::tk", tk::Obj(tk::list_obj({"::msgcat::mc", en}))});
    };
    EXPECT_EQ(mc("&Yes"), "&Evet");
    EXPECT_EQ(mc("&No"), "&Hayır");
    EXPECT_EQ(mc("&OK"), "&Tamam");
    EXPECT_EQ(mc("&Cancel"), "&İptal");
    EXPECT_EQ(mc("File &name:"), "Dosya &adı:");
    // Compares the beginning only, because Tk adds a number such as " #2" when the name is already
    // in use.
    EXPECT_EQ(t.call({"tk", "appname"}).rfind("rudodedi-tests", 0), 0u);
}

TEST(Calls, WordsAreNeverScript) {
    tk::Interp& t = tcl();
    ::unlink("/tmp/rd-x");
    std::vector<std::string> seen;
    std::string cmd = t.command([&](const tk::Args& a) { seen = a; });
    t.call({cmd, "[exec touch /tmp/rd-x]", "$HOME", "{", "\\"});
    EXPECT_EQ(seen, (std::vector<std::string>{"[exec touch /tmp/rd-x]", "$HOME", "{", "\\"}));
    t.call({"set", "::rd_test_v", "[exec touch /tmp/rd-x]"});
    // The file was deleted at the start, so its absence here shows that neither the call nor the
    // variable assignment ran the bracketed command.
    EXPECT_NE(::access("/tmp/rd-x", F_OK), 0);
    EXPECT_THROW(t.call({"no_such_command_here"}), tk::Error);
}

TEST(Handlers, AFailureEndsOnlyThatHandler) {
    tk::Interp& t = tcl();
    int after = 0;
    std::string bad = t.command([](const tk::Args&) { throw std::runtime_error("kötü"); });
    std::string good = t.command([&](const tk::Args&) { ++after; });
    // No reporter is set in this test, and the failure text is expected on stderr.
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(t.call({bad}));
    // Idle callbacks run in the order they were added, so the good one follows the failing one and
    // shows that the queue went on.
    t.call({"after", "idle", bad});
    t.call({"after", "idle", good});
    t.call({"update"});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(after, 1);
    EXPECT_NE(err.find("kötü"), std::string::npos);
}

TEST(Handlers, FailuresAndBackgroundErrorsReachTheReporterOnce) {
    tk::Interp& t = tcl();
    std::vector<std::string> reported;
    t.on_failure([&](std::string_view m) { reported.emplace_back(m); });
    std::string bad = t.command([](const tk::Args&) { throw std::runtime_error("kötü [x] $y"); });
    // Throws something that is not a std::exception and so carries no message; the report then
    // uses the fixed text "bilinmeyen bir hata".
    std::string odd = t.command([](const tk::Args&) { throw 42; });
    t.call({"after", "idle", bad});
    t.call({"after", "idle", odd});
    // An error raised by a Tcl script with no C++ handler involved; it reaches the same reporter
    // as a background error.
    t.call({"after", "idle", "error {arka plan hatası}"});
    t.call({"update"});
    // A failure while the reporter runs goes to stderr, not into a second report.
    std::string nested = t.command([&](const tk::Args&) { throw std::runtime_error("iç"); });
    t.on_failure([&](std::string_view m) {
        reported.emplace_back(m);
        // nested throws while the report of bad is still being made. Its text must not show up in
        // reported, which ends with the fourth entry, from bad.
        t.call({nested});
    });
    testing::internal::CaptureStderr();
    t.call({bad});
    std::string err = testing::internal::GetCapturedStderr();
    // The reporter refers to locals of this test, so it is removed before they go out of scope.
    t.on_failure({});
    EXPECT_EQ(reported, (std::vector<std::string>{"kötü [x] $y", "bilinmeyen bir hata",
                                                  "arka plan hatası", "kötü [x] $y"}));
    EXPECT_NE(err.find("iç"), std::string::npos) << err;
}

TEST(Handlers, OwnedCommandsGoWithTheirWindow) {
    tk::Interp& t = tcl();
    auto state = std::make_shared<int>(0);
    std::weak_ptr<int> watch = state;
    t.call({"toplevel", ".rd_test_top"});
    std::string cmd = t.command([state](const tk::Args&) { ++*state; }, ".rd_test_top");
    // From here the handler holds the last reference, so watch expires exactly when the handler
    // itself is destroyed.
    state.reset();
    t.call({cmd});
    EXPECT_FALSE(watch.expired());
    t.call({"destroy", ".rd_test_top"});
    EXPECT_TRUE(watch.expired());
    EXPECT_THROW(t.call({cmd}), tk::Error);
}

TEST(Handlers, AHandlerMayDestroyItsOwnWindow) {
    tk::Interp& t = tcl();
    bool ran_to_end = false;
    t.call({"toplevel", ".rd_test_self"});
    std::string cmd = t.command(
        [&t, &ran_to_end, held = std::make_shared<std::string>("state")](const tk::Args&) {
            // Destroying the window releases the command that is running. The captured string is
            // read on the next line, so the handler's state has to last until it returns.
            t.call({"destroy", ".rd_test_self"});
            ran_to_end = *held == "state";
        },
        ".rd_test_self");
    t.call({cmd});
    EXPECT_TRUE(ran_to_end);
}

// During a long task the windows redraw and idle work runs, but the user's
// keys and clicks meanwhile are dropped rather than handled afterwards.
// The hook the fault-injection tests use: the k-th call fails before Tcl
// runs it, whichever way it is made, and only that one.
TEST(Calls, TheArmedCallFailsAloneAndIsNotRun) {
    tk::Interp& t = tcl();
    t.call({"set", "::sayac", 0});
    const tk::Obj incr(tk::list_obj({"incr", "::sayac"}));
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        t.call({"set", "::sayac", 0});
        // Arms the k-th call from here and starts the count. The counter variable is reset before
        // this, because that reset is a call as well.
        t.fail_call(static_cast<std::uint64_t>(k));
        int failed_at = 0;
        // Goes through the four ways of making a call: call, call_obj, call_objv and item_objs.
        // The first three increment the variable, while item_objs just splits the list into its
        // words.
        for (int i = 1; i <= 4; ++i) try {
                if (i == 1) t.call({"incr", "::sayac"});
                if (i == 2) t.call_obj({"incr", "::sayac"});
                if (i == 3) {
                    const tk::Obj w0(tk::obj("incr")), w1(tk::obj("::sayac"));
                    Tcl_Obj* objv[] = {w0.get(), w1.get()};
                    t.call_objv(2, objv);
                }
                if (i == 4) t.item_objs(incr);
            } catch (const tk::Error&) {
                // failed_at is still 0 at the first failure, so a second one in the same round
                // would be noticed.
                EXPECT_EQ(failed_at, 0);
                failed_at = i;
            }
        EXPECT_TRUE(t.call_failed());
        EXPECT_EQ(failed_at, k);
        // The failed call is counted too, so the total is 4 for each k.
        EXPECT_EQ(t.calls_counted(), 4u);
        // Disarmed before the variable is read, since reading it goes through call again.
        t.fail_call(0);
        // The failed call did not run: one increment fewer where it was one.
        EXPECT_EQ(t.call({"set", "::sayac"}), k == 4 ? "3" : "2");
    }
    t.call({"set", "::sayac", 0});  // disarmed: nothing fails
    EXPECT_NO_THROW(t.call({"incr", "::sayac"}));
    EXPECT_FALSE(t.call_failed());
}

// A virtual event Tk queued is seen waiting and then still handled.
TEST(Events, AQueuedVirtualEventIsSeenAndNotLost) {
    tk::Interp& t = tcl();
    t.call({"toplevel", ".bekleyen"});
    t.call({"ttk::treeview", ".bekleyen.t"});
    t.call({"pack", ".bekleyen.t"});
    t.call({"update"});
    int handled = 0;
    std::string cmd = t.command([&](const tk::Args&) { ++handled; }, ".bekleyen");
    t.call({"bind", ".bekleyen.t", "<<TreeviewSelect>>", cmd});
    EXPECT_FALSE(t.virtual_event_pending(".bekleyen.t", "TreeviewSelect"));
    t.call({".bekleyen.t", "insert", "", "end", "-id", "x"});
    t.call({".bekleyen.t", "selection", "set", "x"});  // Tk queues the event
    // Puts a second event in the queue, with another name and on the parent window. The checks
    // below mix the two and must find nothing, so both name and window have to match.
    t.call({"event", "generate", ".bekleyen", "<<Baska>>", "-when", "tail"});
    EXPECT_TRUE(t.virtual_event_pending(".bekleyen.t", "TreeviewSelect"));
    EXPECT_FALSE(t.virtual_event_pending(".bekleyen.t", "Baska"));
    EXPECT_FALSE(t.virtual_event_pending(".bekleyen", "TreeviewSelect"));
    EXPECT_TRUE(t.virtual_event_pending(".bekleyen.t", "TreeviewSelect"));  // still there
    EXPECT_EQ(handled, 0);
    t.call({"update"});
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(t.virtual_event_pending(".bekleyen.t", "TreeviewSelect"));
    // Asking about a window that does not exist answers false and raises no error.
    EXPECT_FALSE(t.virtual_event_pending(".yok", "TreeviewSelect"));
    t.call({"destroy", ".bekleyen"});
}

TEST(RedrawPending, DrawsButDropsInput) {
    tk::Interp& t = tcl();
    t.call({"ttk::entry", ".bekleyen"});
    t.call({"pack", ".bekleyen"});
    t.call({"update"});
    t.call({"focus", "-force", ".bekleyen"});
    t.call({"update"});
    bool idle_ran = false;
    t.call({"after", "idle", t.command([&](const tk::Args&) { idle_ran = true; })});
    // With -when tail the key waits in the queue and is not handled at once, so redraw_pending
    // meets it as pending input.
    t.call({"event", "generate", ".bekleyen", "<KeyPress>", "-keysym", "a", "-when", "tail"});
    t.redraw_pending();
    EXPECT_TRUE(idle_ran);
    // Handles whatever is still queued. An entry that is empty after this shows that the key was
    // discarded and not merely postponed.
    t.call({"update"});
    EXPECT_EQ(t.call({".bekleyen", "get"}), "");
    t.call({"destroy", ".bekleyen"});
}

}  // namespace
}  // namespace rdtest
