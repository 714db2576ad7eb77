// SPDX-License-Identifier: GPL-3.0-or-later
// The portable part of ortam.h: the works a child mode may run.
#include "platform/ortam.h"

#include <map>
#include <string>

#include "platform/ortam_ic.h"

namespace platform {
namespace {

std::map<std::string, std::string (*)(const std::string&), std::less<>>& isler() {
    static std::map<std::string, std::string (*)(const std::string&), std::less<>> m;
    return m;
}

}  // namespace

CocukKipi::CocukKipi(const char* kip, std::string (*is)(const std::string& arg)) {
    isler()[kip] = is;
}

namespace ic {

std::string (*cocuk_isi(std::string_view kip))(const std::string&) {
    const auto it = isler().find(kip);
    return it == isler().end() ? nullptr : it->second;
}

}  // namespace ic
}  // namespace platform
