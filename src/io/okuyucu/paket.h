// SPDX-License-Identifier: GPL-3.0-or-later
// The table as the .xls reader's child process hands it to the program
// through a pipe. The program reads these bytes as it reads a file: the
// child may have been led astray by the file it read.
#pragma once

#include <string>
#include <string_view>

#include "io/hucre.h"

namespace io::okuyucu {

// "T", the width and the row count, the column names, then for each row its
// number in the sheet (increasing, after the header's 1) and each cell's
// kind and text.
std::string tablo_paketi(const Tablo& t);
// "H" and the reader's text for a failure.
std::string hata_paketi(std::string_view hata);

// What the child wrote, back into `tablo`; a failure, and a packet that
// breaks off or contradicts itself, throw std::runtime_error with the
// user's text.
void paketi_coz(std::string_view gelen, Tablo& tablo);

}  // namespace io::okuyucu
