// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the record forms from the main window's buttons with real events.
#pragma once

#include <map>

#include "support/gui_fixture.h"
#include "ui/forms/form.h"
#include "ui/forms/formlar.h"

namespace rdtest {

// Works a record form through Tk itself, so a test exercises the same bindings and commands as a
// user. A test calls open() first, since that builds the window and hooks up its buttons, then
// open_new() or open_edit(), which press a button and keep the path of the new form in top. The
// helpers that take a widget name resolve it against top, so they need an open form. The file
// helpers read the register from disk, which lets a test compare what was saved with what the form
// and the list show.
class FormsTest : public MainWindowTest {
  protected:
    // Opens the main window over the register and wires the three commands.
    void open(const std::optional<std::string>& content) {
        // Must come first: the pointer captured by the commands is taken from the window that this
        // call sets up.
        open_with(content);
        ui::AnaPencere* p = pencere.get();
        pencere->komutlar.yeni_kayit = [p] { forms::yeni_kayit_penceresi(*p); };
        pencere->komutlar.duzenle = [p] { forms::kayit_duzenle_penceresi(*p); };
        pencere->komutlar.sil = [p] { forms::kayit_sil_komut(*p); };
    }

    // Presses a main window button and returns the form it opened, if any.
    std::string press(std::string_view button) {
        // Detects the form by counting toplevels before and after the press. A button that closes
        // one window and opens another leaves the count as it was and gives an empty string.
        std::vector<std::string> before = toplevels();
        tcl().call({std::string(".butonlar.") + std::string(button), "invoke"});
        tcl().call({"update"});
        std::vector<std::string> after = toplevels();
        return after.size() > before.size() ? after.back() : "";
    }
    // Overwrites top even when nothing opened; w() would then build paths directly under the main
    // window.
    std::string open_new() { return top = press("yeni"); }
    std::string open_edit() { return top = press("duzenle"); }

    // Looks at direct children of the main window only and tells forms from ordinary widgets by
    // their Tk class.
    std::vector<std::string> toplevels() {
        std::vector<std::string> out;
        for (const auto& w : tcl().items(tcl().call_obj({"winfo", "children", "."})))
            if (tcl().call({"winfo", "class", w}) == "Toplevel") out.push_back(w);
        return out;
    }
    bool exists(const std::string& w) { return tcl().call({"winfo", "exists", w}) == "1"; }

    // Joins the two strings as they are, so the name has to bring its own leading dot.
    std::string w(std::string_view name) const { return top + std::string(name); }
    std::string get(std::string_view name) { return tcl().call({w(name), "get"}); }
    // A Tk text widget keeps a newline after the last character; end-1c leaves it out of the
    // result.
    std::string description() {
        return tcl().call({w(forms::yol::aciklama), "get", "1.0", "end-1c"});
    }
    // True only when the widget is really on screen, so pending layout has to be processed before
    // asking.
    bool shown(std::string_view name) {
        tcl().call({"update"});
        return tcl().call({"winfo", "ismapped", w(name)}) == "1";
    }
    // Asks the geometry manager instead of the screen: grid info is empty for a widget that grid
    // does not manage.
    bool gridded(std::string_view name) { return !tcl().call({"grid", "info", w(name)}).empty(); }
    bool ticked(std::size_t i) {
        return tcl().call({w(forms::yol::uyarilar[i]), "instate", "selected"}) == "1";
    }
    // Toggles the box, so a second call for the same index takes the tick away again.
    void tick(std::size_t i) { tcl().call({w(forms::yol::uyarilar[i]), "invoke"}); }
    void click(std::string_view button) {
        tcl().call({w(button), "invoke"});
        tcl().call({"update"});
    }
    void save() { click(forms::yol::kaydet); }
    void clear() { click(forms::yol::temizle); }

    // Chooses an item as the user does: the box shows it, then Tk raises
    // <<ComboboxSelected>>.
    void choose(std::string_view box, std::string_view item) {
        // Setting the value from a script raises no event, hence the separate one below.
        tcl().call({w(box), "set", item});
        tcl().call({"event", "generate", w(box), "<<ComboboxSelected>>"});
        tcl().call({"update"});
    }

    // Types text with key events; what no key of the test keyboard gives
    // (non-ASCII) is pasted from the clipboard, as a user would.
    void type(std::string_view name, std::string_view text) {
        std::string widget = w(name);
        std::size_t i = 0;
        while (i < text.size()) {
            // Plain char may be signed, and then a byte of 0x80 or more would compare as negative.
            auto c = static_cast<unsigned char>(text[i]);
            if (c >= 0x80) {
                // Takes the whole run of non-ASCII bytes, so a UTF-8 character is never split.
                // "Ayşe" becomes the keys A and y, one paste of the two bytes of ş, and the key e.
                std::size_t j = i;
                while (j < text.size() && static_cast<unsigned char>(text[j]) >= 0x80) ++j;
                paste(widget, text.substr(i, j - i));
                i = j;
                continue;
            }
            key(widget, keysym(static_cast<char>(c)));
            ++i;
        }
    }
    void paste(const std::string& widget, std::string_view text) {
        tcl().call({"focus", "-force", widget});
        tcl().call({"clipboard", "clear"});
        // The clipboard must be cleared before it is appended to, and "--" keeps text that starts
        // with a dash from being read as an option.
        tcl().call({"clipboard", "append", "--", text});
        tcl().call({"event", "generate", widget, "<<Paste>>"});
        tcl().call({"update"});
    }
    // Takes a Tk key name such as Return, not a character.
    void press_key(std::string_view name, std::string_view sym) { key(w(name), sym); }

    // Letters and digits are their own key names, so a character without an entry here is passed
    // on unchanged.
    static std::string keysym(char c) {
        static const std::map<char, std::string> named{
            {' ', "space"},      {'!', "exclam"},       {'"', "quotedbl"},    {'#', "numbersign"},
            {'$', "dollar"},     {'%', "percent"},      {'&', "ampersand"},   {'\'', "apostrophe"},
            {'(', "parenleft"},  {')', "parenright"},   {'*', "asterisk"},    {'+', "plus"},
            {',', "comma"},      {'-', "minus"},        {'.', "period"},      {'/', "slash"},
            {':', "colon"},      {';', "semicolon"},    {'<', "less"},        {'=', "equal"},
            {'>', "greater"},    {'?', "question"},     {'@', "at"},          {'[', "bracketleft"},
            {'\\', "backslash"}, {']', "bracketright"}, {'^', "asciicircum"}, {'_', "underscore"},
            {'`', "grave"},      {'{', "braceleft"},    {'|', "bar"},         {'}', "braceright"},
            {'~', "asciitilde"}, {'\n', "Return"}};
        auto it = named.find(c);
        return it != named.end() ? it->second : std::string(1, c);
    }

    // The register's bytes and its records (header dropped).
    std::string bytes() { return read_file(depo->DOSYA_ADI); }
    // Drops the first row whatever it holds, so the file must start with a header.
    std::vector<store::Kayit> records() {
        std::vector<store::Kayit> rows = store::csv_coz(bytes());
        if (!rows.empty()) rows.erase(rows.begin());
        return rows;
    }

    // Selects list rows by their positions, in the order given.
    void select_rows(std::initializer_list<int> positions) {
        // Positions count the rows the list shows, not those of the file. A position out of range
        // throws here, before the selection is touched.
        std::vector<std::string> items =
            tcl().items(tcl().call_obj({pencere->tree, "children", ""}));
        std::vector<std::string> chosen;
        for (int i : positions) chosen.push_back(items.at(static_cast<std::size_t>(i)));
        tcl().call({pencere->tree, "selection", "set", tk::Obj(tk::list_obj({}))});
        for (const auto& item : chosen) tcl().call({pencere->tree, "selection", "add", item});
        tcl().call({"update"});
    }

    // 8-4-4-4-12 lower-case hex digits, version 4, RFC 4122 variant.
    static bool is_uuid4(const std::string& s) {
        if (s.size() != 36) return false;
        for (std::size_t i = 0; i < s.size(); ++i) {
            bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            bool hex = (s[i] >= '0' && s[i] <= '9') || (s[i] >= 'a' && s[i] <= 'f');
            if (dash ? s[i] != '-' : !hex) return false;
        }
        // The third group starts at 8+1+4+1 = 14 and holds the version, the fourth at 19 and holds
        // the variant. The length check above keeps both indexes in range.
        return s[14] == '4' && std::string_view("89ab").find(s[19]) != std::string_view::npos;
    }

    // Path of the form opened last; it is not reset when that form closes.
    std::string top;
};

}  // namespace rdtest
