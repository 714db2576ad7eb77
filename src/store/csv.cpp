#include "store/csv.h"

#include "text/text.h"

#include <cstring>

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

void check_length(const std::string& field, std::size_t row) {
    // Bytes bound characters from above: count only when the bytes exceed.
    if (field.size() > ALAN_SINIRI && char_count(field) > ALAN_SINIRI)
        throw CsvHatasi("alan sınırından (" + std::to_string(ALAN_SINIRI) +
                        " karakter) uzun bir alan, satır " + std::to_string(row));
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

std::vector<Kayit> csv_coz(std::string_view s) {
    if (auto bad = text::first_invalid_utf8(s)) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned char>(s[*bad]));
        throw CsvHatasi("dosya UTF-8 değil: " + std::to_string(*bad) + ". baytta geçersiz bayt " +
                        hex);
    }
    std::vector<Kayit> rows;
    const char* p = s.data();
    const std::size_t n = s.size();
    std::size_t i = 0;
    std::size_t line = 1;  // for messages only
    // CR LF and a lone CR both count as LF, inside quotes as well.
    auto at_line_end = [&](std::size_t k) { return p[k] == '\n' || p[k] == '\r'; };
    auto skip_line_end = [&](std::size_t& k) {
        if (p[k] == '\r' && k + 1 < n && p[k + 1] == '\n') ++k;
        ++k;
        ++line;
    };
    while (i < n) {
        Kayit row;
        if (at_line_end(i)) {  // a blank line: a record with no fields
            skip_line_end(i);
            rows.push_back(std::move(row));
            continue;
        }
        std::size_t row_line = line;
        for (;;) {
            std::string field;
            if (i < n && p[i] == '"') {
                ++i;
                for (;;) {
                    std::size_t start = i;
                    while (i < n && p[i] != '"' && p[i] != '\r') ++i;
                    field.append(p + start, i - start);
                    if (i >= n) break;  // still open at the end: the field ends here
                    if (p[i] == '\r') {
                        field += '\n';
                        if (i + 1 < n && p[i + 1] == '\n') ++i;
                        ++i;
                        continue;
                    }
                    if (i + 1 < n && p[i + 1] == '"') {
                        field += '"';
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
            field.append(p + start, i - start);
            check_length(field, row_line);
            row.push_back(std::move(field));
            if (i < n && p[i] == ',') {
                ++i;
                continue;
            }
            if (i < n) skip_line_end(i);
            break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace store
