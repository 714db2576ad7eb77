// SPDX-License-Identifier: GPL-3.0-or-later
// Registers that no form writes but a hand, another program or a fault can
// leave: a line of 10 MB, 100,000 blank lines, a NUL byte, texts of Tcl and
// format syntax. Each reads as the store promises, and what reads is written
// back byte for byte.
#include <gtest/gtest.h>

#include "store/depo.h"
#include "support/test_support.h"

namespace rdtest {
namespace {

using namespace std::string_literals;

class HostileRegister : public ::testing::Test {
  protected:
    HostileRegister() : data(dir.path() / "veri"), depo(data, boxes) { fs::create_directory(data); }
    // Reads the register, rewrites what it read, and gives the bytes after.
    std::string read_and_rewrite(const store::Okuma& o) {
        EXPECT_TRUE(depo.tum_verileri_yaz(o.kayitlar));
        return read_file(depo.DOSYA_ADI);
    }
    std::string log() { return log_text(); }

    TempDir dir;
    fs::path data;
    RecordingBoxes boxes;
    store::Depo depo;
};

const store::Kayit ROW{"a-1", "7", "Ali", "9-A", "05-03-2024", "KAVGA", "", "", "", "", ""};

TEST_F(HostileRegister, LineOfTenMegabytesInOneFieldFailsTheWholeRead) {
    const std::string content = register_text({ROW}) + "b-2,8," + std::string(10 << 20, 'x') +
                                "\r\n" + store::csv_satiri(ROW);
    write_file(depo.DOSYA_ADI, content);
    store::Okuma o = depo.verileri_oku();
    EXPECT_TRUE(o.basarisiz);
    EXPECT_TRUE(o.kayitlar.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "CSV Okuma Hatası");
    EXPECT_EQ(log().rfind("[CSV OKUMA HATASI] ", 0), 0u);
    EXPECT_NE(log().find("131072"), std::string::npos) << log();
    EXPECT_TRUE(read_file(depo.DOSYA_ADI) == content);  // a read never writes
}

TEST_F(HostileRegister, LineOfTenMegabytesOfShortFieldsReadsAndWritesBack) {
    std::string line = "c-3";
    while (line.size() < (10u << 20)) line += ",ab c";
    const std::string content = register_text({ROW}) + line + "\r\n";
    write_file(depo.DOSYA_ADI, content);
    store::Okuma o = depo.verileri_oku();
    ASSERT_FALSE(o.basarisiz);
    ASSERT_EQ(o.kayitlar.size(), 2u);
    EXPECT_EQ(o.kayitlar[1].size(), (line.size() - 3) / 5 + 1);
    EXPECT_EQ(o.kayitlar[1].back(), "ab c");
    EXPECT_TRUE(read_and_rewrite(o) == content);  // 10 MB: no printout
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(HostileRegister, HundredThousandBlankLinesAreEmptyRecords) {
    std::string content = register_text({ROW});
    for (int i = 0; i < 100000; ++i) content += "\r\n";
    content += store::csv_satiri(ROW);
    write_file(depo.DOSYA_ADI, content);
    store::Okuma o = depo.verileri_oku();
    ASSERT_FALSE(o.basarisiz);
    ASSERT_EQ(o.kayitlar.size(), 100002u);
    EXPECT_TRUE(o.kayitlar[50000].empty());
    EXPECT_EQ(o.kayitlar.back(), ROW);
    EXPECT_TRUE(read_and_rewrite(o) == content);
}

TEST_F(HostileRegister, NulBytesAndScriptSyntaxAreJustText) {
    const store::Kayit odd{"d-4", "%s%n%x", "[exec touch x]", "$env(HOME)", "{",         "\\",
                           "\"",  "a\0b"s,  "`id`",           "$(id)",      "; rm -rf ~"};
    const std::string content = register_text({ROW, odd});
    write_file(depo.DOSYA_ADI, content);
    store::Okuma o = depo.verileri_oku();
    ASSERT_FALSE(o.basarisiz);
    EXPECT_EQ(o.kayitlar, (std::vector<store::Kayit>{ROW, odd}));
    EXPECT_EQ(read_and_rewrite(o), content);
    EXPECT_FALSE(fs::exists("x"));
}

// A failure's text goes into the box and the log as it is, never as a format.
TEST_F(HostileRegister, FormatSyntaxInThePathReachesTheLogAsText) {
    const fs::path odd = dir.path() / "%s%n%x%p [exec touch y] $HOME";
    write_file(odd, "bir dosya, klasör değil");
    store::Depo d(odd, boxes);
    EXPECT_FALSE(d.kayit_ekle_veritabani(new_record("1", "a", "b", "c", "d", "e")));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_NE(boxes.shown[0].message.find(odd.string()), std::string::npos);
    EXPECT_NE(log().find("[DOSYA OLUŞTURMA HATASI] "), std::string::npos);
    EXPECT_NE(log().find(odd.string()), std::string::npos) << log();
    EXPECT_FALSE(fs::exists("y"));
}

}  // namespace
}  // namespace rdtest
