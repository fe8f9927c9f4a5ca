#pragma once

// Date-times are OLE Automation dates: days from 1899-12-30 in the whole part and the time of day
// in the fraction. Below 0 the whole part counts days backwards while the fraction still counts
// the time of day forwards (-1.25 is 1899-12-29 06:00).

#include <string_view>

namespace text {

using DateTime = double;

inline constexpr DateTime min_datetime = -657434.0; // 0100-01-01
inline constexpr DateTime max_datetime = 2958465.0; // 9999-12-31

struct CivilTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// "yyyy-MM-dd", optionally followed by a blank and "HH:mm" or "HH:mm:ss"; "/" and "." also
// separate the date. Empty or invalid texts give the minimum date.
DateTime text_to_datetime(std::string_view text);

// Out-of-range fields give the minimum date.
DateTime datetime_from_civil(const CivilTime& time);

} // namespace text
