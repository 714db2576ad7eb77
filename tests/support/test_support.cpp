// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_support.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/dosya.h"

namespace rdtest {

TempDir::TempDir() {
    // A name nobody else can have taken, made only if it is not there.
    for (int i = 0;; ++i) {
        unsigned char b[6];
        if (!platform::rastgele(b, sizeof b)) throw std::runtime_error("no random bytes");
        static constexpr char harf[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        std::string ad = "rudodedi-test-";
        for (unsigned char c : b) ad += harf[c % 62];
        fs::path p = fs::temp_directory_path() / ad;
        auto h = platform::klasor_olustur(p, 0700);
        if (!h) {
            path_ = p;
            break;
        }
        if (h->tur != platform::Tur::var || i > 100)
            throw std::runtime_error("cannot make a folder in " +
                                     fs::temp_directory_path().string());
    }
    old_cwd_ = fs::current_path();
    fs::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::current_path(old_cwd_, ec);
    // Tests may leave read-only files and folders behind.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void write_file(const fs::path& p, std::string_view content) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!f) throw std::runtime_error("cannot write " + p.string());
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename() != store::KILIT_ISMI) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

store::Kayit new_record(std::string no, std::string ad, std::string sinif, std::string tip,
                        std::string aciklama, std::string islem, std::string u1, std::string u2,
                        std::string u3) {
    return {"",
            std::move(no),
            std::move(ad),
            std::move(sinif),
            "",
            std::move(tip),
            std::move(aciklama),
            std::move(islem),
            std::move(u1),
            std::move(u2),
            std::move(u3)};
}

std::string register_text(const std::vector<store::Kayit>& rows) {
    std::string out = store::baslik_satiri();
    for (const auto& r : rows) store::csv_satir_ekle(out, r);
    return out;
}

std::string log_now() {
    std::error_code ec;
    return fs::exists(store::LOG_ISMI, ec) ? read_file(std::string(store::LOG_ISMI)) : "";
}

void RecordingBoxes::hata(std::string_view baslik, std::string_view metin) {
    shown.push_back(
        Kutu{"error", std::string(baslik), std::string(metin), "ok", "", log_now(), ""});
}

bool RecordingBoxes::soru(std::string_view baslik, std::string_view metin) {
    shown.push_back(
        Kutu{"question", std::string(baslik), std::string(metin), "yesno", "", log_now(), ""});
    std::string a = "no";
    if (!answers.empty()) {
        a = answers.front();
        answers.pop_front();
    }
    return a == "yes";
}

}  // namespace rdtest
