// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a PDF back as a reader of it would: its text, its words with their
// boxes, its pages and its fonts, through the poppler tools.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace pdftest {

namespace fs = std::filesystem;

// Why a PDF cannot be read back here, or nullptr: the poppler tools are
// Linux programs, which a Windows program under Wine cannot start.
inline const char* okunamaz() {
#ifdef _WIN32
    return "the PDF is read back by the poppler tools, which a Windows program cannot run";
#else
    return nullptr;
#endif
}
// At the start of a case that reads a PDF back.
#define PDF_OKUNAMAZSA_GEC()                                                  \
    do {                                                                      \
        if (const char* neden_ = pdftest::okunamaz()) GTEST_SKIP() << neden_; \
    } while (0)

// The command's standard output; its errors go to /dev/null.
inline std::string cikti(const std::string& komut) {
    std::string out;
    FILE* f = ::popen((komut + " 2>/dev/null").c_str(), "r");
    if (!f) return out;
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    ::pclose(f);
    return out;
}

inline std::string tirnakli(const fs::path& p) { return "'" + p.string() + "'"; }

// The text in reading order, pages parted by form feeds.
inline std::string metin(const fs::path& pdf) {
    return cikti("pdftotext -enc UTF-8 -layout " + tirnakli(pdf) + " -");
}
inline std::string duz_metin(const fs::path& pdf) {
    return cikti("pdftotext -enc UTF-8 " + tirnakli(pdf) + " -");
}
inline std::vector<std::string> sayfa_metinleri(const fs::path& pdf) {
    std::vector<std::string> out(1);
    for (char c : duz_metin(pdf)) {
        if (c == '\f')
            out.emplace_back();
        else
            out.back() += c;
    }
    if (out.back().empty()) out.pop_back();
    return out;
}

inline int sayfa_sayisi(const fs::path& pdf) {
    std::smatch m;
    std::string info = cikti("pdfinfo " + tirnakli(pdf));
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

struct Kelime {
    int sayfa;
    double x0, y0, x1, y1;  // from the page's top left, in points
    std::string metin;
};

inline std::string html_coz(std::string s) {
    for (auto [k, v] : {std::pair{"&lt;", "<"},
                        {"&gt;", ">"},
                        {"&quot;", "\""},
                        {"&#39;", "'"},
                        {"&amp;", "&"}}) {
        for (std::size_t i; (i = s.find(k)) != std::string::npos;) s.replace(i, strlen(k), v);
    }
    return s;
}

inline std::vector<Kelime> kelimeler(const fs::path& pdf) {
    std::vector<Kelime> out;
    std::string html = cikti("pdftotext -enc UTF-8 -bbox " + tirnakli(pdf) + " -");
    const std::regex sayfa("<page "), kelime(
                                          "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                                          "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    int n = 0;
    std::size_t i = 0;
    for (;;) {
        std::size_t p = html.find("<page ", i), w = html.find("<word ", i);
        if (w == std::string::npos) break;
        if (p != std::string::npos && p < w) {
            ++n;
            i = p + 1;
            continue;
        }
        std::size_t e = html.find("</word>", w);
        std::smatch m;
        std::string parca = html.substr(w, e + 7 - w);
        if (std::regex_match(parca, m, kelime))
            out.push_back({n, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]),
                           html_coz(m[5])});
        i = e + 7;
    }
    return out;
}

// Font name and whether it is embedded, per line of pdffonts.
inline std::vector<std::pair<std::string, bool>> yazi_tipleri(const fs::path& pdf) {
    std::vector<std::pair<std::string, bool>> out;
    std::string s = cikti("pdffonts " + tirnakli(pdf));
    std::size_t satir = 0, i = 0;
    while (i < s.size()) {
        std::size_t e = s.find('\n', i);
        std::string l = s.substr(i, e - i);
        i = e == std::string::npos ? s.size() : e + 1;
        if (satir++ < 2 || l.empty()) continue;
        std::smatch m;
        if (std::regex_search(l, m, std::regex("^(\\S+).*\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s")))
            out.push_back({m[1], m[2] == "yes"});
    }
    return out;
}

// Whether the texts occur in s in this order.
inline ::testing::AssertionResult sirayla(const std::string& s,
                                          const std::vector<std::string>& parcalar) {
    std::size_t i = 0;
    for (const auto& p : parcalar) {
        std::size_t j = s.find(p, i);
        if (j == std::string::npos)
            return ::testing::AssertionFailure() << "'" << p << "' not found after offset " << i;
        i = j + p.size();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace pdftest
