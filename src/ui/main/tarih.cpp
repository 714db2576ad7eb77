/*
 * Reads day-month-year text into a Tarih and takes the current date from the system clock. The
 * parser moves one index through the text: part() consumes the day and then the month, and leaves
 * the index on the hyphen, which the caller checks and skips; exactly four characters must then
 * remain for the year. The calendar check comes last, because the length of February depends on
 * the year.
 */
#include "ui/main/tarih.h"

#include <ctime>

namespace ui {
namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table; tarih_parse tests the month before it calls this.
int days_in(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

// Reads one or two digits of a day or month up to the hyphen at s[i].
std::optional<int> part(std::string_view s, std::size_t& i, bool space_ok) {
    // A leading space stands for the missing zero of a one-digit day, so " 5-" gives 5, while "
    // 15-" and " 0-" are refused.
    if (i < s.size() && s[i] == ' ' && space_ok) {
        if (i + 1 < s.size() && digit(s[i + 1]) && s[i + 1] != '0' && i + 2 < s.size() &&
            s[i + 2] == '-') {
            int v = s[i + 1] - '0';
            i += 2;
            return v;
        }
        return std::nullopt;
    }
    if (i < s.size() && digit(s[i])) {
        if (i + 1 < s.size() && digit(s[i + 1])) {
            int v = (s[i] - '0') * 10 + (s[i + 1] - '0');
            i += 2;
            return v;
        }
        // A lone 0 is refused here; "00" passes as two digits and fails the caller's range check.
        if (s[i] == '0') return std::nullopt;
        int v = s[i] - '0';
        i += 1;
        return v;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Tarih> tarih_parse(std::string_view s) {
    std::size_t i = 0;
    auto gun = part(s, i, true);
    if (!gun || i >= s.size() || s[i] != '-') return std::nullopt;
    ++i;
    auto ay = part(s, i, false);
    if (!ay || i >= s.size() || s[i] != '-') return std::nullopt;
    ++i;
    if (s.size() - i != 4) return std::nullopt;
    int yil = 0;
    for (; i < s.size(); ++i) {
        if (!digit(s[i])) return std::nullopt;
        yil = yil * 10 + (s[i] - '0');
    }
    if (yil == 0 || *ay < 1 || *ay > 12 || *gun < 1 || *gun > days_in(yil, *ay))
        return std::nullopt;
    return Tarih{yil, *ay, *gun};
}

Tarih bugun() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return Tarih{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

}  // namespace ui
