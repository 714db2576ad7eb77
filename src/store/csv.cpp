#include "store/csv.h"

#include <cstring>

#include "text/text.h"

namespace store {
namespace {

bool needs_quotes(std::string_view f) {
    for (char c : f)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

std::size_t char_count(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

void csv_satir_ekle(std::string& out, const Kayit& kayit) {
    if (kayit.size() == 1 && kayit[0].empty()) {
        out += "\"\"\r\n";
        return;
    }
    bool first = true;
    for (const auto& f : kayit) {
        if (!first) out += ',';
        first = false;
        if (needs_quotes(f)) {
            out += '"';
            for (char c : f) {
                if (c == '"') out += '"';
                out += c;
            }
            out += '"';
        } else {
            out += f;
        }
    }
    out += "\r\n";
}

std::string csv_satiri(const Kayit& kayit) {
    std::string out;
    csv_satir_ekle(out, kayit);
    return out;
}

CsvTablo csv_tablo_coz(std::string_view s) {
    if (auto bad = text::first_invalid_utf8(s)) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned char>(s[*bad]));
        throw CsvHatasi("dosya UTF-8 değil: " + std::to_string(*bad) + ". baytta geçersiz bayt " +
                        hex);
    }
    CsvTablo t;
    std::string& out = t.metin_;
    out.reserve(s.size());
    t.alan_basi_.reserve(s.size() / 8 + 2);
    t.satir_basi_.reserve(s.size() / 64 + 2);
    const char* p = s.data();
    const std::size_t n = s.size();
    std::size_t i = 0;
    std::size_t line = 1;  // for messages only
    auto end_field = [&] {
        std::size_t begin = t.alan_basi_.back();
        // Bytes bound characters from above: count only when the bytes exceed.
        if (out.size() - begin > ALAN_SINIRI &&
            char_count(std::string_view(out).substr(begin)) > ALAN_SINIRI)
            throw CsvHatasi("alan sınırından (" + std::to_string(ALAN_SINIRI) +
                            " karakter) uzun bir alan, satır " + std::to_string(line));
        t.alan_basi_.push_back(out.size());
    };
    auto end_row = [&] { t.satir_basi_.push_back(t.alan_basi_.size() - 1); };
    // CR LF and a lone CR both count as LF, inside quotes as well.
    auto skip_line_end = [&] {
        if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
        ++i;
        ++line;
    };
    while (i < n) {
        if (p[i] == '\n' || p[i] == '\r') {  // a blank line: a record with no fields
            skip_line_end();
            end_row();
            continue;
        }
        for (;;) {
            if (i < n && p[i] == '"') {
                ++i;
                for (;;) {
                    std::size_t start = i;
                    while (i < n && p[i] != '"' && p[i] != '\r') ++i;
                    out.append(p + start, i - start);
                    if (i >= n) break;  // still open at the end: the field ends here
                    if (p[i] == '\r') {
                        out += '\n';
                        if (i + 1 < n && p[i + 1] == '\n') ++i;
                        ++i;
                        continue;
                    }
                    if (i + 1 < n && p[i + 1] == '"') {
                        out += '"';
                        i += 2;
                        continue;
                    }
                    ++i;  // the closing quote
                    break;
                }
            }
            // Unquoted text, or what follows a closing quote, up to the next
            // comma or line end.
            std::size_t start = i;
            while (i < n && p[i] != ',' && p[i] != '\n' && p[i] != '\r') ++i;
            out.append(p + start, i - start);
            end_field();
            if (i < n && p[i] == ',') {
                ++i;
                continue;
            }
            if (i < n) skip_line_end();
            break;
        }
        end_row();
    }
    return t;
}

Kayit CsvTablo::kayit(std::size_t satir) const {
    Kayit k;
    std::size_t n = alan_sayisi(satir);
    k.reserve(n);
    for (std::size_t i = 0; i < n; ++i) k.emplace_back(alan(satir, i));
    return k;
}

std::vector<Kayit> CsvTablo::kayitlar() const {
    std::vector<Kayit> out;
    out.reserve(satir_sayisi());
    for (std::size_t r = 0; r < satir_sayisi(); ++r) out.push_back(kayit(r));
    return out;
}

bool CsvTablo::ayni_satir(std::size_t satir, const CsvTablo& o, std::size_t o_satir) const {
    std::size_t n = alan_sayisi(satir);
    if (n != o.alan_sayisi(o_satir)) return false;
    std::size_t f = satir_basi_[ilk_ + satir], of = o.satir_basi_[o.ilk_ + o_satir];
    for (std::size_t i = 0; i <= n; ++i)
        if (alan_basi_[f + i] - alan_basi_[f] != o.alan_basi_[of + i] - o.alan_basi_[of])
            return false;
    std::size_t len = alan_basi_[f + n] - alan_basi_[f];
    return std::string_view(metin_).substr(alan_basi_[f], len) ==
           std::string_view(o.metin_).substr(o.alan_basi_[of], len);
}

std::vector<Kayit> csv_coz(std::string_view s) { return csv_tablo_coz(s).kayitlar(); }

}  // namespace store
