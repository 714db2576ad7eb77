// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the backups on the store's save path: the rewrite of a large
// register (the edit's and the delete's save) as the office meets it, timed
// on the wall clock since most of it is the disk's (fsync). Usage:
// bench_kayit [records] [rounds]   (100,000 records, 15 rounds)
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/liste/uretec.h"
#include "store/depo.h"
#include "store/dosya.h"

namespace fs = std::filesystem;

namespace {

class SilentBoxes : public store::Kutular {
  public:
    void hata(std::string_view baslik, std::string_view metin) override {
        std::fprintf(stderr, "box %.*s: %.*s\n", int(baslik.size()), baslik.data(),
                     int(metin.size()), metin.data());
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A new calendar day for every call: every save is the day's first.
struct Days {
    int day = 0;
    std::tm operator()() {
        std::time_t t = 1700000000 + static_cast<std::time_t>(++day) * 86400;
        std::tm tm{};
        gmtime_r(&t, &tm);
        return tm;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::size_t n = argc > 1 ? std::stoul(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::stoi(argv[2]) : 15;
    const fs::path root =
        fs::temp_directory_path() / ("rudodedi-bench-kayit-" + std::to_string(::getpid()));
    fs::create_directories(root / "veri");
    fs::current_path(root);
    SilentBoxes boxes;
    store::Depo depo(root / "veri", boxes);
    const std::vector<store::Kayit> records = bench::kayitlar_uret(n);
    if (!depo.tum_verileri_yaz(records)) return 1;
    std::printf("register: %zu records, %.1f MB; median of %d saves each, wall clock\n", n,
                double(fs::file_size(depo.DOSYA_ADI)) / 1e6, rounds);

    // warm_up saves first, untimed: once the folder is full, each timed save
    // also deletes the oldest backup, as every day's first save does then.
    auto time = [&](const char* what, const std::function<void()>& save, int warm_up = 0) {
        for (int i = 0; i < warm_up; ++i) save();
        std::vector<double> ms;
        for (int i = 0; i < rounds; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            save();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
        std::printf("  %-62s %8.2f ms\n", what, median(ms));
        return median(ms);
    };
    auto save = [&](store::Degisiklik d) {
        return [&depo, &records, d] { depo.tum_verileri_yaz(records, d); };
    };
    // The backup step alone, without the save around it.
    auto step = [&](store::Degisiklik d) {
        return [&depo, d] {
            depo.yedek.degistirmeden_once(depo.DOSYA_ADI, d);
            depo.yedek.yazildi();
        };
    };
    const auto tek = store::Degisiklik::tek, toplu = store::Degisiklik::toplu;

    // What tum_verileri_yaz does without the backup step.
    double bare = time("save without backups", [&] {
        std::string content = store::baslik_satiri();
        for (const auto& k : records) store::csv_satir_ekle(content, k);
        store::guvenli_yaz(depo.DOSYA_ADI, content, store::Yazma::degistir);
    });
    double later = time("a later save of the day (its backup there)", save(tek));
    depo.yedek.saat = Days{};
    double first = time("the day's first save (a link; the oldest of 30 goes)", save(tek), 31);
    double bulk = time("the day's first, a delete of several (two links, two go)", save(toplu), 21);
    double link_step = time("the backup step alone: a link, folder sync, listing", step(tek));
    double bulk_step = time("the backup step alone for a bulk change: two links", step(toplu));
    std::printf(
        "cost of a linked backup: %+.2f ms (the day's first save), %+.2f ms (a bulk "
        "delete), %+.2f ms (a later save), save against save; the step alone %.2f ms "
        "and %.2f ms\n",
        first - bare, bulk - bare, later - bare, link_step, bulk_step);

    // Another file system for the folder: the copy where a link is not possible.
    fs::path elsewhere = fs::path("/dev/shm") / root.filename();
    std::error_code ec;
    struct stat a {};
    struct stat b {};
    if (fs::create_directory(elsewhere, ec) && ::stat(elsewhere.c_str(), &a) == 0 &&
        ::stat(root.c_str(), &b) == 0 && a.st_dev != b.st_dev) {
        fs::remove_all(depo.yedek.KLASOR);
        fs::create_directory_symlink(elsewhere, depo.yedek.KLASOR);
        double copy = time("the day's first, folder on another file system (a copy)", save(tek));
        double copy_step = time("the backup step alone, a copy", step(tek));
        std::printf("cost of a copied backup: %+.2f ms save against save, the step alone %.2f ms\n",
                    copy - bare, copy_step);
    }
    fs::current_path("/");
    fs::remove_all(elsewhere, ec);
    fs::remove_all(root, ec);
    return 0;
}
