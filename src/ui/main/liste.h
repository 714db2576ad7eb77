// Which records the main list shows: the keyword test on one field and the
// date range. Plain logic, no display needed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/csv.h"
#include "ui/main/tarih.h"

namespace ui {

inline constexpr std::string_view VARSAYILAN_ALAN = "Adı Soyadı";

// The searched position: 1 for "Öğrenci No", 5 for "Olay Tipi", else 2.
std::size_t arama_index(std::string_view arama_alani);

class ListeFiltresi {
  public:
    ListeFiltresi(std::string_view filtre_anahtar, std::string_view arama_alani,
                  std::optional<Tarih> baslangic, std::optional<Tarih> bitis);
    bool gecer(const store::Kayit& kayit) const;
    // kucuk, when given, holds every row's searched field already folded
    // (text::search_fold).
    bool gecer(const store::CsvTablo& tablo, std::size_t satir,
               const std::vector<std::string>* kucuk = nullptr) const;

    bool anahtar_var() const { return !anahtar_.empty(); }
    std::size_t index() const { return index_; }

  private:
    // The searched field folded and the date field, null where the
    // record lacks them.
    bool gecer_hucre(const std::string_view* kucuk_hucre, const std::string_view* tarih) const;

    std::string anahtar_;  // trimmed and folded
    std::size_t index_;
    std::optional<Tarih> bas_, bit_;
};

}  // namespace ui
