// The register's CSV form: UTF-8, comma separated, double quotes only where
// a field needs them, CR LF after every row.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// A record: its texts in column order. A row read from a file may hold any
// number of fields, none for a blank line.
using Kayit = std::vector<std::string>;

// Longest field, in characters, that a read accepts.
inline constexpr std::size_t ALAN_SINIRI = 131072;

// A read that fails as a whole: its text is the failure's description.
class CsvHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Appends one row, ending in CR LF.
void csv_satir_ekle(std::string& out, const Kayit& kayit);
std::string csv_satiri(const Kayit& kayit);

// Parses a whole file's text into rows (the header row included). Throws
// CsvHatasi on bytes that are not UTF-8 or on a field over ALAN_SINIRI.
std::vector<Kayit> csv_coz(std::string_view icerik);

}  // namespace store
