#pragma once

#include "domain/models/prayer_day_map.h"

// Present, after `hijri`, on a calculated day whose times follow the
// high-latitude rule (see computePrayerDay); its value names the rule.
inline const QString kHighLatitudeRuleKey = QStringLiteral("high_latitude_rule");
inline const QString kNearestLatitudeRule = QStringLiteral("nearest_latitude");

// The day's times are those of the nearest latitude where the Sun rises and
// sets, because it does neither at the place that day.
inline bool followsNearestLatitude(const PrayerDayMap &day)
{
    return day.value(kHighLatitudeRuleKey).toString() == kNearestLatitudeRule;
}
