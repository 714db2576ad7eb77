// SPDX-License-Identifier: GPL-3.0-or-later
// The time from pressing "🖨 PDF Olarak Kaydet" to the document's bytes in
// memory: a student's history of N records (300 by default) and the summary
// of a register of 100 times as many, each the median of its rounds, the
// fonts read once before as the program keeps them. Usage:
// bench_belge [records] [rounds]   (300 records, 15 rounds)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "belge/belgeler.h"
#include "bench/liste/uretec.h"

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class F>
double ms(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t n = argc > 1 ? std::stoul(argv[1]) : 300;
    const int rounds = argc > 2 ? std::stoi(argv[2]) : 15;

    std::vector<double> yukleme;
    std::optional<belge::YaziTipleri> yt;
    yukleme.push_back(ms([&] { yt.emplace(belge::YaziTipleri::yukle()); }));

    belge::GecmisBelgesi g{"1447", "Burak AYDIN", "10-E", bench::kayitlar_uret(n),
                           "21-12-2026 14:05"};
    std::vector<double> dizgi, pdf;
    std::size_t sayfa = 0, bayt = 0;
    for (int r = 0; r < rounds; ++r) {
        dizgi.push_back(ms([&] { sayfa = belge::gecmis_sayfalari(g, *yt).size(); }));
        pdf.push_back(ms([&] { bayt = belge::gecmis_pdf(g, *yt).size(); }));
    }
    std::printf("fonts read: %.1f ms\n", yukleme[0]);
    std::printf("history of %zu records: %zu pages, %zu bytes; layout %.1f ms, whole PDF %.1f ms\n",
                n, sayfa, bayt, median(dizgi), median(pdf));

    belge::OzetBelgesi o;
    o.zaman = g.zaman;
    for (const auto& k : bench::kayitlar_uret(n * 100, 2)) {
        auto it = std::find_if(o.satirlar.begin(), o.satirlar.end(),
                               [&](const auto& s) { return s.first == k[5]; });
        if (it == o.satirlar.end())
            o.satirlar.push_back({k[5], 1});
        else
            ++it->second;
        for (std::size_t i = 0; i < 3; ++i) o.uyarilar[i] += k[8 + i] == "1";
    }
    o.olay_tipleri = o.satirlar;
    std::vector<double> ozet;
    for (int r = 0; r < rounds; ++r)
        ozet.push_back(ms([&] { bayt = belge::ozet_pdf(o, *yt).size(); }));
    std::printf("summary of %zu types: %zu bytes, %.1f ms\n", o.satirlar.size(), bayt,
                median(ozet));
}
