// Legacy .xls workbooks read with FreeXL: the first sheet, cell by cell.
#include <freexl.h>

#include <stdexcept>
#include <string>

#include "io/okuyucu/kurucu.h"
#include "io/okuyucu/okuyucular.h"

namespace io::okuyucu {
namespace {

std::string hata_metni(int kod) {
    switch (kod) {
        case FREEXL_FILE_NOT_FOUND:
            return "dosya bulunamadı";
        case FREEXL_INSUFFICIENT_MEMORY:
            return "bellek yetmedi";
        case FREEXL_INVALID_CFBF_HEADER:
        case FREEXL_CFBF_INVALID_SIGNATURE:
        case FREEXL_CFBF_READ_ERROR:
            return "dosya bir .xls çalışma kitabı değil ya da bozuk";
        case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
            return "dosyada bir çalışma kitabı yok";
        case FREEXL_UNSUPPORTED_CHARSET:
        case FREEXL_INVALID_CHARACTER:
            return "çalışma kitabının karakter kodlaması okunamadı";
        case FREEXL_CRAFTED_FILE:
            return "dosya ağır biçimde bozuk";
        default:
            return ".xls çalışma kitabı okunamadı (FreeXL hata kodu " + std::to_string(kod) + ")";
    }
}

class Kitap {
  public:
    explicit Kitap(const std::string& yol) {
        int r = freexl_open(yol.c_str(), &h_);
        if (r != FREEXL_OK) {
            freexl_close(h_);  // also after a failed open
            throw std::runtime_error(hata_metni(r));
        }
    }
    ~Kitap() { freexl_close(h_); }
    Kitap(const Kitap&) = delete;
    Kitap& operator=(const Kitap&) = delete;
    const void* h() const { return h_; }

  private:
    const void* h_ = nullptr;
};

void denetle(int r) {
    if (r != FREEXL_OK) throw std::runtime_error(hata_metni(r));
}

void hucre(TabloKurucu& k, std::size_t kolon, const FreeXL_CellValue& v) {
    switch (v.type) {
        case FREEXL_CELL_INT:
            return k.yazi(kolon, std::to_string(v.value.int_value));
        case FREEXL_CELL_DOUBLE:
            return k.yazi(kolon, bicim::sayi_metni(v.value.double_value));
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_TIME:
            if (v.value.text_value) k.yazi(kolon, v.value.text_value);
            return;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
            if (!v.value.text_value) return;
            if (auto z = bicim::iso_tarih(v.value.text_value)) return k.tarih(kolon, *z);
            return k.yazi(kolon, v.value.text_value);
        default:  // empty cells; formulas come as empty as well
            return;
    }
}

}  // namespace

void xls_oku(const std::string& yol, Tablo& tablo) {
    Kitap kitap(yol);
    unsigned int parola = 0;
    if (freexl_get_info(kitap.h(), FREEXL_BIFF_PASSWORD, &parola) == FREEXL_OK &&
        parola == FREEXL_BIFF_OBFUSCATED)
        throw std::runtime_error("çalışma kitabı parola ile korunuyor");
    unsigned int sayfalar = 0;
    denetle(freexl_get_info(kitap.h(), FREEXL_BIFF_SHEET_COUNT, &sayfalar));
    if (sayfalar == 0) throw std::runtime_error("çalışma kitabında hiç sayfa yok");
    denetle(freexl_select_active_worksheet(kitap.h(), 0));
    unsigned int satirlar = 0;
    unsigned short kolonlar = 0;
    denetle(freexl_worksheet_dimensions(kitap.h(), &satirlar, &kolonlar));

    TabloKurucu kurucu(tablo);
    for (unsigned int r = 0; r < satirlar; ++r) {
        kurucu.satir_basla();
        for (unsigned short c = 0; c < kolonlar; ++c) {
            FreeXL_CellValue v{};
            denetle(freexl_get_cell_value(kitap.h(), r, c, &v));
            hucre(kurucu, c, v);
        }
        kurucu.satir_bitir();
    }
}

}  // namespace io::okuyucu
