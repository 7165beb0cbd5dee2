#pragma once

#include <QDate>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include "domain/models/hijri_date_info.h"
#include "domain/models/prayer_day_map.h"

// Where the desktop calendar takes its Hijri dates from.
class HijriCalendarSource {
public:
    virtual ~HijriCalendarSource() = default;
    virtual QCoro::Task<HijriDateInfo> hijriForDate(QDate date, QString region) = 0;
    // Day of month → Hijri date, for the Gregorian month of `first`.
    virtual QCoro::Task<QMap<int, HijriDateInfo>> hijriForMonth(QDate first, QString region) = 0;
};

// The Hijri cache service: moon-sighting months for Sri Lanka, Umm al-Qura
// elsewhere.
class HijriCacheCalendarSource : public HijriCalendarSource {
public:
    QCoro::Task<HijriDateInfo> hijriForDate(QDate date, QString region) override;
    QCoro::Task<QMap<int, HijriDateInfo>> hijriForMonth(QDate first, QString region) override;
};

// Where the calendar's day panel takes a day of prayer times from.
class PrayerDaySource {
public:
    virtual ~PrayerDaySource() = default;
    virtual QCoro::Task<PrayerDayMap> fetchDay(QString city, QString country, QDate date) = 0;
};

// The process's prayer-times repository.
class RepositoryPrayerDaySource : public PrayerDaySource {
public:
    QCoro::Task<PrayerDayMap> fetchDay(QString city, QString country, QDate date) override;
};
