// SPDX-License-Identifier: GPL-3.0-or-later
// The record list's rows kept between refreshes: each record of the last
// read keeps its Tk item and its Tcl values, and a new filter only detaches
// and re-attaches items. Tk's own delete and insert of every row would cost
// far more than anything else a keystroke does.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/depo.h"
#include "tk/tcl.h"
#include "ui/main/liste.h"

namespace ui {

// Builds rows' Tcl values, all texts of each row, with their list text
// made at once. A text met again in its column (a student's number and
// name, a class, a date, a type) shares the object made the first time:
// Tk's memory stays small and the rows are made faster. A column whose
// texts mostly differ is soon left alone.
class SatirDegerleri {
  public:
    tk::Obj operator()(const store::CsvTablo& tablo, std::size_t r);

  private:
    struct MetinOzeti {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>()(s);
        }
    };
    struct Deger {
        tk::Obj obj;
        tk::ListForm bicim;
    };
    struct Sutun {
        std::unordered_map<std::string, Deger, MetinOzeti, std::equal_to<>> ortak;
        std::size_t gorulen = 0;
        bool acik = true;
    };
    void alan(std::size_t i, std::string_view f);
    std::vector<Sutun> sutunlar_;
    std::vector<Tcl_Obj*> alanlar_;
    std::vector<tk::ListForm> bicimler_;
};

// The slot of a searched column among ARAMA_KOLONLARI; the first for any
// other column.
std::size_t arama_yeri(std::size_t index);

// One row of the register as the list keeps it.
struct ListeSatiri {
    tk::Obj degerler;    // its Tcl values, all texts of the row; null until first made
    tk::Obj oge;         // its item in the list; null until first shown
    bool bagli = false;  // whether the item is attached, that is shown
    // Its searched fields folded (ListeFiltresi::katla), by the slot of
    // their column in ARAMA_KOLONLARI, where ListeOnbellegi::katlandi says.
    std::array<std::string, ARAMA_KOLONLARI.size()> kucuk;
};

// What the last refresh made of the register, row by row.
//
// Between two operations of this file (and after any of them failed):
//  1. satirlar holds one row for each row of okuma.tablo, in its order.
//  2. A row with an item has its values, and the item shows them.
//  3. A row is attached only with an item. The list's rows are exactly the
//     attached rows' items, in row order; the list holds no item that is not
//     a row's (a detached item is a row's, not attached).
//  4. Item names are "k" and a number below sonraki_oge, each one used once.
//  5. Where katlandi[s], every row's kucuk[s] is its field ARAMA_KOLONLARI[s]
//     folded, the empty text for a row without it; elsewhere it is empty.
//  6. ogenin_satiri is empty or gives every item number its row (SATIR_YOK
//     for a number no row's item has).
//  7. While dolum is set, the rows before dolum->sonraki have their items,
//     attached, and those from it on have none.
//  8. son, when set, lists in order exactly the rows whose fields in
//     son->kolonlar, folded, hold son->anahtar; no other row is attached.
// liste_denetle checks them. An update that fails part of the way (a Tcl
// call failing) keeps every item the list holds among the rows' items until
// its end; the list is then emptied and filled anew from a fresh read, as a
// fresh start would show it.
struct ListeOnbellegi {
    store::Depo::TabloOkuma okuma;
    std::vector<ListeSatiri> satirlar;
    std::array<bool, ARAMA_KOLONLARI.size()> katlandi{};
    // Items are named by the list itself, "k" and a number never used
    // before, so that an item's row is found without a table of names.
    std::uint32_t sonraki_oge = 0;
    // Row of every item's number, made when first asked for; emptied when
    // items change.
    std::vector<std::uint32_t> ogenin_satiri;
    // A list being filled a part at a time: its next row to show, and what
    // makes the values, so that texts are shared across the parts.
    struct Dolum {
        std::size_t sonraki = 0;
        SatirDegerleri degerler;
    };
    std::optional<Dolum> dolum;
    // What the last showing by a keyword alone let through: a keyword that
    // holds its key, in the same columns, can only keep to those rows.
    // Emptied whenever the rows change.
    struct Son {
        std::string anahtar;  // folded
        std::vector<store::Kolon> kolonlar;
        std::vector<std::uint32_t> gecen;
    };
    std::optional<Son> son;
    // Whether a row may be selected: the list's selection changed (Tk says
    // so with <<TreeviewSelect>>) since the last update emptied it. Without
    // it a keystroke need not ask Tk for the selection.
    bool secim_olabilir = true;
    bool secim_izleniyor = false;  // secimi_izle was called
    // The last update failed and so did the fresh fill after it: nothing
    // above holds but that every item the list holds is a row's; the next
    // update starts from an empty list.
    bool bozuk = false;
    // Runs whenever the list has been shown anew, with the filter and how
    // many of the read's rows it shows (for the status line).
    std::function<void(const ListeFiltresi&, std::size_t gosterilen, std::size_t toplam)>
        gosterildi;
};

// The invariants of ListeOnbellegi against the list `tree`: the empty text
// when they hold, else the first one broken. For tests; it asks Tk about
// every item.
std::string liste_denetle(tk::Interp& tcl, const std::string& tree, const ListeOnbellegi& c);

// Tells c whenever the selection of `tree` changes (see secim_olabilir).
void secimi_izle(tk::Interp& tcl, const std::string& tree, std::weak_ptr<ListeOnbellegi> c);

// The table row whose item in the list is item; nothing for an item the
// list did not make from the table.
std::optional<std::size_t> ogenin_satiri(ListeOnbellegi& c, const tk::Obj& item);

// The item of the register's last row when the list shows it; empty when
// it does not. Cheaper than asking the list for all its rows.
std::string son_satirin_ogesi(const ListeOnbellegi& c);

// The list `tree` and what it is filled from.
struct ListeBaglami {
    tk::Interp& tcl;
    const std::string& tree;
    store::Depo& depo;
    ListeOnbellegi& c;
};

// Shows in `tree` the records of the register that pass filtre, in file
// order, with no row selected or focused and the list scrolled to its top:
// what deleting every row and inserting those that pass would show. The
// file is read anew; with imza_yeter an unchanged file signature is taken
// for unchanged bytes.
// ara, when given, runs at most every tenth of a second while the rows are
// made, so that the caller can keep its windows drawn.
void listeyi_goster(ListeBaglami b, const ListeFiltresi& filtre, bool imza_yeter,
                    const std::function<void()>& ara = {});
// The same for a read of the register the caller made (a good one, of the
// file as it is now).
void okumayi_goster(ListeBaglami b, store::Depo::TabloOkuma yeni, const ListeFiltresi& filtre,
                    const std::function<void()>& ara);

// Every record of yeni, as okumayi_goster shows them, with the items of
// the first ilk rows made now and the rest left to doldurmaya_devam, so
// that a large register's window is drawn and answers within a fraction of
// the time every item takes. Whatever shows the list next (a keystroke, a
// save, a refresh) makes the items it shows itself, and the filling ends.
void parca_parca_goster(ListeBaglami b, store::Depo::TabloOkuma yeni, std::size_t ilk);
// Makes the items of up to en_cok further rows, for about sure at most;
// whether rows are left to fill.
bool doldurmaya_devam(tk::Interp& tcl, const std::string& tree, ListeOnbellegi& c,
                      std::size_t en_cok, std::chrono::milliseconds sure);
// Makes every item left to fill now.
void doldurmayi_bitir(tk::Interp& tcl, const std::string& tree, ListeOnbellegi& c);

// A save of one change that writes the register's whole new content once,
// made by splicing the change into the text last read, and then shows every
// record while keeping the items of the rows not changed. It applies only
// where the file still holds the bytes last read and those are in the
// register's own form, so that the bytes written are the whole rewrite's
// (for the append: the append's); otherwise it answers olmadi and leaves the
// work to the whole read and rewrite. degisimler are on the rows of the
// list's last read (CsvTablo::degistirilmis); a row replaced by one row
// keeps its item. ekleme and tur as for Depo::yerine_yaz. Whether the list
// may be spliced at all: satir_kaydi_uygun.
enum class SatirKaydi { yazildi, yazilamadi, olmadi };
bool satir_kaydi_uygun(ListeBaglami b);
SatirKaydi satirlari_yaz(ListeBaglami b, const std::vector<store::CsvTablo::Degisim>& degisimler,
                         bool ekleme, store::Degisiklik tur);

// The busy cursor over every window while it lives, for work on a register
// of bayt bytes when that is large enough to take about a second; for a
// smaller one it does nothing.
class Mesgul {
  public:
    Mesgul(tk::Interp& tcl, std::uint64_t bayt);
    ~Mesgul();
    Mesgul(const Mesgul&) = delete;
    Mesgul& operator=(const Mesgul&) = delete;
    // Whether the work was large enough for the busy cursor.
    bool etkin() const { return !pencereler_.empty(); }

  private:
    tk::Interp& tcl_;
    std::vector<std::string> pencereler_;
};
// About 230,000 records: a save or a start-up then nears a second. Tests
// lower it.
inline std::uint64_t MESGUL_BAYT = 40'000'000;
// A register from about 23,000 records, below MESGUL_BAYT, shows its first
// ILK_PARCA rows at start and the others a part at a time. Tests lower
// them.
inline std::uint64_t PARCA_BAYT = 4'000'000;
inline std::size_t ILK_PARCA = 1000;

}  // namespace ui
