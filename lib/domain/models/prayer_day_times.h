#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

#include "domain/models/prayer_day_map.h"

// How every reader takes a stored day's times: each one is the full local
// date-time the day holds. A day's Isha (or Fajr) can fall on the next
// calendar date (short summer nights far from the equator), so no reader puts
// a time of day on the day's own date.
namespace prayer_day_times {

class PrayerDayTimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The local date-time, to the whole minute, of an ISO-8601 text as a day map
// holds it (a value with a zone turned to local time); nothing for a value
// that is no readable time text.
std::optional<QDateTime> fromValue(const QVariant &value);
// The day's time under key ("fajr", "sunrise", "dhuhr", "asr", "maghrib",
// "isha"), as fromValue reads it.
std::optional<QDateTime> read(const PrayerDayMap &day, const QString &key);
// As read; throws PrayerDayTimeError naming the key when it is not there.
QDateTime require(const PrayerDayMap &day, const QString &key);

// The date whose prayers hold `now`: the day before now's date while its
// evening runs past midnight (its Isha, previousIsha, fell on now's date) and
// neither that Isha nor this morning's Fajr (fajr, when known) has come;
// otherwise now's own date. Such an Isha's window holds until that Fajr.
QDate dayInForce(const QDateTime &now, const std::optional<QDateTime> &previousIsha,
                 const std::optional<QDateTime> &fajr = std::nullopt);

} // namespace prayer_day_times
