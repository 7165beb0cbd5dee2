/*
 * Lets queued coroutine work finish and builds a ready-made day of prayer times for the calendar
 * tests.
 */
#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QString>

#include "domain/models/prayer_day_map.h"

// Lets spawned loads run to their next wait.
inline void settleLoads()
{
    // One pass can queue further work, as when a resumed load wakes its caller, so the queue is
    // drained five times.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A computed-looking day of local times ("yyyy-MM-ddTHH:mm") with a Hijri date.
inline PrayerDayMap localDay(QDate date, const QString &dhuhr = {})
{
    const QString d = date.toString(Qt::ISODate) + 'T';
    OrderedVariantMap month;
    month.insert("en", "Ramadan");
    OrderedVariantMap hijri;
    hijri.insert("day", "14");
    hijri.insert("month", QVariant::fromValue(month));
    hijri.insert("year", "1447");
    PrayerDayMap day;
    day.insert("fajr", d + "05:04");
    day.insert("sunrise", d + "06:20");
    // A given text replaces the whole value, date included, so it may even be something that is no
    // time.
    day.insert("dhuhr", dhuhr.isEmpty() ? d + "12:25" : dhuhr);
    day.insert("asr", d + "15:40");
    day.insert("maghrib", d + "18:30");
    day.insert("isha", d + "19:45");
    day.insert("hijri", QVariant::fromValue(hijri));
    return day;
}
