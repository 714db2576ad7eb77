// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gui_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "ui/main/tek_satir.h"

namespace rdtest {

// Lets GUI tests drive the real main window through one Tcl interpreter, started on first use and
// shared by the code here. While a MessageBoxes object lives, fake_message_box stands in for
// tk_messageBox, so dialogs are recorded and answered from a queue instead of blocking the test.
// open_with writes the register, then builds the store and the window; the helpers that reach
// through pencere need it called first. TearDown destroys the widgets but keeps the interpreter
// for the next test.
tk::Interp& tcl() {
    static std::unique_ptr<tk::Interp> interp = [] {
        std::string error;
        auto i = tk::Interp::start("rudodedi-tests", error);
        if (!i) {
            std::fprintf(stderr, "Tk cannot start: %s\n", error.c_str());
            std::abort();
        }
        return i;
    }();
    return *interp;
}

namespace {

int fake_message_box(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    auto* self = static_cast<MessageBoxes*>(cd);
    Kutu k;
    k.type = "ok";
    // objv[0] is the command's own name, so the option and value pairs start at 1; a last option
    // without a value is skipped.
    for (int i = 1; i + 1 < objc; i += 2) {
        std::string opt = tk::str(objv[i]);
        std::string val = tk::str(objv[i + 1]);
        if (opt == "-icon") k.icon = val;
        if (opt == "-title") k.title = val;
        if (opt == "-message") k.message = val;
        if (opt == "-type") k.type = val;
        if (opt == "-parent") k.parent = val;
        if (opt == "-default") k.default_button = val;
    }
    k.log_then = log_now();
    // A box can come up before the list exists; rows_then then keeps its -1.
    if (tcl().call({"winfo", "exists", ".liste.tree"}) == "1")
        k.rows_then =
            static_cast<int>(tcl().items(tcl().call_obj({".liste.tree", "children", ""})).size());
    self->shown.push_back(k);
    std::string answer = k.type == "yesno" ? "yes" : "ok";
    // A queued answer is used whatever the box's type. With "no" queued, two yesno boxes get "no",
    // then "yes".
    if (!self->answers.empty()) {
        answer = self->answers.front();
        self->answers.pop_front();
    }
    Tcl_SetObjResult(interp, tk::obj(answer));
    return TCL_OK;
}

}  // namespace

// The command keeps this pointer as its client data, so the object must stay at its address until
// the destructor deletes the command.
MessageBoxes::MessageBoxes() {
    Tcl_CreateObjCommand(tcl().raw(), "::tk_messageBox", fake_message_box, this, nullptr);
}

MessageBoxes::~MessageBoxes() { Tcl_DeleteCommand(tcl().raw(), "::tk_messageBox"); }

void MainWindowTest::open_with(const std::optional<std::string>& register_content,
                               bool then_update) {
    fs::path home = dir.path() / "home";
    fs::path data = store::veri_klasoru_belirle(home).yol;
    if (register_content) write_file(data / store::DOSYA_ISMI, *register_content);
    // Each object is handed the one before it. The members are declared in this order too, so the
    // window is destroyed first.
    kutular = std::make_unique<ui::TkKutular>(tcl());
    depo = std::make_unique<store::Depo>(data, *kutular);
    pencere = std::make_unique<ui::AnaPencere>(ui::AnaPencere{tcl(), *depo, {}, {}});
    pencere->kur();
    if (then_update) tcl().call({"update"});
}

void MainWindowTest::TearDown() {
    tk::Interp& t = tcl();
    // eval joins the words into one script, so each child becomes an argument of its own to
    // destroy.
    t.call({"eval", "destroy", t.call_obj({"winfo", "children", "."})});
    t.call({"update"});
}

std::vector<std::vector<std::string>> MainWindowTest::shown_rows() {
    std::vector<std::vector<std::string>> rows;
    tk::Interp& t = tcl();
    for (const auto& item : t.item_objs(t.call_obj({pencere->tree, "children", ""})))
        rows.push_back(t.items(t.call_obj({pencere->tree, "item", item, "-values"})));
    return rows;
}

// Walks the same items in the same order as shown_rows, so index i means the same row in both.
std::vector<store::Kayit> MainWindowTest::shown_records() {
    std::vector<store::Kayit> rows;
    tk::Interp& t = tcl();
    for (const auto& item : t.item_objs(t.call_obj({pencere->tree, "children", ""})))
        rows.push_back(ui::satir_kaydi(*pencere, item));
    return rows;
}

store::Kayit drawn(const store::Kayit& k) {
    store::Kayit out;
    for (const auto& f : k) out.push_back(ui::tek_satir(f));
    return out;
}

std::vector<std::string> MainWindowTest::column(std::size_t index) {
    std::vector<std::string> out;
    // A row too short for the index still gives an entry, which keeps positions equal to row
    // numbers.
    for (const auto& r : shown_rows()) out.push_back(index < r.size() ? r[index] : "");
    return out;
}

void MainWindowTest::key(const std::string& widget, std::string_view keysym) {
    tk::Interp& t = tcl();
    // Tk sends key events to the window with the focus, so the widget must hold it first.
    t.call({"focus", "-force", widget});
    t.call({"event", "generate", widget, "<KeyPress>", "-keysym", keysym});
    t.call({"event", "generate", widget, "<KeyRelease>", "-keysym", keysym});
    t.call({"update"});
}

void MainWindowTest::type_keys(const std::string& widget, std::string_view keys) {
    for (char c : keys) {
        std::string keysym = c == ' ' ? "space" : std::string(1, c);
        key(widget, keysym);
    }
}

void MainWindowTest::choose_search_field(std::string_view field) {
    tk::Interp& t = tcl();
    t.call({pencere->arama_alani_combo, "set", field});
    // Setting a combobox from code does not raise this event, so it is generated as a user's
    // choice would.
    t.call({"event", "generate", pencere->arama_alani_combo, "<<ComboboxSelected>>"});
    t.call({"update"});
}

}  // namespace rdtest
