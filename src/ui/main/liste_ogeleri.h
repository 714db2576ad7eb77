// SPDX-License-Identifier: GPL-3.0-or-later
// The record list's rows kept between refreshes: each record of the last
// read keeps its Tk item and its Tcl values, and a new filter only detaches
// and re-attaches items. Tk's own delete and insert of every row would cost
// far more than anything else a keystroke does.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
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

// What the last refresh made of the register, row by row.
struct ListeOnbellegi {
    store::Depo::TabloOkuma okuma;
    std::vector<tk::Obj> degerler;    // a row's Tcl values, null until first shown
    std::vector<tk::Obj> ogeler;      // a row's item in the list, null until first shown
    std::vector<std::uint8_t> bagli;  // whether the row's item is attached
    // The searched field of every row folded, by field position.
    std::unordered_map<std::size_t, std::vector<std::string>> kucuk;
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
    // Runs whenever the list has been shown anew, with the filter and how
    // many of the read's rows it shows (for the status line).
    std::function<void(const ListeFiltresi&, std::size_t gosterilen, std::size_t toplam)>
        gosterildi;
};

// The table row whose item in the list is item; nothing for an item the
// list did not make from the table.
std::optional<std::size_t> ogenin_satiri(ListeOnbellegi& c, const tk::Obj& item);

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

// Saves of one change that write the register's whole new content once,
// made by splicing the change into the text last read, and then show every
// record while keeping the items of the rows not changed. They apply only
// where the file still holds the bytes last read and those are in the
// register's own form, so that the bytes written are the whole rewrite's
// (for the append: the append's); otherwise they answer olmadi and leave
// the work to the whole read and rewrite.
enum class SatirKaydi { yazildi, yazilamadi, olmadi };
// The first record with eski's identifier becomes yeni. A record that is no
// longer eski answers olmadi, so the whole read decides what the user sees.
SatirKaydi kaydi_degistir(ListeBaglami b, const store::Kayit& eski, const store::Kayit& yeni);
// Every record whose identifier is among idler goes.
SatirKaydi kayitlari_sil(ListeBaglami b, const std::set<std::string>& idler);
// yeni is added at the end.
SatirKaydi kayit_ekle(ListeBaglami b, const store::Kayit& yeni);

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
