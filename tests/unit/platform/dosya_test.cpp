// SPDX-License-Identifier: GPL-3.0-or-later
// The file layer's own promises: the kinds the system's failures come as,
// their texts, and the seam that fails the k-th call of a kind.
#include "platform/dosya.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/ariza.h"
#include "support/test_support.h"

namespace rdtest {
namespace {

using platform::Hata;
using platform::Tur;
using platform::ariza::Islem;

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
