// SPDX-License-Identifier: GPL-3.0-or-later
// Builds a table from a worksheet's rows as a reader meets them: the first
// row that holds a value names the columns; a column without a name can
// never be matched, so it is left out; rows that hold no value are no data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/hucre.h"

namespace io::okuyucu {

class TabloKurucu {
  public:
    // xml_baytlari: the size of the sheet's XML, from which the table's size
    // is guessed generously (room reserved but not written costs nothing).
    explicit TabloKurucu(Tablo& t, std::size_t xml_baytlari = 0) : t_(t), xml_(xml_baytlari) {}

    // numara: the row's number in the sheet, counted from 1.
    void satir_basla(std::size_t numara) {
        dolu_ = false;
        if (baslik_var_)
            t_.satir_ekle(numara);
        else {
            baslik_.clear();
            baslik_dolu_.clear();
        }
    }

    void yazi(std::size_t kolon, std::string_view s) {
        if (!baslik_var_) return baslik_koy(kolon, std::string(s));
        if (kolon >= hedef_.size() || hedef_[kolon] < 0) return;
        t_.yazi_koy(static_cast<std::size_t>(hedef_[kolon]), s);
        dolu_ = true;
    }

    void tarih(std::size_t kolon, const ZamanDamgasi& z) {
        if (!baslik_var_) return baslik_koy(kolon, tarih_metni(z));
        if (kolon >= hedef_.size() || hedef_[kolon] < 0) return;
        t_.tarih_koy(static_cast<std::size_t>(hedef_[kolon]), z);
        dolu_ = true;
    }

    void satir_bitir() {
        if (!baslik_var_) {
            if (!dolu_) return;
            baslik_var_ = true;
            hedef_.assign(baslik_.size(), -1);
            for (std::size_t k = 0; k < baslik_.size(); ++k) {
                if (!baslik_dolu_[k]) continue;
                hedef_[k] = static_cast<int>(t_.kolonlar.size());
                t_.kolonlar.push_back(std::move(baslik_[k]));
            }
            if (xml_) t_.ayir(xml_ / 12, xml_);
            return;
        }
        if (!dolu_) t_.son_satiri_sil();
    }

  private:
    void baslik_koy(std::size_t kolon, std::string s) {
        if (kolon >= baslik_.size()) {
            baslik_.resize(kolon + 1);
            baslik_dolu_.resize(kolon + 1);
        }
        baslik_[kolon] = std::move(s);
        baslik_dolu_[kolon] = true;
        dolu_ = true;
    }

    Tablo& t_;
    std::size_t xml_;
    bool baslik_var_ = false;
    bool dolu_ = false;
    std::vector<std::string> baslik_;
    std::vector<bool> baslik_dolu_;
    std::vector<int> hedef_;  // source column -> table column, -1 when left out
};

}  // namespace io::okuyucu
