// SPDX-License-Identifier: GPL-3.0-or-later
// Test main that takes the process locale from the environment, as the
// program does, so that the tests see what a Turkish desktop would; and
// the child mode in which a test's second process runs.
#include <gtest/gtest.h>

#include <clocale>

#include "platform/ortam.h"
#include "support/test_support.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    // Started again as a second process of a test, or of the program's own
    // work apart (the .xls reader on Windows).
    if (int r = rdtest::run_child_mode(argc, argv); r >= 0) return r;
    if (int r = platform::cocuk_kipi(argc, argv); r >= 0) return r;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
