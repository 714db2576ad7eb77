// SPDX-License-Identifier: GPL-3.0-or-later
// A FIFO, the zero device and a link to a device node as the register, as
// the import's source and as the export's destination: each is refused at
// once with its operation's box, and nothing at the path is replaced.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "io_gui_helpers.h"

namespace iotest {
namespace {

using Strings = std::vector<std::string>;

struct Special {
    const char* name;
    const char* kind;  // as the box names it
    // Makes the special file at p (or a link there).
    std::function<void(const fs::path& p)> make;
};

const std::vector<Special>& specials() {
    static const std::vector<Special> s{
        {"FIFO", "adlandırılmış boru",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }},
        {"link to the zero device", "aygıt",
         [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"link to the null device", "aygıt",
         [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
    };
    return s;
}

// What is at p, without following a link: its type and a link's target.
std::string what_is_at(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(p).string();
    return S_ISFIFO(st.st_mode) ? "fifo" : S_ISREG(st.st_mode) ? "file" : "other";
}

class SpecialFiles : public IoWindowTest {
  protected:
    fs::path data() { return dir.path() / "home" / "Documents" / "KUVRA Rudodedi"; }
    // Runs fn and expects it to return within a second.
    template <class F>
    void quickly(F fn) {
        auto t0 = std::chrono::steady_clock::now();
        fn();
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    }
};

TEST_F(SpecialFiles, AsTheRegister) {
    for (const Special& s : specials()) {
        SCOPED_TRACE(s.name);
        fs::create_directories(data());
        const fs::path reg = data() / store::DOSYA_ISMI;
        s.make(reg);
        const std::string before = what_is_at(reg);
        boxes.shown.clear();
        quickly([&] { open(std::nullopt); });
        ASSERT_EQ(titles(), (Strings{"CSV Okuma Hatası"}));
        EXPECT_NE(
            boxes.shown[0].message.find("normal bir dosya değil (" + std::string(s.kind) + ")"),
            std::string::npos)
            << boxes.shown[0].message;
        EXPECT_TRUE(shown_rows().empty());

        // Neither an append nor a rewrite replaces it.
        quickly([&] {
            EXPECT_FALSE(depo->kayit_ekle_veritabani(rdtest::new_record("1", "a", "", "", "", "")));
        });
        quickly([&] { EXPECT_FALSE(depo->tum_verileri_yaz({{"x"}})); });
        quickly([&] {
            EXPECT_FALSE(depo->oku_degistir_yaz([](std::vector<store::Kayit>&) { return true; }));
        });
        EXPECT_EQ(what_is_at(reg), before);
        EXPECT_EQ(rdtest::names_in(data()), (Strings{std::string(store::DOSYA_ISMI)}));
        TearDown();
        fs::remove_all(dir.path() / "home");
    }
}

TEST_F(SpecialFiles, AsTheImportSource) {
    const std::string reg = rdtest::register_text({{"e-1", "5", "Ali"}});
    open(reg);
    std::vector<Special> all = specials();
    all.push_back({"the zero device itself", "aygıt", nullptr});
    for (const Special& s : all) {
        for (const char* ext : {".csv", ".xlsx", ".xls"}) {
            SCOPED_TRACE(std::string(s.name) + ext);
            fs::path src = s.make ? dir.path() / (std::string("kaynak") + ext) : "/dev/zero";
            if (s.make) s.make(src);
            boxes.shown.clear();
            quickly([&] { import_file(src); });
            ASSERT_EQ(titles(), (Strings{"Dosya Hatası"}));
            EXPECT_EQ(boxes.shown[0].message, "Dosya okunamadı: '" + src.string() +
                                                  "' normal bir dosya değil (" + s.kind + ")")
                << boxes.shown[0].message;
            if (s.make) fs::remove(src);
        }
    }
    EXPECT_EQ(register_bytes(), reg);
}

TEST_F(SpecialFiles, AsTheExportDestination) {
    const std::string reg = rdtest::register_text({{"e-1", "5", "Ali"}});
    open(reg);
    std::vector<Special> all = specials();
    all.push_back({"the zero device itself", "aygıt", nullptr});
    for (const Special& s : all) {
        SCOPED_TRACE(s.name);
        fs::path to = s.make ? dir.path() / "disari.csv" : "/dev/zero";
        if (s.make) s.make(to);
        const std::string before = what_is_at(to);
        boxes.shown.clear();
        dialogs.answers.push_back(to.string());
        quickly([&] { press(".filtre.disa"); });
        ASSERT_EQ(titles(), (Strings{"Hata"}));
        EXPECT_EQ(boxes.shown[0].message, "Dışa aktarma sırasında bir hata oluştu: '" +
                                              fs::canonical(to).string() +
                                              "' normal bir dosya değil (" + s.kind + ")");
        EXPECT_EQ(what_is_at(to), before);
        struct stat st {};
        if (s.make == nullptr || std::string(s.name).find("link") != std::string::npos) {
            ASSERT_EQ(::stat(to.c_str(), &st), 0);
            EXPECT_TRUE(S_ISCHR(st.st_mode));  // the device is still a device
        }
        if (s.make) fs::remove(to);
    }
    EXPECT_EQ(register_bytes(), reg);
}

}  // namespace
}  // namespace iotest
