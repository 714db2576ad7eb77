// SPDX-License-Identifier: GPL-3.0-or-later
// The fonts a Windows installation brings with it: Windows has none of the
// families the windows are set in (ui/main/yazi_tipleri.h), so the
// program makes its own copies known to itself alone at start-up, before
// main (ozel_yazi_tipleri_win32.cpp, linked into the Windows program only).
#pragma once

#include <filesystem>
#include <string>

namespace app {

// The folder the installed tree keeps them in, from the program's folder
// (bin/): share/rudodedi/fonts beside it.
std::filesystem::path ozel_yazi_klasoru(const std::filesystem::path& program_klasoru);

// Makes every .ttf file of the folder usable by this process only (no
// other program sees them, nothing is installed), before Tk creates its
// fonts. Returns what went wrong, for the log, or nothing: a missing folder
// or a file that is no font, each named; the windows then fall back to the
// system's fonts.
std::string ozel_yazi_tiplerini_yukle(const std::filesystem::path& klasor);

}  // namespace app
