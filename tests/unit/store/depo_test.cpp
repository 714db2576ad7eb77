// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/depo.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "store/dosya.h"
#include "support/test_support.h"

namespace rdtest {
namespace {

namespace fs = std::filesystem;

// Exercises a Depo over a real temporary folder and checks three traces of each operation: the
// bytes left in the register, the message boxes shown and the lines in the log. Tests put a file
// or folder in some state, call the store and compare. The stores a test makes report into the
// same boxes, whose entries also hold the log text as it stood when the box appeared, so the order
// of box and log line can be tested. Many failure tests also check that the register kept its old
// bytes. A last test, outside the fixture, checks the form and uniqueness of identifiers.
class Store : public ::testing::Test {
  protected:
    Store() : data(dir.path() / "veri") { fs::create_directory(data); }
    store::Depo depo_at(const fs::path& folder) { return store::Depo(folder, boxes); }
    std::string log() { return log_text(); }
    unsigned mode(const fs::path& p) { return mode_of(p); }
    // Gives the titles in the order the boxes were shown, so one comparison checks which boxes
    // came, how many and in what order. An empty result means the operation was silent.
    std::vector<std::string> titles() {
        std::vector<std::string> t;
        for (const auto& b : boxes.shown) t.push_back(b.title);
        return t;
    }

    // Must stay declared before data: members are initialised in declaration order, and the
    // constructor builds data from dir.path().
    TempDir dir;
    RecordingBoxes boxes;
    fs::path data;
};

// Only the home folder exists beforehand, so both Documents and the folder below it have to be
// made. The second argument is a usable alternative that must be ignored while Documents works,
// and the empty uyari is how a caller sees that no fallback took place.
TEST_F(Store, DataFolderIsCreatedWithMissingParents) {
    fs::path home = dir.path() / "ev";
    fs::create_directory(home);
    store::VeriKlasoru k = store::veri_klasoru_belirle(home, "/nereye");
    EXPECT_EQ(k.yol, home / "Documents" / "KUVRA Rudodedi");
    EXPECT_EQ(k.uyari, "");
    EXPECT_TRUE(fs::is_directory(k.yol));
}

// When the folder under Documents cannot hold the register, the user's data
// folder is used and the warning names both; never the program's own folder.
TEST_F(Store, FallBackFolderIsAnnounced) {
    const fs::path xdg = dir.path() / "xdg";
    const fs::path h1 = dir.path() / "h1", h2 = dir.path() / "h2", h3 = dir.path() / "h3";
    fs::create_directories(h1 / "Documents");
    // Three different obstacles: in h1 a regular file already has the folder's name, h2 is itself
    // a file so nothing can exist below it, and h3 is a folder that can be entered and listed but
    // not written to.
    write_file(h1 / "Documents" / "KUVRA Rudodedi", "x");
    write_file(h2, "not a folder");
    fs::create_directories(h3);
    fs::permissions(h3, fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        fs::path home;
        // An empty string stands for an unset variable and is passed on as a null pointer. A
        // relative value counts as unset too, so the second case ends in .local/share below the
        // home, just as the first does.
        std::string xdg_data_home;
        fs::path used;
        std::string reason;
    };
    const std::vector<Case> cases{
        {h1, "", h1 / ".local" / "share" / "rudodedi", "bu adda bir dosya var, klasör değil"},
        {h1, "relative/xdg", h1 / ".local" / "share" / "rudodedi",
         "bu adda bir dosya var, klasör değil"},  // ignored
        {h2, xdg.string(), xdg / "rudodedi", "Yolun bir parçası klasör değil"},
        {h3, xdg.string(), xdg / "rudodedi", "Yazma izni yok"},  // read-only HOME
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home.string() + " " + c.xdg_data_home);
        // Where a read-only folder can still be written to, Documents would be created in h3 and
        // there would be no fallback to check, so the case is left out.
        if (c.home == h3 && read_only_folder_writable()) continue;
        store::VeriKlasoru k = store::veri_klasoru_belirle(
            c.home, c.xdg_data_home.empty() ? nullptr : c.xdg_data_home.c_str());
        EXPECT_EQ(k.yol, c.used);
        EXPECT_TRUE(fs::is_directory(k.yol));
        // The whole text is compared: the refused path, the reason in brackets, then the folder
        // used instead. A change to the wording or to the blank lines between the parts has to be
        // made here as well.
        EXPECT_EQ(k.uyari, "Kayıt dosyası Documents klasöründe tutulamıyor:\n" +
                               (c.home / "Documents" / "KUVRA Rudodedi").string() + "\n(" +
                               c.reason + ")\n\nKayıtlar bu klasörde tutulacak:\n" +
                               c.used.string());
    }
    // Gives the owner full rights on h3 again before the fixture takes the temporary tree down.
    fs::permissions(h3, fs::perms::owner_all);
}

TEST_F(Store, NoWritableFolderAtAllIsSaidAndNothingIsMade) {
    // HOME a file and no data folder given: neither folder can be made.
    write_file(dir.path() / "ev", "not a folder");
    // With both places refused, yol still names the Documents folder rather than being empty, so
    // later operations have a path to fail on and to name in their messages.
    store::VeriKlasoru k = store::veri_klasoru_belirle(dir.path() / "ev");
    EXPECT_EQ(k.yol, dir.path() / "ev" / "Documents" / "KUVRA Rudodedi");
    EXPECT_EQ(k.uyari, "Kayıt dosyası Documents klasöründe tutulamıyor:\n" + k.yol.string() +
                           "\n(Yolun bir parçası klasör değil)\n\nYedek klasör de "
                           "kullanılamıyor:\n" +
                           (dir.path() / "ev" / ".local" / "share" / "rudodedi").string() +
                           "\n(Yolun bir parçası klasör değil)\n\nYeni kayıtlar kaydedilemeyecek.");

    // An append then meets the creation failure twice: two boxes, two lines, in order.
    store::Depo d = depo_at(k.yol);
    // Reading below a path that cannot exist counts as reading a register that is not there: no
    // records and no box. Only the append, which has to create the file, reports the failure.
    EXPECT_TRUE(d.verileri_oku().kayitlar.empty());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(d.kayit_ekle_veritabani(new_record("1", "a", "b", "c", "d", "e")));
    ASSERT_EQ(titles(),
              (std::vector<std::string>{"Dosya Oluşturma Hatası", "Kayıt Ekleme Hatası"}));
    // The first box finds an empty log and the second finds exactly the first failure's line,
    // which proves the sequence box, line, box, line. The text seen by the box is compared using
    // LOG_SATIR_SONU, while log() is compared using a plain \n.
    EXPECT_EQ(boxes.shown[0].log_then, "");
    std::string e = store::sistem_mesaji(platform::kod::klasor_degil, k.yol / store::DOSYA_ISMI);
    EXPECT_EQ(boxes.shown[1].log_then,
              "[DOSYA OLUŞTURMA HATASI] " + e + std::string(store::LOG_SATIR_SONU));
    EXPECT_EQ(log(), "[DOSYA OLUŞTURMA HATASI] " + e + "\n[KAYIT EKLEME HATASI] " + e + "\n");
    EXPECT_EQ(boxes.shown[0].message, "CSV dosyası oluşturulamadı!\n\nHata: " + e + "\n\nLütfen " +
                                          k.yol.string() +
                                          " klasörüne yazma izniniz olduğundan emin olun.");
    EXPECT_EQ(boxes.shown[1].message,
              "Yeni kayıt eklenirken bir hata oluştu: " + e + "\n\nLütfen " + k.yol.string() +
                  " klasörüne ve içindeki kayıt dosyasına yazma izniniz olduğundan emin olun.");
}

// Three states give the same quiet result: no file, a file of 0 bytes and a file with only the
// header. The basarisiz flag tells an empty register from one that could not be read, and reading
// must not create the file.
TEST_F(Store, ReadsNothingWithoutABoxFromMissingOrHeaderOnlyFiles) {
    store::Depo d = depo_at(data);
    EXPECT_TRUE(d.verileri_oku().kayitlar.empty());
    EXPECT_FALSE(fs::exists(d.DOSYA_ADI));
    for (const std::string& content : {std::string(), store::baslik_satiri()}) {
        write_file(d.DOSYA_ADI, content);
        store::Okuma o = d.verileri_oku();
        EXPECT_TRUE(o.kayitlar.empty());
        EXPECT_FALSE(o.basarisiz);
    }
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(log(), "");
}

// The first row is the header only when its fields are the header's names
// (a byte-order mark and white space around them aside); else it is a
// record, kept on reading and on the next rewrite, which puts the header
// in front of it.
TEST_F(Store, TheFirstRowIsTheHeaderOnlyWhenItIsOne) {
    store::Depo d = depo_at(data);
    const std::string names =
        "ID,Öğrenci No,Adı Soyadı,Sınıf,Tarih,Olay Tipi,Açıklama,İşlem,1. Uyarı,2. Uyarı,3. Uyarı";
    // Rows of two, zero and thirteen fields against a header of eleven names: reading neither pads
    // short rows, drops blank ones nor cuts long ones.
    const std::string rows = "1,Ali\r\n\r\n3,x,y,z,1,2,3,4,5,6,7,8,9\r\n";
    const std::vector<store::Kayit> records{
        {"1", "Ali"}, {}, {"3", "x", "y", "z", "1", "2", "3", "4", "5", "6", "7", "8", "9"}};
    struct Case {
        std::string first_row;  // empty: none
        bool is_header;
    };
    const std::vector<Case> cases{
        {"", false},
        {names, true},
        {"\xEF\xBB\xBF" + names, true},
        {" ID , Öğrenci No,Adı Soyadı ,Sınıf,Tarih,Olay Tipi,Açıklama,İşlem,1. Uyarı,2. Uyarı,\t3. "
         "Uyarı ",
         true},
        {"ID,Öğrenci No,Adı Soyadı", false},
        {names + ",fazla", false},
        {"id,Öğrenci No,Adı Soyadı,Sınıf,Tarih,Olay Tipi,Açıklama,İşlem,1. Uyarı,2. Uyarı,3. Uyarı",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first_row);
        write_file(d.DOSYA_ADI, (c.first_row.empty() ? "" : c.first_row + "\r\n") + rows);
        // A first row that is not the header is expected back as the first record. The near misses
        // are a header cut to three names, one with a twelfth field, and one with "id" in lower
        // case, so both the number of fields and the exact letters count.
        std::vector<store::Kayit> want = records;
        if (!c.first_row.empty() && !c.is_header)
            want.insert(want.begin(), store::csv_coz(c.first_row)[0]);
        store::Okuma o = d.verileri_oku();
        EXPECT_FALSE(o.basarisiz);
        EXPECT_EQ(o.kayitlar, want);
        // A rewrite of what was read keeps every record, the header in front.
        ASSERT_TRUE(d.tum_verileri_yaz(o.kayitlar));
        EXPECT_EQ(read_file(d.DOSYA_ADI), register_text(want));
        // The second read must take off one row only. For the three-name case the file now starts
        // with the full header followed by the three-name row, and that row has to come back as a
        // record.
        EXPECT_EQ(d.verileri_oku().kayitlar, want);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// A register of 0 bytes or of blank lines only is a missing one to the
// append: the header comes first. Any other register keeps its bytes.
TEST_F(Store, AppendToAnEmptyRegisterWritesTheHeaderFirst) {
    store::Depo d = depo_at(data);
    d.bugun = [] { return "05-03-2024"; };
    // The last text holds three blank lines, ended by CR LF, LF and CR. They are dropped and not
    // kept as empty records, so one record is read back and the file equals a freshly written
    // register.
    for (const char* before : {"", "\r\n", "\r\n\n\r"}) {
        write_file(d.DOSYA_ADI, before);
        ASSERT_TRUE(d.kayit_ekle_veritabani(new_record("7", "Ali", "", "", "", "")));
        std::vector<store::Kayit> k = d.verileri_oku().kayitlar;
        ASSERT_EQ(k.size(), 1u);
        EXPECT_EQ(read_file(d.DOSYA_ADI), register_text(k));
        EXPECT_EQ(k[0][1], "7");
    }
    // Headerless: the first record stays one, the new one follows.
    write_file(d.DOSYA_ADI, "r-1,5,Veli\r\n");
    // The given text is added as it is, and no header is put in front of a register that already
    // holds a record, since that would change bytes the append has no business with.
    ASSERT_TRUE(d.satirlari_ekle("r-2,6,Can\r\n"));
    EXPECT_EQ(read_file(d.DOSYA_ADI), "r-1,5,Veli\r\nr-2,6,Can\r\n");
    EXPECT_EQ(d.verileri_oku().kayitlar.size(), 2u);
    EXPECT_TRUE(boxes.shown.empty());
}

// The new-record save and the import append nothing to a register that does
// not read; the read's box and log line say why.
TEST_F(Store, NoAppendToARegisterThatDoesNotRead) {
    store::Depo d = depo_at(data);
    // The bad byte sits in the last row, after a valid header and record. The position in the
    // message counts from 1 over the whole file: "2," takes the two bytes after the valid part, so
    // 0xff is at its size plus 3.
    const std::string broken = register_text({{"1", "Ali"}}) + "2,\xff\r\n";
    write_file(d.DOSYA_ADI, broken);
    EXPECT_FALSE(d.kayit_ekle_veritabani(new_record("7", "Ali", "", "", "", "")));
    EXPECT_FALSE(d.satirlari_ekle("r-2,6,Can\r\n"));
    EXPECT_EQ(read_file(d.DOSYA_ADI), broken);
    ASSERT_EQ(titles(), (std::vector<std::string>{"CSV Okuma Hatası", "CSV Okuma Hatası"}));
    const std::string e = "Dosya UTF-8 değil (" +
                          std::to_string(register_text({{"1", "Ali"}}).size() + 3) +
                          ". bayt: 0xff)";
    EXPECT_EQ(boxes.shown[0].message, "CSV dosyası okunamadı!\n\nHata: " + e);
    EXPECT_EQ(log(), "[CSV OKUMA HATASI] " + e + "\n[CSV OKUMA HATASI] " + e + "\n");
}

TEST_F(Store, FailedReadShowsBoxThenLogsAndSaysSo) {
    store::Depo d = depo_at(data);
    struct Case {
        std::function<void()> make;
    };
    // Three causes that have nothing to do with permissions: bytes that are not UTF-8, a field one
    // character over ALAN_SINIRI, and a folder at the register's path. The folder has to come
    // last, because the other two write a file at that same path.
    const std::vector<std::function<void()>> broken{
        [&] { write_file(d.DOSYA_ADI, "ID\r\n1,\xd6\xf0renci\r\n"); },  // Turkish in Latin-5
        [&] { write_file(d.DOSYA_ADI, "ID\r\n" + std::string(store::ALAN_SINIRI + 1, 'x')); },
        [&] {
            fs::remove(d.DOSYA_ADI);
            fs::create_directory(d.DOSYA_ADI);
        },
    };
    for (const auto& make : broken) {
        // Boxes and log lines pile up over the loop, so both are cleared before each cause;
        // otherwise the checks for exactly one box and one line would fail from the second round
        // on.
        boxes.shown.clear();
        fs::remove("hata_log.txt");
        make();
        store::Okuma o = d.verileri_oku();
        EXPECT_TRUE(o.basarisiz);
        EXPECT_TRUE(o.kayitlar.empty());
        ASSERT_EQ(titles(), (std::vector<std::string>{"CSV Okuma Hatası"}));
        EXPECT_EQ(boxes.shown[0].log_then, "");  // the line comes after the box
        std::string m = boxes.shown[0].message;
        // No hint about permissions where they are not the cause.
        const std::string head = "CSV dosyası okunamadı!\n\nHata: ";
        ASSERT_EQ(m.substr(0, head.size()), head);
        EXPECT_EQ(m.find("izniniz"), std::string::npos) << m;
        // The reason is cut out of the box and looked for in the log, so the test ties the two
        // texts together without fixing the wording of each cause.
        std::string e = m.substr(head.size());
        EXPECT_FALSE(e.empty());
        EXPECT_EQ(log(), "[CSV OKUMA HATASI] " + e + "\n");
    }
}

TEST_F(Store, RegisterTooLargeToHoldIsRefusedBeforeItIsRead) {
    store::Depo d = depo_at(data);
    EXPECT_GE(d.okuma_siniri, std::size_t(64) << 20);  // any computer holds a register of 64 MB
    EXPECT_LT(d.okuma_siniri, std::size_t(1) << 31);
    const std::string content = register_text({{"1", "Ali"}});
    write_file(d.DOSYA_ADI, content);
    // One byte below the file's size is the smallest step that must be refused. The message then
    // shows the size rounded up to 1 MB and the limit rounded down to 0 MB, so the two figures
    // differ even though they are a single byte apart.
    d.okuma_siniri = content.size() - 1;
    store::Okuma o = d.verileri_oku();
    EXPECT_TRUE(o.basarisiz);
    ASSERT_EQ(titles(), std::vector<std::string>{"CSV Okuma Hatası"});
    EXPECT_NE(boxes.shown[0].message.find("Dosya çok büyük: '" + d.DOSYA_ADI.string() +
                                          "' (1 MB; "
                                          "bu bilgisayarda en çok 0 MB okunabilir)"),
              std::string::npos)
        << boxes.shown[0].message;
    // Nothing may then be appended to it or written over it.
    EXPECT_FALSE(d.oku_degistir_yaz([](std::vector<store::Kayit>&) { return true; }));
    EXPECT_EQ(read_file(d.DOSYA_ADI), content);
}

TEST_F(Store, RewriteWritesHeaderAndRowsAndKeepsPermissions) {
    store::Depo d = depo_at(data);
    write_file(d.DOSYA_ADI, "old\r\n");
    set_mode(d.DOSYA_ADI, 0640);
    // An empty record is written as a blank line and a record with one empty field as a pair of
    // quotes; without the quotes the two would read back alike. The other fields show that braces,
    // backslashes and dollar signs get no quoting.
    std::vector<store::Kayit> rows{{"1", "a\nb", "x,y"}, {}, {""}, {"😀", "{", "\\", "$HOME"}};
    ASSERT_TRUE(d.tum_verileri_yaz(rows));
    EXPECT_EQ(read_file(d.DOSYA_ADI),
              "ID,Öğrenci No,Adı Soyadı,Sınıf,Tarih,Olay Tipi,Açıklama,İşlem,1. Uyarı,2. Uyarı,"
              "3. Uyarı\r\n1,\"a\nb\",\"x,y\"\r\n\r\n\"\"\r\n😀,{,\\,$HOME\r\n");
    EXPECT_EQ(mode(d.DOSYA_ADI), as_kept(0640));
    EXPECT_EQ(d.verileri_oku().kayitlar, rows);
    // Nothing is left beside the register but the day's backup of it.
    std::set<std::string> left;
    // The lock file may stay in the folder and is left out of the comparison. What the set really
    // guards against is a leftover temporary.
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename() != store::KILIT_ISMI) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{std::string(store::DOSYA_ISMI), "yedekler"}));
}

TEST_F(Store, RewriteCreatesAMissingFile) {
    store::Depo d = depo_at(data);
    ASSERT_TRUE(d.tum_verileri_yaz({}));
    EXPECT_EQ(read_file(d.DOSYA_ADI), store::baslik_satiri());
}

TEST_F(Store, ReadOnlyRegisterStaysAsItWas) {
    store::Depo d = depo_at(data);
    const std::string before = register_text({{"1", "Ali"}});
    write_file(d.DOSYA_ADI, before);
    // The folder itself stays writable, so the refusal has to come from the register's own mode. A
    // replacement by renaming would not meet that mode on POSIX, where only the folder's
    // permission counts.
    set_mode(d.DOSYA_ADI, 0444);
    EXPECT_FALSE(d.tum_verileri_yaz({}));
    EXPECT_FALSE(d.kayit_ekle_veritabani(new_record("1", "", "", "", "", "")));
    EXPECT_EQ(read_file(d.DOSYA_ADI), before);
    EXPECT_EQ(mode(d.DOSYA_ADI), 0444u);
    ASSERT_EQ(titles(), (std::vector<std::string>{"Yazma Hatası", "Kayıt Ekleme Hatası"}));
    std::string e = store::sistem_mesaji(platform::kod::izin, d.DOSYA_ADI);
    EXPECT_EQ(boxes.shown[0].message,
              "Veri dosyasına yazarken bir hata oluştu: " + e + "\n\nLütfen " + data.string() +
                  " klasörüne ve içindeki kayıt dosyasına yazma izniniz olduğundan emin olun.");
    EXPECT_EQ(log(), "[CSV YAZMA HATASI] " + e + "\n[KAYIT EKLEME HATASI] " + e + "\n");
    // Neither refused write may leave a temporary or a backup folder behind.
    EXPECT_EQ(names_in(data), std::vector<std::string>{std::string(store::DOSYA_ISMI)});
}

TEST_F(Store, FolderWithoutWritePermission) {
    if (const char* why = read_only_folder_writable()) GTEST_SKIP() << why;
    store::Depo d = depo_at(data);
    const std::string before = register_text({{"1", "Ali"}});
    write_file(d.DOSYA_ADI, before);
    // The reverse of the read-only register: the file's own mode is untouched, yet a rewrite has
    // to fail because nothing new can be created beside it.
    fs::permissions(data, fs::perms(0555));
    EXPECT_FALSE(d.tum_verileri_yaz({}));
    EXPECT_EQ(read_file(d.DOSYA_ADI), before);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Yazma Hatası"}));
}

TEST_F(Store, FolderInPlaceOfTheRegister) {
    store::Depo d = depo_at(data);
    fs::create_directory(d.DOSYA_ADI);
    EXPECT_FALSE(d.tum_verileri_yaz({}));
    EXPECT_FALSE(d.kayit_ekle_veritabani(new_record("", "", "", "", "", "")));
    EXPECT_TRUE(fs::is_directory(d.DOSYA_ADI));
    // dosyayi_olustur leaves anything at the path alone; the append first
    // reads it, and that read fails.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Yazma Hatası", "CSV Okuma Hatası"}));
}

TEST_F(Store, AppendCreatesTheFileAndWritesTheRecord) {
    store::Depo d = depo_at(data);
    // The clock is replaced by a fixed date so that the whole row can be compared. The identifier
    // is random, so its form is checked by the pattern and its value is then taken from the row
    // itself.
    d.bugun = [] { return "05-03-2024"; };
    ASSERT_TRUE(
        d.kayit_ekle_veritabani(new_record("12", " Ali ", "9-A", "DİĞER", "a\nb", "UYARI")));
    std::vector<store::Kayit> rows = d.verileri_oku().kayitlar;
    ASSERT_EQ(rows.size(), 1u);
    const store::Kayit& r = rows[0];
    EXPECT_TRUE(std::regex_match(
        r[0], std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    EXPECT_EQ(r, (store::Kayit{r[0], "12", " Ali ", "9-A", "05-03-2024", "DİĞER", "a\nb", "UYARI",
                               "", "", ""}));
    // The line break inside the field forces quotes, while the spaces around the name do not. The
    // three commas after UYARI are the three empty warning fields that bring the row to eleven.
    EXPECT_EQ(read_file(d.DOSYA_ADI), store::baslik_satiri() + r[0] +
                                          ",12, Ali ,9-A,05-03-2024,DİĞER,\"a\nb\",UYARI,,,\r\n");
}

TEST_F(Store, AppendWritesTheRecordsFlagsAndFillsIdentifierAndDate) {
    store::Depo d = depo_at(data);
    d.bugun = [] { return "05-03-2024"; };
    ASSERT_TRUE(d.kayit_ekle_veritabani(new_record("1", "", "", "", "", "", "1", "", "1")));
    // What the record holds at the identifier's place is not used; a date
    // there is kept.
    ASSERT_TRUE(d.kayit_ekle_veritabani({"eski-id", "2", "", "", "01-01-2000", "", "", "", "1"}));
    std::vector<store::Kayit> rows = d.verileri_oku().kayitlar;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0][0], rows[1][0]);
    EXPECT_EQ(rows[0],
              (store::Kayit{rows[0][0], "1", "", "", "05-03-2024", "", "", "", "1", "", "1"}));
    EXPECT_EQ(rows[1],
              (store::Kayit{rows[1][0], "2", "", "", "01-01-2000", "", "", "", "1", "", ""}));
}

TEST_F(Store, AppendEndsAnOpenLastRowFirst) {
    store::Depo d = depo_at(data);
    // The last row has no line end. Appending straight after it would run the new identifier into
    // "Ali" and leave one merged row instead of two.
    write_file(d.DOSYA_ADI, store::baslik_satiri() + "1,Ali");
    ASSERT_TRUE(d.kayit_ekle_veritabani(new_record("2", "Veli", "", "", "", "")));
    std::vector<store::Kayit> rows = d.verileri_oku().kayitlar;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (store::Kayit{"1", "Ali"}));
    EXPECT_EQ(rows[1][2], "Veli");
}

// The row-level save writes only over the very bytes it was made from; the
// compare runs as the file is read, so its length and every byte count.
TEST_F(Store, ReplaceWritesOnlyOverTheBytesItWasMadeFrom) {
    const std::string eski = store::baslik_satiri() + "a,1,,,,,,,,,\r\n";
    const std::string yeni = store::baslik_satiri() + "a,2,,,,,,,,,\r\n";
    struct Durum {
        std::string dosyada;
        store::Depo::Yazim beklenen;
    } durumlar[] = {
        {eski, store::Depo::Yazim::yazildi},
        {store::baslik_satiri() + "a,3,,,,,,,,,\r\n", store::Depo::Yazim::degismis},  // same size
        {eski + "b", store::Depo::Yazim::degismis},
        {eski.substr(0, eski.size() - 1), store::Depo::Yazim::degismis},
        {std::string(3 << 20, 'x'), store::Depo::Yazim::degismis},  // beyond one read
    };
    // Only the exact text may be replaced. The others differ by one digit at equal length, by one
    // byte more, by one byte less, or by being 3 MiB of something else; in those cases the result
    // is degismis and the file must keep what it held.
    for (const Durum& d : durumlar) {
        store::Depo depo = depo_at(data);
        write_file(depo.DOSYA_ADI, d.dosyada);
        EXPECT_EQ(depo.yerine_yaz(eski, yeni, false), d.beklenen) << d.dosyada.size();
        EXPECT_EQ(read_file(depo.DOSYA_ADI),
                  d.beklenen == store::Depo::Yazim::yazildi ? yeni : d.dosyada);
    }
    // A long file equal to the text is written over.
    const std::string uzun = store::baslik_satiri() + std::string(3 << 20, 'y') + "\r\n";
    store::Depo depo = depo_at(data);
    write_file(depo.DOSYA_ADI, uzun);
    EXPECT_TRUE(store::dosya_ayni_mi(depo.DOSYA_ADI, uzun));
    // Only the last of more than 3 MiB of bytes differs here, so a comparison that stopped after
    // its first block, or looked at the length alone, would wrongly call them equal.
    EXPECT_FALSE(store::dosya_ayni_mi(depo.DOSYA_ADI, uzun.substr(0, uzun.size() - 1) + "z"));
    EXPECT_EQ(depo.yerine_yaz(uzun, yeni, false), store::Depo::Yazim::yazildi);
    EXPECT_EQ(read_file(depo.DOSYA_ADI), yeni);
    // A changed file is reported through the return value alone; telling the user is left to the
    // caller.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Store, UnwritableLogLeavesTheOperationAfterItsBox) {
    store::Depo d = depo_at(data);
    write_file(d.DOSYA_ADI, "\xff");
    fs::create_directory("hata_log.txt");  // the log cannot be opened, not even by root
    EXPECT_THROW(d.verileri_oku(), store::LogHatasi);
    EXPECT_EQ(titles(), (std::vector<std::string>{"CSV Okuma Hatası"}));

    // The append shows its own box naming the log failure, then fails on its own line.
    boxes.shown.clear();
    // The parent folder does not exist, so creating the register fails whatever the permissions
    // are. The append therefore goes through its creation step first and shows that box before its
    // own.
    store::Depo bad = depo_at(dir.path() / "yok" / "klasor");
    EXPECT_THROW(bad.kayit_ekle_veritabani(new_record("", "", "", "", "", "")), store::LogHatasi);
    ASSERT_EQ(titles(),
              (std::vector<std::string>{"Dosya Oluşturma Hatası", "Kayıt Ekleme Hatası"}));
    EXPECT_NE(boxes.shown[1].message.find("hata_log.txt"), std::string::npos);
}

TEST_F(Store, ImportAppendAndStaleTemporaries) {
    store::Depo d = depo_at(data);
    d.dosyayi_olustur();
    // The rows end in a plain LF and the return value is not looked at; reading both records back
    // is what proves the append.
    d.satirlari_ekle("a,1\nb,2\n");
    EXPECT_EQ(d.verileri_oku().kayitlar, (std::vector<store::Kayit>{{"a", "1"}, {"b", "2"}}));

    // Temporaries are known by their name: the prefix made from the register's path plus some
    // ending. The cleanup must remove this one and leave both the register and the unrelated file
    // in the same folder.
    fs::path stale = data / (store::gecici_onek(d.DOSYA_ADI) + "Ab12Cd");
    fs::path other = data / "baska.csv";
    write_file(stale, "half");
    write_file(other, "keep");
    d.yarim_kalanlari_temizle();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(d.DOSYA_ADI));
}

TEST(Uuids, RandomVersionFourInTheRegistersForm) {
    std::set<std::string> seen;
    for (int i = 0; i < 3000; ++i) {  // more than one block of the random source
        std::string u = store::yeni_uuid();
        ASSERT_EQ(u.size(), 36u);
        for (std::size_t k = 0; k < u.size(); ++k) {
            // The hyphens split 32 hex digits into groups of 8, 4, 4, 4 and 12, which puts them at
            // 8, 13, 18 and 23 and makes 36 characters in all. Upper-case digits are refused.
            bool hyphen = k == 8 || k == 13 || k == 18 || k == 23;
            EXPECT_EQ(u[k] == '-', hyphen) << u;
            if (!hyphen) {
                EXPECT_NE(std::string("0123456789abcdef").find(u[k]), std::string::npos) << u;
            }
        }
        // Index 14 opens the third group and holds the version digit. Index 19 opens the fourth,
        // where the top two bits are fixed to 10, leaving 8 (1000) to b (1011).
        EXPECT_EQ(u[14], '4') << u;
        EXPECT_NE(std::string("89ab").find(u[19]), std::string::npos) << u;
        seen.insert(u);
    }
    // A set keeps one copy of equal strings, so a single repeat, such as a block of random bytes
    // used twice, would bring the size below 3000.
    EXPECT_EQ(seen.size(), 3000u);
}

}  // namespace
}  // namespace rdtest
