// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's windows open under a real window manager, which the
// test starts itself on the display it runs on: every window centred over
// the main window, or as near as the screen allows. Runs when RD_WM names
// the window manager (openbox or metacity); ctest runs it at the three screen
// sizes under each.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "app/uygulama.h"
#include "support/gui_fixture.h"

extern char** environ;

namespace rdtest {
namespace {

using namespace std::chrono_literals;

store::Kayit kayit(std::string id, std::string no, std::string ad, std::string tarih) {
    return {std::move(id),
            std::move(no),
            std::move(ad),
            "10-A",
            std::move(tarih),
            "GEÇ GELME",
            "Derse geç kaldı.",
            "UYARI",
            "1",
            "",
            ""};
}

// The window manager runs from the suite's start to its end.
class WindowPlacement : public MainWindowTest {
  protected:
    static inline pid_t wm_ = 0;
    static inline std::unique_ptr<TempDir> wm_home_;

    static void SetUpTestSuite() {
        const char* wm = std::getenv("RD_WM");
        if (!wm || !*wm) return;
        wm_home_ = std::make_unique<TempDir>();
        std::string home = "HOME=" + wm_home_->path().string();
        std::vector<std::string> env{home};
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("HOME=", 0) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::vector<std::string> args{wm};
        if (args[0] == "openbox" || args[0] == "metacity") args.push_back("--sm-disable");
        std::vector<char*> argv;
        for (auto& s : args) argv.push_back(s.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&wm_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) wm_ = 0;
    }
    static void TearDownTestSuite() {
        if (wm_ > 0) {
            ::kill(wm_, SIGTERM);
            ::waitpid(wm_, nullptr, 0);
            wm_ = 0;
        }
        wm_home_.reset();
    }

    void SetUp() override {
        if (!std::getenv("RD_WM")) GTEST_SKIP() << "needs RD_WM=openbox or RD_WM=metacity";
        ASSERT_GT(wm_, 0) << "the window manager " << std::getenv("RD_WM") << " did not start";
        std::vector<store::Kayit> rows;
        for (int i = 0; i < 30; ++i)
            rows.push_back(kayit("k" + std::to_string(i), i % 2 ? "1453" : "2210",
                                 i % 2 ? "ÖZDEMİR Şükrü Çağlar" : "İLKNUR Ağaoğlu",
                                 (i < 9 ? "0" : "") + std::to_string(i % 28 + 1) + "-05-2024"));
        open_with(register_text(rows));
        app::komutlari_bagla(*pencere);
        // The main window framed by the window manager, and left where it
        // put it; a window manager still starting may miss its first map.
        bool framed = settled(".", true);
        for (int i = 0; i < 3 && !framed; ++i) {
            tcl().call({"wm", "withdraw", "."});
            tcl().call({"update"});
            tcl().call({"wm", "deiconify", "."});
            framed = settled(".", true);
        }
        ASSERT_TRUE(framed) << "the main window got no frame";
    }

    int num(std::initializer_list<tk::Word> w) { return std::stoi(tcl().call(w)); }
    struct Box {
        int x, y, w, h;
        bool operator==(const Box&) const = default;
    };
    Box box(const std::string& w) {
        return {num({"winfo", "rootx", w}), num({"winfo", "rooty", w}), num({"winfo", "width", w}),
                num({"winfo", "height", w})};
    }

    // Waits until the window is mapped (framed, when framed is asked for)
    // and has kept its place for a while: a window manager may move it
    // after it appears.
    bool settled(const std::string& w, bool framed = false) {
        Box last{-1, -1, -1, -1};
        int same = 0;
        for (int i = 0; i < 1000; ++i) {  // up to some seconds on a busy machine
            tcl().call({"update"});
            std::this_thread::sleep_for(10ms);
            if (tcl().call({"winfo", "ismapped", w}) != "1") continue;
            if (framed && tcl().call({"wm", "frame", w}) == tcl().call({"winfo", "id", w}))
                continue;
            Box b = box(w);
            same = b == last ? same + 1 : 0;
            last = b;
            if (same >= 20) return true;
        }
        return false;
    }

    // The window's frame as the window manager drew it: border and title.
    Box frame_of(const std::string& w) {
        Box in = box(w);
        int fx = 0, fy = 0;
        std::string g = tcl().call({"wm", "geometry", w});
        if (std::sscanf(g.c_str(), "%*dx%*d+%d+%d", &fx, &fy) != 2) return in;
        const int kenar = in.x - fx, ust = in.y - fy;
        return {fx, fy, in.w + 2 * kenar, in.h + ust + kenar};
    }

    // Centred over the main window on each axis where the frame fits on
    // the screen there; else wholly on the screen on that axis.
    void expect_centred(const std::string& top, const std::string& what) {
        SCOPED_TRACE(what + " " + top + " \"" + tcl().call({"wm", "title", top}) + "\"");
        ASSERT_TRUE(settled(top, true)) << "not shown or not framed";
        const Box m = box("."), w = box(top), f = frame_of(top);
        const int sw = num({"winfo", "screenwidth", "."}), sh = num({"winfo", "screenheight", "."});
        const int kenar = w.x - f.x, ust = w.y - f.y;
        const int ex = m.x + (m.w - w.w) / 2, ey = m.y + (m.h - w.h) / 2;
        if (ex - kenar >= 0 && ex + w.w + kenar <= sw)
            EXPECT_NEAR(w.x, ex, 3)
                << "main window x " << m.x << " w " << m.w << ", window w " << w.w;
        else
            EXPECT_TRUE(f.x >= 0 && f.x + f.w <= sw) << f.x << "+" << f.w << " on " << sw;
        if (ey - ust >= 0 && ey + w.h + kenar <= sh)
            EXPECT_NEAR(w.y, ey, 3)
                << "main window y " << m.y << " h " << m.h << ", window h " << w.h;
        else
            EXPECT_TRUE(f.y >= 0 && f.y + f.h <= sh) << f.y << "+" << f.h << " on " << sh;
    }

    std::vector<std::string> toplevels() {
        std::vector<std::string> out;
        for (const auto& w : tcl().items(tcl().call_obj({"winfo", "children", "."})))
            if (tcl().call({"winfo", "class", w}) == "Toplevel") out.push_back(w);
        return out;
    }
    std::string opens(const std::function<void()>& fn) {
        std::vector<std::string> before = toplevels();
        fn();
        for (const auto& w : toplevels())
            if (std::find(before.begin(), before.end(), w) == before.end()) return w;
        ADD_FAILURE() << "no window opened";
        return {};
    }
    void close(const std::string& top) {
        tcl().call({"destroy", top});
        tcl().call({"update"});
    }
    std::string row(std::size_t i) {
        return tcl().items(tcl().call_obj({pencere->tree, "children", ""})).at(i);
    }
    // The context menu of a row, and one of its entries chosen as a click
    // chooses it: the menu goes, then the entry's command runs.
    void from_menu(std::size_t i, std::string_view label) {
        tk::Interp& t = tcl();
        t.call({pencere->tree, "see", row(i)});
        t.call({"update"});
        std::vector<std::string> bbox = t.items(t.call_obj({pencere->tree, "bbox", row(i)}));
        const int x = std::stoi(bbox.at(0)) + 5, y = std::stoi(bbox.at(1)) + 3;
        t.call({"event", "generate", pencere->tree, "<Button-3>", "-x", x, "-y", y, "-rootx",
                num({"winfo", "rootx", pencere->tree}) + x, "-rooty",
                num({"winfo", "rooty", pencere->tree}) + y});
        t.call({"update"});
        const std::string menu = ".baglam_menusu";
        ASSERT_EQ(t.call({"winfo", "ismapped", menu}), "1");
        const std::string index = t.call({menu, "index", label});
        t.call({menu, "unpost"});
        t.call({"grab", "release", menu});
        t.call({menu, "invoke", index});
    }
};

TEST_F(WindowPlacement, EveryWindowOpensOverTheMainWindow) {
    ui::AnaPencere& p = *pencere;
    struct Open {
        const char* what;
        std::function<void()> fn;
    };
    const std::vector<Open> opens_ = {
        {"summary", [&] { p.komutlar.rapor(); }},
        {"date filter", [&] { p.komutlar.tarih_filtre(); }},
        {"new record", [&] { p.komutlar.yeni_kayit(); }},
        {"edit record",
         [&] {
             tcl().call({p.tree, "selection", "set", row(3)});
             p.komutlar.duzenle();
         }},
        {"history from the menu", [&] { from_menu(2, "Seçili Öğrenci Geçmişi"); }},
        {"type chart from the menu", [&] { from_menu(4, "Olay Tipi Grafiği"); }},
        {"warning chart from the menu", [&] { from_menu(5, "Uyarı Sayısı Grafiği"); }},
        {"edit from the menu", [&] { from_menu(6, "Kaydı Düzenle"); }},
    };
    for (const auto& o : opens_) {
        std::string top = opens(o.fn);
        if (top.empty()) continue;
        expect_centred(top, o.what);
        // A window opened from this one goes over the main window too.
        if (std::string_view(o.what) == "summary") {
            tcl().call({p.tree, "selection", "set", row(1)});
            std::string gecmis = opens([&] {
                tcl().call({top + ".rapor_cercevesi.btn_frame.gecmis", "invoke"});
            });
            if (!gecmis.empty()) expect_centred(gecmis, "history from the summary");
            close(gecmis);
        }
        close(top);
    }
}

// The main window moved by the user: the windows follow it.
TEST_F(WindowPlacement, WindowsFollowTheMainWindowWhereverItIs) {
    const int sw = num({"winfo", "screenwidth", "."}), sh = num({"winfo", "screenheight", "."});
    tcl().call({"wm", "geometry", ".",
                "+" + std::to_string(std::max(0, sw - 1200)) + "+" + std::to_string(sh / 8)});
    ASSERT_TRUE(settled(".", true));
    std::string top = opens([&] { pencere->komutlar.rapor(); });
    expect_centred(top, "summary");
    close(top);
}

}  // namespace
}  // namespace rdtest
