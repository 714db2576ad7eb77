// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers that need no display: temporary folders, files, the
// register's text, and a recording stand-in for the store's message boxes.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "store/depo.h"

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
// Names of the entries of a folder, but for the register's lock file.
std::vector<std::string> names_in(const fs::path& folder);
std::string read_file(const fs::path& p);

// The register's header row followed by the given rows, in the CSV form.
std::string register_text(const std::vector<store::Kayit>& rows);

// A record for the append: the form's six texts and three flags in their
// places, identifier and date left to the store.
store::Kayit new_record(std::string no, std::string ad, std::string sinif, std::string tip,
                        std::string aciklama, std::string islem, std::string u1 = {},
                        std::string u2 = {}, std::string u3 = {});

// The error log's content now; empty when there is none.
std::string log_now();

// One box as it was shown, with the error log's content at that moment.
struct Kutu {
    std::string icon, title, message, type, parent;
    std::string log_then;
    std::string default_button;
    int rows_then = -1;  // rows the main list showed meanwhile, if it exists
};

// Records the store's boxes instead of showing them.
class RecordingBoxes : public store::Kutular {
  public:
    void hata(std::string_view baslik, std::string_view metin) override;
    // A question is recorded and answered from `answers`, then "no".
    bool soru(std::string_view baslik, std::string_view metin) override;
    std::vector<Kutu> shown;
    std::deque<std::string> answers;
};

}  // namespace rdtest
