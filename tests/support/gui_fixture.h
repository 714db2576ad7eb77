// Shared test helpers: temporary folders, recording stand-ins for message
// boxes, and a fixture that builds the real main window under a display.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "store/depo.h"
#include "tk/tcl.h"
#include "ui/main/ana_pencere.h"

namespace rdtest {

namespace fs = std::filesystem;

// A fresh folder under /tmp, removed with its content at the end; while it
// lives it is the working directory, so the error log is written into it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
    fs::path old_cwd_;
};

void write_file(const fs::path& p, std::string_view content);
std::string read_file(const fs::path& p);

// The register's header row followed by the given rows, in the CSV form.
std::string register_text(const std::vector<store::Kayit>& rows);

// One box as it was shown, with the error log's content at that moment.
struct Kutu {
    std::string icon, title, message, type, parent;
    std::string log_then;
};

// Records the store's boxes instead of showing them.
class RecordingBoxes : public store::Kutular {
  public:
    void hata(std::string_view baslik, std::string_view metin) override;
    std::vector<Kutu> shown;
};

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
    void open_with(const std::optional<std::string>& register_content);

    // Values of every row the list shows, in list order.
    std::vector<std::vector<std::string>> shown_rows();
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
