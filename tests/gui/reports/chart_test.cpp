// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "report_helpers.h"

namespace rdtest {
namespace {

using Charts = ReportsTest;

// Only the event type and the three warning fields vary between records, since those are what the
// charts count. The other fields are fixed, and warnings left out are empty.
store::Kayit kayit(std::string tip, std::string u1 = "", std::string u2 = "", std::string u3 = "") {
    return {"id", "12", "Ali",         "9-A",         "05-03-2024", std::move(tip),
            "",   "",   std::move(u1), std::move(u2), std::move(u3)};
}

// Long enough that its axis label must be shortened, and full of multi-byte letters, so byte
// lengths and letter counts differ.
const std::string UZUN =
    "Öğrencinin teneffüste kantinde yaşadığı ve sonradan büyüyen bir tartışma "
    "sonrasında okul yönetimine yapılan şikâyet";

// A snapshot of the canvas items as they were when read. After a resize the chart has to be read
// again, as the old items keep their old coordinates.
struct Chart {
    std::string top, canvas;
    std::vector<Item> items;
};

// Also checks that the canvas is the one and only thing packed in the window, so no toolbar or
// second chart can slip in unnoticed.
Chart read_chart(ReportsTest& t, const std::string& top) {
    Chart c{top, top + ".tuval", {}};
    EXPECT_EQ(t.list({"pack", "slaves", top}), std::vector<std::string>{c.canvas});
    c.items = canvas_items(c.canvas);
    return c;
}

// Every text of the chart lies inside its canvas.
void texts_inside(ReportsTest& t, const Chart& c) {
    // The size is asked for now, while the items come from the snapshot, so call this before the
    // window is resized again.
    double w = std::stod(t.call({"winfo", "width", c.canvas}));
    double h = std::stod(t.call({"winfo", "height", c.canvas}));
    int texts = 0;
    for (const auto& it : c.items) {
        if (it.type != "text") continue;
        ++texts;
        EXPECT_GE(it.left(), 0) << it.text;
        EXPECT_GE(it.top(), 0) << it.text;
        EXPECT_LE(it.right(), w) << it.text;
        EXPECT_LE(it.bottom(), h) << it.text;
    }
    // Without this a chart with no text at all would pass, as the loop would check nothing.
    EXPECT_GT(texts, 0);
}

// The bars left to right: their fill and their height in pixels.
std::vector<Item> bars(const Chart& c) { return tagged(c.items, "data", "rectangle"); }
// A rectangle's coords are x1, y1, x2, y2. The absolute difference gives the height whichever
// corner comes first.
double height(const Item& bar) { return std::abs(bar.coords[3] - bar.coords[1]); }

std::vector<std::string> label_texts(const Chart& c) {
    std::vector<std::string> out;
    for (const auto& it : tagged(c.items, "xaxis", "text")) out.push_back(it.text);
    return out;
}

// Pixels per unit of count, from the ticks "0" and "1".
double unit(const Chart& c) {
    // If either tick is missing the result stays NaN, and every comparison made with it then fails
    // instead of passing by chance. Canvas y grows downwards, so "0" has the larger y and the
    // difference is positive.
    double y0 = NAN, y1 = NAN;
    for (const auto& it : tagged(c.items, "label", "text")) {
        if (it.text == "0") y0 = it.coords[1];
        if (it.text == "1") y1 = it.coords[1];
    }
    return y0 - y1;
}

// The reference points into the chart's own items, so the chart must outlive it. With several
// matches the check fails but the first is returned; with none, at(0) throws and ends the test.
const Item& only(const Chart& c, std::string_view tag) {
    std::vector<const Item*> found;
    for (const auto& it : c.items)
        if (it.has(tag) && it.type == "text") found.push_back(&it);
    EXPECT_EQ(found.size(), 1u) << tag;
    return *found.at(0);
}

// Tk converts inches by the display's own scaling, so expected sizes hold at whatever resolution
// the test runs. The fractional result is rounded to whole pixels, as window sizes are.
int inches(ReportsTest& t, const std::string& w, double n) {
    return static_cast<int>(
        std::lround(std::stod(t.call({"winfo", "fpixels", w, std::to_string(n) + "i"}))));
}

TEST_F(Charts, EventTypesInFileOrderWithTurnedLabelsAllInside) {
    // Seven records give four bars. The type with spaces around it counts with the two plain ones,
    // making 3; the empty type gets a bar of its own; the last record stops before the type field
    // and is not counted. In order of first appearance that is 1, 3, 1, 1.
    open({kayit("GEÇ GELME"),
          kayit("KILIK-KIYAFET"),
          kayit(" KILIK-KIYAFET "),
          kayit(""),
          kayit(UZUN),
          kayit("KILIK-KIYAFET"),
          {"kisa", "1", "2", "3", "4"}});
    std::string top = opens_one([&] { pencere->komutlar.grafik_olay_tipi(); });
    EXPECT_EQ(call({"wm", "title", top}), "Olay Tipi Dağılımı (Grafik)");
    // No window holds the grab, so the main window stays usable while a chart is open.
    EXPECT_EQ(call({"grab", "current"}), "");
    Chart c = read_chart(*this, top);
    EXPECT_EQ(call({"winfo", "width", c.canvas}), std::to_string(inches(*this, top, 6)));
    EXPECT_EQ(call({"winfo", "height", c.canvas}), std::to_string(inches(*this, top, 4)));
    EXPECT_EQ(call({"pack", "info", c.canvas}).find("-expand 1 -fill both") != std::string::npos,
              true);

    std::vector<Item> b = bars(c);
    ASSERT_EQ(b.size(), 4u);
    const double birim = unit(c);
    // The heights below are compared within 1.5 pixels, which tells one count from the next only
    // if a count is many pixels tall.
    ASSERT_GT(birim, 10);
    const double beklenen[] = {1, 3, 1, 1};
    for (std::size_t i = 0; i < b.size(); ++i) {
        EXPECT_EQ(b[i].fill, "skyblue");
        EXPECT_NEAR(height(b[i]), beklenen[i] * birim, 1.5) << i;
    }

    std::vector<std::string> etiketler = label_texts(c);
    ASSERT_EQ(etiketler.size(), 4u);
    EXPECT_EQ(etiketler[0], "GEÇ GELME");
    EXPECT_EQ(etiketler[1], "KILIK-KIYAFET");
    EXPECT_EQ(etiketler[2], "(boş)");  // the empty type, named
    // The long type is shortened to fit, keeping its start.
    ASSERT_GT(etiketler[3].size(), 20u);
    // The ellipsis takes three bytes in UTF-8, so cutting three bytes leaves the kept text, which
    // must be a prefix of the full type.
    EXPECT_EQ(UZUN.rfind(etiketler[3].substr(0, etiketler[3].size() - 3), 0), 0u);
    EXPECT_EQ(etiketler[3].substr(etiketler[3].size() - 3), "\u2026");
    for (const auto& it : tagged(c.items, "xaxis", "text")) EXPECT_EQ(it.angle, 30);

    EXPECT_EQ(only(c, "title").text, "Olay Tipi Dağılımı");
    EXPECT_EQ(only(c, "vtext").text, "Adet");
    EXPECT_EQ(only(c, "vtext").angle, 90);
    const Item& x = only(c, "xtext");
    EXPECT_EQ(x.text, "Olay Tipi");
    for (const auto& it : tagged(c.items, "xaxis", "text")) EXPECT_GE(x.top(), it.bottom());
    // The title stays above the plot's top number.
    for (const auto& it : tagged(c.items, "label", "text"))
        EXPECT_GE(it.top(), only(c, "title").bottom());
    texts_inside(*this, c);
}

TEST_F(Charts, CountAxisHasWholeNumbersOnly) {
    // Each round has n equal records and one of another type, so the tallest bar is n. At 55 the
    // axis must still reach 55 with no more than 12 numbers, so it cannot number every count.
    for (std::size_t n : {1u, 2u, 3u, 7u, 13u, 55u}) {
        std::vector<store::Kayit> rows(n, kayit("GEÇ GELME"));
        rows.push_back(kayit("DİĞER"));
        open(rows);
        std::string top = opens_one([&] { pencere->komutlar.grafik_olay_tipi(); });
        Chart c = read_chart(*this, top);
        std::vector<Item> sayilar = tagged(c.items, "label", "text");
        ASSERT_GE(sayilar.size(), 2u);
        double en_buyuk = 0;
        for (const auto& it : sayilar) {
            // Digits alone are accepted, which rules out fractions such as "0.5" as well as signs
            // and exponents.
            EXPECT_TRUE(!it.text.empty() &&
                        std::all_of(it.text.begin(), it.text.end(),
                                    [](char ch) { return ch >= '0' && ch <= '9'; }))
                << it.text;
            en_buyuk = std::max(en_buyuk, std::stod(it.text));
        }
        EXPECT_GE(en_buyuk, static_cast<double>(n)) << n;
        EXPECT_LE(sayilar.size(), 12u);
        texts_inside(*this, c);
        // Ends this round so that the next open starts afresh. The framework runs TearDown once
        // more after the last round, so it must bear being called twice in a row.
        TearDown();
    }
}

TEST_F(Charts, RedrawsToFillTheWindowWhenResized) {
    open({kayit("GEÇ GELME"), kayit(UZUN), kayit("KILIK-KIYAFET"), kayit("KILIK-KIYAFET")});
    std::string top = opens_one([&] { pencere->komutlar.grafik_olay_tipi(); });
    Chart once = read_chart(*this, top);
    // The third coordinate is the x of the axis line's second point, used to see how far the plot
    // reaches.
    double eksen_once = tagged(once.items, "xaxis", "line").at(0).coords[2];

    call({"wm", "geometry", top, "1000x700"});
    settle();
    Chart sonra = read_chart(*this, top);
    EXPECT_EQ(call({"winfo", "width", sonra.canvas}), "1000");
    EXPECT_EQ(call({"winfo", "height", sonra.canvas}), "700");
    double eksen_sonra = tagged(sonra.items, "xaxis", "line").at(0).coords[2];
    EXPECT_GT(eksen_sonra, eksen_once + 300);
    EXPECT_EQ(bars(sonra).size(), 3u);
    // The third bar is the type counted twice. At 96 pixels an inch the canvas grows from 384 to
    // 700 pixels high, about 1.8 times, so a factor of 1.5 leaves room for margins that do not
    // grow.
    EXPECT_GT(height(bars(sonra)[2]), height(bars(once)[2]) * 1.5);
    EXPECT_EQ(label_texts(sonra).size(), 3u);
    texts_inside(*this, sonra);

    // Down to the smallest size the window allows.
    call({"wm", "geometry", top, "10x10"});
    settle();
    Chart kucuk = read_chart(*this, top);
    // The exact minimum is not fixed here; it only has to be narrower than the six inches the
    // chart opens with.
    EXPECT_LT(std::stoi(call({"winfo", "width", kucuk.canvas})), inches(*this, top, 6));
    EXPECT_EQ(bars(kucuk).size(), 3u);
    texts_inside(*this, kucuk);
}

TEST_F(Charts, WarningCountsThreeOrangeBarsFlatLabels) {
    // Nine fields: the record ends right after its first warning.
    store::Kayit dokuz{"id", "1", "a", "b", "05-03-2024", "X", "", "", "1"};
    open({kayit("X", "1", "1", "1"),
          kayit("X", "1", "", ""),
          kayit("X", " 1", "1.0", "evet"),
          kayit("X", "", "1", ""),
          dokuz,
          {"id", "1", "a", "b", "05-03-2024", "X", "", ""}});
    std::string top = opens_one([&] { pencere->komutlar.grafik_uyari_sayisi(); });
    EXPECT_EQ(call({"wm", "title", top}), "Uyarı Sayısı Dağılımı (Grafik)");
    Chart c = read_chart(*this, top);
    EXPECT_EQ(call({"winfo", "width", c.canvas}), std::to_string(inches(*this, top, 5)));
    EXPECT_EQ(call({"winfo", "height", c.canvas}), std::to_string(inches(*this, top, 3)));
    std::vector<Item> b = bars(c);
    ASSERT_EQ(b.size(), 3u);
    const double birim = unit(c);
    // In the second field the first and fourth records count but "1.0" does not, giving 2. In the
    // third only the first record counts, as "evet" does not, giving 1.
    const double beklenen[] = {3, 2, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(b[i].fill, "orange");
        EXPECT_NEAR(height(b[i]), beklenen[i] * birim, 1.5) << i;
    }
    EXPECT_EQ(label_texts(c), (std::vector<std::string>{"1. Uyarı", "2. Uyarı", "3. Uyarı"}));
    for (const auto& it : tagged(c.items, "xaxis", "text")) EXPECT_EQ(it.angle, 0);
    EXPECT_EQ(only(c, "title").text, "Uyarı Sayısı Dağılımı");
    EXPECT_EQ(only(c, "vtext").text, "Adet");
    for (const auto& it : c.items) EXPECT_FALSE(it.has("xtext"));
    texts_inside(*this, c);
}

TEST_F(Charts, NothingCountedNoEventChartAndZeroWarningBars) {
    // One record ends before the event type and the other has no fields, so there is nothing to
    // count. The event chart then opens no window, while the warning chart still shows its three
    // bars at height zero.
    open({{"id", "1", "a", "b", "05-03-2024"}, {}});
    EXPECT_TRUE(opened_by([&] { pencere->komutlar.grafik_olay_tipi(); }).empty());
    std::string top = opens_one([&] { pencere->komutlar.grafik_uyari_sayisi(); });
    Chart c = read_chart(*this, top);
    std::vector<Item> b = bars(c);
    ASSERT_EQ(b.size(), 3u);
    for (const auto& bar : b) EXPECT_EQ(height(bar), 0);
    texts_inside(*this, c);

    // No file at all, and a file that cannot be read, behave the same.
    fs::remove(depo->DOSYA_ADI);
    EXPECT_TRUE(opened_by([&] { pencere->komutlar.grafik_olay_tipi(); }).empty());
    // A missing file is treated as an empty register, without a message.
    EXPECT_TRUE(boxes.shown.empty());
    // The byte 0xff never occurs in valid UTF-8. The good record before it is not counted either,
    // as the zero bars below show.
    write_file(depo->DOSYA_ADI, register_text({kayit("X", "1")}) + "\xff\r\n");
    EXPECT_TRUE(opened_by([&] { pencere->komutlar.grafik_olay_tipi(); }).empty());
    std::string ikinci = opens_one([&] { pencere->komutlar.grafik_uyari_sayisi(); });
    for (const auto& bar : bars(read_chart(*this, ikinci))) EXPECT_EQ(height(bar), 0);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].title, "CSV Okuma Hatası");
}

TEST_F(Charts, EachOpeningIsItsOwnWindowAndForgetsItsStateWhenClosed) {
    open({kayit("GEÇ GELME", "1")});
    std::string bir = opens_one([&] { pencere->komutlar.grafik_olay_tipi(); });
    // The report window's button gives the same chart.
    std::string rapor = opens_one([&] { invoke(".filtre.rapor"); });
    std::string iki = opens_one([&] { invoke(rapor + ".rapor_cercevesi.btn_frame.olay_tipi"); });
    EXPECT_NE(bir, iki);
    EXPECT_EQ(label_texts(read_chart(*this, bir)), label_texts(read_chart(*this, iki)));

    std::string tuval = bir + ".tuval";
    // Proves that the name pattern matches while the chart is open; otherwise finding nothing
    // after closing would mean little.
    EXPECT_FALSE(list({"array", "names", "::Plotchart::scaling", "*" + tuval + ",*"}).empty());
    // A resize still pending when the window closes must not fire later.
    call({"wm", "geometry", bir, "900x700"});
    // Only idle callbacks run here, so timers and queued events are left waiting when the window
    // is destroyed. The settle after that gives them the chance to fire.
    call({"update", "idletasks"});
    call({"destroy", bir});
    settle();
    for (const char* a : {"::Plotchart::scaling", "::Plotchart::config", "::Plotchart::data_series",
                          "::Plotchart::settings"})
        EXPECT_TRUE(list({"array", "names", a, "*" + tuval + ",*"}).empty()) << a;

    // Closing the first chart must leave the second one's state alone, so it still redraws to a
    // new size.
    call({"wm", "geometry", iki, "800x500"});
    settle();
    EXPECT_EQ(call({"winfo", "width", iki + ".tuval"}), "800");
    texts_inside(*this, read_chart(*this, iki));
}

}  // namespace
}  // namespace rdtest
