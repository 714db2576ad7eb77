// How long the main list takes with a large register: read and parse, a
// keyword refresh against Tk's own cost for the same rows, and start-up.
// Needs a display. Usage: bench_liste [records]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench/liste/uretec.h"
#include "store/depo.h"
#include "tk/tcl.h"
#include "ui/main/ana_pencere.h"

namespace fs = std::filesystem;
#include <ctime>

namespace {

// Process CPU time: steadier than the wall clock on a shared machine.
struct CpuClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<CpuClock>;
    static time_point now() {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
    }
};

// The figures are this process's CPU time; the X server's share is left out
// of every figure alike.
using Clock = CpuClock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

class SilentBoxes : public store::Kutular {
  public:
    void hata(std::string_view baslik, std::string_view metin) override {
        std::fprintf(stderr, "box %.*s: %.*s\n", int(baslik.size()), baslik.data(),
                     int(metin.size()), metin.data());
    }
};

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point program_start = Clock::now();
    std::size_t n = argc > 1 ? std::stoul(argv[1]) : 100000;

    fs::path dir = fs::temp_directory_path() / ("rudodedi-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    const std::string content = bench::kayit_dosyasi_uret(n);
    { std::ofstream(dir / store::DOSYA_ISMI, std::ios::binary) << content; }
    const double mb = content.size() / 1e6;
    const double gen_ms = ms_since(program_start);

    // Start-up: the toolkit, the window built and filled, drawn once.
    Clock::time_point t0 = Clock::now();
    std::string error;
    auto tcl = tk::Interp::start(argv[0], error);
    if (!tcl) {
        std::fprintf(stderr, "Tk: %s\n", error.c_str());
        return 1;
    }
    SilentBoxes boxes;
    store::Depo depo(dir, boxes);
    ui::AnaPencere p{*tcl, depo, {}, {}};
    p.kur();
    tcl->call({"update"});
    const double startup_ms = ms_since(t0);

    // Read and parse.
    double parse_best = 1e9;
    std::size_t rows = 0;
    for (int i = 0; i < 5; ++i) {
        t0 = Clock::now();
        rows = depo.verileri_oku_tablo().tablo.satir_sayisi();
        parse_best = std::min(parse_best, ms_since(t0));
    }

    // A keyword refresh, from the key event to the last row in the list,
    // against Tk's own cost to delete and insert the same rows: a compiled
    // Tcl loop over a ready list of the rows' values. Measured alternately,
    // best of seven, since the machine's load varies.
    tcl->call({"focus", "-force", p.arama_entry});
    auto refresh = [&](const char* keyword) {
        tcl->call({p.arama_entry, "delete", 0, "end"});
        tcl->call({p.arama_entry, "insert", 0, keyword});
        tcl->call({"update"});
        Clock::time_point t = Clock::now();
        tcl->call({"event", "generate", p.arama_entry, "<KeyRelease>", "-keysym", "a"});
        tcl->call({"update", "idletasks"});
        return ms_since(t);
    };
    auto tk_alone = [&] {
        Tcl_Obj* same_rows = Tcl_NewListObj(0, nullptr);
        for (const auto& item : tcl->item_objs(tcl->call_obj({p.tree, "children", ""})))
            Tcl_ListObjAppendElement(nullptr, same_rows,
                                     tcl->call_obj({p.tree, "item", item, "-values"}).get());
        tcl->call({"set", "::bench_rows", tk::Obj(same_rows)});
        Clock::time_point t = Clock::now();
        tcl->call({"apply",
                   tk::Obj(tk::list_obj({"t",
                                         "$t delete [$t children {}]\n"
                                         "foreach r $::bench_rows {$t insert {} end -values $r}"})),
                   p.tree});
        tcl->call({"update", "idletasks"});
        return ms_since(t);
    };
    struct Figures {
        double refresh = 1e9, tk = 1e9;
        std::size_t rows = 0;
    } narrow, all;
    for (int i = 0; i < 7; ++i) {
        for (auto [fig, keyword] : {std::pair{&narrow, "a"}, std::pair{&all, ""}}) {
            fig->refresh = std::min(fig->refresh, refresh(keyword));
            fig->rows = tcl->items(tcl->call_obj({p.tree, "children", ""})).size();
            fig->tk = std::min(fig->tk, tk_alone());
        }
    }

    // A cold refresh of every row: nothing of an earlier refresh to reuse,
    // as at start-up or after the file changed from its first record on.
    double cold = 1e9;
    for (int i = 0; i < 3; ++i) {
        p.onbellek = std::make_shared<ui::ListeOnbellegi>();
        cold = std::min(cold, refresh(""));
    }

    std::printf("records               %zu (%.1f MB, generated in %.0f ms)\n", rows, mb, gen_ms);
    std::printf("read and parse        %.1f ms = %.0f MB/s\n", parse_best,
                mb / (parse_best / 1000));
    for (auto [fig, what] :
         {std::pair{&narrow, "keyword \"a\""}, std::pair{&all, "keyword cleared"}})
        std::printf("%-21s %.1f ms for %zu rows; Tk alone %.1f ms; ratio %.2f\n", what,
                    fig->refresh, fig->rows, fig->tk, fig->refresh / fig->tk);
    std::printf("cold refresh          %.1f ms for every row\n", cold);
    std::printf(
        "start-up              %.1f ms = %.2f x the refresh of every row, %.2f x the cold one\n",
        startup_ms, startup_ms / all.refresh, startup_ms / cold);
    fs::current_path("/");
    fs::remove_all(dir);
    return 0;
}
