/*
 * Tests the background refresh: the week's prefetch of prayer times, the texts for the next
 * prayer, the widget data with its redraws, and the task that runs the steps together. The fixture
 * puts the clock at 10:00 on 14 March 2026 and hands each run a context over the same preferences,
 * storage, service and clock. Tests then read the results back from the preferences, the log, the
 * redraw list and the client's plan.
 */
#include "data/services/notifications/background_refresh.h"
#include "data/services/phone/background_tasks.h"
#include "fake_widget_storage.h"
#include "notification_plan_fixture.h"

namespace {

// Redraws that fail from one provider on.
class RedrawRefusingStorage : public FakeWidgetStorage {
public:
    // Name of the provider whose redraw throws. Redraws asked for before it are recorded as usual.
    QString refuseFrom;
    QCoro::Task<> requestRedraw(QString providerName) override
    {
        // Thrown before the append, so the refused name is not recorded. The task holds the
        // exception and rethrows it where it is awaited.
        if (providerName == refuseFrom)
            throw std::runtime_error("the widget host is gone");
        redraws << providerName;
        co_return;
    }
};

class BackgroundRefreshTest : public NotificationPlanFixture {
public:
    std::shared_ptr<RedrawRefusingStorage> storage = std::make_shared<RedrawRefusingStorage>();
    std::shared_ptr<NotificationService> shared;

    void SetUp() override
    {
        NotificationPlanFixture::SetUp();
        // The jump takes a distance, so the gap from the fixture's time to 10:00 is worked out
        // first. At that hour Dhuhr is the next prayer, which the widget tests expect.
        time.jump(std::chrono::milliseconds(time.now().msecsTo(QDateTime(QDate(2026, 3, 14), QTime(10, 0)))));
        shared = makeService();
    }

    // A new context for each call, but over the same objects, so a later run sees what an earlier
    // one stored. The preferences and the clock go in as pointers to fixture members, so a context
    // must not outlive the fixture.
    BackgroundRefreshContext context()
    {
        BackgroundRefreshContext given;
        given.preferences = &preferences;
        given.notifications = shared;
        given.storage = storage;
        given.clock = &time;
        return given;
    }

    // With this place set, the prefetch fills missing days by itself. Without it, the place falls
    // back to Colombo, where missing days are only logged.
    void placeInLondon()
    {
        preferences.setString("user_city", "London");
        preferences.setString("user_country", "United Kingdom");
        preferences.setDouble("city_lat", 51.5074);
        preferences.setDouble("city_lng", -0.1278);
    }

    // Picks the keys that end in a date, such as London_2026-03-14. ISO dates sort as text in
    // calendar order, so for one city the first key is the earliest day and the last key the
    // latest.
    QStringList cachedKeys() const
    {
        QStringList keys = preferences.keys().filter(QRegularExpression("_\\d{4}-\\d{2}-\\d{2}$"));
        keys.sort();
        return keys;
    }
};

TEST_F(BackgroundRefreshTest, APrefetchFillsOnlyTheCalendarDaysMissing)
{
    cacheWeek(QDate(2026, 3, 14));
    const QStringList before = cachedKeys();
    runTask(background_refresh::_prefetchPrayerDataForWeek(context()));
    EXPECT_EQ(cachedKeys(), before);
    // Days count from zero, so day 6 is 14 + 6 = 20 March, the last of the week.
    EXPECT_TRUE(logged("📦 [BackgroundTask] Day 6 already cached: Colombo_2026-03-20"));

    // This drops the cached days, and no city is set, so the run has nothing to copy from and must
    // leave the cache empty.
    preferences.clear();
    runTask(background_refresh::_prefetchPrayerDataForWeek(context()));
    EXPECT_TRUE(cachedKeys().isEmpty());
    EXPECT_TRUE(logged("⚠️ [BackgroundTask] Sri Lanka data for day 2 not cached: Colombo_2026-03-16"));

    placeInLondon();
    runTask(background_refresh::_prefetchPrayerDataForWeek(context()));
    EXPECT_EQ(cachedKeys().size(), 7);
    EXPECT_EQ(cachedKeys().first(), "London_2026-03-14");
    EXPECT_EQ(cachedKeys().last(), "London_2026-03-20");
}

TEST_F(BackgroundRefreshTest, APrefetchedDayHasTheUsersAsrSchool)
{
    placeInLondon();
    const QString key = "London_2026-03-14";
    QString asr[2];
    for (bool hanafi : {false, true}) {
        // A day already cached is left alone, so without this removal the second round would read
        // back the time of the first.
        preferences.remove(key);
        preferences.setBool("asr_hanafi", hanafi);
        runTask(background_refresh::_prefetchPrayerDataForWeek(context()));
        // The flag is the index: false fills asr[0] and true fills asr[1].
        asr[hanafi] = ordered_json::readObject(*preferences.getString(key))->value("asr").toString();
    }
    // The Hanafi school starts Asr at a longer shadow, so later. Both values are times on the same
    // day in one format, so comparing them as text follows the clock.
    EXPECT_LT(asr[0], asr[1]);
}

TEST(NextPrayerTexts, TheNextPrayerIsTodaysFirstAheadElseTomorrowsFajr)
{
    const OrderedVariantMap today{{"fajr", "2026-03-14T05:04"}, {"dhuhr", "2026-03-14T12:10"},
                                  {"asr", "2026-03-14T15:05"},  {"maghrib", "2026-03-14T18:05"},
                                  {"isha", "2026-03-14T19:30"}};
    struct Case {
        QTime now;
        OrderedVariantMap tomorrow;
        std::optional<background_refresh::NextPrayer> expected;
    };
    // At 23:50 every prayer of today is past, so tomorrow's 05:02 counts: 10 minutes to midnight
    // plus 5h 2m gives 5h 12m. At 00:01 today's Fajr at 05:04 is still ahead and wins over
    // tomorrow's, 5h 3m away. The last case has nothing ahead and no tomorrow, so there is no
    // answer.
    const QList<Case> cases{
        {QTime(23, 50),
         {{"fajr", "2026-03-15T05:02"}},
         background_refresh::NextPrayer{"Fajr", "5:02 AM", "2026-03-15T05:02:00", "in 5h 12m"}},
        {QTime(0, 1), {{"fajr", "2026-03-15T05:02"}},
         background_refresh::NextPrayer{"Fajr", "5:04 AM", "2026-03-14T05:04:00", "in 5h 3m"}},
        {QTime(11, 0), {}, background_refresh::NextPrayer{"Dhuhr", "12:10 PM", "2026-03-14T12:10:00", "in 1h 10m"}},
        {QTime(23, 50), {}, std::nullopt},
    };
    for (const Case &c : cases) {
        const auto next = background_refresh::nextPrayer(QDateTime(QDate(2026, 3, 14), c.now), today, c.tomorrow);
        EXPECT_TRUE(next == c.expected) << qPrintable(c.now.toString()) << " "
                                        << qPrintable(next ? next->time + " " + next->countdown : "none");
    }
    // The hours after midnight and after noon both read 12, not 0, and the hour has no leading
    // zero.
    for (const auto &[clock, text] : {std::pair{QTime(0, 5), "12:05 AM"}, std::pair{QTime(9, 7), "9:07 AM"},
                                      std::pair{QTime(12, 5), "12:05 PM"}, std::pair{QTime(23, 59), "11:59 PM"}})
        EXPECT_EQ(background_refresh::clockText(QDateTime(QDate(2026, 3, 14), clock)), text);
}

TEST_F(BackgroundRefreshTest, TheWidgetDataIsWrittenThenTheSevenProvidersRedrawInOrder)
{
    placeInLondon();
    runTask(background_refresh::_updateWidgetData(context()));

    EXPECT_EQ(storage->redraws,
              (QStringList{"PrayerTimeWidgetProvider", "PrayerTimeWidgetProviderC", "PrayerTimeWidgetProviderD",
                           "PrayerTimeWidgetProviderLarge", "PrayerTimeWidgetProviderLargeB", "LockWidgetSmallProvider",
                           "LockWidgetLargeProvider"}));
    EXPECT_EQ(preferences.getString("next_prayer_name"), "Dhuhr");
    EXPECT_TRUE(preferences.getInt("prayer_time_tomorrow_isha_millis"));
    EXPECT_TRUE(preferences.getString("prayer_times_lookahead"));

    // The second run fails at the third provider. The name is removed first, so finding it again
    // proves that this run wrote it, and wrote it before the redraws. The two earlier redraws
    // stand and the later four are not tried.
    storage->redraws.clear();
    storage->refuseFrom = "PrayerTimeWidgetProviderD";
    preferences.remove("next_prayer_name");
    runTask(background_refresh::_updateWidgetData(context()));
    EXPECT_EQ(storage->redraws, (QStringList{"PrayerTimeWidgetProvider", "PrayerTimeWidgetProviderC"}));
    EXPECT_EQ(preferences.getString("next_prayer_name"), "Dhuhr");
    EXPECT_TRUE(logged("⚠️ [BackgroundTask] Widget redraw failed (data was saved): the widget host is gone"));
}

TEST_F(BackgroundRefreshTest, TheTaskAnswersWhetherEveryStepSucceeded)
{
    placeInLondon();
    LocalBackgroundTasks tasks;
    // Registers the task under the name that run() is given below, so it has to come first.
    callbackDispatcher(tasks, [this]() { return context(); });

    EXPECT_EQ(runTask(tasks.run("callbackDispatcher", std::nullopt)), std::optional<bool>(true));
    EXPECT_FALSE(client->plan.isEmpty());
    EXPECT_EQ(preferences.getString("next_prayer_name"), "Dhuhr");

    preferences.remove("next_prayer_name");
    // A refused schedule turns the answer to false, and the widget data is not written in that
    // run. The name was removed above, as the earlier run had left one.
    client->refuseSchedules = true;
    EXPECT_EQ(runTask(tasks.run("callbackDispatcher", std::nullopt)), std::optional<bool>(false));
    EXPECT_FALSE(preferences.containsKey("next_prayer_name"));
}

} // namespace
