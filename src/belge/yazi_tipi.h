// SPDX-License-Identifier: GPL-3.0-or-later
// The TrueType fonts the documents are set in: where their files are, which
// characters each has and how wide they are. Plain C++, no display.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace belge {

// The font files the documents embed.
inline constexpr std::string_view GOVDE_DOSYASI = "LiberationSans-Regular.ttf";
inline constexpr std::string_view KALIN_DOSYASI = "LiberationSans-Bold.ttf";
// Characters the body font lacks (the warnings' check mark among them).
inline constexpr std::string_view YEDEK_DOSYASI = "DejaVuSans.ttf";

// The one place a font file is looked for: beside the program (the folder
// "fonts" next to it, then share/rudodedi/fonts above it, where a bundle puts
// them), then the folders of Debian's font packages. Nothing when none has it.
std::optional<std::filesystem::path> yazi_tipi_yolu(std::string_view dosya_adi);

// The program's own folder, which yazi_tipi_yolu searches first.
std::filesystem::path program_klasoru();

class YaziTipiHatasi : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A TrueType font's character map and advance widths, read from its file.
class TtfYaziTipi {
  public:
    // Throws YaziTipiHatasi for a file that cannot be read or is no TrueType
    // font with a Unicode character map.
    explicit TtfYaziTipi(const std::filesystem::path& yol);

    const std::filesystem::path& yol() const { return yol_; }
    // Whether the font has a glyph for c.
    bool var_mi(char32_t c) const { return glif(c) != 0; }
    // c's advance in thousandths of the font size, truncated as the PDF
    // writer does it; 0 for a character the font lacks.
    int genislik(char32_t c) const;
    // Height above and depth below the baseline, thousandths of the size.
    int yukselti() const { return yukselti_; }
    int alcalti() const { return alcalti_; }

  private:
    std::uint16_t glif(char32_t c) const;

    std::filesystem::path yol_;
    std::vector<std::uint16_t> bmp_;  // glyph of every code point below 0x10000
    struct Grup {
        char32_t bas, son;
        std::uint32_t ilk_glif;
    };
    std::vector<Grup> ust_;                  // above the BMP, from a format 12 map
    std::vector<std::int16_t> genislikler_;  // per glyph, thousandths
    int yukselti_ = 0, alcalti_ = 0;
};

}  // namespace belge
