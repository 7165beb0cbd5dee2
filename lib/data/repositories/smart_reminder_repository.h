#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "data/repositories/prayer_window_repository.h"
#include "data/services/calendar/busy_time_source.h"
#include "domain/models/follow_up_alert.h"
#include "domain/models/prayer_windows_by_day.h"

class Preferences;

// The smart-reminder settings, and the follow-ups planned for the prayer
// windows of one or two days around the user's busy time.
//
// Settings live in the preferences store; nothing is cached. Failures of the
// store, the busy-time source or the two collaborators reach the caller.
class SmartReminderRepository {
public:
    // Whether a day (local midnight) lies in a rest period; a rest day gets
    // no follow-ups at all.
    using CycleDayTest = std::function<QCoro::Task<bool>(QDateTime)>;
    // The completion flags of a day's prayers by name ("Fajr" … "Isha"); a
    // prayer marked true gets no follow-up.
    using CompletionLookup = std::function<QCoro::Task<QMap<QString, bool>>(QDateTime)>;

    static constexpr const char *kEnabledKey = "smart_reminders_enabled";
    static constexpr const char *kPrayerKeyPrefix = "smart_reminder_prayer_";
    static constexpr const char *kDelayKey = "smart_reminders_delay_minutes";
    static constexpr const char *kCalendarIdsKey = "smart_reminders_calendar_ids";

    // Without the two functions the repository asks the rest-period tracking
    // and the prayer history. Null preferences means the process's store,
    // looked up at each call.
    explicit SmartReminderRepository(std::shared_ptr<BusyTimeSource> source, CycleDayTest cycleDay = {},
                                     CompletionLookup completion = {}, Preferences *preferences = nullptr);
    virtual ~SmartReminderRepository() = default;

    BusyTimeSource &busyTimeSource() const { return *m_source; }
    const CycleDayTest &cycleDayTest() const { return _cycleDay; }
    const CompletionLookup &completionLookup() const { return _completion; }

    QCoro::Task<bool> isEnabled() const;
    // Switching off also forgets the calendar selection.
    QCoro::Task<> setEnabled(bool enabled) const;
    // Fajr is off until chosen, the other prayers on.
    QCoro::Task<bool> isPrayerEnabled(QString prayer) const;
    QCoro::Task<> setPrayerEnabled(QString prayer, bool enabled) const;
    // 10, 15, 20 or 30; anything else stored reads as 15.
    QCoro::Task<int> getDelayMinutes() const;
    QCoro::Task<> setDelayMinutes(int minutes) const;
    // None: every calendar.
    QCoro::Task<std::optional<QSet<QString>>> getSelectedCalendarIds() const;

    // The prayers that get follow-ups, in prayer order: none while smart
    // reminders are off or the calendar cannot be read.
    QCoro::Task<QStringList> prayersWithFollowUp() const;
    // The follow-ups of the given days' windows that are due after now, day
    // by day in prayer order.
    QCoro::Task<QList<PlannedFollowUp>> planForWindows(PrayerWindowsByDay windowsByDay, QDateTime now) const;
    // The same for today and the next day, from the day cache of the user's city.
    QCoro::Task<QList<PlannedFollowUp>> planFollowUps(QDateTime now) const;

    // The windows of one day (local midnight) from the day cache; empty when
    // the day is not cached whole.
    NamedPrayerWindows _windowsFor(const QString &city, const QDateTime &day) const;
    // The six times of a cached day ("fajr", "sunrise", "dhuhr", "asr",
    // "maghrib", "isha", those present) as local date-times; none when the
    // day is not cached or cannot be read.
    std::optional<QMap<QString, QDateTime>> _readDay(const QString &city, const QDate &day) const;

private:
    Preferences &preferences() const;
    bool enabled() const;
    bool prayerEnabled(const QString &prayer) const;
    bool travelling() const;
    QCoro::Task<bool> isRestDay(QDateTime day) const;
    QCoro::Task<QMap<QString, bool>> completionsOf(QDateTime day) const;

    std::shared_ptr<BusyTimeSource> m_source;
    CycleDayTest _cycleDay;
    CompletionLookup _completion;
    Preferences *m_preferences;
    PrayerWindowRepository m_prayerWindows;
};
