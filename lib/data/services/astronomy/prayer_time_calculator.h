#pragma once

#include "data/services/astronomy/calculation_parameters.h"
#include "utils/ordered_variant_map.h"
#include "domain/models/prayer_day_map.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

// No day of times: the coordinates are not finite numbers.
class PrayerTimeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One day of prayer times computed on the device, written in the machine's
// time zone, with the day's Umm al-Qura date.
class PrayerTimeCalculator
{
public:

    PrayerTimeCalculator() = delete;

    // `city` absent is written "Local". Method ids outside the table compute
    // as id 2. On a day the Sun does not rise or set at the place the times
    // are those of the nearest latitude at which it does all year (see
    // computePrayerDay), and the map ends with kHighLatitudeRuleKey. Throws
    // PrayerTimeError for coordinates that are not finite. Outside the Umm
    // al-Qura table the map has no `hijri` entry.
    static PrayerDayMap calculatePrayerTimes(const std::optional<QString> &city, QDate date, double latitude,
                                             double longitude, int methodId, bool hanafiAsr = false);
    // Only the calendar date held by `date` is used.
    static PrayerDayMap calculatePrayerTimes(const std::optional<QString> &city, const QDateTime &date,
                                             double latitude, double longitude, int methodId,
                                             bool hanafiAsr = false)
    {
        return calculatePrayerTimes(city, date.date(), latitude, longitude, methodId, hanafiAsr);
    }

    // The `hijri` sub-map of a day map. Throws HijriRangeError outside the table.
    static OrderedVariantMap getHijriDate(QDate date);
    static OrderedVariantMap getHijriDate(const QDateTime &date) { return getHijriDate(date.date()); }

    static CalculationParameters _getMethodFromId(int methodId);
    // The neutral custom method (no angles, no adjustments, standard Asr,
    // middle of the night) with the two angles set.
    static CalculationParameters _angles(double fajrAngle, double ishaAngle);
};
