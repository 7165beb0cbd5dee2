#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>

#include "data/services/geo/desktop_coordinate_resolver.h"
#include "domain/models/prayer_day_map.h"
#include "utils/clock.h"

// No day can be handed out: the city's place is unknown.
class PrayerTimesRepositoryError : public std::runtime_error {
public:
    explicit PrayerTimesRepositoryError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The one place that hands out a day of prayer times for a city: from the
// backend's timetable for Sri Lanka, calculated on the device elsewhere.
// Each day is cached as obtained; the user's per-prayer minute offsets are
// added every time a day is handed out.
class PrayerTimesRepository {
public:
    explicit PrayerTimesRepository(std::shared_ptr<DesktopCoordinateResolver> resolver);
    virtual ~PrayerTimesRepository() = default;

    const std::shared_ptr<DesktopCoordinateResolver> &coordinateResolver() const { return m_resolver; }

    // The day map of the date's calendar day, offsets applied.
    QCoro::Task<PrayerDayMap> fetchDay(QString city, QString country, QDate date);
    // The same day as the day cache keeps it, without offsets: the cached
    // day, else the day from its source (the backend's timetable for Sri
    // Lanka's zones, the calculation with the user's method and Asr school
    // elsewhere), cached before it is answered. Whatever else fills the day
    // cache goes through here, so every reader of the cache sees the days
    // fetchDay would have made.
    QCoro::Task<PrayerDayMap> obtainDay(QString city, QString country, QDate date);
    // The city's coordinates, remembered per city and country once found.
    QCoro::Task<std::optional<Coordinates>> resolveCoordinates(QString city, QString country);
    // One day map per method of the names table, with `method` and
    // `method_name`; without offsets and without touching the day cache.
    QCoro::Task<QList<PrayerDayMap>> fetchPrayerTimesComparison(QString city, QString country, QDate date);

    static QString getCalculationMethodName(int methodId);
    // "prayer_offset_" and the prayer name in lower case.
    static QString offsetKey(const QString &prayerName);
    // Forgets the days older than a week (the Hijri days stay).
    static QCoro::Task<> pruneDayCache(const Clock &clock = SystemClock::instance());
    // Forgets every cached day of the city: its method, Asr school, place or
    // coordinates changed.
    static QCoro::Task<> clearDayCache(QString city);

private:
    QCoro::Task<PrayerDayMap> _fetchDayFromCalculation(QString city, QString country, QDate date);
    static QCoro::Task<PrayerDayMap> _fetchDayFromSupabase(QString city, QDate date);
    QCoro::Task<std::optional<Coordinates>> _coordinatesFor(QString city, QString country);
    QCoro::Task<std::optional<Coordinates>> _getCoordsFromGeocoding(QString city, QString country);
    static PrayerDayMap _adjusted(const PrayerDayMap &day);
    static QCoro::Task<> _maybeRevalidateHijri(QString key, PrayerDayMap day, QDate date);

    std::shared_ptr<DesktopCoordinateResolver> m_resolver;
};
