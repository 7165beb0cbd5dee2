/*
 * Runs the iqamah repository against a real box store in a temporary folder. Settings are saved
 * through the repository or put in the box as raw maps, then read back as a configuration, as
 * iqamah times or as scheduled reminders. The scheduler given to the repository only appends to a
 * list, and can be told to throw. The repository's tasks go through runTask, so the checks after
 * it see the finished state.
 */
#include <gtest/gtest.h>

#include "qt_printers.h"

#include <stdexcept>

#include "data/repositories/iqamah_repository.h"
#include "iqamah_test_support.h"
#include "task_wait.h"

namespace {

struct Scheduled {
    QDateTime iqamahTime;
    QString displayName;
    QString prayer;
    friend bool operator==(const Scheduled &, const Scheduled &) = default;
};

class IqamahRepositoryTest : public testing::Test {
protected:
    // Must stay above the repository: members are built in order and destroyed in reverse, so the
    // shared store is there before the repository and goes after it.
    IqamahBoxes boxes;
    AnalyticsCapture analytics;
    QList<Scheduled> scheduled;
    // Fails on the prayer of that name, to show that a failure ends the run.
    QString failOn;
    // The callback reads failOn and appends to scheduled through this, so both are declared before
    // the repository that holds it.
    IqamahRepository repository{std::make_shared<IqamahLocalStorage>(),
                                [this](QDateTime time, QString display, QString prayer) -> QCoro::Task<> {
                                    // Thrown inside a coroutine, the exception is kept in the task
                                    // and comes out where the task is awaited.
                                    if (prayer == failOn)
                                        throw std::runtime_error("exact alarms denied");
                                    scheduled.append({time, display, prayer});
                                    co_return;
                                }};

    // Starts from the defaults and not from the stored record, so a switch left out of the changes
    // falls back to its default. That is why a second save has to repeat enabled = true.
    void save(const IqamahConfig::Changes &changes)
    {
        runTask(repository.saveConfig(IqamahConfig::defaults().copyWith(changes)));
    }
};

// Changes one entry in a full copy of the default offsets, so the other prayers keep their
// minutes.
IqamahConfig withOffset(const QString &prayer, int minutes)
{
    IqamahConfig::Offsets offsets = IqamahConfig::defaultOffsets();
    offsets[prayer] = minutes;
    return IqamahConfig::defaults().copyWith({.offsets = offsets});
}

// 5 March 2026 is a Thursday and 6 March a Friday. Both Dhuhrs are at 12:15, so only the weekday
// can explain a different name.
const QDateTime kThursdayDhuhr(QDate(2026, 3, 5), QTime(12, 15));
const QDateTime kFridayFajr(QDate(2026, 3, 6), QTime(4, 50));
const QDateTime kFridayDhuhr(QDate(2026, 3, 6), QTime(12, 15));
const QDateTime kFridayMaghrib(QDate(2026, 3, 6), QTime(18, 20));

} // namespace

TEST_F(IqamahRepositoryTest, IqamahTimesFollowTheSwitchesAndOffsets)
{
    // Nothing is stored yet, and the defaults have the main switch off, so no prayer gets a time.
    EXPECT_EQ(repository.getConfig(), IqamahConfig::defaults());
    for (const QString &prayer : IqamahConfig::prayers())
        EXPECT_EQ(repository.getIqamahTime(prayer, kFridayFajr), std::nullopt) << prayer.toStdString();

    save({.enabled = true});
    // Fajr's default offset is 20 minutes: 04:50 becomes 05:10.
    EXPECT_EQ(repository.getIqamahTime("Fajr", kFridayFajr), kFridayFajr.addSecs(20 * 60));
    EXPECT_EQ(repository.getIqamahTime("Maghrib", kFridayMaghrib), kFridayMaghrib.addSecs(5 * 60));
    EXPECT_EQ(repository.getIqamahTime("Sunrise", kFridayFajr), std::nullopt);
    EXPECT_EQ(analytics.names(), QStringList{"iqamah_configured"});
    // The event carries the main switch alone, without offsets or prayer switches.
    EXPECT_EQ(analytics.lastParameters(), (QVariantMap{{"enabled", true}}));

    IqamahConfig::Switches switches = repository.getConfig().prayerEnabled();
    switches["Asr"] = false;
    // The offsets map names only Maghrib. Dhuhr still gets its default 10 minutes (12:25), while
    // Maghrib moves from 18:25 to 18:27.
    save({.enabled = true, .offsets = IqamahConfig::Offsets{{"Maghrib", 7}}, .prayerEnabled = switches});
    EXPECT_EQ(repository.getIqamahTime("Asr", kFridayDhuhr), std::nullopt);
    EXPECT_EQ(repository.getIqamahTime("Dhuhr", kFridayDhuhr), kFridayDhuhr.addSecs(10 * 60));
    EXPECT_EQ(repository.getIqamahTime("Maghrib", kFridayMaghrib), kFridayMaghrib.addSecs(7 * 60));
}

TEST_F(IqamahRepositoryTest, TheRecordRoundTripsAndStoredGapsTakeTheDefaults)
{
    // The three main switches and the five offsets all differ from their defaults, so one that got
    // lost on the way would read back as the default and fail the comparison.
    const IqamahConfig edited = IqamahConfig::defaults().copyWith(
        {.enabled = true,
         .liveActivityEnabled = false,
         .notificationEnabled = true,
         .offsets = IqamahConfig::Offsets{{"Fajr", 30}, {"Dhuhr", 1}, {"Asr", 120}, {"Maghrib", 3}, {"Isha", 45}},
         .prayerEnabled = IqamahConfig::Switches{
             {"Fajr", true}, {"Dhuhr", false}, {"Asr", true}, {"Maghrib", true}, {"Isha", false}}});
    EXPECT_EQ(IqamahConfig::fromMap(edited.toMap()), edited);
    EXPECT_EQ(edited.toMap().keys(),
              QStringList({"enabled", "liveActivityEnabled", "notificationEnabled", "offsets", "prayerEnabled"}));

    // Through the box and back, as after a restart.
    runTask(repository.saveConfig(edited));
    EXPECT_EQ(repository.getConfig(), edited);

    // These maps go straight into the box, in shapes that saveConfig would not write. In the
    // foreign types case "yes", 0, 1 and "20" could be converted to a switch or a number, but the
    // expected result is that they are not.
    const struct {
        const char *name;
        QVariantMap stored;
        IqamahConfig expected;
    } cases[] = {
        {"an empty map", {}, IqamahConfig::defaults()},
        {"a real offset is truncated", {{"offsets", QVariantMap{{"Asr", 17.9}}}}, withOffset("Asr", 17)},
        {"offsets are not range-checked", {{"offsets", QVariantMap{{"Isha", 500}}}}, withOffset("Isha", 500)},
        {"foreign types and names take the defaults",
         {{"enabled", "yes"},
          {"liveActivityEnabled", 0},
          {"offsets", QVariantMap{{"Fajr", "20"}, {"Sunrise", 3}}},
          {"prayerEnabled", QVariantMap{{"Isha", 1}, {"Sunrise", false}}}},
         IqamahConfig::defaults()},
        {"only the countdown stored", {{"enabled", true}}, IqamahConfig::defaults().copyWith({.enabled = true})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each put replaces the record under the same key. The repository is the same one
        // throughout, so it has to read the box again on each call.
        boxes.box().put("config", c.stored);
        EXPECT_EQ(repository.getConfig(), c.expected);
    }
}

TEST_F(IqamahRepositoryTest, NotificationsAreScheduledOnlyWithBothSwitchesAndNameJummahOnFriday)
{
    // Thursday's Dhuhr comes last although it is the earliest, which shows that the reminders keep
    // the order of the list.
    const QList<IqamahAdhan> day = {{"Fajr", kFridayFajr}, {"Sunrise", kFridayFajr.addSecs(3600)},
                                    {"Dhuhr", kFridayDhuhr}, {"Asr", kFridayDhuhr.addSecs(3 * 3600)},
                                    {"Dhuhr", kThursdayDhuhr}};
    IqamahConfig::Switches asrOff = IqamahConfig::defaults().prayerEnabled();
    asrOff["Asr"] = false;

    save({.enabled = false, .notificationEnabled = true});
    runTask(repository.scheduleIqamahNotifications(day));
    EXPECT_TRUE(scheduled.isEmpty());

    save({.enabled = true, .notificationEnabled = true, .prayerEnabled = asrOff});
    runTask(repository.scheduleIqamahNotifications(day));
    // Five entries give three reminders: Sunrise has no iqamah and Asr is switched off. On Friday
    // only the shown name becomes Jummah; the prayer stays "Dhuhr".
    EXPECT_EQ(scheduled, (QList<Scheduled>{{kFridayFajr.addSecs(20 * 60), "Fajr", "Fajr"},
                                           {kFridayDhuhr.addSecs(10 * 60), "Jummah", "Dhuhr"},
                                           {kThursdayDhuhr.addSecs(10 * 60), "Dhuhr", "Dhuhr"}}));

    // A failure reaches the caller; what was scheduled before it stays.
    scheduled.clear();
    // Compared with the prayer and not the shown name, so Friday's Jummah trips it. Fajr comes
    // before it in the list and is the one reminder left.
    failOn = "Dhuhr";
    EXPECT_THROW(runTask(repository.scheduleIqamahNotifications(day)), std::runtime_error);
    EXPECT_EQ(scheduled.size(), 1);
}

TEST_F(IqamahRepositoryTest, AFailedWriteFailsTheSaveBeforeTheEvent)
{
    IqamahRepository failing(std::make_shared<FailingIqamahStorage>());
    EXPECT_THROW(runTask(failing.saveConfig(IqamahConfig::defaults().copyWith({.enabled = true}))),
                 std::runtime_error);
    EXPECT_TRUE(analytics.names().isEmpty());
    // Only writing is overridden in this storage; reading still goes to the open box, which has
    // stayed empty.
    EXPECT_EQ(failing.getConfig(), IqamahConfig::defaults());

    // The live-countdown hook swallows an unreadable box.
    BoxStore::setShared(nullptr);
    EXPECT_THROW(repository.getConfig(), BoxStoreError);
    EXPECT_NO_THROW(runTask(repository.syncLiveActivity()));
}
