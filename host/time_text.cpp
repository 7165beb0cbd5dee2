/*
 * Converts between Unix milliseconds, Windows file times and the text shown for clock times and
 * countdowns. NowMillis supplies the present; FormatMapTime takes a stored moment through
 * LocalTimeOfMillis and FormatClockTime. Times that cannot be converted come back absent or as a
 * dash, so callers need no error path of their own.
 */
#include "time_text.h"

#include <cwchar>
#include <limits>

#include "engine/display_map_keys.h"
#ifdef MIQVERA_TEST_SEAMS
#include "process_seams.h"
#endif

namespace {

// Both number formatters write into a buffer of this size, far more than the
// longest 64-bit value needs.
constexpr size_t kNumberBuffer = 32;
constexpr size_t kClockBuffer = 80;

// Between the file-time epoch (1601) and the Unix epoch, in milliseconds.
constexpr int64_t kFileTimeEpochOffsetMs = 11644473600000;
constexpr int64_t kFileTimeTicksPerMs = 10000;

constexpr wchar_t kNoTimeText[] = L"\u2014";

struct ArabicName {
    std::wstring_view english;
    std::wstring_view arabic;
};

// Matched exactly, case included. The views point at literals, so a name that ArabicPrayerName
// returns stays valid for the whole run.
constexpr ArabicName kArabicNames[] = {
    {L"Fajr", L"\u0627\u0644\u0641\u062C\u0631"},
    {L"Dhuhr", L"\u0627\u0644\u0638\u0647\u0631"},
    {L"Jummah", L"\u0627\u0644\u062C\u0645\u0639\u0629"},
    {L"Asr", L"\u0627\u0644\u0639\u0635\u0631"},
    {L"Maghrib", L"\u0627\u0644\u0645\u063A\u0631\u0628"},
    {L"Isha", L"\u0627\u0644\u0639\u0634\u0627\u0621"},
};

} // namespace

std::wstring FormatClockTime(const SYSTEMTIME &localTime, std::wstring_view format24h)
{
    wchar_t text[kClockBuffer] = {};
    int written = 0;
    if (EqualsAscii(format24h, display_map::kClock24h)) {
        written = GetTimeFormatEx(LOCALE_NAME_INVARIANT, 0, &localTime, L"HH':'mm", text, kClockBuffer);
    } else if (EqualsAscii(format24h, display_map::kClock12h)) {
        written = GetTimeFormatEx(LOCALE_NAME_INVARIANT, 0, &localTime, L"h':'mm tt", text, kClockBuffer);
    } else {
        // Any other setting, an empty one included, follows the user's own regional format without
        // seconds.
        written = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, TIME_NOSECONDS, &localTime, nullptr, text, kClockBuffer);
    }
    return written > 0 ? std::wstring(text) : std::wstring();
}

std::optional<int64_t> MillisUntil(int64_t nowMs, int64_t nextMs)
{
    if (nextMs <= nowMs)
        return std::nullopt;
    // With nowMs at -1 and nextMs at the largest 64-bit value the difference does not fit, so the
    // largest value is returned instead.
    int64_t remaining = 0;
    if (__builtin_sub_overflow(nextMs, nowMs, &remaining))
        return std::numeric_limits<int64_t>::max();
    return remaining;
}

std::wstring FormatHms(int64_t seconds)
{
    wchar_t text[kNumberBuffer] = {};
    // Hours are not wrapped at a day: 90061 seconds gives 25:01:01. Callers pass no negative
    // value, as each part would carry its own sign.
    std::swprintf(text, kNumberBuffer, L"%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

std::wstring FormatCountdown(int64_t seconds)
{
    // Negative input counts as zero and gives 00:00. The hour appears only when needed: 3599 gives
    // 59:59 and 3600 gives 1:00:00.
    const long long s = seconds < 0 ? 0 : seconds;
    wchar_t text[kNumberBuffer] = {};
    if (s < 3600)
        std::swprintf(text, kNumberBuffer, L"%02lld:%02lld", s / 60, s % 60);
    else
        std::swprintf(text, kNumberBuffer, L"%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

std::wstring_view ArabicPrayerName(std::wstring_view prayer)
{
    for (const ArabicName &name : kArabicNames) {
        if (name.english == prayer)
            return name.arabic;
    }
    return {};
}

int64_t NowMillis()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // The high half is widened before the shift; shifting it as a 32-bit value would lose it.
    const int64_t ticks = (int64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
#ifdef MIQVERA_TEST_SEAMS
    // Every countdown, refresh timer and widget takes its time from here, so
    // a test's offset moves all of them together.
    static const int64_t offset = ClockOffsetFromEnvironment();
#else
    constexpr int64_t offset = 0;
#endif
    return ticks / kFileTimeTicksPerMs - kFileTimeEpochOffsetMs + offset;
}

std::optional<SYSTEMTIME> LocalTimeOfMillis(int64_t millis)
{
    // The value comes from the application as text; beyond this the tick
    // count would overflow.
    if (millis <= 0 || millis > INT64_MAX / kFileTimeTicksPerMs - kFileTimeEpochOffsetMs)
        return std::nullopt;
    // The check above keeps both the sum and the product within range. The ticks are then split
    // into the low and high halves that FILETIME holds.
    const uint64_t ticks = static_cast<uint64_t>(millis + kFileTimeEpochOffsetMs) * kFileTimeTicksPerMs;
    const FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utcTime{};
    SYSTEMTIME localTime{};
    // File times are in UTC; the null zone means the one currently set in Windows.
    if (!FileTimeToSystemTime(&utc, &utcTime) || !SystemTimeToTzSpecificLocalTime(nullptr, &utcTime, &localTime))
        return std::nullopt;
    return localTime;
}

std::wstring FormatMapTime(const DisplayMap &map, std::string_view key)
{
    // A stored value of zero or less has no local time and shows as the dash.
    const std::optional<SYSTEMTIME> local = LocalTimeOfMillis(DisplayInt64(map, key));
    if (!local)
        return kNoTimeText;
    return FormatClockTime(*local, DisplayValue(map, display_map::kTimeFormat24h));
}
