#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "qt_printers.h"

#include "data/repositories/prayer_day_cache.h"
#include "data/services/windows_alerts/desktop_follow_ups.h"
#include "domain/use_cases/desktop_reminder_plan.h"
#include "reminder_ids.h"
#include "smart_reminder_fixture.h"
#include "task_wait.h"

namespace {

QList<DesktopPrayerTime> fiveOf(QDate day, QTime fajr, QTime dhuhr, QTime asr, QTime maghrib, QTime isha)
{
    return {{"Fajr", QDateTime(day, fajr)},
            {"Dhuhr", QDateTime(day, dhuhr)},
            {"Asr", QDateTime(day, asr)},
            {"Maghrib", QDateTime(day, maghrib)},
            {"Isha", QDateTime(day, isha)}};
}

class DesktopFollowUpsTest : public SmartReminderFixture {
public:
    std::shared_ptr<SmartReminderRepository> shared{std::shared_ptr<SmartReminderRepository>(), &repository};
    DesktopFollowUps followUps{shared};

    // The same times as the fixture's windows: Fajr 04:40, sunrise 06:00,
    // Dhuhr 12:10, Asr 15:30, Maghrib 18:00, Isha 19:20.
    QList<DesktopPrayerTime> tenTimes() const
    {
        const QTime t[] = {{4, 40}, {12, 10}, {15, 30}, {18, 0}, {19, 20}};
        return fiveOf(today, t[0], t[1], t[2], t[3], t[4]) + fiveOf(tomorrow, t[0], t[1], t[2], t[3], t[4]);
    }
    QList<DesktopReminder> plainPlan() const
    {
        const QList<DesktopPrayerTime> times = tenTimes();
        return planDesktopReminders(times.mid(0, 5), at(today, 6, 0), {.tomorrowFajr = times[5].time})
               + planDesktopReminders(times.mid(5), at(tomorrow, 6, 0));
    }
    QList<DesktopReminder> apply(QDateTime now)
    {
        return runTask(followUps.apply(now, tenTimes(), plainPlan(), at(today, 6, 0), at(tomorrow, 6, 0)));
    }
};

} // namespace

TEST_F(DesktopFollowUpsTest, ThePlainPlanStaysWhenSmartRemindersCannotRun)
{
    const struct {
        const char *name;
        bool enabled;
        CalendarAccess access;
    } cases[] = {
        {"smart reminders off", false, CalendarAccess::granted},
        {"no calendar link", true, CalendarAccess::notDetermined},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        runTask(repository.setEnabled(c.enabled));
        source->accessAnswer = c.access;
        const QList<DesktopReminder> result = apply(at(today, 6, 30));
        EXPECT_EQ(idsOf(result), idsOf(plainPlan()));
        EXPECT_TRUE(source->requests.isEmpty());
    }
}

TEST_F(DesktopFollowUpsTest, FollowUpsTakeThePlaceOfTheAfterPrayerReminders)
{
    runTask(repository.setEnabled(true));
    for (const char *prayer : {"Maghrib", "Isha"})
        runTask(repository.setPrayerEnabled(prayer, false));
    // Busy from 12:40 today: today's Dhuhr is free until then; the rest of
    // the windows are free, so their follow-ups are soft reminders.
    source->blocks = {{at(today, 12, 40), at(today, 13, 0)}};

    const QList<DesktopReminder> result = apply(at(today, 6, 30));
    QStringList expectedIds = idsOf(plainPlan());
    expectedIds.removeAll("Dhuhr_after");
    expectedIds.removeAll("Asr_after");
    expectedIds << "followup_Dhuhr_2025-03-13" << "followup_Asr_2025-03-13" << "followup_Dhuhr_2025-03-14"
                << "followup_Asr_2025-03-14";
    EXPECT_EQ(idsOf(result), expectedIds);

    const struct {
        const char *id;
        QDateTime time;
        const char *title;
        bool snoozable;
        QDateTime windowEnd;
    } expected[] = {
        {"followup_Dhuhr_2025-03-13", at(today, 12, 25), "Pray Dhuhr now", true, at(today, 15, 30)},
        {"followup_Asr_2025-03-13", at(today, 15, 45), "Have you prayed Asr?", false, at(today, 18, 0)},
        // The Friday's Dhuhr is called Jummah.
        {"followup_Dhuhr_2025-03-14", at(tomorrow, 12, 25), "Have you prayed Jummah?", false, at(tomorrow, 15, 30)},
        {"followup_Asr_2025-03-14", at(tomorrow, 15, 45), "Have you prayed Asr?", false, at(tomorrow, 18, 0)},
    };
    const QList<DesktopReminder> followUps = result.mid(result.size() - 4);
    for (qsizetype i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(followUps[i].time, expected[i].time);
        EXPECT_EQ(followUps[i].title, expected[i].title);
        EXPECT_TRUE(followUps[i].followUp);
        EXPECT_EQ(followUps[i].snoozable, expected[i].snoozable);
        EXPECT_EQ(followUps[i].windowEnd, expected[i].windowEnd);
    }
}

TEST_F(DesktopFollowUpsTest, APrayerWithFollowUpsLosesItsReminderEvenWhenNoneIsPlanned)
{
    runTask(repository.setEnabled(true));
    // At 19:30 tomorrow only tomorrow's Isha follow-up is still ahead.
    const QList<DesktopReminder> result = apply(at(tomorrow, 19, 30));
    QStringList ids = idsOf(result);
    for (const char *prayer : {"Dhuhr", "Asr", "Maghrib", "Isha"})
        EXPECT_FALSE(ids.contains(QString(prayer) + "_after")) << prayer;
    EXPECT_TRUE(ids.contains("Fajr_after"));
    EXPECT_EQ(ids.filter("followup_"), QStringList({"followup_Isha_2025-03-14"}));
}

// Across the end of summer time in London (2025-10-26 has 25 hours) the next
// day is the next calendar date, and a missing next Fajr is the day's Fajr at
// the same wall time on that date.
class NextDayTest : public SmartReminderFixture {
public:
    void cacheDay(QDate day, QTime fajr, QTime sunrise, QTime dhuhr, QTime asr, QTime maghrib, QTime isha)
    {
        const auto text = [day](QTime t) { return QDateTime(day, t).toString("yyyy-MM-ddTHH:mm"); };
        const QJsonObject times{{"fajr", text(fajr)}, {"sunrise", text(sunrise)}, {"dhuhr", text(dhuhr)},
                                {"asr", text(asr)},   {"maghrib", text(maghrib)}, {"isha", text(isha)}};
        preferences.setString(PrayerDayCache::key("London", day),
                              QString::fromUtf8(QJsonDocument(times).toJson(QJsonDocument::Compact)));
    }
    static QDateTime utc(QDate day, int hour, int minute, int second)
    {
        return QDateTime(day, QTime(hour, minute, second), Qt::UTC);
    }
};

TEST_F(NextDayTest, IshaEndsMidwayToTheNextCalendarDatesFajr)
{
    zone.set("Europe/London");
    const QDate sat(2025, 10, 25), sun(2025, 10, 26), mon(2025, 10, 27);

    // Sunday's Maghrib 16:45 GMT, Monday's Fajr 05:52 GMT: midnight 23:18:30.
    // (Sunday + 24 hours is still Sunday, whose own Fajr would give 23:17:30.)
    cacheDay(sun, {5, 50}, {6, 50}, {11, 50}, {14, 20}, {16, 45}, {18, 15});
    cacheDay(mon, {5, 52}, {6, 52}, {11, 50}, {14, 18}, {16, 43}, {18, 13});
    const PrayerWindow *sundayIsha = findWindow(repository._windowsFor("London", sun.startOfDay()), "Isha");
    ASSERT_NE(sundayIsha, nullptr);
    EXPECT_EQ(sundayIsha->end, utc(sun, 23, 18, 30));

    // Saturday's Maghrib 17:47 BST (16:47Z), Sunday not cached: the next Fajr
    // is 06:48 GMT on Sunday (not 05:48, 24 hours after Saturday's 06:48 BST).
    cacheDay(sat, {6, 48}, {7, 48}, {12, 50}, {15, 25}, {17, 47}, {19, 15});
    preferences.remove(PrayerDayCache::key("London", sun));
    const QDateTime expectedMidnight = utc(sat, 23, 47, 30);
    const PrayerWindow *saturdayIsha = findWindow(repository._windowsFor("London", sat.startOfDay()), "Isha");
    ASSERT_NE(saturdayIsha, nullptr);
    EXPECT_EQ(saturdayIsha->end, expectedMidnight);

    // The desktop's windows with Saturday as tomorrow take the same next Fajr.
    const QList<DesktopPrayerTime> times =
        fiveOf(sat.addDays(-1), {6, 46}, {12, 50}, {15, 27}, {17, 49}, {19, 17})
        + fiveOf(sat, {6, 48}, {12, 50}, {15, 25}, {17, 47}, {19, 15});
    const PrayerWindowsByDay days =
        DesktopFollowUps::windowsFor(times, QDateTime(sat.addDays(-1), QTime(7, 46)), std::nullopt);
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].first, sat.addDays(-1).startOfDay());
    EXPECT_EQ(days[1].first, sat.startOfDay());
    const PrayerWindow *tomorrowIsha = findWindow(days[1].second, "Isha");
    ASSERT_NE(tomorrowIsha, nullptr);
    EXPECT_EQ(tomorrowIsha->end, expectedMidnight);
    // Today's Isha ends midway to tomorrow's Fajr, the next entry of the list.
    EXPECT_EQ(findWindow(days[0].second, "Isha")->end, utc(sat.addDays(-1), 23, 18, 30));
    // Without tomorrow's sunrise there is no Fajr window that day.
    EXPECT_EQ(findWindow(days[1].second, "Fajr"), nullptr);
    EXPECT_NE(findWindow(days[0].second, "Fajr"), nullptr);
}
