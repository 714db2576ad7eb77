// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/io/eslestirme.h"

#include <algorithm>
#include <vector>

#include "store/kayit.h"
#include "ui/main/tek_satir.h"

namespace aktarim {
namespace {

using io::GEREKLI_KOLONLAR;
namespace yol = eslestirme_yol;

// Used both as the number of rows asked of io::onizleme and as the height of the preview, so its
// rows fit without scrolling. The label over the preview says "beş" in words and has to change
// along with this number.
constexpr std::size_t ONIZLEME_SATIRI = 5;

// Preview column widths: each heading whole, the long texts a little wider.
constexpr int ONIZLEME_GENISLIGI[store::ICE_AKTARILAN_SAYISI] = {85,  140, 60, 80, 110,
                                                                 160, 120, 62, 62, 62};

// Puts the separator before each element but the first: {"A", "B"} gives "A, B", and an empty list
// gives an empty string.
std::string birlestir(const std::vector<std::string>& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + v[i];
    return out;
}

// What the window's handlers share; it lives until the window is closed.
struct Durum {
    // Both references belong to the caller of kolonlari_eslestir, which stays blocked in that call
    // until the window closes, so they outlive the handlers' use of them.
    ui::AnaPencere& p;
    const io::Tablo& tablo;
    // A copy that the boxes change; the caller's map stays as it was when the user cancels.
    io::KolonHaritasi harita;
    // The inner order is that of the box's "-values", so the index Tk reports for a box picks its
    // Secenek directly.
    std::vector<std::vector<io::Secenek>> secenekler;  // per target
    // Only the "Aktar" handler sets this, so every other way of closing the window counts as a
    // cancel.
    bool aktar = false;

    // Rebuilds whatever depends on harita: the preview rows, the list of unused columns and the
    // note on the date. It configures widgets by path, so all of them must exist before the first
    // call.
    void guncelle() {
        tk::Interp& tcl = p.tcl;
        // New rows are inserted at the end, so the old ones have to go first or each change of a
        // box would add another set of rows.
        for (const auto& item : tcl.items(tcl.call_obj({yol::ONIZLEME, "children", ""})))
            tcl.call({yol::ONIZLEME, "delete", item});
        for (const auto& satir : io::onizleme(tablo, harita, ONIZLEME_SATIRI, p.depo.bugun)) {
            std::vector<std::string> degerler;
            for (const auto& alan : satir) degerler.push_back(ui::tek_satir(alan));
            tcl.call(
                {yol::ONIZLEME, "insert", "", "end", "-values", tk::Obj(tk::list_obj(degerler))});
        }
        std::vector<std::string> bos = io::kullanilmayan_kolonlar(tablo.kolonlar, harita);
        tcl.call({yol::KULLANILMAYAN, "configure", "-text",
                  bos.empty() ? std::string("Dosyanın bütün kolonları aktarılacak.")
                              : "Dosyanın aktarılmayacak kolonları: " + birlestir(bos)});
        // The place of TARIH in ICE_AKTARILANLAR serves as an index into hedefler, so both must
        // keep the same order and TARIH must stay in the list.
        const auto tarih =
            static_cast<std::size_t>(std::find(store::ICE_AKTARILANLAR.begin(),
                                               store::ICE_AKTARILANLAR.end(), store::kolon::TARIH) -
                                     store::ICE_AKTARILANLAR.begin());
        if (harita.hedefler[tarih].tur == io::Kaynak::Tur::yok) {
            tcl.call({yol::TARIH_NOTU, "configure", "-text",
                      "\"Tarih\" boş bırakıldı: her satıra bugünün tarihi (" + p.depo.bugun() +
                          ") yazılacak."});
            tcl.call({"grid", yol::TARIH_NOTU});
        } else {
            // "grid remove" remembers the row and padding given when the window was built, which
            // is why the plain "grid" in the other branch can bring the label back without
            // options.
            tcl.call({"grid", "remove", yol::TARIH_NOTU});
        }
    }
};

}  // namespace

// Builds the window while it is withdrawn, fills it from a working copy of the map, sizes and
// places it, then shows it and waits in a nested event loop. `harita` needs an entry in hedefler
// and tablodan for each of GEREKLI_KOLONLAR.
std::optional<io::KolonHaritasi> kolonlari_eslestir(ui::AnaPencere& p, const io::Tablo& tablo,
                                                    const io::KolonHaritasi& harita,
                                                    std::size_t degersiz_formul) {
    tk::Interp& tcl = p.tcl;
    Durum d{p, tablo, harita, {}, false};
    const std::string w = ESLESTIRME_PENCERESI;
    const std::string f = w + ".f";
    tcl.call({"toplevel", w});
    tcl.call({"wm", "withdraw", w});
    tcl.call({"wm", "title", w, ESLESTIRME_BASLIGI});
    tcl.call({"wm", "transient", w, p.root});
    tcl.call({"ttk::frame", f, "-padding", 12});
    tcl.call({"pack", f, "-fill", "both", "-expand", 1});
    tcl.call({"grid", "columnconfigure", f, 0, "-weight", 1});

    tcl.call({"ttk::label", f + ".aciklama", "-justify", "left", "-text",
              "Dosyanın kolonları kayıt kolonlarıyla aşağıdaki gibi eşleştirildi. Eşleşmeleri "
              "kontrol edin; gerekirse kutulardan başka bir kolon ya da \"(boş bırak)\" seçin. "
              "\"Aktar\"a basılana dek kayıt dosyasına bir şey yazılmaz."});
    tcl.call({"grid", f + ".aciklama", "-row", 0, "-sticky", "w", "-pady", "0 8"});

    const std::string esler = f + ".esler";
    tcl.call({"ttk::frame", esler});
    tcl.call({"grid", esler, "-row", 1, "-sticky", "w"});
    for (std::size_t t = 0; t < GEREKLI_KOLONLAR.size(); ++t) {
        const std::string n = std::to_string(t);
        // Exactly one list is added per target and in order, so secenekler[t] belongs to box t.
        d.secenekler.push_back(io::eslesme_secenekleri(t, tablo.kolonlar, harita));
        std::vector<std::string> metinler;
        // Stays at the first choice if no choice has the source the map holds for this target.
        std::size_t secili = 0;
        for (std::size_t i = 0; i < d.secenekler[t].size(); ++i) {
            metinler.push_back(ui::tek_satir(d.secenekler[t][i].metin));
            if (d.secenekler[t][i].kaynak == harita.hedefler[t]) secili = i;
        }
        tcl.call(
            {"ttk::label", esler + ".ad" + n, "-text", std::string(GEREKLI_KOLONLAR[t]) + ":"});
        const std::string kutu = yol::KUTU_ONEKI + n;
        tcl.call({"ttk::combobox", kutu, "-state", "readonly", "-width", 34, "-values",
                  tk::Obj(tk::list_obj(metinler))});
        // Setting the box from code does not raise <<ComboboxSelected>>, so the preview is not
        // touched before its widgets exist.
        tcl.call({kutu, "current", static_cast<int>(secili)});
        // Written once: the note tells how the starting match was found and does not follow later
        // changes of the box.
        const char* not_metni = harita.tablodan[t] ? "benzer bir başlıktan seçildi"
                                : harita.hedefler[t].tur == io::Kaynak::Tur::yok
                                    ? "dosyada bulunamadı"
                                    : "";
        tcl.call({"ttk::label", esler + ".not" + n, "-text", not_metni});
        const int satir = static_cast<int>(t);
        tcl.call({"grid", esler + ".ad" + n, "-row", satir, "-column", 0, "-sticky", "w", "-padx",
                  "0 8", "-pady", 2});
        tcl.call({"grid", kutu, "-row", satir, "-column", 1, "-sticky", "w", "-pady", 2});
        tcl.call({"grid", esler + ".not" + n, "-row", satir, "-column", 2, "-sticky", "w", "-padx",
                  "8 0", "-pady", 2});
        tcl.bind(kutu, "<<ComboboxSelected>>",
                 tcl.command(
                     [&d, t, kutu](const tk::Args&) {
                         // "current" gives -1 when the box's text is not among its values, so the
                         // index is checked before it is used.
                         const int i = std::stoi(d.p.tcl.call({kutu, "current"}));
                         if (i < 0 || static_cast<std::size_t>(i) >= d.secenekler[t].size()) return;
                         d.harita.hedefler[t] = d.secenekler[t][static_cast<std::size_t>(i)].kaynak;
                         d.guncelle();
                     },
                     w));
    }

    tcl.call({"ttk::label", yol::TARIH_NOTU, "-justify", "left"});
    tcl.call({"grid", yol::TARIH_NOTU, "-row", 2, "-sticky", "w", "-pady", "6 0"});

    tcl.call({"ttk::label", f + ".onizleme_basligi", "-text",
              "Dosyanın ilk beş satırı kayıt dosyasına şöyle geçecek:"});
    tcl.call({"grid", f + ".onizleme_basligi", "-row", 3, "-sticky", "w", "-pady", "10 2"});
    const std::string on = f + ".onizleme";
    tcl.call({"ttk::frame", on});
    tcl.call({"grid", on, "-row", 4, "-sticky", "ew"});
    // Plain ids c0, c1 and so on name the columns; the values of a row are matched to them by
    // position.
    std::vector<std::string> sutunlar;
    for (std::size_t t = 0; t < GEREKLI_KOLONLAR.size(); ++t)
        sutunlar.push_back("c" + std::to_string(t));
    tcl.call({"ttk::treeview", yol::ONIZLEME, "-columns", tk::Obj(tk::list_obj(sutunlar)), "-show",
              "headings", "-height", static_cast<int>(ONIZLEME_SATIRI), "-selectmode", "none"});
    for (std::size_t t = 0; t < GEREKLI_KOLONLAR.size(); ++t) {
        tcl.call(
            {yol::ONIZLEME, "heading", sutunlar[t], "-text", GEREKLI_KOLONLAR[t], "-anchor", "w"});
        // Columns do not stretch, so the ten widths, 941 pixels in sum, decide how wide the
        // preview asks to be and with it where the notes wrap.
        tcl.call({yol::ONIZLEME, "column", sutunlar[t], "-width", ONIZLEME_GENISLIGI[t],
                  "-minwidth", 40, "-stretch", 0});
    }
    tcl.call({"pack", yol::ONIZLEME, "-fill", "x"});

    tcl.call({"ttk::label", yol::KULLANILMAYAN, "-justify", "left"});
    tcl.call({"grid", yol::KULLANILMAYAN, "-row", 5, "-sticky", "w", "-pady", "8 0"});
    // This label is made only when there is something to report, so later code must check that it
    // exists.
    if (degersiz_formul > 0) {
        tcl.call({"ttk::label", f + ".formul", "-justify", "left", "-text",
                  io::formul_notu(degersiz_formul) + "; bu hücreler boş aktarılacak."});
        tcl.call({"grid", f + ".formul", "-row", 6, "-sticky", "w", "-pady", "4 0"});
    }

    const std::string b = f + ".butonlar";
    tcl.call({"ttk::frame", b});
    tcl.call({"grid", b, "-row", 7, "-sticky", "e", "-pady", "12 0"});
    const std::string aktar = tcl.command(
        [&d, w](const tk::Args&) {
            d.aktar = true;
            d.p.tcl.call({"destroy", w});
        },
        w);
    const std::string iptal = tcl.command(
        [&d, w](const tk::Args&) {
            d.p.tcl.call({"destroy", w});
        },
        w);
    tcl.call(
        {"ttk::button", yol::AKTAR, "-text", "Aktar", "-default", "active", "-command", aktar});
    tcl.call({"ttk::button", yol::IPTAL, "-text", "İptal", "-command", iptal});
    // Packed from the right edge inwards, so "Aktar" ends up to the left of "İptal", though it was
    // made first and comes first with Tab.
    tcl.call({"pack", yol::IPTAL, "-side", "right"});
    tcl.call({"pack", yol::AKTAR, "-side", "right", "-padx", "0 8"});
    tcl.call({"wm", "protocol", w, "WM_DELETE_WINDOW", iptal});
    // A binding on the toplevel also hears keys pressed in the widgets inside it.
    tcl.bind(w, "<Escape>", iptal);
    // Enter presses the button that has the keyboard, else "Aktar".
    tcl.bind(w, "<Return>",
             tcl.command(
                 [&d](const tk::Args& a) {
                     // %W names the widget that had the key press, not the toplevel holding the
                     // binding; from a box, for instance, it is the box's path and "Aktar" is
                     // invoked.
                     d.p.tcl.call({a.at(0) == yol::IPTAL ? yol::IPTAL : yol::AKTAR, "invoke"});
                 },
                 w),
             "%W");
    // The keypad's Enter is a keysym of its own, which <Return> does not match.
    tcl.bind(w, "<KP_Enter>",
             tcl.command(
                 [&d](const tk::Args& a) {
                     d.p.tcl.call({a.at(0) == yol::IPTAL ? yol::IPTAL : yol::AKTAR, "invoke"});
                 },
                 w),
             "%W");

    // First fill, now that every widget it configures exists; it also decides whether the note on
    // the date shows.
    d.guncelle();
    // The notes wrap at the width of the preview.
    tcl.call({"update", "idletasks"});
    const int genislik = std::stoi(tcl.call({"winfo", "reqwidth", on}));
    for (std::string l : {f + ".aciklama", std::string(yol::TARIH_NOTU),
                          std::string(yol::KULLANILMAYAN), f + ".formul"})
        if (tcl.call({"winfo", "exists", l}) == "1")
            tcl.call({l, "configure", "-wraplength", genislik});

    // Over the middle of the main window, wholly on the screen.
    tcl.call({"update", "idletasks"});
    auto sayi = [&](const char* ne, const std::string& pencere) {
        return std::stoi(tcl.call({"winfo", ne, pencere}));
    };
    // Measured after the notes have been wrapped, since wrapping changes both the width and the
    // height asked for.
    const int gw = sayi("reqwidth", w), gh = sayi("reqheight", w);
    // With the main window at 100 and 1150 wide, a window of 965 gets 100 + 185 / 2 = 192.
    int x = sayi("rootx", p.root) + (sayi("width", p.root) - gw) / 2;
    int y = sayi("rooty", p.root) + (sayi("height", p.root) - gh) / 2;
    // The limit at 0 is applied last, so a window larger than the screen keeps its left and top
    // edges in view and loses the far ones.
    x = std::max(0, std::min(x, sayi("screenwidth", w) - gw));
    y = std::max(0, std::min(y, sayi("screenheight", w) - gh - 40));
    tcl.call({"wm", "geometry", w, "+" + std::to_string(x) + "+" + std::to_string(y)});
    tcl.call({"wm", "deiconify", w});
    tcl.call({"focus", yol::AKTAR});
    // A window that is not yet viewable cannot take the grab.
    try {
        tcl.call({"grab", "set", w});
    } catch (const tk::Error&) {
        // Waits until the window is viewable and tries once more; if that fails too, the window
        // goes on working without the grab.
        tcl.call({"tkwait", "visibility", w});
        try {
            tcl.call({"grab", "set", w});
        } catch (const tk::Error&) {
        }
    }
    // The handlers run inside this wait and use `d` by reference, so it must not return while the
    // window is open. Afterwards the widgets are gone and only `d` may be read.
    tcl.call({"tkwait", "window", w});
    if (!d.aktar) return std::nullopt;
    return d.harita;
}

}  // namespace aktarim
