// SPDX-License-Identifier: GPL-3.0-or-later
// The thin layer over the Tcl/Tk C API that every window uses.
//
// Text crosses between C++ (real UTF-8) and Tcl (its own internal form, where
// characters above U+FFFF are surrogate pairs) only through obj() and str().
// Tcl commands are called as object lists, so no text from a record, an entry
// or a file is ever parsed as script.
#pragma once

#include <tcl.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tk {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The conversion pair. obj() returns a new object with reference count 0.
Tcl_Obj* obj(std::string_view utf8);
std::string str(Tcl_Obj* o);
Tcl_Obj* list_obj(const std::vector<std::string>& items);

// How an element stands in a list's text: as it is, in braces, or only as
// Tcl's own list writer puts it (an element with braces or backslashes).
enum class ListForm : std::uint8_t { bare, braced, tcl };
ListForm list_form(Tcl_Obj* element);
// A new list of the n elements, forms[i] being list_form(elements[i]), whose
// text is made now when no element needs Tcl's writer. Tk asks each value
// it is given for its text, and Tcl's general writer, which scans every
// character twice, costs as much as making the values.
Tcl_Obj* list_with_text(Tcl_Obj* const* elements, const ListForm* forms, int n);

// A counted reference to a Tcl object.
class Obj {
  public:
    Obj() = default;
    explicit Obj(Tcl_Obj* o) : o_(o) {
        if (o_) Tcl_IncrRefCount(o_);
    }
    Obj(const Obj& other) : Obj(other.o_) {}
    Obj(Obj&& other) noexcept : o_(other.o_) { other.o_ = nullptr; }
    Obj& operator=(Obj other) noexcept {
        std::swap(o_, other.o_);
        return *this;
    }
    ~Obj() {
        if (o_) Tcl_DecrRefCount(o_);
    }
    Tcl_Obj* get() const { return o_; }
    std::string text() const { return o_ ? str(o_) : std::string(); }

  private:
    Tcl_Obj* o_ = nullptr;
};

// One word of a command call: a text, a number or a ready Tcl object.
class Word {
  public:
    Word(std::string_view s) : o_(obj(s)) {}
    Word(const char* s) : o_(obj(s)) {}
    Word(const std::string& s) : o_(obj(s)) {}
    Word(int n) : o_(Tcl_NewIntObj(n)) {}
    Word(const Obj& o) : o_(o) {}
    Tcl_Obj* get() const { return o_.get(); }

  private:
    Obj o_;
};

using Args = std::vector<std::string>;
using Handler = std::function<void(const Args&)>;
// Takes a failure that no caller can take: a handler that threw, or an error
// of a script that Tk ran in the background. It gets the failure's message.
using FailureReporter = std::function<void(std::string_view message)>;

class Interp {
  public:
    // Starts Tcl, Tk and ttk. On failure returns null and sets error to the
    // toolkit's own message (for example: no display).
    static std::unique_ptr<Interp> start(const char* argv0, std::string& error);
    ~Interp();
    Interp(const Interp&) = delete;
    Interp& operator=(const Interp&) = delete;

    Tcl_Interp* raw() const { return interp_; }

    // Runs one command given as its words; throws Error on a Tcl error.
    std::string call(std::initializer_list<Word> words);
    std::string call(const std::vector<Word>& words);
    Obj call_obj(std::initializer_list<Word> words);
    Obj call_obj(const std::vector<Word>& words);
    // The same for ready objects, which the caller holds; for hot loops.
    void call_objv(int objc, Tcl_Obj* const objv[]);

    // Elements of a Tcl list.
    std::vector<std::string> items(const Obj& list);
    std::vector<Obj> item_objs(const Obj& list);

    // Registers fn as a new Tcl command and returns its name. A failure that
    // leaves fn ends that call only: it goes to the failure reporter and the
    // event loop goes on. With an owner window the command is deleted, and fn
    // with what it holds, when that window is destroyed.
    std::string command(Handler fn, std::string_view owner = {});

    // Where handler failures and background errors go; without a reporter
    // (or an empty one) they are traced to stderr. A failure while the
    // reporter runs (its own box's event loop) is traced to stderr only, so
    // that one fault shows one box.
    void on_failure(FailureReporter reporter);
    void report_failure(std::string_view message);

    // Binds cmd (a name from command()) to an event of a window or bind tag.
    // fields are Tk's %-substitutions handed to cmd as its arguments. With
    // stop, no further binding handles the event.
    void bind(std::string_view tag, std::string_view event, const std::string& cmd,
              std::string_view fields = {}, bool stop = false);

    // A tk_messageBox; returns the answer ("ok", "yes", "no" ...). The
    // default button is the one Enter presses.
    std::string message_box(std::string_view icon, std::string_view title, std::string_view message,
                            std::string_view type = "ok", std::string_view parent = {},
                            std::string_view default_button = {});

    void main_loop();

    // Lets the windows redraw (exposed, resized, idle and timer work) while a
    // long task runs on the GUI thread: the user's input meanwhile is
    // dropped, so no handler runs; a window manager's message (such as a
    // close request) waits for the event loop. The input of one window and
    // its children may be let through (a stop button).
    void redraw_pending(std::string_view input_window = {});

    // Runs fn once from the event loop after delay, unless this interpreter
    // ends first. A failure goes to the failure reporter, as a handler's.
    void after(std::chrono::milliseconds delay, std::function<void()> fn);

    // Whether the virtual event name (without its angle brackets) of the
    // window waits in the event queue: Tk has raised it and no binding has
    // run for it yet. Looks without handling or dropping any event.
    bool virtual_event_pending(std::string_view window, std::string_view name);

    // For tests: the k-th call made through this class from now on (call,
    // call_obj, call_objv, item_objs) fails as a Tcl error does, before Tcl
    // runs it; calls are counted from here. k = 0 stops failing and counting.
    void fail_call(std::uint64_t k);
    std::uint64_t calls_counted() const { return calls_; }
    // Whether the call armed by fail_call has failed.
    bool call_failed() const { return failed_; }

  private:
    struct Timer;
    static void timer_proc(ClientData cd);
    explicit Interp(Tcl_Interp* interp);
    void forget_owner(const std::string& window);

    // Counts a call for fail_call; throws when it is the one to fail.
    void count_call();

    Tcl_Interp* interp_;
    unsigned next_id_ = 0;
    std::uint64_t fail_at_ = 0, calls_ = 0;
    bool failed_ = false;
    FailureReporter reporter_;
    bool reporting_ = false;
    std::unordered_map<std::string, std::vector<std::string>> owned_;
    std::unordered_map<Timer*, std::unique_ptr<Timer>> timers_;
};

// Runs work, which must not touch Tcl, on a thread of its own, and on this
// thread each_turn at once and then every interval until work is done;
// work's result, or what it threw.
template <class Work, class Turn>
auto run_beside(Work&& work, Turn&& each_turn, std::chrono::milliseconds interval) {
    auto result = std::async(std::launch::async, std::forward<Work>(work));
    do each_turn();
    while (result.wait_for(interval) != std::future_status::ready);
    return result.get();
}

}  // namespace tk
