// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/ana_pencere.h"

#include <algorithm>
#include <chrono>

#include "text/text.h"
#include "ui/main/durum.h"
#include "ui/main/liste.h"
#include "ui/main/satir.h"
#include "ui/main/tek_satir.h"
#include "ui/main/yazi_tipleri.h"

namespace ui {
namespace {

tk::Obj list_of(std::initializer_list<std::string_view> items) {
    Tcl_Obj* l = Tcl_NewListObj(0, nullptr);
    for (auto s : items) Tcl_ListObjAppendElement(nullptr, l, tk::obj(s));
    return tk::Obj(l);
}

// A button whose command runs fn when it is set.
void button(AnaPencere& p, const std::string& path, std::string_view text,
            std::function<void()> Komutlar::*slot) {
    p.tcl.call({"ttk::button", path, "-text", text});
    std::string cmd = p.tcl.command(
        [&p, slot](const tk::Args&) {
            if (p.komutlar.*slot) (p.komutlar.*slot)();
        },
        path);
    p.tcl.call({path, "configure", "-command", cmd});
}

constexpr std::size_t ACIKLAMA_SUTUNU = 6;

constexpr const char* DURUM = ".durum";
constexpr const char* DURUM_METNI = ".durum.metin";
constexpr const char* DURUM_KALDIR = ".durum.kaldir";

void pack(tk::Interp& tcl, const std::string& path, std::string_view side, int padl, int padr) {
    tcl.call({"pack", path, "-side", side, "-padx",
              tk::Obj(list_of({std::to_string(padl), std::to_string(padr)}))});
}

// The rows must be seen whole at start: widen the window beyond 1150 pixels
// when the fonts make them ask for more, up to the screen's width.
void fit_width(AnaPencere& p) {
    p.tcl.call({"update", "idletasks"});
    int need = 0;
    for (const char* row : {".filtre", ".butonlar"})
        need = std::max(need, std::stoi(p.tcl.call({"winfo", "reqwidth", row})) + 2 * 10);
    int screen = std::stoi(p.tcl.call({"winfo", "screenwidth", p.root}));
    int width = std::max(1150, std::min(need, screen));
    p.tcl.call({"wm", "geometry", p.root, std::to_string(width) + "x600"});

    // The list has no horizontal scrollbar: where its columns are wider than
    // the window, the description gives up what the last columns would lose.
    int room = width - 2 * 10 - std::stoi(p.tcl.call({"winfo", "reqwidth", ".liste.kaydirma"}));
    int excess = std::stoi(p.tcl.call({"winfo", "reqwidth", p.tree})) - room;
    if (excess > 0) {
        int aciklama = GENISLIKLER[ACIKLAMA_SUTUNU];
        p.tcl.call({p.tree, "column", store::BASLIK[ACIKLAMA_SUTUNU], "-width",
                    std::max(aciklama / 2, aciklama - excess)});
    }
}

// The rest of a list shown a part at a time, from the event loop: a part of
// about a tenth of a second, the windows drawn and input handled between
// the parts (each of Tk's redraws walks every item, so parts are not small).
// It stops once the list or its window is gone.
void dolmaya_birak(tk::Interp& tcl, const std::string& tree, std::weak_ptr<ListeOnbellegi> w) {
    tcl.after(std::chrono::milliseconds(1), [&tcl, tree, w] {
        std::shared_ptr<ListeOnbellegi> c = w.lock();
        if (!c || tcl.call({"winfo", "exists", tree}) != "1") return;
        if (doldurmaya_devam(tcl, tree, *c, static_cast<std::size_t>(-1),
                             std::chrono::milliseconds(100)))
            dolmaya_birak(tcl, tree, w);
    });
}

// The status line under the list, made anew by every showing of it. The
// button that drops the filters is there only while one is in force.
void durum_satirini_kur(AnaPencere& p) {
    tk::Interp& tcl = p.tcl;
    tcl.call({"ttk::frame", DURUM});
    tcl.call({"ttk::label", DURUM_METNI, "-anchor", "w"});
    tcl.call({"pack", DURUM_METNI, "-side", "left"});
    std::string kaldir = tcl.command(
        [&p](const tk::Args&) {
            p.arama_anahtarini_temizle();
            verileri_guncelle(p, {}, p.arama_alani());
            p.tcl.call({"focus", p.arama_entry});
        },
        DURUM);
    tcl.call({"ttk::button", DURUM_KALDIR, "-text", "Süzgeci Kaldır", "-command", kaldir});
    // As high with the button as without, so that showing it never
    // resizes the list: Tk would lay out and draw every row again.
    tcl.call({DURUM, "configure", "-height",
              std::max(std::stoi(tcl.call({"winfo", "reqheight", DURUM_KALDIR})),
                       std::stoi(tcl.call({"winfo", "reqheight", DURUM_METNI})))});
    tcl.call({"pack", "propagate", DURUM, 0});
    tcl.call({"pack", DURUM, "-side", "bottom", "-fill", "x", "-padx", 10, "-pady",
              tk::Obj(list_of({"0", "5"})), "-before", ".liste"});
    auto dugme_var = std::make_shared<bool>(false);
    p.onbellek->gosterildi = [&tcl, dugme_var](const ListeFiltresi& f, std::size_t gosterilen,
                                               std::size_t toplam) {
        if (tcl.call({"winfo", "exists", DURUM_METNI}) != "1") return;
        tcl.call({DURUM_METNI, "configure", "-text", durum_metni(f, gosterilen, toplam)});
        const bool var = suzgec_var(f);
        if (var == *dugme_var) return;
        *dugme_var = var;
        if (var)
            tcl.call({"pack", DURUM_KALDIR, "-side", "left", "-padx", 10});
        else
            tcl.call({"pack", "forget", DURUM_KALDIR});
    };
}

}  // namespace

std::vector<store::Kayit> AnaPencere::secili_kayitlar() {
    std::vector<store::Kayit> kayitlar;
    for (const tk::Obj& item : tcl.item_objs(tcl.call_obj({tree, "selection"})))
        kayitlar.push_back(satir_kaydi(*this, item));
    return kayitlar;
}

std::optional<store::Kayit> AnaPencere::ilk_secili_kayit() {
    std::vector<tk::Obj> secim = tcl.item_objs(tcl.call_obj({tree, "selection"}));
    if (secim.empty()) return std::nullopt;
    return satir_kaydi(*this, secim.front());
}

std::string AnaPencere::arama_alani() {
    if (tcl.call({"winfo", "exists", arama_alani_combo}) != "1")
        return std::string(VARSAYILAN_ALAN);
    return tcl.call({arama_alani_combo, "get"});
}

void AnaPencere::arama_anahtarini_temizle() { tcl.call({arama_entry, "delete", 0, "end"}); }

void TkKutular::hata(std::string_view baslik, std::string_view metin) {
    tcl_.message_box("error", baslik, metin, "ok", ".");
}

bool TkKutular::soru(std::string_view baslik, std::string_view metin) {
    return tcl_.message_box("question", baslik, metin, "yesno", ".") == "yes";
}

void verileri_guncelle(AnaPencere& p, std::string_view filtre_anahtar, std::string_view arama_alani,
                       std::optional<store::Tarih> baslangic_tarihi,
                       std::optional<store::Tarih> bitis_tarihi) {
    listeyi_goster({p.tcl, p.tree, p.depo, *p.onbellek},
                   ListeFiltresi(filtre_anahtar, arama_alani, baslangic_tarihi, bitis_tarihi),
                   false);
}

void okumayla_guncelle(AnaPencere& p, store::Depo::TabloOkuma okuma,
                       const std::function<void()>& ara) {
    okumayi_goster({p.tcl, p.tree, p.depo, *p.onbellek}, std::move(okuma), ListeFiltresi::hepsi(),
                   ara);
}

store::Kayit satir_kaydi(AnaPencere& p, const tk::Obj& item) {
    ListeOnbellegi& c = *p.onbellek;
    if (std::optional<std::size_t> r = ogenin_satiri(c, item)) {
        store::Kayit k;
        for (std::size_t i = 0; i < c.okuma.tablo.alan_sayisi(*r); ++i)
            k.emplace_back(c.okuma.tablo.alan(*r, i));
        return k;
    }
    return p.tcl.items(p.tcl.call_obj({p.tree, "item", item, "-values"}));
}

bool kaydi_sec(AnaPencere& p, std::size_t satir, const store::Kayit& kayit) {
    ListeOnbellegi& c = *p.onbellek;
    auto esit = [&](std::size_t r) {
        const store::CsvTablo& t = c.okuma.tablo;
        if (r >= t.satir_sayisi() || t.alan_sayisi(r) != kayit.size()) return false;
        for (std::size_t i = 0; i < kayit.size(); ++i)
            if (t.alan(r, i) != kayit[i]) return false;
        return true;
    };
    auto bul = [&]() -> std::optional<std::size_t> {
        if (esit(satir)) return satir;
        for (std::size_t r = 0; r < c.okuma.tablo.satir_sayisi(); ++r)
            if (esit(r)) return r;
        return std::nullopt;
    };
    // The list's copy serves while the file is surely as it was read.
    const std::optional<store::DosyaImzasi> imza = store::dosya_imzasi(p.depo.DOSYA_ADI);
    const bool ayni = imza && c.okuma.imza && *imza == *c.okuma.imza && !c.okuma.basarisiz;
    doldurmayi_bitir(p.tcl, p.tree, c);
    std::optional<std::size_t> r = ayni ? bul() : std::nullopt;
    if (!r || !c.satirlar[*r].bagli || !c.satirlar[*r].oge.get()) {
        p.arama_anahtarini_temizle();
        verileri_guncelle(p, {}, p.arama_alani());
        r = bul();
        if (!r || !c.satirlar[*r].oge.get()) return false;
    }
    const tk::Obj item = c.satirlar[*r].oge;
    p.tcl.call({p.tree, "selection", "set", item});
    p.tcl.call({p.tree, "focus", item});
    p.tcl.call({p.tree, "see", item});
    return true;
}

void tum_kayitlari_goster(AnaPencere& p) {
    verileri_guncelle(p, {}, p.tcl.call({p.arama_alani_combo, "get"}));
}

void filtrele_komut(AnaPencere& p) {
    std::string alan = p.tcl.call({p.arama_alani_combo, "get"});
    std::string anahtar = p.tcl.call({p.arama_entry, "get"});
    listeyi_goster({p.tcl, p.tree, p.depo, *p.onbellek},
                   ListeFiltresi(anahtar, alan, std::nullopt, std::nullopt), true);
}

void AnaPencere::kur() {
    yazi_tiplerini_kur(tcl);
    tcl.call({"wm", "withdraw", root});
    tcl.call({"wm", "title", root, "MERZAL v6 (Takvimli Filtre)"});
    tcl.call({"wm", "geometry", root, "1150x600"});

    tcl.call({"ttk::label", ".baslik", "-text", "Rudodedi Kayıtları ve Raporlama", "-font",
              BASLIK_FONTU});
    tcl.call({"pack", ".baslik", "-pady", 10});

    tcl.call({"ttk::frame", ".filtre"});
    tcl.call({"pack", ".filtre", "-pady", 5, "-padx", 10, "-fill", "x"});
    tcl.call({"ttk::label", ".filtre.alan_etiket", "-text", "Arama Alanı:"});
    pack(tcl, ".filtre.alan_etiket", "left", 0, 5);
    Tcl_Obj* secenekler = Tcl_NewListObj(0, nullptr);
    for (auto s : ARAMA_SECENEKLERI) Tcl_ListObjAppendElement(nullptr, secenekler, tk::obj(s));
    tcl.call({"ttk::combobox", arama_alani_combo, "-width", 15, "-state", "readonly", "-values",
              tk::Obj(secenekler)});
    tcl.call({arama_alani_combo, "set", VARSAYILAN_ALAN});
    pack(tcl, arama_alani_combo, "left", 5, 5);
    tcl.call({"ttk::label", ".filtre.anahtar_etiket", "-text", "🔍 Anahtar Kelime:"});
    pack(tcl, ".filtre.anahtar_etiket", "left", 10, 5);
    tcl.call({"ttk::entry", arama_entry, "-width", 30});
    pack(tcl, arama_entry, "left", 5, 5);
    button(*this, ".filtre.tarih", "📅 Tarihe Göre Filtrele", &Komutlar::tarih_filtre);
    pack(tcl, ".filtre.tarih", "left", 15, 15);
    button(*this, ".filtre.rapor", "📊 Olay Özeti/Rapor", &Komutlar::rapor);
    pack(tcl, ".filtre.rapor", "left", 15, 15);
    // Made in the order they are seen, so that Tab goes from left to right;
    // packed against the right edge the other way round.
    button(*this, ".filtre.ice", "📥 Excel'den İçe Aktar", &Komutlar::ice_aktar);
    button(*this, ".filtre.disa", "📤 Kayıtları Dışa Aktar", &Komutlar::disa_aktar);
    pack(tcl, ".filtre.disa", "right", 5, 5);
    pack(tcl, ".filtre.ice", "right", 5, 5);

    std::string filtre = tcl.command([this](const tk::Args&) { filtrele_komut(*this); }, ".filtre");
    // F5 refreshes the list instead (bound on the whole window): its
    // release must not apply the keyword again.
    std::string tus_birakildi = tcl.command(
        [this](const tk::Args& a) {
            if (a.empty() || a[0] != "F5") filtrele_komut(*this);
        },
        ".filtre");
    tcl.bind(arama_entry, "<KeyRelease>", tus_birakildi, "%K");
    tcl.bind(arama_entry, "<Return>", filtre);
    tcl.bind(arama_alani_combo, "<<ComboboxSelected>>", filtre);
    // Ctrl+A selects the keyword, as in other programs' entries; the list
    // keeps its own Ctrl+A for its rows.
    std::string hepsi = tcl.command(
        [this](const tk::Args&) {
            tcl.call({arama_entry, "selection", "range", 0, "end"});
            tcl.call({arama_entry, "icursor", "end"});
        },
        ".filtre");
    tcl.bind(arama_entry, "<Control-a>", hepsi, {}, true);
    tcl.bind(arama_entry, "<Control-A>", hepsi, {}, true);

    tcl.call({"ttk::frame", ".butonlar"});
    tcl.call({"pack", ".butonlar", "-pady", 5, "-padx", 10, "-fill", "x"});
    button(*this, ".butonlar.yeni", "➕ Yeni Kayıt Ekle", &Komutlar::yeni_kayit);
    button(*this, ".butonlar.duzenle", "📝 Seçili Kaydı Düzenle", &Komutlar::duzenle);
    button(*this, ".butonlar.sil", "🗑️ Seçili Kaydı Sil", &Komutlar::sil);
    std::string yenile =
        tcl.command([this](const tk::Args&) { tum_kayitlari_goster(*this); }, ".butonlar");
    tcl.call({"ttk::button", ".butonlar.yenile", "-text", "🔄 Tüm Kayıtları Göster/Yenile",
              "-command", yenile});
    for (const char* b :
         {".butonlar.yeni", ".butonlar.duzenle", ".butonlar.sil", ".butonlar.yenile"})
        tcl.call({"pack", b, "-side", "left", "-padx", 5});

    tcl.call({"ttk::frame", ".liste"});
    tcl.call({"pack", ".liste", "-pady", 10, "-padx", 10, "-fill", "both", "-expand", 1});
    store::Kayit columns(store::BASLIK.begin(), store::BASLIK.end());
    tcl.call({"ttk::treeview", tree, "-columns", tk::Obj(tk::list_obj(columns)), "-show",
              "headings", "-selectmode", "extended"});
    for (std::size_t i = 0; i < columns.size(); ++i) {
        tcl.call({tree, "heading", columns[i], "-text", columns[i]});
        tcl.call({tree, "column", columns[i], "-width", GENISLIKLER[i], "-anchor", "center"});
    }
    satir_olaylarini_bagla(*this);
    tcl.call({"ttk::scrollbar", ".liste.kaydirma", "-orient", "vertical", "-command",
              tk::Obj(list_of({tree, "yview"}))});
    tcl.call({tree, "configure", "-yscrollcommand", tk::Obj(list_of({".liste.kaydirma", "set"}))});
    tcl.call({"pack", ".liste.kaydirma", "-side", "right", "-fill", "y"});
    auto listeyi_yerlestir = [this] { tcl.call({"pack", tree, "-fill", "both", "-expand", 1}); };
    listeyi_yerlestir();
    durum_satirini_kur(*this);
    // F5 anywhere in the window does what the refresh button does (the
    // list's own binding stops the event where it runs).
    tcl.bind(root, "<F5>", yenile);

    fit_width(*this);
    tcl.call({"wm", "deiconify", root});
    std::error_code ec;
    std::uintmax_t bayt = std::filesystem::file_size(depo.DOSYA_ADI, ec);
    Mesgul mesgul(tcl, ec ? 0 : bayt);
    if (!mesgul.etkin()) {
        // A register of some tens of thousands of records shows its first
        // rows at once and the others a part at a time; one whose read
        // needs a box or a question takes the window's own read.
        std::optional<store::Depo::TabloOkuma> okuma;
        if (!ec && bayt >= PARCA_BAYT) okuma = depo.sessizce_oku();
        if (!okuma) {
            verileri_guncelle(*this, {}, tcl.call({arama_alani_combo, "get"}));
            return;
        }
        parca_parca_goster({tcl, tree, depo, *onbellek}, std::move(*okuma), ILK_PARCA);
        if (onbellek->dolum) {  // every record, shown as the parts come
            const std::size_t n = onbellek->okuma.tablo.satir_sayisi();
            onbellek->gosterildi(ListeFiltresi::hepsi(), n, n);
        }
        dolmaya_birak(tcl, tree, onbellek);
        return;
    }
    // A register this large takes seconds to show: the file is read beside
    // the window, which is drawn again now and then meanwhile, and the list
    // joins it once full, since each of its redraws walks every row.
    tcl.call({"pack", "forget", tree});
    auto ciz = [this] { tcl.redraw_pending(); };
    std::optional<store::Depo::TabloOkuma> okuma =
        tk::run_beside([this] { return depo.sessizce_oku(); }, ciz, std::chrono::milliseconds(100));
    if (okuma)
        okumayla_guncelle(*this, std::move(*okuma), ciz);
    else  // a register that needs a box or a question: the window's own read
        listeyi_goster({tcl, tree, depo, *onbellek}, ListeFiltresi::hepsi(), false, ciz);
    listeyi_yerlestir();
}

void ana_uygulama(AnaPencere& p) {
    try {
        p.kur();
    } catch (const std::exception& e) {
        tk::Interp& tcl = p.tcl;
        std::vector<tk::Word> destroy{"destroy"};
        for (const auto& w : tcl.item_objs(tcl.call_obj({"winfo", "children", p.root})))
            destroy.emplace_back(w);
        tcl.call(destroy);
        tcl.call({"wm", "withdraw", p.root});
        tcl.message_box("error", "Hata", std::string("Beklenmeyen bir hata oluştu:\n") + e.what(),
                        "ok", p.root);
        tcl.call({"destroy", p.root});
        return;
    }
    p.tcl.main_loop();
}

}  // namespace ui
