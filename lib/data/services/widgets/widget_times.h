#pragma once

#include <QDateTime>
#include <QVariant>

#include <optional>

#include "domain/models/prayer_day_times.h"

// The local date-time a stored prayer time stands for, whole minutes, on the
// date the day holds it (an Isha after midnight on the next one); nothing for
// a value that is not a readable time text.
inline std::optional<QDateTime> widgetPrayerTime(const QVariant &value) { return prayer_day_times::fromValue(value); }
