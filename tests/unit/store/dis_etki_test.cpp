// SPDX-License-Identifier: GPL-3.0-or-later
// The register held against what happens to it from outside: other paths to
// one file, a lock that cannot be taken, another program writing the file
// while a change is saved, a file cut off inside a row, a folder that may
// not be written, a fall-back register left behind, and a link planted at
// the error log's name.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/dosya.h"
#include "store/depo.h"
#include "store/dosya.h"
#include "support/test_support.h"

namespace rdtest {
namespace {

namespace fs = std::filesystem;
using Kayitlar = std::vector<store::Kayit>;
using namespace std::chrono_literals;
using Durum = store::Depo::KilitDurumu;

std::vector<std::string> titles(const RecordingBoxes& b) {
    std::vector<std::string> t;
    for (const auto& k : b.shown) t.push_back(k.title);
    return t;
}

class Outside : public ::testing::Test {
  protected:
    Outside() : data(dir.path() / "veri") { fs::create_directory(data); }
    TempDir dir;
    RecordingBoxes boxes;
    fs::path data;
};

// Every path to one register meets one lock: the second store is kept out.
TEST_F(Outside, EveryPathToOneRegisterMeetsOneLock) {
    if (const char* why = no_symlinks()) GTEST_SKIP() << why;
    write_file(data / store::DOSYA_ISMI, register_text({{"r-1", "1", "Ali"}}));
    // Another home's folder holding a link to the register, and another
    // home's folder that is a link to the register's folder.
    const fs::path linked_file = dir.path() / "b" / "KUVRA Rudodedi";
    fs::create_directories(linked_file);
    fs::create_symlink(data / store::DOSYA_ISMI, linked_file / store::DOSYA_ISMI);
    const fs::path linked_folder = dir.path() / "c" / "KUVRA Rudodedi";
    fs::create_directories(linked_folder.parent_path());
    fs::create_directory_symlink(data, linked_folder);

    store::Depo first(data, boxes);
    ASSERT_EQ(first.calisma_kilidini_al(), Durum::alindi);
    for (const fs::path& other : {linked_file, linked_folder}) {
        SCOPED_TRACE(other.string());
        store::Depo second(other, boxes);
        EXPECT_EQ(second.kilit_adi(), data / store::KILIT_ISMI);
        EXPECT_EQ(second.calisma_kilidini_al(), Durum::baskasinda);
    }
    // Only one lock file, beside the register itself.
    EXPECT_FALSE(fs::exists(fs::symlink_status(linked_file / store::KILIT_ISMI)));
}

// A hard link cannot be told from the backups' links by the lock; once the
// backups are parted from it at start-up, a second name means another
// folder reaches it: changes are refused, with a warning.
TEST_F(Outside, AHardLinkedRegisterRefusesChanges) {
    const std::string before = register_text({{"r-1", "1", "Ali"}});
    write_file(data / store::DOSYA_ISMI, before);
    fs::create_directory(dir.path() / "b");
    fs::create_hard_link(data / store::DOSYA_ISMI, dir.path() / "b" / store::DOSYA_ISMI);
    store::Depo d(data, boxes);
    ASSERT_EQ(d.calisma_kilidini_al(), Durum::alindi);
    d.yarim_kalanlari_temizle();
    ASSERT_EQ(titles(boxes), std::vector<std::string>{"Kayıt Dosyası Bağlantısı"});
    EXPECT_NE(boxes.shown[0].message.find("sabit bağlantı, 2 ad"), std::string::npos);
    EXPECT_FALSE(d.kayit_ekle_veritabani(new_record("2", "Veli", "", "", "", "")));
    EXPECT_FALSE(d.tum_verileri_yaz({}));
    EXPECT_EQ(titles(boxes),
              (std::vector<std::string>{"Kayıt Dosyası Bağlantısı", "Değişiklik Kaydedilmedi",
                                        "Değişiklik Kaydedilmedi"}));
    EXPECT_EQ(read_file(data / store::DOSYA_ISMI), before);
    EXPECT_EQ(d.verileri_oku().kayitlar.size(), 1u);  // still shown
}

// Anything at the lock's name but a lock file of ours: the program does not
// run unlocked; the text names the file and what to do, and nothing is
// created through a link.
TEST_F(Outside, ALockThatCannotBeTakenStopsTheRun) {
    const fs::path lock = data / store::KILIT_ISMI;
    const fs::path target = dir.path() / "hedef";
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::string reason;
    } cases[] = {
        {"a folder", [&] { fs::create_directory(lock); }, "(Bu adda bir klasör var)"},
        {"a link", [&] { fs::create_symlink(target, lock); },
         "(Bu adda bir sembolik bağlantı var)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.reason.find("bağlantı") != std::string::npos && no_symlinks()) continue;
        c.plant();
        store::Depo d(data, boxes);
        EXPECT_EQ(d.calisma_kilidini_al(), Durum::alinamadi);
        EXPECT_NE(d.kilit_hatasi().find(store::kutu_yolu(lock) + "\n" + c.reason),
                  std::string::npos)
            << d.kilit_hatasi();
        EXPECT_NE(d.kilit_hatasi().find("silin, sonra programı yeniden başlatın"),
                  std::string::npos);
        // An operation without the run's lock is stopped as well.
        EXPECT_FALSE(d.tum_verileri_yaz({}));
        EXPECT_FALSE(fs::exists(data / store::DOSYA_ISMI));
        EXPECT_FALSE(fs::exists(target));
        fs::remove(lock);
    }
}

// A lock file left 0600 by root with umask 077: another user's run stops
// with the box rather than running without the lock.
TEST_F(Outside, AnotherUsersLockFileStopsTheRun) {
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(data, fs::perms::all);
    write_file(data / store::DOSYA_ISMI, register_text({}));
    fs::permissions(data / store::DOSYA_ISMI, fs::perms::all);
    write_file(data / store::KILIT_ISMI, "");
    fs::permissions(data / store::KILIT_ISMI, fs::perms::owner_read | fs::perms::owner_write);
    int r = as_nobody([&] {
        RecordingBoxes b;
        store::Depo d(data, b);
        if (d.calisma_kilidini_al() != Durum::alinamadi) return 1;
        if (d.kilit_hatasi().find("dosya başka bir kullanıcıya ait") == std::string::npos) return 2;
        return d.kayit_ekle_veritabani(new_record("1", "", "", "", "", "")) ? 3 : 0;
    });
    if (r < 0) GTEST_SKIP() << "cannot run as another user here (only root can, on POSIX)";
    EXPECT_EQ(r, 0);
    EXPECT_EQ(read_file(data / store::DOSYA_ISMI), register_text({}));
}

// A register folder that may not be written: the register is read, every
// change refused with one box naming the folder and the reason; no
// fall-back folder.
TEST_F(Outside, AReadOnlyFolderShowsTheRegisterAndRefusesChanges) {
    const fs::path home = dir.path() / "ev";
    const fs::path folder = home / "Documents" / "KUVRA Rudodedi";
    fs::create_directories(folder);
    const std::string before = register_text({{"r-1", "1", "Ali"}, {"r-2", "2", "Veli"}});
    write_file(folder / store::DOSYA_ISMI, before);
    fs::permissions(dir.path(), fs::perms::all);
    for (fs::path p = folder; p != dir.path(); p = p.parent_path())
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    int r = as_nobody([&] {
        store::VeriKlasoru k =
            store::veri_klasoru_belirle(home, (dir.path() / "xdg").string().c_str());
        if (k.yol != folder || !k.uyari.empty()) return 1;
        RecordingBoxes b;
        store::Depo d(k.yol, b);
        if (d.calisma_kilidini_al() != Durum::salt_okunur) return 2;
        if (d.verileri_oku().kayitlar.size() != 2 || !b.shown.empty()) return 3;
        d.kayit_ekle_veritabani(new_record("3", "", "", "", "", ""));
        d.oku_degistir_yaz([](Kayitlar& k) {
            k.clear();
            return true;
        });
        if (d.yerine_yaz(before, register_text({}), false) != store::Depo::Yazim::hata) return 4;
        if (d.satirlari_ekle("x\r\n")) return 5;
        if (b.shown.size() != 4) return 6;
        for (const auto& box : b.shown)
            if (box.title != "Değişiklik Kaydedilmedi" ||
                box.message.find("Kayıt klasörüne yazılamıyor:\n" + folder.string() +
                                 "\n(Yazma izni yok)") == std::string::npos)
                return 7;
        return 0;
    });
    if (r < 0) GTEST_SKIP() << "cannot run as another user here (only root can, on POSIX)";
    EXPECT_EQ(r, 0);
    EXPECT_EQ(read_file(folder / store::DOSYA_ISMI), before);
    EXPECT_FALSE(fs::exists(dir.path() / "xdg"));
}

// Writes the content of a file over the register in place, in chunks, as a
// copy with cp does: args the register, the content's file, the chunks,
// the gap in ms, the rounds.
int slow_copy_child(const std::vector<std::string>& args) {
    const std::string content = read_file(args.at(1));
    const int chunks = std::stoi(args.at(2)), rounds = std::stoi(args.at(4));
    const std::chrono::milliseconds gap(std::stoi(args.at(3)));
    for (int r = 0; r < rounds; ++r) {
        std::ofstream f(fs::path(args.at(0)), std::ios::binary | std::ios::trunc);
        if (!f) return 1;
        if (r == 0) write_file(args.at(1) + ".basladi", "");
        const std::size_t step = content.size() / static_cast<std::size_t>(chunks) + 1;
        for (std::size_t at = 0; at < content.size(); at += step) {
            if (!f.write(content.data() + at,
                         static_cast<std::streamsize>(std::min(step, content.size() - at)))
                     .flush())
                return 2;
            std::this_thread::sleep_for(gap);
        }
    }
    return 0;
}
const ChildMode slow_copy_mode("slow_copy", slow_copy_child);

// The copy, in a child process, so that the store's process sees a stranger.
std::unique_ptr<Child> slow_copy(const fs::path& p, const std::string& content, int chunks,
                                 std::chrono::milliseconds gap, int rounds = 1) {
    const fs::path source = p.parent_path().parent_path() / "kopyalanan";
    write_file(source, content);
    const fs::path started = source.string() + ".basladi";
    fs::remove(started);
    auto c = std::make_unique<Child>(
        "slow_copy", std::vector<std::string>{p.string(), source.string(), std::to_string(chunks),
                                              std::to_string(gap.count()), std::to_string(rounds)});
    // A process takes a while to start on some systems: the copy has begun
    // when this returns.
    for (int i = 0; i < 1000 && !fs::exists(started); ++i) std::this_thread::sleep_for(10ms);
    return c;
}

// Holds the register open as a spreadsheet program does, until a file goes:
// args the register, the share mode ("okuma": others may only read;
// "yazma": they may write too, but not delete or rename over it), a file
// it makes once it holds it, the file whose going lets it go.
int hold_child(const std::vector<std::string>& args) {
    const fs::path yol = args.at(0), tutuyor = args.at(2), birak = args.at(3);
#ifdef _WIN32
    const DWORD pay = args.at(1) == "okuma" ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE h = ::CreateFileW(yol.c_str(), GENERIC_READ, pay, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 1;
#else
    std::ifstream f(yol);
    if (!f) return 1;
#endif
    write_file(tutuyor, "");
    for (int i = 0; i < 2000 && fs::exists(birak); ++i) std::this_thread::sleep_for(10ms);
#ifdef _WIN32
    ::CloseHandle(h);
#endif
    return 0;
}
const ChildMode hold_mode("hold", hold_child);

std::string many(int n, const std::string& tag) {
    Kayitlar k;
    for (int i = 0; i < n; ++i)
        k.push_back({tag + std::to_string(i), std::to_string(i), "Ad Soyad", "9-A", "01-02-2024",
                     "Kavga", "uzun bir açıklama, virgüllü", "Uyarı", "1", "", ""});
    return register_text(k);
}

// A save while another program copies a register over it in place: the
// save waits for the file to be left alone and builds on the whole copy,
// or writes nothing and says so. Never a torn register.
TEST_F(Outside, ASaveDuringASlowCopyInPlace) {
    store::Depo d(data, boxes);
    const std::string old_text = many(500, "eski-"), copy = many(3000, "kopya-");
    write_file(d.DOSYA_ADI, old_text);
    std::this_thread::sleep_for(150ms);
    struct Case {
        int bekleme_ms;
        bool saved;
    } cases[] = {{3000, true}, {300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bekleme_ms);
        boxes.shown.clear();
        d.kararlilik.bekleme_ms = c.bekleme_ms;
        auto writer = slow_copy(d.DOSYA_ADI, copy, 20, 40ms);  // about 0.8 s
        std::this_thread::sleep_for(100ms);
        bool ok = d.kayit_ekle_veritabani(new_record("yeni", "Ece", "", "", "", ""));
        writer->wait();
        Kayitlar after = d.verileri_oku().kayitlar;
        EXPECT_EQ(ok, c.saved);
        if (c.saved) {
            ASSERT_EQ(after.size(), 3001u);
            EXPECT_EQ(after.back()[1], "yeni");
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            EXPECT_EQ(read_file(d.DOSYA_ADI), copy);  // the copy, whole, and nothing else
            EXPECT_EQ(titles(boxes), std::vector<std::string>{"Kayıt Dosyası Değişiyor"});
            EXPECT_NE(boxes.shown[0].message.find("başka bir program tarafından yazılıyor:\n" +
                                                  store::kutu_yolu(d.DOSYA_ADI)),
                      std::string::npos);
        }
        write_file(d.DOSYA_ADI, old_text);
        std::this_thread::sleep_for(150ms);
    }
}

// Another program rewriting the file in place every 50 ms: every kind of
// change is refused with the box, and the file ends as the writer left it.
TEST_F(Outside, ARewriterInALoopGetsNoTornRegister) {
    store::Depo d(data, boxes);
    d.kararlilik.bekleme_ms = 250;
    const std::string text = many(2000, "r-");
    write_file(d.DOSYA_ADI, text);
    auto writer = slow_copy(d.DOSYA_ADI, text, 2, 25ms, 60);  // 3 s
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(d.kayit_ekle_veritabani(new_record("yeni", "", "", "", "", "")));
    EXPECT_FALSE(d.oku_degistir_yaz([](Kayitlar& k) {
        k.pop_back();
        return true;
    }));
    EXPECT_EQ(d.yerine_yaz(text, register_text({}), false), store::Depo::Yazim::hata);
    EXPECT_FALSE(d.satirlari_ekle("x\r\n"));
    EXPECT_FALSE(d.satirlari_sessizce_ekle("x\r\n"));
    EXPECT_FALSE(d.tum_verileri_yaz({}));
    writer->kill();
    writer->wait();
    EXPECT_EQ(titles(boxes), std::vector<std::string>(5, "Kayıt Dosyası Değişiyor"));
    const std::string now = read_file(d.DOSYA_ADI);
    EXPECT_EQ(now, text.substr(0, now.size()));  // the writer's bytes only
    EXPECT_FALSE(fs::exists(data / "yedekler"));
}

// The register held open by another program: POSIX lets it be replaced;
// Windows refuses, and the box says what holds it and what to do, while
// the register stays as it was. Once the program lets go, the save goes.
TEST_F(Outside, ARegisterHeldOpenByAnotherProgram) {
    store::Depo d(data, boxes);
    const std::string before = register_text({{"r-1", "1", "Ali"}});
    for (const char* pay : {"okuma", "yazma"}) {
        SCOPED_TRACE(pay);
        boxes.shown.clear();
        write_file(d.DOSYA_ADI, before);
        const fs::path tutuyor = dir.path() / "tutuyor", birak = dir.path() / "birak";
        fs::remove(tutuyor);
        write_file(birak, "");
        Child c("hold", {d.DOSYA_ADI.string(), pay, tutuyor.string(), birak.string()});
        for (int i = 0; i < 2000 && !fs::exists(tutuyor); ++i) std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(fs::exists(tutuyor));
        const bool saved = d.tum_verileri_yaz({{"r-2", "2", "Veli"}});
#ifdef _WIN32
        EXPECT_FALSE(saved);
        EXPECT_EQ(read_file(d.DOSYA_ADI), before);
        ASSERT_EQ(titles(boxes), std::vector<std::string>{"Yazma Hatası"});
        EXPECT_NE(boxes.shown[0].message.find("Dosya başka bir program tarafından kullanılıyor"),
                  std::string::npos)
            << boxes.shown[0].message;
        EXPECT_NE(boxes.shown[0].message.find("Lütfen dosyayı o programda kapatın"),
                  std::string::npos)
            << boxes.shown[0].message;
#else
        EXPECT_TRUE(saved);
#endif
        fs::remove(birak);
        EXPECT_EQ(c.wait(), 0);
        EXPECT_TRUE(d.tum_verileri_yaz({{"r-3", "3", "Can"}}));
        EXPECT_EQ(d.verileri_oku().kayitlar.size(), 1u);
    }
}

// A register that ends inside an open quote, as a torn copy does: shown as
// far as it reads, and nothing written until the user says what to do.
TEST_F(Outside, ARegisterEndingInsideAQuote) {
    const std::string torn = register_text({{"r-1", "1", "Ali"}}) + "r-2,2,Veli,,,,\"yarım açıkl";
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        boxes.shown.clear();
        store::Depo d(data, boxes);
        d.kararlilik.sessiz_ms = 0;
        write_file(d.DOSYA_ADI, torn);
        boxes.answers = {yes ? "yes" : "no"};
        Kayitlar k = d.verileri_oku().kayitlar;
        ASSERT_EQ(k.size(), 2u);
        EXPECT_EQ(k[1], (store::Kayit{"r-2", "2", "Veli", "", "", "", "yarım açıkl"}));
        ASSERT_EQ(titles(boxes), std::vector<std::string>{"Kayıt Dosyası Yarım Kalmış"});
        EXPECT_NE(boxes.shown[0].message.find("tırnağı kapanmadan bitiyor"), std::string::npos);
        if (!yes) {
            EXPECT_EQ(d.verileri_oku().kayitlar.size(), 2u);  // asked once a run
            EXPECT_FALSE(d.kayit_ekle_veritabani(new_record("3", "", "", "", "", "")));
            EXPECT_FALSE(d.oku_degistir_yaz([](Kayitlar&) { return true; }));
            EXPECT_FALSE(d.satirlari_ekle("x\r\n"));
            EXPECT_EQ(d.yerine_yaz(torn, torn + "\"\r\n", false), store::Depo::Yazim::hata);
            EXPECT_EQ(titles(boxes), (std::vector<std::string>{
                                         "Kayıt Dosyası Yarım Kalmış", "Değişiklik Kaydedilmedi",
                                         "Değişiklik Kaydedilmedi", "Değişiklik Kaydedilmedi",
                                         "Değişiklik Kaydedilmedi"}));
            EXPECT_EQ(read_file(d.DOSYA_ADI), torn);
            EXPECT_EQ(names_in(data), std::vector<std::string>{std::string(store::DOSYA_ISMI)});
        } else {
            // Closed as it read; the file as it was kept beside it.
            EXPECT_EQ(read_file(d.DOSYA_ADI), torn + "\"\r\n");
            std::vector<std::string> names = names_in(data);
            ASSERT_EQ(names.size(), 3u);  // the register, its copy, the backups
            EXPECT_EQ(names[1].rfind(std::string(store::DOSYA_ISMI) + ".yarim-", 0), 0u);
            EXPECT_EQ(read_file(data / names[1]), torn);
            EXPECT_TRUE(d.kayit_ekle_veritabani(new_record("3", "", "", "", "", "")));
            EXPECT_EQ(d.verileri_oku().kayitlar.size(), 3u);
        }
    }
}

// A register saved without its header keeps its first record, without the
// byte-order mark a spreadsheet program put before it.
TEST_F(Outside, AByteOrderMarkBeforeAHeaderlessRegister) {
    store::Depo d(data, boxes);
    write_file(d.DOSYA_ADI, "\xEF\xBB\xBFr-1,1,Ali\r\nr-2,2,Veli\r\n");
    Kayitlar k = d.verileri_oku().kayitlar;
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0][0], "r-1");
    // With its header, the mark stays where the header is dropped.
    write_file(d.DOSYA_ADI, "\xEF\xBB\xBF" + register_text({{"r-1"}}));
    EXPECT_EQ(d.verileri_oku().kayitlar, Kayitlar{{"r-1"}});
}

// Records saved in the fall-back folder while Documents did not work are
// offered back once it does: yes adds them as they are and renames the
// file, so they are not offered twice; no leaves both and asks again.
TEST_F(Outside, TheFallBackRegisterIsOfferedBack) {
    const fs::path yedek = dir.path() / "xdg" / "rudodedi";
    fs::create_directories(yedek);
    const Kayitlar kept{{"y-1", "1", "Ali", "", "02-02-2024"}, {"y-2", "2", "Veli"}, {}};
    write_file(yedek / store::DOSYA_ISMI, register_text(kept));
    const std::string main_text = register_text({{"m-1", "9", "Can"}});
    write_file(data / store::DOSYA_ISMI, main_text);

    store::Depo d(data, boxes);
    ASSERT_EQ(d.calisma_kilidini_al(), Durum::alindi);
    boxes.answers = {"no"};
    EXPECT_EQ(d.yedek_klasordeki_kayitlari_oner(yedek), 0u);
    ASSERT_EQ(titles(boxes), std::vector<std::string>{"Yedek Klasördeki Kayıtlar"});
    EXPECT_NE(
        boxes.shown[0].message.find("3 kayıt var:\n" + store::kutu_yolu(yedek / store::DOSYA_ISMI)),
        std::string::npos)
        << boxes.shown[0].message;
    EXPECT_EQ(read_file(data / store::DOSYA_ISMI), main_text);

    boxes.answers = {"yes"};
    EXPECT_EQ(d.yedek_klasordeki_kayitlari_oner(yedek), 3u);
    Kayitlar all = d.verileri_oku().kayitlar;
    Kayitlar expected{{"m-1", "9", "Can"}};
    expected.insert(expected.end(), kept.begin(), kept.end());
    EXPECT_EQ(all, expected);
    // Backed up first; the fall-back file renamed, and not offered again.
    EXPECT_EQ(read_file(data / "yedekler" /
                        ("rudodedi_kayitlari-" +
                         [] {
                             std::tm t = store::yerel_zaman();
                             char b[16];
                             std::strftime(b, sizeof b, "%Y-%m-%d", &t);
                             return std::string(b);
                         }() +
                         ".csv")),
              main_text);
    std::vector<std::string> left = names_in(yedek);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind(std::string(store::DOSYA_ISMI) + ".eklendi-", 0), 0u);
    EXPECT_EQ(left[0].size(), std::string(store::DOSYA_ISMI).size() + 9 + 15);
    boxes.shown.clear();
    EXPECT_EQ(d.yedek_klasordeki_kayitlari_oner(yedek), 0u);
    EXPECT_TRUE(boxes.shown.empty());
}

// The error log is only added to, and never written through a link at its
// name; the failure names the file in Turkish.
TEST_F(Outside, TheLogIsKeptAndNotFollowedThroughALink) {
    write_file("hata_log.txt", "[CSV OKUMA HATASI] eski" + std::string(store::LOG_SATIR_SONU));
    store::hata_logla("[CSV YAZMA HATASI]", "yeni");
    EXPECT_EQ(log_text(), "[CSV OKUMA HATASI] eski\n[CSV YAZMA HATASI] yeni\n");
    if (const char* why = no_symlinks()) GTEST_SKIP() << why;
    fs::remove("hata_log.txt");
    const fs::path target = dir.path() / "baska.txt";
    write_file(target, "dokunulmamalı");
    fs::create_symlink(target, "hata_log.txt");
    try {
        store::hata_logla("[CSV YAZMA HATASI]", "yeni");
        ADD_FAILURE() << "written through the link";
    } catch (const store::LogHatasi& e) {
        EXPECT_EQ(std::string(e.what()), "Bu adda bir sembolik bağlantı var: '" +
                                             fs::absolute("hata_log.txt").string() + "'");
    }
    EXPECT_EQ(read_file(target), "dokunulmamalı");
}

// The texts the user sees are the program's, in Turkish, never the
// system's English ones.
TEST(FailureTexts, AreTurkish) {
#ifdef _WIN32
    // The system's error codes: the common ones have texts of the program's.
    for (int err : {5,    1314, 19,  2,  3,  267, 336,  80,   183, 112, 39,
                    1295, 223,  206, 32, 33, 17,  1117, 1142, 50,  995}) {
        const std::string t = store::sistem_mesaji(err, "/x/y");
        EXPECT_EQ(t.find("Sistem hatası"), std::string::npos) << err << " " << t;
        EXPECT_EQ(t.substr(t.size() - 8), ": '/x/y'") << t;
    }
    EXPECT_EQ(store::sistem_mesaji(12345, "/x"), "Sistem hatası 12345: '/x'");
#else
    for (int err : {EACCES, EPERM, EROFS, ENOENT, ENOTDIR, EISDIR, ELOOP, ENOSPC, EDQUOT, EIO,
                    EEXIST, EXDEV, EMLINK, EBUSY, 12345}) {
        const std::string t = store::sistem_mesaji(err, "/x/y");
        EXPECT_EQ(t.find(std::strerror(err)), std::string::npos) << t;
        EXPECT_EQ(t.substr(t.size() - 8), ": '/x/y'") << t;
    }
#endif
    EXPECT_EQ(store::sistem_mesaji(platform::kod::izin, "/x"), "Yazma izni yok: '/x'");
}

// A long path in a box breaks between folders only, never inside a name
// (not at the space of "KUVRA Rudodedi").
TEST(FailureTexts, PathsBreakBetweenFolders) {
    const fs::path p = u8"/home/öğretmen.kullanıcı/Documents/KUVRA Rudodedi/rudodedi_kayitlari.csv";
    EXPECT_EQ(store::kutu_yolu(p, 200), p.string());
    EXPECT_EQ(store::kutu_yolu(p, 40),
              "/home/öğretmen.kullanıcı/Documents\n/KUVRA Rudodedi/rudodedi_kayitlari.csv");
    EXPECT_EQ(store::kutu_yolu(p, 10),
              "/home\n/öğretmen.kullanıcı\n/Documents\n/KUVRA "
              "Rudodedi\n/rudodedi_kayitlari.csv");
#ifdef _WIN32
    EXPECT_EQ(store::kutu_yolu(u8"C:\\Users\\öğretmen\\Documents\\KUVRA Rudodedi", 20),
              "C:\\Users\\öğretmen\n\\Documents\n\\KUVRA Rudodedi");
#endif
}

}  // namespace
}  // namespace rdtest
