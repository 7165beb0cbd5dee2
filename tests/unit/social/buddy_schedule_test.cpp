/*
 * Checks how BuddyRepository sends prayer windows and completion marks to the buddy_prayer_status
 * table. The fixture replaces the source of prayer times with a fixed table, which the repository
 * turns into one row per prayer and day, each with the end of its window. One group of tests
 * covers the schedule sync and its once-a-day throttle, the other covers single marks, including
 * those kept in the local store while the backend cannot be reached. Both start from a signed-in
 * user with one buddy, because without a buddy nothing is sent.
 */
#include <gtest/gtest.h>

#include "data/repositories/prayer_window_repository.h"
#include "social_test_support.h"

namespace {

// Days of prayer times from a table: every day the same times unless the
// test removes a day or overrides one of its times.
class ScheduleTest : public SocialBackendTest {
protected:
    // The base fixture is set up first, since seeding and signing in build on it. The repository
    // already exists by then; it was made together with the fixture's members.
    void SetUp() override
    {
        SocialBackendTest::SetUp();
        social.seedLink(kA, kB, QStringLiteral("2026-03-05T23:30:00.000Z"));
        signIn(kA);
    }

    BuddySources scheduleSources()
    {
        BuddySources s = sources();
        // The task takes its arguments by value, so they live in the coroutine's own frame. An
        // exception thrown in here reaches the repository when it awaits the task, just as a
        // failed download would.
        s.fetchDay = [this](QString, QString, QDate day) -> QCoro::Task<PrayerDayMap> {
            ++fetches;
            if (missing.contains(day))
                throw std::runtime_error("offline");
            const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
            PrayerDayMap map;
            map.insert(QStringLiteral("date"), date);
            // An override is looked up by date and key joined, such as "2026-06-20isha", and holds
            // a full date and time, so a prayer can be moved to another date. Otherwise the
            // table's time is put on the asked day.
            for (const auto &[key, time] : kTimes)
                map.insert(key, overrides.value(date + key, date + QStringLiteral("T") + time));
            co_return map;
        };
        // The callback receives Maghrib first, but the calculation takes Fajr first, so the two
        // are swapped on the way.
        s.islamicMidnight = [this](QDateTime maghrib, QDateTime fajr) {
            return windows.calculateIslamicMidnight({fajr, maghrib});
        };
        return s;
    }

    QJsonArray statusRows() { return fixture.rows(QStringLiteral("buddy_prayer_status")); }
    // Counts requests to the table's address, not rows; a single request can carry many rows.
    int statusRequests() { return fixture.requestsTo(QStringLiteral("/rest/v1/buddy_prayer_status")).size(); }
    // Returns the names in the order of the stored rows, so comparisons with kFive check the order
    // too.
    QStringList prayersOn(const QString &date)
    {
        QStringList names;
        for (const QJsonValue &row : statusRows()) {
            if (row[QStringLiteral("prayer_date")].toString() == date)
                names << row[QStringLiteral("prayer_name")].toString();
        }
        return names;
    }
    QJsonObject row(const QString &date, const QString &prayer)
    {
        for (const QJsonValue &value : statusRows()) {
            if (value[QStringLiteral("prayer_date")].toString() == date
                && value[QStringLiteral("prayer_name")].toString() == prayer)
                return value.toObject();
        }
        return {};
    }
    // Days are counted from 20 June 2026, the fixture's today; negative offsets give earlier days.
    static QString day(int offset) { return QDate(2026, 6, 20).addDays(offset).toString(QStringLiteral("yyyy-MM-dd")); }
    static QString utc(const QDateTime &local) { return BackendClient::timestamp(local.toUTC()); }

    const QList<std::pair<QString, QString>> kTimes{
        {QStringLiteral("fajr"), QStringLiteral("04:00")},  {QStringLiteral("sunrise"), QStringLiteral("05:30")},
        {QStringLiteral("dhuhr"), QStringLiteral("12:15")}, {QStringLiteral("asr"), QStringLiteral("15:30")},
        {QStringLiteral("maghrib"), QStringLiteral("18:45")}, {QStringLiteral("isha"), QStringLiteral("20:00")},
    };
    const QStringList kFive{QStringLiteral("Fajr"), QStringLiteral("Dhuhr"), QStringLiteral("Asr"),
                            QStringLiteral("Maghrib"), QStringLiteral("Isha")};
    QSet<QDate> missing;
    QHash<QString, QString> overrides;
    int fetches = 0;
    // The repository's callbacks use this object and the members above, so it is declared before
    // the repository and destroyed after it.
    PrayerWindowRepository windows{prefs.store.get(), time};
    BuddyRepository repository{scheduleSources()};
};

} // namespace

TEST_F(ScheduleTest, NobodyToNudgeSendsNothing)
{
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn);
        // Removes the link made in SetUp, so the signed-in round fails for want of a buddy and not
        // of a session.
        fixture.clearRows(QStringLiteral("buddy_links"));
        signedIn ? signIn(kA) : signOut();
        runTask(repository.syncPrayerSchedule());
        runTask(repository.syncPrayerStatus(QStringLiteral("Asr"), time.now(), time.now().addSecs(3600), time.now()));
        EXPECT_EQ(statusRequests(), 0);
        // Neither the throttle nor a kept status may be left behind. A throttle set here would
        // hold back the schedule for a buddy who joins later the same day.
        EXPECT_FALSE(prefs.store->containsKey(QString::fromLatin1(BuddyRepository::kThrottleKey)));
        EXPECT_TRUE(prefs.store->keys().filter(QStringLiteral("buddy_status_unsent_")).isEmpty());
    }
}

TEST_F(ScheduleTest, AfterAsrTodayKeepsItsOpenWindowsAndThirteenFullDaysFollow)
{
    runTask(repository.syncPrayerSchedule());
    // Fajr and Dhuhr are left out because their windows had closed by the fixture's current time;
    // Dhuhr's ended when Asr began at 15:30.
    EXPECT_EQ(prayersOn(day(0)), (QStringList{QStringLiteral("Asr"), QStringLiteral("Maghrib"), QStringLiteral("Isha")}));
    for (int i = 1; i <= 13; ++i)
        EXPECT_EQ(prayersOn(day(i)), kFive) << i;
    EXPECT_EQ(statusRows().size(), 3 + 13 * 5);
    // Day 14 is fetched only for its Fajr, which day 13's Isha needs for its end; it gets no rows
    // itself.
    EXPECT_TRUE(prayersOn(day(14)).isEmpty());

    const QJsonObject fajr = row(day(1), QStringLiteral("Fajr"));
    // Fajr ends at sunrise, 05:30 local time, and the stored value is the same moment in UTC.
    EXPECT_EQ(fajr[QStringLiteral("window_end_at")].toString(), utc(QDateTime(QDate(2026, 6, 21), QTime(5, 30))));
    // A row without a mark may lack completed_at or hold null; both count as not completed.
    EXPECT_FALSE(fajr.contains(QStringLiteral("completed_at")) && !fajr[QStringLiteral("completed_at")].isNull());
    // Isha ends halfway between Maghrib and the next Fajr.
    EXPECT_EQ(row(day(0), QStringLiteral("Isha"))[QStringLiteral("window_end_at")].toString(),
              utc(QDateTime(QDate(2026, 6, 20), QTime(23, 22, 30))));
    // The throttle value joins user, date and city.
    EXPECT_EQ(prefs.store->getString(QString::fromLatin1(BuddyRepository::kThrottleKey)),
              QStringLiteral("user-a|2026-06-20|Colombo"));
}

TEST_F(ScheduleTest, AMissingDayCostsItsRowsAndItsEvesIsha)
{
    struct Case {
        // With day 14 missing, no sent day is empty, hence -1, but day 13 loses its Isha. With day
        // 7 missing, that day has no rows and day 6 loses its Isha, which has no next Fajr to be
        // measured against.
        int missingDay;
        int emptyDay;
        int dayWithoutIsha;
    };
    for (const Case &c : {Case{14, -1, 13}, Case{7, 7, 6}}) {
        SCOPED_TRACE(c.missingDay);
        // Both rounds run on the same day: old rows would hide a gap, and the throttle from the
        // first round would stop the second sync.
        fixture.clearRows(QStringLiteral("buddy_prayer_status"));
        runTask(repository.clearScheduleSyncThrottle());
        missing = {QDate(2026, 6, 20).addDays(c.missingDay)};
        runTask(repository.syncPrayerSchedule());
        if (c.emptyDay >= 0) {
            EXPECT_TRUE(prayersOn(day(c.emptyDay)).isEmpty());
        }
        EXPECT_EQ(prayersOn(day(c.dayWithoutIsha)), kFive.mid(0, 4));
        // The day before the shortened one is complete, so the loss does not spread further back.
        EXPECT_EQ(prayersOn(day(c.dayWithoutIsha - 1)), kFive);
    }
}

TEST_F(ScheduleTest, TodaysRowsAreOnlyCreatedAndLaterRowsKeepTheirMark)
{
    const QString mark = QStringLiteral("2026-06-20T15:40:00.000Z");
    // "old" is no time the sync could produce, so it shows whether a row's window end was
    // rewritten. One row lies today and one on a later day, as the sync treats them differently.
    fixture.seed(QStringLiteral("buddy_prayer_status"),
                 {QJsonObject{{"user_id", kA}, {"prayer_date", day(0)}, {"prayer_name", "Asr"},
                              {"window_end_at", "old"}, {"completed_at", mark}},
                  QJsonObject{{"user_id", kA}, {"prayer_date", day(2)}, {"prayer_name", "Dhuhr"},
                              {"window_end_at", "old"}, {"completed_at", mark}}});
    runTask(repository.syncPrayerSchedule());
    EXPECT_EQ(row(day(0), QStringLiteral("Asr"))[QStringLiteral("window_end_at")].toString(), QStringLiteral("old"));
    EXPECT_EQ(row(day(0), QStringLiteral("Asr"))[QStringLiteral("completed_at")].toString(), mark);
    // The later row gets its new end, the start of Asr at 15:30, and still keeps its completion
    // mark.
    EXPECT_EQ(row(day(2), QStringLiteral("Dhuhr"))[QStringLiteral("window_end_at")].toString(),
              utc(QDateTime(QDate(2026, 6, 22), QTime(15, 30))));
    EXPECT_EQ(row(day(2), QStringLiteral("Dhuhr"))[QStringLiteral("completed_at")].toString(), mark);
}

TEST_F(ScheduleTest, OncePerDayUntilTheThrottleIsCleared)
{
    runTask(repository.syncPrayerSchedule());
    const int requests = statusRequests();
    fetches = 0;
    runTask(repository.syncPrayerSchedule());
    EXPECT_EQ(fetches, 0);
    EXPECT_EQ(statusRequests(), requests);

    runTask(repository.clearScheduleSyncThrottle());
    runTask(repository.syncPrayerSchedule());
    // Fifteen fetches are days 0 to 14: fourteen days with rows and one more for the last Isha.
    EXPECT_EQ(fetches, 15);
    EXPECT_EQ(statusRequests(), requests + 2);
}

TEST_F(ScheduleTest, NothingFetchableLeavesTheThrottleOpen)
{
    // Covers the whole range that a sync fetches, so not even one row can be built.
    for (int i = 0; i <= 14; ++i)
        missing.insert(QDate(2026, 6, 20).addDays(i));
    runTask(repository.syncPrayerSchedule());
    EXPECT_EQ(statusRequests(), 0);
    EXPECT_FALSE(prefs.store->containsKey(QString::fromLatin1(BuddyRepository::kThrottleKey)));

    // Back online later that day: the schedule goes out.
    missing.clear();
    runTask(repository.syncPrayerSchedule());
    EXPECT_EQ(statusRows().size(), 3 + 13 * 5);
}

TEST_F(ScheduleTest, AnIshaAfterMidnightStaysOnItsOwnDay)
{
    // At 00:15 this Isha begins after the halfway point of 23:22:30, yet its row must still be
    // made, under the day it belongs to.
    overrides.insert(day(0) + QStringLiteral("isha"), QStringLiteral("2026-06-21T00:15"));
    runTask(repository.syncPrayerSchedule());
    const QJsonObject maghrib = row(day(0), QStringLiteral("Maghrib"));
    EXPECT_EQ(maghrib[QStringLiteral("window_end_at")].toString(), utc(QDateTime(QDate(2026, 6, 21), QTime(0, 15))));
    // Comparing the strings compares the times, because both are UTC timestamps in the same format
    // with the largest unit first.
    EXPECT_GT(maghrib[QStringLiteral("window_end_at")].toString(), utc(QDateTime(QDate(2026, 6, 20), QTime(18, 45))));
    EXPECT_FALSE(row(day(0), QStringLiteral("Isha")).isEmpty());
    // The next day holds a single Isha, its own; the late one was not filed there.
    EXPECT_TRUE(prayersOn(day(1)).count(QStringLiteral("Isha")) == 1);
}

TEST_F(ScheduleTest, MarkingAndUnmarkingWriteTheCompletion)
{
    const QDateTime end(QDate(2026, 6, 20), QTime(18, 45));
    runTask(repository.syncPrayerStatus(QStringLiteral("Asr"), time.now(), end, time.now()));
    EXPECT_EQ(row(day(0), QStringLiteral("Asr"))[QStringLiteral("completed_at")].toString(), utc(time.now()));
    EXPECT_EQ(row(day(0), QStringLiteral("Asr"))[QStringLiteral("window_end_at")].toString(), utc(end));
    // Without a completion time the mark is taken back: the same row is updated to null, not
    // deleted or doubled.
    runTask(repository.syncPrayerStatus(QStringLiteral("Asr"), time.now(), end, std::nullopt));
    EXPECT_TRUE(row(day(0), QStringLiteral("Asr"))[QStringLiteral("completed_at")].isNull());
    EXPECT_EQ(statusRows().size(), 1);
    EXPECT_TRUE(prefs.store->keys().filter(QStringLiteral("buddy_status_unsent_")).isEmpty());
}

TEST_F(ScheduleTest, AStatusThatCannotBeSentIsKeptUntilAResume)
{
    const QDateTime end(QDate(2026, 6, 20), QTime(18, 45));
    fixture.setUnreachable(true);
    runTask(repository.syncPrayerStatus(QStringLiteral("Fajr"), time.now(), end, time.now()));
    // A later change of the same prayer replaces the kept one; another prayer joins it.
    runTask(repository.syncPrayerStatus(QStringLiteral("Fajr"), time.now(), end, std::nullopt));
    runTask(repository.syncPrayerStatus(QStringLiteral("Dhuhr"), time.now(), end, time.now()));
    EXPECT_TRUE(statusRows().isEmpty());
    // Kept statuses are grouped under one key per prayer date, so Fajr and Dhuhr share a single
    // entry.
    EXPECT_EQ(prefs.store->keys().filter(QStringLiteral("buddy_status_unsent_")),
              QStringList{QStringLiteral("buddy_status_unsent_2026-06-20")});

    fixture.setUnreachable(false);
    fixture.clearRequests();
    runTask(repository.resendKeptStatus());
    // Both prayers travel in one request. Fajr arrives with null, the later of its two changes.
    EXPECT_EQ(statusRequests(), 1);
    EXPECT_EQ(statusRows().size(), 2);
    EXPECT_TRUE(row(day(0), QStringLiteral("Fajr"))[QStringLiteral("completed_at")].isNull());
    EXPECT_EQ(row(day(0), QStringLiteral("Dhuhr"))[QStringLiteral("completed_at")].toString(), utc(time.now()));
    EXPECT_TRUE(prefs.store->keys().filter(QStringLiteral("buddy_status_unsent_")).isEmpty());
    // The entry was removed once it had been sent, so another resend has nothing to do and the
    // count stays at 1.
    runTask(repository.resendKeptStatus());
    EXPECT_EQ(statusRequests(), 1);
}

TEST_F(ScheduleTest, AKeptStatusOlderThanAWeekIsDropped)
{
    fixture.setUnreachable(true);
    // The two ages stand on either side of the limit: a status seven days old is still sent, one
    // of eight days is not.
    const QDateTime eightDaysAgo = time.now().addDays(-8);
    const QDateTime sevenDaysAgo = time.now().addDays(-7);
    runTask(repository.syncPrayerStatus(QStringLiteral("Isha"), eightDaysAgo, eightDaysAgo, eightDaysAgo));
    runTask(repository.syncPrayerStatus(QStringLiteral("Isha"), sevenDaysAgo, sevenDaysAgo, sevenDaysAgo));
    fixture.setUnreachable(false);
    runTask(repository.resendKeptStatus());
    EXPECT_EQ(prayersOn(day(-8)), QStringList());
    EXPECT_EQ(prayersOn(day(-7)), QStringList{QStringLiteral("Isha")});
    // The dropped status leaves the store as well as the sent one, so it is not tried again.
    EXPECT_TRUE(prefs.store->keys().filter(QStringLiteral("buddy_status_unsent_")).isEmpty());
}
