// SPDX-License-Identifier: GPL-3.0-or-later
// The packet in which the .xls reader's child process hands its table to the
// program. The program reads it as input from outside: a child that a
// crafted file led astray may send anything, and the program meets a table
// or a failure text, never a loop without end or a date that is no date.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "io/okuyucu/paket.h"

namespace {

using io::Hucre;
using io::Tablo;
using Strings = std::vector<std::string>;

const std::string DAMAGED = ".xls çalışma kitabı okunamadı";

std::string number(std::uint64_t v) { return std::string(reinterpret_cast<const char*>(&v), 8); }
std::string text(std::string_view s) { return number(s.size()) + std::string(s); }
std::string table_head(std::uint64_t width, std::uint64_t rows) {
    return "T" + number(width) + number(rows);
}

Tablo sample() {
    Tablo t;
    t.kolonlar = {"Öğrenci No", "Tarih", "Açıklama"};
    t.satir_ekle();
    t.yazi_koy(0, "1234");
    t.tarih_koy(1, {2024, 3, 5});
    t.yazi_koy(2, "Satır bir\nSatır iki");
    t.satir_ekle(5);  // the third cell missing; rows 3 and 4 were empty
    t.yazi_koy(0, "0456");
    t.tarih_koy(1, {2024, 3, 6, 10, 0, 0});
    return t;
}

// Every cell as its kind and text, a date also as its day.
std::vector<Strings> cells(const Tablo& t) {
    std::vector<Strings> out;
    for (std::size_t r = 0; r < t.satir_sayisi(); ++r) {
        Strings row;
        for (std::size_t k = 0; k < t.genislik(); ++k) {
            const Hucre h = t.hucre(r, k);
            row.push_back(h.tur == Hucre::Tur::yok ? "-"
                          : h.tur == Hucre::Tur::tarih
                              ? "date:" + std::string(h.metin) + "/" + std::to_string(h.yil) + "." +
                                    std::to_string(h.ay) + "." + std::to_string(h.gun)
                              : std::string(h.metin));
        }
        out.push_back(row);
    }
    return out;
}

// The failure's text, or "read" when the packet gave a table.
std::string failure(std::string_view packet) {
    Tablo t;
    try {
        io::okuyucu::paketi_coz(packet, t);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "read";
}

TEST(XlsPacket, ATableAndAFailureReadBackAsTheChildSentThem) {
    const Tablo t = sample();
    Tablo back;
    io::okuyucu::paketi_coz(io::okuyucu::tablo_paketi(t), back);
    EXPECT_EQ(back.kolonlar, t.kolonlar);
    EXPECT_EQ(cells(back),
              (std::vector<Strings>{{"1234", "date:2024-03-05/2024.3.5", "Satır bir\nSatır iki"},
                                    {"0456", "date:2024-03-06 10:00:00/2024.3.6", "-"}}));
    EXPECT_EQ(back.satir_numarasi(0), 2u);
    EXPECT_EQ(back.satir_numarasi(1), 5u);
    EXPECT_EQ(failure(io::okuyucu::hata_paketi("çalışma kitabı parola ile korunuyor")),
              "çalışma kitabı parola ile korunuyor");
}

TEST(XlsPacket, PacketsNoChildWritesAreADamagedWorkbook) {
    const std::string whole = io::okuyucu::tablo_paketi(sample());
    const std::string one_column = table_head(1, 1) + text("Tarih") + number(2);
    struct Case {
        const char* name;
        std::string packet;
    };
    std::vector<Case> cases{
        {"nothing", ""},
        {"a failure without its text", "H"},
        {"a failure whose text ends before it begins", std::string("H\0metin", 7)},
        {"neither table nor failure", "X" + whole.substr(1)},
        // Rows of no columns: a loop over 2^63 of them would never end.
        {"rows without columns", table_head(0, std::uint64_t{1} << 63)},
        {"more columns than bytes", table_head(std::uint64_t{1} << 62, 0) + text("a")},
        {"a text longer than the packet", table_head(1, 0) + number(UINT64_MAX) + "a"},
        {"a cell of no known kind", one_column + "\x03" + text("x")},
        {"a date that is no date", one_column + "\x02" + text("2024-13-05")},
        {"a date with more after it", one_column + "\x02" + text("2024-03-05 10:00:00x")},
        {"an empty date", one_column + "\x02" + text("")},
        // The header is row 1: a data row comes after it.
        {"a row number that is no data row", table_head(1, 1) + text("Tarih") + number(1) + "\0"},
        {"a row number beyond any sheet",
         table_head(1, 1) + text("Tarih") + number(std::uint64_t{1} << 40) + "\0"},
    };
    // Cut off anywhere, however far it got.
    for (std::size_t n = 1; n < whole.size(); ++n) cases.push_back({"cut off", whole.substr(0, n)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (" (" + std::to_string(c.packet.size()) + " bytes)"));
        EXPECT_EQ(failure(c.packet), DAMAGED);
    }
}

}  // namespace
