/*
 * Turns prayer keys into names to display; the overloads end in the one taking a date, which alone
 * holds the Friday rule.
 */
#include "utils/prayer_utils.h"

#include "utils/clock.h"

QString PrayerUtils::getPrayerDisplayName(const QString &prayer, QDate date)
{
    // An invalid date has weekday 0, so the name stays unchanged.
    if (prayer == u"Dhuhr" && date.dayOfWeek() == Qt::Friday)
        return QStringLiteral("Jummah");
    return prayer;
}

QString PrayerUtils::getPrayerDisplayName(const QString &prayer, const QDateTime &dateTime)
{
    return getPrayerDisplayName(prayer, dateTime.date());
}

QString PrayerUtils::capitalized(const QString &key) { return key.isEmpty() ? key : key.left(1).toUpper() + key.mid(1); }

QString PrayerUtils::getPrayerDisplayNameNow(const QString &prayer)
{
    return getPrayerDisplayName(prayer, SystemClock::instance().now().date());
}
