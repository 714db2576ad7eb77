#include "ui/main/liste.h"

#include "text/text.h"

namespace ui {

std::size_t arama_index(std::string_view alan) {
    if (alan == "Öğrenci No") return 1;
    if (alan == "Olay Tipi") return 5;
    return 2;
}

ListeFiltresi::ListeFiltresi(std::string_view filtre_anahtar, std::string_view arama_alani,
                             std::optional<Tarih> baslangic, std::optional<Tarih> bitis)
    : anahtar_(text::lower(text::trim(filtre_anahtar))),
      index_(arama_index(arama_alani)),
      bas_(baslangic),
      bit_(bitis) {}

bool ListeFiltresi::gecer(const store::Kayit& kayit) const {
    if (!anahtar_.empty()) {
        std::string_view cell = index_ < kayit.size() ? std::string_view(kayit[index_]) : "";
        if (!text::contains(text::lower(cell), anahtar_)) return false;
    }
    if (bas_ || bit_) {
        if (kayit.size() <= 4) return true;
        auto t = tarih_parse(kayit[4]);
        if (!t) return true;
        if (bas_ && *t < *bas_) return false;
        if (bit_ && *t > *bit_) return false;
    }
    return true;
}

}  // namespace ui
