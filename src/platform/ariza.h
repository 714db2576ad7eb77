// SPDX-License-Identifier: GPL-3.0-or-later
// The fault seam: a test arms it to make the k-th call of one kind, or of
// any kind, fail with a chosen failure, and learns which call it was. Every
// call of the file layer passes here before it reaches the system. Unarmed
// it only counts. Safe from any thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/dosya.h"

namespace platform::ariza {

enum class Islem {
    ac,  // ac and gecici_olustur
    oku,
    yaz,
    esitle,
    kapat,
    durum,
    izin,  // izinleri_ver, sahipligi_ver
    ad_degistir,
    bagla,
    sil,
    klasor_olustur,
    klasor_esitle,
    kilitle,
    hepsi,  // any of the above, in kur and sayi only
};
inline constexpr std::size_t ISLEM_SAYISI = static_cast<std::size_t>(Islem::hepsi);

// "esitle"
std::string_view ad(Islem i);

// From now on, the k-th call (1 for the next) of islem fails with h, once;
// the counts start again from zero.
void kur(Islem islem, std::size_t k, Hata h);
// Disarms and clears the counts and what was hit.
void sifirla();
// Calls of the kind since kur or sifirla.
std::size_t sayi(Islem islem);

// The call that failed by the seam since kur: its kind and path.
struct Vurulan {
    Islem islem;
    std::filesystem::path yol;
};
std::optional<Vurulan> vurulan();

// The layer's halves call this first: the failure to give instead of
// making the call, if it is the armed one.
Sonuc gecis(Islem islem, const std::filesystem::path& yol);

}  // namespace platform::ariza
