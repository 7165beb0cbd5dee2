#pragma once

#include <QDate>
#include <QString>

#include <QCoroTask>

#include <functional>

#include "domain/models/prayer_day_map.h"

// The calendar's own day of times: Sri Lanka's from the backend timetable,
// elsewhere computed on the device with the saved method. It reads the
// preferences afresh for every day and keeps no cache; the per-prayer minute
// offsets and the Hanafi Asr choice are not applied here.
class PrayerCalendarDaySource {
public:
    // The Hijri sub-map for a date and country; throws when it cannot be had.
    std::function<QCoro::Task<OrderedVariantMap>(QDate, QString)> hijriOverride;

    static PrayerCalendarDaySource defaults();

    // Throws when the day cannot be had (no row, no backend, no coordinates).
    QCoro::Task<PrayerDayMap> load(QDate date) const;

private:
    static QCoro::Task<PrayerDayMap> timetableRow(QDate date);
    static PrayerDayMap computedDay(QDate date);
};
