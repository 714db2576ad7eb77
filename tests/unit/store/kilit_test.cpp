// SPDX-License-Identifier: GPL-3.0-or-later
// The register's lock: two stores on one register, in one process, lose no
// change when their operations interleave; a store that holds the lock for
// its run keeps every other one out and never blocks itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "store/depo.h"
#include "store/dosya.h"
#include "support/test_support.h"

namespace rdtest {
namespace {

namespace fs = std::filesystem;
using Kayitlar = std::vector<store::Kayit>;
using std::chrono_literals::operator""ms;

class Lock : public ::testing::Test {
  protected:
    Lock() : data(dir.path() / "veri") {
        fs::create_directory(data);
        write_file(a.DOSYA_ADI, register_text({{"r-1", "1", "Ali"}, {"r-2", "2", "Veli"}}));
    }
    // Runs other_op on another thread while `holder` is inside its
    // read-modify-write (having read, not yet renamed); the other operation
    // must wait for the rename.
    template <class Op>
    void during_rewrite(store::Depo& holder, std::function<void(Kayitlar&)> change, Op other_op) {
        std::thread other;
        std::atomic<bool> done{false};
        ASSERT_TRUE(holder.oku_degistir_yaz([&](Kayitlar& k) {
            change(k);
            other = std::thread([&] {
                other_op();
                done = true;
            });
            std::this_thread::sleep_for(300ms);
            EXPECT_FALSE(done) << "the other store wrote between this one's read and rename";
            return true;
        }));
        other.join();
    }

    TempDir dir;
    fs::path data;
    RecordingBoxes boxes_a, boxes_b;
    store::Depo a{dir.path() / "veri", boxes_a}, b{dir.path() / "veri", boxes_b};
};

TEST_F(Lock, TwoStoresInterleavedLoseNoChange) {
    // Another window's store, made and used on the other thread as a store
    // must be: it appends and imports while a edits and deletes, and b the
    // other way round. Every change stays.
    auto other = [this](const std::function<void(store::Depo&)>& op) {
        return [this, op] {
            RecordingBoxes boxes;
            store::Depo d(data, boxes);
            op(d);
            EXPECT_TRUE(boxes.shown.empty());
        };
    };
    during_rewrite(
        a, [](Kayitlar& k) { k[0][2] = "Ali Can"; }, other([](store::Depo& d) {
            EXPECT_TRUE(d.kayit_ekle_veritabani(rdtest::new_record("3", "Ayşe", "", "", "", "")));
        }));
    during_rewrite(
        b, [](Kayitlar& k) { k.erase(k.begin() + 1); }, other([](store::Depo& d) {
            d.satirlari_ekle(store::csv_satiri({"r-4", "4", "Fatma"}));
        }));
    during_rewrite(
        a, [](Kayitlar& k) { k.back()[2] = "Fatma Nur"; }, other([](store::Depo& d) {
            EXPECT_TRUE(d.oku_degistir_yaz([](Kayitlar& k) {
                k.push_back({"r-5", "5"});
                return true;
            }));
        }));
    Kayitlar k = a.verileri_oku().kayitlar;
    ASSERT_EQ(k.size(), 4u);
    EXPECT_EQ(k[0], (store::Kayit{"r-1", "1", "Ali Can"}));
    EXPECT_EQ(k[1][2], "Ayşe");
    EXPECT_EQ(k[2], (store::Kayit{"r-4", "4", "Fatma Nur"}));
    EXPECT_EQ(k[3], (store::Kayit{"r-5", "5"}));
    EXPECT_TRUE(boxes_a.shown.empty());
    EXPECT_TRUE(boxes_b.shown.empty());
}

TEST_F(Lock, TheRunsHolderKeepsOthersOutAndNotItself) {
    ASSERT_EQ(a.calisma_kilidini_al(), store::Depo::KilitDurumu::alindi);
    EXPECT_EQ(b.calisma_kilidini_al(), store::Depo::KilitDurumu::baskasinda);
    // Its own operations, nested holds included, go on.
    EXPECT_TRUE(a.kayit_ekle_veritabani(rdtest::new_record("3", "Ayşe", "", "", "", "")));
    EXPECT_TRUE(a.oku_degistir_yaz([](Kayitlar& k) {
        k.pop_back();
        return true;
    }));
    const std::string before = read_file(a.DOSYA_ADI);

    // Another store waits for it, then gives up with the operation's box and
    // writes nothing.
    b.kilit_bekleme_ms = 100;
    const std::string busy = "Kayıt dosyası başka bir program tarafından kullanılıyor (kilit: '" +
                             (data / store::KILIT_ISMI).string() + "')";
    EXPECT_FALSE(b.kayit_ekle_veritabani(rdtest::new_record("9", "x", "", "", "", "")));
    EXPECT_FALSE(b.tum_verileri_yaz({}));
    EXPECT_FALSE(b.oku_degistir_yaz([](Kayitlar&) { return true; }));
    EXPECT_THROW(b.satirlari_ekle("x\r\n"), store::DosyaHatasi);
    ASSERT_EQ(boxes_b.shown.size(), 3u);
    EXPECT_EQ(boxes_b.shown[0].title, "Kayıt Ekleme Hatası");
    for (const auto& box : boxes_b.shown)
        EXPECT_NE(box.message.find(busy), std::string::npos) << box.message;
    EXPECT_EQ(read_file(a.DOSYA_ADI), before);

    // A temporary file beside the register may be the holder's write under
    // way: only the holder of the lock removes it.
    const fs::path temp = data / (store::gecici_onek(a.DOSYA_ADI) + "Ab12Cd");
    write_file(temp, "half");
    b.yarim_kalanlari_temizle();
    EXPECT_TRUE(fs::exists(temp));
    a.yarim_kalanlari_temizle();
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(Lock, ReleasedWithTheStore) {
    {
        store::Depo first(data, boxes_a);
        ASSERT_EQ(first.calisma_kilidini_al(), store::Depo::KilitDurumu::alindi);
        EXPECT_EQ(b.calisma_kilidini_al(), store::Depo::KilitDurumu::baskasinda);
    }
    EXPECT_EQ(b.calisma_kilidini_al(), store::Depo::KilitDurumu::alindi);
}

TEST_F(Lock, NoLockFileWhereNothingCanBeWritten) {
    // A plain file in place of the folder: the program runs, and every
    // change is refused with one box naming the folder and why.
    write_file(dir.path() / "dosya", "x");
    RecordingBoxes boxes;
    store::Depo d(dir.path() / "dosya", boxes);
    EXPECT_EQ(d.calisma_kilidini_al(), store::Depo::KilitDurumu::salt_okunur);
    EXPECT_FALSE(d.tum_verileri_yaz({}));
    EXPECT_FALSE(d.kayit_ekle_veritabani(rdtest::new_record("1", "", "", "", "", "")));
    ASSERT_EQ(boxes.shown.size(), 2u);
    for (const auto& b : boxes.shown) {
        EXPECT_EQ(b.title, "Değişiklik Kaydedilmedi");
        EXPECT_NE(
            b.message.find("Kayıt klasörüne yazılamıyor:\n" + (dir.path() / "dosya").string() +
                           "\n(Yolun bir parçası klasör değil)"),
            std::string::npos)
            << b.message;
    }
}

}  // namespace
}  // namespace rdtest
