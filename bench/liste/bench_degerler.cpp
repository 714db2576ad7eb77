// SPDX-License-Identifier: GPL-3.0-or-later
// Making the list's row values alone, without Tk, and what asking each for
// its text then costs (Tk asks every item's values for it). Usage:
// bench_degerler [records]
#include <tcl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/liste/uretec.h"
#include "ui/main/liste_ogeleri.h"

int main(int argc, char** argv) {
    Tcl_FindExecutable(argv[0]);
    const std::size_t n = argc > 1 ? std::stoul(argv[1]) : 100000;
    store::CsvTablo tablo = store::csv_tablo_coz(bench::kayit_dosyasi_uret(n));
    tablo.ilk_satiri_birak();
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    for (int rep = 0; rep < 5; ++rep) {
        std::vector<tk::Obj> v(tablo.satir_sayisi());
        const auto t0 = Clock::now();
        ui::SatirDegerleri yap;
        for (std::size_t r = 0; r < tablo.satir_sayisi(); ++r) v[r] = yap(tablo, r);
        const auto t1 = Clock::now();
        for (const auto& o : v) Tcl_GetString(o.get());
        const auto t2 = Clock::now();
        std::printf("%zu rows: values %.1f ms, their text then %.1f ms\n", v.size(), ms(t0, t1),
                    ms(t1, t2));
    }
    return 0;
}
