/*
 * Parses date-time texts and turns civil date and time fields into OLE Automation dates. A Reader
 * consumes the text from left to right, read_date and read_time fill a CivilTime, and
 * datetime_from_civil checks the ranges, counts days with days_from_civil and shifts them to the
 * 1899-12-30 epoch.
 */
#include "platform/text/datetime.h"

#include <charconv>
#include <cmath>

namespace text {
namespace {

bool is_leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12; datetime_from_civil checks that before it calls this.
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long days_from_civil(int y, int m, int d) {
    // Years are counted from March so that the leap day falls at the end; e.g. 2000-02-29 becomes
    // day 365 of year 1999.
    y -= m <= 2;
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr long ole_epoch_from_unix = -25569; // 1899-12-30 counted from 1970-01-01

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    bool number(int& out, std::size_t min_digits, std::size_t max_digits) {
        std::size_t digits = 0;
        while (digits < m_text.size() && m_text[digits] >= '0' && m_text[digits] <= '9')
            ++digits;
        if (digits < min_digits || digits > max_digits)
            return false;
        // At most four digits reach from_chars here, so the value fits an int.
        std::from_chars(m_text.data(), m_text.data() + digits, out);
        m_text.remove_prefix(digits);
        return true;
    }
    bool one_of(std::string_view accepted, char& out) {
        if (m_text.empty() || accepted.find(m_text.front()) == std::string_view::npos)
            return false;
        out = m_text.front();
        m_text.remove_prefix(1);
        return true;
    }
    bool literal(char c) {
        if (m_text.empty() || m_text.front() != c)
            return false;
        m_text.remove_prefix(1);
        return true;
    }
    bool at_end() const { return m_text.empty(); }

private:
    std::string_view m_text;
};

bool read_date(Reader& in, CivilTime& time) {
    char separator = 0;
    // The separator read after the year must repeat after the month, so 2024-05.01 fails.
    return in.number(time.year, 1, 4) && in.one_of("-/.", separator) &&
           in.number(time.month, 1, 2) && in.literal(separator) && in.number(time.day, 1, 2);
}

bool read_time(Reader& in, CivilTime& time) {
    if (!in.number(time.hour, 1, 2) || !in.literal(':') || !in.number(time.minute, 1, 2))
        return false;
    // Seconds are optional; without a second colon they stay 0.
    return !in.literal(':') || in.number(time.second, 1, 2);
}

} // namespace

DateTime datetime_from_civil(const CivilTime& t) {
    if (t.year < 100 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > days_in_month(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59)
        return min_datetime;
    double days =
        static_cast<double>(days_from_civil(t.year, t.month, t.day) - ole_epoch_from_unix);
    double fraction = (t.hour * 3600.0 + t.minute * 60.0 + t.second) / 86400.0;
    // Before the epoch the fraction is subtracted, so the time of day still moves forward:
    // 1899-12-29 06:00 gives days -1, then -1.25.
    return days < 0 ? days - fraction : days + fraction;
}

DateTime text_to_datetime(std::string_view text) {
    Reader in(text);
    CivilTime time;
    if (!read_date(in, time))
        return min_datetime;
    // After the date only the end, or one blank and a full time, may follow; any text after the
    // time fails.
    if (!in.at_end() && !(in.literal(' ') && read_time(in, time) && in.at_end()))
        return min_datetime;
    return datetime_from_civil(time);
}

} // namespace text
