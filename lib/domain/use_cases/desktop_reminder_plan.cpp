/*
 * Builds one day's reminders in three passes: a question after each prayer, two warnings before
 * each window that closes at the next prayer or at sunrise, and two warnings before each Islamic
 * midnight whose night is known. The list comes out in that order, not sorted by time. A full day
 * with sunrise and both nights gives 5 + 8 + 4 = 17 reminders.
 */
#include "domain/use_cases/desktop_reminder_plan.h"

#include <QHash>

#include "utils/prayer_utils.h"

namespace {

constexpr qint64 kAfterPrayerSeconds = 20 * 60;

// Halfway through the night, the span counted in whole milliseconds and its
// odd millisecond dropped.
QDateTime midpoint(const QDateTime &from, const QDateTime &to)
{
    // From Maghrib at 18:00 to Fajr at 05:00 is 11 hours, so the midpoint is 23:30. Both ends need
    // their full dates, since the night crosses a calendar day.
    return from.addMSecs(from.msecsTo(to) / 2);
}

DesktopReminder reminder(const QString &id, const QDateTime &time, const QString &title, const QString &body)
{
    DesktopReminder r;
    r.id = id;
    r.time = time;
    r.title = title;
    r.body = body;
    return r;
}

void addMidnightWarnings(QList<DesktopReminder> &plan, const QString &idPrefix, const QDateTime &midnight)
{
    plan.append(reminder(idPrefix + QStringLiteral("_30"), midnight.addSecs(-30 * 60),
                         QStringLiteral("Upcoming: Islamic Midnight in 30m"),
                         QStringLiteral("Please pray Isha before Islamic midnight!")));
    plan.append(reminder(idPrefix + QStringLiteral("_10"), midnight.addSecs(-10 * 60),
                         QStringLiteral("Upcoming: Islamic Midnight in 10m"),
                         QStringLiteral("Pray Isha now - only 10 minutes left until Islamic midnight.")));
}

} // namespace

QList<DesktopReminder> planDesktopReminders(const QList<DesktopPrayerTime> &day,
                                            const std::optional<QDateTime> &sunrise,
                                            const DesktopReminderNights &nights)
{
    // The midnight passes find Fajr and Maghrib by name here, while the window pass below relies
    // on the order of the list. If a name were repeated, its last time would be kept.
    QHash<QString, QDateTime> byName;
    for (const DesktopPrayerTime &entry : day)
        byName.insert(entry.name, entry.time);

    QList<DesktopReminder> plan;
    for (const DesktopPrayerTime &entry : day) {
        // The display name goes into the text only. Ids are built from entry.name, so they stay
        // the same when the shown name changes.
        const QString name = PrayerUtils::getPrayerDisplayName(entry.name, entry.time);
        plan.append(reminder(entry.name + QStringLiteral("_after"), entry.time.addSecs(kAfterPrayerSeconds),
                             QStringLiteral("Have you prayed ") + name + QLatin1Char('?'),
                             QStringLiteral("The best deed is prayer on time. Take a moment while there is still "
                                            "time.")));
    }

    // A prayer's window closes when the next one begins, except that Fajr's
    // closes at sunrise, not at Dhuhr.
    for (qsizetype i = 0; i + 1 < day.size(); ++i) {
        // The loop ends one short of the last entry, which has no following prayer to close its
        // window; Isha's warnings come from the midnight passes instead. An empty or single-entry
        // day adds nothing here.
        const DesktopPrayerTime &entry = day[i];
        const DesktopPrayerTime &next = day[i + 1];
        // Looking for Dhuhr as the next entry singles out Fajr only because of the day's fixed
        // order.
        const bool closesAtSunrise = next.name == u"Dhuhr";
        // Without a sunrise Fajr's two warnings are left out rather than tied to Dhuhr, and the
        // skip also keeps the empty optional from being dereferenced below.
        if (closesAtSunrise && !sunrise)
            continue;
        // With sunrise at 06:40, Fajr's warnings come at 06:10 and 06:30; with Asr at 15:30,
        // Dhuhr's come at 15:00 and 15:20.
        const QDateTime anchor = closesAtSunrise ? *sunrise : next.time;
        const QString label = closesAtSunrise ? QStringLiteral("Sunrise") : next.name;
        const QString name = PrayerUtils::getPrayerDisplayName(entry.name, entry.time);
        plan.append(reminder(entry.name + QStringLiteral("_30"), anchor.addSecs(-30 * 60),
                             QStringLiteral("Upcoming: ") + label + QStringLiteral(" in 30m"),
                             QStringLiteral("Please pray ") + name + QStringLiteral(" before it becomes Qada!")));
        plan.append(reminder(entry.name + QStringLiteral("_10"), anchor.addSecs(-10 * 60),
                             QStringLiteral("Upcoming: ") + label + QStringLiteral(" in 10m"),
                             QStringLiteral("Don't miss ") + name + QStringLiteral("! Only 10 minutes left.")));
    }

    const auto fajr = byName.constFind(QStringLiteral("Fajr"));
    // Last night's warnings get their own prefix because both nights can be in one plan:
    // "Isha_previous_30" stays apart from tonight's "Isha_30".
    if (nights.yesterdayMaghrib && fajr != byName.constEnd())
        addMidnightWarnings(plan, QStringLiteral("Isha_previous"), midpoint(*nights.yesterdayMaghrib, *fajr));
    const auto maghrib = byName.constFind(QStringLiteral("Maghrib"));
    if (maghrib != byName.constEnd() && nights.tomorrowFajr)
        addMidnightWarnings(plan, QStringLiteral("Isha"), midpoint(*maghrib, *nights.tomorrowFajr));
    return plan;
}
