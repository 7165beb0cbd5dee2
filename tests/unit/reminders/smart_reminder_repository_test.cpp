/*
 * Exercises the smart reminder repository over private preferences and a scripted busy-time
 * source: its settings, the follow-ups it plans over several days, and its reading of cached
 * prayer times. Planning is entered in two ways: planForWindows gets its windows from the test,
 * while planFollowUps finds them in the cached days of the user's city. The planning tests switch
 * reminders on first, because they start off. Tests steer the repository through the fixture's
 * source, marks and rest days, and read back from the fixture which busy ranges and completion
 * days were asked for.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "qt_printers.h"

#include <functional>
#include <stdexcept>

#include "../theme/recording_crash_backend.h"
#include "data/repositories/prayer_day_cache.h"
#include "smart_reminder_fixture.h"
#include "task_wait.h"

namespace {

// Gives one line per follow-up, in plan order, so comparing two lists also checks the order. The
// date comes from the planned day and the clock time from the alert, shown in the zone the fixture
// has set.
QStringList describe(const QList<PlannedFollowUp> &planned)
{
    QStringList lines;
    for (const PlannedFollowUp &p : planned)
        lines << p.day.date().toString(Qt::ISODate) + ' ' + p.alert.prayer + ' '
                     + p.alert.time.toLocalTime().toString("HH:mm");
    return lines;
}

class SmartReminderRepositoryTest : public SmartReminderFixture {
protected:
    // Writes the JSON straight under the cache's own key, so a test can store a day with odd or
    // foreign time texts.
    void cacheDay(QDate day, const QJsonObject &times, const QString &city = "Colombo")
    {
        preferences.setString(PrayerDayCache::key(city, day),
                              QString::fromUtf8(QJsonDocument(times).toJson(QJsonDocument::Compact)));
    }
    // The texts carry no offset, as in 2025-03-13T04:50, so the zone in force when they are read
    // decides which moment they mean.
    static QJsonObject dayTimes(QDate day, QTime fajr, QTime sunrise, QTime dhuhr, QTime asr, QTime maghrib,
                                QTime isha)
    {
        const auto text = [day](QTime t) { return QDateTime(day, t).toString("yyyy-MM-ddTHH:mm"); };
        return {{"date", day.toString(Qt::ISODate)}, {"fajr", text(fajr)},       {"sunrise", text(sunrise)},
                {"dhuhr", text(dhuhr)},              {"asr", text(asr)},         {"maghrib", text(maghrib)},
                {"isha", text(isha)}};
    }
};

} // namespace

TEST_F(SmartReminderRepositoryTest, SettingsStartOffWithFajrOffAndAFifteenMinuteDelay)
{
    EXPECT_FALSE(runTask(repository.isEnabled()));
    runTask(repository.setEnabled(true));
    EXPECT_TRUE(runTask(repository.isEnabled()));
    const std::pair<const char *, bool> prayers[] = {
        {"Fajr", false}, {"Dhuhr", true}, {"Asr", true}, {"Maghrib", true}, {"Isha", true}};
    for (const auto &[prayer, on] : prayers)
        EXPECT_EQ(runTask(repository.isPrayerEnabled(prayer)), on) << prayer;
    EXPECT_EQ(runTask(repository.getDelayMinutes()), 15);

    runTask(repository.setPrayerEnabled("Fajr", true));
    // The key ends in the prayer's name in lower case.
    EXPECT_EQ(preferences.getBool("smart_reminder_prayer_fajr"), true);
    // Fajr was switched on last but comes first: the list follows the order of the day.
    EXPECT_EQ(runTask(repository.prayersWithFollowUp()), QStringList({"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"}));
}

TEST_F(SmartReminderRepositoryTest, OnlyTheOfferedDelaysAreRead)
{
    // The fallback applies on reading and does not round: a stored 25 reads as 15, not as its
    // neighbours 20 or 30.
    const std::pair<int, int> cases[] = {{10, 10}, {15, 15}, {20, 20}, {30, 30}, {25, 15}, {0, 15}, {-10, 15}};
    for (const auto &[stored, read] : cases) {
        runTask(repository.setDelayMinutes(stored));
        EXPECT_EQ(runTask(repository.getDelayMinutes()), read) << stored;
    }
}

TEST_F(SmartReminderRepositoryTest, SwitchingOffForgetsTheCalendarSelection)
{
    runTask(repository.setEnabled(true));
    preferences.setStringList("smart_reminders_calendar_ids", {"link"});
    EXPECT_EQ(runTask(repository.getSelectedCalendarIds()), QSet<QString>({"link"}));

    runTask(repository.setEnabled(false));
    EXPECT_FALSE(preferences.containsKey("smart_reminders_calendar_ids"));
    // Switching on again must not bring the old selection back. Without one the answer is null,
    // not an empty set.
    runTask(repository.setEnabled(true));
    EXPECT_FALSE(preferences.containsKey("smart_reminders_calendar_ids"));
    EXPECT_EQ(runTask(repository.getSelectedCalendarIds()), std::nullopt);
}

TEST_F(SmartReminderRepositoryTest, NothingIsPlannedWithoutCalendarAccess)
{
    // Reminders are on, so that the lack of access is the reason for the empty results.
    runTask(repository.setEnabled(true));
    for (CalendarAccess access : {CalendarAccess::notDetermined, CalendarAccess::unsupported}) {
        source->accessAnswer = access;
        EXPECT_TRUE(runTask(repository.prayersWithFollowUp()).isEmpty());
        EXPECT_TRUE(runTask(repository.planForWindows(twoDays(), at(today, 6, 30))).isEmpty());
    }
    // Without access the source is not asked for busy time at all.
    EXPECT_TRUE(source->requests.isEmpty());
}

TEST_F(SmartReminderRepositoryTest, PlansEnabledPrayersOfEachDayThatAreStillAhead)
{
    // Each time is a window's start plus the default 15 minutes, such as 12:10 to 12:25. Fajr is
    // missing because it starts off. The first four entries are today's and the last four
    // tomorrow's, and the rows below cut the list by these positions.
    const QStringList allAhead = {"2025-03-13 Dhuhr 12:25",   "2025-03-13 Asr 15:45", "2025-03-13 Maghrib 18:15",
                                  "2025-03-13 Isha 19:35",    "2025-03-14 Dhuhr 12:25", "2025-03-14 Asr 15:45",
                                  "2025-03-14 Maghrib 18:15", "2025-03-14 Isha 19:35"};
    // In the Fajr row, today's follow-up at 04:55 is already past at 06:30, so just tomorrow's is
    // inserted, between the two days. At 12:25 sharp today's Dhuhr is dropped, so a follow-up must
    // lie strictly after the given time.
    const struct {
        const char *name;
        std::function<void(SmartReminderRepositoryTest &)> setUp;
        QDateTime now;
        QStringList expected;
    } cases[] = {
        {"defaults", [](auto &) {}, at(today, 6, 30), allAhead},
        {"Fajr on: only tomorrow's is still ahead",
         [](auto &t) { runTask(t.repository.setPrayerEnabled("Fajr", true)); }, at(today, 6, 30),
         allAhead.mid(0, 4) + QStringList{"2025-03-14 Fajr 04:55"} + allAhead.mid(4)},
        {"a follow-up due exactly now is dropped", [](auto &) {}, at(today, 12, 25), allAhead.mid(1)},
        {"travel leaves Asr out", [](auto &t) { t.preferences.setString("app_mode", "travel"); }, at(today, 6, 30),
         QStringList{"2025-03-13 Dhuhr 12:25", "2025-03-13 Maghrib 18:15", "2025-03-13 Isha 19:35",
                     "2025-03-14 Dhuhr 12:25", "2025-03-14 Maghrib 18:15", "2025-03-14 Isha 19:35"}},
        {"Dhuhr marked every day: only today's mark counts",
         [](auto &t) { t.marks = {{"Dhuhr", true}, {"Asr", false}}; }, at(today, 6, 30), allAhead.mid(1)},
        {"a rest day is skipped", [](auto &t) { t.restDays = {t.tomorrow}; }, at(today, 6, 30), allAhead.mid(0, 4)},
        {"a prayer switched off", [](auto &t) { runTask(t.repository.setPrayerEnabled("Maghrib", false)); },
         at(today, 6, 30),
         QStringList{"2025-03-13 Dhuhr 12:25", "2025-03-13 Asr 15:45", "2025-03-13 Isha 19:35",
                     "2025-03-14 Dhuhr 12:25", "2025-03-14 Asr 15:45", "2025-03-14 Isha 19:35"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one repository, so leftovers from the row before must go. Clearing the
        // preferences also switches reminders off, hence the call that enables them again.
        preferences.clear();
        marks.clear();
        restDays.clear();
        completionDaysAsked.clear();
        runTask(repository.setEnabled(true));
        // Has to run after the clearing, which would otherwise wipe what the row sets.
        c.setUp(*this);
        EXPECT_EQ(describe(runTask(repository.planForWindows(twoDays(), c.now))), c.expected);
        // The fake gives the same marks for any day, so asking about tomorrow would wrongly drop
        // tomorrow's Dhuhr too. Marks may be asked for once at most, and not for tomorrow.
        EXPECT_TRUE(completionDaysAsked.size() <= 1 && !completionDaysAsked.contains(tomorrow));
    }
    // The travel filter applies to the set as well.
    preferences.clear();
    runTask(repository.setEnabled(true));
    preferences.setString("app_mode", "travel");
    // Asr is missing because of travel, and Fajr because the clearing put its default back.
    EXPECT_EQ(runTask(repository.prayersWithFollowUp()), QStringList({"Dhuhr", "Maghrib", "Isha"}));
}

TEST_F(SmartReminderRepositoryTest, BusyTimeIsAskedFromTodaysMidnightToTheLastWindowEnd)
{
    // Must exist before the planning call in order to catch its breadcrumb.
    BreadcrumbCapture breadcrumbs;
    runTask(repository.setEnabled(true));
    preferences.setStringList("smart_reminders_calendar_ids", {"link"});
    source->blocks = {{at(today, 12, 40), at(today, 13, 0)}, {at(tomorrow, 9, 0), at(tomorrow, 10, 0)}};

    const QList<PlannedFollowUp> planned = runTask(repository.planForWindows(twoDays(), at(today, 9, 0)));
    ASSERT_EQ(source->requests.size(), 1);
    // The range starts at midnight although the plan is made at 09:00, and a single request covers
    // both days.
    EXPECT_EQ(source->requests[0].from, at(today, 0, 0));
    EXPECT_EQ(source->requests[0].to, at(tomorrow, 23, 20));
    EXPECT_EQ(source->requests[0].calendarIds, QSet<QString>({"link"}));
    EXPECT_TRUE(breadcrumbs.breadcrumbs().contains("📅 Smart reminders: 2 busy blocks read"));
    ASSERT_FALSE(planned.isEmpty());
    // Dhuhr's follow-up is due at 12:25 and the block starts at 12:40. The 15 minutes between are
    // enough for a free gap.
    EXPECT_EQ(planned[0].alert.kind, FollowUpKind::freeUntilBusy);
    EXPECT_EQ(planned[0].alert.busyAt, at(today, 12, 40));
}

// The error must reach the caller, or a broken source would look like a day with nothing to plan.
// Listing the prayers fails as well, since it too consults the source.
TEST_F(SmartReminderRepositoryTest, AFailingSourcePropagates)
{
    runTask(repository.setEnabled(true));
    source->error = std::make_exception_ptr(std::runtime_error("feed down"));
    EXPECT_THROW(runTask(repository.planForWindows(twoDays(), at(today, 9, 0))), std::runtime_error);
    EXPECT_THROW(runTask(repository.prayersWithFollowUp()), std::runtime_error);
}

TEST_F(SmartReminderRepositoryTest, CachedTimesAreReadAsLocalTime)
{
    // Dubai is at +04:00, so 12:15+05:30 is 06:45Z and reads as 10:45, and 11:45Z reads as 15:45.
    // Fajr has no offset and stays 04:50. The blank before the Dhuhr text must not matter.
    zone.set("Asia/Dubai");
    QJsonObject times = dayTimes(today, {4, 50}, {6, 10}, {12, 20}, {15, 40}, {18, 20}, {19, 35});
    times["dhuhr"] = " 2025-03-13T12:15:00+05:30";
    times["asr"] = "2025-03-13T11:45:00Z";
    cacheDay(today, times);

    const std::optional<QMap<QString, QDateTime>> day = repository._readDay("Colombo", today);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->value("dhuhr"), at(today, 10, 45));
    // Equal moments compare equal in any time spec, so the spec needs a check of its own.
    EXPECT_EQ(day->value("dhuhr").timeSpec(), Qt::LocalTime);
    EXPECT_EQ(day->value("asr"), at(today, 15, 45));
    EXPECT_EQ(day->value("asr").timeSpec(), Qt::LocalTime);
    EXPECT_EQ(day->value("fajr"), at(today, 4, 50));
}

TEST_F(SmartReminderRepositoryTest, AnUnreadableOrIncompleteDayHasNoWindows)
{
    // The rows built from this day spoil one entry each, to show that a single bad time discards
    // the whole day and not just its own prayer.
    const QJsonObject whole = dayTimes(today, {4, 50}, {6, 10}, {12, 20}, {15, 40}, {18, 20}, {19, 35});
    QJsonObject noSunrise = whole;
    noSunrise.remove("sunrise");
    QJsonObject badTime = whole;
    badTime["asr"] = "half past three";
    QJsonObject numberTime = whole;
    numberTime["asr"] = 1530;

    const struct {
        const char *name;
        std::optional<QString> text;
    } cases[] = {
        {"not cached", std::nullopt},
        {"bad JSON", QStringLiteral("{\"fajr\": ")},
        {"a JSON list", QStringLiteral("[1, 2]")},
        {"no sunrise", QString::fromUtf8(QJsonDocument(noSunrise).toJson())},
        {"a bad time", QString::fromUtf8(QJsonDocument(badTime).toJson())},
        {"a number for a time", QString::fromUtf8(QJsonDocument(numberTime).toJson())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        preferences.clear();
        if (c.text)
            preferences.setString(PrayerDayCache::key("Colombo", today), *c.text);
        EXPECT_TRUE(repository._windowsFor("Colombo", today.startOfDay()).isEmpty());
    }
    // The whole day, by contrast, has its five windows.
    cacheDay(today, whole);
    // Six times give five windows, since sunrise opens none.
    EXPECT_EQ(repository._windowsFor("Colombo", today.startOfDay()).size(), 5);
}

TEST_F(SmartReminderRepositoryTest, ThePhonePlanReadsTheCachedDaysOfTheUsersCity)
{
    runTask(repository.setEnabled(true));
    preferences.setString("user_city", "Kandy");
    cacheDay(today, dayTimes(today, {4, 40}, {6, 0}, {12, 10}, {15, 30}, {18, 0}, {19, 20}), "Kandy");
    cacheDay(tomorrow, dayTimes(tomorrow, {4, 40}, {6, 0}, {12, 10}, {15, 30}, {18, 0}, {19, 20}), "Kandy");
    // A decoy for the wrong city. Its times all lie before 16:00, so reading it would lose today's
    // Maghrib and Isha from the plan.
    cacheDay(today, dayTimes(today, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}), "Colombo");

    EXPECT_EQ(describe(runTask(repository.planFollowUps(at(today, 16, 0)))),
              QStringList({"2025-03-13 Maghrib 18:15", "2025-03-13 Isha 19:35", "2025-03-14 Dhuhr 12:25",
                           "2025-03-14 Asr 15:45", "2025-03-14 Maghrib 18:15", "2025-03-14 Isha 19:35"}));
    // Tomorrow's Isha, the last window, runs to the midpoint of the night up
    // to the Fajr after it, which falls back to tomorrow's at the same time.
    ASSERT_EQ(source->requests.size(), 1);
    // From Maghrib at 18:00 to Fajr at 04:40 is 10 hours 40 minutes. Half of that, 5 hours 20
    // minutes, after 18:00 gives 23:20.
    EXPECT_EQ(source->requests[0].to, at(tomorrow, 23, 20));
}
