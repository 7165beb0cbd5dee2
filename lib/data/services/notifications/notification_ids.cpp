/*
 * Packs a date and a prayer into one number whose last digit stays zero for the caller's kind.
 */
#include "data/services/notifications/notification_ids.h"

#include <QMap>

int notification_ids::prayerBase(const QString &prayer, QDate date)
{
    static const QMap<QString, int> codes{{QStringLiteral("fajr"), 10},
                                          {QStringLiteral("dhuhr"), 20},
                                          {QStringLiteral("asr"), 30},
                                          {QStringLiteral("maghrib"), 40},
                                          {QStringLiteral("isha"), 50}};
    // Fajr on 2025-03-09 gives 2025030910; int holds this through 2147.
    return date.year() * 1000000 + date.month() * 10000 + date.day() * 100 + codes.value(prayer.toLower(), 90);
}
