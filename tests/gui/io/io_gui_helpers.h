// SPDX-License-Identifier: GPL-3.0-or-later
// GUI helpers of the import and export tests: stand-ins for Tk's file
// dialogs, and the main window with the import and export buttons wired.
#pragma once

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/gui_fixture.h"
#include "support/io_test_helpers.h"
#include "ui/io/aktarim.h"
#include "ui/io/eslestirme.h"

namespace iotest {

// Replaces tk_getOpenFile and tk_getSaveFile while it lives: every call is
// recorded and answered from `answers` (then the empty text: cancelled).
class FileDialogs {
  public:
    struct Call {
        std::string command;
        std::map<std::string, tk::Obj> options;
        bool has(const std::string& o) const { return options.count(o) > 0; }
        std::string text(const std::string& o) const {
            auto it = options.find(o);
            return it == options.end() ? std::string() : it->second.text();
        }
    };

    FileDialogs() {
        for (const char* c : COMMANDS) {
            rdtest::tcl().call(
                {"rename", std::string("::") + c, std::string("::rdtest_asil_") + c});
            Tcl_CreateObjCommand(rdtest::tcl().raw(), (std::string("::") + c).c_str(), answer, this,
                                 nullptr);
        }
    }
    ~FileDialogs() {
        for (const char* c : COMMANDS) {
            Tcl_DeleteCommand(rdtest::tcl().raw(), (std::string("::") + c).c_str());
            rdtest::tcl().call(
                {"rename", std::string("::rdtest_asil_") + c, std::string("::") + c});
        }
    }
    FileDialogs(const FileDialogs&) = delete;
    FileDialogs& operator=(const FileDialogs&) = delete;

    std::vector<Call> calls;
    std::deque<std::string> answers;

  private:
    static constexpr const char* COMMANDS[] = {"tk_getOpenFile", "tk_getSaveFile"};

    static int answer(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
        auto* self = static_cast<FileDialogs*>(cd);
        Call c;
        c.command = tk::str(objv[0]);
        if (c.command.rfind("::", 0) == 0) c.command.erase(0, 2);
        for (int i = 1; i + 1 < objc; i += 2) c.options[tk::str(objv[i])] = tk::Obj(objv[i + 1]);
        self->calls.push_back(c);
        std::string a;
        if (!self->answers.empty()) {
            a = self->answers.front();
            self->answers.pop_front();
        }
        Tcl_SetObjResult(interp, tk::obj(a));
        return TCL_OK;
    }
};

// The main window with the import and export buttons doing their work.
class IoWindowTest : public rdtest::MainWindowTest {
  protected:
    void SetUp() override { use_built_module(); }

    void open(const std::optional<std::string>& register_content) {
        open_with(register_content);
        pencere->komutlar.ice_aktar = [this] { aktarim::excelden_aktar(*pencere); };
        pencere->komutlar.disa_aktar = [this] { aktarim::verileri_disa_aktar(*pencere); };
        depo->bugun = [] { return std::string("05-03-2024"); };
    }
    void press(const std::string& button) {
        rdtest::tcl().call({button, "invoke"});
        rdtest::tcl().call({"update"});
    }
    // Imports the file through the button. A matching window that the test
    // did not wait for with when_matching fails the test and is cancelled.
    void import_file(const fs::path& p) {
        if (!matching_armed)
            poll_matching(
                [](Matching& m) {
                    ADD_FAILURE() << "a matching window opened";
                    m.press(aktarim::eslestirme_yol::IPTAL);
                },
                0);
        matching_armed = false;
        dialogs.answers.push_back(p.string());
        press(".filtre.ice");
        ++generation_;  // the waits of this import end with it
    }
    // when_matching, then "Aktar" at once.
    void import_confirmed(const fs::path& p) {
        when_matching([](Matching& m) { m.press(aktarim::eslestirme_yol::AKTAR); });
        import_file(p);
        EXPECT_TRUE(matching_seen);
    }
    std::string register_bytes() { return rdtest::read_file(depo->DOSYA_ADI); }

    // The matching window, while it is open: what its boxes show and offer,
    // and the user's choices.
    struct Matching {
        std::string choice(std::size_t target) { return rdtest::tcl().call({box(target), "get"}); }
        std::vector<std::string> offered(std::size_t target) {
            return rdtest::tcl().items(rdtest::tcl().call_obj({box(target), "cget", "-values"}));
        }
        // Chooses as a click in the box's list does.
        void choose(std::size_t target, const std::string& text) {
            std::vector<std::string> v = offered(target);
            auto it = std::find(v.begin(), v.end(), text);
            ASSERT_NE(it, v.end()) << text;
            rdtest::tcl().call({box(target), "current", static_cast<int>(it - v.begin())});
            rdtest::tcl().call({"event", "generate", box(target), "<<ComboboxSelected>>"});
        }
        std::vector<std::vector<std::string>> preview() {
            tk::Interp& t = rdtest::tcl();
            std::vector<std::vector<std::string>> out;
            for (const auto& i :
                 t.items(t.call_obj({aktarim::eslestirme_yol::ONIZLEME, "children", ""})))
                out.push_back(
                    t.items(t.call_obj({aktarim::eslestirme_yol::ONIZLEME, "item", i, "-values"})));
            return out;
        }
        std::string text(const char* label) {
            tk::Interp& t = rdtest::tcl();
            if (t.call({"winfo", "manager", label}).empty()) return {};  // not shown
            return t.call({label, "cget", "-text"});
        }
        // Keys as the user types them into the window.
        void key(const std::string& keysym) {
            tk::Interp& t = rdtest::tcl();
            t.call({"focus", "-force", aktarim::eslestirme_yol::AKTAR});
            t.call({"update"});
            t.call({"event", "generate", aktarim::eslestirme_yol::AKTAR, "<KeyPress>", "-keysym",
                    keysym});
        }
        void press(const char* button) { rdtest::tcl().call({button, "invoke"}); }
        static std::string box(std::size_t target) {
            return aktarim::eslestirme_yol::KUTU_ONEKI + std::to_string(target);
        }
    };

    // Runs act once the matching window is up, from the event loop that
    // waits for it; act closes it. A window that does not open in time
    // fails the test and act does not run.
    void when_matching(std::function<void(Matching&)> act) {
        matching_seen = false;
        matching_armed = true;
        poll_matching(std::move(act), 0);
    }
    bool matching_seen = false;
    bool matching_armed = false;

    // Titles of the boxes shown, in order.
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (const auto& b : boxes.shown) out.push_back(b.title);
        return out;
    }

    FileDialogs dialogs;

    ~IoWindowTest() override { *alive_ = false; }

  private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int generation_ = 0;
    void poll_matching(std::function<void(Matching&)> act, int tries) {
        poll_matching(std::move(act), tries, generation_);
    }
    void poll_matching(std::function<void(Matching&)> act, int tries, int generation) {
        tk::Interp& t = rdtest::tcl();
        t.after(std::chrono::milliseconds(tries ? 10 : 0),
                [this, act, tries, generation, alive = alive_] {
                    if (!*alive || generation != generation_) return;
                    tk::Interp& t = rdtest::tcl();
                    if (t.call({"winfo", "exists", aktarim::ESLESTIRME_PENCERESI}) == "1" &&
                        t.call({"winfo", "ismapped", aktarim::ESLESTIRME_PENCERESI}) == "1") {
                        matching_seen = true;
                        Matching m;
                        act(m);
                        return;
                    }
                    if (tries > 3000) {  // half a minute: what a slow machine may take
                        ADD_FAILURE() << "the matching window did not open";
                        return;
                    }
                    poll_matching(act, tries + 1, generation);
                });
    }
};

}  // namespace iotest
