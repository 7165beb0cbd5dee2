#pragma once

#include <QDate>
#include <QMap>
#include <QString>

#include <stdexcept>

#include "domain/models/prayer_day_map.h"
#include "home_day.h"

class HomeDayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A HomeDay out of a day map of the prayer-times repository.
namespace HomeDayReading {

// Each time is the full local date-time the map holds (an Isha after
// midnight stays on the next date); a missing or unreadable time throws
// HomeDayError. The Hijri text
// comes from the map's "hijri" (its month a name or a map with "en") when
// day, month and year are all there, else from the Umm al-Qura table.
HomeDay parseDay(QDate date, const PrayerDayMap &map, const QMap<QString, bool> &marks);

// Umm al-Qura: day, English month name and year; empty outside the table.
QString hijriLabel(QDate date);

} // namespace HomeDayReading
