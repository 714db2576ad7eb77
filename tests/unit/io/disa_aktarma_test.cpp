// SPDX-License-Identifier: GPL-3.0-or-later
// The export's copy: exact bytes, permission bits, and the register never
// touched when the destination is the register itself.
#include "io/disa_aktarma.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/dosya.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Exercises the export's file copy on real files in a temporary folder, then the name proposed for
// the export. Each copy test starts from a freshly written register and either compares the
// destination's bytes and mode or passes the destination to refused. That helper checks that the
// register kept its bytes and hands the exception back, so the test can tell a missing file or
// folder from other failures.
class Copy : public ::testing::Test {
  protected:
    // The folder has to exist before the register can be written into it.
    void SetUp() override {
        fs::create_directory(dir.path() / "veri");
        rdtest::write_file(source, content);
    }

    static unsigned mode(const fs::path& p) { return rdtest::mode_of(p); }

    // Expects the copy to fail, the register to stay as it was, and no
    // temporary file to be left behind.
    io::KopyaHatasi refused(const fs::path& to) {
        try {
            io::dosya_kopyala(source, to);
        } catch (const io::KopyaHatasi& e) {
            // One test deletes the register before copying, and then there are no bytes to
            // compare.
            if (fs::exists(source)) {
                EXPECT_EQ(rdtest::read_file(source), content);
            }
            // A copy stopped halfway could leave its working file beside the register,
            // recognisable by this part of its name.
            for (const auto& e2 : fs::directory_iterator(dir.path() / "veri"))
                EXPECT_EQ(e2.path().filename().string().find(".aktariliyor-"), std::string::npos);
            return e;
        }
        // Reached only when nothing was thrown. The failure is recorded, and the placeholder
        // result merely lets the caller run on.
        ADD_FAILURE() << "copy to " << to << " did not fail";
        return io::KopyaHatasi(false, "");
    }

    // Must stay declared before source, whose initialiser calls dir.path(): members are
    // initialised in order of declaration.
    rdtest::TempDir dir;
    fs::path source = dir.path() / "veri" / "rudodedi_kayitlari.csv";
    // CR LF rows, a quoted line break, a byte-order mark: bytes, not text.
    std::string content = std::string("\xEF\xBB\xBFID,Ad\r\n1,\"a\nb\"\r\n2,x\r") + '\0' + "z";
};

TEST_F(Copy, BytesAndPermissionBitsOverAnExistingFile) {
    fs::path to = dir.path() / "kopya.csv";
    // Far longer than the register, so a copy that overwrote without cutting the old file would
    // leave a tail of "e".
    rdtest::write_file(to, std::string(100000, 'e'));
    // Wider than the register's 0640, to show that the copy takes the register's bits rather than
    // keeping those of the file it replaces.
    rdtest::set_mode(to, 0666);
    rdtest::set_mode(source, 0640);
    io::dosya_kopyala(source, to);
    EXPECT_EQ(rdtest::read_file(to), content);
    EXPECT_EQ(mode(to), rdtest::as_kept(0640));

    rdtest::set_mode(source, 0444);  // a read-only register gives a read-only copy
    fs::path ro = dir.path() / "salt_okunur.csv";
    io::dosya_kopyala(source, ro);
    EXPECT_EQ(mode(ro), 0444u);
    EXPECT_EQ(rdtest::read_file(ro), content);
}

TEST_F(Copy, LargeRegisterCopiesExactly) {
    std::string big;
    // About 3.5 MB in total, with multi-byte letters throughout, so a copy made in blocks has to
    // join them without loss.
    for (int i = 0; i < 200000; ++i) big += "satır " + std::to_string(i) + ",ş\r\n";
    rdtest::write_file(source, big);
    io::dosya_kopyala(source, dir.path() / "b.csv");
    EXPECT_EQ(rdtest::read_file(dir.path() / "b.csv"), big);
}

TEST_F(Copy, DestinationThroughALinkWritesTheFileItNames) {
    if (const char* why = rdtest::no_symlinks()) GTEST_SKIP() << why;
    fs::path real = dir.path() / "gercek.csv";
    rdtest::write_file(real, "eski");
    fs::create_symlink(real, dir.path() / "bag.csv");
    io::dosya_kopyala(source, dir.path() / "bag.csv");
    // Replacing the link itself with a new file would also give the right content under this name,
    // but would leave gercek.csv old.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "bag.csv"));
    EXPECT_EQ(rdtest::read_file(real), content);
}

TEST_F(Copy, TheRegisterItselfIsRefusedByAnyPath) {
    // A hard link is a second name for the same file, and resolving the path does not reveal that.
    // Only comparing the files' identity does.
    fs::create_hard_link(source, dir.path() / "sert.csv");
    std::vector<fs::path> same = {
        source,
        dir.path() / "veri" / "." / "rudodedi_kayitlari.csv",
        dir.path() / "veri" / ".." / "veri" / "rudodedi_kayitlari.csv",
        dir.path() / "sert.csv",
    };
    // Symbolic links where the system lets the tests make them.
    if (!rdtest::no_symlinks()) {
        fs::create_symlink(source, dir.path() / "bag.csv");
        fs::create_directory_symlink(dir.path() / "veri", dir.path() / "klasor_bagi");
        same.push_back(dir.path() / "bag.csv");
        // Here the link is in the folder part of the path, while the last component is an ordinary
        // file.
        same.push_back(dir.path() / "klasor_bagi" / "rudodedi_kayitlari.csv");
    }
    for (const fs::path& to : same) {
        io::KopyaHatasi e = refused(to);
        EXPECT_FALSE(e.bulunamadi) << to;
        // The message must name the real reason, since a general write error would also have left
        // the register intact.
        EXPECT_NE(std::string(e.what()).find("aynı dosya"), std::string::npos) << e.what();
    }
}

TEST_F(Copy, MissingRegisterOrFolderIsNotFound) {
    fs::path to = dir.path() / "kopya.csv";
    fs::remove(source);
    io::KopyaHatasi e = refused(to);
    EXPECT_TRUE(e.bulunamadi);
    EXPECT_FALSE(fs::exists(to));  // nothing is created at the destination
    EXPECT_FALSE(fs::exists(source));

    // The register is put back so that the missing destination folder is the only possible cause
    // of the next failure.
    rdtest::write_file(source, content);
    EXPECT_TRUE(refused(dir.path() / "yok" / "kopya.csv").bulunamadi);
}

TEST_F(Copy, OtherFailuresCarryTheReasonInTurkish) {
    fs::path ro = dir.path() / "salt_okunur.csv";
    rdtest::write_file(ro, "eski");
    // Write permission is taken from the file alone; its folder stays writable. The copy must
    // respect that and leave "eski" in place.
    rdtest::set_mode(ro, 0444);
    io::KopyaHatasi e = refused(ro);
    EXPECT_FALSE(e.bulunamadi);
    EXPECT_NE(std::string(e.what()).find(store::sistem_mesaji(platform::kod::izin, ro)),
              std::string::npos)
        << e.what();
    EXPECT_EQ(rdtest::read_file(ro), "eski");

    // A folder already holds the destination's name, which must be reported with the system's text
    // for folders, not as something missing.
    fs::create_directory(dir.path() / "klasor.csv");
    e = refused(dir.path() / "klasor.csv");
    EXPECT_FALSE(e.bulunamadi);
    EXPECT_NE(std::string(e.what()).find(
                  store::sistem_mesaji(platform::kod::klasor, dir.path() / "klasor.csv")),
              std::string::npos)
        << e.what();

    // A destination folder that cannot be written: there is nowhere to put the copy.
    if (!rdtest::read_only_folder_writable()) {
        fs::create_directory(dir.path() / "kilitli");
        rdtest::set_mode(dir.path() / "kilitli", 0555);
        EXPECT_FALSE(refused(dir.path() / "kilitli" / "k.csv").bulunamadi);
    }
}

TEST(ExportName, TodaysDateWithoutSeparators) {
    // Day-month-year is turned round to year-month-day, so 05-03-2024 gives 20240305 and the names
    // sort by date.
    EXPECT_EQ(io::disa_aktarma_dosya_adi("05-03-2024"), "rudodedi_kayitlari_export_20240305.csv");
}

}  // namespace
