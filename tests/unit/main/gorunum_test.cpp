// SPDX-License-Identifier: GPL-3.0-or-later
// A row's one-line drawing and where a window opens over its owner.
#include <gtest/gtest.h>

#include <string>

#include "ui/main/pencere_yeri.h"
#include "ui/main/tek_satir.h"

namespace {

TEST(TekSatir, EveryLineBreakAndTabBecomesAMarkOtherTextStays) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"düz metin, İÖÇ 😀", "düz metin, İÖÇ 😀"},
        {"a\nb", "a ⏎ b"},
        {"a\r\nb", "a ⏎ b"},  // one break, one mark
        {"a\rb", "a ⏎ b"},
        {"a\n\nb", "a ⏎  ⏎ b"},
        {"a\tb", "a ⇥ b"},
        {"\n", " ⏎ "},
        {"a\vb\fc", "a ⏎ b ⏎ c"},
        {"a\u0085b\u2028c\u2029d", "a ⏎ b ⏎ c ⏎ d"},
        // Neighbours of those characters are left alone, stray bytes too.
        {"\u2027\u202a\u00a0", "\u2027\u202a\u00a0"},
        {"\xC2", "\xC2"},
        {"\xE2\x80", "\xE2\x80"},
        {"son\r", "son ⏎ "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::tek_satir(c.in), c.out) << c.in;
        EXPECT_EQ(ui::tek_satir_degil(c.in), c.in != c.out) << c.in;
    }
}

TEST(PencereYeri, CentredOverTheOwnerAndKeptOnTheScreen) {
    const ui::Cerceve yok{}, wm{4, 28};
    const struct {
        ui::Kutu sahip;
        int en, boy, ekran_en, ekran_boy;
        ui::Cerceve c;
        int x, y;
    } cases[] = {
        // Centred: the frame's corner so that the inside is centred.
        {{100, 50, 1160, 600}, 400, 300, 1920, 1080, yok, 480, 200},
        {{100, 50, 1160, 600}, 400, 300, 1920, 1080, wm, 476, 172},
        // An owner near the edges: the window is pushed back on the screen.
        {{0, 0, 300, 200}, 400, 300, 1366, 768, wm, 0, 0},
        {{1100, 600, 260, 160}, 400, 300, 1366, 768, wm, 1366 - 400 - 8, 768 - 300 - 28 - 4},
        // Larger than the screen: the top-left corner stays in view.
        {{0, 0, 1366, 768}, 1500, 900, 1366, 768, wm, 0, 0},
    };
    for (const auto& c : cases) {
        ui::Kutu k = ui::ortasina(c.sahip, c.en, c.boy, c.ekran_en, c.ekran_boy, c.c);
        EXPECT_EQ(k.x, c.x) << c.sahip.x << "," << c.sahip.y;
        EXPECT_EQ(k.y, c.y) << c.sahip.x << "," << c.sahip.y;
    }
}

}  // namespace
