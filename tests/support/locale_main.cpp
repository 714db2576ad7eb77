// SPDX-License-Identifier: GPL-3.0-or-later
// Test main that takes the process locale from the environment, as the
// program does, so that the tests see what a Turkish desktop would.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
