// SPDX-License-Identifier: GPL-3.0-or-later
// Legacy .xls workbooks read with FreeXL: the first sheet, cell by cell, and
// the formula results from the workbook stream.
#include <freexl.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "io/okuyucu/biff.h"
#include "io/okuyucu/kurucu.h"
#include "io/okuyucu/okuyucular.h"

namespace io::okuyucu {
namespace {

// Reads the first worksheet of a legacy workbook into a table, walking it row by row through
// FreeXL and handing each value to a TabloKurucu, which makes the header and drops empty rows. The
// file's bytes are read a second time on their own, because formula results, or the whole sheet
// when FreeXL yields no workbook, come from the workbook stream. FreeXL's codes become user texts
// here and leave as exceptions, so a failure midway can leave the table partly filled.
std::string error_text(int code) {
    switch (code) {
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
        case FREEXL_ILLEGAL_CELL_ROW_COL:
        case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
        case FREEXL_BIFF_UNSELECTED_SHEET:
        case FREEXL_INVALID_HANDLE:
        case FREEXL_NULL_HANDLE:
            return "çalışma kitabının ilk sayfası okunamadı: dosyanın iç yapısı bu programın "
                   "okuyabildiği .xls biçimine uymuyor. Dosyayı elektronik tablo programında "
                   "açıp .xlsx olarak kaydedin ve onu aktarın";
        default:
            return "dosya bozuk ya da tanınmayan bir .xls biçiminde";
    }
}

// Owns the FreeXL handle for as long as the sheet is read. Copying is barred because two owners
// would close the same handle twice.
class Workbook {
  public:
    // handle() is null when FreeXL's open reports success without a
    // workbook: that is what it does when one of the workbook's records
    // fails its parse, whose error it then loses on the way out.
    explicit Workbook(const std::string& path) {
        int r = freexl_open(path.c_str(), &handle_);
        if (r != FREEXL_OK) {
            // A constructor that throws never gets its destructor run, so the handle is closed by
            // hand.
            freexl_close(handle_);  // also after a failed open
            throw std::runtime_error(error_text(r));
        }
    }
    ~Workbook() { freexl_close(handle_); }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    const void* handle() const { return handle_; }

  private:
    const void* handle_ = nullptr;
};

void check(int r) {
    if (r != FREEXL_OK) throw std::runtime_error(error_text(r));
}

// Hands one cell to the builder as a text or a date; a cell that holds neither makes no call, and
// a row made of such cells counts as empty. The formula result is looked at only when FreeXL has
// no value of its own for the cell.
void put_cell(TabloKurucu& builder, std::size_t column, const FreeXL_CellValue& v,
              const FormulSonucu* formula) {
    switch (v.type) {
        case FREEXL_CELL_INT:
            return builder.yazi(column, std::to_string(v.value.int_value));
        case FREEXL_CELL_DOUBLE:
            return builder.yazi(column, bicim::sayi_metni(v.value.double_value));
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_TIME:
            // A null text is no value, and must not reach the string_view the builder takes.
            if (v.value.text_value) builder.yazi(column, v.value.text_value);
            return;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
            if (!v.value.text_value) return;
            // Dates arrive as text. One that does not parse is kept as that text, so the user
            // still sees what the cell held.
            if (auto stamp = bicim::iso_tarih(v.value.text_value))
                return builder.tarih(column, *stamp);
            return builder.yazi(column, v.value.text_value);
        default:  // empty cells; formulas come as empty as well
            if (!formula) return;
            if (formula->tur == FormulSonucu::Tur::tarih)
                return builder.tarih(column, formula->zaman);
            return builder.yazi(column, formula->metin);
    }
}

}  // namespace

// Runs in a fixed order: open, refuse a password, count the sheets, select the first, ask its
// size, then read. The size and the cells are those of the selected sheet, so the selection must
// come before both.
void xls_oku(const std::string& yol, Tablo& tablo) {
    std::vector<unsigned char> bytes;
    {
        // A file that does not open leaves the bytes empty without an error here; FreeXL's open,
        // next, is what reports it.
        std::ifstream in(yol, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Workbook workbook(yol);
    if (!workbook.handle()) {
        // The sheet is read from the workbook stream here instead.
        const XlsFormulleri sheet = xls_formulleri(bytes, true);
        // Either one is enough to go on: a sheet with a name but no cells gives an empty table,
        // not a failure.
        if (sheet.ilk_sayfa.empty() && sheet.hucreler.empty())
            throw std::runtime_error(
                "çalışma kitabının kayıtları okunamadı: dosya bozuk ya da bu programın "
                "okuyabildiği .xls biçiminde değil. Dosyayı elektronik tablo programında açıp "
                ".xlsx olarak kaydedin ve onu aktarın");
        // Ends here, as every call below needs a handle.
        return tabloyu_kur(sheet, tablo);
    }
    unsigned int password = 0;
    if (freexl_get_info(workbook.handle(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password == FREEXL_BIFF_OBFUSCATED)
        throw std::runtime_error("çalışma kitabı parola ile korunuyor");
    unsigned int sheets = 0;
    check(freexl_get_info(workbook.handle(), FREEXL_BIFF_SHEET_COUNT, &sheets));
    // Checked before sheet 0 is selected, so that a workbook without sheets gets its own text and
    // not the general one for a bad sheet index.
    if (sheets == 0) throw std::runtime_error("çalışma kitabında hiç sayfa yok");
    check(freexl_select_active_worksheet(workbook.handle(), 0));
    unsigned int rows = 0;
    unsigned short columns = 0;
    check(freexl_worksheet_dimensions(workbook.handle(), &rows, &columns));

    // FreeXL gives formula cells as empty: their stored results come from
    // the workbook stream, when its first worksheet is FreeXL's.
    XlsFormulleri formulas = xls_formulleri(bytes);
    const char* name = nullptr;
    // Results are matched to cells by position alone, so those of another sheet would land in the
    // wrong cells unnoticed. With a different name, or none to compare, they are dropped and
    // formula cells stay empty. The null test must stand before the comparison, which reads the
    // name.
    if (freexl_get_worksheet_name(workbook.handle(), 0, &name) != FREEXL_OK || !name ||
        formulas.ilk_sayfa != name)
        formulas.sonuclar.clear();

    TabloKurucu builder(tablo);
    for (unsigned int r = 0; r < rows; ++r) {
        // FreeXL counts rows from 0 and the builder from 1: r = 0 is the sheet's row 1.
        builder.satir_basla(r + 1);
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v{};
            check(freexl_get_cell_value(workbook.handle(), r, c, &v));
            const FormulSonucu* formula = nullptr;
            if (!formulas.sonuclar.empty()) {
                // The key is row, then column, both from 0 as FreeXL counts them, so no shift is
                // needed here.
                auto it = formulas.sonuclar.find({r, c});
                if (it != formulas.sonuclar.end()) formula = &it->second;
            }
            put_cell(builder, c, v, formula);
        }
        // Must follow each satir_basla: this is where the first row with a value becomes the
        // header, and where a later row without one is taken back out of the table.
        builder.satir_bitir();
    }
}

}  // namespace io::okuyucu
