/*
 * Formats dates and times in the manner of GetDateFormatA and GetTimeFormatA, with names and
 * half-day markers in code page 936. Each call validates the SYSTEMTIME, then expand_picture walks
 * the picture. A per-letter field lambda writes each run of a field letter, and quoted text and
 * other characters are copied. deliver then applies the Windows buffer rules, terminator included.
 */
#include "platform/win32/date_time_format.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace win32 {
namespace {

// Names in code page 936.
constexpr std::string_view day_names[] = {
    "\xD0\xC7\xC6\xDA\xC8\xD5", // 星期日
    "\xD0\xC7\xC6\xDA\xD2\xBB", // 星期一
    "\xD0\xC7\xC6\xDA\xB6\xFE", // 星期二
    "\xD0\xC7\xC6\xDA\xC8\xFD", // 星期三
    "\xD0\xC7\xC6\xDA\xCB\xC4", // 星期四
    "\xD0\xC7\xC6\xDA\xCE\xE5", // 星期五
    "\xD0\xC7\xC6\xDA\xC1\xF9", // 星期六
};
// Indexed like day_names, by the day of the week with 0 for Sunday.
constexpr std::string_view short_day_names[] = {
    "\xD6\xDC\xC8\xD5", // 周日
    "\xD6\xDC\xD2\xBB", // 周一
    "\xD6\xDC\xB6\xFE", // 周二
    "\xD6\xDC\xC8\xFD", // 周三
    "\xD6\xDC\xCB\xC4", // 周四
    "\xD6\xDC\xCE\xE5", // 周五
    "\xD6\xDC\xC1\xF9", // 周六
};
// Indexed by wMonth - 1.
constexpr std::string_view month_names[] = {
    "\xD2\xBB\xD4\xC2",         // 一月
    "\xB6\xFE\xD4\xC2",         // 二月
    "\xC8\xFD\xD4\xC2",         // 三月
    "\xCB\xC4\xD4\xC2",         // 四月
    "\xCE\xE5\xD4\xC2",         // 五月
    "\xC1\xF9\xD4\xC2",         // 六月
    "\xC6\xDF\xD4\xC2",         // 七月
    "\xB0\xCB\xD4\xC2",         // 八月
    "\xBE\xC5\xD4\xC2",         // 九月
    "\xCA\xAE\xD4\xC2",         // 十月
    "\xCA\xAE\xD2\xBB\xD4\xC2", // 十一月
    "\xCA\xAE\xB6\xFE\xD4\xC2", // 十二月
};
// Written after an unpadded month number for a run of three M.
constexpr std::string_view month_suffix = "\xD4\xC2";      // 月
// Both markers are two double-byte characters; a single t writes only the first two bytes, that
// is, the first character.
constexpr std::string_view morning = "\xC9\xCF\xCE\xE7";   // 上午
constexpr std::string_view afternoon = "\xCF\xC2\xCE\xE7"; // 下午

bool is_leap(int year) {
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must lie in 1 to 12, so callers validate it first.
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

bool valid_date(const SYSTEMTIME& t) {
    // The year is bounded to 1601 to 30827; the day is checked against the real month length, so
    // 29 February needs a leap year.
    return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
           t.wDay <= days_in_month(t.wYear, t.wMonth);
}

bool valid_time(const SYSTEMTIME& t) {
    // Only the time fields are checked; second 60 is rejected.
    return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

// 0 is Sunday (Zeller's congruence, Gregorian).
int day_of_week(int year, int month, int day) {
    static constexpr int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the previous year (the bool subtracts 1). For
    // 2024-03-05: 2024 + 506 - 20 + 5 + 2 + 5 = 2522, and 2522 % 7 = 2, a Tuesday.
    year -= month < 3;
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

void append_number(std::string& out, int value, bool two_digits) {
    char digits[16];
    // %02d pads single digits with a zero; 16 bytes hold any int.
    std::snprintf(digits, sizeof digits, two_digits ? "%02d" : "%d", value);
    out += digits;
}

bool is_double_byte_lead(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

// Copies one character at `at` (both bytes of a double-byte character) and returns its length.
std::size_t copy_character(std::string_view picture, std::size_t at, std::string& out) {
    // A lead byte standing last is copied alone as one byte.
    std::size_t length = is_double_byte_lead(picture[at]) && at + 1 < picture.size() ? 2 : 1;
    out.append(picture.substr(at, length));
    return length;
}

// Expands a picture: field(letter, run length, out) writes a run of one letter and returns false
// for letters that are no field, which then stand for themselves like every other character.
template <typename Field>
std::string expand_picture(std::string_view picture, Field field) {
    std::string out;
    std::size_t at = 0;
    while (at < picture.size()) {
        char c = picture[at];
        // Two quotes outside a quoted stretch write one quote.
        if (c == '\'' && at + 1 < picture.size() && picture[at + 1] == '\'') {
            out += '\'';
            at += 2;
            continue;
        }
        // A single quote opens literal text, copied as it stands until a quote that is not
        // doubled.
        if (c == '\'') {
            ++at;
            while (at < picture.size()) {
                if (picture[at] == '\'' && (at + 1 >= picture.size() || picture[at + 1] != '\''))
                    break;
                // For a doubled quote, skips the first and lets copy_character copy the second.
                at += picture[at] == '\'' ? 1 : 0; // two quotes give one
                at += copy_character(picture, at, out);
            }
            // Skips the closing quote. An unclosed stretch leaves at one past the end, which also
            // ends the outer loop.
            ++at;
            continue;
        }
        // Counts how many times the same byte repeats, since field widths come from run length.
        std::size_t run = 1;
        while (at + run < picture.size() && picture[at + run] == c)
            ++run;
        // Lead bytes are never fields. When a letter is declined, only one character is copied and
        // the rest of the run is counted again on the next pass.
        if (!is_double_byte_lead(c) && field(c, static_cast<int>(run), out))
            at += run;
        else
            at += copy_character(picture, at, out);
    }
    return out;
}

std::string expand_date(std::string_view picture, const SYSTEMTIME& t) {
    return expand_picture(picture, [&](char letter, int run, std::string& out) {
        switch (letter) {
        // d and dd give the day number, dddd... the full name and ddd the short name; the weekday
        // is computed from the date, not taken from wDayOfWeek.
        case 'd':
            if (run <= 2)
                append_number(out, t.wDay, run == 2);
            else
                out += (run == 3 ? short_day_names
                                 : day_names)[day_of_week(t.wYear, t.wMonth, t.wDay)];
            return true;
        // M and MM give the number, MMM the unpadded number with the month suffix, four or more
        // the name.
        case 'M':
            if (run <= 2) {
                append_number(out, t.wMonth, run == 2);
            } else if (run == 3) {
                append_number(out, t.wMonth, false);
                out += month_suffix;
            } else {
                out += month_names[t.wMonth - 1];
            }
            return true;
        case 'y':
            // y and yy give the year modulo 100, padded only for yy (2005 gives "5" or "05");
            // longer runs give the full year.
            append_number(out, run <= 2 ? t.wYear % 100 : t.wYear, run == 2);
            return true;
        default:
            return false;
        }
    });
}

std::string expand_time(std::string_view picture, const SYSTEMTIME& t) {
    return expand_picture(picture, [&](char letter, int run, std::string& out) {
        std::string_view marker = t.wHour < 12 ? morning : afternoon;
        switch (letter) {
        case 'h':
            // 12-hour clock: hours 0 and 12 show as 12, and 13 shows as 1.
            append_number(out, t.wHour % 12 == 0 ? 12 : t.wHour % 12, run >= 2);
            return true;
        case 'H':
            append_number(out, t.wHour, run >= 2);
            return true;
        case 'm':
            append_number(out, t.wMinute, run >= 2);
            return true;
        case 's':
            append_number(out, t.wSecond, run >= 2);
            return true;
        case 't':
            // Any run longer than one writes the whole marker.
            out += run == 1 ? marker.substr(0, 2) : marker;
            return true;
        default:
            return false;
        }
    });
}

// The Windows output protocol for a finished text.
int deliver(const std::optional<std::string>& formatted, char* out, int size) {
    if (!formatted || size < 0 || (size > 0 && !out))
        return 0;
    // Counts the terminator: "2024" needs 5 bytes.
    int needed = static_cast<int>(formatted->size()) + 1;
    if (size == 0)
        return needed;
    // A buffer too small gets nothing written and the call returns 0.
    if (needed > size)
        return 0;
    // Copies the terminator along with the text.
    std::memcpy(out, formatted->c_str(), static_cast<std::size_t>(needed));
    return needed;
}

} // namespace

int GetDateFormatA(LCID /*locale*/, DWORD flags, const SYSTEMTIME* date, const char* picture,
                   char* date_text, int size) {
    std::optional<std::string> formatted;
    // The locale is ignored. Nonzero flags, a null date or picture and an invalid date leave
    // formatted empty, so deliver returns 0.
    if (flags == 0 && date && picture && valid_date(*date))
        formatted = expand_date(picture, *date);
    return deliver(formatted, date_text, size);
}

int GetTimeFormatA(LCID /*locale*/, DWORD flags, const SYSTEMTIME* time, const char* picture,
                   char* time_text, int size) {
    std::optional<std::string> formatted;
    // Only the time fields are validated; the date fields are never read.
    if (flags == 0 && time && picture && valid_time(*time))
        formatted = expand_time(picture, *time);
    return deliver(formatted, time_text, size);
}

} // namespace win32
