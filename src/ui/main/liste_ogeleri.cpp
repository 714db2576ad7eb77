// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/liste_ogeleri.h"

#include <malloc.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <functional>
#include <new>
#include <ranges>
#include <set>

#include "text/text.h"
#include "ui/main/tek_satir.h"

namespace ui {
namespace {

// The old table's text and vectors went back to the allocator; hand its free
// pages back too, so that saves and outside changes do not make the
// program grow.
// Done once the handler has ended and the event loop is idle: by then the
// old table, the old rows, the values Tk dropped and a closed form's
// widgets have all gone back, and a trim right away would miss most of it.
bool birakilacak = false;
void bellegi_birak() {
    if (birakilacak) return;
    birakilacak = true;
    Tcl_DoWhenIdle(
        [](ClientData) {
            birakilacak = false;
            malloc_trim(0);
        },
        nullptr);
}

// The cache takes a new read with its rows.
void okumayi_al(ListeOnbellegi& c, store::Depo::TabloOkuma yeni,
                std::vector<ListeSatiri> satirlar) {
    c.okuma = std::move(yeni);
    c.satirlar = std::move(satirlar);
    c.ogenin_satiri.clear();
    c.son.reset();
    bellegi_birak();
}

// The searched field of row r folded, as the keyword test sees it.
std::string kucuk_alan(const store::CsvTablo& t, std::size_t r, std::size_t index) {
    return index < t.alan_sayisi(r) ? ListeFiltresi::katla(t.alan(r, index)) : std::string();
}

// A row new to the cache gets the folded fields the others have.
void katla(const ListeOnbellegi& c, const store::CsvTablo& t, std::size_t r, ListeSatiri& s) {
    for (std::size_t k = 0; k < ARAMA_KOLONLARI.size(); ++k)
        if (c.katlandi[k]) s.kucuk[k] = kucuk_alan(t, r, ARAMA_KOLONLARI[k]);
}

// No old row: the row is new.
constexpr std::size_t YOK = static_cast<std::size_t>(-1);

// Deletes the items in the Tcl list silinecek, if any.
void ogeleri_sil(tk::Interp& tcl, const std::string& tree, const tk::Obj& silinecek) {
    int kac = 0;
    Tcl_ListObjLength(nullptr, silinecek.get(), &kac);
    if (kac > 0) tcl.call({tree, "delete", silinecek});
}

// Calls ara, from work that asks for it at every row, at most every tenth
// of a second.
class Seyrek {
  public:
    explicit Seyrek(std::function<void()> ara) : ara_(std::move(ara)) {}
    void operator()() {
        if (!ara_ || ++adim_ % 4096 != 0) return;
        const auto simdi = std::chrono::steady_clock::now();
        if (simdi - son_ < std::chrono::milliseconds(100)) return;
        son_ = simdi;
        ara_();
    }

  private:
    std::function<void()> ara_;
    std::size_t adim_ = 0;
    std::chrono::steady_clock::time_point son_ = std::chrono::steady_clock::now();
};

// Inserts rows' items at the end of the list, each with the values made
// for its row and a name of its own.
class Ekleyici {
  public:
    Ekleyici(tk::Interp& tcl, const std::string& tree)
        : tcl_(tcl), kelimeler_{tk::Obj(tk::obj(tree)),  tk::Obj(tk::obj("insert")),
                                tk::Obj(Tcl_NewObj()),   tk::Obj(tk::obj("end")),
                                tk::Obj(tk::obj("-id")), tk::Obj(tk::obj("-values"))} {}
    void operator()(ListeOnbellegi& c, std::size_t r) {
        tk::Obj ad(tk::obj("k" + std::to_string(c.sonraki_oge++)));
        Tcl_Obj* objv[] = {kelimeler_[0].get(), kelimeler_[1].get(),         kelimeler_[2].get(),
                           kelimeler_[3].get(), kelimeler_[4].get(),         ad.get(),
                           kelimeler_[5].get(), c.satirlar[r].degerler.get()};
        tcl_.call_objv(8, objv);
        c.satirlar[r].oge = std::move(ad);
        c.satirlar[r].bagli = true;
    }

  private:
    tk::Interp& tcl_;
    const tk::Obj kelimeler_[6];
};

std::uint64_t satir_ozeti(const store::CsvTablo& t, std::size_t r) {
    std::uint64_t h = 1469598103934665603ull ^ t.alan_sayisi(r);
    for (std::size_t i = 0; i < t.alan_sayisi(r); ++i) {
        for (unsigned char ch : t.alan(r, i)) h = (h ^ ch) * 1099511628211ull;
        h = (h ^ 0x1f) * 1099511628211ull;
    }
    return h;
}

// Puts a newly read table in place of the old one. A record equal to the
// one it is matched with keeps its values and its item; the items of the
// others are deleted. Records are matched from the start and from the end
// while they are equal, and in between each new row with the first equal
// old row after the last match, so that rows added, removed or changed
// anywhere leave every other row's item alone.
void tabloyu_degistir(tk::Interp& tcl, const std::string& tree, ListeOnbellegi& c,
                      store::Depo::TabloOkuma yeni, Seyrek& ilerle) {
    c.dolum.reset();
    const store::CsvTablo &eski = c.okuma.tablo, &t = yeni.tablo;
    const std::size_t ne = eski.satir_sayisi(), ny = t.satir_sayisi();
    std::vector<std::size_t> kaynak(ny, YOK);  // old row of every new row
    std::size_t bas = 0;
    while (bas < ne && bas < ny && t.ayni_satir(bas, eski, bas)) {
        kaynak[bas] = bas, ++bas;
        ilerle();
    }
    std::size_t son = 0;
    while (bas + son < ne && bas + son < ny && t.ayni_satir(ny - 1 - son, eski, ne - 1 - son))
        kaynak[ny - 1 - son] = ne - 1 - son, ++son;
    if (bas + son < ne && bas + son < ny) {
        // Only rows that have an item are worth finding.
        std::unordered_map<std::uint64_t, std::vector<std::size_t>> eskiler;
        for (std::size_t r = bas; r + son < ne; ++r)
            if (c.satirlar[r].oge.get()) eskiler[satir_ozeti(eski, r)].push_back(r);
        std::unordered_map<std::uint64_t, std::size_t> imlec;
        std::size_t sonraki = bas;  // old rows before it are used or passed
        for (std::size_t r = bas; r + son < ny && !eskiler.empty(); ++r) {
            std::uint64_t h = satir_ozeti(t, r);
            auto it = eskiler.find(h);
            if (it == eskiler.end()) continue;
            std::size_t& i = imlec[h];
            while (i < it->second.size() &&
                   (it->second[i] < sonraki || !t.ayni_satir(r, eski, it->second[i])))
                ++i;
            if (i == it->second.size()) continue;
            kaynak[r] = it->second[i];
            sonraki = it->second[i] + 1;
            ++i;
        }
    }

    // The old rows keep their items until the deletes are done, so that a
    // failure finds every item among the rows.
    std::vector<ListeSatiri> satirlar(ny);
    std::vector<std::uint8_t> tutulan(ne, 0);
    for (std::size_t r = 0; r < ny; ++r) {
        if (kaynak[r] == YOK) {
            katla(c, t, r, satirlar[r]);
            continue;
        }
        ListeSatiri& e = c.satirlar[kaynak[r]];
        satirlar[r].degerler = e.degerler;
        satirlar[r].oge = e.oge;
        satirlar[r].bagli = e.bagli;
        satirlar[r].kucuk = std::move(e.kucuk);
        tutulan[kaynak[r]] = 1;
    }
    const tk::Obj silinecek(Tcl_NewListObj(0, nullptr));
    for (std::size_t r = 0; r < ne; ++r)
        if (!tutulan[r] && c.satirlar[r].oge.get())
            Tcl_ListObjAppendElement(nullptr, silinecek.get(), c.satirlar[r].oge.get());
    ogeleri_sil(tcl, tree, silinecek);

    okumayi_al(c, std::move(yeni), std::move(satirlar));
}

constexpr std::uint32_t SATIR_YOK = static_cast<std::uint32_t>(-1);

// The number in an item's name; nothing for a name the list did not give.
std::optional<std::uint32_t> oge_numarasi(Tcl_Obj* item) {
    int n = 0;
    const char* s = Tcl_GetStringFromObj(item, &n);
    if (n < 2 || n > 11 || s[0] != 'k') return std::nullopt;
    std::uint64_t v = 0;
    for (int i = 1; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9' || (i == 1 && s[i] == '0' && n > 2)) return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(s[i] - '0');
    }
    if (v >= SATIR_YOK) return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

}  // namespace

std::optional<std::size_t> ogenin_satiri(ListeOnbellegi& c, const tk::Obj& item) {
    if (c.ogenin_satiri.empty()) {
        c.ogenin_satiri.assign(c.sonraki_oge, SATIR_YOK);
        for (std::size_t r = 0; r < c.satirlar.size(); ++r)
            if (c.satirlar[r].oge.get())
                if (auto k = oge_numarasi(c.satirlar[r].oge.get()); k && *k < c.sonraki_oge)
                    c.ogenin_satiri[*k] = static_cast<std::uint32_t>(r);
    }
    std::optional<std::uint32_t> k = oge_numarasi(item.get());
    if (!k || *k >= c.ogenin_satiri.size() || c.ogenin_satiri[*k] == SATIR_YOK) return std::nullopt;
    return c.ogenin_satiri[*k];
}

Mesgul::Mesgul(tk::Interp& tcl, std::uint64_t bayt) : tcl_(tcl) {
    if (bayt < MESGUL_BAYT) return;
    pencereler_.push_back(".");
    for (const auto& w : tcl.items(tcl.call_obj({"winfo", "children", "."})))
        if (tcl.call({"winfo", "class", w}) == "Toplevel") pencereler_.push_back(w);
    for (const auto& w : pencereler_) tcl.call({"tk", "busy", "hold", w});
    tcl.call({"update", "idletasks"});  // the cursor shows before the work starts
}

Mesgul::~Mesgul() {
    for (const auto& w : pencereler_) try {
            if (tcl_.call({"winfo", "exists", w}) == "1") tcl_.call({"tk", "busy", "forget", w});
        } catch (const tk::Error&) {
        }
}

void SatirDegerleri::alan(std::size_t i, std::string_view f) {
    auto ekle = [this](Tcl_Obj* o, tk::ListForm bicim) {
        alanlar_.push_back(o);
        bicimler_.push_back(bicim);
    };
    // A new object, held by the row's list once that is made. A text of
    // several lines shows on one (the record keeps its own).
    auto yeni = [&] {
        Tcl_Obj* o = tek_satir_degil(f) ? tk::obj(tek_satir(f)) : tk::obj(f);
        ekle(o, tk::list_form(o));
    };
    constexpr std::size_t uzun = 256, en_cok = 1 << 16, deneme = 1024;
    if (i >= store::BASLIK.size() || f.size() > uzun) return yeni();
    if (sutunlar_.size() <= i) sutunlar_.resize(store::BASLIK.size());
    Sutun& s = sutunlar_[i];
    if (!s.acik) return yeni();
    ++s.gorulen;
    if (auto it = s.ortak.find(f); it != s.ortak.end())
        return ekle(it->second.obj.get(), it->second.bicim);
    yeni();
    // A column whose texts mostly differ (identifiers, descriptions) would
    // only pay for the lookups.
    if (s.ortak.size() >= en_cok || (s.gorulen >= deneme && 2 * s.ortak.size() > s.gorulen)) {
        s.acik = false;
        s.ortak.clear();
        return;
    }
    s.ortak.emplace(std::string(f), Deger{tk::Obj(alanlar_.back()), bicimler_.back()});
}

tk::Obj SatirDegerleri::operator()(const store::CsvTablo& t, std::size_t r) {
    alanlar_.clear();
    bicimler_.clear();
    for (std::size_t i = 0; i < t.alan_sayisi(r); ++i) alan(i, t.alan(r, i));
    return tk::Obj(
        tk::list_with_text(alanlar_.data(), bicimler_.data(), static_cast<int>(alanlar_.size())));
}

namespace {

enum class Bakis { baytlar, imza, okumadan };

// depo: the register, null for Bakis::okumadan.
void goster(tk::Interp& tcl, const std::string& tree, ListeOnbellegi& c, store::Depo* depo,
            const ListeFiltresi& filtre, Bakis bakis, Seyrek& ilerle);

// Every item the list may hold is a row's (the cache's invariants hold that
// much even after a failure): they all go, and the list is filled anew from
// a fresh read when the register is at hand, else from the last read. A
// failure here leaves the cache bozuk, for the next update to start over.
void yeniden_kur(tk::Interp& tcl, const std::string& tree, ListeOnbellegi& c, store::Depo* depo) {
    c.bozuk = true;
    c.dolum.reset();
    c.son.reset();
    const tk::Obj hepsi(Tcl_NewListObj(0, nullptr));
    for (const ListeSatiri& s : c.satirlar)
        if (s.oge.get()) Tcl_ListObjAppendElement(nullptr, hepsi.get(), s.oge.get());
    try {
        ogeleri_sil(tcl, tree, hepsi);
    } catch (const tk::Error&) {
        // Tk deletes none of a list that names an item it lacks.
        for (const ListeSatiri& s : c.satirlar)
            if (s.oge.get() && tcl.call({tree, "exists", s.oge}) == "1")
                tcl.call({tree, "delete", s.oge});
    }
    // An item the cache never knew of would break the list's order: none
    // should be there, and none is left.
    ogeleri_sil(tcl, tree, tcl.call_obj({tree, "children", ""}));
    if (depo) c.okuma = {};
    c.satirlar.assign(c.okuma.tablo.satir_sayisi(), ListeSatiri{});
    c.katlandi = {};
    c.ogenin_satiri.clear();
    c.secim_olabilir = true;
    c.bozuk = false;
    Seyrek hic({});
    try {
        goster(tcl, tree, c, depo, ListeFiltresi::hepsi(), depo ? Bakis::baytlar : Bakis::okumadan,
               hic);
    } catch (...) {
        c.bozuk = true;
        throw;
    }
}

// Runs an update of the list with the strong guarantee: when a Tcl call or
// an allocation fails on the way, the list is left as a fresh start shows
// it, and the failure is reported as a handler's is. What a failed fresh
// start throws is let out, and so is what the register's read throws: it
// comes before the cache changes (it has shown its own box, and reading
// again would show it twice).
template <class F>
void korumali(tk::Interp& tcl, const std::string& tree, ListeOnbellegi& c, store::Depo* depo,
              F&& guncelle) {
    if (c.bozuk) yeniden_kur(tcl, tree, c, depo);
    std::string hata;
    try {
        guncelle();
        return;
    } catch (const tk::Error& e) {
        hata = e.what();
    } catch (const std::bad_alloc& e) {
        hata = e.what();
    }
    yeniden_kur(tcl, tree, c, depo);
    tcl.report_failure(hata);
}

}  // namespace

bool satir_kaydi_uygun(ListeBaglami b) {
    return !b.c.bozuk && !b.c.okuma.basarisiz && b.depo.kendi_biciminde(b.c.okuma);
}

// Writes the table with the changes made and brings the list's rows along.
// A row replaced by one row keeps its item, its values made anew.
SatirKaydi satirlari_yaz(ListeBaglami b, const std::vector<store::CsvTablo::Degisim>& degisimler,
                         bool ekleme, store::Degisiklik tur) {
    ListeOnbellegi& c = b.c;
    if (!satir_kaydi_uygun(b)) return SatirKaydi::olmadi;
    std::optional<store::CsvTablo::Hazirlik> hazir;
    try {
        hazir.emplace(c.okuma.tablo.hazirla(degisimler));
    } catch (const store::CsvHatasi&) {
        return SatirKaydi::olmadi;
    }
    const std::string_view okunan = c.okuma.tablo.icerik();
    switch (b.depo.yerine_yaz(okunan, hazir->parcalar(), ekleme, tur)) {
        case store::Depo::Yazim::degismis:
            return SatirKaydi::olmadi;
        case store::Depo::Yazim::hata:
            return SatirKaydi::yazilamadi;
        case store::Depo::Yazim::yazildi:
            break;
    }
    const std::optional<store::DosyaImzasi> imza = store::dosya_imzasi(b.depo.DOSYA_ADI);

    // The file holds the change now: whatever fails below, the list shows it.
    korumali(b.tcl, b.tree, c, &b.depo, [&] {
        // Nothing shows the list anew while the write runs (its boxes are
        // modal and the only timer fills items): the change was prepared on
        // the cache's own table.
        assert(c.okuma.tablo.icerik().data() == okunan.data() &&
               c.okuma.tablo.icerik().size() == okunan.size());
        c.dolum.reset();
        c.son.reset();
        // The rows each change brings, made before anything changes: past
        // the deletes nothing below can fail.
        std::vector<store::CsvTablo> gelen;
        std::size_t eklenen = 0;
        for (const auto& d : degisimler) {
            gelen.push_back(store::csv_tablo_coz(std::string_view(d.metin)));
            eklenen += gelen.back().satir_sayisi();
        }
        const tk::Obj silinecek(Tcl_NewListObj(0, nullptr));
        std::vector<ListeSatiri> yeniler;  // the new rows, change after change
        yeniler.reserve(eklenen);
        SatirDegerleri yap;
        for (std::size_t j = 0; j < degisimler.size(); ++j) {
            const auto& d = degisimler[j];
            const std::size_t yeni_satir = gelen[j].satir_sayisi();
            for (std::size_t k = 0; k < std::max(d.silinen, yeni_satir); ++k) {
                const ListeSatiri* e = k < d.silinen ? &c.satirlar[d.satir + k] : nullptr;
                if (k < yeni_satir) {
                    ListeSatiri s;
                    if (e && e->oge.get()) {
                        s.oge = e->oge;
                        s.bagli = e->bagli;
                        s.degerler = yap(gelen[j], k);
                    }
                    katla(c, gelen[j], k, s);
                    yeniler.push_back(std::move(s));
                } else if (e->oge.get()) {
                    Tcl_ListObjAppendElement(nullptr, silinecek.get(), e->oge.get());
                }
            }
        }
        std::vector<ListeSatiri> satirlar;  // all rows anew, for several changes
        // Whether the cache let go of large buffers, for the allocator to
        // hand back; a save that reuses them frees nothing worth a trim,
        // and a trim would only have the next save fault its pages in again.
        bool birakildi = degisimler.size() != 1;
        if (degisimler.size() == 1) {
            const std::size_t boy = c.satirlar.size() + eklenen;
            if (boy > c.satirlar.capacity()) {
                c.satirlar.reserve(boy + boy / 64 + 64);
                birakildi = true;
            }
        } else {
            satirlar.reserve(c.satirlar.size() + eklenen);
        }
        // Every item stays a row's: the deleted ones the old rows', the
        // others the new rows' too.
        ogeleri_sil(b.tcl, b.tree, silinecek);
        if (c.okuma.tablo.uygula(std::move(*hazir))) birakildi = true;
        c.okuma.basarisiz = false;
        c.okuma.degismedi = false;
        c.okuma.imza = imza;
        c.okuma.kendi_bicimi = true;
        // The new rows take the places of those they replace.
        std::vector<std::size_t> yenilenen;  // rows whose item keeps its place
        auto yeni_al = [&](std::vector<ListeSatiri>& hedef, std::size_t at, ListeSatiri& s) {
            if (s.oge.get()) yenilenen.push_back(at);
            hedef[at] = std::move(s);
        };
        if (degisimler.size() == 1) {
            // In place: a save of one record moves no other row.
            const auto& d = degisimler.front();
            const std::size_t kalan = std::min(d.silinen, yeniler.size());
            for (std::size_t k = 0; k < kalan; ++k) yeni_al(c.satirlar, d.satir + k, yeniler[k]);
            auto bas = c.satirlar.begin() + static_cast<std::ptrdiff_t>(d.satir + kalan);
            c.satirlar.erase(bas, bas + static_cast<std::ptrdiff_t>(d.silinen - kalan));
            c.satirlar.insert(c.satirlar.begin() + static_cast<std::ptrdiff_t>(d.satir + kalan),
                              std::make_move_iterator(yeniler.begin() + kalan),
                              std::make_move_iterator(yeniler.end()));
        } else {
            std::size_t r = 0, y = 0;
            for (std::size_t j = 0; j < degisimler.size(); ++j) {
                const auto& d = degisimler[j];
                for (; r < d.satir; ++r) satirlar.push_back(std::move(c.satirlar[r]));
                for (std::size_t k = 0; k < gelen[j].satir_sayisi(); ++k) {
                    satirlar.emplace_back();
                    yeni_al(satirlar, satirlar.size() - 1, yeniler[y++]);
                }
                r += d.silinen;
            }
            for (; r < c.satirlar.size(); ++r) satirlar.push_back(std::move(c.satirlar[r]));
            c.satirlar = std::move(satirlar);
        }
        c.ogenin_satiri.clear();
        if (birakildi) bellegi_birak();
        for (std::size_t i : yenilenen)
            b.tcl.call({b.tree, "item", c.satirlar[i].oge, "-values", c.satirlar[i].degerler});
        Seyrek hic({});
        goster(b.tcl, b.tree, c, nullptr, ListeFiltresi::hepsi(), Bakis::okumadan, hic);
    });
    return SatirKaydi::yazildi;
}

namespace {

void goster(tk::Interp& tcl, const std::string& tree, ListeOnbellegi& c, store::Depo* depo,
            const ListeFiltresi& filtre, Bakis bakis, Seyrek& ilerle) {
    c.dolum.reset();  // the rows shown now get their items here
    const tk::Obj bos(Tcl_NewObj());
    // The selection goes while every selected item is still attached: a
    // detached item would keep its selection and show it when it returns.
    // Asking Tk walks every row: it is skipped while no row can have been
    // selected since the last time, and no word of a change waits in the
    // queue of events.
    if (c.secim_olabilir || tcl.virtual_event_pending(tree, "TreeviewSelect")) {
        // Removing the selected items costs what they are; setting an empty
        // selection would walk every row again.
        const tk::Obj secili = tcl.call_obj({tree, "selection"});
        int kac = 0;
        if (Tcl_ListObjLength(nullptr, secili.get(), &kac) != TCL_OK || kac > 0)
            tcl.call({tree, "selection", "remove", secili});
        c.secim_olabilir = !c.secim_izleniyor;
    }
    tcl.call({tree, "focus", bos});

    // A failed read shows its box over an empty list.
    auto bosalt = [&] {
        tcl.call({tree, "children", bos, bos});
        for (ListeSatiri& s : c.satirlar) s.bagli = false;
    };
    if (bakis != Bakis::okumadan) {
        store::Depo::TabloOkuma yeni =
            depo->verileri_oku_degistiyse(c.okuma, bakis == Bakis::imza, bosalt);
        if (!yeni.degismedi) tabloyu_degistir(tcl, tree, c, std::move(yeni), ilerle);
    }
    const store::CsvTablo& tablo = c.okuma.tablo;
    const std::size_t n = tablo.satir_sayisi();
    std::vector<ListeSatiri>& satirlar = c.satirlar;

    // The searched fields' slots, folded for every row where not yet.
    std::array<std::size_t, ARAMA_KOLONLARI.size()> yerler{};
    const std::size_t aranan = filtre.anahtar_var() ? filtre.kolonlar().size() : 0;
    for (std::size_t i = 0; i < aranan; ++i) {
        const std::size_t yer = yerler[i] = arama_yeri(filtre.kolonlar()[i]);
        if (c.katlandi[yer]) continue;
        for (std::size_t r = 0; r < n; ++r)
            satirlar[r].kucuk[yer] = kucuk_alan(tablo, r, ARAMA_KOLONLARI[yer]);
        c.katlandi[yer] = true;
    }

    // The rows that pass, and how the list's attached items differ from them.
    // Items inserted now go to the end; every other attached item stands in
    // file order.
    // Each row's attachment is set to what it will be once the list is
    // updated (a failure on the way has the list filled anew).
    // A keyword that holds the last one's key, in its columns, is looked
    // for only in the rows that passed then: every other row fails it and
    // is not attached.
    const bool tarihsiz = !filtre.baslangic() && !filtre.bitis();
    std::optional<ListeOnbellegi::Son> son;
    if (tarihsiz && c.son && std::ranges::equal(c.son->kolonlar, filtre.kolonlar()) &&
        filtre.katli_anahtar().find(c.son->anahtar) != std::string::npos)
        son = std::move(c.son);
    c.son.reset();
    const std::size_t bakilan = son ? son->gecen.size() : n;
    std::vector<std::uint32_t> gecen, ayrilan;
    gecen.reserve(bakilan);
    bool yeniden_bagla = false, eklendi = false;
    std::size_t son_bagli = 0;
    bool bagli_var = false;
    for (std::size_t j = 0; j < bakilan; ++j) {
        const std::size_t r = son ? son->gecen[j] : j;
        ListeSatiri& s = satirlar[r];
        std::array<const std::string*, ARAMA_KOLONLARI.size()> kucuk;
        for (std::size_t i = 0; i < aranan; ++i) kucuk[i] = &s.kucuk[yerler[i]];
        const bool gecer = filtre.gecer(tablo, r, KatlanmisAlanlar(kucuk.data(), aranan));
        if (gecer) {
            gecen.push_back(static_cast<std::uint32_t>(r));
            if (s.bagli)
                bagli_var = true, son_bagli = r;
            else if (s.oge.get())
                yeniden_bagla = true;
        } else if (s.bagli) {
            ayrilan.push_back(static_cast<std::uint32_t>(r));
        }
        // Written only when it changes: the rows stay clean in the cache.
        if (const bool bagli = gecer && s.oge.get(); s.bagli != bagli) s.bagli = bagli;
    }
    // Every new row's values are made before the first insert, so that Tk's
    // items lie side by side in memory: Tk walks them on every redraw and
    // every look at the selection, and scattered items make each walk a
    // chain of cache misses.
    SatirDegerleri degerler;
    for (std::uint32_t r : gecen)
        if (!satirlar[r].oge.get() && !satirlar[r].degerler.get()) {
            satirlar[r].degerler = degerler(tablo, r);
            ilerle();
        }
    Ekleyici ekle(tcl, tree);
    for (std::uint32_t r : gecen) {
        if (satirlar[r].oge.get()) continue;
        ilerle();
        // A new item must not land before an attached one of a later row.
        if (bagli_var && r < son_bagli) yeniden_bagla = true;
        eklendi = true;
        c.ogenin_satiri.clear();
        ekle(c, r);
    }

    if (yeniden_bagla || (!ayrilan.empty() && (eklendi || ayrilan.size() >= gecen.size()))) {
        Tcl_Obj* liste = Tcl_NewListObj(0, nullptr);
        tk::Obj ref(liste);
        for (std::uint32_t r : gecen)
            Tcl_ListObjAppendElement(nullptr, liste, satirlar[r].oge.get());
        tcl.call({tree, "children", bos, ref});
    } else if (!ayrilan.empty()) {
        Tcl_Obj* liste = Tcl_NewListObj(0, nullptr);
        tk::Obj ref(liste);
        for (std::uint32_t r : ayrilan)
            Tcl_ListObjAppendElement(nullptr, liste, satirlar[r].oge.get());
        tcl.call({tree, "detach", ref});
    }
    // Already at the top, the list need not be told to go there.
    const tk::Obj yview = tcl.call_obj({tree, "yview"});
    Tcl_Obj* ilk = nullptr;
    double kesir = 1;
    if (Tcl_ListObjIndex(nullptr, yview.get(), 0, &ilk) != TCL_OK || !ilk ||
        Tcl_GetDoubleFromObj(nullptr, ilk, &kesir) != TCL_OK || kesir != 0)
        tcl.call({tree, "yview", "moveto", 0});
    const std::size_t gosterilen = gecen.size();
    if (tarihsiz) {
        if (!son) son.emplace();
        son->anahtar = filtre.katli_anahtar();
        son->kolonlar.assign(filtre.kolonlar().begin(), filtre.kolonlar().end());
        son->gecen = std::move(gecen);
        c.son = std::move(son);
    }
    if (c.gosterildi) c.gosterildi(filtre, gosterilen, n);
}

// Makes the items of up to en_cok further rows of a list being filled.
bool doldur(tk::Interp& tcl, const std::string& tree, ListeOnbellegi& c, std::size_t en_cok,
            std::chrono::milliseconds sure) {
    if (!c.dolum) return false;
    const auto bitis = std::chrono::steady_clock::now() + sure;
    const std::size_t n = c.okuma.tablo.satir_sayisi();
    std::size_t& r = c.dolum->sonraki;
    const std::size_t son = n - r > en_cok ? r + en_cok : n;
    Ekleyici ekle(tcl, tree);
    // Rows from r on have no item yet: those shown so far stand before them
    // in file order, and nothing else has shown the list since.
    while (r < son) {
        const std::size_t parca = std::min(son, r + 1024);
        for (std::size_t k = r; k < parca; ++k)
            if (!c.satirlar[k].degerler.get())
                c.satirlar[k].degerler = c.dolum->degerler(c.okuma.tablo, k);
        c.ogenin_satiri.clear();
        for (; r < parca; ++r)
            if (!c.satirlar[r].oge.get()) ekle(c, r);
        if (std::chrono::steady_clock::now() >= bitis) break;
    }
    if (r < n) return true;
    c.dolum.reset();
    return false;
}

}  // namespace

void listeyi_goster(ListeBaglami b, const ListeFiltresi& filtre, bool imza_yeter,
                    const std::function<void()>& ara) {
    korumali(b.tcl, b.tree, b.c, &b.depo, [&] {
        Seyrek ilerle(ara);
        goster(b.tcl, b.tree, b.c, &b.depo, filtre, imza_yeter ? Bakis::imza : Bakis::baytlar,
               ilerle);
    });
}

void parca_parca_goster(ListeBaglami b, store::Depo::TabloOkuma yeni, std::size_t ilk) {
    korumali(b.tcl, b.tree, b.c, &b.depo, [&] {
        ListeOnbellegi& c = b.c;
        Seyrek hic({});
        const bool bos = std::none_of(c.satirlar.begin(), c.satirlar.end(),
                                      [](const ListeSatiri& s) { return s.oge.get() != nullptr; });
        tabloyu_degistir(b.tcl, b.tree, c, std::move(yeni), hic);
        if (!bos) {  // a list already shown changes as a refresh changes it
            goster(b.tcl, b.tree, c, nullptr, ListeFiltresi::hepsi(), Bakis::okumadan, hic);
            return;
        }
        c.dolum.emplace();
        doldur(b.tcl, b.tree, c, ilk, std::chrono::hours(24));
        b.tcl.call({b.tree, "yview", "moveto", 0});
    });
}

bool doldurmaya_devam(tk::Interp& tcl, const std::string& tree, ListeOnbellegi& c,
                      std::size_t en_cok, std::chrono::milliseconds sure) {
    bool kalan = false;
    korumali(tcl, tree, c, nullptr, [&] { kalan = doldur(tcl, tree, c, en_cok, sure); });
    return kalan;
}

void doldurmayi_bitir(tk::Interp& tcl, const std::string& tree, ListeOnbellegi& c) {
    doldurmaya_devam(tcl, tree, c, static_cast<std::size_t>(-1), std::chrono::hours(24));
}

void okumayi_goster(ListeBaglami b, store::Depo::TabloOkuma yeni, const ListeFiltresi& filtre,
                    const std::function<void()>& ara) {
    korumali(b.tcl, b.tree, b.c, &b.depo, [&] {
        Seyrek ilerle(ara);
        tabloyu_degistir(b.tcl, b.tree, b.c, std::move(yeni), ilerle);
        goster(b.tcl, b.tree, b.c, nullptr, filtre, Bakis::okumadan, ilerle);
    });
}

std::string son_satirin_ogesi(const ListeOnbellegi& c) {
    if (c.bozuk || c.satirlar.empty() || !c.satirlar.back().bagli) return {};
    return c.satirlar.back().oge.text();
}

std::size_t arama_yeri(std::size_t index) {
    for (std::size_t k = 0; k < ARAMA_KOLONLARI.size(); ++k)
        if (ARAMA_KOLONLARI[k] == index) return k;
    return 0;
}

void secimi_izle(tk::Interp& tcl, const std::string& tree, std::weak_ptr<ListeOnbellegi> w) {
    if (auto c = w.lock()) c->secim_izleniyor = true;
    std::string cmd = tcl.command(
        [w](const tk::Args&) {
            if (auto c = w.lock()) c->secim_olabilir = true;
        },
        tree);
    tcl.call({"bind", tree, "<<TreeviewSelect>>", "+" + cmd});
}

std::string liste_denetle(tk::Interp& tcl, const std::string& tree, const ListeOnbellegi& c) {
    auto at = [](std::size_t r) { return " (satır " + std::to_string(r) + ")"; };
    if (c.bozuk) return "bozuk: yeniden kurulacak";
    const store::CsvTablo& t = c.okuma.tablo;
    const std::size_t n = t.satir_sayisi();
    if (c.satirlar.size() != n)  // 1
        return "1: " + std::to_string(c.satirlar.size()) + " satır, tabloda " + std::to_string(n);
    std::set<std::uint32_t> numaralar;
    std::vector<std::string> bagli;
    for (std::size_t r = 0; r < n; ++r) {
        const ListeSatiri& s = c.satirlar[r];
        if (s.oge.get()) {
            if (!s.degerler.get()) return "2: öğenin değerleri yok" + at(r);
            if (tcl.call({tree, "exists", s.oge}) != "1") return "2: öğe listede yok" + at(r);
            const tk::Obj v = tcl.call_obj({tree, "item", s.oge, "-values"});
            if (tcl.items(v) != tcl.items(s.degerler))
                return "2: öğe başka değerler gösteriyor" + at(r);
            std::optional<std::uint32_t> k = oge_numarasi(s.oge.get());
            if (!k || *k >= c.sonraki_oge) return "4: öğe adı " + s.oge.text() + at(r);
            if (!numaralar.insert(*k).second) return "4: öğe iki satırda " + s.oge.text() + at(r);
        }
        if (s.bagli) {
            if (!s.oge.get()) return "3: öğesiz bağlı satır" + at(r);
            bagli.push_back(s.oge.text());
        }
        for (std::size_t k = 0; k < ARAMA_KOLONLARI.size(); ++k) {
            const std::string want = c.katlandi[k] ? kucuk_alan(t, r, ARAMA_KOLONLARI[k]) : "";
            if (s.kucuk[k] != want) return "5: katlanmış alan " + std::to_string(k) + at(r);
        }
        if (c.dolum && (r < c.dolum->sonraki) != (s.oge.get() && s.bagli))
            return "7: doldurulan satır" + at(r);
    }
    if (tcl.items(tcl.call_obj({tree, "children", ""})) != bagli)
        return "3: listenin satırları bağlı satırlar değil";
    for (std::uint32_t k = 0; k < c.sonraki_oge; ++k)
        if (!numaralar.count(k) && tcl.call({tree, "exists", "k" + std::to_string(k)}) == "1")
            return "3: hiçbir satırın olmayan öğe k" + std::to_string(k);
    if (c.son) {
        std::vector<std::uint32_t> gecen;
        for (std::size_t r = 0; r < n; ++r) {
            bool gecer = false;
            for (store::Kolon k : c.son->kolonlar)
                if (kucuk_alan(t, r, k).find(c.son->anahtar) != std::string::npos) gecer = true;
            if (gecer)
                gecen.push_back(static_cast<std::uint32_t>(r));
            else if (c.satirlar[r].bagli)
                return "8: geçmeyen satır bağlı" + at(r);
        }
        if (gecen != c.son->gecen) return "8: son geçen satırlar";
    }
    if (!c.ogenin_satiri.empty()) {
        if (c.ogenin_satiri.size() != c.sonraki_oge) return "6: öğe tablosunun boyu";
        for (std::size_t r = 0; r < n; ++r)
            if (c.satirlar[r].oge.get() &&
                c.ogenin_satiri[*oge_numarasi(c.satirlar[r].oge.get())] != r)
                return "6: öğe tablosu" + at(r);
    }
    return {};
}

}  // namespace ui
