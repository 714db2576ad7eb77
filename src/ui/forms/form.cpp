// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/forms/form.h"

#include <tuple>

#include "ui/filter/klavye.h"
#include "ui/filter/takvim.h"
#include "ui/main/pencere_yeri.h"

namespace forms {
namespace {

// Builds and runs the window in which a record is entered or edited. form_kur creates the widgets
// and gives their commands a shared Form, which they keep alive by capturing it. It neither places
// nor grabs the window: odaklan_ve_kilitle does that and also notes the opening values, so it has
// to run after the fields have been filled. Escape and the date check in kayit_engellendi compare
// against those values. The Save button runs the caller's kaydet, takes a vanished window as
// success and then has kaydedileni_goster select the saved row.
unsigned sonraki_numara() {
    static unsigned n = 0;
    return ++n;
}

// The combobox takes its choices as one Tcl list, which keeps a choice with spaces in it whole.
tk::Obj liste(Secenekler secenekler) {
    std::vector<std::string> v(secenekler.begin(), secenekler.end());
    return tk::Obj(tk::list_obj(v));
}

void grid(tk::Interp& tcl, const std::string& w, int row, int col, std::string_view sticky,
          int padx, int pady) {
    tcl.call(
        {"grid", w, "-row", row, "-column", col, "-sticky", sticky, "-padx", padx, "-pady", pady});
}

// The common core of both boxes' handlers.
void diger_degisti(Form& f, std::string_view kutu, std::string_view label, std::string_view entry,
                   const std::optional<std::string>& eski, Secenekler secenekler) {
    tk::Interp& tcl = f.p.tcl;
    if (tcl.call({f.w(kutu), "get"}) == DIGER) {
        // The row was hidden with grid remove, which remembers its options, so a bare grid puts it
        // back in the same cells.
        tcl.call({"grid", f.w(label), f.w(entry)});
        tcl.call({"focus", f.w(entry)});
        // Leaving the "other" choice empties the entry, so coming back to it restores the old
        // record's text where digere_donen finds one.
        if (eski)
            if (auto metin = digere_donen(*eski, secenekler)) f.yaz(entry, *metin);
    } else {
        // Emptied as well as hidden, because oku reads this entry whether it shows or not.
        tcl.call({f.w(entry), "delete", 0, "end"});
        tcl.call({"grid", "remove", f.w(label), f.w(entry)});
    }
}

// Tab leaves the description as it leaves every other field (Ctrl+Tab
// types a tab there); Enter in a one-line entry saves; Escape closes a
// window in which nothing was changed.
void klavyeyi_bagla(const std::shared_ptr<Form>& f) {
    tk::Interp& tcl = f->p.tcl;
    const std::string& top = f->top;
    const std::string aciklama = f->w(yol::aciklama);
    // The neighbour is looked up at each key press and not once here, since the "other" rows come
    // and go while the window is open.
    auto odak = [f, aciklama](const char* yon) {
        f->p.tcl.call({"focus", f->p.tcl.call({yon, aciklama})});
    };
    std::string sonraki = tcl.command([odak](const tk::Args&) { odak("tk_focusNext"); }, top);
    std::string onceki = tcl.command([odak](const tk::Args&) { odak("tk_focusPrev"); }, top);
    std::string sekme = tcl.command(
        [f, aciklama](const tk::Args&) {
            // The first insert is the text widget's command, the second its cursor mark.
            f->p.tcl.call({aciklama, "insert", "insert", "\t"});
        },
        top);
    tcl.bind(aciklama, "<Tab>", sonraki, {}, true);
    tcl.bind(aciklama, "<Shift-Tab>", onceki, {}, true);
    // X11 commonly reports Shift+Tab under this name.
    tcl.bind(aciklama, "<ISO_Left_Tab>", onceki, {}, true);
    tcl.bind(aciklama, "<Control-Tab>", sekme, {}, true);

    std::string kaydet = tcl.command(
        [f](const tk::Args&) {
            // Goes through the button, so a key press and a click take the same path.
            f->p.tcl.call({f->w(yol::kaydet), "invoke"});
        },
        top);
    // The description is left out because Enter starts a new line there.
    for (std::string_view e : {yol::ogrenci_no, yol::adi_soyadi, yol::sinif, yol::tarih,
                               yol::diger_olay_entry, yol::diger_islem_entry}) {
        for (const char* olay : {"<Return>", "<KP_Enter>"})
            tcl.bind(f->w(e), olay, kaydet, {}, true);
        filter::tumunu_sec_bagla(tcl, f->w(e));
    }
    for (std::string_view b : {yol::takvim, yol::temizle, yol::kaydet})
        filter::enter_basar_bagla(tcl, f->w(b));
    // Alt+Down opens the calendar, as it opens a drop-down list.
    std::string takvim = tcl.command(
        [f](const tk::Args&) {
            f->p.tcl.call({f->w(yol::takvim), "invoke"});
        },
        top);
    tcl.bind(f->w(yol::tarih), "<Alt-Down>", takvim, {}, true);

    std::string kapat = tcl.command(
        [f](const tk::Args&) {
            // Before odaklan_ve_kilitle has run there are no opening values to compare with, and
            // Escape does nothing.
            if (f->acilis_degerleri && f->oku() == *f->acilis_degerleri) f->kapat();
        },
        top);
    tcl.bind(top, "<Escape>", kapat);
}

}  // namespace

void Form::olay_tipi_changed() {
    diger_degisti(*this, yol::olay_tipi, yol::diger_olay_label, yol::diger_olay_entry,
                  tanim.eski_olay_tipi, olay_tipi_secenekler);
}

void Form::islem_changed() {
    diger_degisti(*this, yol::islem, yol::diger_islem_label, yol::diger_islem_entry,
                  tanim.eski_islem, islem_secenekler);
}

// Setting a combobox from code does not raise <<ComboboxSelected>>, so the "other" row does not
// follow; diger_satiri_goster has to show it.
void Form::kutuyu_ayarla(std::string_view kutu, std::string_view deger) {
    p.tcl.call({w(kutu), "set", deger});
}

// Shows the row with a given text and, unlike a choice made by the user, leaves the keyboard focus
// where it is.
void Form::diger_satiri_goster(std::string_view kutu, std::string_view metin) {
    // Any box other than olay_tipi is taken for the islem box.
    bool olay = kutu == yol::olay_tipi;
    std::string_view label = olay ? yol::diger_olay_label : yol::diger_islem_label;
    std::string_view entry = olay ? yol::diger_olay_entry : yol::diger_islem_entry;
    p.tcl.call({"grid", w(label), w(entry)});
    yaz(entry, metin);
}

void Form::yaz(std::string_view entry, std::string_view metin) {
    // A text widget counts positions as line.character from 1.0, a one-line entry as plain
    // characters from 0, so the two need different indices.
    if (entry == yol::aciklama) {
        p.tcl.call({w(entry), "delete", "1.0", "end"});
        p.tcl.call({w(entry), "insert", "1.0", metin});
    } else {
        p.tcl.call({w(entry), "delete", 0, "end"});
        p.tcl.call({w(entry), "insert", 0, metin});
    }
}

// i runs from 0 to 2. Setting the variable redraws the box but does not run its command, so
// uyari_dokunuldu stays as it was and still tells the user's own clicks apart.
void Form::uyari_isaretle(std::size_t i, bool isaretli) {
    p.tcl.call({"set", uyari_degiskenleri[i], isaretli ? "1" : "0"});
}

// Takes the texts just as they stand, untrimmed and unchecked, including those of hidden "other"
// entries.
FormDegerleri Form::oku() const {
    tk::Interp& tcl = p.tcl;
    auto get = [&](std::string_view ad) { return tcl.call({w(ad), "get"}); };
    FormDegerleri d;
    d.ogrenci_no = get(yol::ogrenci_no);
    d.adi_soyadi = get(yol::adi_soyadi);
    d.sinif = get(yol::sinif);
    d.tarih = get(yol::tarih);
    d.olay_tipi = get(yol::olay_tipi);
    d.diger_olay = get(yol::diger_olay_entry);
    d.islem = get(yol::islem);
    d.diger_islem = get(yol::diger_islem_entry);
    // A text widget ends with a newline of its own and "end" lies behind it, so an empty
    // description reads as one newline.
    d.aciklama = tcl.call({w(yol::aciklama), "get", "1.0", "end"});
    for (std::size_t i = 0; i < 3; ++i)
        d.uyarilar[i] = tcl.call({"set", uyari_degiskenleri[i]}) == "1";
    d.uyari_dokunuldu = uyari_dokunuldu;
    return d;
}

// The store's day comes as text; when that does not parse, the day of store::bugun is used.
store::Tarih Form::bugun() const {
    return store::tarih_parse(p.depo.bugun()).value_or(store::bugun());
}

void Form::odaklan_ve_kilitle() {
    ui::sahibin_ortasina_yerlestir(p.tcl, top, p.root);
    // Whatever the fields hold now counts as unchanged, so a value filled in after this call would
    // look like the user's edit.
    acilis_degerleri = oku();
    // Noted so that a first Tab or arrow key in the number field does not set off a student
    // lookup.
    son_ogrenci_no = p.tcl.call({w(yol::ogrenci_no), "get"});
    // The row being edited is noted now, by its list item and by its record's ID, because either
    // the selection or the items may be different by the time the save is done. With several rows
    // selected the first one counts.
    if (tanim.duzenleme()) {
        std::vector<tk::Obj> secim = p.tcl.item_objs(p.tcl.call_obj({p.tree, "selection"}));
        if (!secim.empty()) {
            duzenlenen_oge = secim.front().text();
            duzenlenen_id = alan(ui::satir_kaydi(p, secim.front()), kolon::ID);
        }
    }
    p.tcl.call({"focus", w(yol::ogrenci_no)});
    p.tcl.call({"grab", "set", top});
}

// Destroying the window also destroys its inner frame, whose handler unsets the warning variables.
void Form::kapat() { p.tcl.call({"destroy", top}); }

// Works through the registered fields only. The warning boxes are not registered and keep their
// ticks, and a date goes to the given day, not to the edited record's old one.
void formu_temizle(tk::Interp& tcl, const std::vector<FormAlani>& entries, std::string_view bugun) {
    for (const auto& a : entries) {
        switch (a.tur) {
            case Tur::tarih:
                tcl.call({a.yol, "delete", 0, "end"});
                tcl.call({a.yol, "insert", 0, bugun});
                break;
            case Tur::entry:
            case Tur::secim:  // readonly: the deletion is ignored
                tcl.call({a.yol, "delete", 0, "end"});
                break;
            case Tur::metin:
                tcl.call({a.yol, "delete", "1.0", "end"});
                break;
            case Tur::etiket:
                break;
        }
    }
}

// Fills in name and class for a known number, and for an unknown one takes back only what it
// filled in itself. If 12 is known and 123 is not, typing 123 fills both fields at the 2 and
// empties them at the 3, but a name the user has changed in between stays.
void on_ogrenci_no_change(Form& f) {
    tk::Interp& tcl = f.p.tcl;
    std::string no = tcl.call({f.w(yol::ogrenci_no), "get"});
    if (no == f.son_ogrenci_no) return;  // Tab, arrows, Shift, End ...
    f.son_ogrenci_no = no;
    // Null when no student has this number, which makes both source texts below null as well.
    const store::Ogrenci* o = ogrenci_bul(f.p.ogrenci_dict, no);
    // Each tuple joins a field to its source text and to the record of what was last filled in
    // there.
    for (auto [entry, metin, doldurulan] :
         {std::tuple{yol::adi_soyadi, o ? &o->adi_soyadi : nullptr, &f.doldurulan_ad},
          std::tuple{yol::sinif, o ? &o->sinif : nullptr, &f.doldurulan_sinif}}) {
        if (metin) {
            f.yaz(entry, *metin);
            *doldurulan = *metin;
        } else if (*doldurulan && tcl.call({f.w(entry), "get"}) == **doldurulan) {
            tcl.call({f.w(entry), "delete", 0, "end"});
            // Forgotten once removed, so that the same text typed by hand later is not taken for a
            // filled-in one.
            doldurulan->reset();
        }
    }
}

// Returns true when the save must not go on, after telling the user why. The record's own checks
// come first, and the date is looked at only when they pass.
bool kayit_engellendi(Form& f, const YeniKayit& y) {
    tk::Interp& tcl = f.p.tcl;
    if (std::optional<KayitEngeli> e = kayit_engeli(y)) {
        tcl.message_box(e->baslik == EKSIK_BILGI ? "warning" : "error", e->baslik, e->mesaj, "ok",
                        f.p.root);
        return true;
    }
    const std::string tarih = tcl.call({f.w(yol::tarih), "get"});
    // An edit may keep the date it opened with even if that date is malformed or lies ahead, so
    // the other fields of such a record can still be corrected.
    if (f.tanim.duzenleme() && f.acilis_degerleri && tarih == f.acilis_degerleri->tarih)
        return false;  // written back as it was
    TarihDenetimi t = tarih_denetle(tarih, f.bugun());
    bool engel = false;
    switch (t.sonuc) {
        case TarihDenetimi::gecerli:
            return false;
        case TarihDenetimi::hatali:
            tcl.message_box("error", HATALI_TARIH, t.metin, "ok", f.p.root);
            engel = true;
            break;
        // A date ahead of today is a question and not an error: only "yes" lets it through, and
        // any other answer stops the save.
        case TarihDenetimi::ileri:
            // Enter on the question saves nothing.
            engel = tcl.message_box("question", TARIH_KONTROLU, t.metin, "yesno", f.p.root, "no") !=
                    "yes";
            break;
    }
    // The event loop runs while a message box is open, so the form may be gone by now, and Tk
    // raises an error for a widget that no longer exists.
    if (engel && tcl.call({"winfo", "exists", f.top}) == "1") {
        tcl.call({"focus", f.w(yol::tarih)});
        // The whole date is selected, so the next key typed replaces it.
        tcl.call({f.w(yol::tarih), "selection", "range", 0, "end"});
        tcl.call({f.w(yol::tarih), "icursor", "end"});
    }
    return engel;
}

void kaydedileni_goster(Form& f) {
    tk::Interp& tcl = f.p.tcl;
    const std::string& tree = f.p.tree;
    std::string oge;
    if (!f.tanim.duzenleme()) {
        // The appended record is the register's last row. Asking the list
        // for its rows instead takes about 15 ms at 100,000 of them.
        oge = ui::son_satirin_ogesi(*f.p.onbellek);
        // Fallback for when the cache names no item. In an empty list lindex gives an empty text,
        // which ends the function below.
        if (oge.empty()) oge = tcl.call({"lindex", tcl.call_obj({tree, "children", ""}), "end"});
    } else if (!f.duzenlenen_oge.empty()) {
        // A save keeps the row's item; a whole read of the register may not.
        auto kimlik = [&](const tk::Obj& item) {
            return alan(ui::satir_kaydi(f.p, item), kolon::ID);
        };
        // The item's name alone is not enough: after the rows have been read anew it may belong to
        // another record, so its ID has to match too. Otherwise all rows are searched for the ID.
        if (tcl.call({tree, "exists", f.duzenlenen_oge}) == "1" &&
            kimlik(tk::Obj(tk::obj(f.duzenlenen_oge))) == f.duzenlenen_id)
            oge = f.duzenlenen_oge;
        else
            for (const tk::Obj& item : tcl.item_objs(tcl.call_obj({tree, "children", ""})))
                if (kimlik(item) == f.duzenlenen_id) {
                    oge = item.text();
                    break;
                }
    }
    // Nothing to show, for instance when the edited record is not among the listed rows; selection
    // and focus then stay as they are.
    if (oge.empty()) return;
    tcl.call({tree, "selection", "set", tk::Obj(tk::list_obj({oge}))});
    // This is the tree's own current row, from which the arrow keys move on; the keyboard focus
    // goes to the tree separately, last of all.
    tcl.call({tree, "focus", oge});
    tcl.call({tree, "see", oge});
    tcl.call({"focus", tree});
}

std::shared_ptr<Form> form_kur(ui::AnaPencere& p, FormTanimi tanim, Kaydet kaydet) {
    tk::Interp& tcl = p.tcl;
    // One number serves both the window's path and its warning variables, so forms open at the
    // same time do not share either.
    unsigned n = sonraki_numara();
    // Braces evaluate their items from left to right, so pencere_adi is read before tanim is moved
    // away. From here on only f->tanim may be used.
    auto f = std::make_shared<Form>(Form{p,
                                         "." + tanim.pencere_adi + std::to_string(n),
                                         {},
                                         {},
                                         std::move(tanim),
                                         {},
                                         {},
                                         {},
                                         {},
                                         {},
                                         {},
                                         {}});
    const std::string& top = f->top;
    tcl.call({"toplevel", top});
    tcl.call({"wm", "title", top, f->tanim.baslik});

    const std::string cerceve = f->w(yol::cerceve);
    tcl.call({"ttk::frame", cerceve, "-padding", 10});
    tcl.call({"pack", cerceve, "-fill", "both", "-expand", 1});

    auto etiket = [&](std::string_view ad, std::string_view metin, int row, int pady) {
        std::string path = f->w(ad);
        tcl.call({"ttk::label", path, "-text", metin});
        grid(tcl, path, row, 0, "w", 5, pady);
        return path;
    };
    // What is registered here is what the "Temizle" button empties, each field in the way its Tur
    // calls for.
    auto alan_ekle = [&](std::string_view ad, Tur tur) {
        f->entries.push_back(FormAlani{f->w(ad), tur});
    };

    struct Satir {
        std::string_view ad, etiket;
        int row;
    };
    const Satir girisler[] = {{yol::ogrenci_no, "Öğrenci No:", 0},
                              {yol::adi_soyadi, "Adı Soyadı:", 1},
                              {yol::sinif, "Sınıfı:", 2}};
    for (const auto& s : girisler) {
        etiket(std::string(s.ad) + "_etiket", s.etiket, s.row, 5);
        tcl.call({"ttk::entry", f->w(s.ad), "-width", 40});
        grid(tcl, f->w(s.ad), s.row, 1, "ew", 5, 5);
        alan_ekle(s.ad, Tur::entry);
    }

    // The date: its entry, as wide as the row leaves it, and the button of
    // the date filter's calendar.
    etiket(".cerceve.tarih_etiket", "Tarih:", 3, 5);
    // The frame is made before the widgets packed into it with -in; one that is not its child
    // would otherwise lie hidden beneath it.
    const std::string tarih_satiri = f->w(yol::tarih_satiri);
    tcl.call({"ttk::frame", tarih_satiri});
    grid(tcl, tarih_satiri, 3, 1, "ew", 5, 5);
    tcl.call({"ttk::entry", f->w(yol::tarih)});
    // An old date goes in as the record has it, unparsed, so the date check can recognise it as
    // unchanged.
    tcl.call({f->w(yol::tarih), "insert", 0,
              f->tanim.eski_tarih ? *f->tanim.eski_tarih : store::tarih_metni(f->bugun())});
    tcl.call({"ttk::button", f->w(yol::takvim), "-text", "📅", "-width", 3, "-padding", 0,
              "-command",
              tcl.command(
                  [f](const tk::Args&) {
                      // The day is asked for at each press, so a form left open past midnight
                      // still passes the current one.
                      filter::takvim_penceresi(f->p.tcl, f->w(yol::tarih), f->top, f->bugun());
                  },
                  top)});
    tcl.call({"pack", f->w(yol::tarih), "-in", tarih_satiri, "-side", "left", "-fill", "x",
              "-expand", 1});
    tcl.call({"pack", f->w(yol::takvim), "-in", tarih_satiri, "-side", "left", "-fill", "y",
              "-padx", tk::Obj(tk::list_obj({"5", "0"}))});
    alan_ekle(yol::tarih, Tur::tarih);

    // A selection box with its other row, hidden until "DİĞER" is chosen.
    auto secim = [&](const Satir& s, Secenekler secenekler, std::string_view label,
                     std::string_view entry, bool map_icinde) {
        etiket(std::string(s.ad) + "_etiket", s.etiket, s.row, 5);
        tcl.call({"ttk::combobox", f->w(s.ad), "-state", "readonly", "-width", 37, "-values",
                  liste(secenekler)});
        grid(tcl, f->w(s.ad), s.row, 1, "ew", 5, 5);
        alan_ekle(s.ad, Tur::secim);
        etiket(label, "Diğer (açıklayın):", s.row + 1, 2);
        tcl.call({"ttk::entry", f->w(entry), "-width", 40});
        grid(tcl, f->w(entry), s.row + 1, 1, "ew", 5, 2);
        // Placed first and then removed, so that the grid remembers row, column and padding for
        // when the row is shown.
        tcl.call({"grid", "remove", f->w(label), f->w(entry)});
        // Without registration the "Temizle" button leaves this "other" row's text alone.
        if (map_icinde) {
            alan_ekle(label, Tur::etiket);
            alan_ekle(entry, Tur::entry);
        }
    };
    // Each box takes its own row and the next one for its "other" entry: 4 and 5 here, 6 and 7 for
    // the islem box, which leaves row 8 to the description.
    secim({yol::olay_tipi, "Olay Tipi:", 4}, olay_tipi_secenekler, yol::diger_olay_label,
          yol::diger_olay_entry, true);
    secim({yol::islem, "Uygulanan İşlem:", 6}, islem_secenekler, yol::diger_islem_label,
          yol::diger_islem_entry, f->tanim.islem_digeri_temizlenir);

    // The description in the windows' own font, broken between words, with
    // a scrollbar for what its six lines do not show.
    etiket(".cerceve.aciklama_etiket", "Açıklama/Detay:", 8, 5);
    tcl.call({"grid", "configure", f->w(".cerceve.aciklama_etiket"), "-sticky", "nw"});
    const std::string aciklama_cercevesi = f->w(yol::aciklama_cercevesi);
    tcl.call({"ttk::frame", aciklama_cercevesi});
    grid(tcl, aciklama_cercevesi, 8, 1, "ew", 5, 5);
    const std::string aciklama = f->w(yol::aciklama), kaydirma = f->w(yol::aciklama_kaydirma);
    tcl.call({"text", aciklama, "-height", 6, "-width", 40, "-wrap", "word", "-font",
              "TkDefaultFont", "-yscrollcommand", tk::Obj(tk::list_obj({kaydirma, "set"}))});
    tcl.call({"ttk::scrollbar", kaydirma, "-orient", "vertical", "-command",
              tk::Obj(tk::list_obj({aciklama, "yview"}))});
    // Packed before the text, because the packer hands out space in order and a narrow window
    // would otherwise cut off the scrollbar first.
    tcl.call({"pack", kaydirma, "-in", aciklama_cercevesi, "-side", "right", "-fill", "y"});
    tcl.call({"pack", aciklama, "-in", aciklama_cercevesi, "-side", "left", "-fill", "both",
              "-expand", 1});
    alan_ekle(yol::aciklama, Tur::metin);

    for (std::size_t i = 0; i < 3; ++i) {
        // The third box of form 4 gets ::rd::uyari4_3.
        f->uyari_degiskenleri[i] = "::rd::uyari" + std::to_string(n) + "_" + std::to_string(i + 1);
        // Set before the box is made: a ttk checkbutton shows a third, undecided state while its
        // variable is missing, and oku could not read it.
        tcl.call({"set", f->uyari_degiskenleri[i], "0"});
        std::string cb = f->w(yol::uyarilar[i]);
        tcl.call({"ttk::checkbutton", cb, "-text", std::to_string(i + 1) + ". Uyarı", "-variable",
                  f->uyari_degiskenleri[i], "-command",
                  tcl.command([f, i](const tk::Args&) { f->uyari_dokunuldu[i] = true; }, top)});
        // The three boxes fill rows 9 to 11, just above the buttons in row 12.
        tcl.call({"grid", cb, "-row", static_cast<int>(9 + i), "-column", 1, "-sticky", "w",
                  "-padx", 5});
    }

    const std::string butonlar = f->w(yol::butonlar);
    tcl.call({"ttk::frame", butonlar});
    tcl.call({"grid", butonlar, "-row", 12, "-column", 1, "-sticky", "e", "-pady", 15});
    tcl.call({"ttk::button", f->w(yol::temizle), "-text", "Temizle", "-command",
              tcl.command(
                  [f](const tk::Args&) {
                      // The fields are read from f at the click, when the list is complete.
                      formu_temizle(f->p.tcl, f->entries, store::tarih_metni(f->bugun()));
                  },
                  top)});
    tcl.call({"pack", f->w(yol::temizle), "-side", "left", "-padx", 5});
    // A save that succeeds closes the window, and only such a save does.
    tcl.call({"ttk::button", f->w(yol::kaydet), "-text", f->tanim.kaydet_metni, "-command",
              tcl.command(
                  [f, kaydet = std::move(kaydet)](const tk::Args&) {
                      kaydet(*f);
                      // kaydet returns nothing, so the window's absence is the only sign of a
                      // finished save; after a refused one it is still there and the list's
                      // selection is left alone.
                      if (f->p.tcl.call({"winfo", "exists", f->top}) != "1") kaydedileni_goster(*f);
                  },
                  top)});
    tcl.call({"pack", f->w(yol::kaydet), "-side", "left"});

    // Comes after the widgets, since Tk refuses a binding on a window path that does not exist.
    klavyeyi_bagla(f);

    tcl.bind(f->w(yol::olay_tipi), "<<ComboboxSelected>>",
             tcl.command([f](const tk::Args&) { f->olay_tipi_changed(); }, top));
    tcl.bind(f->w(yol::islem), "<<ComboboxSelected>>",
             tcl.command([f](const tk::Args&) { f->islem_changed(); }, top));
    // By the time the key is released the entry already holds the new text, which on the press it
    // would not.
    tcl.bind(f->w(yol::ogrenci_no), "<KeyRelease>",
             tcl.command([f](const tk::Args&) { on_ogrenci_no_change(*f); }, top));

    // The warning variables go with the window.
    tcl.bind(cerceve, "<Destroy>",
             tcl.command(
                 [f](const tk::Args&) {
                     // Bound to the frame and not to the toplevel, whose bindings also receive the
                     // events of the widgets inside it and would run this for each of them.
                     for (const auto& v : f->uyari_degiskenleri)
                         f->p.tcl.call({"unset", "-nocomplain", v});
                 },
                 top));
    return f;
}

}  // namespace forms
