// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/liste_ogeleri.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "text/text.h"
#include "ui/main/tek_satir.h"

namespace ui {
namespace {

// The old table's text and vectors went back to the allocator; hand its free
// pages back too, so that saves and outside changes do not make the
// program grow.
void bellegi_birak() { malloc_trim(0); }

// The cache takes a new read with its rows' values, items and attachment.
void okumayi_al(ListeOnbellegi& c, store::Depo::TabloOkuma yeni, std::vector<tk::Obj> degerler,
                std::vector<tk::Obj> ogeler, std::vector<std::uint8_t> bagli) {
    c.okuma = std::move(yeni);
    c.degerler = std::move(degerler);
    c.ogeler = std::move(ogeler);
    c.bagli = std::move(bagli);
    c.ogenin_satiri.clear();
    bellegi_birak();
}

// The searched field of row r folded, as the keyword test sees it.
std::string kucuk_alan(const store::CsvTablo& t, std::size_t r, std::size_t index) {
    return index < t.alan_sayisi(r) ? ListeFiltresi::katla(t.alan(r, index)) : std::string();
}

// No old row: the row is new.
constexpr std::size_t YOK = static_cast<std::size_t>(-1);

// The folded fields follow the rows to a new table: a row kept takes its
// own along (kaynak: its old row, or YOK), a new one is folded now.
void kucukleri_tasi(ListeOnbellegi& c, const store::CsvTablo& t,
                    const std::vector<std::size_t>& kaynak) {
    for (auto& [index, eski_kucuk] : c.kucuk) {
        std::vector<std::string> k(kaynak.size());
        for (std::size_t r = 0; r < kaynak.size(); ++r)
            k[r] = kaynak[r] != YOK ? std::move(eski_kucuk[kaynak[r]]) : kucuk_alan(t, r, index);
        eski_kucuk = std::move(k);
    }
}

// Deletes the items in the Tcl list silinecek, if any.
void ogeleri_sil(ListeBaglami b, const tk::Obj& silinecek) {
    int kac = 0;
    Tcl_ListObjLength(nullptr, silinecek.get(), &kac);
    if (kac > 0) b.tcl.call({b.tree, "delete", silinecek});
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
        Tcl_Obj* objv[] = {kelimeler_[0].get(), kelimeler_[1].get(), kelimeler_[2].get(),
                           kelimeler_[3].get(), kelimeler_[4].get(), ad.get(),
                           kelimeler_[5].get(), c.degerler[r].get()};
        tcl_.call_objv(8, objv);
        c.ogeler[r] = std::move(ad);
        c.bagli[r] = 1;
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
void tabloyu_degistir(ListeBaglami b, store::Depo::TabloOkuma yeni, Seyrek& ilerle) {
    ListeOnbellegi& c = b.c;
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
            if (c.ogeler[r].get()) eskiler[satir_ozeti(eski, r)].push_back(r);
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

    std::vector<tk::Obj> degerler(ny), ogeler(ny);
    std::vector<std::uint8_t> bagli(ny, 0);
    for (std::size_t r = 0; r < ny; ++r)
        if (kaynak[r] != YOK) {
            degerler[r] = std::move(c.degerler[kaynak[r]]);
            ogeler[r] = std::move(c.ogeler[kaynak[r]]);
            bagli[r] = c.bagli[kaynak[r]];
        }
    kucukleri_tasi(c, t, kaynak);
    const tk::Obj silinecek(Tcl_NewListObj(0, nullptr));
    for (const tk::Obj& o : c.ogeler)
        if (o.get()) Tcl_ListObjAppendElement(nullptr, silinecek.get(), o.get());
    ogeleri_sil(b, silinecek);

    okumayi_al(c, std::move(yeni), std::move(degerler), std::move(ogeler), std::move(bagli));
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
        for (std::size_t r = 0; r < c.ogeler.size(); ++r)
            if (c.ogeler[r].get())
                if (auto k = oge_numarasi(c.ogeler[r].get()); k && *k < c.sonraki_oge)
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

void goster(ListeBaglami b, const ListeFiltresi& filtre, Bakis bakis, Seyrek& ilerle);

// The row's field at the identifier's position; a row without fields has
// the empty text there.
std::string_view kimlik(const store::CsvTablo& t, std::size_t r) {
    return t.alan_sayisi(r) > store::kolon::ID ? t.alan(r, store::kolon::ID) : std::string_view();
}

// Writes the table with the changes made and brings the list's rows along.
// A row replaced by one row keeps its item, its values made anew.
SatirKaydi yaz(ListeBaglami b, const std::vector<store::CsvTablo::Degisim>& degisimler, bool ekleme,
               store::Degisiklik tur = store::Degisiklik::tek) {
    ListeOnbellegi& c = b.c;
    c.dolum.reset();
    store::Depo::TabloOkuma yeni;
    try {
        yeni.tablo = c.okuma.tablo.degistirilmis(degisimler);
    } catch (const store::CsvHatasi&) {
        return SatirKaydi::olmadi;
    }
    switch (b.depo.yerine_yaz(c.okuma.tablo.icerik(), yeni.tablo.icerik(), ekleme, tur)) {
        case store::Depo::Yazim::degismis:
            return SatirKaydi::olmadi;
        case store::Depo::Yazim::hata:
            return SatirKaydi::yazilamadi;
        case store::Depo::Yazim::yazildi:
            break;
    }
    yeni.kendi_bicimi = true;
    yeni.imza = store::dosya_imzasi(b.depo.DOSYA_ADI);

    const store::CsvTablo& t = yeni.tablo;
    const std::size_t ny = t.satir_sayisi();
    std::vector<tk::Obj> degerler, ogeler;
    std::vector<std::uint8_t> bagli;
    degerler.reserve(ny), ogeler.reserve(ny), bagli.reserve(ny);
    std::vector<std::size_t> kaynak;  // old row of every new row, or YOK
    kaynak.reserve(ny);
    const tk::Obj silinecek(Tcl_NewListObj(0, nullptr));
    std::vector<std::size_t> yenilenen;  // new rows whose item keeps its place
    std::size_t r = 0;
    auto tasi = [&](std::size_t to) {
        for (; r < to; ++r) {
            kaynak.push_back(r);
            degerler.push_back(std::move(c.degerler[r]));
            ogeler.push_back(std::move(c.ogeler[r]));
            bagli.push_back(c.bagli[r]);
        }
    };
    for (const auto& d : degisimler) {
        tasi(d.satir);
        std::size_t yeni_satir = store::csv_tablo_coz(std::string_view(d.metin)).satir_sayisi();
        for (std::size_t k = 0; k < std::max(d.silinen, yeni_satir); ++k) {
            if (k < d.silinen && k < yeni_satir && c.ogeler[r + k].get()) {
                yenilenen.push_back(ogeler.size());
                ogeler.push_back(std::move(c.ogeler[r + k]));
                bagli.push_back(c.bagli[r + k]);
            } else if (k < yeni_satir) {
                ogeler.emplace_back();
                bagli.push_back(0);
            }
            if (k < yeni_satir) {
                degerler.emplace_back();
                kaynak.push_back(YOK);
            }
            if (k < d.silinen && c.ogeler[r + k].get())
                Tcl_ListObjAppendElement(nullptr, silinecek.get(), c.ogeler[r + k].get());
        }
        r += d.silinen;
    }
    tasi(c.okuma.tablo.satir_sayisi());
    ogeleri_sil(b, silinecek);
    SatirDegerleri yap;
    for (std::size_t i : yenilenen) {
        degerler[i] = yap(t, i);
        b.tcl.call({b.tree, "item", ogeler[i], "-values", degerler[i]});
    }
    kucukleri_tasi(c, t, kaynak);
    okumayi_al(c, std::move(yeni), std::move(degerler), std::move(ogeler), std::move(bagli));
    Seyrek hic({});
    goster(b, ListeFiltresi::hepsi(), Bakis::okumadan, hic);
    return SatirKaydi::yazildi;
}

// Whether the row-level way applies: the list's copy is of a good read in
// the register's own form. yerine_yaz checks that the file still holds it.
bool uygun(ListeBaglami b) { return !b.c.okuma.basarisiz && b.depo.kendi_biciminde(b.c.okuma); }

}  // namespace

SatirKaydi kaydi_degistir(ListeBaglami b, const store::Kayit& eski, const store::Kayit& yeni) {
    if (!uygun(b)) return SatirKaydi::olmadi;
    const store::CsvTablo& t = b.c.okuma.tablo;
    const std::string_view id = eski.size() > store::kolon::ID
                                    ? std::string_view(eski[store::kolon::ID])
                                    : std::string_view();
    for (std::size_t r = 0; r < t.satir_sayisi(); ++r)
        if (kimlik(t, r) == id) {
            // Changed since the window opened: never overwrite what it did not see.
            if (t.kayit(r) != eski) return SatirKaydi::olmadi;
            return yaz(b, {{r, 1, store::csv_satiri(yeni)}}, false);
        }
    return SatirKaydi::olmadi;  // the whole read tells whether it is gone
}

SatirKaydi kayitlari_sil(ListeBaglami b, const std::set<std::string>& idler) {
    if (!uygun(b)) return SatirKaydi::olmadi;
    const store::CsvTablo& t = b.c.okuma.tablo;
    std::vector<store::CsvTablo::Degisim> d;
    for (std::size_t r = 0; r < t.satir_sayisi(); ++r)
        if (idler.contains(std::string(kimlik(t, r)))) {
            if (!d.empty() && d.back().satir + d.back().silinen == r)
                ++d.back().silinen;
            else
                d.push_back({r, 1, {}});
        }
    std::size_t silinen = 0;
    for (const auto& k : d) silinen += k.silinen;
    // More than one record going is a bulk change, with its own backup.
    return yaz(b, d, false, silinen > 1 ? store::Degisiklik::toplu : store::Degisiklik::tek);
}

SatirKaydi kayit_ekle(ListeBaglami b, const store::Kayit& yeni) {
    if (!uygun(b)) return SatirKaydi::olmadi;
    return yaz(b, {{b.c.okuma.tablo.satir_sayisi(), 0, store::csv_satiri(yeni)}}, true);
}

namespace {

void goster(ListeBaglami b, const ListeFiltresi& filtre, Bakis bakis, Seyrek& ilerle) {
    tk::Interp& tcl = b.tcl;
    ListeOnbellegi& c = b.c;
    c.dolum.reset();  // the rows shown now get their items here
    const tk::Obj bos(Tcl_NewObj());
    // The selection goes while every selected item is still attached: a
    // detached item would keep its selection and show it when it returns.
    if (!tcl.call({b.tree, "selection"}).empty()) tcl.call({b.tree, "selection", "set", bos});
    tcl.call({b.tree, "focus", bos});

    // A failed read shows its box over an empty list.
    auto bosalt = [&] {
        tcl.call({b.tree, "children", bos, bos});
        std::fill(c.bagli.begin(), c.bagli.end(), 0);
    };
    if (bakis != Bakis::okumadan) {
        store::Depo::TabloOkuma yeni =
            b.depo.verileri_oku_degistiyse(c.okuma, bakis == Bakis::imza, bosalt);
        if (!yeni.degismedi) tabloyu_degistir(b, std::move(yeni), ilerle);
    }
    const store::CsvTablo& tablo = c.okuma.tablo;
    const std::size_t n = tablo.satir_sayisi();

    KatlanmisAlanlar kucuk;
    if (filtre.anahtar_var())
        for (std::size_t index : filtre.kolonlar()) {
            auto [it, fresh] = c.kucuk.try_emplace(index);
            if (fresh) {
                it->second.resize(n);
                for (std::size_t r = 0; r < n; ++r) it->second[r] = kucuk_alan(tablo, r, index);
            }
            kucuk.push_back(&it->second);
        }

    // The rows that pass, and how the list's attached items differ from them.
    // Items inserted now go to the end; every other attached item stands in
    // file order.
    std::vector<std::uint32_t> gecen;
    gecen.reserve(n);
    bool yeniden_bagla = false, eklendi = false;
    std::size_t ayrilan = 0, son_bagli = 0;
    bool bagli_var = false;
    for (std::size_t r = 0; r < n; ++r) {
        bool gecer = filtre.gecer(tablo, r, kucuk.empty() ? nullptr : &kucuk);
        if (gecer) gecen.push_back(static_cast<std::uint32_t>(r));
        if (c.bagli[r] && !gecer) ++ayrilan;
        if (gecer && c.ogeler[r].get() && !c.bagli[r]) yeniden_bagla = true;
        if (c.bagli[r] && gecer) bagli_var = true, son_bagli = r;
    }
    // Every new row's values are made before the first insert, so that Tk's
    // items lie side by side in memory: Tk walks them on every redraw and
    // every look at the selection, and scattered items make each walk a
    // chain of cache misses.
    SatirDegerleri degerler;
    for (std::uint32_t r : gecen)
        if (!c.ogeler[r].get() && !c.degerler[r].get()) {
            c.degerler[r] = degerler(tablo, r);
            ilerle();
        }
    Ekleyici ekle(tcl, b.tree);
    for (std::uint32_t r : gecen) {
        if (c.ogeler[r].get()) continue;
        ilerle();
        // A new item must not land before an attached one of a later row.
        if (bagli_var && r < son_bagli) yeniden_bagla = true;
        eklendi = true;
        ekle(c, r);
    }
    if (eklendi) c.ogenin_satiri.clear();

    if (yeniden_bagla || (ayrilan > 0 && (eklendi || ayrilan >= gecen.size()))) {
        Tcl_Obj* liste = Tcl_NewListObj(0, nullptr);
        tk::Obj ref(liste);
        for (std::uint32_t r : gecen) Tcl_ListObjAppendElement(nullptr, liste, c.ogeler[r].get());
        tcl.call({b.tree, "children", bos, ref});
    } else if (ayrilan > 0) {
        Tcl_Obj* liste = Tcl_NewListObj(0, nullptr);
        tk::Obj ref(liste);
        for (std::size_t r = 0, g = 0; r < n; ++r) {
            bool gecer = g < gecen.size() && gecen[g] == r;
            if (gecer) ++g;
            if (c.bagli[r] && !gecer) Tcl_ListObjAppendElement(nullptr, liste, c.ogeler[r].get());
        }
        tcl.call({b.tree, "detach", ref});
    }
    std::fill(c.bagli.begin(), c.bagli.end(), 0);
    for (std::uint32_t r : gecen) c.bagli[r] = 1;
    tcl.call({b.tree, "yview", "moveto", 0});
    if (c.gosterildi) c.gosterildi(filtre, gecen.size(), n);
}

}  // namespace

void listeyi_goster(ListeBaglami b, const ListeFiltresi& filtre, bool imza_yeter,
                    const std::function<void()>& ara) {
    Seyrek ilerle(ara);
    goster(b, filtre, imza_yeter ? Bakis::imza : Bakis::baytlar, ilerle);
}

void parca_parca_goster(ListeBaglami b, store::Depo::TabloOkuma yeni, std::size_t ilk) {
    ListeOnbellegi& c = b.c;
    Seyrek hic({});
    const bool bos = std::none_of(c.ogeler.begin(), c.ogeler.end(),
                                  [](const tk::Obj& o) { return o.get() != nullptr; });
    tabloyu_degistir(b, std::move(yeni), hic);
    if (!bos) {  // a list already shown changes as a refresh changes it
        goster(b, ListeFiltresi::hepsi(), Bakis::okumadan, hic);
        return;
    }
    c.dolum.emplace();
    doldurmaya_devam(b.tcl, b.tree, c, ilk, std::chrono::hours(24));
    b.tcl.call({b.tree, "yview", "moveto", 0});
}

bool doldurmaya_devam(tk::Interp& tcl, const std::string& tree, ListeOnbellegi& c,
                      std::size_t en_cok, std::chrono::milliseconds sure) {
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
            if (!c.degerler[k].get()) c.degerler[k] = c.dolum->degerler(c.okuma.tablo, k);
        for (; r < parca; ++r)
            if (!c.ogeler[r].get()) ekle(c, r);
        c.ogenin_satiri.clear();
        if (std::chrono::steady_clock::now() >= bitis) break;
    }
    if (r < n) return true;
    c.dolum.reset();
    return false;
}

void doldurmayi_bitir(tk::Interp& tcl, const std::string& tree, ListeOnbellegi& c) {
    doldurmaya_devam(tcl, tree, c, static_cast<std::size_t>(-1), std::chrono::hours(24));
}

void okumayi_goster(ListeBaglami b, store::Depo::TabloOkuma yeni, const ListeFiltresi& filtre,
                    const std::function<void()>& ara) {
    Seyrek ilerle(ara);
    tabloyu_degistir(b, std::move(yeni), ilerle);
    goster(b, filtre, Bakis::okumadan, ilerle);
}

}  // namespace ui
