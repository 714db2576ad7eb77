// SPDX-License-Identifier: GPL-3.0-or-later
// The record form's rules, kept apart from Tk: option lists, the "DİĞER"
// value rule, flags, the edit window's pre-fill, and the changes that edit
// and delete make to the list of records.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/csv.h"
#include "store/kayit.h"
#include "store/ogrenci.h"
#include "store/tarih.h"

namespace forms {

inline constexpr std::string_view DIGER = "DİĞER";

inline constexpr std::array<std::string_view, 5> olay_tipi_secenekler{
    "KILIK-KIYAFET", "GEÇ GELME", "DERS RUDODEDIİ", "DERS ARAÇ-GEREÇ", "DİĞER"};
inline constexpr std::array<std::string_view, 5> islem_secenekler{
    "UYARI", "VELİYE BİLGİ", "GÖRÜŞME", "RUDODEDI KURULU", "DİĞER"};

using Secenekler = std::span<const std::string_view>;

namespace kolon = store::kolon;

// Exact comparison, no case folding.
bool secenek_mi(Secenekler secenekler, std::string_view metin);

// The option the text equals when I, ı, İ and i count as one letter (a
// spreadsheet writes "RUDODEDİ KURULU" for "RUDODEDI KURULU"); nothing else
// is folded. Nothing when no option is such.
std::optional<std::string_view> i_katli_secenek(Secenekler secenekler, std::string_view metin);

// The field at a position, the empty text when the record is shorter.
std::string alan(const store::Kayit& kayit, std::size_t konum);

// The saved value of a selection box: its trimmed text; for "DİĞER" the
// other entry's trimmed text, or "DİĞER" itself when that is empty.
std::string secim_degeri(std::string_view kutu, std::string_view diger);

// "1" for a ticked warning box, else the empty text.
std::string bayrak(bool isaretli);

// What the form's widgets hold, as read on save.
struct FormDegerleri {
    std::string ogrenci_no, adi_soyadi, sinif;
    std::string olay_tipi, diger_olay;
    std::string islem, diger_islem;
    std::string aciklama;
    std::array<bool, 3> uyarilar{};
    // Whether the user has clicked the box since the window opened.
    std::array<bool, 3> uyari_dokunuldu{};
    std::string tarih;
    bool operator==(const FormDegerleri&) const = default;
};

// The six texts handed to the append, in its order, and the three flags.
// The date is tarih_degeri of the date field.
struct YeniKayit {
    std::string ogrenci_no, adi_soyadi, sinif, olay_tipi, aciklama, islem;
    std::string u1, u2, u3;
    std::string tarih;
};
YeniKayit yeni_kayit_degerleri(const FormDegerleri& d);

// The record the append writes, eleven texts in their places with the
// form's date; the identifier is left empty for the store to fill.
store::Kayit eklenecek_kayit(const YeniKayit& y);

// The date field. A date is typed in any form the date filter reads
// (05-03-2024, 5.3.2024, 05/03/2024, 2024-03-05) and stored in the
// register's (05-03-2024).
inline constexpr std::string_view HATALI_TARIH = "Hatalı Tarih";
inline constexpr std::string_view TARIH_KONTROLU = "Tarih Kontrolü";
inline constexpr std::string_view TARIH_BICIMLERI =
    "Tarihi gün-ay-yıl sırasıyla 05-03-2024, 5.3.2024 ya da 05/03/2024 gibi, veya yıl başta "
    "2024-03-05 gibi yazın; takvim düğmesiyle de seçebilirsiniz.";
// The register's form of the typed date; a text that is no date, trimmed.
std::string tarih_degeri(std::string_view yazilan);
// What a save does with the date field's text: stores it, refuses it with
// the box "Hatalı Tarih" (an empty text or one that is no real day), or
// first asks whether a day after bugun is meant. metin is the box's message.
struct TarihDenetimi {
    enum Sonuc { gecerli, hatali, ileri } sonuc;
    std::string metin;
};
TarihDenetimi tarih_denetle(std::string_view yazilan, const store::Tarih& bugun);

// The edited record: eleven texts, the identifier from the old row. A
// field whose widgets still hold what they held when the window opened
// (acilis, read back from the widgets after the pre-fill) keeps its old text
// exactly, blanks around it included; for the event type and the action that
// is the box together with its other entry; the date keeps it even when it
// is empty or no date at all. A changed field is trimmed and follows the
// "DİĞER" rule; a changed date is stored in the register's form. A warning box the user has not
// touched keeps its old text, also one that is neither "1" nor empty (an imported "x"), which shows
// unticked. Without acilis every field counts as changed.
store::Kayit duzenlenmis_kayit(const store::Kayit& eski_kayit, const FormDegerleri& d,
                               const std::optional<FormDegerleri>& acilis);

// Why a record may not be saved: no number and no name, or a field longer
// than the register can read back. Nothing when it may.
struct KayitEngeli {
    std::string baslik, mesaj;
};
inline constexpr std::string_view EKSIK_BILGI = "Eksik Bilgi";
inline constexpr std::string_view EKSIK_BILGI_MESAJI =
    "Öğrenci numarası veya adı soyadı girilmelidir.";
inline constexpr std::string_view YAZMA_HATASI = "Yazma Hatası";
std::optional<KayitEngeli> kayit_engeli(const YeniKayit& y);

// How the edit window starts from the selected row. A value that equals an
// option but for its I, ı, İ and i shows as that option, and saving it
// unchanged writes the value back as it was; any other value that is none of
// its box's options shows as "DİĞER" with the value in the other entry, so
// that saving unchanged writes it back; an empty one leaves the box empty.
struct OnDegerler {
    std::string ogrenci_no, adi_soyadi, sinif, aciklama;
    std::string olay_tipi, islem;  // the boxes' choices
    bool olay_diger_acik = false, islem_diger_acik = false;
    std::string diger_olay, diger_islem;  // the other entries' texts when shown
    std::array<bool, 3> uyarilar{};
};
OnDegerler duzenleme_on_degerleri(const store::Kayit& eski_kayit);

// What the other entry takes when the user chooses "DİĞER" in the edit
// window: the field's old text when it is none of the box's options.
std::optional<std::string> digere_donen(std::string_view eski_deger, Secenekler secenekler);

// Replaces the first record carrying the identifier; false when none does.
// A record without fields counts as having the empty identifier.
// Has the record with eski's identifier changed in kayitlar since eski was
// shown? False when no record has that identifier.
bool kayit_degismis(const std::vector<store::Kayit>& kayitlar, const store::Kayit& eski);

bool kaydi_degistir(std::vector<store::Kayit>& kayitlar, std::string_view id,
                    const store::Kayit& yeni);

// Identifiers of the selected rows; a row without values adds none.
std::set<std::string> silinecek_idler(const std::vector<store::Kayit>& secili_satirlar);

// The records whose identifier is not to be deleted, in file order.
std::vector<store::Kayit> kalan_kayitlar(const std::vector<store::Kayit>& kayitlar,
                                         const std::set<std::string>& silinecek);

std::string silme_sorusu(std::size_t adet);

// The student directory entry for a typed number (trimmed first).
const store::Ogrenci* ogrenci_bul(const store::OgrenciDict& dict, std::string_view no);

}  // namespace forms
