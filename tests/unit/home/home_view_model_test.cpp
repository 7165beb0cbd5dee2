/*
 * Drives the home view model through the HomeModelTest fixture and checks what a load, a toggle
 * and a passing clock leave in its getters. A test first sets the inputs (preferences, clock,
 * failing days, streak and rest records) and then calls start(), which hands back a model whose
 * load has already ended. Inputs changed later only count after another load(), which runTask
 * waits for. Today's toggles and those for past days go through separate helpers, and each answers
 * with a MarkResult that is compared as a whole.
 */
#include "debug_print_capture.h"
#include "home_model_fixture.h"

#include "backend/backend_errors.h"
#include "data/services/notifications/notification_service.h"
#include "utils/first_frame.h"
#include "utils/refusal.h"

namespace {

QDate dateOf(const HomeDay &day) { return day.date; }

QList<QDate> dates(const QList<HomeDay> &days)
{
    QList<QDate> result;
    for (const HomeDay &day : days)
        result << dateOf(day);
    return result;
}

} // namespace

TEST_F(HomeModelTest, AFirstLaunchLoadsColombo)
{
    // With neither key stored the load falls back to a built-in city and country, and that pair is
    // also what the fetch is asked for.
    preferences->remove("user_city");
    preferences->remove("user_country");
    HomeViewModel &home = start();
    EXPECT_EQ(home.city(), "Colombo");
    EXPECT_EQ(home.country(), "Sri Lanka");
    EXPECT_EQ(fetched.first(), "Colombo/Sri Lanka");
    EXPECT_EQ(home.days().size(), 9);
    EXPECT_FALSE(home.isLoading());
}

// A start shows home first and asks for the day's alerts after; once the
// window has drawn, a load asks for them at once.
TEST_F(HomeModelTest, OnAStartTheAlertsWaitForTheFirstFrame)
{
    DebugPrintCapture lines;
    int asked = 0;
    // Lets the registration below take the place of one that already exists in the locator.
    locator.setAllowReassignment(true);
    // The factory counts a request and then throws, so the locator never gets an instance to keep.
    // That is why a second request runs the factory again and the count can reach 2.
    locator.registerLazySingleton<NotificationService>([&asked]() -> std::shared_ptr<NotificationService> {
        ++asked;
        throw std::runtime_error("no alerts here");
    });
    // The destructor reports the frame as drawn even if an exception ends the test early, so the
    // waiting state cannot leak into later tests. On the normal path drawn() therefore runs twice.
    struct FrameAwaited {
        FrameAwaited() { FirstFrame::expect(); }
        ~FrameAwaited() { FirstFrame::drawn(); }
    } frame;
    HomeViewModel &home = start();
    EXPECT_EQ(home.days().size(), 9);
    EXPECT_FALSE(home.isLoading());
    EXPECT_EQ(asked, 0);
    FirstFrame::drawn();
    EXPECT_EQ(asked, 1);
    // With the frame drawn nothing is put off any more, so this load raises the count from 1 to 2
    // by itself.
    runTask(home.load());
    EXPECT_EQ(asked, 2);
}

TEST_F(HomeModelTest, AFailingDayShortensTheListAndAFailingTodayFailsTheLoad)
{
    DebugPrintCapture lines;
    // The numbers are day offsets from today. Offset 3 fails alone, so 9 - 1 = 8 days remain, and
    // a missing later day is logged without becoming an error of the load.
    failingDays = {3};
    HomeViewModel &home = start();
    ASSERT_EQ(home.days().size(), 8);
    EXPECT_FALSE(dates(home.days()).contains(today().addDays(3)));
    EXPECT_TRUE(lines.lines().contains("Could not load day 3 ahead (e.g. offline): network down"));
    EXPECT_FALSE(home.error());

    // Offset 0 is today, and without it the load shows no days at all. The \"Exception: \" prefix
    // of the refusal is cut from the text the user reads.
    failingDays = {0};
    failure = std::make_exception_ptr(Refusal("Exception: offline and nothing cached"));
    HomeViewModel &fresh = start();
    EXPECT_TRUE(fresh.days().isEmpty());
    EXPECT_EQ(fresh.error(), "offline and nothing cached");
    EXPECT_FALSE(fresh.isLoading());
}

TEST_F(HomeModelTest, AnAuthHiccupKeepsTheDaysShown)
{
    DebugPrintCapture lines;
    HomeViewModel &home = start();
    // A copy taken before the failing load, so the comparison below is with the days as they were
    // shown then.
    const QList<HomeDay> days = home.days();
    failingDays = {0};
    failure = std::make_exception_ptr(BackendRequestError("JWT expired", 401));
    runTask(home.load());
    EXPECT_FALSE(home.error());
    EXPECT_EQ(home.days(), days);
    EXPECT_TRUE(lines.lines().contains("⚠️ Auth hiccup during Home load (ignored): JWT expired"));

    // The same 401 on a model that has no days yet cannot be ignored, as the screen would stay
    // empty without a reason. The user gets a general text instead of \"JWT expired\".
    HomeViewModel &fresh = start();
    EXPECT_EQ(fresh.error(), "Could not load prayer times - check your connection.");
    // Any other status is an ordinary failure.
    failure = std::make_exception_ptr(BackendRequestError("forbidden", 403));
    runTask(fresh.load());
    EXPECT_EQ(fresh.error(), "forbidden");
}

TEST_F(HomeModelTest, TheLoadWritesTodaysSixTimesInOrder)
{
    start();
    const QString d = today().toString(Qt::ISODate);
    // The text is compared whole: key order, no spaces, three digits of milliseconds and no zone
    // suffix. One arg(d) fills all six marks, because QString::arg replaces each occurrence of the
    // lowest-numbered one.
    EXPECT_EQ(preferences->getString("prayer_times_cache"),
              QString("{\"fajr\":\"%1T05:00:00.000\",\"sunrise\":\"%1T06:15:00.000\",\"dhuhr\":\"%1T12:30:00.000\","
                      "\"asr\":\"%1T15:45:00.000\",\"maghrib\":\"%1T18:20:00.000\",\"isha\":\"%1T19:35:00.000\"}")
                  .arg(d));
    // The same times written another way stay as they are through a toggle.
    const QString spaced = preferences->getString("prayer_times_cache")->replace(",", ", ");
    // A space after each comma changes the bytes but not the JSON, so finding this exact text
    // after the toggle shows that the toggle did not write the cache again.
    preferences->setString("prayer_times_cache", spaced);
    EXPECT_TRUE(toggle(1).success);
    EXPECT_EQ(preferences->getString("prayer_times_cache"), spaced);

    HomeDay missing = model->days().first();
    // One null time is enough to give no cache text at all, rather than a text with a gap in it.
    missing.sunrise = QDateTime();
    EXPECT_FALSE(HomeViewModel::prayerTimesCacheText(missing));
}

TEST_F(HomeModelTest, TheDayKeyAndTheHijriFallback)
{
    // Month and day are padded to two digits but the year is not, so year 987 gives a key with
    // three leading digits.
    EXPECT_EQ(HomeViewModel::dayKey(QDate(987, 3, 5)), "987-03-05");
    EXPECT_EQ(HomeViewModel::dayKey(QDate(2025, 11, 30)), "2025-11-30");
    EXPECT_EQ(HomeViewModel::hijriLabel(QDate(2025, 3, 12)), "12 Ramadan 1446");
    // Days without a Hijri map take the table's date.
    EXPECT_EQ(start().days().first().hijriText, "12 Ramadan 1446");
}

TEST_F(HomeModelTest, TheWindowClosesSoonInItsLastHalfHour)
{
    // The limit is exact: 19:35 less 19:05:00 is 30 minutes and not yet soon, while 19:05:01
    // leaves 29:59 and is. A marked Maghrib or a rest day turns the warning off at that same
    // moment.
    struct Row {
        QTime now;
        bool marked;
        bool resting;
        bool soon;
    };
    // Maghrib is current; Isha comes at 19:35.
    const Row rows[] = {
        {{19, 5, 1}, false, false, true},
        {{19, 5, 0}, false, false, false},
        {{19, 5, 1}, true, false, false},
        {{19, 5, 1}, false, true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.now.toString().toStdString());
        PrayerStreak record;
        // Dates the marks to today, the day whose window is being asked about.
        record.lastPrayerDate = QDateTime(today(), QTime(0, 0));
        record.todayPrayers = row.marked ? marks({"Maghrib"}) : marks({});
        storeRecord(record);
        womanTrackingCycle(row.resting);
        // The resting row is the last one, so the rest period added for it cannot reach the rows
        // before it.
        if (row.resting)
            addRestPeriod(today(), today());
        at(today(), row.now);
        EXPECT_EQ(start().windowClosingSoon(), row.soon);
    }
}

TEST_F(HomeModelTest, TheIqamahCountdownFollowsTheCurrentPrayer)
{
    iqamah->on = true;
    // 07:00 lies after sunrise at 06:15 and before Dhuhr at 12:30, when no prayer is current.
    // There is then neither a countdown nor a closing window.
    at(today(), {7, 0});
    EXPECT_FALSE(start().iqamahCountdown());
    EXPECT_FALSE(model->windowClosingSoon());
    at(today(), {12, 35});
    const auto countdown = start().iqamahCountdown();
    ASSERT_TRUE(countdown);
    EXPECT_EQ(countdown->label, "Dhuhr");
    // At 12:35 five minutes remain, which puts the iqamah at 12:40, ten minutes after the adhan.
    EXPECT_EQ(countdown->remaining, std::chrono::minutes(5));
}

TEST_F(HomeModelTest, TheClockCountsDownAndPassesEvents)
{
    at(today(), {15, 44, 58});
    HomeViewModel &home = start();
    EXPECT_EQ(home.nextName(), "Asr");
    EXPECT_EQ(home.countdown(), std::chrono::seconds(2));
    time.advance(std::chrono::seconds(1));
    EXPECT_EQ(home.countdown(), std::chrono::seconds(1));
    EXPECT_EQ(home.skyState(), HomeSkyState::dhuhr);
    // Three seconds have now passed since 15:44:58, so the clock reads 15:45:01 and Asr has begun.
    // The current index is 2 because sunrise has no slot: Fajr is 0, Dhuhr 1 and Asr 2.
    time.advance(std::chrono::seconds(2));
    EXPECT_EQ(home.nextName(), "Maghrib");
    EXPECT_EQ(home.skyState(), HomeSkyState::asr);
    EXPECT_EQ(home.currentIndex(), 2);
    home.dispose();
    // A timer left behind by dispose() would go on ticking for a model that is no longer in use.
    EXPECT_EQ(time.pendingTimers(), 0);
}

// The countdown turns over on each second of the clock, however far into a
// second the home was loaded and however long a tick takes.
TEST_F(HomeModelTest, TheClockTicksOnEachSecondOfTheClock)
{
    at(today(), QTime(15, 44, 57, 300));
    HomeViewModel &home = start();
    // 15:45:00 less 15:44:57.300 is 2700 ms. The next whole second is 700 ms away, so the value
    // holds at 699 ms and turns to 2 s one millisecond later.
    EXPECT_EQ(home.countdown(), std::chrono::milliseconds(2700));
    time.advance(std::chrono::milliseconds(699));
    EXPECT_EQ(home.countdown(), std::chrono::milliseconds(2700));
    time.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(home.countdown(), std::chrono::seconds(2));
    time.advance(std::chrono::milliseconds(999));
    EXPECT_EQ(home.countdown(), std::chrono::seconds(2));
    time.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(home.countdown(), std::chrono::seconds(1));
    time.advance(std::chrono::seconds(2));
    EXPECT_EQ(home.nextName(), "Maghrib");
    // Each tick arms one successor, so a single timer is waiting however many ticks have run.
    EXPECT_EQ(time.pendingTimers(), 1);
}

TEST_F(HomeModelTest, AfterMidnightTheClockLoadsTheNewDay)
{
    at(today(), {23, 59, 30});
    HomeViewModel &home = start();
    // Read before the clock moves: 40 seconds after 23:59:30 it is 00:00:10 on the next day.
    const QDate yesterday = today();
    time.advance(std::chrono::seconds(40));
    // Lets work queued by the midnight tick run before the days are read.
    QCoreApplication::processEvents();
    ASSERT_FALSE(home.days().isEmpty());
    EXPECT_EQ(home.days().first().date, yesterday.addDays(1));
    EXPECT_EQ(home.days().first().slots_.first().adhanTime, QDateTime(yesterday.addDays(1), QTime(5, 0)));
}

TEST_F(HomeModelTest, TheLatestLoadWinsWhenTwoOverlap)
{
    // Requests for London are held back, so the first load stops at its first fetch while the
    // later one for Paris runs to its end.
    holdCity = "London";
    HomeViewModel &home = create();
    spawnGuarded("test load", home.load());
    ASSERT_EQ(held.size(), 1u);
    preferences->setString("user_city", "Paris");
    preferences->setString("user_country", "France");
    runTask(home.load());
    // The older London load only gets its answer now, after the newer one has finished, and must
    // not replace the city or the days. Fajr at 05:10 belongs to Paris; the default times have
    // 05:00.
    releaseHeld();
    EXPECT_EQ(home.city(), "Paris");
    ASSERT_EQ(home.days().size(), 9);
    EXPECT_EQ(home.days().first().slots_.first().adhanTime, QDateTime(today(), QTime(5, 10)));
    EXPECT_FALSE(home.isLoading());
}

TEST_F(HomeModelTest, TodaysTogglesAndTheirTexts)
{
    const QDate friday(2025, 3, 14);
    at(friday, {12, 40});
    HomeViewModel &home = start();
    // Snapshots from before the toggles: a mark for today may change today's entry in the daily
    // counts, and the 30-day counts per prayer must stay as they were.
    const QMap<QString, int> countsBefore = home.dailyCounts();
    const QMap<QString, int> prayersBefore = home.prayerCounts30();

    EXPECT_EQ(toggle(1), (MarkResult{true, "Jummah marked as completed!", false}));
    EXPECT_TRUE(home.days().first().slots_[1].done);
    EXPECT_EQ(home.currentStreak(), runTask(streaks->getPrayerStreak()).currentStreak);
    QMap<QString, int> expected = countsBefore;
    expected[HomeViewModel::dayKey(friday)] = 1;
    EXPECT_EQ(home.dailyCounts(), expected);
    EXPECT_EQ(home.prayerCounts30(), prayersBefore);

    // Isha is at 19:35 and the clock says 12:40, so outside strict mode the mark is accepted with
    // a text of its own, and a second tap takes it back.
    EXPECT_EQ(toggle(4), (MarkResult{true, "Isha marked (outside window)", true}));
    EXPECT_EQ(toggle(4), (MarkResult{true, "Isha marked as incomplete", true}));
    EXPECT_FALSE(home.days().first().slots_[4].done);

    setStrictness("strict");
    EXPECT_EQ(toggle(4), (MarkResult{false, "Prayer time has not arrived yet", false}));
    EXPECT_FALSE(home.days().first().slots_[4].done);
    // The slots run from 0 to 4, so an index beyond them is refused by the result.
    EXPECT_EQ(toggle(7).success, false);
}

TEST_F(HomeModelTest, PastDaysAreThoseWithAHistoryRecord)
{
    // A record without any marks still makes its day appear, while days without a record are left
    // out. The day nine back is too old for the list. Oldest comes first, so index 0 is six days
    // ago, 1 two days ago and 2 yesterday.
    setDay(today().addDays(-6), marks({"Fajr"}));
    setDay(today().addDays(-2), marks({}));
    setDay(today().addDays(-1), marks({}));
    setDay(today().addDays(-9), marks({}));
    womanTrackingCycle();
    addRestPeriod(today().addDays(-2), today().addDays(-2));
    HomeViewModel &home = start();
    EXPECT_EQ(dates(home.pastDays()), (QList<QDate>{today().addDays(-6), today().addDays(-2), today().addDays(-1)}));
    EXPECT_TRUE(home.pastDays()[0].slots_[0].done);
    // Index 1 is the rest day, and index 3 lies past the three entries; both answer false.
    EXPECT_TRUE(home.isPastMarkable(0));
    EXPECT_FALSE(home.isPastMarkable(1));
    EXPECT_FALSE(home.isPastMarkable(3));

    EXPECT_EQ(togglePast(0, 0), (MarkResult{true, "Fajr unmarked", true}));
    EXPECT_FALSE(home.pastDays()[0].slots_[0].done);
    EXPECT_EQ(togglePast(2, 3), (MarkResult{true, "Maghrib marked retroactively", true}));
    EXPECT_TRUE(home.pastDays()[2].slots_[3].done);
    EXPECT_EQ(home.dailyCounts().value(HomeViewModel::dayKey(today().addDays(-1))), 1);
    EXPECT_EQ(togglePast(1, 0), (MarkResult{false, "Prayers cannot be marked during menstrual cycle period", false}));

    setStrictness("strict");
    EXPECT_EQ(togglePast(2, 0), (MarkResult{false, "Cannot mark prayers retroactively in strict mode", false}));
}

TEST_F(HomeModelTest, ARestDayRefusesTodaysMarkAndTurningTrackingOffClearsRestDays)
{
    womanTrackingCycle();
    addRestPeriod(today().addDays(-3), today());
    HomeViewModel &home = start();
    EXPECT_TRUE(home.inCycleToday());
    // Both ends of the period count: three days ago up to today makes four keys.
    EXPECT_EQ(home.cycleDayKeys().size(), 4);
    EXPECT_EQ(toggle(0), (MarkResult{false, "Prayers cannot be marked during menstrual cycle period", false}));

    womanTrackingCycle(false);
    // The stored rest period is still there; with tracking off, the new load no longer takes it
    // into account.
    runTask(home.load());
    EXPECT_FALSE(home.inCycleToday());
    EXPECT_TRUE(home.cycleDayKeys().isEmpty());
}
