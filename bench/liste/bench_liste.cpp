// SPDX-License-Identifier: GPL-3.0-or-later
// How long the main window takes with a large register, side by side with
// Tk's own cost for the same rows measured in the same run: keystrokes of
// the keyword filter, the refresh button, the three saves, start-up, and
// the resident memory. Needs a display. Usage: bench_liste [records]; start-up
// and its floor are also measured in fresh processes (bench_liste acilis
// FOLDER and bench_liste zemin FOLDER run one each).
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/liste/uretec.h"
#include "store/depo.h"
#include "store/dosya.h"
#include "tk/tcl.h"
#include "ui/forms/form.h"
#include "ui/forms/formlar.h"
#include "ui/main/ana_pencere.h"

namespace fs = std::filesystem;

namespace {

// Process CPU time: steadier than the wall clock on a shared machine. The X
// server's share is left out of every figure alike; the wall clock is shown
// beside it, since a save also waits for the disk.
double cpu_ms() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
double wall_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Sure {
    double cpu = 0, wall = 0;
};

template <class F>
Sure measure(F&& f) {
    double c = cpu_ms(), w = wall_ms();
    f();
    return {cpu_ms() - c, wall_ms() - w};
}

// Best and median of several runs.
struct Olcum {
    std::vector<Sure> runs;
    void add(Sure s) { runs.push_back(s); }
    Sure best() const {
        Sure b{1e18, 1e18};
        for (auto s : runs) b.cpu = std::min(b.cpu, s.cpu), b.wall = std::min(b.wall, s.wall);
        return b;
    }
    Sure median() const {
        std::vector<double> c, w;
        for (auto s : runs) c.push_back(s.cpu), w.push_back(s.wall);
        std::sort(c.begin(), c.end());
        std::sort(w.begin(), w.end());
        return {c[c.size() / 2], w[w.size() / 2]};
    }
};

// What the allocator has handed out and not had back, in MB: beside the
// resident memory it tells held memory from freed memory kept.
double heap_mb() {
    struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

long status_kb(std::string_view field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    return 0;
}
long rss_kb() { return status_kb("VmRSS:"); }
// The resident memory that is the program's own, files mapped left out.
long anon_kb() { return status_kb("RssAnon:"); }

class SilentBoxes : public store::Kutular {
  public:
    void hata(std::string_view baslik, std::string_view metin) override {
        std::fprintf(stderr, "box %.*s: %.*s\n", int(baslik.size()), baslik.data(),
                     int(metin.size()), metin.data());
    }
};

}  // namespace

// The toolkit started, timed; exits with its failure.
std::unique_ptr<tk::Interp> tk_baslat(const char* argv0, Sure& sure) {
    std::string error;
    std::unique_ptr<tk::Interp> tcl;
    sure = measure([&] { tcl = tk::Interp::start(argv0, error); });
    if (!tcl) {
        std::fprintf(stderr, "Tk: %s\n", error.c_str());
        std::exit(1);
    }
    return tcl;
}

// A start-up's own process, in the register's folder: the toolkit started
// and timed, and the register.
struct Surec {
    Surec(const fs::path& dir, const char* argv0)
        : tcl((fs::current_path(dir), tk_baslat(argv0, tk_start))), depo(dir, boxes) {}
    Sure tk_start;
    std::unique_ptr<tk::Interp> tcl;
    SilentBoxes boxes;
    store::Depo depo;
};

// Runs the event loop until a list shown a part at a time is full.
void dolana_kadar(const ui::AnaPencere& p) {
    while (p.onbellek->dolum) Tcl_DoOneEvent(TCL_ALL_EVENTS);
    p.tcl.call({"update", "idletasks"});
}

// Start-up alone, in a process of its own: the toolkit, the window built,
// drawn once with its first rows, then its list full and drawn. Prints the
// CPU and wall milliseconds of the whole, the toolkit's start, and the CPU
// and wall milliseconds until the window was first drawn.
int acilis(const fs::path& dir, const char* argv0) {
    Surec s0(dir, argv0);
    const Sure& tk_start = s0.tk_start;
    tk::Interp* tcl = s0.tcl.get();
    ui::AnaPencere p{*tcl, s0.depo, {}, {}};
    Sure ilk;
    Sure s = measure([&] {
        // Until the list is on the screen and drawn, the rest of its rows
        // left waiting (no timer runs).
        ilk = measure([&] {
            p.kur();
            while (tcl->call({"winfo", "viewable", p.tree}) != "1")
                Tcl_DoOneEvent(TCL_WINDOW_EVENTS | TCL_IDLE_EVENTS);
            tcl->call({"update", "idletasks"});
        });
        dolana_kadar(p);
        tcl->call({"update"});
    });
    std::printf("%f %f %f %f %f\n", s.cpu + tk_start.cpu, s.wall + tk_start.wall, tk_start.cpu,
                ilk.cpu + tk_start.cpu, ilk.wall + tk_start.wall);
    return 0;
}

// The start-up floor in a process of its own, as cold as a start-up: the
// toolkit's start, the read and parse, and Tk's insert of every row from
// ready values into a list of the same columns (making the values is not
// counted). Prints the CPU milliseconds of the three.
int zemin(const fs::path& dir, const char* argv0) {
    Surec s0(dir, argv0);
    const Sure& tk_start = s0.tk_start;
    tk::Interp* tcl = s0.tcl.get();
    store::Depo::TabloOkuma okuma;
    Sure parse = measure([&] { okuma = s0.depo.verileri_oku_tablo(); });
    Tcl_Obj* rows = Tcl_NewListObj(0, nullptr);
    {
        ui::SatirDegerleri yap;
        for (std::size_t r = 0; r < okuma.tablo.satir_sayisi(); ++r)
            Tcl_ListObjAppendElement(nullptr, rows, yap(okuma.tablo, r).get());
    }
    tcl->call({"set", "::bench_rows", tk::Obj(rows)});
    store::Kayit columns(store::BASLIK.begin(), store::BASLIK.end());
    tcl->call(
        {"ttk::treeview", ".t", "-columns", tk::Obj(tk::list_obj(columns)), "-show", "headings"});
    tcl->call({"pack", ".t", "-fill", "both", "-expand", 1});
    tcl->call({"update"});
    const tk::Obj ins(tk::list_obj({"t", "foreach r $::bench_rows {$t insert {} end -values $r}"}));
    Sure insert = measure([&] {
        tcl->call({"apply", ins, ".t"});
        tcl->call({"update", "idletasks"});
    });
    std::printf("%f %f %f 0 0\n", tk_start.cpu, parse.cpu, insert.cpu);
    return 0;
}

// Runs `self kip dir` kac times, each printing five numbers.
std::vector<std::array<double, 5>> sureclerde(const char* self, const char* kip,
                                              const fs::path& dir, int kac) {
    std::vector<std::array<double, 5>> out;
    for (int i = 0; i < kac; ++i) {
        std::string cmd = std::string("'") + self + "' " + kip + " '" + dir.string() + "'";
        FILE* f = ::popen(cmd.c_str(), "r");
        std::array<double, 5> v{};
        if (!f || std::fscanf(f, "%lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4]) != 5) {
            std::fprintf(stderr, "%s run failed\n", kip);
            std::exit(1);
        }
        ::pclose(f);
        out.push_back(v);
    }
    return out;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "acilis") return acilis(argv[2], argv[0]);
    if (argc == 3 && std::string_view(argv[1]) == "zemin") return zemin(argv[2], argv[0]);
    const std::size_t n = argc > 1 ? std::stoul(argv[1]) : 100000;
    const int reps = n > 300000 ? 3 : 7;

    fs::path dir = fs::temp_directory_path() / ("rudodedi-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    const fs::path file = dir / store::DOSYA_ISMI;
    double mb = 0;
    {
        std::string content = bench::kayit_dosyasi_uret(n);
        std::ofstream(file, std::ios::binary) << content;
        mb = content.size() / 1e6;
    }
    malloc_trim(0);  // the generator's memory is not counted as the program's
    const long rss_before = rss_kb();

    // Start-up: the toolkit, the window built and filled, drawn once.
    Sure tk_start;
    std::unique_ptr<tk::Interp> tcl = tk_baslat(argv[0], tk_start);
    SilentBoxes boxes;
    store::Depo depo(dir, boxes);
    ui::AnaPencere p{*tcl, depo, {}, {}};
    p.komutlar.duzenle = [&p] { forms::kayit_duzenle_penceresi(p); };
    p.komutlar.sil = [&p] { forms::kayit_sil_komut(p); };
    p.komutlar.yeni_kayit = [&p] { forms::yeni_kayit_penceresi(p); };
    Sure startup = measure([&] {
        p.kur();
        dolana_kadar(p);
        tcl->call({"update"});
    });
    startup.cpu += tk_start.cpu;
    startup.wall += tk_start.wall;
    const long rss_started = rss_kb();
    const double heap_started = heap_mb();
    const long anon_started = anon_kb();
    tcl->call({"proc", "tk_messageBox", "args", "return yes"});

    // The saves, each from the full list with a row selected in its middle.
    auto select_middle = [&] {
        tk::Obj children = tcl->call_obj({p.tree, "children", ""});
        std::vector<tk::Obj> items = tcl->item_objs(children);
        tcl->call({p.tree, "selection", "set", items[items.size() / 2]});
        tcl->call({p.tree, "see", items[items.size() / 2]});
        tcl->call({"update"});
    };
    auto newest_toplevel = [&](std::string_view prefix) {
        std::string found;
        for (const auto& w : tcl->items(tcl->call_obj({"winfo", "children", p.root})))
            if (w.rfind(prefix, 0) == 0) found = w;
        return found;
    };
    int saves = 0;
    Olcum edit, remove, append;
    auto save = [&](int kind) {
        ++saves;
        if (kind == 0) {
            select_middle();
            forms::kayit_duzenle_penceresi(p);
            std::string top = newest_toplevel(".duzenle");
            tcl->call({top + std::string(forms::yol::aciklama), "insert", "end", " düzenlendi"});
            tcl->call({"update"});
            edit.add(measure([&] {
                tcl->call({top + std::string(forms::yol::kaydet), "invoke"});
                tcl->call({"update", "idletasks"});
            }));
        } else if (kind == 1) {
            select_middle();
            remove.add(measure([&] {
                forms::kayit_sil_komut(p);
                tcl->call({"update", "idletasks"});
            }));
        } else {
            forms::yeni_kayit_penceresi(p);
            std::string top = newest_toplevel(".yeni_kayit");
            tcl->call({top + std::string(forms::yol::adi_soyadi), "insert", 0, "Yeni Öğrenci"});
            tcl->call({"update"});
            append.add(measure([&] {
                tcl->call({top + std::string(forms::yol::kaydet), "invoke"});
                tcl->call({"update", "idletasks"});
            }));
        }
    };
    // Memory: saves right after start-up, nothing else in between; each
    // save's handler ends and the event loop goes idle, as for the user.
    auto saves_until = [&](int until) {
        while (saves < until) save(saves % 3);
        tcl->call({"update", "idletasks"});
    };
    saves_until(10);
    const long rss_ten_saves = rss_kb();
    const double heap_ten = heap_mb();
    const long anon_ten = anon_kb();
    saves_until(31);
    const long rss_after = rss_kb();
    const double heap_after = heap_mb();
    const long anon_after = anon_kb();
    const int saves_at_end = saves;
    saves_until(100);
    // bench_liste N kayitlar: start-up and the saves alone, for a profiler.
    if (argc > 2 && std::string_view(argv[2]) == "kayitlar") return 0;
    const long rss_hundred = rss_kb();
    const double heap_hundred = heap_mb();
    const long anon_hundred = anon_kb();

    // The floor: Tk's own delete and insert of every row, a compiled Tcl
    // loop over a ready list of the rows' values, into a list of the same
    // columns and size in a window of its own.
    Olcum parse;
    for (int i = 0; i < reps; ++i) parse.add(measure([&] { depo.verileri_oku_tablo(); }));
    {
        Tcl_Obj* rows = Tcl_NewListObj(0, nullptr);
        for (const auto& item : tcl->item_objs(tcl->call_obj({p.tree, "children", ""})))
            Tcl_ListObjAppendElement(nullptr, rows,
                                     tcl->call_obj({p.tree, "item", item, "-values"}).get());
        tcl->call({"set", "::bench_rows", tk::Obj(rows)});
    }
    tcl->call({"toplevel", ".zemin"});
    tcl->call({"wm", "geometry", ".zemin", tcl->call({"wm", "geometry", p.root})});
    tcl->call({"ttk::treeview", ".zemin.t", "-columns", tcl->call_obj({p.tree, "cget", "-columns"}),
               "-show", "headings"});
    tcl->call({"pack", ".zemin.t", "-fill", "both", "-expand", 1});
    tcl->call({"update"});
    Olcum floor_insert, floor_delete;
    const tk::Obj ins(tk::list_obj({"t", "foreach r $::bench_rows {$t insert {} end -values $r}"}));
    const tk::Obj del(tk::list_obj({"t", "$t delete [$t children {}]"}));
    for (int i = 0; i < reps; ++i) {
        floor_insert.add(measure([&] {
            tcl->call({"apply", ins, ".zemin.t"});
            tcl->call({"update", "idletasks"});
        }));
        floor_delete.add(measure([&] {
            tcl->call({"apply", del, ".zemin.t"});
            tcl->call({"update", "idletasks"});
        }));
    }
    tcl->call({"destroy", ".zemin"});
    tcl->call({"unset", "::bench_rows"});
    // Ratios are of medians, the floor's included.
    const double floor = floor_insert.median().cpu + floor_delete.median().cpu;
    const double startup_floor = tk_start.cpu + parse.median().cpu + floor_insert.median().cpu;

    auto shown = [&] { return tcl->items(tcl->call_obj({p.tree, "children", ""})).size(); };
    tcl->call({"focus", "-force", p.arama_entry});
    tcl->call({"update"});
    auto keystroke = [&](std::string_view text) {
        tcl->call({p.arama_entry, "delete", 0, "end"});
        tcl->call({p.arama_entry, "insert", 0, text});
        tcl->call({"event", "generate", p.arama_entry, "<KeyRelease>", "-keysym", "a"});
        tcl->call({"update", "idletasks"});
    };
    auto full_list = [&] {
        keystroke("");
        tcl->call({"update"});
    };

    // Goals are ratios to the floor for registers of up to about 100,000
    // records; a larger one has goals of time, wall clock (sure_ms).
    const bool buyuk = n > 300000;
    std::printf(
        "records %zu (%.1f MB); floor = Tk's delete + insert of every row = %.0f ms "
        "(delete %.0f, insert %.0f); CPU ms (median wall ms); ratio = median / floor%s\n",
        n, mb, floor, floor_delete.median().cpu, floor_insert.median().cpu,
        buyuk ? "; goals: median wall ms" : "");
    std::printf("%-34s %10s %10s %10s %7s %6s  %s\n", "", "best", "median", "wall", "ratio", "goal",
                "rows");
    auto report = [&](const char* what, const Olcum& o, double base, double goal, std::size_t rows,
                      double sure_ms = 0) {
        Sure b = o.best(), m = o.median();
        std::string hedef;
        bool olmadi = false;
        if (buyuk && sure_ms > 0) {
            hedef = std::to_string(static_cast<int>(sure_ms)) + "ms";
            olmadi = m.wall > sure_ms;
        } else if (!buyuk && goal > 0) {
            hedef = std::to_string(goal).substr(0, 4) + "x";
            olmadi = m.cpu / base > goal;
        }
        std::printf("%-34s %10.1f %10.1f %10.1f %7.2f %6s  %zu%s\n", what, b.cpu, m.cpu, m.wall,
                    m.cpu / base, hedef.c_str(), rows, olmadi ? "  NOT MET" : "");
    };

    const std::string student = tcl->items(tcl->call_obj(
        {p.tree, "item", tcl->item_objs(tcl->call_obj({p.tree, "children", ""}))[n / 2],
         "-values"}))[1];
    for (std::string_view kw :
         {std::string_view("a"), std::string_view("ali"), std::string_view(student)}) {
        tcl->call({p.arama_alani_combo, "set", kw == student ? "Öğrenci No" : "Adı Soyadı"});
        Olcum o;
        std::size_t rows = 0;
        for (int i = 0; i < reps; ++i) {
            full_list();
            o.add(measure([&] { keystroke(kw); }));
            rows = shown();
        }
        std::string what = "first key \"" + std::string(kw) + "\"";
        report(what.c_str(), o, floor, 0.15, rows, 700);
    }
    tcl->call({p.arama_alani_combo, "set", "Adı Soyadı"});
    {
        Olcum o, again;
        for (int i = 0; i < reps; ++i) {
            full_list();
            o.add(measure([&] {
                for (std::string_view s : {"a", "al", "ali"}) keystroke(s);
            }));
            again.add(measure([&] { keystroke("ali"); }));
        }
        report("word \"ali\" key by key", o, floor, 0.3, shown());
        report("the same keyword again", again, floor, 0, shown());
    }
    // bench_liste N tuslar: the keystrokes alone, for a profiler.
    if (argc > 2 && std::string_view(argv[2]) == "tuslar") {
        for (int i = 0; i < 20; ++i) {
            full_list();
            for (std::string_view s : {"a", "al", "ali"}) keystroke(s);
        }
        return 0;
    }
    for (std::string_view kw : {std::string_view("a"), std::string_view("ali")}) {
        // The status line's share of a keystroke: the same first key with
        // the line and without it, by turns. With it, every key also shows
        // and every full list hides its button: the dearest case.
        const auto durum = p.onbellek->gosterildi;
        Olcum with, without;
        std::size_t rows = 0;
        // Each turn begins with the other, so that neither is always first.
        for (int i = 0; i < 2 * reps; ++i)
            for (bool on : {i % 2 == 0, i % 2 != 0}) {
                p.onbellek->gosterildi = on ? durum : nullptr;
                full_list();
                (on ? with : without).add(measure([&] { keystroke(kw); }));
                rows = shown();
            }
        p.onbellek->gosterildi = durum;
        full_list();
        const std::string k(kw);
        report(("first key \"" + k + "\", status line").c_str(), with, floor, 0, rows);
        report(("first key \"" + k + "\", none").c_str(), without, floor, 0, rows);
        std::printf("  the status line's share: %.1f%% of the median CPU time\n",
                    100.0 * (with.median().cpu - without.median().cpu) / without.median().cpu);
    }
    full_list();
    auto refresh_button = [&] {
        tcl->call({".butonlar.yenile", "invoke"});
        tcl->call({"update", "idletasks"});
    };
    {
        Olcum o;
        for (int i = 0; i < reps; ++i) o.add(measure(refresh_button));
        report("refresh, file unchanged", o, floor, 0, shown());
    }
    {
        Olcum o;
        for (int i = 0; i < reps; ++i) {
            // One name in the file's middle changes, the size stays.
            std::string content = store::dosyayi_oku(file);
            std::size_t at = content.find("Ali ", content.size() / 3);
            content.replace(at, 4, i % 2 ? "Ali " : "Alp ");
            std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
            o.add(measure(refresh_button));
        }
        report("refresh, one row changed outside", o, floor, 0, shown());
    }

    for (int i = 0; i < reps; ++i)
        for (int kind = 0; kind < 3; ++kind) save(kind);
    report("save: edit", edit, floor, 0.5, shown(), 2000);
    report("save: delete", remove, floor, 0.5, shown(), 2000);
    report("save: new record", append, floor, 0.5, shown(), 2000);
    Olcum start;
    start.add(startup);
    report("start-up (this process)", start, startup_floor, 1.3, n);
    std::printf(
        "  start-up floor = Tk start %.0f + read and parse %.0f + insert of every row %.0f "
        "= %.0f ms\n",
        tk_start.cpu, parse.median().cpu, floor_insert.median().cpu, startup_floor);
    {
        // The same in fresh processes, one after another: one start-up alone
        // says little on a shared machine.
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        Olcum baslangic, tk, ilk_cizim, zemin_tk, zemin_parse, zemin_insert;
        for (const auto& v : sureclerde(self.c_str(), "acilis", dir, reps))
            baslangic.add({v[0], v[1]}), tk.add({v[2], v[2]}), ilk_cizim.add({v[3], v[4]});
        for (const auto& v : sureclerde(self.c_str(), "zemin", dir, reps))
            zemin_tk.add({v[0], v[0]}), zemin_parse.add({v[1], v[1]}),
                zemin_insert.add({v[2], v[2]});
        const double tazeler_floor =
            tk.median().cpu + parse.median().cpu + floor_insert.median().cpu;
        report("start-up, first rows drawn (fresh)", ilk_cizim, tazeler_floor, 1.3, n);
        report("start-up, list full (fresh)", baslangic, tazeler_floor, 1.3, n);
        std::printf("  their floor: Tk start %.0f + read and parse %.0f + insert %.0f = %.0f ms\n",
                    tk.median().cpu, parse.median().cpu, floor_insert.median().cpu, tazeler_floor);
        const double soguk =
            zemin_tk.median().cpu + zemin_parse.median().cpu + zemin_insert.median().cpu;
        std::printf(
            "  the floor as cold as a start-up, in fresh processes: Tk start %.0f + read and "
            "parse %.0f + insert %.0f = %.0f ms; start-up / that = %.2f\n",
            zemin_tk.median().cpu, zemin_parse.median().cpu, zemin_insert.median().cpu, soguk,
            baslangic.median().cpu / soguk);
    }
    const long rss_end = rss_kb();
    std::printf(
        "resident memory: %.0f MB before Tk, %.0f MB after start-up, %.0f MB after ten saves "
        "= %.2fx, %.0f MB after %d saves = %.2fx, %.0f MB after 100 saves = %.2fx (goal 1.20x)%s; "
        "%.0f MB at the end (%d saves); %.0f bytes per record after start-up\n",
        rss_before / 1024.0, rss_started / 1024.0, rss_ten_saves / 1024.0,
        double(rss_ten_saves) / rss_started, rss_after / 1024.0, saves_at_end,
        double(rss_after) / rss_started, rss_hundred / 1024.0, double(rss_hundred) / rss_started,
        !buyuk && double(rss_hundred) / rss_started > 1.2 ? "  NOT MET" : "", rss_end / 1024.0,
        saves, (rss_started - rss_before) * 1024.0 / n);
    std::printf(
        "  allocated and not freed: %.0f MB after start-up, %.0f after ten saves, %.0f "
        "after %d, %.0f after %d\n",
        heap_started, heap_ten, heap_after, saves_at_end, heap_hundred, 100);
    std::printf(
        "  resident, files mapped left out: %.0f MB after start-up, %.0f after ten saves, "
        "%.0f after %d, %.0f after %d\n",
        anon_started / 1024.0, anon_ten / 1024.0, anon_after / 1024.0, saves_at_end,
        anon_hundred / 1024.0, 100);
    fs::current_path("/");
    fs::remove_all(dir);
    return 0;
}
