// SPDX-License-Identifier: GPL-3.0-or-later
// Two real instances of the program on one register: the second says that
// the register is open in another window and ends with status 0; the first
// keeps its lock and its window.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "app/uygulama.h"
#include "store/depo.h"
#include "support/gui_fixture.h"

// Last: Xlib's macros (None, Bool ...) would clash with the test framework's names.
#include <X11/Xlib.h>
#undef None
#undef Bool

extern char** environ;

namespace rdtest {
namespace {

using namespace std::chrono_literals;

// The program in a home folder of its own; with wrap, started by that
// command line (the program's path appended).
pid_t start_program(const fs::path& home, const std::string& xdg_data_home = "",
                    const std::vector<std::string>& wrap = {}) {
    std::vector<std::string> env{"HOME=" + home.string(), "LC_ALL=tr_TR.UTF-8"};
    if (!xdg_data_home.empty()) env.push_back("XDG_DATA_HOME=" + xdg_data_home);
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("XAUTHORITY=", 0) == 0 ||
            v.rfind("PATH=", 0) == 0 || v.rfind("ASAN_OPTIONS=", 0) == 0 ||
            v.rfind("LSAN_OPTIONS=", 0) == 0 || v.rfind("UBSAN_OPTIONS=", 0) == 0)
            env.emplace_back(v);
    }
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = wrap;
    args.push_back(RD_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
    return pid;
}

// Started programs end with the test, however it ends.
struct Started {
    std::vector<pid_t> pids;
    ~Started() {
        for (pid_t p : pids) {
            ::kill(p, SIGKILL);
            ::waitpid(p, nullptr, 0);
        }
    }
};

// Does some process hold the lock file?
bool lock_held(const fs::path& lock) {
    int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

template <class F>
bool wait_for(F cond, std::chrono::milliseconds limit = 20000ms) {
    for (auto t0 = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - t0 < limit;
         std::this_thread::sleep_for(50ms))
        if (cond()) return true;
    return false;
}

// The X windows whose title is `title`, in the whole tree.
class X {
  public:
    X() : d_(XOpenDisplay(nullptr)) {
        // Windows come and go while the tree is searched: such a failure
        // only means that one window is gone.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~X() {
        if (d_) XCloseDisplay(d_);
    }
    X(const X&) = delete;
    X& operator=(const X&) = delete;
    Window find(const std::string& title) { return d_ ? find_in(DefaultRootWindow(d_), title) : 0; }
    // Asks the window to close, as a window manager's close button does.
    void close(Window w) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d_, w, False, NoEventMask, &e);
        XFlush(d_);
    }

  private:
    std::string title_of(Window w) {
        Atom type;
        int format;
        unsigned long n, after;
        unsigned char* p = nullptr;
        std::string t;
        if (XGetWindowProperty(d_, w, XInternAtom(d_, "_NET_WM_NAME", False), 0, 1024, False,
                               XInternAtom(d_, "UTF8_STRING", False), &type, &format, &n, &after,
                               &p) == Success &&
            p) {
            t.assign(reinterpret_cast<char*>(p), n);
            XFree(p);
        }
        return t;
    }
    Window find_in(Window w, const std::string& title) {
        if (title_of(w) == title) return w;
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d_, w, &root, &parent, &children, &n)) return 0;
        Window found = 0;
        for (unsigned i = 0; i < n && !found; ++i) found = find_in(children[i], title);
        if (children) XFree(children);
        return found;
    }
    Display* d_;
};

TEST(TwoInstances, TheSecondSaysSoAndEndsTheFirstKeepsWorking) {
    TempDir dir;
    const fs::path home = dir.path() / "ev";
    const fs::path data = home / "Documents" / "KUVRA Rudodedi";
    fs::create_directories(data);
    write_file(data / store::DOSYA_ISMI, register_text({{"r-1", "1", "Ali"}}));
    const fs::path lock = data / store::KILIT_ISMI;
    X x;

    Started started;
    pid_t first = start_program(home);
    started.pids.push_back(first);
    ASSERT_TRUE(wait_for([&] { return lock_held(lock); })) << "the first never took the lock";
    ASSERT_TRUE(wait_for([&] { return x.find("MERZAL v6 (Takvimli Filtre)") != 0; }));

    pid_t second = start_program(home);
    started.pids.push_back(second);
    Window box = 0;
    ASSERT_TRUE(wait_for([&] { return (box = x.find("Program Zaten Açık")) != 0; }))
        << "the second showed no box";
    x.close(box);
    int status = -1;
    ASSERT_TRUE(wait_for([&] { return ::waitpid(second, &status, WNOHANG) == second; }));
    started.pids.pop_back();
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The first still runs, holds the lock and shows its window; it added
    // nothing beside the register but its lock.
    EXPECT_EQ(::waitpid(first, &status, WNOHANG), 0);
    EXPECT_TRUE(lock_held(lock));
    EXPECT_NE(x.find("MERZAL v6 (Takvimli Filtre)"), 0u);
    EXPECT_EQ(names_in(data), std::vector<std::string>{std::string(store::DOSYA_ISMI)});

    started.pids.clear();
    ::kill(first, SIGKILL);
    ::waitpid(first, &status, 0);
    EXPECT_FALSE(lock_held(lock));  // the kernel dropped it with the process
}

// Two home folders reaching one register, each in another way: the second
// program meets the first's lock and ends; the register stays as it was.
TEST(TwoInstances, OneWindowHoweverTheRegisterIsReached) {
    TempDir dir;
    const fs::path data = dir.path() / "a" / "Documents" / "KUVRA Rudodedi";
    fs::create_directories(data);
    const std::string text = register_text({{"r-1", "1", "Ali"}});
    write_file(data / store::DOSYA_ISMI, text);
    struct Way {
        std::string what;
        std::function<std::string(const fs::path& other_data)> make;  // a reason to skip, or ""
    };
    const std::vector<Way> ways{
        {"a linked register",
         [&](const fs::path& o) {
             fs::create_directories(o);
             fs::create_symlink(data / store::DOSYA_ISMI, o / store::DOSYA_ISMI);
             return std::string();
         }},
        {"a linked folder",
         [&](const fs::path& o) {
             fs::create_directories(o.parent_path());
             fs::create_directory_symlink(data, o);
             return std::string();
         }},
        {"a bind mount",
         [&](const fs::path& o) {
             fs::create_directories(o);
             if (std::system("unshare -m true 2>/dev/null") != 0)
                 return std::string("unshare -m does not work here");
             return std::string();
         }},
    };
    X x;
    Started started;
    pid_t first = start_program(dir.path() / "a");
    started.pids.push_back(first);
    ASSERT_TRUE(wait_for([&] { return lock_held(data / store::KILIT_ISMI); }));
    ASSERT_TRUE(wait_for([&] { return x.find("MERZAL v6 (Takvimli Filtre)") != 0; }));
    int n = 0;
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        const fs::path home = dir.path() / ("h" + std::to_string(n++));
        const fs::path other = home / "Documents" / "KUVRA Rudodedi";
        if (std::string skip = w.make(other); !skip.empty()) {
            std::printf("skipped %s: %s\n", w.what.c_str(), skip.c_str());
            continue;
        }
        std::vector<std::string> wrap;
        if (w.what == "a bind mount")
            wrap = {"unshare",
                    "-m",
                    "sh",
                    "-c",
                    "mount --bind \"$0\" \"$1\" && exec \"$2\"",
                    data.string(),
                    other.string()};
        pid_t second = start_program(home, "", wrap);
        started.pids.push_back(second);
        Window box = 0;
        ASSERT_TRUE(wait_for([&] { return (box = x.find("Program Zaten Açık")) != 0; }))
            << "the second showed no box";
        x.close(box);
        int status = -1;
        ASSERT_TRUE(wait_for([&] { return ::waitpid(second, &status, WNOHANG) == second; }));
        started.pids.pop_back();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(read_file(data / store::DOSYA_ISMI), text);
    EXPECT_EQ(names_in(data), std::vector<std::string>{std::string(store::DOSYA_ISMI)});
}

// A folder at the lock file's name: the program does not run unlocked; it
// says so and ends, having written nothing.
TEST(TwoInstances, AnUntakeableLockEndsTheRun) {
    TempDir dir;
    const fs::path home = dir.path() / "ev";
    const fs::path data = home / "Documents" / "KUVRA Rudodedi";
    fs::create_directories(data / store::KILIT_ISMI);
    X x;
    Started started;
    pid_t p = start_program(home);
    started.pids.push_back(p);
    Window box = 0;
    ASSERT_TRUE(wait_for([&] { return (box = x.find("Kilit Dosyası Açılamıyor")) != 0; }));
    EXPECT_EQ(x.find("MERZAL v6 (Takvimli Filtre)"), 0u);
    x.close(box);
    int status = -1;
    ASSERT_TRUE(wait_for([&] { return ::waitpid(p, &status, WNOHANG) == p; }));
    started.pids.clear();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(names_in(data).empty());  // the folder at the lock's name aside
    EXPECT_TRUE(fs::is_directory(data / store::KILIT_ISMI));
    EXPECT_NE(read_file(dir.path() / "hata_log.txt")
                  .find("[BAŞLATMA HATASI] Kayıt dosyasının "
                        "kilit dosyası açılamıyor:"),
              std::string::npos);
}

// HOME a file: the program says which folder it keeps the register in,
// then works there.
TEST(FallBackFolder, TheRealProgramSaysSoThenUsesIt) {
    TempDir dir;
    write_file(dir.path() / "ev", "not a folder");
    X x;
    Started started;
    pid_t p = start_program(dir.path() / "ev", (dir.path() / "xdg").string());
    started.pids.push_back(p);
    Window box = 0;
    ASSERT_TRUE(wait_for([&] { return (box = x.find("Veri Klasörü")) != 0; }));
    const fs::path used = dir.path() / "xdg" / "rudodedi";
    EXPECT_TRUE(lock_held(used / store::KILIT_ISMI));
    x.close(box);
    EXPECT_TRUE(wait_for([&] { return x.find("MERZAL v6 (Takvimli Filtre)") != 0; }));
    int status = 0;
    EXPECT_EQ(::waitpid(p, &status, WNOHANG), 0);
}

}  // namespace
}  // namespace rdtest

namespace rdtest {
namespace {

TEST(TwoInstances, TheBoxNamesTheRegister) {
    TempDir dir;
    MessageBoxes boxes;
    RecordingBoxes store_boxes;
    store::Depo first(dir.path(), store_boxes), second(dir.path(), store_boxes);
    EXPECT_TRUE(app::calisma_kilidini_al(tcl(), first));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(app::calisma_kilidini_al(tcl(), second));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, "info");
    EXPECT_EQ(boxes.shown[0].title, "Program Zaten Açık");
    EXPECT_EQ(boxes.shown[0].message, "Kayıt dosyası başka bir pencerede açık: " +
                                          (dir.path() / store::DOSYA_ISMI).string() +
                                          ". Lütfen o pencereyi kullanın.");
    tcl().call({"wm", "deiconify", "."});
}

TEST(FallBackFolder, WarnedOnceWithTheFolder) {
    MessageBoxes boxes;
    app::veri_klasoru_uyarisi(tcl(), "");
    EXPECT_TRUE(boxes.shown.empty());
    app::veri_klasoru_uyarisi(tcl(), "Kayıtlar bu klasörde tutulacak:\n/x/rudodedi");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, "warning");
    EXPECT_EQ(boxes.shown[0].title, "Veri Klasörü");
    EXPECT_EQ(boxes.shown[0].message, "Kayıtlar bu klasörde tutulacak:\n/x/rudodedi");
    tcl().call({"wm", "deiconify", "."});
}

}  // namespace
}  // namespace rdtest
