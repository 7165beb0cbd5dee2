#pragma once

#include "domain/models/prayer_day_map.h"

// Present, after `hijri`, on a calculated day whose times follow a
// high-latitude rule: the nearest latitude's times where the Sun neither
// rises nor sets (see computePrayerDay), else the bound that gave Fajr or
// Isha where twilight never ends (see computePrayerInstants). Its value
// names the rule.
inline const QString kHighLatitudeRuleKey = QStringLiteral("high_latitude_rule");
inline const QString kNearestLatitudeRule = QStringLiteral("nearest_latitude");
// Twilight lasts all night, so Fajr and Isha come from the method's bound.
inline const QString kMiddleOfTheNightRule = QStringLiteral("middle_of_the_night");
inline const QString kSeventhOfTheNightRule = QStringLiteral("seventh_of_the_night");
inline const QString kSeasonalTwilightRule = QStringLiteral("seasonal_twilight");

// The rule the day's times follow, or empty for none.
inline QString highLatitudeRule(const PrayerDayMap &day)
{
    return day.value(kHighLatitudeRuleKey).toString();
}

// The day's times are those of the nearest latitude where the Sun rises and
// sets, because it does neither at the place that day.
inline bool followsNearestLatitude(const PrayerDayMap &day)
{
    return day.value(kHighLatitudeRuleKey).toString() == kNearestLatitudeRule;
}
