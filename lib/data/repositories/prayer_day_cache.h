#pragma once

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>
#include <stdexcept>

#include "domain/models/prayer_day_map.h"

class Preferences;

// The day cache in the preferences store: under `<city>_<yyyy-MM-dd>` the day
// map as JSON text, always as obtained, without the user's offsets. The
// home-screen widget refresh writes the same keys in the same form.
class PrayerDayCache {
public:
    explicit PrayerDayCache(Preferences &preferences) : m_preferences(preferences) {}

    static QString key(const QString &city, QDate date);

    // Nothing when no text is stored; throws PrayerDayCacheError when the
    // text is not a JSON object.
    std::optional<PrayerDayMap> read(const QString &key) const;
    bool write(const QString &key, const PrayerDayMap &day);
    // The six times of a day ("fajr", "sunrise", "dhuhr", "asr", "maghrib",
    // "isha", those present) as local date-times; nothing when no text is
    // stored. Throws PrayerDayCacheError when the text is not a JSON object
    // or a time cannot be read.
    std::optional<QMap<QString, QDateTime>> readTimes(const QString &key) const;

    // Removes the days dated before the cut-off. Only texts holding "fajr"
    // are days: the Hijri cache's `hijri_cache_<yyyy-MM-dd>` keys end alike.
    void prune(const QDateTime &cutOff);
    // Removes every day of the city, the name taken literally.
    void clear(const QString &city);

private:
    Preferences &m_preferences;
};

class PrayerDayCacheError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
