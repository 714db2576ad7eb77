// SPDX-License-Identifier: GPL-3.0-or-later
// The record form shared by the new and the edit window. What differs
// between the two windows is given as a FormTanimi.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/forms/kurallar.h"
#include "ui/main/ana_pencere.h"

namespace forms {

// Names of the form's widgets inside its toplevel.
namespace yol {
inline constexpr std::string_view cerceve = ".cerceve";
inline constexpr std::string_view ogrenci_no = ".cerceve.ogrenci_no";
inline constexpr std::string_view adi_soyadi = ".cerceve.adi_soyadi";
inline constexpr std::string_view sinif = ".cerceve.sinif";
// The date's entry and its calendar button stand in one frame.
inline constexpr std::string_view tarih_satiri = ".cerceve.tarih_satiri";
inline constexpr std::string_view tarih = ".cerceve.tarih";
inline constexpr std::string_view takvim = ".cerceve.takvim";
inline constexpr std::string_view olay_tipi = ".cerceve.olay_tipi";
inline constexpr std::string_view diger_olay_label = ".cerceve.diger_olay_label";
inline constexpr std::string_view diger_olay_entry = ".cerceve.diger_olay_entry";
inline constexpr std::string_view islem = ".cerceve.islem";
inline constexpr std::string_view diger_islem_label = ".cerceve.diger_islem_label";
inline constexpr std::string_view diger_islem_entry = ".cerceve.diger_islem_entry";
inline constexpr std::string_view aciklama_cercevesi = ".cerceve.aciklama_cercevesi";
inline constexpr std::string_view aciklama = ".cerceve.aciklama";
inline constexpr std::string_view aciklama_kaydirma = ".cerceve.aciklama_kaydirma";
inline constexpr std::array<std::string_view, 3> uyarilar{".cerceve.u1", ".cerceve.u2",
                                                          ".cerceve.u3"};
inline constexpr std::string_view butonlar = ".cerceve.form_buton_cercevesi";
inline constexpr std::string_view temizle = ".cerceve.form_buton_cercevesi.temizle";
inline constexpr std::string_view kaydet = ".cerceve.form_buton_cercevesi.kaydet";
}  // namespace yol

// tarih: the date's entry, which "Temizle" sets to today's date.
enum class Tur { entry, secim, metin, etiket, tarih };

struct FormAlani {
    std::string yol;
    Tur tur;
};

struct FormTanimi {
    std::string pencere_adi;  // toplevel path prefix, a counter is appended
    std::string baslik;
    std::string kaydet_metni;
    // Whether "Temizle" reaches the action's other entry.
    bool islem_digeri_temizlenir = false;
    // The edit window's old texts: choosing "DİĞER" brings back a free text.
    std::optional<std::string> eski_olay_tipi, eski_islem;
    // The edit window's date as stored, which its field starts with; the
    // new record window's starts with today's date.
    std::optional<std::string> eski_tarih;

    bool duzenleme() const { return eski_olay_tipi.has_value(); }
};

struct Form;
using Kaydet = std::function<void(Form&)>;

struct Form {
    ui::AnaPencere& p;
    std::string top;
    std::vector<FormAlani> entries;  // in the order the form is built
    std::array<std::string, 3> uyari_degiskenleri;
    FormTanimi tanim;
    std::array<bool, 3> uyari_dokunuldu{};
    // The student-number lookup's memory: the number entry's text when it
    // last ran (a key that leaves the text as it was does nothing), and what
    // it wrote into name and class (only that may it empty again).
    std::string son_ogrenci_no;
    std::optional<std::string> doldurulan_ad, doldurulan_sinif;
    // What the widgets held when the window was shown, read back after the
    // pre-fill: Escape closes the window only while they still hold it, and
    // the edit's save keeps the old text of every field still holding it.
    std::optional<FormDegerleri> acilis_degerleri;
    // The edit window's row of the main list and its identifier: after the
    // save the list shows that record selected.
    std::string duzenlenen_oge, duzenlenen_id;

    std::string w(std::string_view ad) const { return top + std::string(ad); }

    // Shows the other row of a box and focuses its entry, or empties and
    // hides it, as the box's text is "DİĞER" or not.
    void olay_tipi_changed();
    void islem_changed();

    void kutuyu_ayarla(std::string_view kutu, std::string_view deger);
    void diger_satiri_goster(std::string_view kutu, std::string_view metin);
    void yaz(std::string_view entry, std::string_view metin);
    void uyari_isaretle(std::size_t i, bool isaretli);

    FormDegerleri oku() const;

    // Today's date, from the store's clock.
    store::Tarih bugun() const;

    // Shows the window over the centre of the main window, then the
    // keyboard to the student-number entry and a local grab on the window;
    // the number entry's text at this moment is what the lookup starts from.
    void odaklan_ve_kilitle();
    void kapat();
};

// Builds the form in a new toplevel over the main window; the save button
// runs kaydet. The form lives as long as its window.
std::shared_ptr<Form> form_kur(ui::AnaPencere& p, FormTanimi tanim, Kaydet kaydet);

// Empties the fields held in a widget map; readonly boxes keep their choice
// and the date's entry gets bugun (today's date in the register's form).
void formu_temizle(tk::Interp& tcl, const std::vector<FormAlani>& entries, std::string_view bugun);

// Fills name and class from the student directory when the typed number is
// in it; when it is not, empties only what an earlier lookup filled and the
// user has left as it was. A key that does not change the number does nothing.
void on_ogrenci_no_change(Form& f);

// Shows the box of a save that may not go ahead and returns true; false
// when the record may be saved. A day after today is saved only when the
// user answers yes to the question; an edit whose date field still holds
// what it held at opening saves the old text, whatever it is.
bool kayit_engellendi(Form& f, const YeniKayit& y);

// After a save: the main list shows the saved record selected, focused and
// scrolled into view, with the keyboard in the list. The new record is the
// list's last row; the edited one keeps its row.
void kaydedileni_goster(Form& f);

}  // namespace forms
