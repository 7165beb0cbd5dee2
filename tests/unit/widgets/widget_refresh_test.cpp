/*
 * Runs the background refresh of the home screen widgets from end to end: it takes the prayer day,
 * works out the next prayer and countdown, and writes preferences, then widget keys, then asks for
 * redraws. Days come from the preferences cache under "London_<date>", or are calculated when none
 * is cached. The storage records writes and redraws, so order and a failure midway can be checked.
 * The clock is set by each test, and the process-wide backend client and Hijri cache are reset
 * around it.
 */
#include "widget_sync_fixture.h"

#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "data/repositories/prayer_times_repository.h"
#include "data/services/astronomy/prayer_time_calculator.h"
#include "data/services/hijri/hijri_cache_service.h"
#include "data/services/widgets/widget_background_refresh.h"
#include "debug_print_capture.h"
#include "utils/ordered_json.h"

namespace {

// The sequence in which one refresh writes its keys. The bridge failure test also cuts it at the
// failing key, so a new key must be put at its true place.
const QStringList kWriteOrder = {
    "next_prayer_name", "next_prayer_time", "next_prayer_time_raw", "hijri_date", "hadith", "daily_category",
    "daily_arabic", "daily_english", "daily_source", "fajr_time", "dhuhr_time", "asr_time", "maghrib_time",
    "isha_time", "tasbih_count", "current_dhikr", "prayer_streak", "today_prayers", "longest_streak",
    "prayer_fajr_completed", "prayer_dhuhr_completed", "prayer_asr_completed", "prayer_maghrib_completed",
    "prayer_isha_completed", "prayer_marks_date", "prayer_marks_as_of", "streak_count", "today_progress", "max_progress",
    "prayers_this_week", "prayers_this_month", "total_prayers", "daily_average", "completion_percentage"};
const QStringList kRedraws = {"PrayerTimeWidgetProvider", "PrayerTimeWidgetProviderLarge",
                              "PrayerStreakWidgetProvider"};

} // namespace

class WidgetRefreshTest : public WidgetSyncTest {
protected:
    // The backend client and the Hijri cache outlive a single test, so they are set up here and
    // reset in TearDown. City and country make the refresh look for the days that cacheDay()
    // stores.
    void SetUp() override
    {
        WidgetSyncTest::SetUp();
        BackendClient::instance().initialize(backend.url(), backend.anonKey());
        HijriCacheService::resetForTests();
        preferences->setString("user_city", "London");
        preferences->setString("user_country", "United Kingdom");
    }
    void TearDown() override
    {
        HijriCacheService::resetForTests();
        BackendClient::instance().resetForTests();
        WidgetSyncTest::TearDown();
    }

    // A cached London day with these times and 12 Ramadan 1446.
    void cacheDay(QDate date, const char *fajr = "05:10", const char *dhuhr = "13:05", const char *asr = "16:30",
                  const char *maghrib = "18:40", const char *isha = "20:00")
    {
        // The same date text forms the cache key and the front of each time, as in
        // "London_2025-03-12" and "2025-03-12T05:10".
        const QString d = date.toString("yyyy-MM-dd");
        const PrayerDayMap day{
            {"date", d},
            {"city", "London"},
            {"fajr", d + "T" + fajr},
            {"sunrise", d + "T06:30"},
            {"dhuhr", d + "T" + dhuhr},
            {"asr", d + "T" + asr},
            {"maghrib", d + "T" + maghrib},
            {"isha", d + "T" + isha},
            {"hijri", QVariant::fromValue(OrderedVariantMap{
                          {"day", "12"}, {"month", QVariant::fromValue(OrderedVariantMap{{"number", 9}, {"en", "Ramadan"}})},
                          {"year", "1446"}})}};
        preferences->setString("London_" + d, ordered_json::write(day));
    }

    // Built anew for each refresh, while preferences, storage and clock are the fixture's own, so
    // state carries over from one refresh to the next.
    WidgetRefreshContext context()
    {
        WidgetRefreshContext c;
        c.preferences = preferences.get();
        c.storage = storage;
        c.streaks = streaks;
        c.days = std::make_shared<PrayerTimesRepository>(nullptr);
        c.dailyText = []() -> QCoro::Task<QString> { co_return QStringLiteral("Faith\n\"Be kind\"\nBukhari"); };
        // Has no category and no Arabic text, which lets the write order test see the fallbacks
        // "Islamic Teaching" and an empty string.
        c.backendDailyText = []() -> QCoro::Task<QMap<QString, QString>> {
            co_return QMap<QString, QString>{{"english", "Patience"}, {"source", "Muslim"}};
        };
        c.clock = &time;
        return c;
    }
    // Moves the clock before the callback starts, because the context hands over that same clock.
    void refreshAt(const QDateTime &now, std::optional<QString> uri = std::nullopt)
    {
        setNow(now);
        runTask(backgroundCallback(std::move(uri), context()));
    }
    // A key that was not written gives an invalid QVariant, which differs from a written empty
    // string or zero.
    QVariant widget(const char *key) const { return storage->values.value(key); }

    BackendFixture backend;
};

TEST_F(WidgetRefreshTest, TheNextPrayerAndItsCountdown)
{
    struct Case {
        QDateTime now;
        const char *name;
        const char *time;
        const char *raw;
        const char *countdown;
    };
    const QDate wednesday(2025, 3, 12);
    cacheDay(wednesday);
    // The countdown drops the seconds left over: from 13:05:30 to 16:30 is 3 h 24 min 30 s, shown
    // as "in 3h 24m". At 16:29:01 there are 59 seconds left, which is zero whole minutes and reads
    // "now".
    const Case cases[] = {
        // A prayer at the current minute has begun.
        {QDateTime(wednesday, QTime(13, 5, 30)), "Asr", "4:30 PM", "2025-03-12T16:30:00", "in 3h 24m"},
        {QDateTime(wednesday, QTime(16, 29, 1)), "Asr", "4:30 PM", "2025-03-12T16:30:00", "now"},
        {QDateTime(wednesday, QTime(15, 29)), "Asr", "4:30 PM", "2025-03-12T16:30:00", "in 1h 1m"},
        {QDateTime(wednesday, QTime(16, 25)), "Asr", "4:30 PM", "2025-03-12T16:30:00", "in 5m"},
        {QDateTime(wednesday, QTime(16, 25, 30)), "Asr", "4:30 PM", "2025-03-12T16:30:00", "in 4m"},
        {QDateTime(wednesday, QTime(4, 0)), "Fajr", "5:10 AM", "2025-03-12T05:10:00", "in 1h 10m"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        refreshAt(c.now);
        EXPECT_EQ(preferences->getString("next_prayer_name"), c.name);
        EXPECT_EQ(preferences->getString("next_prayer_time"), c.time);
        EXPECT_EQ(preferences->getString("next_prayer_time_raw"), c.raw);
        // The countdown is checked in the preferences alone; it is not among the keys written to
        // the widget storage.
        EXPECT_EQ(preferences->getString("countdown_text"), c.countdown);
        EXPECT_EQ(widget("next_prayer_name"), c.name);
        EXPECT_EQ(widget("next_prayer_time"), c.time);
        EXPECT_EQ(widget("next_prayer_time_raw"), c.raw);
    }
    // The preferences hold the prayer's moment as milliseconds since the epoch, next to the
    // formatted text the widget shows.
    EXPECT_EQ(preferences->getInt("prayer_time_asr"), QDateTime(wednesday, QTime(16, 30)).toMSecsSinceEpoch());
    EXPECT_EQ(widget("maghrib_time"), "6:40 PM");
}

TEST_F(WidgetRefreshTest, OnAFridayTheWidgetSaysJummah)
{
    const QDate friday(2025, 3, 14);
    cacheDay(friday);
    refreshAt(QDateTime(friday, QTime(10, 0)));
    EXPECT_EQ(widget("next_prayer_name"), "Jummah");
    // The Friday name is for display. The preferences keep "Dhuhr", so code reading them sees the
    // same name on all days.
    EXPECT_EQ(preferences->getString("next_prayer_name"), "Dhuhr");
}

TEST_F(WidgetRefreshTest, AfterIshaComesTomorrowsFajr)
{
    // The last day of a month, tomorrow not cached: today's Fajr time on the 1st.
    const QDate lastOfMonth(2025, 3, 31);
    cacheDay(lastOfMonth);
    // From 21:00 to 05:10 is 8 h 10 min. The date has to roll from 31 March to 1 April, which
    // adding one to the day number would miss.
    refreshAt(QDateTime(lastOfMonth, QTime(21, 0)));
    EXPECT_EQ(preferences->getString("next_prayer_name"), "Fajr");
    EXPECT_EQ(widget("next_prayer_time_raw"), "2025-04-01T05:10:00");
    EXPECT_EQ(preferences->getString("countdown_text"), "in 8h 10m");

    // Once tomorrow is cached its own Fajr is used, 05:07 instead of today's 05:10.
    cacheDay(lastOfMonth.addDays(1), "05:07");
    refreshAt(QDateTime(lastOfMonth, QTime(22, 0)));
    EXPECT_EQ(widget("next_prayer_time_raw"), "2025-04-01T05:07:00");
    EXPECT_EQ(widget("next_prayer_time"), "5:07 AM");
}

TEST_F(WidgetRefreshTest, EveryWriteInItsOrderThenTheRedraws)
{
    const QDate wednesday(2025, 3, 12);
    cacheDay(wednesday);
    setDay(QDate(2025, 3, 9), fullDay());  // Sunday: last week, this month
    setDay(QDate(2025, 3, 10), fullDay()); // Monday
    setDay(QDate(2025, 3, 11), fullDay());
    setDay(QDate(2025, 3, 13), fullDay()); // tomorrow counts nothing yet
    setDay(QDate(2025, 2, 28), fullDay()); // last month, within 30 days
    setDay(wednesday, marks({"Fajr", "Dhuhr", "Asr"}));
    // The record below is stamped with time.now(), so the clock has to be right before it is
    // stored.
    setNow(QDateTime(wednesday, QTime(17, 0)));
    storeRecord({4, 9, time.now(), marks({"Fajr", "Dhuhr", "Asr"}),
                 {QDateTime(wednesday.addDays(-1), QTime(0, 0)), QDateTime(wednesday, QTime(0, 0))}});

    refreshAt(QDateTime(wednesday, QTime(17, 0)));
    // Compares the full list, so a missing, extra or moved write fails here.
    EXPECT_EQ(storage->writes, kWriteOrder);
    EXPECT_EQ(storage->redraws, kRedraws);

    EXPECT_EQ(widget("hijri_date"), "12 Ramadan 1446");
    EXPECT_EQ(widget("hadith"), "Faith\n\"Be kind\"\nBukhari");
    EXPECT_EQ(widget("daily_category"), "Islamic Teaching");
    EXPECT_EQ(widget("daily_arabic"), "");
    EXPECT_EQ(widget("daily_english"), "Patience");
    EXPECT_EQ(widget("tasbih_count"), 0);
    EXPECT_EQ(widget("current_dhikr"), "SubhanAllah");
    EXPECT_EQ(widget("prayer_streak"), 4);
    EXPECT_EQ(widget("streak_count"), 4);
    EXPECT_EQ(widget("longest_streak"), 9);
    EXPECT_EQ(widget("today_prayers"), 3);
    EXPECT_EQ(widget("today_progress"), 3);
    EXPECT_EQ(widget("max_progress"), 5);
    // Afternoon marks are true and the evening ones false, because the stored day holds Fajr,
    // Dhuhr and Asr.
    EXPECT_EQ(widget("prayer_asr_completed"), true);
    EXPECT_EQ(widget("prayer_maghrib_completed"), false);
    EXPECT_EQ(widget("prayer_marks_date"), "2025-03-12");
    // The week starts on Monday: 5 on the 10th, 5 on the 11th and 3 today make 13. The month adds
    // the 5 of Sunday the 9th, giving 18.
    EXPECT_EQ(widget("prayers_this_week"), 13);
    EXPECT_EQ(widget("prayers_this_month"), 18);
    // Matches the two dates in the stored record; it is not a sum of the marks.
    EXPECT_EQ(widget("total_prayers"), 2);
    // The month's 18 plus the 5 of 28 February are 23 prayers, and 23 / 30 is 0.7666666666666667.
    EXPECT_EQ(widget("daily_average"), "0.7666666666666667");
    // Three of today's five prayers.
    EXPECT_EQ(widget("completion_percentage"), 60);
    // Checked apart from the value, since QVariant can find numbers of different integer types
    // equal.
    EXPECT_EQ(widget("tasbih_count").typeId(), QMetaType::Int);
}

TEST_F(WidgetRefreshTest, TheDailyAverageIsTheShortestTextOfTheDouble)
{
    const QDate wednesday(2025, 3, 12);
    cacheDay(wednesday);
    refreshAt(QDateTime(wednesday, QTime(9, 0)));
    // A whole number keeps its decimal, so zero is "0.0" and not "0".
    EXPECT_EQ(widget("daily_average"), "0.0");
    EXPECT_EQ(widget("completion_percentage"), 0);

    // Fourteen full days up to yesterday are 70 prayers, and 70 / 30 needs 17 digits to read back
    // as the same double: 2.3333333333333335.
    setFullDays(wednesday.addDays(-1), 14);
    refreshAt(QDateTime(wednesday, QTime(9, 5)));
    EXPECT_EQ(widget("daily_average"), "2.3333333333333335");
    EXPECT_EQ(widget_refresh::doubleText(3.0), "3.0");
}

TEST_F(WidgetRefreshTest, TheArgumentChangesNothing)
{
    const QDate wednesday(2025, 3, 12);
    cacheDay(wednesday);
    refreshAt(QDateTime(wednesday, QTime(9, 0)));
    const QVariantMap plain = storage->values;
    // Emptied so that the second run has to write all values itself; leftovers from the first
    // would make the comparison pass unearned.
    storage->values.clear();
    // The argument names Fajr although Dhuhr is next at 9:00, so a refresh that obeyed it would
    // give different values.
    refreshAt(QDateTime(wednesday, QTime(9, 0)), QStringLiteral("homewidget://refresh?prayer=Fajr"));
    EXPECT_EQ(storage->values, plain);
}

TEST_F(WidgetRefreshTest, AMissingDayIsCalculatedWithTheUsersAsrSchoolAndCachedAsTheDaySourceCachesIt)
{
    // With coordinates stored there is no need to look up the city, and no day is cached, so the
    // refresh has to calculate one.
    preferences->setDouble("city_lat", kLondonLat);
    preferences->setDouble("city_lng", kLondonLng);
    preferences->setBool("asr_hanafi", true);
    DebugPrintCapture lines;
    refreshAt(QDateTime(QDate(2025, 3, 12), QTime(9, 0)));

    // No method chosen: the United Kingdom's own, the Muslim World League's.
    const PrayerDayMap expected =
        PrayerTimeCalculator::calculatePrayerTimes(QStringLiteral("London"), QDate(2025, 3, 12), kLondonLat, kLondonLng, 3, true);
    // Compares the JSON text itself, so the cached day must match in key order and format as well
    // as in its times.
    EXPECT_EQ(preferences->getString("London_2025-03-12"), ordered_json::write(expected));
    EXPECT_EQ(widget("asr_time"),
              QDateTime::fromString(expected.value("asr").toString(), Qt::ISODate).toString("h:mm AP"));
    EXPECT_TRUE(lines.lines().contains("🧮 (Widget) Calculating offline prayers for London"));
    EXPECT_EQ(storage->redraws, kRedraws);
}

TEST_F(WidgetRefreshTest, WithoutADayNoWidgetKeyIsTouched)
{
    struct Case {
        const char *country;
        QStringList lines;
    };
    // The table exists but has no rows, so the request for a timetable day is answered with
    // nothing.
    backend.defineTable("prayer_times");
    const Case cases[] = {
        // Sri Lanka's timetable has no row: no calculated day stands in.
        {"Sri Lanka", {"Error in backgroundCallback: "}},
        // Elsewhere without a place to calculate for.
        {"United Kingdom",
         {"🔍 (Widget) Coordinates not found. Geocoding Colombo, United Kingdom...",
          "❌ (Widget) Could not geocode city: ",
          "Error in backgroundCallback: Could not determine location for Colombo"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.country);
        // Replaces the London set in SetUp, so no cached day can match.
        preferences->setString("user_city", "Colombo");
        preferences->setString("user_country", c.country);
        DebugPrintCapture lines;
        refreshAt(QDateTime(QDate(2025, 3, 12), QTime(9, 0)));
        EXPECT_TRUE(storage->writes.isEmpty());
        EXPECT_TRUE(storage->redraws.isEmpty());
        // A failed lookup must not leave an entry behind, or the next refresh would take it for a
        // real day.
        EXPECT_FALSE(preferences->containsKey("Colombo_2025-03-12"));
        for (const QString &line : c.lines)
            EXPECT_EQ(lines.count(line), 1) << qPrintable(line) << "\n" << qPrintable(lines.lines().join('\n'));
    }
}

TEST_F(WidgetRefreshTest, ABridgeFailureMidwayKeepsWhatWasWritten)
{
    const QDate wednesday(2025, 3, 12);
    cacheDay(wednesday);
    // The storage throws on this key before noting it, so the recorded writes end with the key
    // before: the first 14 of the list.
    storage->failFrom = "tasbih_count";
    DebugPrintCapture lines;
    refreshAt(QDateTime(wednesday, QTime(9, 0)));
    EXPECT_EQ(storage->writes, kWriteOrder.mid(0, kWriteOrder.indexOf("tasbih_count")));
    // Redraws follow the last write, so a refresh that breaks off asks for none.
    EXPECT_TRUE(storage->redraws.isEmpty());
    // The next prayer reaches the preferences even though the bridge fails later.
    EXPECT_EQ(preferences->getString("next_prayer_name"), "Dhuhr");
    EXPECT_EQ(lines.count("Error in backgroundCallback: the widget bridge went away"), 1);
}

TEST(WidgetRefreshParts, PrayerTimesKeepTheDatesTheDayHolds)
{
    // Isha lies at 00:50 on the 13th. Joining its time to the day's own date would put it almost a
    // full day before Maghrib.
    const PrayerDayMap day{{"fajr", "2025-03-12T05:10"}, {"dhuhr", "2025-03-12T13:05"}, {"asr", "2025-03-12T16:30"},
                           {"maghrib", "2025-03-12T21:40"}, {"isha", "2025-03-13T00:50"}};
    const QList<widget_refresh::Prayer> prayers = widget_refresh::_parsePrayerData(day);
    ASSERT_EQ(prayers.size(), 5);
    EXPECT_EQ(prayers.first(), (widget_refresh::Prayer{"Fajr", QDateTime(QDate(2025, 3, 12), QTime(5, 10))}));
    EXPECT_EQ(prayers.last(), (widget_refresh::Prayer{"Isha", QDateTime(QDate(2025, 3, 13), QTime(0, 50))}));
    PrayerDayMap broken = day;
    broken.insert("isha", "soon");
    // One unreadable time rejects the whole day instead of leaving a list of four prayers.
    EXPECT_THROW(widget_refresh::_parsePrayerData(broken), std::runtime_error);
}

TEST_F(WidgetRefreshTest, AnIshaAfterMidnightStaysTheEveningsNextPrayerUntilItComes)
{
    // London on 21 June with the Muslim World League's angles: twilight never
    // ends, so Isha falls in the middle of the night, on the next date.
    const QDate longest(2027, 6, 21);
    const QDate next = longest.addDays(1);
    cacheDay(longest, "01:03", "13:02", "17:25", "21:21");
    cacheDay(next, "01:03", "13:02", "17:25", "21:21");
    // cacheDay() puts all times on the day's own date, so Isha is rewritten here to 01:02 on the
    // following date for both days.
    for (const QDate date : {longest, next}) {
        const QString key = "London_" + date.toString(Qt::ISODate);
        PrayerDayMap day = *ordered_json::readObject(*preferences->getString(key));
        day.insert("isha", date.addDays(1).toString(Qt::ISODate) + "T01:02");
        preferences->setString(key, ordered_json::write(day));
    }
    const struct {
        QDateTime now;
        const char *name;
        const char *raw;
    } cases[] = {
        {QDateTime(longest, QTime(14, 0)), "Asr", "2027-06-21T17:25:00"},
        {QDateTime(longest, QTime(21, 30)), "Isha", "2027-06-22T01:02:00"},
        // After midnight the evening of the 21st is still the one in force.
        {QDateTime(next, QTime(0, 30)), "Isha", "2027-06-22T01:02:00"},
        {QDateTime(next, QTime(1, 2, 30)), "Fajr", "2027-06-22T01:03:00"},
    };
    // The last case runs at 01:02:30. Isha at 01:02 has begun by then, since the current minute
    // counts as begun, and Fajr follows one minute later at 01:03.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        refreshAt(c.now);
        EXPECT_EQ(preferences->getString("next_prayer_name"), c.name);
        EXPECT_EQ(preferences->getString("next_prayer_time_raw"), c.raw);
    }
    // The evening of the 21st, read last, holds its Isha on the 22nd.
    EXPECT_EQ(preferences->getInt("prayer_time_isha"), QDateTime(next, QTime(1, 2)).toMSecsSinceEpoch());
}

TEST_F(WidgetRefreshTest, PastTheHijriTableTheTimesGoOutWithoutAHijriDate)
{
    // No day is cached for 2090, so coordinates and method are given for the refresh to calculate
    // one by itself.
    preferences->setDouble("city_lat", 51.5074);
    preferences->setDouble("city_lng", -0.1278);
    preferences->setInt("prayer_calculation_method", 3);
    DebugPrintCapture lines;
    const QDate far(2090, 3, 1);
    setNow(QDateTime(far, QTime(9, 0)));
    // Called directly because refreshAt() drops the result, and here the refresh has to report
    // success although the Hijri date is missing.
    EXPECT_TRUE(runTask(backgroundCallback(std::nullopt, context()))) << qPrintable(lines.lines().join('\n'));
    // The key is written with an empty text, so a date from an earlier refresh does not stay on
    // the widget.
    EXPECT_EQ(widget("hijri_date"), "");
    EXPECT_EQ(widget("next_prayer_name"), "Dhuhr");
    EXPECT_EQ(storage->redraws, kRedraws);
}
