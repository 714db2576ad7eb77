// SPDX-License-Identifier: GPL-3.0-or-later
// Random sequences of keyword changes, refreshes, edits, deletions, appends
// and changes of the file by others (rows reordered among them): after every
// step the list's cache keeps its invariants, and the list shows what a
// freshly started program would show for the file and the keyword it last
// read, and every save leaves the bytes the whole rewrite (or the append)
// would leave.
#include <algorithm>
#include <optional>
#include <random>
#include <set>

#include "form_helpers.h"
#include "ui/main/liste.h"
#include "ui/main/liste_ogeleri.h"

namespace rdtest {
namespace {

using ListProperty = FormsTest;
using Rows = std::vector<std::string>;

// Chosen to strain both matching and CSV: dotted and dotless i in either case, a comma with
// quotes, a line break inside a field, and an empty name.
const Rows names{"Ali Veli",       "ALİ Kaya", "Ayşe Işık", "Alp", "Veli, \"Can\"",
                 "Zeynep\nYıldız", "ali",      "IŞIK",      "",    "Cem Ali"};
// "12" is also part of "112" and "312", so a number keyword can match inside a longer number.
const Rows numbers{"12", "112", "7", "312", ""};
// Some keywords extend others, as in a, al, ali, so the matches narrow or widen between steps. The
// empty one, a lone space and "x", which none of the names or numbers above holds, cover the
// extremes.
const Rows keywords{"", "a", "al", "ali", "ALİ", "ı", "12", "1", " ", "x", "veli", "ş"};

// Unlike records(), removes the first row only if it equals the header exactly, so a first row
// that is a record is kept.
std::vector<store::Kayit> parse_register(const std::string& bytes) {
    std::vector<store::Kayit> rows = store::csv_coz(bytes);
    if (!rows.empty() && rows[0] == store::Kayit(store::BASLIK.begin(), store::BASLIK.end()))
        rows.erase(rows.begin());
    return rows;
}

// The bytes expected after an edit or a deletion: the header, then each row in the program's own
// form. Without rows it is the header alone.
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
            // The header keeps its usual form; only the records are quoted. Quotes inside a field
            // are doubled, so Veli, "Can" is written as "Veli, ""Can""". A record without fields
            // becomes a blank line.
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
            // Removes exactly two characters, which relies on the last line ending in CR LF. With
            // no rows it is the header that loses them.
            return (header + body).substr(0, (header + body).size() - 2);  // no last CR LF
        default:
            return "\xef\xbb\xbf" + header + body;  // a byte order mark
    }
}

// Records without fields do occur here, so the first field cannot be taken unchecked.
std::string id_of(const store::Kayit& k) { return k.empty() ? "" : k[0]; }

// What the user chose, found again in the records: a chosen row is its
// record and its place among the rows of the list's read that hold it; in
// the file it is the record at that place, or the last one left.
struct Chosen {
    store::Kayit record;
    // Counted from 0 over equal records: the second of two identical rows has place 1.
    std::size_t place;
};
// The answers stand in the order of the chosen rows, each an index into rows, or empty when no
// equal record is left for it. Equality covers the whole record, so a row with the same identifier
// but another name does not count.
std::vector<std::optional<std::size_t>> find_chosen(const std::vector<store::Kayit>& rows,
                                                    std::vector<Chosen> chosen) {
    std::vector<std::optional<std::size_t>> at(chosen.size());
    // File rows already claimed, so two chosen copies never resolve to the same row.
    std::set<std::size_t> taken;
    std::vector<std::size_t> order(chosen.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Lower places claim their rows first; sorting indexes instead of the rows keeps the answers
    // in the caller's order.
    std::stable_sort(order.begin(), order.end(),
                     [&](auto a, auto b) { return chosen[a].place < chosen[b].place; });
    for (std::size_t i : order) {
        std::vector<std::size_t> holding;
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (rows[r] == chosen[i].record) holding.push_back(r);
        // Takes the exact place if it exists and is free, otherwise the last free copy. With
        // copies at rows 2 and 5 and chosen places 1 and 2, place 1 takes row 5, and place 2 is
        // past the end and falls back to row 2. A third chosen copy would get nothing.
        std::optional<std::size_t> pick;
        if (chosen[i].place < holding.size() && !taken.count(holding[chosen[i].place]))
            pick = holding[chosen[i].place];
        else
            for (auto it = holding.rbegin(); it != holding.rend() && !pick; ++it)
                if (!taken.count(*it)) pick = *it;
        if (pick) taken.insert(*pick), at[i] = pick;
    }
    return at;
}

// Keeps a small model beside the program: the bytes the list last read, the keyword, the search
// field and the row expected to be selected. Each step acts through the window, works out the
// expected file from its bytes before the step, updates the model and compares. An outside change
// alters the file but not the model, so the list must go on showing the old read until an action
// makes it read again.
TEST_F(ListProperty, ListAndFileMatchAFreshProgramAfterEveryStep) {
    // A clock a second further at each look: every bulk backup has a name of its own.
    int tick = 0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The standard fixes the numbers this generator gives for a seed, and the trace above
        // names the seed of a failing run.
        std::mt19937 rng(seed);
        auto pick = [&](const Rows& from) { return from[rng() % from.size()]; };
        int next_id = 0;
        // Makes a record with eleven fields and a fresh identifier, which the two lines after it
        // may spoil on purpose.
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
            // One record in eight is cut to between zero and three fields.
            if (rng() % 8 == 0) k.resize(rng() % 4);  // short rows, blank lines too
            // About one in ten then gets an identifier from the range handed out so far, so
            // identifiers can repeat and code that finds a row by identifier alone would pick the
            // wrong one.
            if (rng() % 10 == 0 && next_id > 1 && !k.empty())
                k[0] = "r" + std::to_string(rng() % next_id);
            return k;
        };
        std::vector<store::Kayit> start;
        // Starts with 5 to 24 records.
        for (int i = 0, n = 5 + static_cast<int>(rng() % 20); i < n; ++i) start.push_back(record());
        open(full_rewrite(start));

        // What the list last read: the file's bytes, the keyword and field.
        std::string read_bytes = bytes(), keyword, field = "Adı Soyadı";
        // The record the last save left selected: its identifier, or empty
        // for a new record.
        std::optional<std::string> saved;
        // The register may have been removed by an earlier step; that counts as an empty file.
        auto file_now = [&] { return fs::exists(depo->DOSYA_ADI) ? bytes() : std::string(); };
        // Reads the model variables by reference, so a step must set them before calling this. A
        // failed ASSERT leaves only this lambda, not the test.
        auto expect_list = [&](const std::string& step) {
            ui::ListeFiltresi filter(keyword, field, std::nullopt, std::nullopt);
            std::vector<Rows> want;
            // Filters the bytes of the list's last read, not the file as it is now.
            for (const auto& r : parse_register(read_bytes))
                if (filter.gecer(r)) want.push_back(r);
            // Compares the whole records behind the rows first, then the text as drawn.
            ASSERT_EQ(shown_records(), want) << step << " keyword '" << keyword << "' in " << field;
            std::vector<Rows> drawn_want;
            for (const auto& r : want) drawn_want.push_back(drawn(r));
            EXPECT_EQ(shown_rows(), drawn_want) << step;
            // A refresh leaves no row selected, a save the saved record's.
            const std::string selection = tcl().call({pencere->tree, "selection"});
            // The focus row must agree with the selection; with nothing selected both are empty.
            EXPECT_EQ(tcl().call({pencere->tree, "focus"}), selection) << step;
            if (!saved) {
                EXPECT_EQ(selection, "") << step;
                return;
            }
            ASSERT_EQ(tcl().items(tcl().call_obj({pencere->tree, "selection"})).size(), 1u) << step;
            const std::vector<std::string> items =
                tcl().items(tcl().call_obj({pencere->tree, "children", ""}));
            // If the selected item is not among the children, this is the number of items, which
            // the range check below catches.
            const std::size_t at = static_cast<std::size_t>(
                std::find(items.begin(), items.end(), selection) - items.begin());
            ASSERT_LT(at, want.size()) << step;
            if (saved->empty())  // a new record: the last row
                EXPECT_EQ(at + 1, want.size()) << step;
            else
                EXPECT_EQ(want[at].empty() ? "" : want[at][0], *saved) << step;
        };
        auto shown_count = [&] { return shown_rows().size(); };
        // The shown row at a position as a chosen row of the list's read.
        auto chosen_at = [&](std::size_t at) {
            ui::ListeFiltresi filter(keyword, field, std::nullopt, std::nullopt);
            std::vector<store::Kayit> read = parse_register(read_bytes);
            // Counts only rows that pass the filter until it reaches the wanted one. Its place is
            // then the number of equal records before it in the read: with rows A, B, A and no
            // keyword, position 2 gives A with place 1.
            for (std::size_t r = 0, seen = 0; r < read.size(); ++r) {
                if (!filter.gecer(read[r])) continue;
                if (seen++ != at) continue;
                std::size_t place = 0;
                for (std::size_t q = 0; q < r; ++q) place += read[q] == read[r];
                return Chosen{read[r], place};
            }
            ADD_FAILURE() << "no shown row " << at;
            return Chosen{};
        };
        depo->yedek.saat = [&tick] {
            // Starts at 09:00:00 on 5 March 2024 and adds tick seconds: tick 3661 gives 10:01:01.
            // The counter lives outside the seed loop, so a later seed does not repeat the times
            // of an earlier one.
            std::tm t{};
            t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 9;
            t.tm_min = tick / 60 % 60, t.tm_sec = tick % 60, t.tm_hour += tick / 3600;
            ++tick;
            return t;
        };

        for (int step = 0; step < 40; ++step) {
            // Taken before the action. After an outside change this differs from read_bytes, and
            // the expected result of a save or deletion is built from it, not from what the list
            // shows.
            const std::string before = file_now();
            const std::vector<store::Kayit> model = parse_register(before);
            // Seven outcomes, two of them for the keyword, so searching comes up twice as often as
            // any other action.
            switch (rng() % 7) {
                case 0:
                case 1: {  // a keyword typed, or the search field chosen
                    keyword = pick(keywords);
                    field = pick(Rows(ui::ARAMA_SECENEKLERI.begin(), ui::ARAMA_SECENEKLERI.end()));
                    tcl().call({pencere->arama_entry, "delete", 0, "end"});
                    tcl().call({pencere->arama_entry, "insert", 0, keyword});
                    // Two ways to start the search. Inserting text or setting the box by script
                    // sends no key or selection event, so one has to follow: either the field is
                    // chosen with its event, or Shift is pressed in the entry, which adds no text.
                    if (rng() % 2)
                        choose_search_field(field);
                    else {
                        tcl().call({pencere->arama_alani_combo, "set", field});
                        key(pencere->arama_entry, "Shift_L");
                    }
                    // A search is expected to read the file again, so outside changes from earlier
                    // steps show from here on.
                    read_bytes = before;
                    saved.reset();
                    expect_list("keyword");
                    break;
                }
                case 2: {
                    tcl().call({".butonlar.yenile", "invoke"});
                    keyword.clear();
                    // The field is read back from the box instead of being assumed; only the
                    // keyword is expected to be emptied.
                    field = tcl().call({pencere->arama_alani_combo, "get"});
                    read_bytes = before;
                    saved.reset();
                    expect_list("refresh");
                    break;
                }
                case 3: {  // edit the name of one shown row
                    // Nothing to edit; the step ends here but the cache check after the switch
                    // still runs.
                    if (shown_count() == 0) break;
                    const int at = static_cast<int>(rng() % shown_count());
                    // Worked out before the form opens, while the list still shows the read it
                    // belongs to.
                    const Chosen chosen = chosen_at(static_cast<std::size_t>(at));
                    select_rows({at});
                    open_edit();
                    const std::string name = "Ali Düzen " + std::to_string(step);
                    tcl().call({w(forms::yol::adi_soyadi), "delete", 0, "end"});
                    tcl().call({w(forms::yol::adi_soyadi), "insert", 0, name});
                    const std::string id = id_of(chosen.record);
                    // Looks for the chosen record in the file as it is now, which may have changed
                    // since the list read it.
                    const std::optional<std::size_t> target = find_chosen(model, {chosen})[0];
                    std::size_t shown_boxes = boxes.shown.size();
                    save();
                    if (!target) {  // changed or removed by another meanwhile
                        // The message depends on the identifier: if no row in the file has it the
                        // record counts as missing, otherwise as changed. Either way the file must
                        // keep its bytes.
                        const bool gone =
                            std::none_of(model.begin(), model.end(),
                                         [&](const auto& r) { return id_of(r) == id; });
                        ASSERT_EQ(boxes.shown.size(), shown_boxes + 1);
                        EXPECT_EQ(boxes.shown.back().title,
                                  gone ? "Kayıt Bulunamadı" : "Kayıt Değişmiş");
                        EXPECT_EQ(file_now(), before);
                        // Closes the form by hand so that the next step starts without it; Tk
                        // raises no error if the window is already gone.
                        tcl().call({"destroy", top});
                        // Nothing was refreshed: the row stays selected, and
                        // the focus row an earlier save left too.
                        select_rows({});
                        tcl().call({pencere->tree, "focus", ""});
                        saved.reset();
                        expect_list("edit of a changed or vanished record");
                        break;
                    }
                    // An edit keeps the number of rows and the position of the edited one. A short
                    // row must come back with at least three fields, or at(2) throws.
                    std::vector<store::Kayit> after = records();
                    ASSERT_EQ(after.size(), model.size());
                    const std::size_t i = *target;
                    EXPECT_EQ(after[i].at(2), name);
                    EXPECT_EQ(after[i].at(0), id);
                    // The edited row is taken from the file as saved, so this comparison pins the
                    // other rows and the byte form. A file that another program left in an odd
                    // form must come out in the program's own.
                    std::vector<store::Kayit> want = model;
                    want[i] = after[i];
                    EXPECT_EQ(bytes(), full_rewrite(want)) << "edit";
                    // A save is expected to drop the search and go back to the default field, so
                    // the saved row is sure to be shown.
                    keyword.clear();
                    field = "Adı Soyadı";
                    read_bytes = bytes();
                    saved = id;
                    expect_list("edit");
                    break;
                }
                case 4: {  // delete one to three shown rows, or exactly two
                    if (shown_count() == 0) break;
                    std::set<int> positions;
                    // One time in three, if two rows are shown, exactly two are taken.
                    const bool two = rng() % 3 == 0 && shown_count() >= 2;
                    // Without the fixed two, the limit is drawn anew at each check: the first row
                    // is always taken, a second with a chance of 2 in 3, a third with 1 in 3.
                    // Repeated positions vanish in the set and are drawn again; the bound on shown
                    // rows ends the loop in a short list.
                    while (two ? positions.size() < 2
                               : positions.size() < 1 + static_cast<std::size_t>(rng() % 3) &&
                                     positions.size() < shown_count())
                        positions.insert(static_cast<int>(rng() % shown_count()));
                    std::vector<Chosen> chosen;
                    std::vector<std::string> items =
                        tcl().items(tcl().call_obj({pencere->tree, "children", ""}));
                    tcl().call({pencere->tree, "selection", "set", tk::Obj(tk::list_obj({}))});
                    for (int c : positions) {
                        // Recorded before the button is pressed, because the deletion makes the
                        // list read the file again.
                        chosen.push_back(chosen_at(static_cast<std::size_t>(c)));
                        tcl().call({pencere->tree, "selection", "add",
                                    items[static_cast<std::size_t>(c)]});
                    }
                    // Takes the last name listed as the newest, which works because the clock
                    // above gives each backup a later time.
                    auto newest_bulk = [&] {
                        std::vector<std::string> b = depo->yedek.toplu_yedekler();
                        return b.empty() ? std::string() : b.back();
                    };
                    const std::string bulk_before = newest_bulk();
                    const std::size_t shown_boxes = boxes.shown.size();
                    press("sil");
                    std::vector<std::optional<std::size_t>> at = find_chosen(model, chosen);
                    bool changed = false;
                    std::vector<store::Kayit> want;
                    // A chosen record that is not in the file while its identifier still is counts
                    // as changed, and one such row stops the whole deletion. A record whose
                    // identifier is gone too does not: the remaining chosen rows are still
                    // deleted.
                    for (std::size_t i = 0; i < at.size(); ++i)
                        if (!at[i] && std::any_of(model.begin(), model.end(), [&](const auto& r) {
                                return id_of(r) == id_of(chosen[i].record);
                            }))
                            changed = true;
                    if (changed) {  // what the user saw was changed meanwhile: nothing goes
                        // Two boxes are expected in this case, the last being the notice that the
                        // record changed.
                        ASSERT_EQ(boxes.shown.size(), shown_boxes + 2);
                        EXPECT_EQ(boxes.shown.back().title, "Kayıt Değişmiş");
                        EXPECT_EQ(file_now(), before);
                        select_rows({});
                        tcl().call({pencere->tree, "focus", ""});
                        saved.reset();
                        expect_list("delete of a changed record");
                        break;
                    }
                    std::set<std::size_t> going;
                    for (const auto& a : at)
                        if (a) going.insert(*a);
                    // Removes by index and not by content, so an equal copy that was not chosen
                    // stays.
                    for (std::size_t r = 0; r < model.size(); ++r)
                        if (!going.count(r)) want.push_back(model[r]);
                    // The rewrite is expected even if every chosen row had already gone from the
                    // file.
                    EXPECT_EQ(bytes(), full_rewrite(want)) << "delete";
                    // More than one record going keeps a backup of its own.
                    const std::string bulk = newest_bulk();
                    // Counts the records really removed, not the rows selected: two selected with
                    // one already gone makes no bulk backup. The backup must hold the earlier
                    // bytes exactly, odd form included.
                    if (going.size() > 1) {
                        ASSERT_NE(bulk, bulk_before) << going.size() << " deleted";
                        EXPECT_EQ(read_file(depo->yedek.KLASOR / bulk), before);
                    } else {
                        EXPECT_EQ(bulk, bulk_before) << going.size() << " deleted";
                    }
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
                    // An append leaves the existing bytes alone, so an oddly quoted file stays as
                    // it was. A missing or empty file gets the header first, and a last line
                    // without an end gets CR LF, or the new record would run on from the one
                    // before.
                    std::string want = before.empty() ? store::baslik_satiri() : before;
                    if (want.back() != '\n' && want.back() != '\r') want += "\r\n";
                    std::vector<store::Kayit> after = records();
                    ASSERT_FALSE(after.empty());
                    EXPECT_EQ(after.back().at(2), name);
                    EXPECT_TRUE(is_uuid4(after.back().at(0)));
                    // The identifier is random, so the expected line is built from the record read
                    // back, after its name and identifier have been checked.
                    EXPECT_EQ(bytes(), want + store::csv_satiri(after.back())) << "append";
                    keyword.clear();
                    field = "Adı Soyadı";
                    read_bytes = bytes();
                    // Empty but set: the list must have selected its last row. An unset value
                    // would mean no selection at all.
                    saved = "";
                    expect_list("new record");
                    break;
                }
                default: {  // another program changes the file
                    std::vector<store::Kayit> rows = model;
                    // 0 inserts a row, 1 removes one, 2 resizes one, 3 replaces one, 4 may remove
                    // the file, 5 swaps two and 6 reverses them all.
                    const int what = static_cast<int>(rng() % 7);
                    if (what == 5 && rows.size() >= 2) {  // two rows swap places
                        std::size_t i = rng() % rows.size(), j = rng() % rows.size();
                        // Makes sure that two different rows are swapped: with four rows and both
                        // indexes at 3, the second becomes 0.
                        if (i == j) j = (i + 1) % rows.size();
                        std::swap(rows[i], rows[j]);
                    } else if (what == 6 && rows.size() >= 2) {  // the rows turned round
                        std::reverse(rows.begin(), rows.end());
                    }
                    // An empty register gets a row whatever was drawn, which also keeps the
                    // remainders in the branches below from dividing by zero.
                    if (what == 0 || rows.empty())
                        rows.insert(rows.begin() + static_cast<long>(rng() % (rows.size() + 1)),
                                    record());
                    else if (what == 1)
                        rows.erase(rows.begin() + static_cast<long>(rng() % rows.size()));
                    else if (what == 2)
                        rows[rng() % rows.size()].resize(3, pick(names));
                    else if (what == 3 && !rows.empty())
                        rows[rng() % rows.size()] = record();
                    // One time in three the file is removed instead of written. Otherwise the rows
                    // stay the same, though their form on disk may change.
                    if (what == 4 && rng() % 3 == 0) {
                        fs::remove(depo->DOSYA_ADI);
                    } else {
                        const bool odd = rng() % 3 == 0;
                        // An odd write has either all fields quoted or no final line end.
                        write_file(depo->DOSYA_ADI,
                                   odd ? odd_form(rows, rng() % 2 ? 0 : 3) : full_rewrite(rows));
                    }
                    // The model is left alone on purpose: the list must still show its earlier
                    // read and keep its selection.
                    expect_list("outside change, not yet read");
                    break;
                }
            }
            // Needed because a fatal failure inside expect_list returns only from the lambda;
            // without this the next steps would run on a broken state.
            if (HasFatalFailure()) return;
            // Runs after each step, including those that found nothing to do. The returned text
            // must be empty.
            ASSERT_EQ(ui::liste_denetle(tcl(), pencere->tree, *pencere->onbellek), "")
                << "step " << step;
        }
        // Ends this seed's window so that the next one opens a new one. The framework calls
        // TearDown once more after the test body, so it has to bear being called twice.
        TearDown();
    }
}

}  // namespace
}  // namespace rdtest
