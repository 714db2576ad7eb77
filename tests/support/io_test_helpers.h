// SPDX-License-Identifier: GPL-3.0-or-later
// Paths the import tests need: the committed fixture files and the build
// folder, where the spreadsheet reader module lies beside the program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "io/okuyucu_modulu.h"
#include "platform/ortam.h"

namespace iotest {

namespace fs = std::filesystem;

inline fs::path fixture(const std::string& name) {
    return fs::path(__FILE__).parent_path().parent_path() / "fixtures" / "io" / name;
}

// Test programs live in build/tests; the module in build/ (on Windows the
// readers are linked into the programs).
inline fs::path module_folder() { return platform::program_yolu().parent_path().parent_path(); }

inline void use_built_module() { io::okuyucu_klasorleri_ayarla({module_folder()}); }

// A test that reads through the module built beside the program.
class BuiltModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        use_built_module();
        io::OkuyucuModulu m = io::tablo_okuyucu();
        modul = m.arayuz;
        ASSERT_NE(modul, nullptr) << m.neden;
    }
    const io::ModulArayuzu* modul = nullptr;
};

}  // namespace iotest
