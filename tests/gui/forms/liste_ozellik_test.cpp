// SPDX-License-Identifier: GPL-3.0-or-later
// Random sequences of keyword changes, refreshes, edits, deletions, appends
// and changes of the file by others: after every step the list shows what a
// freshly started program would show for the file and the keyword it last
// read, and every save leaves the bytes the whole rewrite (or the append)
// would leave.
#include <algorithm>
#include <optional>
#include <random>
#include <set>

#include "form_helpers.h"
#include "ui/main/liste.h"

namespace rdtest {
namespace {

using ListProperty = FormsTest;
using Rows = std::vector<std::string>;

const Rows names{"Ali Veli",       "ALİ Kaya", "Ayşe Işık", "Alp", "Veli, \"Can\"",
                 "Zeynep\nYıldız", "ali",      "IŞIK",      "",    "Cem Ali"};
const Rows numbers{"12", "112", "7", "312", ""};
const Rows keywords{"", "a", "al", "ali", "ALİ", "ı", "12", "1", " ", "x", "veli", "ş"};

std::vector<store::Kayit> parse_register(const std::string& bytes) {
    std::vector<store::Kayit> rows = store::csv_coz(bytes);
    if (!rows.empty() && rows[0] == store::Kayit(store::BASLIK.begin(), store::BASLIK.end()))
        rows.erase(rows.begin());
    return rows;
}

std::string full_rewrite(const std::vector<store::Kayit>& rows) {
    std::string out = store::baslik_satiri();
    for (const auto& r : rows) store::csv_satir_ekle(out, r);
    return out;
}

// The same rows in forms the program does not write itself.
std::string odd_form(const std::vector<store::Kayit>& rows, int form) {
    std::string header = store::baslik_satiri();
    std::string body;
    for (const auto& r : rows) store::csv_satir_ekle(body, r);
    auto lf = [](std::string s) {
        std::string o;
        for (std::size_t i = 0; i < s.size(); ++i)
            if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) o += s[i];
        return o;
    };
    switch (form) {
        case 0: {  // every field quoted
            std::string o = header;
            for (const auto& r : rows) {
                for (std::size_t i = 0; i < r.size(); ++i) {
                    if (i) o += ',';
                    o += '"';
                    for (char c : r[i]) o += c == '"' ? std::string("\"\"") : std::string(1, c);
                    o += '"';
                }
                o += "\r\n";
            }
            return o;
        }
        case 1:
            return lf(header + body);  // LF line ends
        case 2:
            return body;  // no header row
        case 3:
            return (header + body).substr(0, (header + body).size() - 2);  // no last CR LF
        default:
            return "\xef\xbb\xbf" + header + body;  // a byte order mark
    }
}

TEST_F(ListProperty, ListAndFileMatchAFreshProgramAfterEveryStep) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto pick = [&](const Rows& from) { return from[rng() % from.size()]; };
        int next_id = 0;
        auto record = [&] {
            store::Kayit k{"r" + std::to_string(next_id++),
                           pick(numbers),
                           pick(names),
                           "9-A",
                           "05-03-2024",
                           "GEÇ GELME",
                           "",
                           "UYARI",
                           "",
                           "",
                           ""};
            if (rng() % 8 == 0) k.resize(rng() % 4);  // short rows, blank lines too
            if (rng() % 10 == 0 && next_id > 1 && !k.empty())
                k[0] = "r" + std::to_string(rng() % next_id);
            return k;
        };
        std::vector<store::Kayit> start;
        for (int i = 0, n = 5 + static_cast<int>(rng() % 20); i < n; ++i) start.push_back(record());
        open(full_rewrite(start));

        // What the list last read: the file's bytes, the keyword and field.
        std::string read_bytes = bytes(), keyword, field = "Adı Soyadı";
        // The record the last save left selected: its identifier, or empty
        // for a new record.
        std::optional<std::string> saved;
        auto file_now = [&] { return fs::exists(depo->DOSYA_ADI) ? bytes() : std::string(); };
        auto expect_list = [&](const std::string& step) {
            ui::ListeFiltresi filter(keyword, field, std::nullopt, std::nullopt);
            std::vector<Rows> want;
            for (const auto& r : parse_register(read_bytes))
                if (filter.gecer(r)) want.push_back(r);
            ASSERT_EQ(shown_records(), want) << step << " keyword '" << keyword << "' in " << field;
            std::vector<Rows> drawn_want;
            for (const auto& r : want) drawn_want.push_back(drawn(r));
            EXPECT_EQ(shown_rows(), drawn_want) << step;
            // A refresh leaves no row selected, a save the saved record's.
            const std::string selection = tcl().call({pencere->tree, "selection"});
            EXPECT_EQ(tcl().call({pencere->tree, "focus"}), selection) << step;
            if (!saved) {
                EXPECT_EQ(selection, "") << step;
                return;
            }
            ASSERT_EQ(tcl().items(tcl().call_obj({pencere->tree, "selection"})).size(), 1u) << step;
            const std::vector<std::string> items =
                tcl().items(tcl().call_obj({pencere->tree, "children", ""}));
            const std::size_t at = static_cast<std::size_t>(
                std::find(items.begin(), items.end(), selection) - items.begin());
            ASSERT_LT(at, want.size()) << step;
            if (saved->empty())  // a new record: the last row
                EXPECT_EQ(at + 1, want.size()) << step;
            else
                EXPECT_EQ(want[at].empty() ? "" : want[at][0], *saved) << step;
        };
        auto shown_count = [&] { return shown_rows().size(); };

        for (int step = 0; step < 40; ++step) {
            const std::string before = file_now();
            const std::vector<store::Kayit> model = parse_register(before);
            switch (rng() % 7) {
                case 0:
                case 1: {  // a keyword typed, or the search field chosen
                    keyword = pick(keywords);
                    field = pick(Rows(ui::ARAMA_SECENEKLERI.begin(), ui::ARAMA_SECENEKLERI.end()));
                    tcl().call({pencere->arama_entry, "delete", 0, "end"});
                    tcl().call({pencere->arama_entry, "insert", 0, keyword});
                    if (rng() % 2)
                        choose_search_field(field);
                    else {
                        tcl().call({pencere->arama_alani_combo, "set", field});
                        key(pencere->arama_entry, "Shift_L");
                    }
                    read_bytes = before;
                    saved.reset();
                    expect_list("keyword");
                    break;
                }
                case 2: {
                    tcl().call({".butonlar.yenile", "invoke"});
                    keyword.clear();
                    field = tcl().call({pencere->arama_alani_combo, "get"});
                    read_bytes = before;
                    saved.reset();
                    expect_list("refresh");
                    break;
                }
                case 3: {  // edit the name of one shown row
                    if (shown_count() == 0) break;
                    const int at = static_cast<int>(rng() % shown_count());
                    const Rows row = shown_records()[static_cast<std::size_t>(at)];
                    select_rows({at});
                    open_edit();
                    const std::string name = "Ali Düzen " + std::to_string(step);
                    tcl().call({w(forms::yol::adi_soyadi), "delete", 0, "end"});
                    tcl().call({w(forms::yol::adi_soyadi), "insert", 0, name});
                    const std::string id = row.empty() ? "" : row[0];
                    auto target = std::find_if(model.begin(), model.end(), [&](const auto& r) {
                        return (r.empty() ? "" : r[0]) == id;
                    });
                    std::size_t shown_boxes = boxes.shown.size();
                    save();
                    if (target == model.end()) {  // removed by another meanwhile
                        ASSERT_EQ(boxes.shown.size(), shown_boxes + 1);
                        EXPECT_EQ(boxes.shown.back().title, "Kayıt Bulunamadı");
                        EXPECT_EQ(file_now(), before);
                        tcl().call({"destroy", top});
                        saved.reset();
                        expect_list("edit of a vanished record");
                        break;
                    }
                    if (*target != row) {  // the record the edit would replace is not the one shown
                        ASSERT_EQ(boxes.shown.size(), shown_boxes + 1);
                        EXPECT_EQ(boxes.shown.back().title, "Kayıt Değişmiş");
                        EXPECT_EQ(file_now(), before);
                        tcl().call({"destroy", top});
                        // Nothing was refreshed: the row stays selected, and
                        // the focus row an earlier save left too.
                        select_rows({});
                        tcl().call({pencere->tree, "focus", ""});
                        saved.reset();
                        expect_list("edit of a changed record");
                        break;
                    }
                    std::vector<store::Kayit> after = records();
                    ASSERT_EQ(after.size(), model.size());
                    const std::size_t i = static_cast<std::size_t>(target - model.begin());
                    EXPECT_EQ(after[i].at(2), name);
                    EXPECT_EQ(after[i].at(0), id);
                    std::vector<store::Kayit> want = model;
                    want[i] = after[i];
                    EXPECT_EQ(bytes(), full_rewrite(want)) << "edit";
                    keyword.clear();
                    field = "Adı Soyadı";
                    read_bytes = bytes();
                    saved = id;
                    expect_list("edit");
                    break;
                }
                case 4: {  // delete one to three shown rows
                    if (shown_count() == 0) break;
                    std::set<int> chosen;
                    for (int k = 0, n = 1 + static_cast<int>(rng() % 3); k < n; ++k)
                        chosen.insert(static_cast<int>(rng() % shown_count()));
                    std::set<std::string> ids;
                    std::vector<std::string> items =
                        tcl().items(tcl().call_obj({pencere->tree, "children", ""}));
                    tcl().call({pencere->tree, "selection", "set", tk::Obj(tk::list_obj({}))});
                    for (int c : chosen) {
                        Rows v = shown_records()[static_cast<std::size_t>(c)];
                        if (!v.empty()) ids.insert(v[0]);
                        tcl().call({pencere->tree, "selection", "add",
                                    items[static_cast<std::size_t>(c)]});
                    }
                    press("sil");
                    std::vector<store::Kayit> want;
                    for (const auto& r : model)
                        if (!ids.count(r.empty() ? "" : r[0])) want.push_back(r);
                    EXPECT_EQ(bytes(), full_rewrite(want)) << "delete";
                    keyword.clear();
                    field = "Adı Soyadı";
                    read_bytes = bytes();
                    saved.reset();
                    expect_list("delete");
                    break;
                }
                case 5: {  // a new record
                    open_new();
                    const std::string name = "Yeni Ali " + std::to_string(step);
                    tcl().call({w(forms::yol::adi_soyadi), "insert", 0, name});
                    save();
                    std::string want = before.empty() ? store::baslik_satiri() : before;
                    if (want.back() != '\n' && want.back() != '\r') want += "\r\n";
                    std::vector<store::Kayit> after = records();
                    ASSERT_FALSE(after.empty());
                    EXPECT_EQ(after.back().at(2), name);
                    EXPECT_TRUE(is_uuid4(after.back().at(0)));
                    EXPECT_EQ(bytes(), want + store::csv_satiri(after.back())) << "append";
                    keyword.clear();
                    field = "Adı Soyadı";
                    read_bytes = bytes();
                    saved = "";
                    expect_list("new record");
                    break;
                }
                default: {  // another program changes the file
                    std::vector<store::Kayit> rows = model;
                    const int what = static_cast<int>(rng() % 6);
                    if (what == 0 || rows.empty())
                        rows.insert(rows.begin() + static_cast<long>(rng() % (rows.size() + 1)),
                                    record());
                    else if (what == 1)
                        rows.erase(rows.begin() + static_cast<long>(rng() % rows.size()));
                    else if (what == 2)
                        rows[rng() % rows.size()].resize(3, pick(names));
                    else if (what == 3 && !rows.empty())
                        rows[rng() % rows.size()] = record();
                    if (what == 4 && rng() % 3 == 0) {
                        fs::remove(depo->DOSYA_ADI);
                    } else {
                        const bool odd = rng() % 3 == 0;
                        write_file(depo->DOSYA_ADI,
                                   odd ? odd_form(rows, rng() % 2 ? 0 : 3) : full_rewrite(rows));
                    }
                    expect_list("outside change, not yet read");
                    break;
                }
            }
            if (HasFatalFailure()) return;
        }
        TearDown();
    }
}

}  // namespace
}  // namespace rdtest
