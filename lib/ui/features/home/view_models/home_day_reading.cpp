/*
 * Turns one day map of the repository and the user's marks into a HomeDay. Times are strict:
 * sunrise and the prayers are read through homeDayTime, which throws when one is missing, so
 * parseDay never returns a day without its times. The Hijri text is lenient: an incomplete entry
 * falls back to the calendar, and a date outside the calendar gives empty text.
 */
#include "home_day_reading.h"
#include "domain/models/high_latitude_rule.h"

#include "home_statistics.h"
#include "data/services/hijri/umm_al_qura_calendar.h"
#include "domain/models/prayer_day_times.h"

namespace HomeDayReading {

namespace {

QDateTime homeDayTime(const PrayerDayMap &map, const QString &key)
{
    if (std::optional<QDateTime> time = prayer_day_times::read(map, key))
        return *time;
    throw HomeDayError(QStringLiteral("The day has no readable %1 time").arg(key).toStdString());
}

QString text(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

// A map as the cache reads it (ordered) or as code builds it.
std::optional<QVariantMap> asMap(const QVariant &value)
{
    // The exact metatype is compared, so nothing is converted: a string or a list gives nullopt
    // and the caller falls back.
    if (value.metaType() == QMetaType::fromType<OrderedVariantMap>())
        return value.value<OrderedVariantMap>().toVariantMap();
    if (value.metaType() == QMetaType::fromType<QVariantMap>())
        return value.toMap();
    return std::nullopt;
}

QString hijriText(QDate date, const PrayerDayMap &map)
{
    if (const std::optional<QVariantMap> hijri = asMap(map.value(QStringLiteral("hijri")))) {
        const QVariant monthValue = hijri->value(QStringLiteral("month"));
        QString month;
        // Any type other than a string or a map leaves the month empty, which fails the test
        // below.
        if (monthValue.metaType() == QMetaType::fromType<QString>())
            month = monthValue.toString();
        else if (const std::optional<QVariantMap> names = asMap(monthValue))
            month = text(names->value(QStringLiteral("en")));
        const QString day = text(hijri->value(QStringLiteral("day")));
        const QString year = text(hijri->value(QStringLiteral("year")));
        if (!day.isEmpty() && !month.isEmpty() && !year.isEmpty())
            return day + QLatin1Char(' ') + month + QLatin1Char(' ') + year;
    }
    return hijriLabel(date);
}

} // namespace

QString hijriLabel(QDate date)
{
    try {
        const UmmAlQuraDate hijri = UmmAlQuraCalendar::fromGregorian(date);
        return QStringLiteral("%1 %2 %3").arg(hijri.day).arg(UmmAlQuraCalendar::monthName(hijri.month)).arg(hijri.year);
    } catch (const HijriRangeError &) {
        return {};
    }
}

HomeDay parseDay(QDate date, const PrayerDayMap &map, const QMap<QString, bool> &marks)
{
    HomeDay day;
    day.date = date;
    day.sunrise = homeDayTime(map, QStringLiteral("sunrise"));
    for (const QString &name : HomeStatistics::prayerNames()) {
        HomePrayerSlot slot;
        slot.name = name;
        // Only the label becomes Jummah. The name stays Dhuhr, because the times and the marks are
        // looked up by it.
        slot.label = name == QStringLiteral("Dhuhr") && date.dayOfWeek() == Qt::Friday ? QStringLiteral("Jummah") : name;
        // The map's keys are in lower case: "Fajr" is read as "fajr".
        slot.adhanTime = homeDayTime(map, name.toLower());
        // A prayer without an entry in marks counts as not done.
        slot.done = marks.value(name, false);
        day.slots_ << slot;
    }
    day.hijriText = hijriText(date, map);
    day.followsNearestLatitude = ::followsNearestLatitude(map);
    day.highLatitudeRule = ::highLatitudeRule(map);
    return day;
}

} // namespace HomeDayReading
