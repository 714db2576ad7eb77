// SPDX-License-Identifier: GPL-3.0-or-later
// The two printed documents: a student's discipline history and the summary
// of the register by incident type with its two charts. Each is made whole
// in memory as a PDF file's bytes.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "belge/dizgi.h"
#include "store/csv.h"
#include "store/kayit.h"

namespace belge {

inline constexpr std::string_view GECMIS_BASLIGI = "Öğrenci Disiplin Geçmişi";
inline constexpr std::string_view OZET_BASLIGI = "Olay Tipi Özeti";
inline constexpr std::string_view ISARET = "✓";  // a warning that is set

struct GecmisBelgesi {
    std::string ogr_no, adi_soyadi, sinif;
    // The records as the history window lists them, in its order.
    std::vector<store::Kayit> kayitlar;
    std::string zaman;  // of printing, as the footer shows it
};

struct OzetBelgesi {
    // The summary's rows (type, count) in the window's order.
    std::vector<std::pair<std::string, std::size_t>> satirlar;
    // The event-type chart's bars, in first-occurrence order, and the
    // three warning counts.
    std::vector<std::pair<std::string, std::size_t>> olay_tipleri;
    std::array<std::size_t, 3> uyarilar{};
    std::string zaman;
};

// The pages, for tests that look at the layout itself.
std::vector<Sayfa> gecmis_sayfalari(const GecmisBelgesi& b, const YaziTipleri& yt);
std::vector<Sayfa> ozet_sayfalari(const OzetBelgesi& b, const YaziTipleri& yt);

// The PDF files' bytes; throw PdfHatasi.
std::string gecmis_pdf(const GecmisBelgesi& b, const YaziTipleri& yt);
std::string ozet_pdf(const OzetBelgesi& b, const YaziTipleri& yt);

// "21-12-2026 14:05", the local time now.
std::string yazdirma_zamani();

}  // namespace belge
