#pragma once

#include <QString>

#include "data/services/astronomy/prayer_instants.h"

// The line the Today page and the phone home show on a day whose times follow
// the nearest latitude where the Sun rises and sets (see computePrayerDay).
inline QString highLatitudeNote()
{
    return QStringLiteral("No sunrise or sunset here today: times follow the nearest latitude that has both (%1°).")
        .arg(kNearestYearRoundLatitude);
}
