// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/liste/uretec.h"

#include <random>

#include "store/depo.h"

namespace bench {
namespace {

// pick takes each table's length from its array type, so entries can be added freely, but a new
// length changes what the same seed yields.
const char* const adlar[] = {"Ahmet",   "Mehmet", "Ayşe",  "Fatma",  "Emine",  "Hüseyin",
                             "İbrahim", "Özge",   "Çağrı", "Şule",   "Gökhan", "Ümit",
                             "Işıl",    "İlker",  "Ali",   "Zeynep", "Elif",   "Burak",
                             "Yağmur",  "Doğan",  "Sıla",  "Kübra"};
const char* const soyadlar[] = {"YILMAZ", "KAYA",    "DEMİR",  "ŞAHİN", "ÇELİK", "YILDIZ", "ÖZTÜRK",
                                "AYDIN",  "ÖZDEMİR", "ARSLAN", "DOĞAN", "KILIÇ", "ÇETİN",  "KOÇ",
                                "KURT",   "ÖZKAN",   "ŞİMŞEK", "IŞIK",  "GÜNEŞ", "ERDOĞAN"};
const char* const tipler[] = {"KILIK-KIYAFET",  "GEÇ GELME",
                              "DERS RUDODEDIİ", "DERS ARAÇ-GEREÇ",
                              "DİĞER",          "Sınıfta telefon kullanımı",
                              "Kavga"};
const char* const islemler[] = {"UYARI", "VELİYE BİLGİ", "GÖRÜŞME", "RUDODEDI KURULU", "DİĞER"};
// The quotes and the line break inside these texts make the CSV writer and reader handle quoted
// fields, and the emoji adds a four-byte UTF-8 character.
const char* const cumleler[] = {
    "Öğrenci derse 15 dakika geç geldi.",
    "Okul kıyafeti yönetmeliğine uygun değildi, uyarıldı.",
    "Ders sırasında arkadaşıyla tartıştı; öğretmen müdahale etti.",
    "Ödevini ve ders araç-gereçlerini getirmedi.",
    "Veli ile görüşüldü, \"bir daha olmayacak\" dedi.",
    "Teneffüste koridorda koşarken camı kırdı 😞",
    "Rehberlik servisine yönlendirildi.\nTakip edilecek.",
    "Sınav sırasında kopya çekmeye çalıştı.",
};

}  // namespace

// The seed fixes the numbers drawn from rng; the IDs come from store::yeni_uuid, which is not
// given that generator.
std::vector<store::Kayit> kayitlar_uret(std::size_t n, std::uint32_t tohum) {
    std::mt19937 rng(tohum);
    // Taking the array by reference keeps its size; as a pointer, the sizeof division would no
    // longer give the entry count.
    auto pick = [&](const auto& arr) {
        return std::string(arr[rng() % (sizeof arr / sizeof arr[0])]);
    };
    auto flag = [&](unsigned percent) { return rng() % 100 < percent ? "1" : ""; };
    std::vector<store::Kayit> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        char tarih[16];
        // Stopping at day 28 keeps the date valid in every month, February included; years run
        // from 2019 to 2025.
        std::snprintf(tarih, sizeof tarih, "%02u-%02u-%04u", unsigned(1 + rng() % 28),
                      unsigned(1 + rng() % 12), unsigned(2019 + rng() % 7));
        std::string aciklama = pick(cumleler);
        // About one record in three gets a second sentence, possibly the same one again, and uses
        // one more draw.
        if (rng() % 3 == 0) aciklama += " " + pick(cumleler);
        // Filled in column order, which is the order the generator draws in.
        namespace kolon = store::kolon;
        store::Kayit& k = out.emplace_back(kolon::SAYI);
        k[kolon::ID] = store::yeni_uuid();
        // Ranges from 100 to 9099, drawn independently of the name, so a number can recur under
        // different names.
        k[kolon::OGRENCI_NO] = std::to_string(100 + rng() % 9000);
        k[kolon::ADI_SOYADI] = pick(adlar) + " " + pick(soyadlar);
        // Draws of 2 and 3 give "11-D".
        k[kolon::SINIF] =
            std::to_string(9 + rng() % 4) + "-" + std::string(1, char('A' + rng() % 6));
        k[kolon::TARIH] = tarih;
        k[kolon::OLAY_TIPI] = pick(tipler);
        k[kolon::ACIKLAMA] = std::move(aciklama);
        k[kolon::ISLEM] = pick(islemler);
        // The three flags are drawn separately, so a later one can be set without the earlier.
        k[kolon::UYARI1] = flag(40);
        k[kolon::UYARI2] = flag(15);
        k[kolon::UYARI3] = flag(5);
    }
    return out;
}

std::string kayit_dosyasi_uret(std::size_t n, std::uint32_t tohum) {
    // With n of 0 the result is the header alone.
    std::string out = store::baslik_satiri();
    for (const auto& k : kayitlar_uret(n, tohum)) store::csv_satir_ekle(out, k);
    return out;
}

}  // namespace bench
