// SPDX-License-Identifier: GPL-3.0-or-later
// The store's thread contract: its own thread, or one of the two calls made
// for a worker; identifiers from any thread.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "store/depo.h"
#include "support/test_support.h"

namespace rdtest {
namespace {

TEST(StoreThread, AnotherThreadsCallAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    RecordingBoxes boxes;
    store::Depo depo(dir.path(), boxes);
    write_file(depo.DOSYA_ADI, register_text({{"id-1", "2024-03-01", "1", "Ali"}}));
    auto elsewhere = [&](auto f) { std::thread(f).join(); };
    EXPECT_DEATH(elsewhere([&] { depo.verileri_oku(); }), "yanlış iplikten");
    EXPECT_DEATH(elsewhere([&] { depo.tum_verileri_yaz({}); }), "yanlış iplikten");
    EXPECT_DEATH(elsewhere([&] { (void)depo.yazma_engeli(); }), "yanlış iplikten");
    // The worker's own calls pass, and give the window's thread its store back.
    std::optional<store::Depo::TabloOkuma> okuma, eklenen;
    elsewhere([&] {
        okuma = depo.sessizce_oku();
        eklenen = depo.satirlari_sessizce_ekle(store::csv_satiri({"id-2", "2024-03-02", "2"}));
    });
    ASSERT_TRUE(okuma && eklenen);
    EXPECT_EQ(eklenen->tablo.satir_sayisi(), 2u);
    EXPECT_EQ(depo.verileri_oku().kayitlar.size(), 2u);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(StoreThread, IdentifiersFromManyThreadsAreAllDifferent) {
    constexpr int THREADS = 8, EACH = 2000;  // several blocks of the pool each
    std::vector<std::vector<std::string>> ids(THREADS);
    std::vector<std::thread> t;
    for (int i = 0; i < THREADS; ++i)
        t.emplace_back([&ids, i] {
            for (int n = 0; n < EACH; ++n) ids[i].push_back(store::yeni_uuid());
        });
    for (auto& th : t) th.join();
    std::set<std::string> all;
    for (const auto& v : ids) all.insert(v.begin(), v.end());
    EXPECT_EQ(all.size(), std::size_t(THREADS * EACH));
}

}  // namespace
}  // namespace rdtest
