// SPDX-License-Identifier: GPL-3.0-or-later
#include "tk/tcl.h"

#include <tk.h>

#include <array>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tk {
namespace {

// The encoding is looked up on the first call and its handle is kept for the rest of the process,
// so later conversions skip the lookup and nobody has to release it.
Tcl_Encoding utf8_encoding() {
    static Tcl_Encoding enc = Tcl_GetEncoding(nullptr, "utf-8");
    return enc;
}

// Tcl's internal form equals UTF-8 for well-formed text without NUL and
// without characters above U+FFFF; such text needs no conversion.
bool same_in_tcl(std::string_view s) {
    // Steps over runs of ASCII by whole words and checks the rest character by character. A false
    // answer only sends obj() through Tcl's converter, so any doubtful byte may return false, but
    // a wrong true would hand Tcl malformed text.
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        // Eight bytes at a time while they are ASCII without NUL.
        while (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            constexpr std::uint64_t ust = 0x8080808080808080ull, bir = 0x0101010101010101ull;
            // A set high bit in w marks a non-ASCII byte, and (w - bir) & ~w sets the high bit of
            // a zero byte: 0x00 gives 0xFF & 0xFF, while 0x41 gives 0x40 & 0xBE = 0. A hit only
            // ends the fast run; the byte checks below then decide.
            if (((w | ((w - bir) & ~w)) & ust) != 0) break;
            i += 8;
        }
        if (i >= n) break;
        unsigned char c = p[i];
        if (c >= 0x01 && c < 0x80) {
            ++i;
            continue;
        }
        // Starts at 0xC2 because 0xC0 and 0xC1 could only begin overlong forms. They fall through
        // to the final return false, as does a sequence cut off by the end of the text.
        if (c >= 0xC2 && c < 0xE0) {
            if (i + 1 >= n || (p[i + 1] & 0xC0) != 0x80) return false;
            i += 2;
            continue;
        }
        if (c >= 0xE0 && c < 0xF0) {
            if (i + 2 >= n || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80) return false;
            if (c == 0xE0 && p[i + 1] < 0xA0) return false;   // overlong
            if (c == 0xED && p[i + 1] >= 0xA0) return false;  // surrogate
            i += 3;
            continue;
        }
        return false;  // NUL, 4-byte forms, stray bytes
    }
    return true;
}

// The internal form of plain text: no NUL (c0 80) and no surrogates (ed a0..).
bool plain_internal(const char* p, int n) {
    for (int i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(p[i]);
        // Continuation bytes lie in 0x80-0xBF, so these values can only be lead bytes. 0xED also
        // leads the ordinary characters U+D000 to U+D7FF; text with those merely takes the
        // converting way in str().
        if (c == 0xC0 || c == 0xED) return false;
    }
    return true;
}

// What Tcl keeps for one registered command: made in Interp::command and freed by command_delete.
// The handler is shared so that a call in progress can hold it after the command itself is gone.
struct CommandData {
    std::shared_ptr<Handler> fn;
    Interp* owner;
};

int command_proc(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    auto* d = static_cast<CommandData*>(cd);
    // The handler may destroy its own window and so delete this command;
    // the local copies keep it and its interpreter at hand until it returns.
    std::shared_ptr<Handler> fn = d->fn;
    Interp* owner = d->owner;
    // No exception may unwind through Tcl's C frames, so everything thrown ends here. From this
    // point d may already be freed, which is why only fn and owner are used.
    try {
        Args args;
        args.reserve(static_cast<std::size_t>(objc > 0 ? objc - 1 : 0));
        // objv[0] is the command's own name, so the handler's arguments start at 1.
        for (int i = 1; i < objc; ++i) args.push_back(str(objv[i]));
        (*fn)(args);
    } catch (const std::exception& e) {
        owner->report_failure(e.what());
    } catch (...) {
        owner->report_failure("bilinmeyen bir hata");
    }
    // Drops whatever result the handler's own Tcl calls left behind. TCL_OK is returned even after
    // a failure, so a binding script goes on to its "break" line and the failure is not reported a
    // second time as a background error.
    Tcl_ResetResult(interp);
    return TCL_OK;
}

void command_delete(ClientData cd) { delete static_cast<CommandData*>(cd); }

}  // namespace

Tcl_Obj* obj(std::string_view s) {
    if (same_in_tcl(s)) return Tcl_NewStringObj(s.data(), static_cast<int>(s.size()));
    Tcl_DString ds;
    Tcl_ExternalToUtfDString(utf8_encoding(), s.data(), static_cast<int>(s.size()), &ds);
    // Tcl_NewStringObj copies the bytes, so the buffer can be freed before the object is returned.
    Tcl_Obj* o = Tcl_NewStringObj(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds));
    Tcl_DStringFree(&ds);
    return o;
}

std::string str(Tcl_Obj* o) {
    int n = 0;
    const char* p = Tcl_GetStringFromObj(o, &n);
    if (plain_internal(p, n)) return std::string(p, static_cast<std::size_t>(n));
    Tcl_DString ds;
    Tcl_UtfToExternalDString(utf8_encoding(), p, n, &ds);
    std::string out(Tcl_DStringValue(&ds), static_cast<std::size_t>(Tcl_DStringLength(&ds)));
    Tcl_DStringFree(&ds);
    return out;
}

Tcl_Obj* list_obj(const std::vector<std::string>& items) {
    Tcl_Obj* l = Tcl_NewListObj(0, nullptr);
    for (const auto& s : items) Tcl_ListObjAppendElement(nullptr, l, obj(s));
    return l;
}

// What a byte asks of its list element: 1 braces, 2 Tcl's own writer.
constexpr std::array<std::uint8_t, 256> LIST_BYTE = [] {
    // The values are bits, so OR-ing them over an element keeps every need that was seen. Bytes
    // left at 0 ask for nothing.
    std::array<std::uint8_t, 256> t{};
    for (unsigned char c : std::string_view(" \t\n\v\f\r;\"[]$")) t[c] = 1;
    for (unsigned char c : std::string_view("{}\\")) t[c] = 2;
    return t;
}();

ListForm list_form(Tcl_Obj* element) {
    int n = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(Tcl_GetStringFromObj(element, &n));
    // An empty element would vanish from the list's text without braces, and a leading '#' could
    // be read as a comment if the list were evaluated.
    std::uint8_t need = n == 0 || p[0] == '#' ? 1 : 0;
    for (int i = 0; i < n; ++i) need |= LIST_BYTE[p[i]];
    // Bit 2 wins over bit 1: "a b" gives 1 and is braced, while "a{b c" gives 3 and goes to Tcl's
    // writer.
    return need & 2 ? ListForm::tcl : need ? ListForm::braced : ListForm::bare;
}

Tcl_Obj* list_with_text(Tcl_Obj* const* elements, const ListForm* forms, int n) {
    Tcl_Obj* list = Tcl_NewListObj(n, elements);
    std::size_t size = 0;
    for (int i = 0; i < n; ++i) {
        // The list is complete here and merely has no text yet; Tcl writes it when somebody asks.
        if (forms[i] == ListForm::tcl) return list;
        // A number, for example, may have no text so far. Asking for it fills bytes and length,
        // which the sum and the copy below read directly.
        if (!elements[i]->bytes) Tcl_GetString(elements[i]);
        // One byte for the separator, and two more for braces. For "a" and "b c" that is 2 + 6 =
        // 8: the seven characters of "a {b c}" and the final NUL.
        size +=
            static_cast<std::size_t>(elements[i]->length) + (forms[i] == ListForm::braced ? 3 : 1);
    }
    // Without elements d[-1] below would lie before the buffer, and Tcl holds the length in an
    // int.
    if (n == 0 || size > static_cast<std::size_t>(INT_MAX)) return list;
    // The buffer has to come from Tcl's allocator, because the list takes it over and Tcl frees it
    // along with the object.
    char* text = Tcl_Alloc(static_cast<unsigned>(size));
    char* d = text;
    for (int i = 0; i < n; ++i) {
        const bool braced = forms[i] == ListForm::braced;
        if (braced) *d++ = '{';
        std::memcpy(d, elements[i]->bytes, static_cast<std::size_t>(elements[i]->length));
        d += elements[i]->length;
        if (braced) *d++ = '}';
        *d++ = ' ';
    }
    // The space after the last element becomes the terminating NUL, hence size - 1 as the length.
    d[-1] = '\0';
    list->bytes = text;
    list->length = static_cast<int>(size - 1);
    return list;
}

std::unique_ptr<Interp> Interp::start(const char* argv0, std::string& error) {
    // This sets up the Tcl library itself, so it has to precede every other Tcl call, the text
    // conversions included.
    Tcl_FindExecutable(argv0);
    // Tk reads screen distances ("311.0") with the C library's strtod,
    // which follows LC_NUMERIC: Tcl puts it back to "C" on Unix, not on
    // Windows, where a Turkish locale would want a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    Tcl_Interp* interp = Tcl_CreateInterp();
    // Tk names the application and its window class after argv0.
    std::string name(argv0 ? argv0 : "rudodedi");
    if (auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    Tcl_SetVar2Ex(interp, "argv0", nullptr, obj(name), TCL_GLOBAL_ONLY);
    if (Tcl_Init(interp) != TCL_OK || Tk_Init(interp) != TCL_OK) {
        // The message is copied out before the interpreter that holds it is deleted.
        error = str(Tcl_GetObjResult(interp));
        Tcl_DeleteInterp(interp);
        return nullptr;
    }
    // From here self owns the interpreter, so the error return below deletes it through the
    // destructor. The callbacks keep the raw address of the Interp, which stays the same when the
    // unique_ptr is returned.
    std::unique_ptr<Interp> self(new Interp(interp));
    try {
        self->call({"package", "require", "Ttk"});
        self->call({"namespace", "eval", "::rd", ""});
        Tcl_CreateObjCommand(
            interp, "::rd::destroyed",
            [](ClientData cd, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) -> int {
                // The argument is the %W of the <Destroy> binding that command() installs, that
                // is, the path of the destroyed window.
                if (objc == 2) static_cast<Interp*>(cd)->forget_owner(str(objv[1]));
                return TCL_OK;
            },
            self.get(), nullptr);
        // Errors in scripts that Tk runs in the background (bindings, after
        // scripts) go where a handler's failure goes, not to Tk's own dialog.
        Interp* raw_self = self.get();
        // Registered without an owner window, so it lasts as long as the interpreter. Tcl appends
        // the message and then the return options; only the message is used.
        std::string bg = self->command(
            [raw_self](const Args& a) { raw_self->report_failure(a.empty() ? "" : a[0]); });
        self->call({"interp", "bgerror", "", bg});
    } catch (const Error& e) {
        error = e.what();
        return nullptr;
    }
    return self;
}

Interp::Interp(Tcl_Interp* interp) : interp_(interp) {}

struct Interp::Timer {
    Interp* owner;
    Tcl_TimerToken token;
    std::function<void()> fn;
};

void Interp::timer_proc(ClientData cd) {
    auto* t = static_cast<Timer*>(cd);
    Interp* owner = t->owner;
    // The entry leaves the map before fn runs, so fn may call after() and change the map freely,
    // while held keeps the running function alive until this returns.
    std::unique_ptr<Timer> held = std::move(owner->timers_.at(t));
    owner->timers_.erase(t);
    try {
        held->fn();
    } catch (const std::exception& e) {
        owner->report_failure(e.what());
    } catch (...) {
        owner->report_failure("bilinmeyen bir hata");
    }
}

void Interp::after(std::chrono::milliseconds delay, std::function<void()> fn) {
    auto t = std::make_unique<Timer>(Timer{this, nullptr, std::move(fn)});
    // Tcl needs the Timer's address before the token exists, so the token is filled in afterwards.
    // The timer can't fire before it is stored below, since timers run only from the event loop.
    t->token = Tcl_CreateTimerHandler(static_cast<int>(delay.count()), timer_proc, t.get());
    timers_.emplace(t.get(), std::move(t));
}

Interp::~Interp() {
    // Tcl's timers belong to the thread, not to the interpreter, so deleting the interpreter would
    // leave them to fire on freed Timer objects.
    for (auto& [t, held] : timers_) Tcl_DeleteTimerHandler(held->token);
    // Deleting the interpreter deletes its commands, and command_delete frees each handler. It
    // happens in the destructor's body, while the members a callback might touch still exist.
    if (!Tcl_InterpDeleted(interp_)) Tcl_DeleteInterp(interp_);
}

std::string Interp::call(std::initializer_list<Word> words) { return call_obj(words).text(); }

std::string Interp::call(const std::vector<Word>& words) { return call_obj(words).text(); }

Obj Interp::call_obj(std::initializer_list<Word> words) {
    return call_obj(std::vector<Word>(words));
}

void Interp::fail_call(std::uint64_t k) {
    fail_at_ = k;
    calls_ = 0;
    failed_ = false;
}

void Interp::count_call() {
    // With 0 armed nothing is counted. With k = 3 two calls pass, the third throws and later ones
    // pass again, because the count has moved beyond k.
    if (fail_at_ == 0 || ++calls_ != fail_at_) return;
    failed_ = true;
    throw Error("sınamada başarısız kılınan Tcl çağrısı");
}

Obj Interp::call_obj(const std::vector<Word>& words) {
    count_call();
    std::vector<Tcl_Obj*> objv;
    objv.reserve(words.size());
    // These pointers are borrowed; the words hold the references until the evaluation is over.
    for (const auto& w : words) objv.push_back(w.get());
    int rc = Tcl_EvalObjv(interp_, static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
    // The reference must be taken before the result is reset, or the object could be freed.
    // Resetting on both paths keeps an old result from lingering in the interpreter.
    Obj result(Tcl_GetObjResult(interp_));
    if (rc != TCL_OK) {
        Tcl_ResetResult(interp_);
        throw Error(result.text());
    }
    Tcl_ResetResult(interp_);
    return result;
}

void Interp::call_objv(int objc, Tcl_Obj* const objv[]) {
    count_call();
    int rc = Tcl_EvalObjv(interp_, objc, const_cast<Tcl_Obj**>(objv), TCL_EVAL_GLOBAL);
    // On success the result is left in the interpreter and no Obj is made for it, which spares the
    // hot loops that work.
    if (rc != TCL_OK) {
        Obj result(Tcl_GetObjResult(interp_));
        Tcl_ResetResult(interp_);
        throw Error(result.text());
    }
}

std::vector<Obj> Interp::item_objs(const Obj& list) {
    count_call();
    int n = 0;
    Tcl_Obj** elems = nullptr;
    // elems points into the list's own storage. Each Obj made below takes its own reference, so
    // the elements outlive a change to the list.
    if (Tcl_ListObjGetElements(interp_, list.get(), &n, &elems) != TCL_OK)
        throw Error(str(Tcl_GetObjResult(interp_)));
    std::vector<Obj> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.emplace_back(elems[i]);
    return out;
}

std::vector<std::string> Interp::items(const Obj& list) {
    std::vector<std::string> out;
    for (const auto& o : item_objs(list)) out.push_back(o.text());
    return out;
}

std::string Interp::command(Handler fn, std::string_view owner) {
    // The counter only goes up, so the name of a deleted command is not given to a later one.
    std::string name = "::rd::cb" + std::to_string(++next_id_);
    auto* data = new CommandData{std::make_shared<Handler>(std::move(fn)), this};
    Tcl_CreateObjCommand(interp_, name.c_str(), command_proc, data, command_delete);
    if (!owner.empty()) {
        std::string w(owner);
        auto [it, fresh] = owned_.try_emplace(w);
        // Only a window's first command installs the binding; later ones just join its list. The
        // "+" adds the script to existing <Destroy> bindings instead of replacing them.
        if (fresh) call({"bind", w, "<Destroy>", "+::rd::destroyed %W"});
        it->second.push_back(name);
    }
    return name;
}

void Interp::on_failure(FailureReporter reporter) { reporter_ = std::move(reporter); }

void Interp::report_failure(std::string_view message) {
    // reporting_ is cleared on both ways out, so a reporter that throws does not silence later
    // reports. In that case the original message still reaches stderr below.
    if (reporter_ && !reporting_) {
        reporting_ = true;
        try {
            reporter_(message);
            reporting_ = false;
            return;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "rudodedi: the failure could not be reported: %s\n", e.what());
        } catch (...) {
        }
        reporting_ = false;
    }
    std::fprintf(stderr, "rudodedi: %.*s\n", static_cast<int>(message.size()), message.data());
}

void Interp::forget_owner(const std::string& window) {
    auto it = owned_.find(window);
    // A toplevel's <Destroy> binding also fires for its children, with the child's path as %W; a
    // child that owns no commands ends here.
    if (it == owned_.end()) return;
    // The entry is removed before the handlers are destroyed, so a new window with the same path
    // starts afresh and gets its own binding.
    std::vector<std::string> names = std::move(it->second);
    owned_.erase(it);
    for (const auto& n : names) Tcl_DeleteCommand(interp_, n.c_str());
}

void Interp::bind(std::string_view tag, std::string_view event, const std::string& cmd,
                  std::string_view fields, bool stop) {
    // The script holds only a generated command name and %-codes.
    std::string script = cmd;
    if (!fields.empty()) script += " " + std::string(fields);
    // A newline ends the first command, so "::rd::cb7 %x %y" runs the handler and "break" then
    // stops further bindings.
    if (stop) script += "\nbreak";
    call({"bind", tag, event, script});
}

std::string Interp::message_box(std::string_view icon, std::string_view title,
                                std::string_view message, std::string_view type,
                                std::string_view parent, std::string_view default_button) {
    std::vector<Word> w{"tk_messageBox", "-icon", icon,    "-title", title,
                        "-message",      message, "-type", type};
    if (!parent.empty()) {
        w.emplace_back("-parent");
        w.emplace_back(parent);
    }
    if (!default_button.empty()) {
        w.emplace_back("-default");
        w.emplace_back(default_button);
    }
    return call(w);
}

namespace {

// Whether the event's window is `inside` or one of its children.
bool in_window(XEvent* e, std::string_view inside) {
    // An empty prefix would match every path, and the '.' test would then accept every window, so
    // all input would get through.
    if (inside.empty()) return false;
    Tk_Window w = Tk_IdToWindow(e->xany.display, e->xany.window);
    if (!w || !Tk_PathName(w)) return false;
    std::string_view path = Tk_PathName(w);
    // The character after the prefix must be a dot: ".a" covers ".a.b" but not ".ab".
    return path.substr(0, inside.size()) == inside &&
           (path.size() == inside.size() || path[inside.size()] == '.');
}

Tk_RestrictAction only_drawing(ClientData cd, XEvent* e) {
    const auto* inside = static_cast<const std::string*>(cd);
    switch (e->type) {
        case KeyPress:
        case KeyRelease:
        case ButtonPress:
        case ButtonRelease:
        case MotionNotify:
        case EnterNotify:
        case LeaveNotify:
        case MouseWheelEvent:
            return in_window(e, *inside) ? TK_PROCESS_EVENT : TK_DISCARD_EVENT;
        case ClientMessage:
        case VirtualEvent:
            // A deferred event stays in the queue, in contrast to a discarded one, and is handled
            // once the filter is gone.
            return TK_DEFER_EVENT;
        default:
            return TK_PROCESS_EVENT;
    }
}

struct PendingLook {
    Window window;
    Tk_Uid name;
    bool found;
};

// Notes whether the event is the one looked for, and leaves every event in
// the queue.
Tk_RestrictAction look_for(ClientData cd, XEvent* e) {
    auto* l = static_cast<PendingLook*>(cd);
    // Tk_GetUid gives equal names the same pointer, so comparing pointers is enough.
    if (e->type == VirtualEvent && e->xany.window == l->window &&
        reinterpret_cast<XVirtualEvent*>(e)->name == l->name)
        l->found = true;
    return TK_DEFER_EVENT;
}

}  // namespace

bool Interp::virtual_event_pending(std::string_view window, std::string_view name) {
    Tk_Window tkwin = Tk_NameToWindow(interp_, std::string(window).c_str(), Tk_MainWindow(interp_));
    // A failed lookup leaves its message as the interpreter's result, which must not leak into a
    // later call.
    if (!tkwin) {
        Tcl_ResetResult(interp_);
        return false;
    }
    // Without its X window yet, nothing tells an event of it apart: say yes.
    if (!Tk_WindowId(tkwin)) return true;
    PendingLook look{Tk_WindowId(tkwin), Tk_GetUid(std::string(name).c_str()), false};
    ClientData old = nullptr;
    // The earlier filter and its argument are saved and put back below, so this also works while
    // another filter is in force, as within redraw_pending.
    Tk_RestrictProc* prev = Tk_RestrictEvents(look_for, &look, &old);
    // Every window event waiting is shown to look_for and deferred.
    Tcl_ServiceEvent(TCL_WINDOW_EVENTS);
    ClientData mine = nullptr;
    Tk_RestrictEvents(prev, old, &mine);
    return look.found;
}

void Interp::redraw_pending(std::string_view input_window) {
    const std::string inside(input_window);
    ClientData old = nullptr;
    Tk_RestrictProc* prev =
        Tk_RestrictEvents(only_drawing, const_cast<std::string*>(&inside), &old);
    // Runs until nothing is ready; deferred events do not count, so they cannot keep the loop
    // going. Functions given to after() run here too once they are due.
    while (Tcl_DoOneEvent(TCL_WINDOW_EVENTS | TCL_IDLE_EVENTS | TCL_TIMER_EVENTS | TCL_DONT_WAIT)) {
    }
    ClientData mine = nullptr;
    Tk_RestrictEvents(prev, old, &mine);
}

// Returns when the last main window of the application is gone.
void Interp::main_loop() { Tk_MainLoop(); }

}  // namespace tk
