#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "display_map.h"

// Clock, countdown and prayer-name texts of the tray, flyout and widgets.

// A time of day with the display map's "time_format_24h": "1" as 13:05, "0"
// as 1:05 PM, anything else (absent included) in the user's locale.
std::wstring FormatClockTime(const SYSTEMTIME &localTime, std::wstring_view format24h);

// hh:mm:ss of a positive number of seconds.
std::wstring FormatHms(int64_t seconds);

// mm:ss below an hour, h:mm:ss from an hour on; negative counts as 0.
std::wstring FormatCountdown(int64_t seconds);

// The Arabic name of "Fajr", "Dhuhr", "Jummah", "Asr", "Maghrib" or "Isha"
// (exact); empty text for any other name.
std::wstring_view ArabicPrayerName(std::wstring_view prayer);

// The current UTC time in Unix epoch milliseconds, moved by the process's
// clock offset (process_seams.h) when a test build was given one.
int64_t NowMillis();

// Milliseconds from now until next, only when next is later than now;
// absent for no next time or one that has come. Times from the display map
// can be anything (a hostile "-99999999999999999999" reads as the lowest
// 64-bit value), so the difference saturates instead of overflowing.
std::optional<int64_t> MillisUntil(int64_t nowMs, int64_t nextMs);

// Unix epoch milliseconds as the user's local time; absent for times that
// Windows cannot represent.
std::optional<SYSTEMTIME> LocalTimeOfMillis(int64_t millis);

// A time key of the display map as a clock text in the map's clock format;
// "—" for no time (absent, 0 or negative) or one that cannot be converted.
std::wstring FormatMapTime(const DisplayMap &map, std::string_view key);
