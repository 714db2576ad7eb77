// Builds a table from a worksheet's rows as a reader meets them: the first
// row that holds a value names the columns; a column without a name can
// never be matched, so it is left out; rows that hold no value are no data.
#pragma once

#include <stdexcept>
#include <vector>

#include "io/hucre.h"

namespace io::okuyucu {

class TabloKurucu {
  public:
    explicit TabloKurucu(Tablo& t) : t_(t) {}

    void satir_basla() {
        dolu_ = false;
        if (baslik_var_)
            satir_ = t_.satir_ekle();
        else
            baslik_.clear();
    }

    void hucre(std::size_t kolon, Hucre h) {
        if (h.tur == Hucre::Tur::yok) return;
        if (!baslik_var_) {
            if (kolon >= baslik_.size()) baslik_.resize(kolon + 1);
            baslik_[kolon] = std::move(h);
            dolu_ = true;
            return;
        }
        if (kolon >= hedef_.size() || hedef_[kolon] < 0) return;
        satir_[hedef_[kolon]] = std::move(h);
        dolu_ = true;
    }

    void satir_bitir() {
        if (!baslik_var_) {
            if (!dolu_) return;
            baslik_var_ = true;
            hedef_.assign(baslik_.size(), -1);
            for (std::size_t k = 0; k < baslik_.size(); ++k) {
                if (baslik_[k].tur == Hucre::Tur::yok) continue;
                hedef_[k] = static_cast<int>(t_.kolonlar.size());
                t_.kolonlar.push_back(std::move(baslik_[k].metin));
            }
            return;
        }
        if (!dolu_)
            t_.son_satiri_sil();
        else if (t_.hucre_sayisi() > HUCRE_SINIRI)
            throw std::runtime_error("tablo çok büyük (" + std::to_string(HUCRE_SINIRI) +
                                     " hücreden fazla)");
    }

  private:
    Tablo& t_;
    bool baslik_var_ = false;
    bool dolu_ = false;
    std::vector<Hucre> baslik_;
    std::vector<int> hedef_;  // source column -> table column, -1 when left out
    Hucre* satir_ = nullptr;
};

}  // namespace io::okuyucu
