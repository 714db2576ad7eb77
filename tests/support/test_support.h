// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers that need no display: temporary folders, files, the
// register's text, and a recording stand-in for the store's message boxes.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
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

// Why a folder without write permission does not stop this process from
// making files in it (root; Windows, where a folder's read-only attribute
// bars nothing), or nullptr where it does.
const char* read_only_folder_writable();
// A file's permission bits as the file layer reports them, and set by it.
unsigned mode_of(const fs::path& p);
void set_mode(const fs::path& p, unsigned mode);
// The bits a file set to mode reports on this system: on Windows only the
// read-only attribute is kept.
unsigned as_kept(unsigned mode, bool folder = false);

// Makes a folder unwritable while it lives, for root too (by Linux's
// immutable attribute); ok() false where that cannot be done here.
class Unwritable {
  public:
    explicit Unwritable(const fs::path& p);
    ~Unwritable();
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;
    bool ok() const { return ok_; }

  private:
    fs::path p_;
    bool ok_ = false;
};
// Names of the entries of a folder, but for the register's lock file.
std::vector<std::string> names_in(const fs::path& folder);
std::string read_file(const fs::path& p);
// The error log in the working folder ("" when there is none), its lines
// ended by "\n" for comparing; a line that does not end as this system's
// log lines must fails the test.
std::string log_text();

// Why the tests cannot make symbolic links here, or nullptr where they can.
const char* no_symlinks();

// Runs f as the user nobody in a child process; its exit status, or -1 when
// privileges cannot be dropped here (not root; Windows): the caller skips.
int as_nobody(const std::function<int()>& f);

// A second process that runs one of the tests' child functions: on POSIX a
// forked child, on Windows this test program started again in its child
// mode. A child function is registered under a name at static
// initialisation; its arguments are texts, its exit status its answer.
using ChildFunction = int (*)(const std::vector<std::string>& args);
struct ChildMode {
    ChildMode(const char* name, ChildFunction f);
};
class Child {
  public:
    Child(const std::string& name, const std::vector<std::string>& args);
    ~Child();  // killed if it still runs
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // Its exit status once it has ended.
    int wait();
    void kill();

  private:
    std::intptr_t process_ = -1;
};
// The tests' main calls this first: in the child mode, runs the child
// function the command line names and gives its status; -1 otherwise.
int run_child_mode(int argc, char** argv);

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
