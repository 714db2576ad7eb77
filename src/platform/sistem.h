// SPDX-License-Identifier: GPL-3.0-or-later
// What each system's half of the layer provides: the bare calls, without
// the seam and without trying again. Only the layer itself includes this.
#pragma once

#include "platform/dosya.h"

namespace platform::sistem {

Sonuc ac(const std::filesystem::path& yol, const Acma& a, Dosya& d);
Sonuc gecici_olustur(const std::filesystem::path& klasor, std::string_view onek, Dosya& d,
                     std::filesystem::path& ad);
Sonuc oku(Dosya& d, void* tampon, std::size_t n, std::size_t& okunan);
// Some of n bytes: yazilan says how many.
Sonuc yaz(Dosya& d, const void* veri, std::size_t n, std::size_t& yazilan);
Sonuc esitle(Dosya& d);
// The handle is gone whatever the answer.
Sonuc kapat(std::intptr_t t);
Sonuc durum(const Dosya& d, Durum& s);
Sonuc durum(const std::filesystem::path& yol, Durum& s, bool baglanti_izle);
Sonuc izinleri_ver(Dosya& d, unsigned izinler);
Sonuc izinleri_ver(const std::filesystem::path& yol, unsigned izinler);
Sonuc sahipligi_ver(Dosya& d, const Durum& s);
Sonuc ad_degistir(const std::filesystem::path& eski, const std::filesystem::path& yeni);
Sonuc bagla(const std::filesystem::path& eski, const std::filesystem::path& yeni);
Sonuc sil(const std::filesystem::path& yol);
Sonuc klasor_olustur(const std::filesystem::path& yol, unsigned izinler);
Sonuc klasor_esitle(const std::filesystem::path& yol);
Sonuc kilitle(Dosya& d);
// The system's own text for a code, in Turkish; empty where only the kind
// can say it.
std::string kod_metni(int kod);

}  // namespace platform::sistem
