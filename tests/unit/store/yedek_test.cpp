// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/yedek.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>

#include "platform/dosya.h"
#include "store/depo.h"
#include "store/dosya.h"
#include "support/test_support.h"

namespace rdtest {
namespace {

namespace fs = std::filesystem;

std::tm at(int y, int mo, int d, int h = 10, int mi = 0, int s = 0) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return t;
}

platform::Durum stat_of(const fs::path& p) {
    platform::Durum st;
    (void)platform::durum(p, st);
    return st;
}

class Backups : public ::testing::Test {
  protected:
    Backups()
        : data(dir.path() / "KUVRA Rudodedi"), depo((fs::create_directory(data), data), boxes) {
        depo.yedek.saat = [this] { return now; };
    }
    fs::path folder() const { return data / "yedekler"; }
    fs::path backup(const std::string& stamp) const {
        return folder() / ("rudodedi_kayitlari-" + stamp + ".csv");
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        if (fs::exists(folder()))
            for (const auto& e : fs::directory_iterator(folder()))
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string log() { return log_text(); }

    TempDir dir;
    RecordingBoxes boxes;
    fs::path data;
    store::Depo depo;
    std::tm now = at(2024, 3, 5, 9, 30, 0);
};

// The daily backup holds the register as the day found it, byte for byte,
// whichever change came first; a bulk change also keeps its own.
TEST_F(Backups, EachKindOfChangeKeepsTheRegisterAsItWas) {
    // Not as the program writes it: a hand-edited file with an open last row.
    const std::string original = "ID,x\n1,Ali,\"a\r\nb\"\r\n\r\n2,Ğ\xc3\x9c";
    write_file(depo.DOSYA_ADI, original);
    set_mode(depo.DOSYA_ADI, 0640);
    const std::uint64_t old_inode = stat_of(depo.DOSYA_ADI).inode;

    // Every record deleted at once: the day's backup and one of its own.
    ASSERT_TRUE(depo.tum_verileri_yaz({}, store::Degisiklik::toplu));
    EXPECT_EQ(read_file(depo.DOSYA_ADI), store::baslik_satiri());
    EXPECT_EQ(names(), (std::vector<std::string>{"rudodedi_kayitlari-2024-03-05-093000.csv",
                                                 "rudodedi_kayitlari-2024-03-05.csv"}));
    EXPECT_EQ(read_file(backup("2024-03-05")), original);
    EXPECT_EQ(read_file(backup("2024-03-05-093000")), original);
    // Kept by a link to the old file, not a copy; its mode and the folder's follow the register.
    EXPECT_EQ(stat_of(backup("2024-03-05")).inode, old_inode);
    EXPECT_EQ(stat_of(backup("2024-03-05")).izinler, as_kept(0640));
    EXPECT_EQ(stat_of(folder()).izinler, as_kept(0750, true));

    // An import later that day: its own backup, the day's stays the first state.
    now = at(2024, 3, 5, 11, 0, 7);
    const std::string emptied = read_file(depo.DOSYA_ADI);
    depo.satirlari_ekle("a,1\r\nb,2\r\n");
    const std::string imported = emptied + "a,1\r\nb,2\r\n";
    EXPECT_EQ(read_file(depo.DOSYA_ADI), imported);
    EXPECT_EQ(read_file(backup("2024-03-05-110007")), emptied);
    EXPECT_EQ(read_file(backup("2024-03-05")), original);

    // The day's backup does not start with the header row: it might be a
    // file planted under its name, so the import's change kept the day's
    // state under another name as well.
    EXPECT_EQ(read_file(backup("2024-03-05-2")), emptied);

    // An edit and a new record that day add nothing; the next day's first change does.
    now = at(2024, 3, 5, 23, 59, 59);
    ASSERT_TRUE(depo.tum_verileri_yaz({{"a", "changed"}, {"b", "2"}}));
    const std::string edited = read_file(depo.DOSYA_ADI);
    ASSERT_TRUE(depo.kayit_ekle_veritabani(new_record("3", "Cem", "", "", "", "")));
    EXPECT_EQ(names().size(), 4u);
    now = at(2024, 3, 6, 0, 0, 1);
    const std::string before_next_day = read_file(depo.DOSYA_ADI);
    ASSERT_TRUE(depo.tum_verileri_yaz({{"a", "again"}}));
    ASSERT_TRUE(depo.tum_verileri_yaz({{"a", "and again"}}));
    EXPECT_EQ(read_file(backup("2024-03-06")), before_next_day);
    EXPECT_NE(before_next_day, edited);  // the new record was in it
    EXPECT_EQ(names().size(), 5u);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(log(), "");
}

TEST_F(Backups, NewRecordAsTheFirstChangeOfTheDay) {
    const std::string original = register_text({{"1", "Ali"}});
    write_file(depo.DOSYA_ADI, original);
    ASSERT_TRUE(depo.kayit_ekle_veritabani(new_record("2", "Veli", "", "", "", "")));
    EXPECT_EQ(names(), (std::vector<std::string>{"rudodedi_kayitlari-2024-03-05.csv"}));
    EXPECT_EQ(read_file(backup("2024-03-05")), original);
}

TEST_F(Backups, NothingToKeepWhenThereWasNoRegister) {
    ASSERT_TRUE(depo.tum_verileri_yaz({{"1"}}));
    EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(Backups, SameSecondGetsANumberAndNothingIsOverwritten) {
    write_file(depo.DOSYA_ADI, register_text({}));
    fs::create_directory(folder());
    write_file(backup("2024-03-05-093000-2"), "someone else's");
    std::vector<std::string> states;
    for (int i = 0; i < 3; ++i) {
        states.push_back(read_file(depo.DOSYA_ADI));
        depo.satirlari_ekle("r" + std::to_string(i) + "\r\n");
    }
    EXPECT_EQ(read_file(backup("2024-03-05-093000")), states[0]);
    EXPECT_EQ(read_file(backup("2024-03-05-093000-2")), "someone else's");
    EXPECT_EQ(read_file(backup("2024-03-05-093000-3")), states[1]);
    EXPECT_EQ(read_file(backup("2024-03-05-093000-4")), states[2]);
    // A day's backup already there is the one the day keeps.
    EXPECT_EQ(read_file(backup("2024-03-05")), states[0]);
    ASSERT_TRUE(depo.tum_verileri_yaz({}));
    EXPECT_EQ(read_file(backup("2024-03-05")), states[0]);
}

TEST_F(Backups, TheOldestBeyondThirtyDailyAndTwentyOthersGo) {
    write_file(depo.DOSYA_ADI, register_text({}));
    fs::create_directory(folder());
    for (int d = 1; d <= 30; ++d) {  // 30 daily backups, all older than today's
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "2024-%02d-%02d", 1 + d / 28, 1 + d % 28);
        write_file(backup(stamp), "day");
    }
    // 20 others, the same second numbered: -10 is newer than -9.
    for (int n = 1; n <= 19; ++n)
        write_file(backup("2024-03-01-120000" + (n == 1 ? std::string() : "-" + std::to_string(n))),
                   "bulk");
    write_file(backup("2023-12-31-235959"), "oldest bulk");
    // Not backups: left alone.
    for (const char* other : {"notlar.txt", "rudodedi_kayitlari-2000-01-01.csv.bak",
                              "rudodedi_kayitlari-2000-01-01-1.csv", "rudodedi_kayitlari.csv"})
        write_file(folder() / other, "keep");

    EXPECT_EQ(depo.yedek.gunluk_yedekler().size(), 30u);
    EXPECT_EQ(depo.yedek.toplu_yedekler().size(), 20u);
    depo.satirlari_ekle("x\r\n");  // the 31st daily and the 21st other
    std::vector<std::string> daily = depo.yedek.gunluk_yedekler();
    std::vector<std::string> bulk = depo.yedek.toplu_yedekler();
    ASSERT_EQ(daily.size(), 30u);
    ASSERT_EQ(bulk.size(), 20u);
    EXPECT_FALSE(fs::exists(backup("2024-01-02")));  // the oldest daily
    EXPECT_EQ(daily.front(), "rudodedi_kayitlari-2024-01-03.csv");
    EXPECT_EQ(daily.back(), "rudodedi_kayitlari-2024-03-05.csv");
    EXPECT_FALSE(fs::exists(backup("2023-12-31-235959")));  // the oldest other
    EXPECT_EQ(bulk.front(), "rudodedi_kayitlari-2024-03-01-120000.csv");
    EXPECT_EQ(bulk[bulk.size() - 2], "rudodedi_kayitlari-2024-03-01-120000-19.csv");
    EXPECT_EQ(bulk.back(), "rudodedi_kayitlari-2024-03-05-093000.csv");
    for (const char* other : {"notlar.txt", "rudodedi_kayitlari-2000-01-01.csv.bak",
                              "rudodedi_kayitlari-2000-01-01-1.csv", "rudodedi_kayitlari.csv"})
        EXPECT_TRUE(fs::exists(folder() / other)) << other;

    // Pruned after every successful write, also when it made no backup.
    write_file(backup("2000-01-01"), "older still");
    ASSERT_TRUE(depo.tum_verileri_yaz({}));
    EXPECT_FALSE(fs::exists(backup("2000-01-01")));
    EXPECT_EQ(depo.yedek.gunluk_yedekler().size(), 30u);
}

// A backup that cannot be made never stops the change: every failure is
// logged under its own tag, and the user is warned once per start.
TEST_F(Backups, FailureIsLoggedOncePerStartAndTheChangeGoesOn) {
    write_file(depo.DOSYA_ADI, register_text({{"1"}}));
    fs::create_directory(folder());
    {
        Unwritable ro(folder());
        if (!ro.ok()) GTEST_SKIP() << "cannot make a folder unwritable here";
        ASSERT_TRUE(depo.tum_verileri_yaz({{"2"}}, store::Degisiklik::toplu));
        depo.satirlari_ekle("3\r\n");
        ASSERT_TRUE(depo.kayit_ekle_veritabani(new_record("4", "", "", "", "", "")));
        now = at(2024, 3, 6);
        ASSERT_TRUE(depo.tum_verileri_yaz({{"5"}}));
        EXPECT_EQ(depo.verileri_oku().kayitlar, (std::vector<store::Kayit>{{"5"}}));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, "Yedek Alınamadı");
        EXPECT_EQ(boxes.shown[0].message.rfind(
                      "Yedek alınamadı: " + store::sistem_mesaji(platform::kod::izin, folder()), 0),
                  0u)
            << boxes.shown[0].message;
        std::string l = log();
        const std::string tag = "[YEDEK HATASI] ";
        std::istringstream lines(l);
        int n = 0;
        for (std::string line; std::getline(lines, line); ++n)
            EXPECT_EQ(line.substr(0, tag.size()), tag) << line;
        EXPECT_EQ(n, 6);  // every backup the four writes wanted
        EXPECT_TRUE(names().empty());

        // The next start tells it again.
        store::Depo next(data, boxes);
        ASSERT_TRUE(next.tum_verileri_yaz({{"6"}}));
        EXPECT_EQ(log().substr(l.size(), tag.size()), tag);
        EXPECT_EQ(boxes.shown.size(), 2u);
    }
}

TEST_F(Backups, AFileInPlaceOfTheFolder) {
    write_file(depo.DOSYA_ADI, register_text({{"1"}}));
    write_file(folder(), "not a folder");
    ASSERT_TRUE(depo.tum_verileri_yaz({}, store::Degisiklik::toplu));
    EXPECT_EQ(read_file(depo.DOSYA_ADI), store::baslik_satiri());
    EXPECT_EQ(read_file(folder()), "not a folder");
    EXPECT_EQ(log(),
              "[YEDEK HATASI] " +
                  store::sistem_mesaji(platform::kod::klasor_degil, backup("2024-03-05")) +
                  "\n[YEDEK HATASI] " +
                  store::sistem_mesaji(platform::kod::klasor_degil, backup("2024-03-05-093000")) +
                  "\n");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Yedek Alınamadı");
}

// A write that fails leaves no backup behind: none may share its file with
// the register it did not replace.
TEST_F(Backups, AFailedWriteLeavesNoBackup) {
    const std::string original = register_text({{"1"}});
    write_file(depo.DOSYA_ADI, original);
    set_mode(depo.DOSYA_ADI, 0444);
    EXPECT_FALSE(depo.tum_verileri_yaz({}, store::Degisiklik::toplu));
    EXPECT_FALSE(fs::exists(folder()));

    // Failing at the rename itself, after the backups were made.
    set_mode(depo.DOSYA_ADI, 0644);
    depo.yedek.degistirmeden_once(depo.DOSYA_ADI, store::Degisiklik::toplu);
    EXPECT_EQ(names().size(), 2u);
    depo.yedek.yazilamadi();
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(read_file(depo.DOSYA_ADI), original);
}

// Through a symbolic link the file it names is kept.
TEST_F(Backups, RegisterBehindASymbolicLink) {
    if (const char* why = no_symlinks()) GTEST_SKIP() << why;
    const std::string original = register_text({{"1"}});
    fs::path target = dir.path() / "hedef.csv";
    write_file(target, original);
    fs::create_symlink(target, depo.DOSYA_ADI);
    ASSERT_TRUE(depo.tum_verileri_yaz({{"2"}}));
    EXPECT_TRUE(fs::is_symlink(depo.DOSYA_ADI));
    EXPECT_FALSE(fs::is_symlink(backup("2024-03-05")));
    EXPECT_EQ(read_file(backup("2024-03-05")), original);
}

// Where the folder is on another file system a link cannot be made: the
// backup is a copy, put in place whole.
TEST_F(Backups, CopiedWhereALinkIsNotPossible) {
    if (const char* why = no_symlinks()) GTEST_SKIP() << why;
    fs::path elsewhere = fs::path("/dev/shm") / dir.path().filename();
    std::error_code ec;
    if (!fs::create_directory(elsewhere, ec) || stat_of(elsewhere).aygit == stat_of(data).aygit)
        GTEST_SKIP() << "no second file system at /dev/shm";
    struct Remove {
        fs::path p;
        ~Remove() {
            std::error_code e;
            fs::remove_all(p, e);
        }
    } remove{elsewhere};
    fs::create_directory_symlink(elsewhere, folder());

    const std::string original = register_text({{"1", "Ali"}, {"2", "Ğ"}});
    write_file(depo.DOSYA_ADI, original);
    set_mode(depo.DOSYA_ADI, 0604);
    ASSERT_TRUE(depo.tum_verileri_yaz({}, store::Degisiklik::toplu));
    EXPECT_EQ(read_file(backup("2024-03-05")), original);
    EXPECT_EQ(read_file(backup("2024-03-05-093000")), original);
    EXPECT_EQ(stat_of(backup("2024-03-05")).izinler, as_kept(0604));
    EXPECT_EQ(names().size(), 2u);  // no temporary left
    EXPECT_EQ(log(), "");
}

TEST_F(Backups, StartUpRemovesHalfMadeCopiesOnly) {
    fs::create_directory(folder());
    fs::path half = folder() / (store::gecici_onek(backup("2024-03-05")) + "Ab12Cd");
    write_file(half, "half");
    write_file(backup("2024-03-04"), "whole");
    write_file(folder() / ".gizli", "keep");
    depo.yarim_kalanlari_temizle();
    EXPECT_EQ(names(), (std::vector<std::string>{".gizli", "rudodedi_kayitlari-2024-03-04.csv"}));
}

// Killed after the backup's link, before the rename: the next start gives the
// backup a file of its own, so that copying another backup over the register
// leaves it as it is.
TEST_F(Backups, StartUpPartsABackupFromTheRegister) {
    const std::string original = register_text({{"1", "Ali"}});
    write_file(depo.DOSYA_ADI, original);
    set_mode(depo.DOSYA_ADI, 0640);
    fs::create_directory(folder());
    fs::create_hard_link(depo.DOSYA_ADI, backup("2024-03-05"));
    fs::create_hard_link(depo.DOSYA_ADI, backup("2024-03-05-093000"));
    fs::path elsewhere = dir.path() / "baska-ad.csv";  // a link of the user's own stays
    fs::create_hard_link(depo.DOSYA_ADI, elsewhere);
    const std::uint64_t inode = stat_of(depo.DOSYA_ADI).inode;

    store::Depo next(data, boxes);
    next.yarim_kalanlari_temizle();
    EXPECT_EQ(stat_of(depo.DOSYA_ADI).inode, inode);
    EXPECT_EQ(stat_of(elsewhere).inode, inode);
    for (const char* stamp : {"2024-03-05", "2024-03-05-093000"}) {
        EXPECT_NE(stat_of(backup(stamp)).inode, inode) << stamp;
        EXPECT_EQ(read_file(backup(stamp)), original) << stamp;
        EXPECT_EQ(stat_of(backup(stamp)).izinler, as_kept(0640)) << stamp;
    }
    EXPECT_EQ(names().size(), 2u);
    write_file(depo.DOSYA_ADI, "restored by hand");
    EXPECT_EQ(read_file(backup("2024-03-05")), original);
}

}  // namespace
}  // namespace rdtest

namespace rdtest {
namespace {

// A clock set back a year finds every backup "in the future": they are kept
// and not counted, and the backup just made is never the one pruned. Set
// ahead a year, the backups then in the past are pruned to the limits, the
// new one kept. That the clock looks wrong is logged once.
TEST_F(Backups, AClockSetBackOrAheadCannotUndoTheBackups) {
    write_file(depo.DOSYA_ADI, register_text({{"1"}}));
    for (int d = 0; d < 40; ++d) {
        now = at(2024, 3, 1 + d);
        ASSERT_TRUE(depo.kayit_ekle_veritabani(new_record("a", "", "", "", "", "")));
        depo.satirlari_ekle("b\r\n");
    }
    ASSERT_EQ(depo.yedek.gunluk_yedekler().size(), 30u);
    ASSERT_EQ(depo.yedek.toplu_yedekler().size(), 20u);
    EXPECT_EQ(log(), "");

    now = at(2023, 3, 1);  // a year back
    for (int d = 0; d < 3; ++d) {
        now.tm_mday = 1 + d;
        const std::string before = read_file(depo.DOSYA_ADI);
        ASSERT_TRUE(depo.kayit_ekle_veritabani(new_record("c", "", "", "", "", "")));
        depo.satirlari_ekle("d\r\n");
        char day[16];
        std::snprintf(day, sizeof day, "2023-03-%02d", 1 + d);
        EXPECT_EQ(read_file(backup(day)), before) << day;
    }
    EXPECT_EQ(depo.yedek.gunluk_yedekler().size(), 33u);  // 30 ahead of the clock, 3 now
    EXPECT_EQ(depo.yedek.toplu_yedekler().size(), 23u);
    const std::string l = log();
    EXPECT_EQ(l.find("[YEDEK HATASI] bilgisayarın saati yanlış görünüyor"), 0u) << l;
    EXPECT_EQ(std::count(l.begin(), l.end(), '\n'), 1) << l;

    now = at(2025, 6, 1);  // a year ahead: everything is past again
    ASSERT_TRUE(depo.kayit_ekle_veritabani(new_record("e", "", "", "", "", "")));
    std::vector<std::string> daily = depo.yedek.gunluk_yedekler();
    ASSERT_EQ(daily.size(), 30u);
    EXPECT_EQ(daily.back(), "rudodedi_kayitlari-2025-06-01.csv");
    EXPECT_TRUE(boxes.shown.empty());
}

// What lies at a backup's name but is no backup never stops the day's
// backup nor the pruning.
TEST_F(Backups, PlantedNamesDoNotStopTheBackups) {
    const std::string before = register_text({{"1"}});
    write_file(depo.DOSYA_ADI, before);
    fs::create_directory(folder());
    struct Plant {
        const char* what;
        std::function<void(const fs::path&)> make;
    } plants[] = {
        {"an empty file", [](const fs::path& p) { write_file(p, ""); }},
        {"another file", [](const fs::path& p) { write_file(p, "ele geçirilmiş"); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a link to the register",
         [&](const fs::path& p) { fs::create_symlink(depo.DOSYA_ADI, p); }},
    };
    int day = 1;
    for (const Plant& pl : plants) {
        SCOPED_TRACE(pl.what);
        if (std::string_view(pl.what).find("link") != std::string_view::npos && no_symlinks())
            continue;
        now = at(2024, 4, day++);
        char stamp[16];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d", &now);
        pl.make(backup(stamp));
        const std::string was = read_file(depo.DOSYA_ADI);
        ASSERT_TRUE(depo.kayit_ekle_veritabani(new_record("x", "", "", "", "", "")));
        EXPECT_EQ(read_file(backup(std::string(stamp) + "-2")), was);
    }
    // More than 30 backups and a folder among the oldest names: pruning
    // passes over it.
    fs::create_directory(backup("2000-01-01"));
    for (int d = 1; d <= 31; ++d)
        write_file(backup("2001-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d)), before);
    now = at(2024, 5, 1);
    ASSERT_TRUE(depo.kayit_ekle_veritabani(new_record("y", "", "", "", "", "")));
    EXPECT_TRUE(fs::is_directory(backup("2000-01-01")));
    EXPECT_EQ(depo.yedek.gunluk_yedekler().size(), 30u);
    EXPECT_EQ(log(), "");
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace rdtest
