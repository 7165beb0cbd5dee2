#pragma once

#include <QString>

#include "data/services/astronomy/prayer_instants.h"
#include "domain/models/high_latitude_rule.h"

// The line the Today page, the desktop calendar's day panel and the phone
// home show on a day whose times follow a high-latitude rule (see
// high_latitude_rule.h), naming the rule; empty for a day that follows none.
inline QString highLatitudeNote(const QString &rule)
{
    if (rule == kNearestLatitudeRule)
        return QStringLiteral("No sunrise or sunset here today: times follow the nearest latitude that has both (%1°).")
            .arg(kNearestYearRoundLatitude);
    if (rule == kMiddleOfTheNightRule)
        return QStringLiteral("Twilight lasts all night today: Fajr and Isha follow the middle of the night.");
    if (rule == kSeventhOfTheNightRule)
        return QStringLiteral("Twilight lasts all night today: Fajr and Isha follow one seventh of the night.");
    if (rule == kSeasonalTwilightRule)
        return QStringLiteral("Twilight lasts all night today: Fajr and Isha follow the seasonal twilight "
                              "lengths of the Moonsighting Committee.");
    return {};
}
