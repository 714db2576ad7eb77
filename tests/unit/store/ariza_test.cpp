// SPDX-License-Identifier: GPL-3.0-or-later
// Every file call of every change of the register made to fail in turn,
// k = 1, 2, … until the change completes, each failure with the outcome it
// must have.
#include "platform/ariza.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "store/depo.h"
#include "store/dosya.h"
#include "support/test_support.h"

namespace rdtest {
namespace {

namespace fs = std::filesystem;
using platform::Hata;
using platform::Tur;
using platform::ariza::Islem;

// The operations pick records by position: the edit and the deletion take the second, the bulk
// deletion the first two. No field holds a semicolon, a quote or a line break, which
// spreadsheet_text relies on.
const std::vector<store::Kayit> RECORDS{
    {"id-1", "2024-03-01", "101", "Ali Veli", "9-A", "Geç kalma", "ilk", "Uyarı", "", "", ""},
    {"id-2", "2024-03-02", "102", "Ayşe Kaya", "10-B", "Kavga", "ikinci", "Veli çağrıldı", "Evet",
     "", ""},
    {"id-3", "2024-03-03", "103", "Can Öz", "11-C", "Kopya", "üçüncü", "Tutanak", "", "Evet", ""},
};

// Where a call went: the register's temporary file, the register, its
// folder, its lock, the backups, or elsewhere.
enum class Yer { gecici, kayit, klasor, kilit, yedek, diger };

// A data folder of its own for one run. Each run must start from the same state, or the k-th call
// would not be the same call as in the run that counted them. The order of the members matters:
// data is made from dir, and depo is built with boxes and destroyed before it.
struct Ortam {
    TempDir dir;
    fs::path data = dir.path() / "KUVRA Rudodedi";
    RecordingBoxes boxes;
    std::optional<store::Depo> depo;

    explicit Ortam(const std::string& icerik) {
        fs::create_directory(data);
        write_file(data / store::DOSYA_ISMI, icerik);
        // The store is made only after the folder and the register are there, which is why it is
        // an optional filled in here and not in the initialisers.
        depo.emplace(data, boxes);
        depo->kararlilik = {0, 300};
        depo->bugun = [] { return std::string("2024-03-05"); };
        // The clock stands at 10:00 on 5 March 2024, the same day as bugun: tm_year counts from
        // 1900 and tm_mon from 0.
        depo->yedek.saat = [] {
            std::tm t{};
            t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 10;
            return t;
        };
    }
    fs::path kayit() const { return data / store::DOSYA_ISMI; }
    fs::path yedekler() const { return data / store::YEDEK_KLASORU; }

    Yer yer(const fs::path& p) const {
        const std::string ad = p.filename().string();
        // Asked first, so that anything in the backup folder counts as a backup whatever its name
        // is, a temporary one included.
        if (p.parent_path() == yedekler() || p == yedekler()) return Yer::yedek;
        if (p == kayit()) return Yer::kayit;
        if (p == data) return Yer::klasor;
        // Only the start of the name is compared, as the rest of a temporary name is not known
        // here. rfind with position 0 looks at the start alone.
        if (ad.rfind(store::gecici_onek(kayit()), 0) == 0) return Yer::gecici;
        if (ad == store::KILIT_ISMI) return Yer::kilit;
        return Yer::diger;
    }
    // Temporary files anywhere under the data folder.
    std::vector<std::string> kalanlar() const {
        std::vector<std::string> out;
        // Goes into subfolders too, so a temporary file left among the backups is found as well.
        for (const auto& e : fs::recursive_directory_iterator(data))
            if (e.path().filename().string().find(".yaziliyor-") != std::string::npos)
                out.push_back(e.path().string());
        return out;
    }
    std::vector<Kutu> kutular() const {
        std::vector<Kutu> out;
        // Questions are left out because the conversion asks one even when all goes well. What
        // remains are the boxes that tell of a problem.
        for (const auto& k : boxes.shown)
            if (k.icon != "question") out.push_back(k);
        return out;
    }
};

// The same records as a spreadsheet program would save them, with semicolons and CRLF. Nothing is
// quoted, which works only as long as no field needs it.
std::string spreadsheet_text() {
    auto row = [](const std::vector<std::string>& f) {
        std::string s;
        for (std::size_t i = 0; i < f.size(); ++i) s += (i ? ";" : "") + f[i];
        return s + "\r\n";
    };
    std::string s = row({store::BASLIK.begin(), store::BASLIK.end()});
    for (const auto& r : RECORDS) s += row(r);
    return s;
}

// One change of the register. yap must return whether the change was made, since the test holds
// that answer against what the file contains.
struct Islemler {
    std::string ad;
    std::string ilk;  // the register before
    std::function<bool(Ortam&)> yap;
};

std::string row_of(const store::Kayit& k) { return store::csv_satiri(k); }

// What the import does with a failure that leaves the store.
bool aktarim_gibi(Ortam& o, const std::function<bool()>& f) {
    try {
        return f();
    } catch (const store::DosyaHatasi& e) {
        // Turns the exception into a box and a false result, so the import can be judged by the
        // same checks as the other changes. The title is one of the two accepted there.
        o.boxes.hata("Yazma Hatası", std::string("Kayıtlar eklenirken hata oluştu: ") + e.what());
        return false;
    }
}

const std::vector<Islemler>& islemler() {
    // Built once and shared by every run. The functions capture nothing and work only on the Ortam
    // they are given, so no state passes from one run to the next.
    static const std::vector<Islemler> t{
        {"yeni kayıt", register_text(RECORDS),
         [](Ortam& o) {
             return o.depo->kayit_ekle_veritabani(
                 new_record("104", "Deniz Ak", "12-D", "Devamsızlık", "yeni", "Uyarı"));
         }},
        {"düzenleme", register_text(RECORDS),
         [](Ortam& o) {
             return o.depo->oku_degistir_yaz([](std::vector<store::Kayit>& k) {
                 k[1][store::kolon::ACIKLAMA] = "değişti";
                 return true;
             });
         }},
        {"silme", register_text(RECORDS),
         [](Ortam& o) {
             return o.depo->oku_degistir_yaz([](std::vector<store::Kayit>& k) {
                 k.erase(k.begin() + 1);
                 return true;
             });
         }},
        {"içe aktarma", register_text(RECORDS),
         [](Ortam& o) {
             store::Kayit a = o.depo->yeni_kayit(
                 new_record("201", "Ece Su", "9-B", "Kavga", "aktarılan", "Tutanak"));
             store::Kayit b = o.depo->yeni_kayit(
                 new_record("202", "Ege Su", "9-B", "Kavga", "aktarılan", "Tutanak"));
             return aktarim_gibi(o, [&] { return o.depo->satirlari_ekle(row_of(a) + row_of(b)); });
         }},
        // The import's own path: the append on its worker, the box on the
        // window's thread.
        {"içe aktarma, arka planda", register_text(RECORDS),
         [](Ortam& o) {
             store::Kayit a = o.depo->yeni_kayit(
                 new_record("201", "Ece Su", "9-B", "Kavga", "aktarılan", "Tutanak"));
             return aktarim_gibi(o, [&] {
                 std::optional<store::Depo::TabloOkuma> t;
                 std::exception_ptr e;
                 // An exception that left the thread's function would end the program, so it is
                 // kept in e and thrown again on the calling thread, where aktarim_gibi catches
                 // it. The join comes at once, so the store is not used by two threads at a time.
                 std::thread([&] {
                     try {
                         t = o.depo->satirlari_sessizce_ekle(row_of(a));
                     } catch (...) {
                         e = std::current_exception();
                     }
                 }).join();
                 if (e) std::rethrow_exception(e);
                 // The append on the worker is the silent one, so the boxes are shown here, after
                 // the join.
                 o.depo->uyarilari_goster();
                 // Without a result from the worker the append is made again in the ordinary way,
                 // and its answer is the one that counts.
                 return t || o.depo->satirlari_ekle(row_of(a));
             });
         }},
        {"dönüştürme", spreadsheet_text(),
         [](Ortam& o) {
             // The conversion asks before it writes. The answer has to be ready before the read
             // that triggers the question.
             o.boxes.answers = {"yes"};
             return !o.depo->verileri_oku_tablo().basarisiz;
         }},
        // Two records gone: the day's backup and the bulk one.
        {"toplu yedek", register_text(RECORDS),
         [](Ortam& o) {
             return o.depo->oku_degistir_yaz([](std::vector<store::Kayit>& k) {
                 k.erase(k.begin(), k.begin() + 2);
                 return true;
             });
         }},
    };
    return t;
}

// Identifiers are new in every run.
std::string without_ids(const std::string& s) {
    // Matches version 4 identifiers only, so the fixed "id-1" to "id-3" stay and a lost or swapped
    // old record still shows as a difference.
    static const std::regex uuid(
        "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_replace(s, uuid, "<id>");
}

// The log's entries: each starts with its tag, its text may span lines.
std::size_t lines(const std::string& s) {
    // Counts tags at the start of a line, not line breaks, so an entry whose text spans three
    // lines is still one.
    static const std::regex tag("(^|\n)\\[[A-ZÇĞİÖŞÜ ]+\\] ");
    return std::distance(std::sregex_iterator(s.begin(), s.end(), tag), std::sregex_iterator());
}

struct Nokta {
    Islem islem;
    Yer yer;
};

// There is no default, so a compiler can warn when a new place is added and not named here.
std::string yer_adi(Yer y) {
    switch (y) {
        case Yer::gecici:
            return "geçici";
        case Yer::kayit:
            return "kayıt";
        case Yer::klasor:
            return "klasör";
        case Yer::kilit:
            return "kilit";
        case Yer::yedek:
            return "yedek";
        case Yer::diger:
            break;
    }
    return "diğer";
}

class EveryCallFails : public ::testing::Test {
  protected:
    // Runs also when an ASSERT leaves the test early, so an armed failure cannot reach the next
    // test.
    void TearDown() override { platform::ariza::sifirla(); }
};

TEST_F(EveryCallFails, EachCallOfEachChangeHasItsOutcome) {
    const Hata DOLU{Tur::dolu, 0};
    for (const Islemler& op : islemler()) {
        SCOPED_TRACE(op.ad);
        // The change undisturbed: its result, and how many calls it makes.
        std::string beklenen;
        std::size_t n = 0;
        {
            Ortam o(op.ilk);
            // Reset after the Ortam is made, so that n counts the calls of the change alone and
            // not those of its preparation.
            platform::ariza::sifirla();
            ASSERT_TRUE(op.yap(o));
            n = platform::ariza::sayi(Islem::hepsi);
            beklenen = without_ids(read_file(o.kayit()));
            ASSERT_TRUE(o.kutular().empty()) << o.kutular()[0].message;
        }
        ASSERT_GT(n, 0u);
        std::vector<Nokta> noktalar;
        std::map<std::string, int> sayim;
        // One round more than there are calls: with n = 5, rounds 1 to 5 each fail one call, and
        // round 6 must find nothing left to fail. That shows the count did not miss a call.
        for (std::size_t k = 1; k <= n + 1; ++k) {
            SCOPED_TRACE("k = " + std::to_string(k));
            // Interrupted: tried again, and the change is made.
            {
                Ortam o(op.ilk);
                // Armed after the Ortam is made, for the same reason as the reset above: counting
                // starts here, so k means the k-th call of the change.
                platform::ariza::kur(Islem::hepsi, k, {Tur::kesildi, 0});
                EXPECT_TRUE(op.yap(o));
                EXPECT_EQ(platform::ariza::vurulan().has_value(), k <= n);
                EXPECT_EQ(without_ids(read_file(o.kayit())), beklenen);
                EXPECT_TRUE(o.kutular().empty());
                EXPECT_EQ(log_now(), "");
            }
            Ortam o(op.ilk);
            platform::ariza::kur(Islem::hepsi, k, DOLU);
            const bool yapildi = op.yap(o);
            // Taken before the reset, which also makes sure that the checks below run with no
            // failure armed.
            const auto v = platform::ariza::vurulan();
            platform::ariza::sifirla();
            if (k == n + 1) {
                // Past the last call: nothing failed, the change is made.
                EXPECT_FALSE(v.has_value());
                EXPECT_TRUE(yapildi);
                break;
            }
            ASSERT_TRUE(v.has_value()) << "call " << k << " was never reached";
            // For a rename the path noted is the target, so a failed replacement of the register
            // shows up as kayit and not as gecici.
            const Yer yer = o.yer(v->yol);
            const Nokta nk{v->islem, yer};
            // One entry for each k, in order, so noktalar[k - 1] is the k-th call. The link runs
            // below depend on this.
            noktalar.push_back(nk);
            ++sayim[std::string(platform::ariza::ad(nk.islem)) + " " + yer_adi(yer)];
            SCOPED_TRACE(std::string(platform::ariza::ad(v->islem)) + " " + v->yol.string());

            // Register, boxes and log are read before the clean-up below, so nothing the second
            // store does can mix into what the change itself left.
            const std::string simdi = read_file(o.kayit());
            const std::vector<Kutu> kutu = o.kutular();
            const std::string log = log_now();
            if (v->islem == Islem::sil && !o.kalanlar().empty()) {
                // A temporary name that would not go: the next start removes it.
                EXPECT_EQ(o.kalanlar(), std::vector<std::string>{v->yol.string()});
                // A second store on the same folder takes the part of the next start. After it, no
                // temporary file may be left.
                store::Depo(o.data, o.boxes).yarim_kalanlari_temizle();
            }
            EXPECT_EQ(o.kalanlar(), std::vector<std::string>{});
            const bool ayni = simdi == op.ilk;
            // A new register can be compared only with its identifiers masked, as they differ from
            // run to run. The old one must match byte for byte.
            const bool yeni = without_ids(simdi) == beklenen;
            // Nothing half-done, and nothing that fails in silence.
            EXPECT_TRUE(ayni || yeni);
            if (ayni) {
                // An unchanged register must never be reported as changed.
                EXPECT_FALSE(yapildi);
            }
            if (!yapildi) {
                // Each box its log line (a register that cannot be made says
                // so, and so does the append that needed it).
                ASSERT_GE(kutu.size(), 1u);
                EXPECT_EQ(lines(log), kutu.size()) << log;
            }
            const bool gecici_yazimi =
                yer == Yer::gecici || (yer == Yer::kayit && v->islem == Islem::ad_degistir);
            if (gecici_yazimi) {
                EXPECT_TRUE(ayni) << "the register changed though its new file failed";
                ASSERT_EQ(kutu.size(), 1u);
                const std::string& t = kutu[0].title;
                EXPECT_TRUE(t == "Yazma Hatası" || t == "Kayıt Ekleme Hatası") << t;
                // A box that only says the write failed is not enough: it must carry the system's
                // reason for a full disk. The failure was armed with code 0, so the code of its
                // kind is used.
                EXPECT_NE(kutu[0].message.find(store::hata_nedeni(platform::kod_of(Tur::dolu))),
                          std::string::npos)
                    << kutu[0].message;
            } else if (yer == Yer::yedek) {
                // The change goes on; the backup's failure is said and logged.
                EXPECT_TRUE(yeni && yapildi);
                ASSERT_EQ(kutu.size(), 1u);
                EXPECT_EQ(kutu[0].title, "Yedek Alınamadı");
                EXPECT_EQ(kutu[0].message.rfind("Yedek alınamadı: ", 0), 0u);
                EXPECT_EQ(log.rfind(std::string(store::YEDEK_TAGI), 0), 0u) << log;
                EXPECT_EQ(lines(log), 1u) << log;
            } else if (yer == Yer::klasor && v->islem == Islem::klasor_esitle && yeni) {
                // Reached only when the new register is already in place. A folder flush that
                // fails while the old one still stands goes on to the general checks above and is
                // not judged here.
                EXPECT_TRUE(yapildi);
                // After the rename: the new register stays, and may not be on disk.
                ASSERT_EQ(kutu.size(), 1u);
                EXPECT_EQ(kutu[0].title, "Diske Yazılamamış Olabilir");
                EXPECT_NE(kutu[0].message.find("Değişiklik kaydedildi"), std::string::npos);
                EXPECT_EQ(lines(log), 1u) << log;
                EXPECT_NE(log.find("diske ulaşmamış olabilir"), std::string::npos) << log;
            } else if (yeni && yapildi && !kutu.empty()) {
                // A look that fails costs a shortcut, or the backup that needed it.
                ASSERT_EQ(kutu.size(), 1u);
                EXPECT_EQ(kutu[0].title, "Yedek Alınamadı") << kutu[0].message;
                EXPECT_EQ(log.rfind(std::string(store::YEDEK_TAGI), 0), 0u) << log;
                EXPECT_EQ(lines(log), 1u) << log;
            } else if (yeni && yapildi) {
                // No box was shown, so the failed call cost nothing the user needs to know, and
                // the log must be silent too.
                EXPECT_EQ(log, "");
            }
        }
        // A backup link refused, as across disks or by a file system
        // without links: the backup is copied, and the change is made.
        for (std::size_t k = 1; k <= noktalar.size(); ++k) {
            if (noktalar[k - 1].islem != Islem::bagla || noktalar[k - 1].yer != Yer::yedek)
                continue;
            for (Hata h : {Hata{Tur::baska_aygit, platform::kod_of(Tur::baska_aygit)},
                           Hata{Tur::desteklenmiyor, platform::kod::yetki}}) {
                SCOPED_TRACE("link refused, k = " + std::to_string(k));
                Ortam o(op.ilk);
                // The same k in a fresh Ortam hits the same call, because the change makes its
                // calls in the same order each time.
                platform::ariza::kur(Islem::hepsi, k, h);
                EXPECT_TRUE(op.yap(o));
                const auto v = platform::ariza::vurulan();
                ASSERT_TRUE(v.has_value());
                EXPECT_TRUE(o.kutular().empty());
                EXPECT_EQ(log_now(), "");
                EXPECT_EQ(without_ids(read_file(o.kayit())), beklenen);
                platform::Durum st;
                // An empty result means success, so this also proves that the backup exists under
                // the name the link was to have.
                ASSERT_FALSE(platform::durum(v->yol, st));
                // A hard link would give the file a second name and a count of 2.
                EXPECT_EQ(st.ad_sayisi, 1u) << "a copy, not a link";
                // The backup must hold the register from before the change, not the new one.
                EXPECT_EQ(read_file(v->yol), op.ilk);
                EXPECT_EQ(o.kalanlar(), std::vector<std::string>{});
            }
        }
        // Every row of the outcomes was met: the new file's open, write,
        // flush, close and rename, the folder's flush, a backup's link.
        for (auto [islem, yer] : {std::pair{Islem::ac, Yer::gecici},
                                  {Islem::yaz, Yer::gecici},
                                  {Islem::esitle, Yer::gecici},
                                  {Islem::kapat, Yer::gecici},
                                  {Islem::ad_degistir, Yer::kayit},
                                  {Islem::klasor_esitle, Yer::klasor},
                                  {Islem::bagla, Yer::yedek}})
            EXPECT_TRUE(
                std::any_of(noktalar.begin(), noktalar.end(),
                            [&](const Nokta& p) { return p.islem == islem && p.yer == yer; }))
                << "never failed: " << platform::ariza::ad(islem) << " " << yer_adi(yer);
        // Prints how many calls were failed for each kind and place, so a run shows what was
        // covered and a change in the number of calls can be seen.
        std::cout << "[ fault    ] " << op.ad << ": " << noktalar.size() << " calls, each failed:";
        for (const auto& [ne, kac] : sayim) std::cout << " " << ne << "×" << kac;
        std::cout << "\n";
    }
}

}  // namespace
}  // namespace rdtest
