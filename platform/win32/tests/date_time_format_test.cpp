/*
 * Checks code page 936 date and time formatting against fixed instants by comparing the bytes each
 * picture expands to. It also checks the Windows output rules: the size query, a buffer too small,
 * out-of-range times and nonzero flags. The date and time helpers turn a return of 0 into
 * "<failed>", so a failure compares like any other result.
 */
#include "platform/win32/date_time_format.h"

#include <gtest/gtest.h>
#include <string>

namespace win32 {
namespace {

// 2024-03-05 (a Tuesday) 07:08:09.
constexpr SYSTEMTIME morning{2024, 3, 0, 5, 7, 8, 9, 0};
// 13:00 on December 31 exercises the afternoon marker, a 12-hour value of 01 and the twelfth
// month's name.
constexpr SYSTEMTIME afternoon{2009, 12, 0, 31, 13, 0, 0, 0};

std::string date(const SYSTEMTIME& t, const char* picture) {
    char buffer[64];
    int written = GetDateFormatA(0, 0, &t, picture, buffer, sizeof buffer);
    // The return value counts the terminator, so the text is the first written - 1 bytes.
    return written > 0 ? std::string(buffer, static_cast<std::size_t>(written - 1)) : "<failed>";
}

std::string time(const SYSTEMTIME& t, const char* picture) {
    char buffer[64];
    int written = GetTimeFormatA(0, 0, &t, picture, buffer, sizeof buffer);
    return written > 0 ? std::string(buffer, static_cast<std::size_t>(written - 1)) : "<failed>";
}

TEST(GetDateFormatA, ExpandsPictures) {
    struct Case {
        SYSTEMTIME t;
        const char* picture;
        std::string_view expected;
    };
    // The last case shows that the picture is decoded as code page 936 before it is parsed. Byte
    // 0x81 takes the following "d" into one character, so only the second "d" expands to the day.
    const Case cases[] = {
        {morning, "yyyy-MM-dd", "2024-03-05"},
        {morning, "d/M/yy y", "5/3/24 24"},
        {morning, "dddd ddd", "\xD0\xC7\xC6\xDA\xB6\xFE \xD6\xDC\xB6\xFE"}, // 星期二 周二
        {afternoon, "MMMM MMM", "\xCA\xAE\xB6\xFE\xD4\xC2 12\xD4\xC2"},     // 十二月 12月
        // 年 (0xC4 0xEA) and a made-up character whose second byte is "d".
        {morning,
         "yyyy\xC4\xEA\x81"
         "d"
         "d",
         "2024\xC4\xEA\x81"
         "d5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(date(c.t, c.picture), c.expected) << c.picture;
}

// Where Wine's formatting differs from Windows' (a one-digit year, two quotes, a day the month
// does not have), only the stand-in is held to Windows.
#ifndef _WIN32
TEST(GetDateFormatA, FollowsWindowsWhereWineDiffers) {
    EXPECT_EQ(date(afternoon, "yy y"), "09 9");
    // Quoted text is literal and a doubled quote gives one; HH is not a date picture, so it stays
    // as it is.
    EXPECT_EQ(date(morning, "'dd' yyyy'' HH"), "dd 2024' HH");
    EXPECT_EQ(date(SYSTEMTIME{2023, 2, 0, 29, 0, 0, 0, 0}, "yyyy"), "<failed>");
}
#endif

TEST(GetTimeFormatA, ExpandsPictures) {
    struct Case {
        SYSTEMTIME t;
        const char* picture;
        std::string_view expected;
    };
    // The last case mirrors the date test: yyyy is not a time picture and passes through.
    const Case cases[] = {
        {morning, "HH:mm:ss", "07:08:09"},
        {morning, "H:m:s h", "7:8:9 7"},
        {afternoon, "hh tt t", "01 \xCF\xC2\xCE\xE7 \xCF\xC2"},                  // 下午 下
        {SYSTEMTIME{2024, 1, 0, 1, 0, 0, 0, 0}, "hh tt", "12 \xC9\xCF\xCE\xE7"}, // 上午
        {morning, "yyyy 'HH'", "yyyy HH"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(time(c.t, c.picture), c.expected) << c.picture;
}

TEST(FormatCalls, FollowTheOutputProtocol) {
    // Ten characters plus the terminator; the time below is eight plus one.
    EXPECT_EQ(GetDateFormatA(0, 0, &morning, "yyyy-MM-dd", nullptr, 0), 11);
    EXPECT_EQ(GetTimeFormatA(0, 0, &morning, "HH:mm:ss", nullptr, 0), 9);
    char small[10];
    EXPECT_EQ(GetDateFormatA(0, 0, &morning, "yyyy-MM-dd", small, 10), 0);
    const SYSTEMTIME zero{};
    EXPECT_EQ(date(zero, "yyyy"), "<failed>");
    EXPECT_EQ(time(SYSTEMTIME{2024, 1, 0, 1, 24, 0, 0, 0}, "HH"), "<failed>");
    EXPECT_EQ(GetTimeFormatA(0, 2, &morning, "HH", small, 10), 0);
}

} // namespace
} // namespace win32
