/*
 * Checks how prayer marks left in the widget's storage are brought into the application's streak
 * record. A test writes storage keys, runs a monitor's checkPendingSync, and then looks at the
 * calls the monitor made and at the stored record. Two kinds of input are covered: a single tick,
 * with a prayer name and a stamp, and the per-prayer flags, which count together with their day
 * and the age of the record they were made from. The recording sync service passes each mark to
 * the same streak repository the monitor reads, so a second check sees the result of the first.
 */
#include "tracking_fixture.h"

#include "../theme/recording_crash_backend.h"
#include "data/services/widgets/prayer_sync_monitor_service.h"
#include "data/services/widgets/prayer_widget_sync_service.h"
#include "data/services/widgets/widget_storage.h"
#include "fake_widget_storage.h"

namespace {

// Applies a widget's mark as the widget code does, through the streak
// repository, and records it.
class RecordingWidgetSync : public PrayerWidgetSyncService {
public:
    explicit RecordingWidgetSync(std::shared_ptr<StreakRepository> streaks) : m_streaks(std::move(streaks)) {}
    QCoro::Task<> syncToWidget() override
    {
        // Pushes are only counted, so a test can tell that the widget was to be refreshed without
        // a widget being there.
        ++pushes;
        co_return;
    }
    QCoro::Task<> syncPrayerCompletionFromWidget(QString prayer, bool completed) override
    {
        // Recorded before the repository is called, so a call shows up here even if the change
        // itself then fails. The prayer name is taken by value and so stays valid while the
        // coroutine is suspended.
        applied << prayer + (completed ? "=true" : "=false");
        QCoro::Task<> change =
            completed ? m_streaks->markPrayerCompleted(prayer) : m_streaks->unmarkPrayerCompleted(prayer);
        co_await std::move(change);
    }
    QStringList applied;
    int pushes = 0;

private:
    std::shared_ptr<StreakRepository> m_streaks;
};

} // namespace

// Adds a fake widget storage and the recording sync service to the tracking fixture. Both are
// shared with each monitor a test makes, so they keep their contents when a monitor is replaced.
class WidgetImportTest : public TrackingTest {
protected:
    void SetUp() override
    {
        // The base goes first because the recorder below is given streaks, which belongs to the
        // base fixture.
        TrackingTest::SetUp();
        storage = std::make_shared<FakeWidgetStorage>();
        sync = std::make_shared<RecordingWidgetSync>(streaks);
    }
    // Each call gives a monitor with no memory of earlier checks, over the same storage, record
    // and clock. The tests use a second one to stand for a restarted process.
    PrayerSyncMonitorService monitor() { return PrayerSyncMonitorService(storage, sync, streaks, time); }
    // Leaves what a tap on the widget leaves: the three keys of the tick and the prayer's own
    // flag, for Asr prayer_asr_completed. It sets neither prayer_marks_date nor
    // prayer_marks_as_of, so a test that wants the flags compared adds those itself.
    void tick(const QString &prayer, bool completed, const QString &stamp)
    {
        storage->values.insert("last_prayer_sync", prayer);
        storage->values.insert("last_prayer_completed", completed);
        storage->values.insert("last_sync_timestamp", stamp);
        storage->values.insert("prayer_" + prayer.toLower() + "_completed", completed);
    }

    std::shared_ptr<FakeWidgetStorage> storage;
    std::shared_ptr<RecordingWidgetSync> sync;
};

TEST_F(WidgetImportTest, ATickIsAppliedOncePerProcess)
{
    storage->failWrites = true; // so the tick stays in the storage
    tick("Asr", true, "1741788000");
    PrayerSyncMonitorService running = monitor();
    // The same tick is still in the storage at the second check, so it is the monitor's own memory
    // that keeps it from being applied twice.
    runTask(running.checkPendingSync());
    runTask(running.checkPendingSync());
    EXPECT_EQ(sync->applied, QStringList{"Asr=true"}); // the comparison found nothing more to do

    runTask(streaks->unmarkPrayerCompleted("Asr"));
    // The new monitor has not seen this stamp and applies it again, which undoes the unmarking
    // above. The memory of handled ticks thus ends with the monitor, and clearing the storage is
    // what normally prevents a repeat.
    PrayerSyncMonitorService restarted = monitor();
    runTask(restarted.checkPendingSync());
    EXPECT_EQ(sync->applied, (QStringList{"Asr=true", "Asr=true"}));
    EXPECT_EQ(storedRecord()->todayPrayers, marks({"Asr"}));
}

TEST_F(WidgetImportTest, AClearedOrStamplessTickIsLeftAlone)
{
    tick("Maghrib", true, "1741788000");
    PrayerSyncMonitorService running = monitor();
    runTask(running.checkPendingSync());
    // Once applied, the tick is emptied in the storage, name, stamp and value alike.
    EXPECT_EQ(storage->values.value("last_prayer_sync"), QString());
    EXPECT_EQ(storage->values.value("last_sync_timestamp"), QString());
    EXPECT_EQ(storage->values.value("last_prayer_completed"), false);

    tick("Isha", true, "");
    // The flag is set back to false so that it agrees with the record, which leaves the stampless
    // tick as the one thing asking for Isha.
    storage->values.insert("prayer_isha_completed", false);
    runTask(running.checkPendingSync());
    EXPECT_EQ(sync->applied, QStringList{"Maghrib=true"});
    // A tick without a stamp is neither applied nor cleared.
    EXPECT_EQ(storage->values.value("last_prayer_sync"), "Isha");
}

TEST_F(WidgetImportTest, MismatchesMarkAndUnmark)
{
    runTask(streaks->markPrayerCompleted("Fajr"));
    runTask(streaks->markPrayerCompleted("Asr"));
    storage->values.insert("prayer_fajr_completed", true);
    storage->values.insert("prayer_dhuhr_completed", true);
    // The flags are given today's date and the age of the record as it stands, so they count as
    // current. With that, a missing flag means unmarked: Asr is in the record but has no flag and
    // is unmarked, Dhuhr is marked, and Fajr agrees on both sides.
    storage->values.insert("prayer_marks_date", dayKey(today()));
    storage->values.insert("prayer_marks_as_of", storedRecord()->lastPrayerDate.toMSecsSinceEpoch());
    BreadcrumbCapture crumbs;
    PrayerSyncMonitorService running = monitor();
    runTask(running.checkPendingSync());
    EXPECT_EQ(sync->applied, (QStringList{"Dhuhr=true", "Asr=false"}));
    EXPECT_EQ(storedRecord()->todayPrayers, marks({"Fajr", "Dhuhr"}));
    EXPECT_TRUE(crumbs.breadcrumbs().contains("📱 Sync mismatch for Dhuhr: native=true, app=false"));
}

TEST_F(WidgetImportTest, FlagsOfARecordOlderThanTheLastMarkUndoNothing)
{
    // A background refresh reads the record, the user then marks (or
    // unmarks) a prayer, and the refresh's flags reach the widget last.
    const struct {
        const char *name;
        bool markedBefore;
    } cases[] = {{"a mark after the refresh read", false}, {"an unmark after the refresh read", true}};
    // The cases share one record. The first ends with Fajr unmarked again, and the second starts
    // by marking it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.markedBefore)
            runTask(streaks->markPrayerCompleted("Fajr"));
        // Taken before the change below, this is the age the late flags will claim.
        const qint64 refreshRead = runTask(streaks->getPrayerStreak()).lastPrayerDate.toMSecsSinceEpoch();
        time.advance(std::chrono::seconds(30));
        runTask(c.markedBefore ? streaks->unmarkPrayerCompleted("Fajr") : streaks->markPrayerCompleted("Fajr"));
        // The flag holds the state from before the user's change. In the first case it says false
        // while the record already says true, and importing it would undo the mark.
        storage->values.insert("prayer_fajr_completed", c.markedBefore);
        storage->values.insert("prayer_marks_date", dayKey(today()));
        storage->values.insert("prayer_marks_as_of", refreshRead);
        sync->applied.clear();

        PrayerSyncMonitorService running = monitor();
        runTask(running.checkPendingSync());
        EXPECT_TRUE(sync->applied.isEmpty()) << sync->applied.join(", ").toStdString();
        EXPECT_EQ(storedRecord()->todayPrayers.value("Fajr", false), !c.markedBefore);
        // The widget is the side that is out of date, so it is sent the marks once instead of
        // being obeyed.
        EXPECT_EQ(sync->pushes, 1) << "the widget is shown the application's marks";

        // Flags of the record as it now is are the widget's word again.
        storage->values.insert("prayer_marks_as_of", storedRecord()->lastPrayerDate.toMSecsSinceEpoch());
        runTask(running.checkPendingSync());
        EXPECT_EQ(sync->applied, QStringList{QStringLiteral("Fajr=") + (c.markedBefore ? "true" : "false")});
        // The count is reset for the next case, and the clock moved on so that its changes are
        // later than those of this one.
        sync->pushes = 0;
        time.advance(std::chrono::seconds(30));
    }
}

TEST_F(WidgetImportTest, FlagsOfUnknownAgeAreNotImported)
{
    runTask(streaks->markPrayerCompleted("Fajr"));
    storage->values.insert("prayer_marks_date", dayKey(today()));
    // No stamp, digits held as text, and a boolean: none of these is a usable age. Fajr has no
    // flag, so a comparison that went ahead would show up as "Fajr=false".
    for (const QVariant &stamp : {QVariant(), QVariant(QStringLiteral("1741788000000")), QVariant(true)}) {
        SCOPED_TRACE(stamp.toString().toStdString());
        storage->values.insert("prayer_marks_as_of", stamp);
        PrayerSyncMonitorService running = monitor();
        runTask(running.checkPendingSync());
        EXPECT_TRUE(sync->applied.isEmpty());
        EXPECT_EQ(storedRecord()->todayPrayers, marks({"Fajr"}));
    }
}

TEST_F(WidgetImportTest, WithoutAWidgetBridgeNothingChanges)
{
    runTask(streaks->markPrayerCompleted("Fajr"));
    BreadcrumbCapture crumbs;
    PrayerSyncMonitorService windows(std::make_shared<UnavailableWidgetStorage>(), sync, streaks);
    runTask(windows.checkPendingSync());
    EXPECT_TRUE(sync->applied.isEmpty());
    EXPECT_EQ(storedRecord()->todayPrayers, marks({"Fajr"}));
    // The tick and the flags are checked separately: the failure of the first is reported and does
    // not keep the second from being tried, hence one message from each.
    EXPECT_EQ(crumbs.breadcrumbs().filter("❌ Error checking for prayer sync: ").size(), 1);
    EXPECT_EQ(crumbs.breadcrumbs().filter("❌ Error syncing prayer marks from the widget: ").size(), 1);
}

TEST_F(WidgetImportTest, OnlyABooleanTrueIsAMark)
{
    // What the widget's own code might leave: texts and numbers are no marks.
    for (const QVariant &stored : {QVariant(QStringLiteral("yes")), QVariant(QStringLiteral("true")), QVariant(1)}) {
        SCOPED_TRACE(stored.toString().toStdString());
        // The same value is tried both as Maghrib's flag and as the completed value of an Isha
        // tick.
        storage->values.insert("prayer_marks_date", dayKey(today()));
        storage->values.insert("prayer_maghrib_completed", stored);
        storage->values.insert("last_prayer_sync", "Isha");
        storage->values.insert("last_prayer_completed", stored);
        storage->values.insert("last_sync_timestamp", "1741788000");
        PrayerSyncMonitorService running = monitor();
        runTask(running.checkPendingSync());
        // There may be no stored record at all, and an empty streak then stands in for it.
        EXPECT_EQ(storedRecord().value_or(PrayerStreak()).todayPrayers.value("Maghrib", false), false);
        EXPECT_EQ(storedRecord().value_or(PrayerStreak()).todayPrayers.value("Isha", false), false);
        // The checks rule out a mark being set and do not demand an empty list, so a call that
        // unmarks a prayer would be accepted.
        EXPECT_FALSE(sync->applied.contains("Maghrib=true"));
        EXPECT_FALSE(sync->applied.contains("Isha=true"));
    }
    // The counterpart: a boolean true, with the day set in the loop and a numeric age, is
    // imported.
    storage->values.insert("prayer_maghrib_completed", true);
    storage->values.insert("prayer_marks_as_of", QDateTime::currentMSecsSinceEpoch());
    PrayerSyncMonitorService running = monitor();
    runTask(running.checkPendingSync());
    EXPECT_TRUE(sync->applied.contains("Maghrib=true"));
}
