// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reports/yazdirma.h"

#include <map>
#include <optional>

#include "belge/kaydet.h"
#include "belge/pdf.h"
#include "platform/dosya.h"
#include "store/depo.h"
#include "ui/main/tek_satir.h"

namespace reports {
namespace fs = std::filesystem;

namespace {

const char* const YAZI_TIPI_TAVSIYESI =
    "\n\nLütfen yöneticiden fonts-liberation2 paketini (yeniden) kurmasını isteyin.";

// Tk's -filetypes takes a list of {name, pattern} pairs, hence a one-element list around a
// two-element one. Building it from list objects keeps the space in the name from splitting it.
tk::Obj pdf_turleri() {
    Tcl_Obj* cift[2] = {tk::obj("PDF Dosyaları"), tk::obj("*.pdf")};
    Tcl_Obj* tur = Tcl_NewListObj(2, cift);
    return tk::Obj(Tcl_NewListObj(1, &tur));
}

// The fonts are read once and kept for the run.
const belge::YaziTipleri& programin_yazi_tipleri() {
    // The optional is filled once yukle() has returned. If that throws, it stays empty and the
    // next call tries to load again.
    static std::optional<belge::YaziTipleri> yt;
    if (!yt) yt.emplace(belge::YaziTipleri::yukle());
    return *yt;
}

}  // namespace

std::function<const belge::YaziTipleri&()> yazi_tipleri = programin_yazi_tipleri;
std::function<std::string()> yazdirma_zamani = belge::yazdirma_zamani;

// Runs in the order dialog, document, write, viewer, and each failure returns early. The document
// is complete in `bayt` before the target is touched, so a failure while making it leaves the disk
// alone.
void pdf_kaydet(ui::AnaPencere& p, const std::string& pencere, const std::string& ad,
                const std::function<std::string(const belge::YaziTipleri&)>& yap) {
    const fs::path klasor = belge::belgeler_klasoru(p.depo.KULLANICI_BELGE, belge::ev_klasoru());
    const std::string secilen =
        p.tcl.call({"tk_getSaveFile", "-parent", pencere, "-title", "PDF Olarak Kaydet",
                    "-defaultextension", ".pdf", "-filetypes", pdf_turleri(), "-initialdir",
                    platform::yol_utf8(klasor), "-initialfile", ad});
    // Tk returns an empty string when the dialog is cancelled, which ends the save without a
    // message.
    if (secilen.empty()) return;
    // Tk's answer is UTF-8; a path made of it by hand is not, on Windows.
    const fs::path hedef = platform::utf8_yol(secilen);

    std::string bayt;
    try {
        // The fonts are fetched inside the try, so a failure to load them is reported here just
        // like one while drawing.
        bayt = yap(yazi_tipleri());
    } catch (const belge::YaziTipiHatasi& e) {
        p.tcl.message_box(
            "error", "PDF Oluşturma Hatası",
            std::string("PDF belgesi oluşturulamadı: ") + e.what() + YAZI_TIPI_TAVSIYESI);
        store::hata_logla(belge::PDF_OLUSTURMA_ETIKETI, e.what());
        return;
    } catch (const belge::PdfHatasi& e) {
        p.tcl.message_box("error", "PDF Oluşturma Hatası", e.what());
        store::hata_logla(belge::PDF_OLUSTURMA_ETIKETI, e.what());
        return;
    }
    try {
        belge::belgeyi_yaz(hedef, bayt);
    } catch (const store::DosyaHatasi& e) {
        // The reason alone where the error code says it; else the whole text.
        const std::string neden = e.hata_kodu != 0 && e.hata_kodu != platform::kod::gecersiz
                                      ? store::hata_nedeni(e.hata_kodu)
                                      : std::string(e.what());
        p.tcl.message_box(
            "error", "Yazma Hatası",
            "PDF dosyası kaydedilemedi:\n" + store::kutu_yolu(hedef) + "\n(" + neden +
                ")\n\nLütfen başka bir klasör ya da dosya adı seçip yeniden deneyin.");
        store::hata_logla(belge::PDF_YAZMA_ETIKETI, e.what());
        return;
    }
    // The viewer hook may be unset; the saved file is then simply not opened.
    if (belge::belge_acici) belge::belge_acici(hedef);
}

// Indexes the records by the text their rows show, then walks the list's rows and takes the
// matching record for each. The result holds the original records, not the single-line text drawn
// in the list.
std::vector<store::Kayit> listedeki_sira(tk::Interp& tcl, const std::string& liste,
                                         const std::vector<store::Kayit>& kayitlar) {
    std::multimap<std::vector<std::string>, std::size_t> gorunen;
    for (std::size_t i = 0; i < kayitlar.size(); ++i) {
        std::vector<std::string> satir;
        for (const auto& alan : kayitlar[i]) satir.push_back(ui::tek_satir(alan));
        gorunen.emplace(std::move(satir), i);
    }
    std::vector<store::Kayit> out;
    for (const tk::Obj& oge : tcl.item_objs(tcl.call_obj({liste, "children", ""}))) {
        // Records that look alike are taken in their own order.
        const std::vector<std::string> degerler =
            tcl.items(tcl.call_obj({liste, "item", oge, "-values"}));
        // Equal keys in a multimap keep insertion order and lower_bound finds the first. If
        // records 0 and 2 look alike, the first such row takes 0, which is erased, and the next
        // takes 2. Without the erase, record 0 would come out twice.
        auto it = gorunen.lower_bound(degerler);
        // lower_bound stops at the next greater key when there is no equal one, so the key itself
        // has to be compared too.
        if (it == gorunen.end() || it->first != degerler) return kayitlar;
        out.push_back(kayitlar[it->second]);
        gorunen.erase(it);
    }
    // With fewer rows than records, every row may match and some records still be left over; the
    // unsorted whole is returned rather than a shortened document.
    return out.size() == kayitlar.size() ? out : kayitlar;
}

// `b` is a copy, so stamping it leaves the caller's document unchanged. The time is taken before
// the dialog opens and does not move while the user picks a file. The lambda may hold `b` by
// reference because pdf_kaydet calls it before returning.
void gecmisi_kaydet(ui::AnaPencere& p, const std::string& pencere, belge::GecmisBelgesi b) {
    b.zaman = yazdirma_zamani();
    pdf_kaydet(p, pencere, belge::gecmis_dosya_adi(b.ogr_no, belge::gun_damgasi(p.depo.bugun())),
               [&](const belge::YaziTipleri& yt) { return belge::gecmis_pdf(b, yt); });
}

// Follows the same steps as gecmisi_kaydet, but the suggested file name is built from the day
// alone.
void ozeti_kaydet(ui::AnaPencere& p, const std::string& pencere, belge::OzetBelgesi b) {
    b.zaman = yazdirma_zamani();
    pdf_kaydet(p, pencere, belge::ozet_dosya_adi(belge::gun_damgasi(p.depo.bugun())),
               [&](const belge::YaziTipleri& yt) { return belge::ozet_pdf(b, yt); });
}

}  // namespace reports
