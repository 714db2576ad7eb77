// SPDX-License-Identifier: GPL-3.0-or-later
// .xlsx packages read with orcus's zip archive and SAX parser: the package
// relationships lead to the workbook, the workbook's to its first sheet, its
// shared strings and its styles.
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <orcus/sax_parser.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "io/okuyucu/kurucu.h"
#include "io/okuyucu/okuyucular.h"

namespace io::okuyucu {
namespace {

using std::string_view;

constexpr std::size_t MAX_COLUMNS = 16384;  // XFD, the widest sheet

class Package {
  public:
    explicit Package(const std::vector<unsigned char>& bytes)
        : bytes_(bytes), stream_(bytes.data(), bytes.size()), zip_(&stream_) {
        try {
            if (!index_entries()) throw std::runtime_error("package");
            zip_.load();
        } catch (const std::exception&) {
            throw std::runtime_error("dosya bir .xlsx çalışma kitabı değil ya da bozuk");
        }
    }

    // The part's bytes; false when the package has no such part.
    bool read(const std::string& name, std::vector<unsigned char>& buf) {
        // orcus reads a part's packed bytes, and inflates them, into buffers
        // of the sizes its central directory states: a few megabytes can
        // claim gigabytes (a zip bomb). Only parts checked here reach it.
        auto it = entries_.find(name);
        if (it == entries_.end()) return false;
        const Entry& e = it->second;
        const std::uint64_t size = std::max(e.packed, e.unpacked);
        if (size > PARCA_BAYT_SINIRI)
            throw std::runtime_error(
                "çalışma kitabının '" + name + "' bölümü açıldığında çok büyük" +
                (size == 0xFFFFFFFF ? std::string() : " (" + std::to_string(size >> 20) + " MB)") +
                "; en çok " + std::to_string(PARCA_BAYT_SINIRI >> 20) + " MB okunabilir");
        const std::runtime_error damaged("çalışma kitabının '" + name + "' bölümü bozuk");
        // No deflate stream unpacks to more than 1032 times its bytes, and a
        // stored part is its bytes: a size beyond that is a lie, and orcus
        // would allocate it before it finds out.
        if ((e.method == DEFLATED && e.unpacked > e.packed * 1032) ||
            (e.method == STORED && e.unpacked != e.packed))
            throw damaged;
        bool found = false;
        try {
            found = zip_.read_file_entry(name, buf);
        } catch (const std::exception&) {
            throw damaged;
        }
        // orcus hands back a buffer of the stated size whether or not the
        // stream filled it, and takes a damaged stream for as much as it
        // inflated: the rest is zeros. The part's checksum tells.
        if (found && (buf.size() < e.unpacked || checksum(buf, e.unpacked) != e.crc)) throw damaged;
        return found;
    }

  private:
    static constexpr std::uint32_t END_RECORD = 0x06054b50, DIRECTORY_RECORD = 0x02014b50,
                                   LOCAL_HEADER = 0x04034b50;

    static constexpr std::uint64_t STORED = 0, DEFLATED = 8;

    struct Entry {
        std::uint64_t packed = 0, unpacked = 0, method = 0, crc = 0;
    };

    static std::uint64_t checksum(const std::vector<unsigned char>& buf, std::uint64_t n) {
        uLong c = crc32(0, nullptr, 0);
        for (std::uint64_t done = 0; done < n;) {
            const auto chunk = static_cast<uInt>(std::min<std::uint64_t>(n - done, 1u << 30));
            c = crc32(c, buf.data() + done, chunk);
            done += chunk;
        }
        return c;
    }

    // UINT64_MAX past the end of the package.
    std::uint64_t number(std::uint64_t pos, int width) const {
        std::uint64_t v = 0;
        if (pos > bytes_.size() || bytes_.size() - pos < static_cast<std::uint64_t>(width))
            return UINT64_MAX;
        for (int i = width - 1; i >= 0; --i) v = v << 8 | bytes_[pos + static_cast<std::size_t>(i)];
        return v;
    }

    // The parts as orcus will find them, or false for a package whose records
    // disagree. orcus takes the last end record within the final 64 KB and
    // then every directory record from the stated start while each begins
    // with the record's signature, whatever the end record counts: the walk
    // here is the same, so the limits hold for whatever it can open, and
    // counts, sizes and local headers that disagree with it are damage.
    bool index_entries() {
        const std::uint64_t n = bytes_.size();
        if (n < 22) return false;
        const std::uint64_t lowest = n > 22 + 0xFFFF ? n - (22 + 0xFFFF) : 0;
        std::uint64_t end = n - 4;
        while (number(end, 4) != END_RECORD)
            if (end-- == lowest) return false;
        // A record that breaks off is no end. orcus's backward scan would
        // pass over this one were the byte after its signature part of one,
        // and the disk numbers are 0 in a package of one file anyway.
        if (end > n - 22 || number(end + 4, 2) != 0 || number(end + 6, 2) != 0) return false;
        const std::uint64_t on_disk = number(end + 8, 2), total = number(end + 10, 2),
                            dir_size = number(end + 12, 4), dir = number(end + 16, 4);
        if (total == 0 || on_disk != total || dir > end || dir_size > end - dir) return false;
        const std::uint64_t dir_end = dir + dir_size;
        std::uint64_t pos = dir, count = 0;
        while (number(pos, 4) == DIRECTORY_RECORD) {
            if (pos + 46 > dir_end) return false;
            const std::uint64_t name_len = number(pos + 28, 2),
                                next =
                                    pos + 46 + name_len + number(pos + 30, 2) + number(pos + 32, 2),
                                local = number(pos + 42, 4);
            if (next > dir_end || local > dir || dir - local < 30) return false;
            const std::uint64_t data = local + 30 + number(local + 26, 2) + number(local + 28, 2);
            Entry e{number(pos + 20, 4), number(pos + 24, 4), number(pos + 10, 2),
                    number(pos + 16, 4)};
            if (number(local, 4) != LOCAL_HEADER || number(local + 26, 2) != name_len ||
                data > dir || e.packed > dir - data)
                return false;
            const auto* base = reinterpret_cast<const char*>(bytes_.data());
            const std::string_view name(base + pos + 46, name_len);
            if (name != std::string_view(base + local + 30, name_len)) return false;
            // Two parts of one name: which one orcus opens is its own affair.
            if (!entries_.emplace(std::string(name), e).second) return false;
            ++count;
            pos = next;
        }
        return count == total && pos == dir_end;
    }

    const std::vector<unsigned char>& bytes_;
    orcus::zip_archive_stream_blob stream_;
    orcus::zip_archive zip_;
    std::unordered_map<std::string, Entry> entries_;
};

// Handlers see every attribute before the element it belongs to.
struct Handler : orcus::sax_handler {
    void attribute(const orcus::sax::parser_attribute&) {}
};

// orcus's parser reads past the end of a part that breaks off inside a tag
// (after a name or an attribute). A part whose markup does not end cleanly
// is refused before it is parsed; a copy with room after it would cost as
// much memory again as the sheet.
bool ends_cleanly(const std::vector<unsigned char>& buf) {
    const unsigned char* p = buf.data();
    const std::size_t n = buf.size();
    auto find_end = [&](std::size_t from, std::string_view end) -> std::size_t {
        if (from > n) return std::string_view::npos;
        const void* at = ::memmem(p + from, n - from, end.data(), end.size());
        if (!at) return std::string_view::npos;
        return static_cast<std::size_t>(static_cast<const unsigned char*>(at) - p) + end.size();
    };
    auto starts_with = [&](std::size_t i, std::string_view s) {
        return n - i >= s.size() && std::memcmp(p + i, s.data(), s.size()) == 0;
    };
    std::size_t i = 0;
    while (i < n) {
        const void* lt = std::memchr(p + i, '<', n - i);
        if (!lt) return true;
        i = static_cast<std::size_t>(static_cast<const unsigned char*>(lt) - p);
        if (starts_with(i, "<!--"))
            i = find_end(i + 4, "-->");
        else if (starts_with(i, "<![CDATA["))
            i = find_end(i + 9, "]]>");
        else if (starts_with(i, "<?"))
            i = find_end(i + 2, "?>");
        else {
            unsigned char quote = 0;
            std::size_t j = i + 1;
            for (; j < n; ++j) {
                unsigned char c = p[j];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            i = j < n ? j + 1 : std::string_view::npos;
        }
        if (i == std::string_view::npos) return false;
    }
    return true;
}

template <typename H>
void parse_xml(const std::vector<unsigned char>& buf, H& h, const std::string& part) {
    if (!ends_cleanly(buf))
        throw std::runtime_error("çalışma kitabının '" + part + "' bölümü yarıda kesilmiş");
    try {
        orcus::sax_parser<H> p(reinterpret_cast<const char*>(buf.data()), buf.size(), h);
        p.parse();
    } catch (const std::runtime_error&) {
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error("çalışma kitabının '" + part + "' bölümü okunamadı: " + e.what());
    }
}

// Decodes %XX of a relationship target.
std::string percent_decode(string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            unsigned v = 0;
            auto r = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
            if (r.ec == std::errc() && r.ptr == s.data() + i + 3) {
                out += static_cast<char>(v);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// A relationship target as a part name: absolute from the package root, or
// relative to the folder of the part that names it.
std::string target_part(const std::string& source_part, string_view target) {
    std::string t = percent_decode(target);
    std::string path;
    if (!t.empty() && t[0] == '/') {
        path = t.substr(1);
    } else {
        auto slash = source_part.rfind('/');
        path = (slash == std::string::npos ? std::string() : source_part.substr(0, slash + 1)) + t;
    }
    std::vector<std::string> segments;
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string p = path.substr(i, j - i);
        if (p == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!p.empty() && p != ".") {
            segments.push_back(p);
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& p : segments) out += (out.empty() ? "" : "/") + p;
    return out;
}

std::string rels_part(const std::string& part) {
    auto slash = part.rfind('/');
    if (slash == std::string::npos) return "_rels/" + part + ".rels";
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

bool ends_with(string_view s, string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

struct Relationship {
    std::string id, type, target;
};

struct RelationshipHandler : Handler {
    std::vector<Relationship> relationships;
    Relationship current;
    bool external = false;
    void attribute(const orcus::sax::parser_attribute& a) {
        if (a.name == "Id")
            current.id = a.value;
        else if (a.name == "Type")
            current.type = a.value;
        else if (a.name == "Target")
            current.target = a.value;
        else if (a.name == "TargetMode")
            external = a.value == "External";
    }
    void start_element(const orcus::sax::parser_element& e) {
        if (e.name == "Relationship" && !external) relationships.push_back(current);
        current = {};
        external = false;
    }
};

struct WorkbookHandler : Handler {
    bool date1904 = false;
    std::string first_sheet_id;
    bool sheet_found = false;
    std::string a_date1904, a_id;
    void attribute(const orcus::sax::parser_attribute& a) {
        if (a.name == "date1904")
            a_date1904 = a.value;
        else if (a.name == "id" && !a.ns.empty())
            a_id = a.value;
    }
    void start_element(const orcus::sax::parser_element& e) {
        if (e.name == "workbookPr") date1904 = a_date1904 == "1" || a_date1904 == "true";
        if (e.name == "sheet" && !sheet_found) {
            first_sheet_id = a_id;
            sheet_found = true;
        }
        a_date1904.clear();
        a_id.clear();
    }
};

struct StyleHandler : Handler {
    std::unordered_map<int, bicim::Tur> custom;
    std::vector<bicim::Tur> xf;
    bool numfmts = false, cellxfs = false;
    std::string a_id, a_code;
    bool has_code = false;
    void attribute(const orcus::sax::parser_attribute& a) {
        if (a.name == "numFmtId")
            a_id = a.value;
        else if (a.name == "formatCode") {
            a_code = a.value;
            has_code = true;
        }
    }
    void start_element(const orcus::sax::parser_element& e) {
        if (e.name == "numFmts")
            numfmts = true;
        else if (e.name == "cellXfs")
            cellxfs = true;
        else if (e.name == "numFmt" && numfmts && has_code) {
            int id = -1;
            std::from_chars(a_id.data(), a_id.data() + a_id.size(), id);
            custom[id] = bicim::kod_turu(a_code);
        } else if (e.name == "xf" && cellxfs) {
            int id = 0;
            std::from_chars(a_id.data(), a_id.data() + a_id.size(), id);
            auto it = custom.find(id);
            xf.push_back(it != custom.end() ? it->second : bicim::yerlesik(id));
        }
        a_id.clear();
        a_code.clear();
        has_code = false;
    }
    void end_element(const orcus::sax::parser_element& e) {
        if (e.name == "numFmts")
            numfmts = false;
        else if (e.name == "cellXfs")
            cellxfs = false;
    }
};

// _xHHHH_ stands for a character that XML cannot carry; line ends come as
// LF, as an XML reader would give them.
std::string decode_text(string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\r') {
            out += '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
            continue;
        }
        if (c == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
            unsigned v = 0;
            auto r = std::from_chars(s.data() + i + 2, s.data() + i + 6, v, 16);
            if (r.ec == std::errc() && r.ptr == s.data() + i + 6) {
                if (v < 0x80) {
                    out += static_cast<char>(v);
                } else if (v < 0x800) {
                    out += static_cast<char>(0xC0 | (v >> 6));
                    out += static_cast<char>(0x80 | (v & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (v >> 12));
                    out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (v & 0x3F));
                }
                i += 6;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// "1234" as the number's own digits: already the text a user reads.
bool is_integer_text(string_view v) {
    std::size_t i = !v.empty() && v[0] == '-' ? 1 : 0;
    if (v.size() <= i || v.size() > 15 || (v[i] == '0' && v.size() > i + 1)) return false;
    if (v == "-0") return false;
    for (; i < v.size(); ++i)
        if (v[i] < '0' || v[i] > '9') return false;
    return true;
}

bool is_encoded(string_view s) {
    return s.find('_') != string_view::npos || s.find('\r') != string_view::npos;
}

struct SharedStringsHandler : Handler {
    std::vector<std::string> strings;
    std::string current;
    bool t = false;
    int rph = 0;
    void start_element(const orcus::sax::parser_element& e) {
        if (e.name == "si")
            current.clear();
        else if (e.name == "t")
            t = rph == 0;
        else if (e.name == "rPh")
            ++rph;
    }
    void end_element(const orcus::sax::parser_element& e) {
        if (e.name == "t")
            t = false;
        else if (e.name == "rPh")
            --rph;
        else if (e.name == "si")
            strings.push_back(is_encoded(current) ? decode_text(current) : current);
    }
    void characters(string_view v, bool) {
        if (t) current.append(v);
    }
};

struct SheetHandler : Handler {
    SheetHandler(TabloKurucu& k, const std::vector<std::string>& s,
                 const std::vector<bicim::Tur>& x, bool d1904, const std::atomic<bool>* stop)
        : builder(k), strings(s), xf(x), date1904(d1904), stop(stop) {}

    TabloKurucu& builder;
    const std::vector<std::string>& strings;
    const std::vector<bicim::Tur>& xf;
    bool date1904;
    const std::atomic<bool>* stop;
    std::size_t row_number = 0;
    // Formula cells whose file holds no result: a program that never
    // computes wrote them.
    std::size_t formulas_without_value = 0;
    bool has_formula = false;

    bool in_data = false, in_row = false, in_cell = false;
    std::size_t next_column = 0;
    std::size_t column = 0;
    std::string a_r, a_s, a_t;
    std::string cell_type;
    int style = 0;
    std::string v, is;
    bool in_v = false, in_is = false, in_is_t = false;
    int rph = 0;

    void attribute(const orcus::sax::parser_attribute& a) {
        if (!a.ns.empty()) return;
        if (a.name == "r")
            a_r = a.value;
        else if (a.name == "s")
            a_s = a.value;
        else if (a.name == "t")
            a_t = a.value;
    }

    void start_element(const orcus::sax::parser_element& e) {
        string_view n = e.name;
        if (n == "sheetData") {
            in_data = true;
        } else if (in_data && n == "row") {
            if (stop && stop->load(std::memory_order_relaxed)) throw Durduruldu{};
            in_row = true;
            next_column = 0;
            std::size_t r = 0;
            auto res = std::from_chars(a_r.data(), a_r.data() + a_r.size(), r);
            row_number =
                res.ec == std::errc() && r > row_number && r <= 1048576 ? r : row_number + 1;
            builder.satir_basla(row_number);
        } else if (in_row && n == "c") {
            in_cell = true;
            column = next_column;
            if (!a_r.empty()) {
                std::size_t k = 0, i = 0;
                while (i < a_r.size() && a_r[i] >= 'A' && a_r[i] <= 'Z' && k <= MAX_COLUMNS)
                    k = k * 26 + static_cast<std::size_t>(a_r[i++] - 'A' + 1);
                if (k > 0) column = k - 1;
            }
            next_column = column + 1;
            cell_type = a_t;
            has_formula = false;
            style = 0;
            if (!a_s.empty()) std::from_chars(a_s.data(), a_s.data() + a_s.size(), style);
            v.clear();
            is.clear();
        } else if (in_cell) {
            if (n == "v")
                in_v = true;
            else if (n == "f")
                has_formula = true;
            else if (n == "is")
                in_is = true;
            else if (n == "rPh")
                ++rph;
            else if (n == "t" && in_is)
                in_is_t = rph == 0;
        }
        a_r.clear();
        a_s.clear();
        a_t.clear();
    }

    void end_element(const orcus::sax::parser_element& e) {
        string_view n = e.name;
        if (in_cell) {
            if (n == "v")
                in_v = false;
            else if (n == "is")
                in_is = false;
            else if (n == "rPh")
                --rph;
            else if (n == "t")
                in_is_t = false;
            else if (n == "c") {
                in_cell = false;
                if (column < MAX_COLUMNS) finish_cell();
            }
        } else if (n == "row" && in_row) {
            in_row = false;
            builder.satir_bitir();
        } else if (n == "sheetData") {
            in_data = false;
        }
    }

    void characters(string_view s, bool) {
        if (in_v)
            v.append(s);
        else if (in_is_t)
            is.append(s);
    }

    void text(std::string_view s) {
        if (is_encoded(s))
            builder.yazi(column, decode_text(s));
        else
            builder.yazi(column, s);
    }

    void finish_cell() {
        if (cell_type == "inlineStr") return text(is);
        // An empty value of a text result is the empty text; any other
        // formula without a value has no result in the file.
        if (has_formula && v.empty() && cell_type != "str") {
            ++formulas_without_value;
            return;
        }
        if (cell_type == "s") {
            std::size_t i = 0;
            auto r = std::from_chars(v.data(), v.data() + v.size(), i);
            if (r.ec != std::errc() || i >= strings.size())
                throw std::runtime_error("sayfada geçersiz bir paylaşılan metin numarası: " + v);
            return builder.yazi(column, strings[i]);
        }
        if (cell_type == "str") return text(v);
        if (cell_type == "e" || v.empty()) return;  // #N/A, #DIV/0! ... hold no value
        if (cell_type == "b") return builder.yazi(column, v == "1" || v == "true" ? "1" : "0");
        if (cell_type == "d") {
            if (auto stamp = bicim::iso_tarih(v)) return builder.tarih(column, *stamp);
            return builder.yazi(column, v);
        }
        double number = 0;
        auto r = std::from_chars(v.data(), v.data() + v.size(), number);
        if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return builder.yazi(column, v);
        bicim::Tur type = style >= 0 && static_cast<std::size_t>(style) < xf.size()
                              ? xf[static_cast<std::size_t>(style)]
                              : bicim::Tur::sayi;
        if (type == bicim::Tur::tarih) {
            if (auto stamp = bicim::seri_tarih(number, date1904))
                return builder.tarih(column, *stamp);
        } else if (type == bicim::Tur::saat && number >= 0 && number < 1e7) {
            return builder.yazi(column, bicim::saat_metni(number));
        }
        // A whole number is most of what a sheet holds: no formatting needed.
        if (is_integer_text(v)) return builder.yazi(column, v);
        builder.yazi(column, bicim::sayi_metni(number));
    }
};

}  // namespace

void xlsx_oku(std::vector<unsigned char>&& veri, Tablo& tablo, const OkumaAyari& ayar,
              std::size_t& degersiz_formul) {
    auto package = std::make_unique<Package>(veri);
    std::vector<unsigned char> buf;

    std::string workbook = "xl/workbook.xml";
    if (package->read("_rels/.rels", buf)) {
        RelationshipHandler h;
        parse_xml(buf, h, "_rels/.rels");
        for (const auto& i : h.relationships)
            if (ends_with(i.type, "/officeDocument")) {
                workbook = target_part("", i.target);
                break;
            }
    }
    if (!package->read(workbook, buf))
        throw std::runtime_error("çalışma kitabında sayfa bilgisi yok");
    WorkbookHandler wh;
    parse_xml(buf, wh, workbook);
    if (!wh.sheet_found) throw std::runtime_error("çalışma kitabında hiç sayfa yok");

    std::string sheet, strings_part, styles_part;
    const std::string rels = rels_part(workbook);
    if (package->read(rels, buf)) {
        RelationshipHandler h;
        parse_xml(buf, h, rels);
        for (const auto& i : h.relationships) {
            if (i.id == wh.first_sheet_id && ends_with(i.type, "/worksheet"))
                sheet = target_part(workbook, i.target);
            else if (ends_with(i.type, "/sharedStrings") && strings_part.empty())
                strings_part = target_part(workbook, i.target);
            else if (ends_with(i.type, "/styles") && styles_part.empty())
                styles_part = target_part(workbook, i.target);
        }
    }
    if (sheet.empty()) throw std::runtime_error("çalışma kitabının ilk sayfası bir tablo değil");

    SharedStringsHandler ssh;
    if (!strings_part.empty() && package->read(strings_part, buf))
        parse_xml(buf, ssh, strings_part);
    StyleHandler stylesh;
    if (!styles_part.empty() && package->read(styles_part, buf))
        parse_xml(buf, stylesh, styles_part);

    if (!package->read(sheet, buf))
        throw std::runtime_error("çalışma kitabında '" + sheet + "' yok");
    // The sheet is most of the memory a read takes: the package goes first.
    package.reset();
    std::vector<unsigned char>().swap(veri);
    TabloKurucu builder(tablo, buf.size());
    SheetHandler sh(builder, ssh.strings, stylesh.xf, wh.date1904, ayar.iptal);
    parse_xml(buf, sh, sheet);
    degersiz_formul = sh.formulas_without_value;
}

}  // namespace io::okuyucu
