// Which records the main list shows: the keyword test on one field and the
// date range. Plain logic, no display needed.
#pragma once

#include "store/csv.h"
#include "ui/main/tarih.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

inline constexpr std::string_view VARSAYILAN_ALAN = "Adı Soyadı";

// The searched position: 1 for "Öğrenci No", 5 for "Olay Tipi", else 2.
std::size_t arama_index(std::string_view arama_alani);

class ListeFiltresi {
public:
    ListeFiltresi(std::string_view filtre_anahtar, std::string_view arama_alani,
                  std::optional<Tarih> baslangic, std::optional<Tarih> bitis);
    bool gecer(const store::Kayit& kayit) const;

private:
    std::string anahtar_;  // trimmed and lower-cased
    std::size_t index_;
    std::optional<Tarih> bas_, bit_;
};

}  // namespace ui
