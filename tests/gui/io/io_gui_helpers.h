// SPDX-License-Identifier: GPL-3.0-or-later
// GUI helpers of the import and export tests: stand-ins for Tk's file
// dialogs, and the main window with the import and export buttons wired.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "support/gui_fixture.h"
#include "support/io_test_helpers.h"
#include "ui/io/aktarim.h"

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
    void import_file(const fs::path& p) {
        dialogs.answers.push_back(p.string());
        press(".filtre.ice");
    }
    std::string register_bytes() { return rdtest::read_file(depo->DOSYA_ADI); }

    // Titles of the boxes shown, in order.
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (const auto& b : boxes.shown) out.push_back(b.title);
        return out;
    }

    FileDialogs dialogs;
};

}  // namespace iotest
