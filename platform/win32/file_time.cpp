/*
 * Converts FILETIME values, which count 100-nanosecond ticks since 1601-01-01, with plain integer
 * arithmetic. FileTimeToLocalFileTime adds the offset that localtime_r reports for the present
 * moment and refuses results outside the unsigned 64-bit range. FileTimeToSystemTime splits the
 * ticks into whole days and a time of day, moves the days to a 1970 base and passes them to
 * civil_from_days.
 */
#include "platform/win32/file_time.h"

#include <ctime>
#include <limits>

namespace win32 {
namespace {

constexpr std::int64_t ticks_per_second = 10'000'000;
constexpr std::int64_t days_from_1601_to_1970 = 134774;

std::uint64_t ticks_of(const FILETIME& time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

FILETIME file_time_of(std::uint64_t ticks) {
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

long current_utc_offset_seconds() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // If localtime_r fails the offset is 0, so the time passes through unchanged.
    return localtime_r(&now, &local) ? local.tm_gmtoff : 0;
}

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
void civil_from_days(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    std::int64_t doe = days - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Days count from March 1, so mp 0 is March and the leap day ends the year. mp 10 and 11
    // become January and February, which belong to the next calendar year; the (month <= 2) term
    // adds that year.
    std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

} // namespace

BOOL FileTimeToLocalFileTime(const FILETIME* file_time, FILETIME* local_file_time) {
    if (!file_time || !local_file_time)
        return 0;
    std::int64_t offset = current_utc_offset_seconds() * ticks_per_second;
    std::uint64_t ticks = ticks_of(*file_time);
    // Checks both directions before adding. With an offset of -5 hours, ticks 1000 would fall
    // below 0, so the call returns 0.
    if ((offset < 0 && ticks < static_cast<std::uint64_t>(-offset)) ||
        (offset > 0 &&
         ticks > std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(offset)))
        return 0;
    *local_file_time = file_time_of(ticks + static_cast<std::uint64_t>(offset));
    return 1;
}

BOOL FileTimeToSystemTime(const FILETIME* file_time, SYSTEMTIME* system_time) {
    if (!file_time || !system_time)
        return 0;
    std::uint64_t ticks = ticks_of(*file_time);
    if (ticks > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return 0;
    std::int64_t milliseconds = static_cast<std::int64_t>(ticks) / 10'000;
    std::int64_t seconds = milliseconds / 1000;
    std::int64_t days = seconds / 86400;
    std::int64_t second_of_day = seconds % 86400;
    int year = 0, month = 0, day = 0;
    civil_from_days(days - days_from_1601_to_1970, year, month, day);
    system_time->wYear = static_cast<WORD>(year);
    system_time->wMonth = static_cast<WORD>(month);
    // Ticks 0 give days 0 and day of week 1, a Monday, and civil_from_days(-134774) gives
    // 1601-01-01.
    system_time->wDayOfWeek = static_cast<WORD>((days + 1) % 7); // 1601-01-01 was a Monday
    system_time->wDay = static_cast<WORD>(day);
    system_time->wHour = static_cast<WORD>(second_of_day / 3600);
    system_time->wMinute = static_cast<WORD>(second_of_day / 60 % 60);
    system_time->wSecond = static_cast<WORD>(second_of_day % 60);
    system_time->wMilliseconds = static_cast<WORD>(milliseconds % 1000);
    return 1;
}

} // namespace win32
