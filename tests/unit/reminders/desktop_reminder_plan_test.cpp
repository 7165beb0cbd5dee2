/*
 * Checks planDesktopReminders, which turns a day's five prayer times, an optional sunrise and
 * optional times from the neighbouring days into a list of reminders. The plan holds the
 * after-prayer reminders first, then the warnings 30 and 10 minutes before each prayer's time runs
 * out. Fajr runs out at sunrise, Isha at Islamic midnight, and the others at the next prayer. The
 * tests compare ids, times and texts, and show which warnings drop out when an input is absent.
 */
#include <gtest/gtest.h>

#include "qt_printers.h"

#include "domain/use_cases/desktop_reminder_plan.h"
#include "reminder_ids.h"

namespace {

// A Thursday, so Dhuhr keeps its name; its Friday is the next day.
const QDate kThursday(2025, 3, 13);
const QDate kFriday(2025, 3, 14);

// Builds local times. The seconds matter only for Islamic midnight, which can fall on a half
// minute.
QDateTime at(QDate day, int hour, int minute, int second = 0)
{
    return QDateTime(day, QTime(hour, minute, second));
}

QList<DesktopPrayerTime> dayOf(QDate day)
{
    return {{"Fajr", at(day, 4, 31)},
            {"Dhuhr", at(day, 12, 10)},
            {"Asr", at(day, 15, 30)},
            {"Maghrib", at(day, 18, 30)},
            {"Isha", at(day, 19, 45)}};
}

// One row of the full plan. Bodies are left out and checked on two samples after the loop.
struct Expected {
    const char *id;
    QDateTime time;
    const char *title;
};

// Points into the given plan, so the list must outlive the result; a temporary would leave it
// dangling. Null means that no reminder has the id.
const DesktopReminder *find(const QList<DesktopReminder> &plan, const QString &id)
{
    for (const DesktopReminder &r : plan) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}

} // namespace

// The day lies in the past of any clock running these tests: the plan has no
// clock and returns every reminder regardless.
TEST(DesktopReminderPlan, AFullDayGivesSeventeenRemindersInTheirOrder)
{
    const QDate yesterday = kThursday.addDays(-1);
    // Both neighbours are given because each Isha night spans two dates: yesterday's Maghrib with
    // today's Fajr gives the Isha_previous pair, and today's Maghrib with tomorrow's Fajr the Isha
    // pair. From 18:30 to 04:31 is 10 h 1 min; half of it, 5 h 0 min 30 s, added to 18:30 gives
    // 23:30:30, so the warnings come at 23:00:30 and 23:20:30.
    const QList<DesktopReminder> plan =
        planDesktopReminders(dayOf(kThursday), at(kThursday, 5, 55),
                             {.yesterdayMaghrib = at(yesterday, 18, 30), .tomorrowFajr = at(kFriday, 4, 31)});

    // Maghrib 18:30 and the next Fajr 04:31: Islamic midnight at 23:30:30.
    const Expected expected[] = {
        {"Fajr_after", at(kThursday, 4, 51), "Have you prayed Fajr?"},
        {"Dhuhr_after", at(kThursday, 12, 30), "Have you prayed Dhuhr?"},
        {"Asr_after", at(kThursday, 15, 50), "Have you prayed Asr?"},
        {"Maghrib_after", at(kThursday, 18, 50), "Have you prayed Maghrib?"},
        {"Isha_after", at(kThursday, 20, 5), "Have you prayed Isha?"},
        {"Fajr_30", at(kThursday, 5, 25), "Upcoming: Sunrise in 30m"},
        {"Fajr_10", at(kThursday, 5, 45), "Upcoming: Sunrise in 10m"},
        {"Dhuhr_30", at(kThursday, 15, 0), "Upcoming: Asr in 30m"},
        {"Dhuhr_10", at(kThursday, 15, 20), "Upcoming: Asr in 10m"},
        {"Asr_30", at(kThursday, 18, 0), "Upcoming: Maghrib in 30m"},
        {"Asr_10", at(kThursday, 18, 20), "Upcoming: Maghrib in 10m"},
        {"Maghrib_30", at(kThursday, 19, 15), "Upcoming: Isha in 30m"},
        {"Maghrib_10", at(kThursday, 19, 35), "Upcoming: Isha in 10m"},
        {"Isha_previous_30", at(yesterday, 23, 0, 30), "Upcoming: Islamic Midnight in 30m"},
        {"Isha_previous_10", at(yesterday, 23, 20, 30), "Upcoming: Islamic Midnight in 10m"},
        {"Isha_30", at(kThursday, 23, 0, 30), "Upcoming: Islamic Midnight in 30m"},
        {"Isha_10", at(kThursday, 23, 20, 30), "Upcoming: Islamic Midnight in 10m"},
    };
    // Has to stop the test on a mismatch, since the loop below indexes expected by the plan's
    // size. The 17 are 5 after-prayer reminders, 8 warnings for Fajr to Maghrib and 4 for the two
    // Ishas.
    ASSERT_EQ(plan.size(), std::size(expected));
    for (qsizetype i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(plan[i].id, expected[i].id);
        EXPECT_EQ(plan[i].time, expected[i].time);
        EXPECT_EQ(plan[i].title, expected[i].title);
        // A plain reminder carries none of the follow-up data: no flag, no snooze and no window
        // end.
        EXPECT_FALSE(plan[i].followUp);
        EXPECT_FALSE(plan[i].snoozable);
        EXPECT_FALSE(plan[i].windowEnd);
    }
    EXPECT_EQ(find(plan, "Asr_30")->body, "Please pray Asr before it becomes Qada!");
    EXPECT_EQ(find(plan, "Isha_10")->body, "Pray Isha now - only 10 minutes left until Islamic midnight.");
}

TEST(DesktopReminderPlan, TomorrowsCallHasNoIshaWarnings)
{
    // Without the next Fajr, today's Islamic midnight cannot be worked out, and without
    // yesterday's Maghrib neither can the previous one. That leaves 5 + 8 = 13 reminders; Isha
    // keeps its after-prayer one.
    const QStringList ids = idsOf(planDesktopReminders(dayOf(kThursday), at(kThursday, 5, 55)));
    EXPECT_EQ(ids, QStringList({"Fajr_after", "Dhuhr_after", "Asr_after", "Maghrib_after", "Isha_after", "Fajr_30",
                                "Fajr_10", "Dhuhr_30", "Dhuhr_10", "Asr_30", "Asr_10", "Maghrib_30", "Maghrib_10"}));
}

TEST(DesktopReminderPlan, WithoutSunriseFajrAloneLosesItsWarnings)
{
    // Sunrise only ends Fajr, so Fajr_30 and Fajr_10 go while Fajr_after stays. The next Fajr is
    // given, so the Isha pair is present; yesterday's Maghrib is not, so there is no
    // Isha_previous.
    const QStringList ids = idsOf(planDesktopReminders(dayOf(kThursday), std::nullopt,
                                                       {.tomorrowFajr = at(kFriday, 4, 31)}));
    EXPECT_EQ(ids, QStringList({"Fajr_after", "Dhuhr_after", "Asr_after", "Maghrib_after", "Isha_after", "Dhuhr_30",
                                "Dhuhr_10", "Asr_30", "Asr_10", "Maghrib_30", "Maghrib_10", "Isha_30", "Isha_10"}));
}

TEST(DesktopReminderPlan, OnAFridayDhuhrReadsAsJummahUnderItsOwnIds)
{
    // The ids stay Dhuhr_ on a Friday, so code that matches by id works on any weekday. The
    // warning titles name the next prayer, Asr, so Jummah shows only in their bodies. Fajr_30 is
    // included to show that other prayers keep their names.
    const QList<DesktopReminder> plan = planDesktopReminders(dayOf(kFriday), at(kFriday, 5, 55));
    const struct {
        const char *id;
        const char *title;
        const char *body;
    } expected[] = {
        {"Dhuhr_after", "Have you prayed Jummah?",
         "The best deed is prayer on time. Take a moment while there is still time."},
        {"Dhuhr_30", "Upcoming: Asr in 30m", "Please pray Jummah before it becomes Qada!"},
        {"Dhuhr_10", "Upcoming: Asr in 10m", "Don't miss Jummah! Only 10 minutes left."},
        {"Fajr_30", "Upcoming: Sunrise in 30m", "Please pray Fajr before it becomes Qada!"},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.id);
        const DesktopReminder *r = find(plan, e.id);
        // Stops here on a missing id, because the next lines dereference the pointer.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->title, e.title);
        EXPECT_EQ(r->body, e.body);
    }
}
