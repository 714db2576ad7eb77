// SPDX-License-Identifier: GPL-3.0-or-later
// The user guide's screenshots: builds the program's windows over a demo
// register, one after the other, and photographs each as the program draws
// it. Run under an X server with a window manager (packaging/ekran-goruntuleri.sh).
//
//   rudodedi-ekran-goruntuleri OUT_DIR
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "belge/kaydet.h"
#include "bench/liste/uretec.h"
#include "denetim/surucu.h"
#include "io/okuyucu_modulu.h"
#include "ui/forms/form.h"
#include "ui/io/eslestirme.h"
#include "ui/main/satir.h"
#include "ui/reports/raporlar.h"
#include "ui/reports/yazdirma.h"

// Drives the main window over a generated register in a temporary home and saves a PNG at each
// step of one fixed sequence. main sets up the home and the windows, then works through Surucu,
// which opens a window by running a command, fills in its widgets, keeps the event loop turning
// and starts an external program to write the picture. Anything that blocks until it is answered
// needs its timer set before the command that opens it. The pictures' names are collected in the
// order taken and compared with a fixed list at the end; a difference or an exception gives exit
// status 1.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The interpreter and the window are held by reference and must outlive this object. The timer
// callbacks made below capture this, so the object must also stay in place until they have run.
struct Surucu {
    tk::Interp& tcl;
    ui::AnaPencere& p;
    fs::path cikti;
    std::vector<std::string> yapilan;

    // Lets the window manager map and the windows draw themselves.
    void bekle(int ms = 700) {
        // Short updates in a loop rather than one long sleep, since Tk maps, draws and runs timers
        // only while its events are served. A pending "after" script can therefore fire inside
        // this wait.
        auto son = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < son) {
            tcl.call({"update"});
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // What the screen shows over the window and its frame.
    void yakala(const std::string& pencere, const std::string& ad) {
        bekle();
        // The window manager's frame around the toplevel, so that the title bar is in the picture;
        // without such a frame Tk gives the window's own id.
        std::string cerceve = tcl.call({"wm", "frame", pencere});
        fs::path dosya = cikti / (ad + ".png");
        // With -screen the pixels come from the screen itself, so a menu lying over the window is
        // captured too.
        std::vector<std::string> argv = {"import", "-screen", "-window", cerceve, dosya.string()};
        std::vector<char*> args;
        // The pointers lead into the strings of argv, which must stay unchanged until the child is
        // started; the list has to end with a null pointer.
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        pid_t pid;
        // The result is an error number, zero on success; errno and -1 play no part here.
        if (posix_spawnp(&pid, "import", nullptr, nullptr, args.data(), environ) != 0)
            throw std::runtime_error("import başlatılamadı");
        int durum = 0;
        waitpid(pid, &durum, 0);
        // The exit code has a meaning only if the child ended by itself, so that is tested first;
        // a child killed by a signal counts as a failure.
        if (!WIFEXITED(durum) || WEXITSTATUS(durum) != 0)
            throw std::runtime_error("import başarısız: " + ad);
        yapilan.push_back(dosya.filename().string());
        std::printf("%s\n", dosya.c_str());
    }

    // The first page of a saved document, as a reader's screen shows it.
    void sayfayi_yakala(const fs::path& pdf, const std::string& ad) {
        // No extension here: pdftoppm adds ".png" itself, and -singlefile keeps it from adding a
        // page number. "pdf-olay-ozeti" becomes pdf-olay-ozeti.png.
        const fs::path dosya = cikti / ad;
        std::vector<std::string> argv = {"pdftoppm",    "-png",       "-r",          "80",
                                         "-f",          "1",          "-l",          "1",
                                         "-singlefile", pdf.string(), dosya.string()};
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        pid_t pid;
        if (posix_spawnp(&pid, "pdftoppm", nullptr, nullptr, args.data(), environ) != 0)
            throw std::runtime_error("pdftoppm başlatılamadı");
        int durum = 0;
        waitpid(pid, &durum, 0);
        if (!WIFEXITED(durum) || WEXITSTATUS(durum) != 0)
            throw std::runtime_error("pdftoppm başarısız: " + ad);
        yapilan.push_back(ad + ".png");
        std::printf("%s.png\n", dosya.c_str());
    }

    // The direct children of "." that are their own toplevel, which leaves out the frames and
    // buttons of the main window. Menus pass this test as well, so ac sorts them out by class.
    std::set<std::string> pencereler() {
        std::set<std::string> out;
        for (const auto& w : tcl.items(tcl.call_obj({"winfo", "children", "."})))
            if (tcl.call({"winfo", "toplevel", w}) == w) out.insert(w);
        return out;
    }

    // Runs fn and returns the toplevel it opened.
    std::string ac(const std::function<void()>& fn) {
        // The new window is found by comparing the toplevels before and after, so fn must open one
        // that did not exist and must return while it is still open. If several appear, the first
        // by name is taken.
        std::set<std::string> once = pencereler();
        fn();
        tcl.call({"update"});
        for (const auto& w : pencereler())
            if (!once.count(w) && tcl.call({"winfo", "class", w}) != "Menu") return w;
        throw std::runtime_error("pencere açılmadı");
    }

    // Destroys the window directly; a handler set for the window manager's close button does not
    // run.
    void kapat(const std::string& w) {
        tcl.call({"destroy", w});
        bekle(200);
    }

    std::vector<std::string> satirlar() {
        return tcl.items(tcl.call_obj({p.tree, "children", ""}));
    }
    // i counts the listed rows from 0. A row that is not there makes at() throw, which ends the
    // run through the catch in main.
    void sec(std::size_t i) {
        tcl.call({p.tree, "selection", "set", satirlar().at(i)});
        tcl.call({p.tree, "see", satirlar().at(i)});
    }

    // A text typed into an entry, then the key release the program listens to.
    void yaz(const std::string& entry, const std::string& metin) {
        tcl.call({entry, "delete", 0, "end"});
        tcl.call({entry, "insert", 0, metin});
        // A key event goes to the window with the keyboard, wherever it is
        // generated.
        tcl.call({"focus", "-force", entry});
        // Lets the focus change take effect before the key event is sent.
        tcl.call({"update"});
        tcl.call({"event", "generate", entry, "<KeyRelease>", "-keysym", "e"});
    }
    void sec_kutu(const std::string& kutu, const std::string& metin) {
        // Setting a combobox from a script does not raise its selection event, so the event is
        // generated by hand.
        tcl.call({kutu, "set", metin});
        tcl.call({"event", "generate", kutu, "<<ComboboxSelected>>"});
    }

    // A message box blocks until it is answered: it is photographed and
    // answered from the event loop it runs; then `sonra` runs.
    void kutuyu_yakala(const std::string& ad, const std::string& baslik, const std::string& yanit,
                       std::function<void()> sonra = {}) {
        // The texts and `sonra` are captured by value because the callback runs after this method
        // has returned.
        std::string komut = tcl.command([this, ad, baslik, yanit, sonra](const tk::Args&) {
            // The name Tk's own scripted message box takes when its parent is the main window.
            const std::string kutu = ".__tk__messagebox";
            // With no box there is nothing to answer: `sonra` is not run, and the missing picture
            // shows up in main's final comparison.
            if (tcl.call({"winfo", "exists", kutu}) != "1") {
                std::fprintf(stderr, "ekran görüntüleri: \"%s\" kutusu açılmadı\n", baslik.c_str());
                return;
            }
            // Answered whatever it is, so that nothing waits for ever.
            if (tcl.call({"wm", "title", kutu}) == baslik)
                yakala(kutu, ad);
            else
                std::fprintf(stderr, "ekran görüntüleri: \"%s\" yerine \"%s\" kutusu\n",
                             baslik.c_str(), tcl.call({"wm", "title", kutu}).c_str());
            // Tk's box waits on this variable; writing a button's name to it closes the box as a
            // click would.
            tcl.call({"set", "::tk::Priv(button)", yanit});
            if (sonra) sonra();
        });
        tcl.call({"after", 400, komut});
    }

    // A modal window that waits for its own answer: photographed from the
    // event loop it runs, then `sonra` answers it.
    void pencereyi_yakala(const std::string& w, const std::string& ad,
                          std::function<void()> sonra) {
        // Unlike a message box, this window has no common variable to set, so closing it is left
        // to `sonra`. If the window is not there, `sonra` is skipped.
        std::string komut = tcl.command([this, w, ad, sonra](const tk::Args&) {
            if (tcl.call({"winfo", "exists", w}) != "1") {
                std::fprintf(stderr, "ekran görüntüleri: %s penceresi açılmadı\n", w.c_str());
                return;
            }
            yakala(w, ad);
            sonra();
        });
        tcl.call({"after", 600, komut});
    }
};

// The demo register: generated records, one student with several incidents
// so that the history has something to show.
void demo_kayitlari(const fs::path& dosya) {
    std::vector<store::Kayit> kayitlar = bench::kayitlar_uret(60, 7);
    // Fixed identifiers, so that the pictures change only with the windows.
    std::mt19937 rng(7);
    for (auto& k : kayitlar) {
        char id[40];
        // The layout of a version 4 UUID: the third group starts with 4, and the fourth runs from
        // 8000 to bfff because 0x8000 is combined with 14 random bits. The text has 36 characters
        // and fits the buffer with its terminator.
        std::snprintf(id, sizeof id, "%08x-%04x-4%03x-%04x-%08x%04x", unsigned(rng()),
                      unsigned(rng() & 0xffff), unsigned(rng() & 0xfff),
                      unsigned(0x8000 | (rng() & 0x3fff)), unsigned(rng()),
                      unsigned(rng() & 0xffff));
        k[store::kolon::ID] = id;
    }
    // Four more records take the number, name and class of record 0, which gives that student at
    // least five. The highest index, 44, needs 45 records or more; 60 are made.
    for (std::size_t i : {5, 17, 29, 44})
        for (store::Kolon c :
             {store::kolon::OGRENCI_NO, store::kolon::ADI_SOYADI, store::kolon::SINIF})
            kayitlar[i][c] = kayitlar[0][c];
    std::string out = store::baslik_satiri();
    for (const auto& k : kayitlar) store::csv_satir_ekle(out, k);
    // Binary mode keeps the line ends as they were built. The unnamed stream closes at the end of
    // the statement, so the file is complete before the program opens it.
    std::ofstream(dosya, std::ios::binary) << out;
}

// Answers tk_getSaveFile with one path while it lives.
class KaydetmeSecimi {
  public:
    KaydetmeSecimi(tk::Interp& tcl, std::string yol) : tcl_(tcl), yol_(std::move(yol)) {
        // Creating a command under an existing name replaces it. Tcl keeps the pointer to this
        // object, which is why copying is forbidden.
        Tcl_CreateObjCommand(tcl_.raw(), "::tk_getSaveFile", yanitla, this, nullptr);
    }
    // The command is removed and the replaced one is not put back, so each later save needs an
    // object of its own.
    ~KaydetmeSecimi() { Tcl_DeleteCommand(tcl_.raw(), "::tk_getSaveFile"); }
    KaydetmeSecimi(const KaydetmeSecimi&) = delete;
    KaydetmeSecimi& operator=(const KaydetmeSecimi&) = delete;

  private:
    // Ignores the dialog's options and gives the same path at every call.
    static int yanitla(ClientData cd, Tcl_Interp* interp, int, Tcl_Obj* const*) {
        Tcl_SetObjResult(interp, tk::obj(static_cast<KaydetmeSecimi*>(cd)->yol_));
        return TCL_OK;
    }
    tk::Interp& tcl_;
    std::string yol_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "kullanım: rudodedi-ekran-goruntuleri OUT_DIR\n");
        return 2;
    }
    fs::create_directories(argv[1]);
    // Made absolute before the working folder changes below, so that a relative OUT_DIR still
    // means the caller's folder.
    const fs::path cikti = fs::absolute(argv[1]);
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    // The reader module lies in the build tree, beside the program.
    io::okuyucu_klasorleri_ayarla({program.parent_path().parent_path()});

    // A writable array, since mkdtemp puts the chosen name in place of the X's.
    char sablon[] = "/tmp/rudodedi-ekran-XXXXXX";
    if (!::mkdtemp(sablon)) return 2;
    const fs::path tmp = sablon;
    const fs::path home = tmp / "home";
    fs::create_directories(home / "Documents" / "KUVRA Rudodedi");
    // Written before surucu::Program is built, because that opens the register of this home.
    demo_kayitlari(home / "Documents" / "KUVRA Rudodedi" / std::string(store::DOSYA_ISMI));
    fs::current_path(tmp);

    int sonuc = 0;
    {
        // The block ends the driver, the program and the interpreter, in that order, before the
        // temporary folder is deleted.
        std::unique_ptr<tk::Interp> tcl = surucu::tk_baslat("rudodedi");
        surucu::Program program_(*tcl, home);
        ui::AnaPencere& p = *program_.pencere;
        // The forms' date starts on this day, so that the pictures do not
        // change with the day they are made on.
        program_.depo->bugun = [] { return std::string("17-03-2025"); };
        reports::yazdirma_zamani = [] { return std::string("17-03-2025 10:30"); };
        Surucu s{*tcl, p, cikti, {}};
        try {
            tcl->call({"wm", "geometry", ".", "+0+0"});
            s.yakala(".", "ana-pencere");

            // Searching a name while it is typed.
            s.sec_kutu(p.arama_alani_combo, "Adı Soyadı");
            s.yaz(p.arama_entry, "ayşe");
            s.yakala(".", "ana-pencere-arama");
            // Clears the search again, as later steps pick rows by their index.
            s.yaz(p.arama_entry, "");

            std::string w = s.ac([&] { tcl->call({".butonlar.yeni", "invoke"}); });
            s.yakala(w, "yeni-kayit");
            // The forms' paths are relative to their window. w is captured by reference, so this
            // is of use only while w names this form.
            auto alan = [&](std::string_view yol) { return w + std::string(yol); };
            s.yaz(alan(forms::yol::ogrenci_no), "1453");
            s.yaz(alan(forms::yol::adi_soyadi), "Elif ŞAHİN");
            s.yaz(alan(forms::yol::sinif), "10-B");
            s.sec_kutu(alan(forms::yol::olay_tipi), "DİĞER");
            s.yaz(alan(forms::yol::diger_olay_entry), "Sınıfta telefon kullanımı");
            s.sec_kutu(alan(forms::yol::islem), "VELİYE BİLGİ");
            tcl->call({alan(forms::yol::aciklama), "insert", "1.0",
                       "Ders sırasında telefonla oynadı; telefon ders sonuna kadar alındı."});
            tcl->call({alan(forms::yol::uyarilar[0]), "invoke"});
            s.yaz(alan(forms::yol::tarih), "14.03.2025");
            s.yakala(w, "yeni-kayit-diger");
            // The date's calendar, opened from its button under the field.
            tcl->call({alan(forms::yol::takvim), "invoke"});
            // The calendar's path is not known here, so it is found as the window holding the
            // grab.
            s.yakala(tcl->call({"grab", "current"}), "yeni-kayit-takvim");
            tcl->call({"event", "generate", tcl->call({"focus"}), "<Escape>"});
            s.bekle(200);
            s.kapat(w);

            s.sec(2);
            w = s.ac([&] { tcl->call({".butonlar.duzenle", "invoke"}); });
            s.yakala(w, "kayit-duzenle");
            s.kapat(w);

            w = s.ac([&] { tcl->call({".filtre.tarih", "invoke"}); });
            for (const auto& [entry, metin] : {std::pair{".baslangic_entry", "01-09-2024"},
                                               std::pair{".bitis_entry", "31-12-2024"}})
                s.yaz(w + entry, metin);
            s.yakala(w, "tarih-filtre");
            s.kapat(w);

            // The documents the report windows save, no viewer opened.
            belge::belge_acici = [](const fs::path&) {};
            w = s.ac([&] { tcl->call({".filtre.rapor", "invoke"}); });
            s.yakala(w, "olay-ozeti");
            {
                KaydetmeSecimi secim(*tcl, (tmp / "ozet.pdf").string());
                tcl->call({w + ".rapor_cercevesi.btn_frame.pdf", "invoke"});
            }
            s.sayfayi_yakala(tmp / "ozet.pdf", "pdf-olay-ozeti");
            s.kapat(w);

            w = s.ac([&] { reports::grafik_olay_tipi(p); });
            s.yakala(w, "grafik-olay-tipi");
            s.kapat(w);
            w = s.ac([&] { reports::grafik_uyari_sayisi(p); });
            s.yakala(w, "grafik-uyari-sayisi");
            s.kapat(w);

            // The history command takes no argument, so the row is selected first.
            s.sec(0);
            w = s.ac([&] { p.komutlar.ogrenci_gecmisi(); });
            s.yakala(w, "ogrenci-gecmisi");
            {
                KaydetmeSecimi secim(*tcl, (tmp / "gecmis.pdf").string());
                tcl->call({w + ".pdf", "invoke"});
            }
            s.sayfayi_yakala(tmp / "gecmis.pdf", "pdf-ogrenci-gecmisi");
            s.kapat(w);

            // The context menu of a row, with its history entry under the pointer.
            {
                // bbox gives x, y, width and height, so y becomes the middle of the row: a top of
                // 60 and a height of 20 give 70. For a row out of view the list is empty and at()
                // throws.
                auto kutu = tcl->items(tcl->call_obj({p.tree, "bbox", s.satirlar().at(3)}));
                int y = std::stoi(kutu.at(1)) + std::stoi(kutu.at(3)) / 2;
                int x = 300;
                // The same point in screen coordinates: the tree's corner plus the offset, so a
                // corner at 10 gives 310.
                int kok_x = std::stoi(tcl->call({"winfo", "rootx", p.tree})) + x;
                int kok_y = std::stoi(tcl->call({"winfo", "rooty", p.tree})) + y;
                tcl->call({"event", "generate", p.tree, "<ButtonPress-3>", "-x", x, "-y", y,
                           "-rootx", kok_x, "-rooty", kok_y});
                tcl->call({"event", "generate", p.tree, "<ButtonRelease-3>", "-x", x, "-y", y,
                           "-rootx", kok_x, "-rooty", kok_y});
                s.bekle(300);
                const std::string& m = ui::BAGLAM_MENUSU;
                // Menu entries count from 0, so this is the fifth; five pixels down puts the
                // pointer inside it rather than on its edge.
                int my = std::stoi(tcl->call({m, "yposition", 4})) + 5;
                tcl->call({"event", "generate", m, "<Motion>", "-x", 20, "-y", my});
                s.yakala(".", "baglam-menusu");
                tcl->call({"event", "generate", m, "<Escape>"});
                s.bekle(200);
            }

            // The delete question, answered No.
            s.sec(1);
            // Armed first, because the invoke below does not return until the box is answered.
            s.kutuyu_yakala("silme-onayi", "Silme Onayı", "no");
            tcl->call({".butonlar.sil", "invoke"});

            // An import whose table lacks columns: the matching window, then
            // the summary.
            const fs::path tablo = tmp / "liste.csv";
            // The name is split over two columns, the dates come day first with dots and year
            // first with dashes, and the last row has five empty cells.
            std::ofstream(tablo, std::ios::binary) << "Öğrenci No,Ad,Soyad,TARİH,Olay Tipi\r\n"
                                                      "2101,Deniz,ARSLAN,12.03.2025,GEÇ GELME\r\n"
                                                      "2102,Can,YILDIZ,2025-03-13,KILIK-KIYAFET\r\n"
                                                      ",,,,\r\n";
            surucu::DosyaSecimi secim(*tcl);
            secim.yanitlar.push_back(tablo.string());
            // The summary's timer is set inside the answer to the matching window, just before its
            // import button is pressed. Set earlier, it could fire before there is a summary box
            // to find.
            s.pencereyi_yakala(aktarim::ESLESTIRME_PENCERESI, "kolon-eslestirme", [&s, &tcl] {
                s.kutuyu_yakala("ice-aktarma-ozeti", "İçe Aktarma Tamamlandı", "ok");
                tcl->call({aktarim::eslestirme_yol::AKTAR, "invoke"});
            });
            tcl->call({".filtre.ice", "invoke"});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ekran görüntüleri: %s\n", e.what());
            sonuc = 1;
        }
        // The order is that of the captures above; a new step needs its name here at the same
        // place.
        const std::vector<std::string> beklenen = {
            "ana-pencere.png",         "ana-pencere-arama.png",   "yeni-kayit.png",
            "yeni-kayit-diger.png",    "yeni-kayit-takvim.png",   "kayit-duzenle.png",
            "tarih-filtre.png",        "olay-ozeti.png",          "pdf-olay-ozeti.png",
            "grafik-olay-tipi.png",    "grafik-uyari-sayisi.png", "ogrenci-gecmisi.png",
            "pdf-ogrenci-gecmisi.png", "baglam-menusu.png",       "silme-onayi.png",
            "kolon-eslestirme.png",    "ice-aktarma-ozeti.png"};
        // Skipped after an exception, which has already been reported. Names and order count as
        // well, so the two numbers printed can be equal; a box that never opened gives 16 against
        // 17.
        if (sonuc == 0 && s.yapilan != beklenen) {
            std::fprintf(stderr, "ekran görüntüleri: %zu görüntü, %zu bekleniyordu\n",
                         s.yapilan.size(), beklenen.size());
            sonuc = 1;
        }
        // One destroy command for all children of the main window; with no children it does
        // nothing.
        std::vector<tk::Word> destroy{"destroy"};
        for (const auto& w : tcl->item_objs(tcl->call_obj({"winfo", "children", "."})))
            destroy.emplace_back(w);
        tcl->call(destroy);
    }
    // Leaves the temporary folder before it is deleted. A failed deletion goes to ec and does not
    // change the exit status.
    fs::current_path("/");
    fs::remove_all(tmp, ec);
    return sonuc;
}
