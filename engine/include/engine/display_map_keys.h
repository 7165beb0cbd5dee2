#pragma once

// The display map: the flat map of text keys to text values that the
// application pushes to the Windows host with the tray channel's "update".
// The host never reads the application's stores; everything its tray icon,
// flyout and desktop widgets show arrives under these keys. Both sides take
// the names from here so the writer and the readers cannot drift apart.
//
// Each update carries only some keys; the host merges them into its copy, so
// a key keeps its last value until it is sent again.

#include <array>
#include <string>
#include <string_view>

namespace display_map {

// Times. Inside the application a "_time_raw" key holds an ISO-8601 local
// date-time (or empty text); on the way out the key ends in "_time_millis"
// and the value is Unix epoch milliseconds as decimal text. A value that
// could not be converted leaves as "0", which the host reads as no time.
inline constexpr std::string_view kRawTimeSuffix = "_time_raw";
inline constexpr std::string_view kMillisTimeSuffix = "_time_millis";
inline constexpr std::string_view kNoTime = "0";

// The schedule's city as stored in the preferences.
inline constexpr std::string_view kUserCity = "user_city";
// Today's sunrise; the host ignores it.
inline constexpr std::string_view kSunriseTimeRaw = "sunrise_time_raw";
inline constexpr std::string_view kSunriseTimeMillis = "sunrise_time_millis";

// One of the five prayers: its canonical name (the key of every map of marks
// and times, and the value of "current_prayer"), the key of its display name
// ("Jummah" for Dhuhr on a Friday) and the keys of today's time.
struct PrayerKeys {
    std::string_view name;
    std::string_view displayName;
    std::string_view timeRaw;
    std::string_view timeMillis;
};

inline constexpr std::array<PrayerKeys, 5> kPrayers{{
    {"Fajr", "fajr_display_name", "fajr_time_raw", "fajr_time_millis"},
    {"Dhuhr", "dhuhr_display_name", "dhuhr_time_raw", "dhuhr_time_millis"},
    {"Asr", "asr_display_name", "asr_time_raw", "asr_time_millis"},
    {"Maghrib", "maghrib_display_name", "maghrib_time_raw", "maghrib_time_millis"},
    {"Isha", "isha_display_name", "isha_time_raw", "isha_time_millis"},
}};

// The display name of Dhuhr on a Friday.
inline constexpr std::string_view kJummah = "Jummah";

// The next prayer: its display name, or empty text when the schedule is
// cleared, and its time (tomorrow's Fajr after Isha).
inline constexpr std::string_view kNextPrayerName = "next_prayer_name";
inline constexpr std::string_view kNextPrayerTimeRaw = "next_prayer_time_raw";
inline constexpr std::string_view kNextPrayerTimeMillis = "next_prayer_time_millis";

// The sky: "Fajr", "Dhuhr", "Asr", "Maghrib" or "Isha" ("Dhuhr" between
// sunrise and Dhuhr). The current prayer's canonical name or empty text, and
// the start of its window (sunrise between sunrise and Dhuhr).
inline constexpr std::string_view kSkyScene = "sky_scene";
inline constexpr std::string_view kCurrentPrayer = "current_prayer";
inline constexpr std::string_view kWindowStartTimeRaw = "window_start_time_raw";
inline constexpr std::string_view kWindowStartTimeMillis = "window_start_time_millis";

// The Hijri date and the Hijri widget's data; all empty text when cleared.
// "hijri_month" is the month number, which the host ignores.
inline constexpr std::string_view kHijriDate = "hijri_date";
inline constexpr std::string_view kHijriDay = "hijri_day";
inline constexpr std::string_view kHijriMonth = "hijri_month";
inline constexpr std::string_view kHijriMonthName = "hijri_month_name";
inline constexpr std::string_view kHijriMonthAr = "hijri_month_ar";
inline constexpr std::string_view kHijriYear = "hijri_year";
inline constexpr std::string_view kMoonIllumination = "moon_illumination"; // "0.00" to "1.00"
inline constexpr std::string_view kMoonWaxing = "moon_waxing";             // "1" or "0"
inline constexpr std::string_view kNextEventTitle = "next_event_title";
inline constexpr std::string_view kNextEventDays = "next_event_days";

// "1" for the 24-hour clock, "0" for the 12-hour clock; absent: the user's
// locale decides.
inline constexpr std::string_view kTimeFormat24h = "time_format_24h";
inline constexpr std::string_view kClock24h = "1";
inline constexpr std::string_view kClock12h = "0";

// The floating widgets: size in percent, and "1" for dark wall text.
inline constexpr std::string_view kWidgetScale = "widget_scale";
inline constexpr std::string_view kWallTextDark = "wall_text_dark";

// Appearance: the theme mode ("system", "light" or "dark") and the colour
// theme's id. The default theme's colours are the host's own, so with it the
// palette keys below are not read.
inline constexpr std::string_view kAppThemeMode = "app_theme_mode";
inline constexpr std::string_view kThemeModeSystem = "system";
inline constexpr std::string_view kThemeModeLight = "light";
inline constexpr std::string_view kThemeModeDark = "dark";
inline constexpr std::string_view kDesktopThemeId = "desktop_theme_id";
inline constexpr std::string_view kDefaultThemeId = "emerald_teal";

// Nine colour roles per palette, each under "desktop_" + role + "_dark" or
// "_light", as six lower-case hexadecimal digits RRGGBB.
inline constexpr std::string_view kPaletteRolePrefix = "desktop_";
inline constexpr std::string_view kDarkSuffix = "_dark";
inline constexpr std::string_view kLightSuffix = "_light";
inline constexpr std::array<std::string_view, 9> kPaletteRoles{
    "base", "card", "raised", "text", "text2", "text3", "highlight", "on_highlight", "positive",
};

inline std::string PaletteRoleKey(std::string_view role, bool dark)
{
    std::string key(kPaletteRolePrefix);
    key += role;
    key += dark ? kDarkSuffix : kLightSuffix;
    return key;
}

// The positive role of each palette once more, as the accent.
inline constexpr std::string_view kAccentDark = "accent_dark";
inline constexpr std::string_view kAccentLight = "accent_light";

} // namespace display_map
