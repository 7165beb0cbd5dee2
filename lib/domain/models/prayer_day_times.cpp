/*
 * Turns the time texts of a stored day into local date-times and decides which date's prayers are
 * in force. Both read and require go through fromValue, so they agree on what is readable and
 * differ only in how they report a missing time: an empty optional or an exception.
 */
#include "domain/models/prayer_day_times.h"

#include <algorithm>

#include "utils/iso_date_time.h"

namespace prayer_day_times {

std::optional<QDateTime> fromValue(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    const std::optional<QDateTime> parsed = iso_date_time::parse(value.toString().trimmed());
    if (!parsed)
        return std::nullopt;
    const QDateTime local = parsed->toLocalTime();
    return QDateTime(local.date(), QTime(local.time().hour(), local.time().minute()));
}

std::optional<QDateTime> read(const PrayerDayMap &day, const QString &key) { return fromValue(day.value(key)); }

QDateTime require(const PrayerDayMap &day, const QString &key)
{
    if (std::optional<QDateTime> time = read(day, key))
        return *time;
    throw PrayerDayTimeError(QStringLiteral("The day has no readable %1 time").arg(key).toStdString());
}

QDate dayInForce(const QDateTime &now, const std::optional<QDateTime> &previousIsha,
                 const std::optional<QDateTime> &fajr)
{
    const QDate today = now.toLocalTime().date();
    if (!previousIsha || previousIsha->date() != today)
        return today;
    // On the shortest nights the evening's Isha can even come after the
    // morning's Fajr: the evening ends when both have come.
    const QDateTime end = fajr ? std::max(*previousIsha, *fajr) : *previousIsha;
    // With Isha at 00:40 and Fajr at 02:30 today, 01:00 still belongs to yesterday, and 02:30
    // itself already to today.
    return now < end ? today.addDays(-1) : today;
}

} // namespace prayer_day_times
