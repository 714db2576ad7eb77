// SPDX-License-Identifier: GPL-3.0-or-later
// Workbook packages whose zip records contradict one another. The zip
// library finds parts by walking the central directory itself, whatever the
// end record counts, so each of these is refused as a whole: a part the size
// checks did not see could make it allocate as much as the package claims.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "io/ice_aktarma.h"
#include "support/io_test_helpers.h"
#include "support/test_support.h"
#include "support/zip_yazici.h"

namespace {

const std::string DAMAGED = "dosya bir .xlsx çalışma kitabı değil ya da bozuk";
const std::vector<std::vector<std::string>> ROWS{{"Öğrenci No", "Adı Soyadı"}, {"1", "Ali"}};

std::uint32_t get(const std::string& s, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

void put(std::string& s, std::size_t at, int width, std::uint32_t v) {
    for (int i = 0; i < width; ++i)
        s[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// Where the end record, and the central directory record of a part, begin.
std::size_t end_record(const std::string& z) { return z.size() - 22; }
std::size_t directory_record(const std::string& z, const std::string& name) {
    std::size_t pos = get(z, end_record(z) + 16, 4);
    while (z.compare(pos + 46, get(z, pos + 28, 2), name) != 0)
        pos += 46 + get(z, pos + 28, 2) + get(z, pos + 30, 2) + get(z, pos + 32, 2);
    return pos;
}

const std::string SHEET = "xl/worksheets/sheet1.xml";

class WorkbookPackage : public iotest::BuiltModuleTest {
  protected:
    io::OkumaSonucu read(const std::string& bytes) {
        const auto p = dir.path() / "kitap.xlsx";
        rdtest::write_file(p, bytes);
        return io::tablo_oku(p.string(), *modul);
    }

    rdtest::TempDir dir;
};

TEST_F(WorkbookPackage, RecordsThatDisagreeAreADamagedWorkbook) {
    const std::string whole = hostile::kucuk_kitap(ROWS);
    {
        io::OkumaSonucu s = read(whole);
        ASSERT_FALSE(s.basarisiz) << s.hata;
        EXPECT_EQ(s.tablo.kolonlar, ROWS[0]);
    }
    auto counts = [](std::uint32_t on_disk, std::uint32_t total) {
        return [=](std::string& z) {
            put(z, end_record(z) + 8, 2, on_disk);
            put(z, end_record(z) + 10, 2, total);
        };
    };
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
    };
    const Case cases[] = {
        // As fuzzing found it: the parts are all there, the counts say none.
        {"no entries counted", counts(0, 0)},
        {"counts that differ", counts(0x0B00, 0)},
        {"fewer entries counted than there are", counts(1, 1)},
        {"more entries counted than there are", counts(7, 7)},
        {"directory size too small",
         [](std::string& z) { put(z, end_record(z) + 12, 4, get(z, end_record(z) + 12, 4) - 1); }},
        {"a second volume", [](std::string& z) { put(z, end_record(z) + 4, 2, 1); }},
        {"record pointing at another part's header",
         [](std::string& z) { put(z, directory_record(z, SHEET) + 42, 4, 0); }},
        {"local header of another name",
         [](std::string& z) {
             const std::size_t local = get(z, directory_record(z, SHEET) + 42, 4);
             z[local + 30 + SHEET.size() - 5] = '9';
         }},
        {"no local header signature",
         [](std::string& z) { z[get(z, directory_record(z, SHEET) + 42, 4)] = 'X'; }},
        {"packed part running into the directory",
         [](std::string& z) {
             const std::size_t r = directory_record(z, SHEET), local = get(z, r + 42, 4);
             const std::size_t data = local + 30 + get(z, local + 26, 2) + get(z, local + 28, 2);
             put(z, r + 20, 4, get(z, end_record(z) + 16, 4) - data + 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string z = whole;
        c.change(z);
        io::OkumaSonucu s = read(z);
        EXPECT_TRUE(s.basarisiz);
        EXPECT_EQ(s.hata, DAMAGED);
        EXPECT_EQ(s.tablo.genislik(), 0u);
    }
}

// Which of two parts of one name the library would open is its own affair:
// a small one ahead of one that claims a gigabyte must not let the second in.
TEST_F(WorkbookPackage, TwoPartsOfOneNameAreADamagedWorkbook) {
    hostile::ZipYazici z;
    hostile::kitap_bolumleri(z);
    const std::string sheet =
        hostile::SAYFA_BASI + hostile::satir(1, ROWS[0]) + hostile::SAYFA_SONU;
    z.ekle(SHEET, sheet);
    z.ekle(SHEET, hostile::Tekrar{sheet, "", "", 0}, 1u << 30);
    z.ekle("xl/sharedStrings.xml", hostile::METINLER_BASI + "</sst>");
    io::OkumaSonucu s = read(z.bitir());
    EXPECT_TRUE(s.basarisiz);
    EXPECT_EQ(s.hata, DAMAGED);
}

// A part whose bytes do not unpack to what the directory states. As fuzzing
// found it: a workbook part of a few hundred bytes claiming 100 MB, whose
// damaged stream the zip library inflated as far as it went and padded with
// zeros to the size claimed, which a parser then had to walk. Each is
// refused with the part's name before a parser sees it.
TEST_F(WorkbookPackage, PartsThatDoNotUnpackToWhatTheyStateAreDamaged) {
    const std::string part = "xl/workbook.xml";
    const std::string whole = hostile::kucuk_kitap(ROWS);
    auto field = [&](std::size_t offset, int width, auto value) {
        return [=](std::string& z) {
            const std::size_t r = directory_record(z, part);
            put(z, r + offset, width, value(get(z, r + offset, width)));
        };
    };
    const std::size_t UNPACKED = 24, PACKED = 20, CRC = 16, METHOD = 10;
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
    };
    const Case cases[] = {
        {"100 MB stated", field(UNPACKED, 4, [](std::uint32_t) { return 100u << 20; })},
        {"a little more stated", field(UNPACKED, 4, [](std::uint32_t n) { return n + 64; })},
        {"less stated", field(UNPACKED, 4, [](std::uint32_t n) { return n - 10; })},
        {"another checksum", field(CRC, 4, [](std::uint32_t c) { return c ^ 1; })},
        {"stored, yet packed", field(METHOD, 2, [](std::uint32_t) { return 0u; })},
        {"a byte of the stream changed",
         [&](std::string& z) {
             const std::size_t r = directory_record(z, part), local = get(z, r + 42, 4);
             const std::size_t data = local + 30 + get(z, local + 26, 2) + get(z, local + 28, 2);
             z[data + get(z, r + PACKED, 4) / 2] ^= 0x10;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string z = whole;
        c.change(z);
        ASSERT_NE(z, whole);
        io::OkumaSonucu s = read(z);
        EXPECT_TRUE(s.basarisiz);
        EXPECT_EQ(s.hata, "çalışma kitabının '" + part + "' bölümü bozuk");
        EXPECT_EQ(s.tablo.genislik(), 0u);
    }
}

}  // namespace
