/*
 * Checks FileTimeToSystemTime at the ends of its range and at known instants. Also checks
 * FileTimeToLocalFileTime under time zones set through the TZ variable.
 */
#include "platform/win32/file_time.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace win32 {
namespace {

FILETIME file_time(std::uint64_t ticks) {
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

std::uint64_t ticks(const FILETIME& t) {
    return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
}

TEST(FileTimeToSystemTime, BreaksTimesDown) {
    struct Case {
        std::uint64_t ticks;
        SYSTEMTIME expected; // year, month, day of week, day, hour, minute, second, millisecond
    };
    // Ticks 0 is Monday 1601-01-01. 116444736000000000 is 1970-01-01, a Thursday, day of week 4.
    const Case cases[] = {
        {0, {1601, 1, 1, 1, 0, 0, 0, 0}},
        {116444736000000000u, {1970, 1, 4, 1, 0, 0, 0, 0}},
        // 2024-02-29 23:59:59.999 and a bit.
        {133537247999999999u, {2024, 2, 4, 29, 23, 59, 59, 999}},
        {0x7FFFFFFFFFFFFFFFu, {30828, 9, 4, 14, 2, 48, 5, 477}},
    };
    for (const auto& c : cases) {
        FILETIME in = file_time(c.ticks);
        SYSTEMTIME out;
        ASSERT_NE(FileTimeToSystemTime(&in, &out), 0);
        const SYSTEMTIME& e = c.expected;
        EXPECT_EQ(std::tie(out.wYear, out.wMonth, out.wDayOfWeek, out.wDay, out.wHour, out.wMinute,
                           out.wSecond, out.wMilliseconds),
                  std::tie(e.wYear, e.wMonth, e.wDayOfWeek, e.wDay, e.wHour, e.wMinute, e.wSecond,
                           e.wMilliseconds))
            << c.ticks;
    }
    // The first tick count refused; 0x7FFFFFFFFFFFFFFF above is the last one accepted.
    FILETIME too_late = file_time(0x8000000000000000u);
    SYSTEMTIME out;
    EXPECT_EQ(FileTimeToSystemTime(&too_late, &out), 0);
}

TEST(FileTimeToLocalFileTime, AddsTheZonesCurrentOffset) {
    setenv("TZ", "UTC-8", 1); // POSIX spelling of eight hours east of UTC
    tzset();
    FILETIME utc = file_time(116444736000000000u), local;
    ASSERT_NE(FileTimeToLocalFileTime(&utc, &local), 0);
    // Eight hours is 288,000,000,000 ticks.
    EXPECT_EQ(ticks(local) - ticks(utc), 8ull * 3600 * 10'000'000);

    setenv("TZ", "UTC+5", 1);
    tzset();
    FILETIME early = file_time(1000), out;
    // Five hours west subtracts 180,000,000,000 ticks from only 1000, which would fall below zero.
    EXPECT_EQ(FileTimeToLocalFileTime(&early, &out), 0);
    // Restores the default zone so that later tests do not run in UTC+5.
    unsetenv("TZ");
    tzset();
}

} // namespace
} // namespace win32
