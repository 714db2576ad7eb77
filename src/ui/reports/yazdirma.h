// SPDX-License-Identifier: GPL-3.0-or-later
// The report windows' "🖨 PDF Olarak Kaydet": the save dialog, the document
// made in memory and written whole, its failures, and the viewer.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "belge/belgeler.h"
#include "ui/main/ana_pencere.h"

namespace reports {

inline constexpr std::string_view PDF_DUGMESI = "🖨 PDF Olarak Kaydet";

// Asks where to save, with name in the Documents folder offered; makes the
// document, writes it and opens it. A failure shows its box over the main
// window and writes one line to the error log; nothing is left at the path
// but what was there before.
// Where the documents' fonts come from: the program's, read at the first
// document; tests put one that fails in its place.
extern std::function<const belge::YaziTipleri&()> yazi_tipleri;

// The time of printing the footers show; tests and the guide's pictures
// fix it.
extern std::function<std::string()> yazdirma_zamani;

void pdf_kaydet(ui::AnaPencere& p, const std::string& pencere, const std::string& ad,
                const std::function<std::string(const belge::YaziTipleri&)>& yap);

void gecmisi_kaydet(ui::AnaPencere& p, const std::string& pencere, belge::GecmisBelgesi b);

// The records in the order the list `liste` shows them now: each row is
// matched to the record it draws (ui::tek_satir of every field). Where a row
// matches no record, the records as they are.
std::vector<store::Kayit> listedeki_sira(tk::Interp& tcl, const std::string& liste,
                                         const std::vector<store::Kayit>& kayitlar);
void ozeti_kaydet(ui::AnaPencere& p, const std::string& pencere, belge::OzetBelgesi b);

}  // namespace reports
