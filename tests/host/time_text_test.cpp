/*
 * Checks how durations, clock times and prayer names become display text. Expected values that
 * hang on the machine's time zone or locale are worked out at run time by the system or by the
 * functions that FormatMapTime is checked against, so the tests do not assume one region.
 */
#include "time_text.h"

#include <gtest/gtest.h>

TEST(TimeText, CountdownsAndHmsAcrossTheHour)
{
    // A negative countdown shows as zero. From 3600 s on the countdown gains an unpadded hour,
    // while the other form has two-digit hours throughout: 3723 = 1 h, 2 min, 3 s.
    const struct {
        int64_t seconds;
        const wchar_t *countdown;
        const wchar_t *hms;
    } cases[] = {
        {-5, L"00:00", nullptr},         {59, L"00:59", L"00:00:59"},      {309, L"05:09", L"00:05:09"},
        {3599, L"59:59", L"00:59:59"},   {3600, L"1:00:00", L"01:00:00"},  {3723, L"1:02:03", L"01:02:03"},
        {86399, L"23:59:59", L"23:59:59"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FormatCountdown(c.seconds), c.countdown) << c.seconds;
        // A null entry means that FormatHms is not checked for that input.
        if (c.hms) {
            EXPECT_EQ(FormatHms(c.seconds), c.hms) << c.seconds;
        }
    }
}

TEST(TimeText, TheClockFollowsTheMapsFormatElseTheUsersLocale)
{
    SYSTEMTIME afternoon{};
    afternoon.wYear = 2025;
    afternoon.wMonth = 3;
    afternoon.wDay = 5;
    afternoon.wHour = 13;
    afternoon.wMinute = 5;
    SYSTEMTIME afterMidnight = afternoon;
    afterMidnight.wHour = 0;

    EXPECT_EQ(FormatClockTime(afternoon, L"1"), L"13:05");
    EXPECT_EQ(FormatClockTime(afternoon, L"0"), L"1:05 PM");
    EXPECT_EQ(FormatClockTime(afterMidnight, L"1"), L"00:05");
    EXPECT_EQ(FormatClockTime(afterMidnight, L"0"), L"12:05 AM");

    // Windows' own text for the user's locale is the expected value for settings other than "1"
    // and "0".
    wchar_t locale[80] = {};
    ASSERT_GT(GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, TIME_NOSECONDS, &afternoon, nullptr, locale, 80), 0);
    for (const wchar_t *other : {L"", L"24", L"true"})
        EXPECT_EQ(FormatClockTime(afternoon, other), locale) << other;
}

TEST(TimeText, MapTimesReadNoTimeAsADash)
{
    const std::wstring dash = L"\u2014";
    // The last value parses as a 64-bit number, but as a date it lies millions of years ahead,
    // beyond what a FILETIME can hold.
    for (const wchar_t *value : {L"0", L"-5", L"soon", L"99999999999999999"}) {
        const DisplayMap map{{L"next_prayer_time_millis", value}};
        EXPECT_EQ(FormatMapTime(map, "next_prayer_time_millis"), dash) << value;
    }
    EXPECT_EQ(FormatMapTime({}, "next_prayer_time_millis"), dash);

    // 2025-03-05 12:00 UTC, shown in the zone Wine runs in.
    const DisplayMap map{{L"asr_time_millis", L"1741176000000"}, {L"time_format_24h", L"1"}};
    const auto local = LocalTimeOfMillis(1741176000000);
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(FormatMapTime(map, "asr_time_millis"), FormatClockTime(*local, L"1"));
    // Holds in zones a whole number of hours from UTC; at UTC+5:30 the minute would be 30.
    EXPECT_EQ(local->wMinute, 0);
}

TEST(TimeText, ArabicNamesOfTheFivePrayersAndJummahOnly)
{
    // The lookup is exact: lower-case "fajr" finds nothing, and Sunrise is not one of the prayers.
    const struct {
        const wchar_t *english;
        const wchar_t *arabic;
    } cases[] = {
        {L"Fajr", L"\u0627\u0644\u0641\u062C\u0631"},
        {L"Jummah", L"\u0627\u0644\u062C\u0645\u0639\u0629"},
        {L"Isha", L"\u0627\u0644\u0639\u0634\u0627\u0621"},
        {L"Sunrise", L""},
        {L"fajr", L""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ArabicPrayerName(c.english), c.arabic) << c.english;
}
