// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reports/raporlar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "ui/main/pencere_yeri.h"
#include "ui/main/tek_satir.h"
#include "ui/main/yazi_tipleri.h"
#include "ui/reports/gecmis.h"
#include "ui/reports/grafik_duzen.h"
#include "ui/reports/yazdirma.h"

namespace reports {
namespace {

const std::string_view BASLIK_FONTU = ui::ALT_BASLIK_FONTU;
const std::string_view SAYI_FONTU = ui::SAYI_FONTU;
// The category labels and tick numbers are measured in this font and drawn in it; the layout holds
// only while both uses name the same one.
const std::string_view EKSEN_FONTU = "TkDefaultFont";

// Builds a real Tcl list, so an element with spaces or braces stays one element.
tk::Obj liste(std::initializer_list<std::string_view> ogeler) {
    Tcl_Obj* l = Tcl_NewListObj(0, nullptr);
    for (auto s : ogeler) Tcl_ListObjAppendElement(nullptr, l, tk::obj(s));
    return tk::Obj(l);
}

tk::Obj font(std::string_view ad) { return tk::Obj(tk::obj(ad)); }

// Every opening gets a toplevel of its own, a child of the main window.
std::string yeni_yol(tk::Interp& tcl, std::string_view kok) {
    // One counter serves all kinds of window, so a chart may be .grafik1 and the next history
    // .gecmis2. The existence test skips a path that some other widget already has.
    static unsigned sayac = 0;
    for (;;) {
        std::string yol = "." + std::string(kok) + std::to_string(++sayac);
        if (tcl.call({"winfo", "exists", yol}) == "0") return yol;
    }
}

// A list cell's text and the room Tk keeps around it.
constexpr int HUCRE_PAYI = 12;
constexpr std::size_t TARIH_KONUMU = 4;

// Every window of this part opens over the main window and closes on Escape.
void pencere_hazir(ui::AnaPencere& p, const std::string& top) {
    ui::sahibin_ortasina_yerlestir(p.tcl, top, p.root);
    ui::escape_kapatir(p.tcl, top);
}

// ---------------------------------------------------------------- charts

struct GrafikTanimi {
    std::vector<std::string> kategoriler;
    std::vector<std::size_t> sayilar;
    std::string renk, baslik, pencere_basligi, x_etiketi;
    double aci = 0;
    // The opening size in inches, turned into pixels by grafik_penceresi.
    double en_inc = 0, boy_inc = 0;
};

// A chart window's canvas and what it shows; it lives as long as the window.
struct Grafik {
    Grafik(tk::Interp& t, GrafikTanimi d, std::string c)
        : tcl(t), tanim(std::move(d)), tuval(std::move(c)) {}
    ~Grafik();
    // Not copyable, because the pending timer holds this object's address and the destructor
    // clears the canvas's entries, which must happen once.
    Grafik(const Grafik&) = delete;
    Grafik& operator=(const Grafik&) = delete;

    tk::Interp& tcl;
    GrafikTanimi tanim;
    std::string tuval;
    // The size of the last completed drawing, 0 before the first; a size event that matches it
    // needs no redraw.
    int cizilen_en = 0, cizilen_boy = 0;
    // The timer of a redraw still to come, or null. There is at most one.
    Tcl_TimerToken bekleyen = nullptr;
};

// Forgets what the charting package keeps about the canvas.
void plotchart_unut(tk::Interp& tcl, const std::string& tuval) {
    // For .grafik1.tuval the pattern is *.grafik1.tuval,* and so matches array keys that carry a
    // prefix before the canvas path.
    std::string desen = "*" + tuval + ",*";
    for (const char* dizi : {"::Plotchart::scaling", "::Plotchart::config",
                             "::Plotchart::data_series", "::Plotchart::settings"})
        tcl.call({"array", "unset", dizi, desen});
    // An empty target makes interp alias delete the alias instead of defining it.
    tcl.call({"interp", "alias", "", "00" + tuval, ""});
    tcl.call({"interp", "alias", "", "barchart_00" + tuval, ""});
}

// The timer goes first, since its callback would otherwise run on a destroyed object. An
// interpreter that is being deleted can no longer run commands, and an exception must not leave a
// destructor, so failures of the clean-up are dropped.
Grafik::~Grafik() {
    if (bekleyen) Tcl_DeleteTimerHandler(bekleyen);
    if (Tcl_InterpDeleted(tcl.raw())) return;
    try {
        plotchart_unut(tcl, tuval);
    } catch (const std::exception&) {
    }
}

double sayi(const std::string& s) { return std::stod(s); }

// Draws the chart anew for a canvas of en by boy pixels. The texts are measured first, the layout
// turns their sizes into margins, and the package is given those margins before the chart is
// created. The drawn size is recorded last, so a draw that throws does not count as done and a
// later size event can try again.
void ciz(Grafik& g, int en, int boy) {
    tk::Interp& tcl = g.tcl;
    const std::string& c = g.tuval;
    const GrafikTanimi& t = g.tanim;
    tcl.call({"::Plotchart::clearcanvas", c});

    auto satir = [&](std::string_view f) {
        return sayi(tcl.call({"font", "metrics", font(f), "-displayof", c, "-linespace"}));
    };
    // A text's box on the canvas is a little wider than its advance.
    auto olc = [&](std::string_view s) {
        return sayi(tcl.call({"font", "measure", font(EKSEN_FONTU), "-displayof", c, s})) + 2;
    };

    DuzenGirdisi girdi;
    girdi.genislik = en;
    girdi.yukseklik = boy;
    girdi.aci = t.aci;
    girdi.etiket_yuksekligi = satir(EKSEN_FONTU);
    girdi.eksen_yuksekligi = girdi.etiket_yuksekligi;
    girdi.baslik_yuksekligi = satir(BASLIK_FONTU);
    girdi.x_etiketi = !t.x_etiketi.empty();

    // The limit comes from the canvas and not from the plot area, whose margins are not known yet
    // and depend on the labels cut here.
    const double sinir =
        etiket_siniri(en, boy, t.aci, girdi.etiket_yuksekligi, t.kategoriler.size());
    std::vector<std::string> etiketler;
    for (const auto& k : t.kategoriler) {
        std::string e = kisalt(etiket_metni(k), sinir, olc);
        // An empty label counts as 0 wide; olc would add its 2 pixels even to an empty text.
        girdi.etiket_genislikleri.push_back(e.empty() ? 0 : olc(e));
        etiketler.push_back(std::move(e));
    }

    // The package never goes below margins of its own, taken from the size
    // of an "M" in the canvas's font.
    tk::Obj m = tcl.call_obj({c, "create", "text", 0, 0, "-text", "M"});
    std::vector<std::string> kutu = tcl.items(tcl.call_obj({c, "bbox", m}));
    tcl.call({c, "delete", m});
    // bbox gives left, top, right and bottom, so the differences are the width and height of the
    // "M". A box of 11 by 17 makes the smallest margins 88 on the left, 44 on the right, 34 at the
    // top and 36 at the bottom.
    double m_eni = std::max(8.0, sayi(kutu[2]) - sayi(kutu[0]));
    double m_boyu = std::max(14.0, sayi(kutu[3]) - sayi(kutu[1]));
    girdi.sol_en_az = m_eni * 8;
    girdi.sag_en_az = m_eni * 4;
    girdi.ust_en_az = std::floor(m_boyu * 2);
    girdi.alt_en_az = m_boyu * 2 + 2;

    // The vertical margins must come first: they fix the plot's height, the height decides how
    // many tick marks fit, the marks decide ymax, and the width of ymax goes into the left margin
    // that duzen_hesapla works out.
    Duzen dikey = dikey_duzen(girdi);
    double cizim_boyu = boy - dikey.ust - dikey.alt;
    std::size_t en_buyuk = 0;
    for (auto s : t.sayilar) en_buyuk = std::max(en_buyuk, s);
    // The count axis's numbers at least two lines apart, so that a small
    // font does not crowd the axis with them.
    Olcek olcek =
        tamsayi_olcek(en_buyuk, static_cast<int>(cizim_boyu / (2 * girdi.eksen_yuksekligi)) + 1);
    // ymax has at least as many digits as the other tick numbers, so it stands for the widest. A
    // plot 280 pixels high with 15-pixel lines allows 280 / 30 + 1 = 10 marks; a highest count of
    // 23 then gives steps of 5 up to 25, and "25" is measured.
    girdi.sayi_genisligi = olc(std::to_string(olcek.ymax));
    Duzen d = duzen_hesapla(girdi);

    // These settings belong to the chart type and not to one canvas, and are read when a chart is
    // created. They are therefore set anew at each draw, before createBarchart.
    tcl.call({"::Plotchart::plotconfig", "vertbars", "margin", "left", d.sol, "right", d.sag, "top",
              d.ust, "bottom", d.alt});
    tcl.call({"::Plotchart::plotconfig", "vertbars", "title", "font", font(BASLIK_FONTU)});
    for (const char* eksen : {"leftaxis", "bottomaxis"})
        tcl.call({"::Plotchart::plotconfig", "vertbars", eksen, "font", font(EKSEN_FONTU)});

    // The arguments are the canvas, the labels, the count axis as {0 ymax adim} and the number of
    // data series, which is 1.
    std::vector<tk::Word> kelimeler{
        "::Plotchart::createBarchart", c, tk::Obj(tk::list_obj(etiketler)),
        liste({"0", std::to_string(olcek.ymax), std::to_string(olcek.adim)}), 1};
    if (t.aci != 0) {
        kelimeler.emplace_back("-xlabelangle");
        // The package gets whole degrees while the layout uses t.aci as it is, so the angle must
        // be a whole number for the two to agree. The charts below use 30 and 0.
        kelimeler.emplace_back(static_cast<int>(t.aci));
    }
    kelimeler.emplace_back("-box");
    // The box is given outright because the first draw happens before the canvas is packed, when
    // its size on the screen is not yet the one wanted.
    kelimeler.emplace_back(liste({"0", "0", std::to_string(en), std::to_string(boy)}));
    std::string grafik = tcl.call(kelimeler);

    std::vector<std::string> yukseklikler;
    for (auto s : t.sayilar) yukseklikler.push_back(std::to_string(s));
    tcl.call({grafik, "plot", "olay", tk::Obj(tk::list_obj(yukseklikler)), t.renk});
    tcl.call({grafik, "title", t.baslik});
    tcl.call({grafik, "vtext", "Adet"});
    if (!t.x_etiketi.empty()) {
        tcl.call({grafik, "xtext", t.x_etiketi});
        // The package puts it right under unturned labels; keep it below
        // the category labels as drawn.
        std::vector<std::string> etiket_kutusu = tcl.items(tcl.call_obj({c, "bbox", "xaxis"}));
        std::vector<std::string> yer = tcl.items(tcl.call_obj({c, "coords", "xtext"}));
        // A tag without items yields an empty list, and then the label stays where the package put
        // it. Otherwise only its y changes, to ARALIK below the lower edge of the labels' box.
        if (etiket_kutusu.size() == 4 && yer.size() == 2)
            tcl.call(
                {c, "coords", "xtext", yer[0], std::to_string(sayi(etiket_kutusu[3]) + ARALIK)});
    }
    g.cizilen_en = en;
    g.cizilen_boy = boy;
}

// Redraws once the canvas has kept its new size for a moment, so that a
// window dragged larger is not redrawn at every step.
constexpr int BEKLEME_MS = 60;

// Runs from Tcl's event loop. The token is cleared first because a timer fires once and the token
// is spent. The size is asked for now, since the canvas may have changed after the timer was set.
// Exceptions end here, as they must not pass through Tcl's C code.
void bekleyen_ciz(ClientData cd) {
    auto* g = static_cast<Grafik*>(cd);
    g->bekleyen = nullptr;
    try {
        int en = std::stoi(g->tcl.call({"winfo", "width", g->tuval}));
        int boy = std::stoi(g->tcl.call({"winfo", "height", g->tuval}));
        if (en != g->cizilen_en || boy != g->cizilen_boy) ciz(*g, en, boy);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rudodedi: chart redraw failed: %s\n", e.what());
    }
}

// Each size event cancels the waiting redraw and starts the delay again, so only a size that lasts
// is drawn. A canvas that goes from 576 to 600 and back to 576 within the delay is not redrawn at
// all, because the cancelling comes before the comparison.
void boyut_degisti(Grafik& g, int en, int boy) {
    if (g.bekleyen) {
        Tcl_DeleteTimerHandler(g.bekleyen);
        g.bekleyen = nullptr;
    }
    if (en == g.cizilen_en && boy == g.cizilen_boy) return;
    // The timer gets a bare pointer that does not keep the chart alive; the destructor cancels it.
    g.bekleyen = Tcl_CreateTimerHandler(BEKLEME_MS, bekleyen_ciz, &g);
}

void grafik_penceresi(ui::AnaPencere& p, GrafikTanimi tanim) {
    tk::Interp& tcl = p.tcl;
    tcl.call({"package", "require", "Plotchart"});
    std::string pencere = yeni_yol(tcl, "grafik");
    tcl.call({"toplevel", pencere});
    tcl.call({"wm", "title", pencere, tanim.pencere_basligi});

    // The "i" suffix makes Tk read the number as inches on this window's screen. At 96 dpi, 6 by 4
    // inches become 576 by 384 pixels, and the smallest size set below is 384 by 256.
    auto inc = [&](double n) {
        return static_cast<int>(
            std::lround(sayi(tcl.call({"winfo", "fpixels", pencere, std::to_string(n) + "i"}))));
    };
    int en = inc(tanim.en_inc), boy = inc(tanim.boy_inc);
    // Much smaller, the turned labels would run into each other.
    tcl.call({"wm", "minsize", pencere, en * 2 / 3, boy * 2 / 3});

    std::string tuval = pencere + ".tuval";
    tcl.call({"canvas", tuval, "-width", en, "-height", boy, "-background", "white",
              "-highlightthickness", 0, "-borderwidth", 0});
    // tanim is moved from here and must not be read afterwards. Once this function returns, the
    // handler below holds the chart, so the chart goes when that command is removed.
    auto g = std::make_shared<Grafik>(tcl, std::move(tanim), tuval);
    // Drawn at the requested size before the window is shown; a first <Configure> with the same
    // size then finds nothing to do.
    ciz(*g, en, boy);
    tcl.call({"pack", tuval, "-fill", "both", "-expand", 1});
    pencere_hazir(p, pencere);
    std::string boyut = tcl.command(
        [g](const tk::Args& a) {
            if (a.size() == 2) boyut_degisti(*g, std::stoi(a[0]), std::stoi(a[1]));
        },
        pencere);
    tcl.bind(tuval, "<Configure>", boyut, "%w %h");
}

}  // namespace

void grafik_olay_tipi(ui::AnaPencere& p) {
    store::Okuma okuma = p.depo.verileri_oku();
    OlaySayilari sayilar = olay_sayilari(okuma.kayitlar);
    // With no event types there is nothing to plot, so no window opens.
    if (sayilar.empty()) return;
    GrafikTanimi t;
    for (auto& [tip, n] : sayilar) {
        t.kategoriler.push_back(tip);
        t.sayilar.push_back(n);
    }
    t.renk = "skyblue";
    t.baslik = "Olay Tipi Dağılımı";
    t.x_etiketi = "Olay Tipi";
    t.pencere_basligi = "Olay Tipi Dağılımı (Grafik)";
    t.aci = 30;
    t.en_inc = 6;
    t.boy_inc = 4;
    grafik_penceresi(p, std::move(t));
}

// The three categories are fixed and paired with their counts by position, so the window opens
// even where all the counts are 0; the count axis then runs from 0 to 1. The angle stays 0 and
// there is no x label.
void grafik_uyari_sayisi(ui::AnaPencere& p) {
    store::Okuma okuma = p.depo.verileri_oku();
    std::array<std::size_t, 3> sayilar = uyari_sayilari(okuma.kayitlar);
    GrafikTanimi t;
    t.kategoriler.assign(UYARI_ADLARI.begin(), UYARI_ADLARI.end());
    t.sayilar.assign(sayilar.begin(), sayilar.end());
    t.renk = "orange";
    t.baslik = "Uyarı Sayısı Dağılımı";
    t.pencere_basligi = "Uyarı Sayısı Dağılımı (Grafik)";
    t.en_inc = 5;
    t.boy_inc = 3;
    grafik_penceresi(p, std::move(t));
}

// ---------------------------------------------------------------- summary

void rapor_goster(ui::AnaPencere& p) {
    tk::Interp& tcl = p.tcl;
    std::string pencere = yeni_yol(tcl, "rapor_penceresi");
    tcl.call({"toplevel", pencere});
    tcl.call({"wm", "title", pencere, "KUVRA RUDODEDI - Olay Özeti ve Grafikler"});

    std::string cerceve = pencere + ".rapor_cercevesi";
    tcl.call({"ttk::frame", cerceve, "-padding", 10});
    tcl.call({"pack", cerceve, "-fill", "both", "-expand", 1});
    std::string btn_frame = cerceve + ".btn_frame";
    tcl.call({"ttk::frame", btn_frame});
    tcl.call({"pack", btn_frame, "-pady", 10});

    auto dugme = [&](const char* ad, std::string_view yazi, std::function<void()> eylem) {
        std::string yol = btn_frame + "." + ad;
        std::string komut =
            tcl.command([eylem = std::move(eylem)](const tk::Args&) { eylem(); }, pencere);
        tcl.call({"ttk::button", yol, "-text", yazi, "-command", komut});
        tcl.call({"pack", yol, "-side", "left", "-padx", 5});
    };
    // The chart buttons read the register again when pressed, so a chart can show records added
    // after this summary was counted.
    dugme("olay_tipi", "Olay Tipi Grafiği", [&p] { grafik_olay_tipi(p); });
    dugme("uyari", "Uyarı Sayısı Grafiği", [&p] { grafik_uyari_sayisi(p); });
    dugme("gecmis", "Seçili Öğrenci Geçmişi",
          [&p] { ogrenci_gecmisi(p, GecmisCagiran::rapor_penceresi); });
    // The document shows what the window shows: the counts taken below.
    auto ozet = std::make_shared<belge::OzetBelgesi>();
    dugme("pdf", PDF_DUGMESI, [&p, pencere, ozet] { ozeti_kaydet(p, pencere, *ozet); });

    std::string baslik = cerceve + ".baslik";
    tcl.call({"ttk::label", baslik, "-text", "Olay Tipi Özeti", "-font", font(BASLIK_FONTU)});
    tcl.call({"pack", baslik, "-pady", 10});

    // One reading feeds both the table and the document. ozet is filled through the pointer that
    // the PDF button already shares, before control returns to the event loop and the button can
    // be pressed.
    store::Okuma okuma = p.depo.verileri_oku();
    OlaySayilari satirlar = rapor_satirlari(olay_sayilari(okuma.kayitlar));
    ozet->satirlar = satirlar;
    ozet->olay_tipleri = olay_sayilari(okuma.kayitlar);
    ozet->uyarilar = uyari_sayilari(okuma.kayitlar);
    if (satirlar.empty()) {
        std::string bos = cerceve + ".bos";
        tcl.call({"ttk::label", bos, "-text", "Henüz kayıtlı bir olay bulunmamaktadır."});
        tcl.call({"pack", bos});
        // This path returns before the call at the end of the function, so it must place the
        // window and bind Escape itself. The buttons above remain in the window.
        pencere_hazir(p, pencere);
        return;
    }
    std::string tablo = cerceve + ".rapor_tablo_cercevesi";
    tcl.call({"ttk::frame", tablo});
    tcl.call({"pack", tablo, "-padx", 10, "-pady", 5});
    // A type longer than the column wraps inside it instead of being cut.
    int sarma =
        30 * std::stoi(tcl.call({"font", "measure", "TkDefaultFont", "-displayof", pencere, "0"}));
    for (std::size_t i = 0; i < satirlar.size(); ++i) {
        const int satir = static_cast<int>(i) + 1;
        std::string tip = tablo + ".tip" + std::to_string(i);
        std::string adet = tablo + ".adet" + std::to_string(i);
        // -width counts in widths of the digit 0 and -wraplength in pixels; sarma is the width of
        // 30 zeros, so the text wraps where the column ends.
        tcl.call({"ttk::label", tip, "-text", tip_etiketi(satirlar[i].first), "-width", 30,
                  "-anchor", "w", "-wraplength", sarma});
        tcl.call(
            {"grid", tip, "-row", satir, "-column", 0, "-sticky", "w", "-padx", 5, "-pady", 2});
        tcl.call({"ttk::label", adet, "-text", sayi_etiketi(satirlar[i].second), "-font",
                  font(SAYI_FONTU)});
        tcl.call(
            {"grid", adet, "-row", satir, "-column", 1, "-sticky", "w", "-padx", 5, "-pady", 2});
    }
    pencere_hazir(p, pencere);
}

// ---------------------------------------------------------------- history

namespace {

// What a history window shows: the student's records as read when it
// opened (or was last shown anew), by row.
struct Gecmis {
    std::string pencere, tree2, sayi;
    std::string ogr_no;
    std::vector<store::Kayit> kayitlar;  // the rows' records, in row order
    // Element i of both vectors and row i of the list stand for the same record. gecmisi_doldur
    // replaces all three together, and satiri_duzenle relies on the match when it turns a row
    // index into a register position.
    std::vector<std::size_t> konumlar;   // each row's position in the register
};

// The room a window may take on the screen beside the columns.
constexpr int EKRAN_PAYI = 40;
// The description keeps at least this many characters' room.
constexpr int ACIKLAMA_EN_AZ_HARF = 20;

// Fills the list with the student's records of the register as it is now,
// each column as wide as it needs and the whole within the screen.
void gecmisi_doldur(ui::AnaPencere& p, Gecmis& g) {
    // Used both for the first filling and for every later refresh. The scrollbar and the count
    // label must exist by then, as the one is measured and the other is set here.
    tk::Interp& tcl = p.tcl;
    store::Okuma okuma = p.depo.verileri_oku();
    g.konumlar = gecmis_satirlari(okuma.kayitlar, g.ogr_no);
    g.kayitlar.clear();
    for (std::size_t k : g.konumlar) g.kayitlar.push_back(okuma.kayitlar[k]);

    tcl.call({g.tree2, "delete", tcl.call_obj({g.tree2, "children", ""})});
    auto olc = [&](std::string_view font, std::string_view metin) {
        return std::stoi(tcl.call({"font", "measure", font, "-displayof", g.pencere, metin})) +
               HUCRE_PAYI;
    };
    std::vector<int> ihtiyac;
    // The headings set the starting widths, so the columns are readable even when there are no
    // rows.
    for (std::string_view ad : store::BASLIK) ihtiyac.push_back(olc("TkHeadingFont", ad));
    const tk::Word agac(g.tree2), ekle("insert"), ust(""), son("end"), degerler("-values");
    // The same words serve for each row; only the last one, the row's values, is replaced in the
    // loop.
    std::vector<tk::Word> kelimeler{agac, ekle, ust, son, degerler, ""};
    for (const auto& kayit : g.kayitlar) {
        store::Kayit gorunen;
        for (std::size_t i = 0; i < kayit.size(); ++i) {
            // The text is measured as it will be drawn, marks included, because a mark is wider
            // than the break or tab it replaces. Fields beyond the known headings have no column
            // to widen and are not measured.
            gorunen.push_back(ui::tek_satir(kayit[i]));
            if (i < ihtiyac.size() && !gorunen.back().empty())
                ihtiyac[i] = std::max(ihtiyac[i], olc("TkDefaultFont", gorunen.back()));
        }
        kelimeler.back() = tk::Word(tk::Obj(tk::list_obj(gorunen)));
        tcl.call_obj(kelimeler);
    }
    // The requested width is used because the window may not be laid out yet. A screen of 1920
    // pixels with a 14-pixel scrollbar leaves 1920 - 40 - 20 - 14 = 1846 for the columns; the 20
    // is the padding of 10 on either side.
    const int kaydirma = std::stoi(tcl.call({"winfo", "reqwidth", g.pencere + ".kaydirma"}));
    const int en =
        std::stoi(tcl.call({"winfo", "screenwidth", g.pencere})) - EKRAN_PAYI - 2 * 10 - kaydirma;
    const int harf =
        std::stoi(tcl.call({"font", "measure", "TkDefaultFont", "-displayof", g.pencere, "0"}));
    std::vector<int> genislik =
        sutun_genislikleri(ihtiyac, en, store::kolon::ACIKLAMA, ACIKLAMA_EN_AZ_HARF * harf);
    // A column narrower than 40 pixels takes its own width as the minimum, since a larger minimum
    // would widen it again. Only the description takes up extra room when the window grows.
    for (std::size_t i = 0; i < store::BASLIK.size(); ++i)
        tcl.call({g.tree2, "column", store::BASLIK[i], "-width", genislik[i], "-minwidth",
                  std::min(genislik[i], 40), "-stretch", i == store::kolon::ACIKLAMA ? 1 : 0});
    tcl.call({g.sayi, "configure", "-text", kayit_sayisi_metni(g.kayitlar.size())});
}

// Opens the row's record in the edit window, as the main list would, and
// shows the history anew once that window is gone.
void satiri_duzenle(ui::AnaPencere& p, const std::shared_ptr<Gecmis>& g, const std::string& item) {
    tk::Interp& tcl = p.tcl;
    const int i = std::stoi(tcl.call({g->tree2, "index", item}));
    if (i < 0 || static_cast<std::size_t>(i) >= g->kayitlar.size()) return;
    // Both the position and the record as it was read are handed over, because the position alone
    // could point at another record after a change. On failure the list is filled again, so the
    // user's next choice works with current positions.
    if (!ui::kaydi_sec(p, g->konumlar[i], g->kayitlar[i])) {
        tcl.message_box("warning", "Kayıt Değişmiş",
                        "Bu kayıt geçmiş penceresi açıldıktan sonra değiştirilmiş ya da "
                        "silinmiş. Geçmiş yeniden gösterildi; lütfen kaydı yeniden seçin.",
                        "ok", g->pencere);
        gecmisi_doldur(p, *g);
        return;
    }
    // The edit command may be unset; the record then stays selected and nothing opens.
    if (!p.komutlar.duzenle) return;
    auto pencereler = [&] { return tcl.items(tcl.call_obj({"winfo", "children", p.root})); };
    // The edit command hands back no window path, so the new window is found by comparing the main
    // window's children before and after the call. This works only while the edit window is a
    // toplevel directly under p.root.
    std::vector<std::string> once = pencereler();
    p.komutlar.duzenle();
    for (const std::string& w : pencereler()) {
        if (std::find(once.begin(), once.end(), w) != once.end() ||
            tcl.call({"winfo", "class", w}) != "Toplevel")
            continue;
        // Owned by the history window: the edit window's own commands go
        // before its <Destroy> scripts have all run.
        std::weak_ptr<Gecmis> zayif = g;
        // The weak pointer keeps this command from holding the history's data after the history
        // window has gone.
        std::string yenile = tcl.command(
            [&p, &tcl, zayif, w](const tk::Args& a) {
                std::shared_ptr<Gecmis> gg = zayif.lock();
                // A binding on a toplevel also fires for the widgets inside it, so %W is compared
                // with the window's own path; otherwise each destroyed child would refill the
                // list.
                if (!gg || a.empty() || a[0] != w) return;
                // The list widget may already be destroyed while its data still exists.
                if (tcl.call({"winfo", "exists", gg->tree2}) == "1") gecmisi_doldur(p, *gg);
            },
            g->pencere);
        // The leading "+" adds the script to the window's existing <Destroy> binding instead of
        // replacing it.
        tcl.call({"bind", w, "<Destroy>", "+" + yenile + " %W"});
    }
}

}  // namespace

void ogrenci_gecmisi(ui::AnaPencere& p, GecmisCagiran cagiran) {
    tk::Interp& tcl = p.tcl;
    std::optional<store::Kayit> secili = p.ilk_secili_kayit();
    // Without a selected row there is no student to show, and no window opens.
    if (!secili) return;
    SeciliOgrenci ogrenci = secili_ogrenci(*secili);

    // Shared with the handlers bound below, which use it long after this function has returned.
    auto g = std::make_shared<Gecmis>();
    g->ogr_no = ogrenci.ogr_no;
    g->pencere = yeni_yol(tcl, "gecmis");
    const std::string& pencere = g->pencere;
    tcl.call({"toplevel", pencere});
    tcl.call({"wm", "title", pencere, gecmis_pencere_basligi(cagiran, ogrenci.ogr_no)});
    std::string baslik = pencere + ".baslik";
    tcl.call({"ttk::label", baslik, "-text", gecmis_basligi(ogrenci), "-font", font(BASLIK_FONTU)});
    tcl.call({"pack", baslik, "-pady", 5});
    g->sayi = pencere + ".sayi";
    tcl.call({"ttk::label", g->sayi});
    tcl.call({"pack", g->sayi});

    g->tree2 = pencere + ".tree2";
    const std::string kaydirma = pencere + ".kaydirma";
    store::Kayit sutunlar(store::BASLIK.begin(), store::BASLIK.end());
    tcl.call({"ttk::treeview", g->tree2, "-columns", tk::Obj(tk::list_obj(sutunlar)), "-show",
              "headings", "-height", 10, "-selectmode", "browse", "-yscrollcommand",
              liste({kaydirma, "set"})});
    for (const auto& s : sutunlar) {
        tcl.call({g->tree2, "heading", s, "-text", s});
        tcl.call({g->tree2, "column", s, "-anchor", "center"});
    }
    tcl.call({"ttk::scrollbar", kaydirma, "-orient", "vertical", "-command",
              liste({g->tree2, "yview"})});
    // The packer serves widgets in order, so packing the scrollbar before the list makes the list
    // give way when the window narrows.
    tcl.call({"pack", kaydirma, "-side", "right", "-fill", "y", "-pady", 10, "-padx",
              liste({"0", "10"})});
    tcl.call({"pack", g->tree2, "-fill", "both", "-expand", 1, "-padx", liste({"10", "0"}), "-pady",
              10});
    gecmisi_doldur(p, *g);

    std::string cift = tcl.command(
        [&p, &tcl, g](const tk::Args& a) {
            if (a.size() != 1) return;
            // Only the height of the click matters, so x is given as 0. Over the headings or below
            // the last row no item is found, and the double-click does nothing.
            std::string item = tcl.call({g->tree2, "identify", "item", 0, a[0]});
            if (!item.empty()) satiri_duzenle(p, g, item);
        },
        pencere);
    tcl.bind(g->tree2, "<Double-1>", cift, "%y");
    std::string enter = tcl.command(
        [&p, &tcl, g](const tk::Args&) {
            // The focused row comes first, and the first selected row serves only when none has
            // the focus.
            std::string item = tcl.call({g->tree2, "focus"});
            if (item.empty()) {
                std::vector<std::string> secim = tcl.items(tcl.call_obj({g->tree2, "selection"}));
                if (!secim.empty()) item = secim.front();
            }
            if (!item.empty()) satiri_duzenle(p, g, item);
        },
        pencere);
    tcl.bind(g->tree2, "<Return>", enter, {}, true);
    tcl.bind(g->tree2, "<KP_Enter>", enter, {}, true);

    // Below the list, kept in sight however small the window gets. The
    // document takes the rows as the list shows them when it is pressed.
    const std::string pdf = pencere + ".pdf";
    // The student's details are copied at opening and stay as they were, while the rows are taken
    // from g at each press and so include any refresh since.
    std::string pdf_komutu = tcl.command(
        [&p, g, ogrenci](const tk::Args&) {
            belge::GecmisBelgesi b{ogrenci.ogr_no,
                                   ogrenci.adi_soyadi,
                                   ogrenci.sinif,
                                   listedeki_sira(p.tcl, g->tree2, g->kayitlar),
                                   {}};
            gecmisi_kaydet(p, g->pencere, std::move(b));
        },
        pencere);
    tcl.call({"ttk::button", pdf, "-text", PDF_DUGMESI, "-command", pdf_komutu});
    tcl.call({"pack", pdf, "-side", "bottom", "-anchor", "e", "-padx", 10, "-pady", "0 10",
              "-before", kaydirma});
    pencere_hazir(p, pencere);
    // The keyboard goes to the list at once, on its first row.
    std::vector<std::string> ogeler = tcl.items(tcl.call_obj({g->tree2, "children", ""}));
    if (!ogeler.empty()) {
        // Focus and selection are separate in a treeview: Enter reads the focused row and the
        // highlight shows the selected one, so both are set to the same row.
        tcl.call({g->tree2, "focus", ogeler.front()});
        tcl.call({g->tree2, "selection", "set", ogeler.front()});
    }
}

}  // namespace reports
