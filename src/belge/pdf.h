// SPDX-License-Identifier: GPL-3.0-or-later
// Writes typeset pages as a PDF file's bytes, in memory, with the fonts
// embedded (only the glyphs the pages use).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "belge/dizgi.h"

namespace belge {

class PdfHatasi : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A4 portrait pages; throws PdfHatasi when the PDF library fails.
std::string pdf_yaz(const std::vector<Sayfa>& sayfalar, const YaziTipleri& yt);

}  // namespace belge
