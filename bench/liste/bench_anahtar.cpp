// SPDX-License-Identifier: GPL-3.0-or-later
// The keyword filter alone, without Tk: the searched column folded once (as
// the list does after each read of the file) and every row tested against a
// keyword (as at each key release). The plain default lower-casing is timed
// beside the fold for comparison. Usage: bench_anahtar [records]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/liste/uretec.h"
#include "text/text.h"
#include "ui/main/liste.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

template <class F>
double best_of(int n, F f) {
    double best = 1e9;
    for (int i = 0; i < n; ++i) {
        Clock::time_point t0 = Clock::now();
        f();
        best = std::min(best, ms_since(t0));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t n = argc > 1 ? std::stoul(argv[1]) : 100000;
    const store::CsvTablo tablo = store::csv_tablo_coz(bench::kayit_dosyasi_uret(n));
    const std::size_t index = ui::arama_kolonlari("Adı Soyadı")[0];

    std::vector<std::string> kucuk(tablo.satir_sayisi());
    auto column = [&](std::string (*f)(std::string_view)) {
        for (std::size_t r = 0; r < tablo.satir_sayisi(); ++r)
            if (index < tablo.alan_sayisi(r)) kucuk[r] = f(tablo.alan(r, index));
    };
    const double lower_ms = best_of(7, [&] { column(text::lower); });
    const double fold_ms = best_of(7, [&] { column(text::search_fold); });
    const double loose_ms = best_of(7, [&] { column(text::loose_search_fold); });

    // The list's fold, and for every field every column a search of all
    // fields looks in.
    column(ui::ListeFiltresi::katla);
    const std::vector<const std::vector<std::string>*> tek{&kucuk};
    std::vector<std::vector<std::string>> tum_sutunlar;
    for (std::size_t k : ui::TUMU_KOLONLARI) {
        std::vector<std::string>& v = tum_sutunlar.emplace_back(tablo.satir_sayisi());
        for (std::size_t r = 0; r < tablo.satir_sayisi(); ++r)
            if (k < tablo.alan_sayisi(r)) v[r] = ui::ListeFiltresi::katla(tablo.alan(r, k));
    }
    std::vector<const std::vector<std::string>*> tumu;
    for (const auto& v : tum_sutunlar) tumu.push_back(&v);

    std::size_t passed = 0;
    auto filter = [&](const char* key, std::string_view alan = "Adı Soyadı") {
        ui::ListeFiltresi f(key, alan, {}, {});
        const auto& k = alan == ui::TUMU ? tumu : tek;
        passed = 0;
        std::array<const std::string*, ui::ARAMA_KOLONLARI.size()> satir;
        for (std::size_t r = 0; r < tablo.satir_sayisi(); ++r) {
            for (std::size_t i = 0; i < k.size(); ++i) satir[i] = &(*k[i])[r];
            passed += f.gecer(tablo, r, ui::KatlanmisAlanlar(satir.data(), k.size()));
        }
    };
    std::printf("records                 %zu\n", tablo.satir_sayisi());
    std::printf("column lower-cased      %.2f ms\n", lower_ms);
    std::printf("column folded           %.2f ms\n", fold_ms);
    std::printf("column folded loosely   %.2f ms\n", loose_ms);
    for (const char* key : {"a", "yılmaz", "ŞAHİN", "sahin"}) {
        const double ms = best_of(15, [&] { filter(key); });
        std::printf("keyword %-15s %.2f ms, %zu rows pass\n", key, ms, passed);
    }
    {
        const double ms = best_of(15, [&] { filter("sahin", ui::TUMU); });
        std::printf("keyword sahin, Tümü     %.2f ms, %zu rows pass\n", ms, passed);
    }
    // Without a prepared column each row is folded on the spot.
    const double cold = best_of(5, [&] {
        ui::ListeFiltresi f("a", "Adı Soyadı", {}, {});
        passed = 0;
        for (std::size_t r = 0; r < tablo.satir_sayisi(); ++r) passed += f.gecer(tablo, r);
    });
    std::printf("keyword a, no column    %.2f ms, %zu rows pass\n", cold, passed);
    return 0;
}
