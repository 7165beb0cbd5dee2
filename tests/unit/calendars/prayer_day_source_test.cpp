/*
 * Runs PrayerCalendarDaySource against a fixture backend seeded with two timetable rows, checking
 * it directly through load() and through a PrayerCalendarModel built over it. SetUp points the
 * process-wide Preferences and BackendClient at per-test objects, so what a test writes to the
 * preferences steers the next load. The Hijri override notes the country and then throws in each
 * test, so a day has to survive that failure. TearDown unhooks both singletons before the
 * fixture's members are destroyed.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "calendar_test_support.h"
#include "data/services/astronomy/prayer_time_calculator.h"
#include "preferences/preferences.h"
#include "task_wait.h"
#include "ui/features/calendars/view_models/prayer_calendar_day_source.h"
#include "ui/features/calendars/view_models/prayer_calendar_model.h"

namespace {

const QDate kDay(2026, 3, 3);

// The +05:30 offset is part of each time's text, so the row means the same instants whatever the
// machine's time zone. "sehr" and "asr_hanafi" are the two fields that later appear as extra rows
// on the page.
QJsonObject sriLankaRow(int zone, const QString &city)
{
    const QString d = kDay.toString(Qt::ISODate) + 'T';
    return QJsonObject{{"zone_id", zone},           {"city", city},
                       {"date", kDay.toString(Qt::ISODate)},
                       {"fajr", d + "04:58:00+05:30"}, {"sunrise", d + "06:15:00+05:30"},
                       {"dhuhr", d + "12:20:00+05:30"}, {"asr", d + "15:40:00+05:30"},
                       {"asr_hanafi", d + "16:35:00+05:30"}, {"maghrib", d + "18:22:00+05:30"},
                       {"isha", d + "19:35:00+05:30"},  {"sehr", d + "04:48:00+05:30"}};
}

class PrayerDaySourceTest : public testing::Test {
protected:
    void SetUp() override
    {
        preferences = std::make_unique<Preferences>(folder.filePath("preferences.sqlite"));
        Preferences::setShared(preferences.get());
        BackendClient::instance().initialize(backend.url(), backend.anonKey());
        backend.seed("prayer_times", QJsonArray{sriLankaRow(4, "Colombo District"), sriLankaRow(7, "Nallur")});
        // The co_return after the throw is never reached, but it makes the lambda a coroutine: the
        // exception is stored in the task and surfaces where the source awaits it, not at the
        // call.
        source.hijriOverride = [this](QDate, QString country) -> QCoro::Task<OrderedVariantMap> {
            askedCountries << country;
            throw std::runtime_error("no sighting");
            co_return OrderedVariantMap();
        };
    }
    void TearDown() override
    {
        // The singletons outlive the test while the preferences and the fixture do not, so
        // skipping this would leave a dangling shared pointer for the next user.
        BackendClient::instance().resetForTests();
        Preferences::setShared(nullptr);
    }

    // The page over this source, opened on the day.
    std::unique_ptr<PrayerCalendarModel> page()
    {
        // The clock is fixed at 07:00 on kDay, so start() opens the seeded day. The loadDay lambda
        // holds this fixture by pointer, so the model must not outlive the test.
        PrayerCalendarServices services;
        services.now = []() { return QDateTime(kDay, QTime(7, 0)); };
        services.loadDay = [this](QDate date) { return source.load(date); };
        services.completionForDate = [](QDate) -> QCoro::Task<QMap<QString, bool>> { co_return {}; };
        services.restDays = []() -> QCoro::Task<QList<QDate>> { co_return {}; };
        auto model = std::make_unique<PrayerCalendarModel>(std::move(services));
        model->start();
        settle(*model);
        return model;
    }

    // The fixture answers over a socket: wait for the day, not for a time.
    static void settle(const PrayerCalendarModel &model)
    {
        // Events keep running while waiting, and the wait ends as soon as the state leaves
        // Loading; 10000 ms is only the ceiling. On a timeout the assertion leaves this function
        // alone, so page() still returns its model.
        ASSERT_TRUE(QTest::qWaitFor([&model]() { return model.dayState() != PrayerCalendarModel::Loading; }, 10000))
            << "the day did not arrive";
    }

    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    BackendFixture backend;
    PrayerCalendarDaySource source;
    QStringList askedCountries;
};

TEST_F(PrayerDaySourceTest, SriLankaIsTheDefaultAndItsRowIsFoundByZoneElseByCity)
{
    // In the first case no row has the city "Anything", so only the zone can find the row. In the
    // second the zone is removed and the city has to do it.
    const struct {
        std::optional<int> zone;
        const char *city;
        const char *filter;
    } cases[] = {
        {4, "Anything", "zone_id=eq.4"},
        {std::nullopt, "Nallur", "city=eq.Nallur"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        // Without this the second pass would also count the first pass's request, and the size
        // check of 1 would fail.
        backend.clearRequests();
        if (c.zone)
            preferences->setInt("prayer_zone_id", *c.zone);
        else
            preferences->remove("prayer_zone_id");
        preferences->setString("user_city", c.city);

        const PrayerDayMap day = runTask(source.load(kDay));
        EXPECT_EQ(day.value("sehr"), kDay.toString(Qt::ISODate) + "T04:48:00+05:30");
        const auto requests = backend.requestsTo("/rest/v1/prayer_times");
        ASSERT_EQ(requests.size(), 1);
        EXPECT_TRUE(requests[0].rawQuery.contains(c.filter)) << requests[0].rawQuery.toStdString();
        EXPECT_TRUE(requests[0].rawQuery.contains("date=eq.2026-03-03")) << requests[0].rawQuery.toStdString();
    }
    // No country was stored, so "Sri Lanka" comes from the default. Two loads ask once each, and
    // both returned a day although the override threw.
    EXPECT_EQ(askedCountries, (QStringList{"Sri Lanka", "Sri Lanka"}));
}

TEST_F(PrayerDaySourceTest, ATimetableRowAddsSahrAndHanafiAsrInItalicsAndAFailedOverrideFallsBack)
{
    preferences->setInt("prayer_zone_id", 4);
    const auto model = page();
    ASSERT_EQ(model->dayState(), PrayerCalendarModel::Times);
    const QVariantList rows = model->rows();
    // Six ordinary rows come first (0 to 5), then the two extras at 6 and 7; row 5 is checked
    // below as the last one without the flag.
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[6].toMap().value("name"), "Sahr");
    EXPECT_EQ(rows[7].toMap().value("name"), "Asr (Hanafi)");
    EXPECT_TRUE(rows[6].toMap().value("extra").toBool());
    EXPECT_TRUE(rows[7].toMap().value("extra").toBool());
    EXPECT_FALSE(rows[5].toMap().value("extra").toBool());
    EXPECT_EQ(model->hijriText(), "14 Ramadan 1447 AH") << "the converter's date";

    preferences->setInt("prayer_zone_id", 99);
    // Selecting another day makes the model load again, this time with zone 99, for which no row
    // is seeded.
    model->selectDay(QDateTime(kDay.addDays(-1), QTime(0, 0)));
    settle(*model);
    EXPECT_EQ(model->errorText(), "Prayer times not available for this date") << "no row for the zone";
}

TEST_F(PrayerDaySourceTest, ElsewhereTheDayIsComputedWithoutOffsetsOrHanafiAsr)
{
    preferences->setString("user_country", "France");
    preferences->setString("user_city", "Paris");
    EXPECT_EQ(page()->errorText(), "Prayer times not available for this date") << "no coordinates";

    preferences->setDouble("city_lat", 48.85);
    preferences->setDouble("city_lng", 2.35);
    preferences->setInt("prayer_calculation_method", 3);
    // The offset and the Hanafi setting are stored so that they would show if they were applied: a
    // 10 minute shift in fajr or a later asr would differ from the plain calculation below.
    preferences->setInt("prayer_offset_fajr", 10);
    preferences->setBool("asr_hanafi", true);
    const PrayerDayMap day = runTask(source.load(kDay));
    const PrayerDayMap plain = PrayerTimeCalculator::calculatePrayerTimes(QString("Paris"), kDay, 48.85, 2.35, 3);
    EXPECT_EQ(day.value("fajr"), plain.value("fajr"));
    EXPECT_EQ(day.value("asr"), plain.value("asr"));
    EXPECT_TRUE(backend.requestsTo("/rest/v1/prayer_times").isEmpty());
    EXPECT_EQ(askedCountries.last(), "France");
    // Six rows, because a computed day brings neither of the two timetable extras.
    EXPECT_EQ(page()->rows().size(), 6);
}

} // namespace
