// SPDX-License-Identifier: GPL-3.0-or-later
// "🖨 PDF Olarak Kaydet" in the history and summary windows: the dialog,
// the document written and read back, the viewer, and a write that fails.
#include <sys/stat.h>

#include <limits>
#include <map>

#include "belge/kaydet.h"
#include "report_helpers.h"
#include "ui/reports/yazdirma.h"
#include "unit/belge/pdf_araclari.h"

namespace rdtest {
namespace {

// Stands in for tk_getSaveFile while it lives: records each call's options
// and answers with `cevap` (empty: cancelled).
class SaveDialog {
  public:
    // The command keeps the address of this object as its client data, so the object must stay
    // where it is for as long as the command exists.
    SaveDialog() { Tcl_CreateObjCommand(tcl().raw(), "::tk_getSaveFile", answer, this, nullptr); }
    // Removes the command without putting Tk's own back; a later save dialog needs another
    // SaveDialog.
    ~SaveDialog() { Tcl_DeleteCommand(tcl().raw(), "::tk_getSaveFile"); }
    // A copy would not be registered with Tcl, yet its destructor would delete the command the
    // first object still serves.
    SaveDialog(const SaveDialog&) = delete;
    SaveDialog& operator=(const SaveDialog&) = delete;

    std::vector<std::map<std::string, std::string>> calls;
    std::string cevap;

  private:
    // objv[0] is the command's name, so the option and value pairs start at 1, and the bound i + 1
    // < objc keeps a last option without a value from reading past the end. A cancel is a normal
    // result with an empty string, not a Tcl error, hence TCL_OK in both cases.
    static int answer(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
        auto* self = static_cast<SaveDialog*>(cd);
        std::map<std::string, std::string> o;
        for (int i = 1; i + 1 < objc; i += 2) o[tk::str(objv[i])] = tk::str(objv[i + 1]);
        self->calls.push_back(o);
        Tcl_SetObjResult(interp, tk::obj(self->cevap));
        return TCL_OK;
    }
};

class PdfTest : public ReportsTest {
  protected:
    // Replaces the two hooks that reach outside the test: the opener only records the path instead
    // of starting a viewer, and the printing time is fixed so that the footer can be compared as
    // text.
    void SetUp() override {
        belge::belge_acici = [this](const fs::path& p) { acilan.push_back(p); };
        reports::yazdirma_zamani = [] { return std::string("21-12-2026 09:41"); };
    }
    // The hooks outlive the fixture and the opener captures this object, so both are put back
    // before it is destroyed.
    void TearDown() override {
        belge::belge_acici = belge::xdg_open;
        reports::yazdirma_zamani = belge::yazdirma_zamani;
        ReportsTest::TearDown();
    }
    // Sets the store's day to the same date as the printing time. The proposed file names then end
    // in 20261221.
    void open_today(const std::vector<store::Kayit>& rows) {
        open(rows);
        depo->bugun = [] { return std::string("21-12-2026"); };
    }
    // The row only picks the student: the window that opens lists every record with that row's
    // number. Returns the window's path.
    std::string history_of(std::size_t row) {
        select({row});
        return opens_one([&] { pencere->komutlar.ogrenci_gecmisi(); });
    }
    fs::path documents() const { return dir.path() / "home" / "Documents"; }

    SaveDialog dialog;
    std::vector<fs::path> acilan;
};

// The id is built from the description before the description is moved from. That holds because
// the elements of a braced list are evaluated from left to right; keep the id first. The last
// three parameters are the mark fields, where "1" is printed as a tick.
store::Kayit rec(std::string no, std::string tarih, std::string tip, std::string aciklama,
                 std::string islem, std::string u1 = "", std::string u2 = "", std::string u3 = "") {
    return {"id-" + aciklama,    no,
            "Ayşe Işık",         "9-Ç",
            std::move(tarih),    std::move(tip),
            std::move(aciklama), std::move(islem),
            std::move(u1),       std::move(u2),
            std::move(u3)};
}

// Three records of 12/3 with one of another student between them. The slash tests the file name,
// the line break tests a description of two lines, and the marks number one, two and one, which
// gives the ticks expected in the document.
const std::vector<store::Kayit> KAYITLAR{
    rec("12/3", "05-03-2024", "GEÇ GELME", "Birinci olay", "Sözlü Uyarı", "1"),
    rec("77", "06-03-2024", "KAVGA", "Başka öğrenci", "Tutanak"),
    rec("12/3", "07-03-2024", "KILIK-KIYAFET", "İkinci olay\nsatırlı", "Veli Görüşmesi", "1", "1"),
    rec("12/3", "08-03-2024", "DİĞER", "Üçüncü olay", "Tutanak", "", "", "1"),
};

TEST_F(PdfTest, HistorySavesItsRecordsInTheWindowsOrderAndOpensThem) {
    open_today(KAYITLAR);
    const std::string top = history_of(0);
    const std::string button = top + ".pdf";
    ASSERT_EQ(call({"winfo", "class", button}), "TButton");
    EXPECT_EQ(call({button, "cget", "-text"}), std::string(reports::PDF_DUGMESI));
    EXPECT_EQ(call({"winfo", "ismapped", button}), "1");

    const fs::path hedef = documents() / "gecmis.pdf";
    dialog.cevap = hedef.string();
    invoke(button);
    // Stops here if the dialog was not asked exactly once, since the next line takes the first
    // call by index.
    ASSERT_EQ(dialog.calls.size(), 1u);
    auto& o = dialog.calls[0];
    // The slash in 12/3 becomes an underscore, as it would otherwise split the name into a folder
    // and a file.
    EXPECT_EQ(o["-initialfile"], "ogrenci_gecmisi_12_3_20261221.pdf");
    EXPECT_EQ(o["-initialdir"], documents().string());
    EXPECT_EQ(o["-defaultextension"], ".pdf");
    EXPECT_EQ(o["-parent"], top);
    EXPECT_TRUE(boxes.shown.empty());
    // The viewer gets the path the dialog answered with, not the proposed name.
    EXPECT_EQ(acilan, (std::vector<fs::path>{hedef}));

    const std::string m = pdftest::metin(hedef);
    // The texts are expected in reading order, line by line across the table. "satırlı" is the
    // second line of a description, so it follows the action and the two ticks that share the
    // first line of that row.
    EXPECT_TRUE(pdftest::sirayla(m, {"Öğrenci Disiplin Geçmişi",
                                     "Öğrenci No: 12/3",
                                     "Ayşe Işık - 9-Ç",
                                     "3 kayıt",
                                     "05-03-2024",
                                     "GEÇ GELME",
                                     "Birinci olay",
                                     "Sözlü Uyarı",
                                     "✓",
                                     "07-03-2024",
                                     "KILIK-KIYAFET",
                                     "İkinci olay",
                                     "Veli Görüşmesi",
                                     "✓",
                                     "✓",
                                     "satırlı",
                                     "08-03-2024",
                                     "DİĞER",
                                     "Üçüncü olay",
                                     "Tutanak",
                                     "✓",
                                     "Müdür Yardımcısı",
                                     "Tarih",
                                     "İmza",
                                     "Yazdırılma: 21-12-2026 09:41",
                                     "Sayfa 1/1"}));
    // This description belongs to number 77, whose record lies between those of 12/3 in the file.
    EXPECT_EQ(m.find("Başka öğrenci"), std::string::npos);
    // The document is the only addition to the folder, so no temporary file is left beside it.
    EXPECT_EQ(names_in(documents()), (std::vector<std::string>{"KUVRA Rudodedi", "gecmis.pdf"}));
}

// Whatever order the list shows when the button is pressed, the document
// follows it.
TEST_F(PdfTest, HistoryFollowsTheListsOrderWhenPressed) {
    open_today(KAYITLAR);
    const std::string top = history_of(0);
    const std::string tree2 = top + ".tree2";
    const std::vector<std::string> rows = list({tree2, "children", ""});
    ASSERT_EQ(rows.size(), 3u);
    // Moves the third row to index 0 of the top level. The list then reads third, first, second,
    // while the file keeps its order, so a document made from the file would fail the check below.
    call({tree2, "move", rows[2], "", 0});
    const fs::path hedef = dir.path() / "sirali.pdf";
    dialog.cevap = hedef.string();
    invoke(top + ".pdf");
    EXPECT_TRUE(pdftest::sirayla(pdftest::metin(hedef),
                                 {"Üçüncü olay", "Birinci olay", "İkinci olay", "satırlı"}));
}

TEST_F(PdfTest, CancelledDialogWritesNothingAndAnEmptyNumberHasNoPlaceInTheName) {
    open_today({rec("", "05-03-2024", "GEÇ GELME", "Numarasız", "Tutanak")});
    const std::string top = history_of(0);
    dialog.cevap.clear();
    invoke(top + ".pdf");
    ASSERT_EQ(dialog.calls.size(), 1u);
    // Without a number its separator goes too: one underscore stands before the date, not two.
    EXPECT_EQ(dialog.calls[0]["-initialfile"], "ogrenci_gecmisi_20261221.pdf");
    EXPECT_TRUE(acilan.empty());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(names_in(documents()), (std::vector<std::string>{"KUVRA Rudodedi"}));
}

TEST_F(PdfTest, SummarySavesTheCountsWithTheirTotalAndTheCharts) {
    open_today(KAYITLAR);
    const std::string rapor = opens_one([&] { invoke(".filtre.rapor"); });
    const std::string button = rapor + ".rapor_cercevesi.btn_frame.pdf";
    EXPECT_EQ(call({button, "cget", "-text"}), std::string(reports::PDF_DUGMESI));
    EXPECT_EQ(list({"pack", "slaves", rapor + ".rapor_cercevesi.btn_frame"}).back(), button);

    // The document shows the counts the window took when it opened.
    write_file(depo->DOSYA_ADI, register_text({KAYITLAR[0]}));
    const fs::path hedef = dir.path() / "ozet.pdf";
    dialog.cevap = hedef.string();
    invoke(button);
    ASSERT_EQ(dialog.calls.size(), 1u);
    // The summary covers all students, so its name carries only the day.
    EXPECT_EQ(dialog.calls[0]["-initialfile"], "olay_ozeti_20261221.pdf");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(acilan, (std::vector<fs::path>{hedef}));
    // Four types with one record each make a total of 4. The file now holds a single record, so
    // counts taken again at the press would give a total of 1.
    EXPECT_TRUE(pdftest::sirayla(
        pdftest::metin(hedef),
        {"Olay Tipi Özeti", "GEÇ GELME", "1", "KAVGA", "1", "KILIK-KIYAFET", "1", "DİĞER", "1",
         "Toplam", "4", "Olay Tipi Dağılımı", "Uyarı Sayısı Dağılımı", "Sayfa 1/1"}));
}

TEST_F(PdfTest, AFailedWriteShowsItsBoxLogsOneLineAndLeavesTheOldFile) {
    open_today(KAYITLAR);
    const std::string top = history_of(0);
    const fs::path klasor = dir.path() / "cikti";
    fs::create_directory(klasor);
    const fs::path hedef = klasor / "eski.pdf";
    write_file(hedef, "eski içerik");
    ::chmod(hedef.c_str(), 0444);

    // One failing target: the path the dialog answers with and the reason the box has to give for
    // it.
    struct Durum {
        fs::path yol;
        std::string neden;
    };
    // The first target exists but is read-only; the second lies in a folder that does not exist.
    // They fail for different reasons, and each needs its own text in the box.
    const std::vector<Durum> durumlar{
        {hedef, "(Yazma izni yok)"},
        {klasor / "yok" / "b.pdf", "(Böyle bir dosya ya da klasör yok)"}};
    // The log is not cleared between the cases, so the expected number of lines grows with them: 1
    // after the first, 2 after the second.
    std::size_t satir = 0;
    for (const Durum& d : durumlar) {
        boxes.shown.clear();
        dialog.cevap = d.yol.string();
        invoke(top + ".pdf");
        ASSERT_EQ(boxes.shown.size(), 1u) << d.yol;
        const Kutu& k = boxes.shown[0];
        EXPECT_EQ(k.icon, "error");
        EXPECT_EQ(k.title, "Yazma Hatası");
        EXPECT_NE(k.message.find(store::kutu_yolu(d.yol)), std::string::npos) << k.message;
        EXPECT_NE(k.message.find(d.neden), std::string::npos) << k.message;
        // One line, written once the box is closed.
        const std::string log = log_now();
        EXPECT_LT(k.log_then.size(), log.size());
        ++satir;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), static_cast<long>(satir)) << log;
        // log_then is the log as it stood when the box was shown. Cutting that much off the front
        // leaves what was added afterwards, which has to begin with the tag and a blank.
        const std::string son = log.substr(k.log_then.size());
        EXPECT_EQ(son.rfind(std::string(belge::PDF_YAZMA_ETIKETI) + " ", 0), 0u) << son;
    }
    EXPECT_TRUE(acilan.empty());
    EXPECT_EQ(read_file(hedef), "eski içerik");
    // Neither a partial file nor the missing folder "yok" has been created.
    EXPECT_EQ(names_in(klasor), (std::vector<std::string>{"eski.pdf"}));
}

// A document that cannot be made: its box, its log line, nothing written.
TEST_F(PdfTest, ADocumentWithoutItsFontsShowsWhyAndWritesNothing) {
    open_today(KAYITLAR);
    const std::string top = history_of(0);
    // The hook is global to the tests, so it is saved here and put back right after the press. An
    // ASSERT that fails returns from the test at once, and a restore placed after it would be
    // skipped.
    const auto eski = reports::yazi_tipleri;
    // The return type has to be written out: a lambda that only throws is deduced to return void
    // and would not fit the hook.
    reports::yazi_tipleri = []() -> const belge::YaziTipleri& {
        throw belge::YaziTipiHatasi("Yazı tipi dosyası bulunamadı: LiberationSans-Regular.ttf");
    };
    const fs::path hedef = documents() / "gecmis.pdf";
    dialog.cevap = hedef.string();
    invoke(top + ".pdf");
    reports::yazi_tipleri = eski;
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "PDF Oluşturma Hatası");
    EXPECT_NE(boxes.shown[0].message.find("LiberationSans-Regular.ttf"), std::string::npos);
    // The box also names the package that provides the fonts, while the log line checked next
    // holds only the tag and the error's own text.
    EXPECT_NE(boxes.shown[0].message.find("fonts-liberation2"), std::string::npos);
    EXPECT_EQ(log_now(), std::string(belge::PDF_OLUSTURMA_ETIKETI) +
                             " Yazı tipi dosyası bulunamadı: LiberationSans-Regular.ttf\n");
    EXPECT_FALSE(fs::exists(hedef));
    EXPECT_TRUE(acilan.empty());
}

// Each Tcl call of the save made to fail in turn: the failure is told, and
// the path holds either nothing or the whole document, never a part of it.
TEST_F(PdfTest, EachFailingCallLeavesNothingOrTheWholeDocument) {
    // Collects the failures reported through the handler. Each round below checks this list and
    // then empties it.
    std::vector<std::string> failures;
    tcl().on_failure([&](std::string_view m) { failures.emplace_back(m); });
    open_today(KAYITLAR);
    const std::string top = history_of(0);
    const fs::path klasor = dir.path() / "cikti";
    fs::create_directory(klasor);
    const fs::path hedef = klasor / "gecmis.pdf";
    dialog.cevap = hedef.string();
    // The button pressed as a user does, outside the count.
    auto bas = [&] {
        // Evaluated on the raw interpreter rather than through call(), so the press itself is not
        // one of the counted calls. The references are held across the evaluation because Tcl may
        // otherwise free the words while it uses them. The result is ignored, as a failing press
        // is expected.
        Tcl_Obj* objv[] = {tk::obj(top + ".pdf"), tk::obj("invoke")};
        for (Tcl_Obj* o : objv) Tcl_IncrRefCount(o);
        Tcl_EvalObjv(tcl().raw(), 2, objv, TCL_EVAL_GLOBAL);
        for (Tcl_Obj* o : objv) Tcl_DecrRefCount(o);
    };

    // A limit no run can reach: the calls are counted but none fails. This gives the number of
    // rounds for the loop.
    tcl().fail_call(std::numeric_limits<std::uint64_t>::max());
    bas();
    const std::uint64_t calls = tcl().calls_counted();
    tcl().fail_call(0);
    ASSERT_TRUE(failures.empty()) << failures.front();
    EXPECT_GE(calls, 5u);  // the dialog, the list's rows, each row's values
    // The reference for every later round. Comparing whole files works because the printing time
    // and the day are fixed. The file is then removed so that the first round starts with an empty
    // folder.
    const std::string whole = read_file(hedef);
    fs::remove(hedef);
    acilan.clear();

    // Runs one round past the count. With 5 calls, rounds 1 to 5 each break one call, and round 6
    // has nothing left to break, which confirms that the count was complete.
    for (std::uint64_t k = 1; k <= calls + 1; ++k) {
        SCOPED_TRACE("call " + std::to_string(k) + " of " + std::to_string(calls));
        tcl().fail_call(k);
        bas();
        // Read before the next line switches the injection off.
        const bool failed = tcl().call_failed();
        tcl().fail_call(0);
        EXPECT_EQ(failed, k <= calls);
        if (failed) {
            EXPECT_FALSE(failures.empty()) << "a failure nobody was told of";
        }
        const std::vector<std::string> names = names_in(klasor);
        if (names.empty()) {
            EXPECT_TRUE(acilan.empty());
        } else {
            // A call can fail after the document is in place. The file must then equal the
            // reference byte for byte, and the viewer must have been given its path.
            EXPECT_EQ(names, (std::vector<std::string>{"gecmis.pdf"}));
            EXPECT_EQ(read_file(hedef), whole);
            EXPECT_EQ(acilan, (std::vector<fs::path>{hedef}));
            // The next round has to start with an empty folder, or this document would be taken
            // for its result.
            fs::remove(hedef);
        }
        // A message left over from this round would satisfy the next round's check that its
        // failure was told.
        failures.clear();
        acilan.clear();
    }
    // The handler refers to a local vector, so it is removed before that vector goes out of scope.
    tcl().on_failure({});
}

}  // namespace
}  // namespace rdtest
