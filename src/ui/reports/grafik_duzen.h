// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of a bar chart, worked out from measured text sizes so that the
// title, the axis labels and the (possibly turned) category labels all lie
// inside the canvas. Plain arithmetic; the Tk side measures and draws.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

// The count axis: 0 to ymax in steps of adim, both whole numbers.
struct Olcek {
    long ymax;
    long adim;
};
// The smallest step of the form 1, 2, 5 x 10^k that keeps at most
// en_fazla_cizgi tick marks; ymax leaves a step of room above the highest bar.
Olcek tamsayi_olcek(std::size_t en_buyuk, int en_fazla_cizgi);

// A category label as drawn: line breaks and other control characters
// become spaces, so the label stays on one line.
std::string etiket_metni(std::string_view tip);

// The width of a text in pixels, in the font the label is drawn with.
using Olcu = std::function<double(std::string_view)>;

// metin as it is when it fits in en_fazla pixels, else its longest prefix
// (whole characters) followed by an ellipsis that fits.
std::string kisalt(std::string_view metin, double en_fazla, const Olcu& olc);

// How wide a category label may be before it is shortened: a turned label
// may take a bit less than half of the canvas in each direction.
double etiket_siniri(double genislik, double yukseklik, double aci, double etiket_yuksekligi,
                     std::size_t kategori_sayisi);

// The drawing library's own geometry, which the layout must reproduce.
struct CizimSabitleri {
    double cubuk = 0.8;        // bar width, in category units
    double ic_bosluk = 0.2;    // room beside the outer bars
    double cizgi = 3;          // tick length
    double sayi_araligi = 2;   // between a tick and its number
    double dikey_araligi = 2;  // between the numbers and the turned y label
    double baslik_ust = 3;     // the title's top
    double etiket_ust = 2;     // below the axis, above the category labels
};

struct DuzenGirdisi {
    double genislik = 0, yukseklik = 0;       // the canvas
    std::vector<double> etiket_genislikleri;  // measured category labels
    double etiket_yuksekligi = 0;             // line height of their font
    double aci = 0;                           // degrees, counter-clockwise
    double baslik_yuksekligi = 0;             // line height of the title font
    double eksen_yuksekligi = 0;              // line height of the axis texts
    double sayi_genisligi = 0;                // widest tick number
    bool x_etiketi = false;                   // a label under the categories
    // The smallest margins the drawing library accepts.
    double sol_en_az = 0, sag_en_az = 0, ust_en_az = 0, alt_en_az = 0;
    CizimSabitleri sabit;
};

struct Duzen {
    int sol = 0, sag = 0, ust = 0, alt = 0;  // margins around the plot area
};

// Room kept between every text and the canvas's edge.
inline constexpr double KENAR = 4;
// Room between stacked texts (category labels and the x label).
inline constexpr double ARALIK = 4;

// The top and bottom margins depend on the labels only; the left one also
// on the widest tick number, which follows from the plot's height.
Duzen dikey_duzen(const DuzenGirdisi& g);
Duzen duzen_hesapla(const DuzenGirdisi& g);

// Where the category labels reach, relative to their anchor on the axis.
struct Uzanti {
    double sol, sag, alt;
};
Uzanti etiket_uzantisi(double genislik, double yukseklik, double aci);

// The x of category k (1-based) for the margins of d.
double kategori_x(const DuzenGirdisi& g, const Duzen& d, std::size_t k);

}  // namespace reports
