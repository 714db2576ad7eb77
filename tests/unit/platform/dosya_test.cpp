// SPDX-License-Identifier: GPL-3.0-or-later
// The file layer's own promises: the kinds the system's failures come as,
// their texts, and the seam that fails the k-th call of a kind.
#include "platform/dosya.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <set>
#include <thread>

#include "platform/ariza.h"
#include "support/test_support.h"

namespace rdtest {
namespace {

namespace fs = std::filesystem;
using platform::Hata;
using platform::Tur;
using platform::ariza::Islem;

using namespace std::chrono_literals;

// A second process holding a file: args what ("ac", open as a spreadsheet
// program does, which on Windows does not share the file's deletion, or
// "kilit", its lock), the file, a file it makes once it holds it, and a
// file whose going lets it go.
int hold_child(const std::vector<std::string>& args) {
    const fs::path yol = args.at(1), tutuyor = args.at(2), birak = args.at(3);
    platform::Dosya d;
#ifdef _WIN32
    HANDLE h = INVALID_HANDLE_VALUE;
    if (args[0] == "ac") {
        h = ::CreateFileW(yol.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return 1;
    } else
#endif
    {
        if (platform::ac(yol, {}, d)) return 1;
        if (args[0] == "kilit" && platform::kilitle(d)) return 2;
    }
    write_file(tutuyor, "");
    for (int i = 0; i < 2000 && fs::exists(birak); ++i) std::this_thread::sleep_for(10ms);
#ifdef _WIN32
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
#endif
    return 0;
}
const ChildMode hold_mode("hold", hold_child);

class Layer : public ::testing::Test {
  protected:
    void TearDown() override { platform::ariza::sifirla(); }
    TempDir dir;
};

TEST_F(Layer, FailuresComeAsTheirKinds) {
    platform::Dosya d;
    platform::Durum st;
    EXPECT_EQ(platform::ac(dir.path() / "yok", {}, d)->tur, Tur::yok);
    EXPECT_EQ(platform::klasor_olustur(dir.path(), 0700)->tur, Tur::var);
    write_file(dir.path() / "a", "x");
    EXPECT_EQ(platform::bagla(dir.path() / "a", dir.path() / "a")->tur, Tur::var);
    EXPECT_EQ(platform::durum(dir.path() / "a" / "b", st)->tur, Tur::yok);  // not a folder
    platform::Acma yeni;
    yeni.yazma = yeni.olustur = yeni.yalniz_yeni = true;
    EXPECT_EQ(platform::ac(dir.path() / "a", yeni, d)->tur, Tur::var);
    // Two handles of one file: the second cannot take the lock the first holds.
    platform::Dosya k1, k2;
    ASSERT_FALSE(platform::ac(dir.path() / "a", {}, k1));
    ASSERT_FALSE(platform::ac(dir.path() / "a", {}, k2));
    ASSERT_FALSE(platform::kilitle(k1));
    EXPECT_EQ(platform::kilitle(k2)->tur, Tur::mesgul);
}

class Held : public Layer {
  protected:
    // Starts a process that holds the file; it lets it go when let_go.
    std::unique_ptr<Child> hold(const char* what, const fs::path& p) {
        write_file(birak, "");
        auto c = std::make_unique<Child>(
            "hold", std::vector<std::string>{what, p.string(), tutuyor.string(), birak.string()});
        for (int i = 0; i < 2000 && !fs::exists(tutuyor); ++i) std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(fs::exists(tutuyor)) << "the second process never held " << p;
        return c;
    }
    void let_go() { fs::remove(birak); }
    fs::path tutuyor = dir.path() / "tutuyor", birak = dir.path() / "birak";
};

// The lock is the process's: a second process is kept out while it holds
// it, and the lock goes with the process when it is killed.
TEST_F(Held, ALockOfAnotherProcessKeepsThisOneOutUntilItEnds) {
    const fs::path p = dir.path() / "kilit";
    write_file(p, "");
    auto c = hold("kilit", p);
    platform::Dosya d;
    ASSERT_FALSE(platform::ac(p, {}, d));
    auto h = platform::kilitle(d);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->tur, Tur::mesgul);
    c->kill();
    c->wait();
    EXPECT_FALSE(platform::kilitle(d));
}

// Replacing a file another program holds open: POSIX lets it be replaced;
// Windows refuses while it is held, so the layer tries again for a moment,
// then tells it as held, and the file stays as it was.
TEST_F(Held, AFileHeldOpenIsReplacedOrToldAsHeld) {
    const fs::path hedef = dir.path() / "hedef.csv", yeni = dir.path() / "yeni";
    write_file(hedef, "eski");
    write_file(yeni, "yeni");
    auto c = hold("ac", hedef);
#ifdef _WIN32
    const auto t0 = std::chrono::steady_clock::now();
    auto h = platform::ad_degistir(yeni, hedef);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->tur, Tur::mesgul);
    EXPECT_EQ(platform::neden(*h), "Dosya başka bir program tarafından kullanılıyor");
    EXPECT_GE(std::chrono::steady_clock::now() - t0, 500ms) << "given up without trying again";
    EXPECT_EQ(read_file(hedef), "eski");
    EXPECT_EQ(read_file(yeni), "yeni");
    // Let go while the layer tries again: the file is replaced.
    std::thread later([this] {
        std::this_thread::sleep_for(300ms);
        let_go();
    });
    EXPECT_FALSE(platform::ad_degistir(yeni, hedef));
    later.join();
#else
    EXPECT_FALSE(platform::ad_degistir(yeni, hedef));
    let_go();
#endif
    EXPECT_EQ(c->wait(), 0);
    EXPECT_EQ(read_file(hedef), "yeni");
}

TEST_F(Layer, EveryKindHasATurkishTextOfItsOwn) {
    std::set<std::string_view> seen;
    for (Tur t : {Tur::yok, Tur::izin, Tur::var, Tur::dolu, Tur::kesildi, Tur::baska_aygit,
                  Tur::desteklenmiyor, Tur::mesgul, Tur::klasor, Tur::diger}) {
        const std::string_view m = platform::tur_metni(t);
        EXPECT_TRUE(seen.insert(m).second) << m;
        // The system's code for the kind tells at least as much.
        EXPECT_FALSE(platform::neden({t, platform::kod_of(t)}).empty());
        EXPECT_EQ(platform::neden({t, 0}), m);
    }
    EXPECT_EQ(platform::neden({Tur::dolu, platform::kod_of(Tur::dolu)}), "Diskte yer kalmadı");
    EXPECT_EQ(platform::kod_nedeni(99999), "Sistem hatası 99999");
}

TEST_F(Layer, TheKthCallOfAKindFailsOnceAndIsNamed) {
    const auto yol = dir.path() / "b";
    platform::Acma a;
    a.yazma = a.olustur = true;
    platform::Dosya d;
    ASSERT_FALSE(platform::ac(yol, a, d));
    platform::ariza::kur(Islem::esitle, 2, {Tur::dolu, 0});
    EXPECT_FALSE(platform::yaz(d, "abc", 3));  // another kind: not counted
    EXPECT_FALSE(platform::esitle(d));
    const platform::Sonuc h = platform::esitle(d);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->tur, Tur::dolu);
    EXPECT_EQ(h->kod, platform::kod_of(Tur::dolu));  // filled in for the log
    EXPECT_FALSE(platform::esitle(d));               // once
    ASSERT_TRUE(platform::ariza::vurulan());
    EXPECT_EQ(platform::ariza::vurulan()->islem, Islem::esitle);
    EXPECT_EQ(platform::ariza::vurulan()->yol, yol);
    EXPECT_EQ(platform::ariza::sayi(Islem::esitle), 3u);
    EXPECT_EQ(platform::ariza::sayi(Islem::yaz), 1u);

    // Interrupted calls are made again, a close's too, and nothing is lost.
    for (Islem i : {Islem::yaz, Islem::kapat}) {
        platform::ariza::kur(i, 1, {Tur::kesildi, 0});
        if (i == Islem::yaz)
            EXPECT_FALSE(platform::yaz(d, "def", 3));
        else
            EXPECT_FALSE(platform::kapat(d));
        EXPECT_TRUE(platform::ariza::vurulan());
    }
    EXPECT_FALSE(d.acik());
    EXPECT_EQ(read_file(yol), "abcdef");
}

}  // namespace
}  // namespace rdtest
