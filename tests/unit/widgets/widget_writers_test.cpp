/*
 * Checks what the widget writers leave in the preferences and in widget storage: the tasbih
 * counter, the prayer times lookahead, and a completion synced where no widget bridge exists. The
 * lookahead tests put a location, and in one case cached days, into the preferences, run the
 * writer and read the resulting JSON back as days of epoch milliseconds. When storage fails, the
 * preferences still hold the new values and a breadcrumb records the failure; a failing lookahead
 * preference throws.
 */
#include "widget_sync_fixture.h"

#include "data/services/astronomy/prayer_time_calculator.h"
#include "data/services/widgets/widget_update_service.h"
#include "sqlite/sqlite_database.h"
#include "utils/ordered_json.h"

class WidgetWritersTest : public WidgetSyncTest {
protected:
    // Stores one day's times under London's key for that date. A value with a T in it goes in as
    // it stands, otherwise the date is put in front: 03:00 on 2025-06-10 becomes 2025-06-10T03:00.
    // A null isha leaves the key out, while "late" is stored raw so that it does not parse.
    void cacheDay(QDate date, const QString &fajr, const QString &isha = QStringLiteral("19:30"))
    {
        const auto at = [date](const QString &t) { return date.toString("yyyy-MM-dd") + "T" + t; };
        QString json = QStringLiteral(R"({"date":"%1","city":"London","fajr":"%2","dhuhr":"%3","asr":"%4","maghrib":"%5")")
                           .arg(date.toString("yyyy-MM-dd"), fajr.contains('T') ? fajr : at(fajr), at("12:10"),
                                at("15:20"), at("18:05"));
        if (!isha.isNull())
            json += QStringLiteral(R"(,"isha":"%1")").arg(isha.contains('T') || isha == "late" ? isha : at(isha));
        preferences->setString("London_" + date.toString("yyyy-MM-dd"), json + "}");
    }
    // Without a location the lookahead has nothing to build from. The city has to match the
    // London_ prefix that cacheDay uses.
    void locate()
    {
        preferences->setString("user_city", "London");
        preferences->setDouble("city_lat", kLondonLat);
        preferences->setDouble("city_lng", kLondonLng);
    }
    void writeLookahead(const QDateTime &now)
    {
        runTask(WidgetUpdateService::writePrayerTimesLookahead(now, *preferences, storage));
    }
    // The lookahead as written: its base date and days.
    OrderedVariantMap lookahead() const
    {
        return ordered_json::readObject(preferences->getString("prayer_times_lookahead").value_or("")).value();
    }
    QList<OrderedVariantMap> days() const
    {
        QList<OrderedVariantMap> result;
        for (const QVariant &day : lookahead().value("days").toList())
            result << day.value<OrderedVariantMap>();
        return result;
    }
    static QDateTime instant(const OrderedVariantMap &day, const char *prayer)
    {
        return QDateTime::fromMSecsSinceEpoch(day.value(prayer).toLongLong());
    }
};

TEST_F(WidgetWritersTest, TheTasbihStateGoesToBothStoresWithTheStoredSessionAndDhikr)
{
    struct Case {
        std::optional<qint64> session;
        std::optional<QString> dhikr;
    };
    for (const Case &c : {Case{std::nullopt, std::nullopt}, Case{4, QStringLiteral("Alhamdulillah")}}) {
        // The call under test stores both keys itself, so each case clears them first; otherwise a
        // case without values placed after another would read that one's.
        preferences->remove("tasbih_session");
        preferences->remove("current_dhikr");
        if (c.session)
            preferences->setInt("tasbih_session", *c.session);
        if (c.dhikr)
            preferences->setString("current_dhikr", *c.dhikr);
        storage->writes.clear();
        runTask(WidgetUpdateService::updateTasbihWidget(12, 33, storage, *preferences));

        const qint64 session = c.session.value_or(0);
        const QString dhikr = c.dhikr.value_or("SubhanAllah");
        EXPECT_EQ(preferences->getInt("tasbih_count"), 12);
        EXPECT_EQ(preferences->getInt("tasbih_session"), session);
        EXPECT_EQ(preferences->getInt("tasbih_target"), 33);
        EXPECT_EQ(preferences->getString("current_dhikr"), dhikr);
        EXPECT_EQ(storage->writes, QStringList({"tasbih_count", "tasbih_session", "tasbih_target", "current_dhikr"}));
        EXPECT_EQ(storage->values.value("tasbih_count"), 12);
        EXPECT_EQ(storage->values.value("tasbih_session"), session);
        EXPECT_EQ(storage->values.value("tasbih_target"), 33);
        EXPECT_EQ(storage->values.value("current_dhikr"), dhikr);
    }
}

TEST_F(WidgetWritersTest, TheLookaheadTakesCachedDaysFirstAndCalculatesTheRest)
{
    locate();
    const QDate first(2025, 6, 10);
    cacheDay(first, "03:00");
    // A UTC time is read as its local time (London is an hour ahead in June).
    cacheDay(first.addDays(1), "2025-06-11T02:10:00Z");
    cacheDay(first.addDays(2), "03:00", QString());   // no isha
    cacheDay(first.addDays(3), "03:00", "late");      // an isha that does not parse
    // 22:45 is past that day's isha of 19:30, yet the lookahead still starts with the day itself.
    writeLookahead(QDateTime(first, QTime(22, 45)));

    EXPECT_EQ(lookahead().value("base_date"), "2025-06-10");
    const QList<OrderedVariantMap> written = days();
    // Seven days are covered, and the 12th and 13th drop out: a cached day with an unusable isha
    // is skipped, not calculated anew. That leaves the 10th, 11th, 14th, 15th and 16th, so index 2
    // is first.addDays(4) and index 4 is first.addDays(6).
    ASSERT_EQ(written.size(), 5);
    EXPECT_EQ(written.at(0).keys(), QStringList({"fajr", "dhuhr", "asr", "maghrib", "isha"}));
    EXPECT_EQ(instant(written.at(0), "fajr"), QDateTime(first, QTime(3, 0)));
    EXPECT_EQ(instant(written.at(1), "fajr"), QDateTime(first.addDays(1), QTime(3, 10)));
    EXPECT_EQ(instant(written.at(0), "isha"), QDateTime(first, QTime(19, 30)));
    // The days after the two bad ones are calculated for their own dates,
    // with no method chosen and no country by the Muslim World League's.
    const PrayerDayMap calculated =
        PrayerTimeCalculator::calculatePrayerTimes(QStringLiteral("London"), first.addDays(4), kLondonLat, kLondonLng, 3);
    EXPECT_EQ(instant(written.at(2), "fajr"),
              QDateTime::fromString(calculated.value("fajr").toString(), Qt::ISODate));
    EXPECT_EQ(instant(written.at(4), "fajr").date(), first.addDays(6));
    EXPECT_EQ(storage->values.value("prayer_times_lookahead"), preferences->getString("prayer_times_lookahead"));
}

TEST_F(WidgetWritersTest, TheLookaheadStepsCalendarDaysAndAppliesTheAsrSchool)
{
    locate();
    // The 25th lasts 25 hours. Adding 24 hours at a time from midnight on the 24th would reach
    // 23:00 on the 25th at the second step and give that date twice.
    const QDateTime now(QDate(2026, 10, 24), QTime(9, 0)); // the clocks go back on the 25th
    writeLookahead(now);
    QList<QDate> dates;
    for (const OrderedVariantMap &day : days()) {
        for (const char *prayer : {"fajr", "dhuhr", "asr", "maghrib", "isha"})
            EXPECT_EQ(instant(day, prayer).date(), instant(day, "fajr").date()) << prayer;
        dates << instant(day, "fajr").date();
    }
    QList<QDate> expected;
    for (int i = 0; i < 7; ++i)
        expected << QDate(2026, 10, 24 + i);
    EXPECT_EQ(dates, expected);

    const QDateTime standardAsr = instant(days().at(0), "asr");
    preferences->setBool("asr_hanafi", true);
    writeLookahead(now);
    // The Hanafi school waits for a longer shadow, so its Asr falls later. Time and place are the
    // same in both runs, which leaves the setting as the cause of the gap.
    EXPECT_GT(instant(days().at(0), "asr"), standardAsr.addSecs(30 * 60));
}

TEST_F(WidgetWritersTest, TheLookaheadWritesThePreferenceFirstAndOnlyItsFailureReachesTheCaller)
{
    // Nothing to build from: nothing is written, the old value stays.
    preferences->setString("prayer_times_lookahead", "old");
    writeLookahead(time.now());
    EXPECT_EQ(preferences->getString("prayer_times_lookahead"), "old");
    EXPECT_TRUE(storage->writes.isEmpty());

    locate();
    std::optional<QString> preferenceAtMirror;
    // Runs when storage is written and notes what the preference holds at that moment; finding the
    // new text there shows that the preference came first.
    storage->onWrite = [&](const QString &) { preferenceAtMirror = preferences->getString("prayer_times_lookahead"); };
    writeLookahead(time.now());
    EXPECT_NE(preferenceAtMirror, "old");
    EXPECT_EQ(preferenceAtMirror, storage->values.value("prayer_times_lookahead").toString());

    storage->failFrom = "prayer_times_lookahead";
    BreadcrumbCapture crumbs;
    // Run for a day later, so that the base date 2025-03-13 below can come only from this call,
    // whose storage write failed.
    EXPECT_NO_THROW(writeLookahead(time.now().addDays(1)));
    EXPECT_EQ(crumbs.breadcrumbs().filter("⚠️ Mirroring the prayer times lookahead to widget storage failed: ").size(), 1);
    EXPECT_EQ(lookahead().value("base_date"), "2025-03-13");

    // Takes the table away through a second connection, so that the preference write itself fails;
    // unlike the mirror's failure, this one is not swallowed.
    SqliteDatabase(folder.filePath("preferences.sqlite")).exec("DROP TABLE preferences");
    EXPECT_THROW(writeLookahead(time.now().addDays(2)), std::runtime_error);
}

TEST_F(WidgetWritersTest, WithoutAWidgetBridgeOnlyThePreferencesChange)
{
    cacheTimes(today());
    locate();
    auto none = std::make_shared<UnavailableWidgetStorage>();
    PrayerWidgetSync windowsSync(none, streaks, locator.get<PrayerWindowRepository>(), preferences.get(), time);
    BreadcrumbCapture crumbs;

    runTask(windowsSync.syncPrayerCompletionFromWidget("Dhuhr", true));
    settle();
    EXPECT_EQ(storedRecord()->todayPrayers.value("Dhuhr"), true);
    EXPECT_EQ(refreshed, QStringList({"analytics", "progress", "home"}));
    // The inner sync got as far as its preference and stopped at the bridge.
    EXPECT_TRUE(preferences->getString("prayer_widget_data").value_or("").contains(R"("prayer_Dhuhr":true)"));
    // This key is written after the storage calls, so a sync that stops at the bridge does not get
    // to it.
    EXPECT_FALSE(preferences->containsKey("prayer_Dhuhr"));
    // The message says "to widget": what failed is the push outwards, while the import that set it
    // off still marked the prayer and raised the screens.
    EXPECT_EQ(crumbs.breadcrumbs().filter("❌ Error syncing prayer completion to widget: ").size(), 1);

    runTask(WidgetUpdateService::updateTasbihWidget(3, 99, none, *preferences));
    EXPECT_EQ(preferences->getInt("tasbih_count"), 3);
    EXPECT_EQ(preferences->getInt("tasbih_session"), 0);
    EXPECT_EQ(preferences->getInt("tasbih_target"), 99);
    EXPECT_EQ(preferences->getString("current_dhikr"), "SubhanAllah");
    EXPECT_EQ(crumbs.breadcrumbs().filter("❌ Error updating tasbih widget: ").size(), 1);

    runTask(WidgetUpdateService::writePrayerTimesLookahead(time.now(), *preferences, none));
    EXPECT_EQ(days().size(), 7);
    EXPECT_EQ(crumbs.breadcrumbs().filter("⚠️ Mirroring the prayer times lookahead").size(), 1);
}
