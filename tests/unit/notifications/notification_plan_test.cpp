/*
 * Checks what the notification service plans from cached prayer times: which entries, at what
 * moment, under which id, channel and text, and what a later run or a marked prayer removes. Some
 * tests plan a single date through scheduleDay; others run schedulePrayers or its seven-day step,
 * where the throttle, the cancelling and the calendar matter. Ids carry the meaning in most
 * assertions: the date as yyyyMMdd, a tens digit for the prayer, 1 for Fajr to 5 for Isha, and a
 * last digit for the kind, 0 alert, 1 reminder, 2 and 3 the warnings 30 and 10 minutes ahead. A
 * warning is filed under the prayer that is about to begin but speaks of the one before it, so
 * marking one prayer touches the ids of two.
 */
#include "notification_plan_fixture.h"

namespace {

using PlanTest = NotificationPlanFixture;

const QDate kSaturday{2026, 3, 14};

TEST(NotificationIds, BaseIdsComeFromTheDateAndTheKeyOnly)
{
    // 2026031430 is 20260314 followed by 30 for Asr. Case doesn't matter, and adding a kind
    // changes the last digit alone.
    EXPECT_EQ(NotificationService::_getPrayerBaseId("Asr", kSaturday), 2026031430);
    EXPECT_EQ(NotificationService::_getPrayerBaseId("asr", kSaturday) + NotificationService::reminder, 2026031431);
    // Names outside the five prayers share the code 90, "Jummah" among them, so a caller has to
    // pass Dhuhr to get Friday's ids.
    for (const char *other : {"Jummah", "Sunrise", ""})
        EXPECT_EQ(NotificationService::_getPrayerBaseId(other, kSaturday) % 100, 90) << other;
    // Ids have to fit a signed 32-bit int. The year 2147 is the last that can: 2147123150 plus the
    // kind stays below 2147483648, while any date in 2148 would pass it. The sum is made in 64
    // bits so that the check itself can't overflow.
    const qint64 largest =
        qint64(NotificationService::_getPrayerBaseId("Isha", QDate(2147, 12, 31))) + NotificationService::snoozed;
    EXPECT_LT(largest, qint64(1) << 31);
}

TEST_F(PlanTest, AWholeCachedDayGivesItsAlertsRemindersAndWarnings)
{
    // Friday's times differ from Saturday's by a few minutes, so the expected warnings show which
    // day's Maghrib was used.
    cacheDay(kSaturday.addDays(-1), {"05:04", "06:22", "12:10", "15:03", "18:03", "19:28"});
    cacheUsualDay(kSaturday);

    // Five prayers with four kinds each; sunrise gets no alert of its own and serves as the end of
    // Fajr.
    EXPECT_EQ(scheduleDay(kSaturday), 20);
    const QString reminderBody = "The best deed is prayer on time. Mark it done to keep your streak!";
    // The order counts too: prayer by prayer, then alert, reminder, 30 and 10 minute warning, not
    // by time. From 18:03 to 05:02 is 10:59, half of that is 5:29:30, so Islamic midnight is
    // 23:32:30 and the warnings come at 23:02:30 and 23:22:30, on Friday but under Saturday's Fajr
    // id.
    const QStringList expected{
        "2026031410 03-14 05:02:00 Time for Fajr | It is now time for Fajr "
        "prayer | channel_azan_v1 | fajr",
        "2026031411 03-14 05:22:00 Have you prayed Fajr? | " + reminderBody + " | channel_alerts_v1 | fajr_sunnah",
        // Islamic midnight: halfway from Friday's Maghrib 18:03 to 05:02.
        "2026031412 03-13 23:02:30 Upcoming: Islamic Midnight in 30m | Please "
        "pray Isha before Islamic midnight! | "
        "channel_alerts_v1 | fajr_warning_30",
        "2026031413 03-13 23:22:30 Upcoming: Islamic Midnight in 10m | Pray Isha "
        "now - only 10 minutes left until "
        "Islamic midnight. | channel_alerts_v1 | fajr_warning_10",
        "2026031420 03-14 12:10:00 Time for Dhuhr | It is now time for Dhuhr "
        "prayer | channel_azan_v1 | dhuhr",
        "2026031421 03-14 12:30:00 Have you prayed Dhuhr? | " + reminderBody + " | channel_alerts_v1 | dhuhr_sunnah",
        "2026031422 03-14 05:50:00 Upcoming: Sunrise in 30m | Please pray Fajr "
        "before it becomes Qada! | "
        "channel_alerts_v1 | dhuhr_warning_30",
        "2026031423 03-14 06:10:00 Upcoming: Sunrise in 10m | Don't miss Fajr! "
        "Only 10 minutes left. | "
        "channel_alerts_v1 | dhuhr_warning_10",
        "2026031430 03-14 15:05:00 Time for Asr | It is now time for Asr prayer "
        "| channel_azan_v1 | asr",
        "2026031431 03-14 15:25:00 Have you prayed Asr? | " + reminderBody + " | channel_alerts_v1 | asr_sunnah",
        "2026031432 03-14 14:35:00 Upcoming: Asr in 30m | Please pray Dhuhr "
        "before it becomes Qada! | "
        "channel_alerts_v1 | asr_warning_30",
        "2026031433 03-14 14:55:00 Upcoming: Asr in 10m | Don't miss Dhuhr! Only "
        "10 minutes left. | "
        "channel_alerts_v1 | asr_warning_10",
        "2026031440 03-14 18:05:00 Time for Maghrib | It is now time for Maghrib "
        "prayer | channel_azan_v1 | maghrib",
        "2026031441 03-14 18:25:00 Have you prayed Maghrib? | " + reminderBody +
            " | channel_alerts_v1 | maghrib_sunnah",
        "2026031442 03-14 17:35:00 Upcoming: Maghrib in 30m | Please pray Asr "
        "before it becomes Qada! | "
        "channel_alerts_v1 | maghrib_warning_30",
        "2026031443 03-14 17:55:00 Upcoming: Maghrib in 10m | Don't miss Asr! "
        "Only 10 minutes left. | "
        "channel_alerts_v1 | maghrib_warning_10",
        "2026031450 03-14 19:30:00 Time for Isha | It is now time for Isha "
        "prayer | channel_azan_v1 | isha",
        "2026031451 03-14 19:50:00 Have you prayed Isha? | " + reminderBody + " | channel_alerts_v1 | isha_sunnah",
        "2026031452 03-14 19:00:00 Upcoming: Isha in 30m | Please pray Maghrib "
        "before it becomes Qada! | "
        "channel_alerts_v1 | isha_warning_30",
        "2026031453 03-14 19:20:00 Upcoming: Isha in 10m | Don't miss Maghrib! "
        "Only 10 minutes left. | "
        "channel_alerts_v1 | isha_warning_10",
    };
    EXPECT_EQ(scheduledRows(), expected);
    // Adhan entries carry the shipped clip; the others the channel's sound.
    EXPECT_EQ(client->plan.value(2026031410).sound, "/assets/azan_short.wav");
    EXPECT_EQ(client->plan.value(2026031411).sound, "");
}

TEST_F(PlanTest, WithoutAnyMaghribFajrsWarningsFallBackToFajrItself)
{
    // Saturday has no Maghrib and Friday isn't cached at all, so no Islamic midnight can be worked
    // out. The warnings then count back from Fajr at 05:02, to 04:32 and 04:52, and use the
    // ordinary Qada wording.
    cacheDay(kSaturday, {"05:02", "06:20", "12:10", "15:05", "", "19:30"});

    scheduleDay(kSaturday);

    EXPECT_EQ(client->plan.value(2026031412).at, QDateTime(kSaturday, QTime(4, 32)));
    EXPECT_EQ(client->plan.value(2026031412).title, "Upcoming: Fajr in 30m");
    EXPECT_EQ(client->plan.value(2026031412).body, "Please pray Isha before it becomes Qada!");
    EXPECT_EQ(client->plan.value(2026031413).at, QDateTime(kSaturday, QTime(4, 52)));
    EXPECT_EQ(client->plan.value(2026031413).body, "Don't miss Isha! Only 10 minutes left.");
}

TEST_F(PlanTest, OnAFridayDhuhrIsJummahUnderDhuhrsIds)
{
    const QDate friday{2026, 3, 13};
    // Back to 02:00 on Friday, so that the day's prayers are still ahead.
    time.jump(std::chrono::hours(-20));
    cacheUsualDay(friday);

    scheduleDay(friday);

    EXPECT_EQ(client->plan.value(2026031320).title, "Time for Jummah");
    EXPECT_EQ(client->plan.value(2026031320).body, "It is now time for Jummah prayer");
    EXPECT_EQ(client->plan.value(2026031321).title, "Have you prayed Jummah?");
    // Asr's warnings speak of the prayer before it, so the Jummah name has to reach them as well
    // as Dhuhr's own entries.
    EXPECT_EQ(client->plan.value(2026031332).body, "Please pray Jummah before it becomes Qada!");
    EXPECT_EQ(client->plan.value(2026031333).body, "Don't miss Jummah! Only 10 minutes left.");
}

// The kind digits scheduled per prayer code, e.g. "10:0123 20:0123 …".
QString kindsByPrayer(const QList<int> &ids)
{
    QMap<int, QString> kinds;
    // For 2026031431 the key is 31 / 10 * 10 = 30 and the digit added is 1. Digits are appended in
    // the order the ids come, so the expected strings hold for ascending ids. A prayer with no
    // entry is missing from the result.
    for (int id : ids)
        kinds[id % 100 / 10 * 10] += QString::number(id % 10);
    QStringList parts;
    for (auto it = kinds.begin(); it != kinds.end(); ++it)
        parts << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
    return parts.join(' ');
}

TEST_F(PlanTest, SwitchesAndMarksDecideWhichKindsAreScheduled)
{
    struct Case {
        const char *name;
        bool streaks;
        bool switchesOn;
        const char *asrSound;
        QMap<QString, bool> completion;
        QSet<QString> followUps;
        QMap<QString, bool> previousDay;
        const char *expected;
    };
    // Marking Dhuhr removes its reminder (21) and the warnings under Asr (32, 33), which would
    // urge a prayer already done. Isha of the day before does the same to Fajr's warnings (12,
    // 13). A follow-up takes away just the reminder, and "off" for Asr drops its four entries but
    // leaves Maghrib's warnings about Asr.
    const QList<Case> cases{
        {"streak tracking overrides the switches",
         true,
         false,
         "azan",
         {},
         {},
         {},
         "10:0123 20:0123 30:0123 40:0123 50:0123"},
        {"switches off", false, false, "azan", {}, {}, {}, "10:0 20:0 30:0 40:0 50:0"},
        {"switches on", false, true, "azan", {}, {}, {}, "10:0123 20:0123 30:0123 40:0123 50:0123"},
        {"Asr off loses everything under its id", true, true, "off", {}, {}, {}, "10:0123 20:0123 40:0123 50:0123"},
        {"Dhuhr marked", true, true, "azan", {{"Dhuhr", true}}, {}, {}, "10:0123 20:023 30:01 40:0123 50:0123"},
        {"Isha marked the day before",
         true,
         true,
         "azan",
         {},
         {},
         {{"Isha", true}},
         "10:01 20:0123 30:0123 40:0123 50:0123"},
        {"a follow-up replaces the reminder",
         true,
         true,
         "azan",
         {},
         {"Asr", "Isha"},
         {},
         "10:0123 20:0123 30:023 40:0123 50:023"},
    };
    cacheUsualDay(kSaturday.addDays(-1));
    cacheUsualDay(kSaturday);
    for (const Case &c : cases) {
        // The settings are stored and outlast a case, so each pass writes every one of them again;
        // the plan is emptied for the same reason.
        streakTracking = c.streaks;
        NotificationSettingsRepository settings(&preferences);
        runTask(settings.setSunnahReminderEnabled(c.switchesOn));
        runTask(settings.setQadha30mWarningEnabled(c.switchesOn));
        runTask(settings.setQadha10mWarningEnabled(c.switchesOn));
        runTask(settings.setMidnightWarningEnabled(c.switchesOn));
        runTask(settings.setSoundSetting("asr", c.asrSound));
        client->plan.clear();

        scheduleDay(kSaturday, c.completion, c.followUps, c.previousDay);

        EXPECT_EQ(kindsByPrayer(plannedIds()), c.expected) << c.name;
    }
}

TEST_F(PlanTest, TheAdhanChannelFollowsTheVoiceVersionAndTheOtherSoundsUseTheAlertsChannel)
{
    cacheUsualDay(kSaturday);
    NotificationSettingsRepository settings(&preferences);
    // The version becomes part of the channel name, so 3 gives channel_azan_v3. Maghrib, set to
    // "default", leaves the adhan channel and carries no clip of its own.
    preferences.setInt("azan_channel_version", 3);
    runTask(settings.setSoundSetting("maghrib", "default"));

    scheduleDay(kSaturday);

    EXPECT_EQ(client->plan.value(2026031430).channel, "channel_azan_v3");
    EXPECT_EQ(client->plan.value(2026031440).channel, "channel_alerts_v1");
    EXPECT_EQ(client->plan.value(2026031440).sound, "");
    EXPECT_TRUE(client->channels.contains("channel_azan_v3"));
}

TEST_F(PlanTest, TheThrottleCountsFromTheLastCompletedRun)
{
    cacheWeek(kSaturday);
    runTask(service->schedulePrayers());
    ASSERT_TRUE(service->lastRun());
    // Counted as a starting point, so the checks below measure how many runs were added. A
    // throttled run must not reach cancelAll, or it would empty the plan without filling it again.
    const int runs = int(client->calls.count("cancelAll"));

    time.advance(std::chrono::seconds(299));
    runTask(service->schedulePrayers());
    EXPECT_EQ(client->calls.count("cancelAll"), runs);
    EXPECT_TRUE(logged("⏭️ Skipping notification scheduling (throttled - last "
                       "scheduled 299s ago)"));

    // Passing true gets past the throttle, here 299 seconds after the last run.
    runTask(service->schedulePrayers(true));
    EXPECT_EQ(client->calls.count("cancelAll"), runs + 1);

    // The limit itself is enough: 299 seconds after a run is too soon, 300 is not.
    time.advance(std::chrono::seconds(300));
    runTask(service->schedulePrayers());
    EXPECT_EQ(client->calls.count("cancelAll"), runs + 2);
}

TEST_F(PlanTest, AFailingRunClearsTheFlagAndKeepsTheLastRunTime)
{
    cacheWeek(kSaturday);
    runTask(service->schedulePrayers());
    const std::optional<QDateTime> last = service->lastRun();
    // Ten minutes is past the 300 second throttle, so the run really starts and reaches the
    // refusing client.
    time.advance(std::chrono::minutes(10));
    client->refuseSchedules = true;

    EXPECT_THROW(runTask(service->schedulePrayers()), std::runtime_error);

    // A flag left set would make the service look busy after the failure. The old time has to stay
    // because the throttle counts from it: a failed run must not hold back the next try.
    EXPECT_FALSE(service->isRunning());
    EXPECT_EQ(service->lastRun(), last);
}

TEST_F(PlanTest, EachOfSevenCalendarDatesIsPlannedOnceAcrossClockChanges)
{
    // Both starts lie just before a London clock change, where adding 24 hours misses the
    // calendar. From 23:30 on 28 March it lands at 00:30 on the 30th and skips the 29th; from
    // 00:30 on 24 October, the second step lands at 23:30 on the 25th and gives that date twice.
    for (const QDateTime &start :
         {QDateTime(QDate(2026, 3, 28), QTime(23, 30)), QDateTime(QDate(2026, 10, 24), QTime(0, 30))}) {
        time.jump(std::chrono::milliseconds(time.now().msecsTo(start)));
        cacheWeek(start.date());
        client->scheduled.clear();
        client->plan.clear();

        runTask(service->schedulePrayersForMultipleDays());

        QMap<QDate, int> alertsPerDate;
        for (const LocalNotification &entry : client->scheduled) {
            // Counts alerts by the date inside the id: 2026032910 gives 2026, 03 and 29. The list
            // of scheduled entries is used because the plan is keyed by id and would hide a date
            // planned twice.
            if (entry.id % 10 == 0)
                alertsPerDate[QDate(entry.id / 1000000, entry.id / 10000 % 100, entry.id / 100 % 100)] += 1;
        }
        for (int i = 1; i < 7; ++i)
            EXPECT_EQ(alertsPerDate.value(start.date().addDays(i)), 5) << qPrintable(start.toString()) << " day " << i;
        // At 23:30 the starting day has no prayer left, which leaves six dates; at 00:30 all five
        // are ahead, which makes seven.
        EXPECT_EQ(alertsPerDate.size(), start.time().hour() == 23 ? 6 : 7) << qPrintable(start.toString());
        for (const LocalNotification &entry : client->scheduled)
            EXPECT_GT(entry.at, start) << entry.id;
    }
}

TEST_F(PlanTest, AMalformedDayIsSkippedAndTheRestOfTheWeekPlanned)
{
    const QDate today = time.now().date();
    cacheWeek(today);
    // Valid JSON, but a list where a day's map is expected; it is treated like a day with no data,
    // as the log line below shows.
    preferences.setString(PrayerDayCache::key("Colombo", today.addDays(2)), "[1, 2]");
    // One unreadable time drops the whole date, including its readable Fajr, rather than leaving a
    // day half planned.
    cacheDay(today.addDays(4), {"05:02", "06:20", "noon", "15:05", "18:05", "19:30"});

    runTask(service->schedulePrayersForMultipleDays());

    QSet<QDate> planned;
    for (int id : plannedIds())
        planned.insert(QDate(id / 1000000, id / 10000 % 100, id / 100 % 100));
    // Day 0 is left out: at 22:00 its prayers are past, so it says nothing about the skipping.
    for (int i : {1, 3, 5, 6})
        EXPECT_TRUE(planned.contains(today.addDays(i))) << i;
    EXPECT_FALSE(planned.contains(today.addDays(2)));
    EXPECT_FALSE(planned.contains(today.addDays(4)));
    EXPECT_TRUE(logged("⚠️ No data found for date: Colombo_2026-03-15"));
    EXPECT_TRUE(service->lastRun());
}

TEST_F(PlanTest, MarkingCancelsTheReminderAndTheWarningsOnBothSides)
{
    struct Case {
        QString prayer;
        QDateTime date;
        QStringList cancels;
    };
    // Asr loses its reminder (31), the warnings under its own id (32, 33) and those under Maghrib
    // (42, 43), which speak of Asr. The alert itself is not cancelled. Isha's second pair belongs
    // to the next date's Fajr. 25 October 2026 lasts 25 hours in London, so 24 hours after 00:30
    // is still the 25th; the 26th is reached by counting calendar days.
    const QList<Case> cases{
        {"Asr",
         QDateTime(kSaturday, QTime(15, 30)),
         {"cancel 2026031431", "cancel 2026031432", "cancel 2026031433", "cancel 2026031442", "cancel 2026031443"}},
        {"Isha",
         QDateTime(QDate(2026, 10, 25), QTime(0, 30)),
         {"cancel 2026102551", "cancel 2026102552", "cancel 2026102553", "cancel 2026102612", "cancel 2026102613"}},
    };
    for (const Case &c : cases) {
        client->calls.clear();
        runTask(service->cancelPrayerNotifications(c.prayer, c.date));
        EXPECT_EQ(client->calls, c.cancels) << qPrintable(c.prayer);
    }
}

TEST_F(PlanTest, IqamahAlertsWaitForInitAndTheFuture)
{
    const QDateTime friday = QDateTime(QDate(2026, 3, 13), QTime(23, 0));
    // The time is an hour ahead, so it is the missing init() that stops this one; the same call
    // goes through further down.
    runTask(service->scheduleIqamahNotification(friday, "Jummah", "Dhuhr"));
    EXPECT_TRUE(client->scheduled.isEmpty());

    runTask(service->init());
    runTask(service->scheduleIqamahNotification(time.now().addSecs(-60), "Isha", "Isha"));
    EXPECT_TRUE(client->scheduled.isEmpty());

    runTask(service->scheduleIqamahNotification(friday, "Jummah", "Dhuhr"));
    ASSERT_EQ(client->scheduled.size(), 1);
    const LocalNotification entry = client->scheduled.first();
    // The two names have separate uses: "Jummah" is what the user reads, while "Dhuhr" picks the
    // code 20 in the id and ends the payload. The last digit 5 keeps the entry apart from the
    // alert, reminder and warnings of the same prayer.
    EXPECT_EQ(entry.id, 2026031325);
    EXPECT_EQ(entry.title, "Jummah Iqamah");
    EXPECT_EQ(entry.body, "Iqamah for Jummah is starting now. Rush to the masjid!");
    EXPECT_EQ(entry.channel, "channel_alerts");
    EXPECT_EQ(entry.payload, "iqamah_Dhuhr");
}

TEST_F(PlanTest, ARunAsksForTodaysIqamahAlertsAgainAfterCancellingEverything)
{
    cacheWeek(kSaturday);
    time.jump(std::chrono::hours(16)); // Saturday 14:00

    runTask(service->schedulePrayers(true));

    ASSERT_EQ(client->calls.count("iqamah"), 1);
    // The order matters because cancelAll would wipe out iqamah alerts that had been set before
    // it.
    EXPECT_GT(client->calls.indexOf("iqamah"), client->calls.indexOf("cancelAll"));
    // All five prayers are passed on, even Fajr and Dhuhr, which are over by 14:00; sunrise is not
    // among them, so index 2 is Asr.
    ASSERT_EQ(iqamahAsked.size(), 5);
    EXPECT_EQ(iqamahAsked.at(2).name, "Asr");
    EXPECT_EQ(iqamahAsked.at(2).adhanTime, QDateTime(kSaturday, QTime(15, 5)));
}

} // namespace

TEST_F(PlanTest, AnIshaAfterMidnightKeepsItsDaysAlertAndNoWarningComesBeforeIt)
{
    // London on 21 June with the Muslim World League's angles: Isha in the
    // middle of the night, on the 22nd; the 22nd's Fajr a minute after it.
    const QDate longest(2027, 6, 21);
    const QDate next = longest.addDays(1);
    // Built by hand because cacheDay puts all six times on the day's own date, and this Isha
    // belongs to the date after.
    for (const QDate date : {longest, next}) {
        const QString d = date.toString(Qt::ISODate);
        const OrderedVariantMap day{{"fajr", d + "T01:03"},    {"sunrise", d + "T04:43"},
                                    {"dhuhr", d + "T13:02"},   {"asr", d + "T17:25"},
                                    {"maghrib", d + "T21:21"}, {"isha", date.addDays(1).toString(Qt::ISODate) + "T01:02"}};
        PrayerDayCache(preferences).write(PrayerDayCache::key("Colombo", date), day);
    }
    // The alert keeps the id of the 21st although it sounds on the 22nd, so looking it up by the
    // date of its time would miss it.
    const int ishaAlert = NotificationService::_getPrayerBaseId("isha", longest) + NotificationService::alert;
    const int fajrWarning = NotificationService::_getPrayerBaseId("fajr", next) + NotificationService::warning30;

    time.advance(std::chrono::milliseconds(time.now().msecsTo(QDateTime(longest, QTime(20, 0)))));
    runTask(service->schedulePrayers(true));
    // Halfway from Maghrib at 21:21 to Fajr at 01:03 is 1:51 later, 23:12, so the 30 minute
    // warning would come at 22:42, more than two hours before Isha at 01:02.
    EXPECT_EQ(client->plan.value(ishaAlert).at, QDateTime(next, QTime(1, 2)));
    // Islamic midnight (23:12) comes before this Isha begins: no warning to
    // pray an Isha whose time has not come.
    EXPECT_FALSE(client->plan.contains(fajrWarning));

    // After midnight the evening's Isha is still ahead, and still planned.
    time.advance(std::chrono::milliseconds(time.now().msecsTo(QDateTime(next, QTime(0, 30)))));
    // The run clears the plan first and today is now the 22nd, so the alert survives only if the
    // run also plans what is left of the day before.
    runTask(service->schedulePrayers(true));
    EXPECT_EQ(client->plan.value(ishaAlert).at, QDateTime(next, QTime(1, 2)));
    EXPECT_EQ(client->plan.value(ishaAlert).title, "Time for Isha");
}
