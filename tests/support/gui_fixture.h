// SPDX-License-Identifier: GPL-3.0-or-later
// GUI test helpers: the Tk interpreter, a recording stand-in for Tk's
// message boxes, and a fixture that builds the real main window.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "tk/tcl.h"
#include "ui/main/ana_pencere.h"

namespace rdtest {

// A record as a one-line row draws it.
store::Kayit drawn(const store::Kayit& k);

// The single Tk interpreter of a GUI test program.
tk::Interp& tcl();

// Replaces tk_messageBox while it lives: every box is recorded and answered
// from `answers` (then "ok", or "yes" for a question).
class MessageBoxes {
  public:
    MessageBoxes();
    ~MessageBoxes();
    std::vector<Kutu> shown;
    std::deque<std::string> answers;
};

// Builds the real main window over a register with the given content (none:
// no record file) in a fresh home folder.
class MainWindowTest : public ::testing::Test {
  protected:
    void TearDown() override;
    // Builds the main window on the register; with then_update its first
    // events are run too.
    void open_with(const std::optional<std::string>& register_content, bool then_update = true);

    // Values of every row the list shows, in list order, as drawn.
    std::vector<std::vector<std::string>> shown_rows();
    // The records those rows stand for, with their texts as in the file.
    std::vector<store::Kayit> shown_records();
    std::vector<std::string> column(std::size_t index);
    // Types text into a widget with real key events (ASCII letters).
    void type_keys(const std::string& widget, std::string_view keys);
    void key(const std::string& widget, std::string_view keysym);
    void choose_search_field(std::string_view field);

    TempDir dir;
    MessageBoxes boxes;
    std::unique_ptr<ui::TkKutular> kutular;
    std::unique_ptr<store::Depo> depo;
    std::unique_ptr<ui::AnaPencere> pencere;
};

}  // namespace rdtest
