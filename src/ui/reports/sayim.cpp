#include "ui/reports/sayim.h"

#include <algorithm>
#include <unordered_map>

#include "text/text.h"

namespace reports {

OlaySayilari olay_sayilari(const std::vector<store::Kayit>& kayitlar) {
    OlaySayilari sayilar;
    std::unordered_map<std::string, std::size_t> yer;
    for (const auto& kayit : kayitlar) {
        if (kayit.size() < 6) continue;
        std::string tip = text::trim(kayit[5]);
        auto [it, yeni] = yer.try_emplace(tip, sayilar.size());
        if (yeni)
            sayilar.emplace_back(std::move(tip), 1);
        else
            ++sayilar[it->second].second;
    }
    return sayilar;
}

OlaySayilari rapor_satirlari(OlaySayilari sayilar) {
    std::stable_sort(sayilar.begin(), sayilar.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return sayilar;
}

std::string tip_etiketi(std::string_view tip) { return "\u2022 " + std::string(tip) + ":"; }

std::string sayi_etiketi(std::size_t sayi) { return std::to_string(sayi) + " adet"; }

std::array<std::size_t, 3> uyari_sayilari(const std::vector<store::Kayit>& kayitlar) {
    std::array<std::size_t, 3> sayilar{0, 0, 0};
    for (const auto& kayit : kayitlar) {
        if (kayit.size() <= 8) continue;
        for (std::size_t i = 0; i < 3; ++i)
            if (8 + i < kayit.size() && kayit[8 + i] == "1") ++sayilar[i];
    }
    return sayilar;
}

SeciliOgrenci secili_ogrenci(const std::vector<std::string>& degerler) {
    auto deger = [&](std::size_t i) { return i < degerler.size() ? degerler[i] : std::string(); };
    return {deger(1), deger(2), deger(3)};
}

std::string gecmis_basligi(const SeciliOgrenci& ogrenci) {
    return ogrenci.adi_soyadi + " - " + ogrenci.sinif;
}

std::string gecmis_pencere_basligi(GecmisCagiran cagiran, std::string_view ogr_no) {
    std::string baslik = cagiran == GecmisCagiran::rapor_penceresi
                             ? "KUVRA RUDODEDI - Öğrenci Geçmişi: "
                             : "Öğrenci Geçmişi: ";
    return baslik + std::string(ogr_no);
}

std::vector<store::Kayit> ogrenci_kayitlari(const std::vector<store::Kayit>& kayitlar,
                                            std::string_view ogr_no) {
    std::vector<store::Kayit> secilen;
    for (const auto& kayit : kayitlar)
        if (kayit.size() >= 2 && kayit[1] == ogr_no) secilen.push_back(kayit);
    return secilen;
}

}  // namespace reports
