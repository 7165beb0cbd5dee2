/*
 * Replaces fixed after-prayer reminders with follow-ups planned around the prayer windows. apply
 * asks the repository which prayers have follow-ups, has windowsFor turn the prayer times into
 * windows per day, passes those to the repository's planner, and converts each planned result with
 * _reminder. The kept reminders come first in the result and the follow-ups after them, without
 * sorting by time. The class changes no state of its own.
 */
#include "data/services/windows_alerts/desktop_follow_ups.h"

#include <array>

#include "data/repositories/smart_reminder_repository.h"
#include "domain/use_cases/follow_up_message_builder.h"
#include "utils/app_formatters.h"
#include "utils/prayer_utils.h"

namespace {

const QString kAfterSuffix = QStringLiteral("_after");

// Searches one day's block of five by name. The caller must make sure that from + 4 is a valid
// index. The returned pointer refers into the list, so it holds only as long as the list is
// unchanged.
const DesktopPrayerTime *findTime(const QList<DesktopPrayerTime> &times, qsizetype from, const QString &name)
{
    for (qsizetype i = from; i < from + 5; ++i) {
        if (times[i].name == name)
            return &times[i];
    }
    return nullptr;
}

} // namespace

PrayerWindowsByDay DesktopFollowUps::windowsFor(const QList<DesktopPrayerTime> &times,
                                                const std::optional<QDateTime> &sunriseToday,
                                                const std::optional<QDateTime> &sunriseTomorrow)
{
    PrayerWindowsByDay days;
    for (int i = 0; i < 2; ++i) {
        // Today's block starts at index 0 and tomorrow's at 5; a block that is not complete is
        // skipped.
        const qsizetype first = 5 * i;
        if (times.size() < first + 5)
            continue;
        const DesktopPrayerTime *fajr = findTime(times, first, QStringLiteral("Fajr"));
        const DesktopPrayerTime *dhuhr = findTime(times, first, QStringLiteral("Dhuhr"));
        const DesktopPrayerTime *asr = findTime(times, first, QStringLiteral("Asr"));
        const DesktopPrayerTime *maghrib = findTime(times, first, QStringLiteral("Maghrib"));
        const DesktopPrayerTime *isha = findTime(times, first, QStringLiteral("Isha"));
        if (!fajr || !dhuhr || !asr || !maghrib || !isha)
            continue;

        // Without the next day's Fajr, this day's Fajr at the same wall time
        // on the next calendar date: 24 hours would be an hour off across a
        // daylight-saving change.
        QDateTime nextFajr;
        // For today this is the entry at index 5, which relies on tomorrow's block beginning with
        // Fajr. With ten entries, tomorrow has no such entry and takes the other branch.
        if (times.size() > first + 5) {
            nextFajr = times[first + 5].time;
        } else {
            const QDateTime local = fajr->time.toLocalTime();
            nextFajr = QDateTime(local.date().addDays(1), local.time());
        }
        // Halfway between Maghrib and the next Fajr: with 18:00 and 05:00 the span is 11 hours, so
        // Isha's window ends at 23:30.
        const QDateTime midnight = maghrib->time.addMSecs(maghrib->time.msecsTo(nextFajr) / 2);
        const std::optional<QDateTime> &sunrise = i == 0 ? sunriseToday : sunriseTomorrow;

        NamedPrayerWindows windows;
        if (sunrise)
            windows.append({QStringLiteral("Fajr"), {fajr->time, *sunrise}});
        windows.append({QStringLiteral("Dhuhr"), {dhuhr->time, asr->time}});
        windows.append({QStringLiteral("Asr"), {asr->time, maghrib->time}});
        windows.append({QStringLiteral("Maghrib"), {maghrib->time, isha->time}});
        windows.append({QStringLiteral("Isha"), {isha->time, midnight}});
        putDay(days, fajr->time.toLocalTime().date().startOfDay(), std::move(windows));
    }
    return days;
}

DesktopReminder DesktopFollowUps::_reminder(const QDateTime &day, const FollowUpAlert &alert)
{
    const QString name = PrayerUtils::getPrayerDisplayName(alert.prayer, day);
    const FollowUpMessage message = FollowUpMessageBuilder::build(alert, name);
    DesktopReminder reminder;
    // The service's _snooze splits this id at "_" and reads the prayer from the second part, so
    // "followup_Asr_" plus the date has to keep that form.
    reminder.id = QStringLiteral("followup_") + alert.prayer + QLatin1Char('_') + AppFormatters::date().format(day);
    reminder.time = alert.time;
    reminder.title = message.title;
    reminder.body = message.body;
    reminder.followUp = true;
    // A soft reminder knows of no free slot, so there is nothing to wait for.
    reminder.snoozable = alert.kind != FollowUpKind::softReminder;
    reminder.windowEnd = alert.windowEnd;
    return reminder;
}

QCoro::Task<QList<DesktopReminder>> DesktopFollowUps::apply(QDateTime now, QList<DesktopPrayerTime> times,
                                                            QList<DesktopReminder> reminders,
                                                            std::optional<QDateTime> sunriseToday,
                                                            std::optional<QDateTime> sunriseTomorrow) const
{
    // The arguments are taken by value because the coroutine suspends here and uses them after it
    // resumes.
    QCoro::Task<QStringList> setRead = m_repository->prayersWithFollowUp();
    const QStringList withFollowUp = co_await setRead;
    // With no prayer on follow-ups the plan goes back untouched and no windows are computed.
    if (withFollowUp.isEmpty())
        co_return reminders;

    QCoro::Task<QList<PlannedFollowUp>> planRead =
        m_repository->planForWindows(windowsFor(times, sunriseToday, sunriseTomorrow), now);
    const QList<PlannedFollowUp> planned = co_await planRead;

    // A prayer with follow-ups loses its fixed reminder even when no
    // follow-up was planned (its window has passed or is too short).
    QList<DesktopReminder> result;
    for (const DesktopReminder &reminder : reminders) {
        // "Asr_after" without its six-character suffix gives "Asr", which is looked up among the
        // prayers with follow-ups. Reminders with other endings are kept.
        const bool replaced =
            reminder.id.endsWith(kAfterSuffix) && withFollowUp.contains(reminder.id.chopped(kAfterSuffix.size()));
        if (!replaced)
            result.append(reminder);
    }
    for (const PlannedFollowUp &followUp : planned)
        result.append(_reminder(followUp.day, followUp.alert));
    co_return result;
}
