/*
 * Tests PrayerTimesRepository from the request for a day to the text kept in the preferences.
 * fetchDay first looks under the city and ISO date, such as "London_2025-03-01"; if nothing usable
 * is there, the country "Sri Lanka" is answered from the backend timetable and other countries are
 * calculated from coordinates. Days are stored without the user's minute offsets, which are added
 * to the copy handed out. The fixture installs real preferences in a temporary folder, a backend
 * fixture and fake sightings as program-wide objects, and has to take them out again. Expected
 * days mostly come from calling the calculator directly.
 */
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "domain/models/high_latitude_rule.h"
#include "../theme/recording_crash_backend.h"
#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "data/repositories/prayer_times_repository.h"
#include "data/services/astronomy/prayer_time_calculator.h"
#include "data/services/hijri/hijri_cache_service.h"
#include "data/services/hijri/sri_lanka_hijri_source.h"
#include "data/services/refresh_service.h"
#include "fake_time.h"
#include "location_fakes.h"
#include "preferences/preferences.h"
#include "scoped_time_zone.h"
#include "task_wait.h"
#include "utils/ordered_json.h"

namespace {

constexpr double kLondonLatitude = 51.5074;
constexpr double kLondonLongitude = -0.1278;
const QDate kDay(2025, 3, 1);

// Sri Lanka's announced moon sightings, answered at once.
class FakeSightings : public SriLankaHijriSource {
public:
    // One row for each date. A QHash has no order, so the searches below go through all rows
    // instead of stopping at the first match.
    QHash<QDate, QVariantMap> rows;

    // Announcing the same date again replaces its row, which is how QHash::insert treats an
    // existing key.
    void announce(const QDate &date, int day, const QString &month, int year)
    {
        rows.insert(date, QVariantMap{{"date", date.toString(Qt::ISODate)},
                                      {"hijri_day", day},
                                      {"hijri_month_en", month},
                                      {"hijri_year", year}});
    }
    QCoro::Task<std::optional<QVariantMap>> fetchDay(QDate date) override
    {
        if (rows.contains(date))
            co_return rows.value(date);
        co_return std::nullopt;
    }
    // Both ends belong to the range. The rows come back in the hash's order, so a caller must not
    // count on them being sorted by date.
    QCoro::Task<QList<QVariantMap>> fetchRange(QDate first, QDate last) override
    {
        QList<QVariantMap> found;
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            if (it.key() >= first && it.key() <= last)
                found << it.value();
        }
        co_return found;
    }
    // Keeps the latest date that is strictly earlier: with rows for 1 and 3 March, asking about 3
    // March gives the row of 1 March, and asking about 1 March gives none.
    QCoro::Task<std::optional<QVariantMap>> fetchLatestBefore(QDate date) override
    {
        std::optional<QDate> best;
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            if (it.key() < date && (!best || it.key() > *best))
                best = it.key();
        }
        co_return best ? std::optional(rows.value(*best)) : std::nullopt;
    }
    // The mirror of fetchLatestBefore: the smallest date strictly after the given one, so a row on
    // the date itself does not count.
    QCoro::Task<std::optional<QVariantMap>> fetchEarliestAfter(QDate date) override
    {
        std::optional<QDate> best;
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            if (it.key() > date && (!best || it.key() < *best))
                best = it.key();
        }
        co_return best ? std::optional(rows.value(*best)) : std::nullopt;
    }
};

// A backend row with all its columns. Only the zone, city, date and fajr vary; "04:58" on
// 2025-03-01 becomes "2025-03-01T04:58:00+05:30", a time that carries its own offset from UTC and
// so does not depend on the machine's zone.
QJsonObject timetableRow(int zone, const QString &city, const QString &date, const QString &fajr)
{
    return QJsonObject{{"zone_id", zone},
                       {"city", city},
                       {"date", date},
                       {"fajr", date + "T" + fajr + ":00+05:30"},
                       {"sunrise", date + "T06:15:00+05:30"},
                       {"dhuhr", date + "T12:20:00+05:30"},
                       {"asr", date + "T15:40:00+05:30"},
                       {"asr_hanafi", date + "T16:35:00+05:30"},
                       {"maghrib", date + "T18:22:00+05:30"},
                       {"isha", date + "T19:35:00+05:30"},
                       {"sehr", date + "T04:48:00+05:30"}};
}

class PrayerDayTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The preferences are created and shared first, so that whatever SetUp and the test reach
        // afterwards finds this test's own empty store.
        preferences = std::make_unique<Preferences>(folder.filePath("preferences.sqlite"));
        Preferences::setShared(preferences.get());
        BackendClient::instance().initialize(backend.url(), backend.anonKey());
        HijriCacheService::resetForTests();
        HijriCacheService::setSriLankaSource(sightings);
        QCoreApplication::processEvents(); // signals still queued by an earlier test
        // Connected only after the old events have run, so the count starts with this test. Tying
        // the connection to receiver ends it with the fixture, and a later refresh cannot touch
        // the dead counter.
        QObject::connect(RefreshService::instance().getRefreshStream("home"), &RefreshStream::refreshed, &receiver,
                         [this] { ++homeRefreshes; });
    }
    // These objects outlive the fixture, and the shared preferences are a bare pointer to one of
    // its members. All of them must be released here, before the members are destroyed.
    void TearDown() override
    {
        HijriCacheService::resetForTests();
        HijriCacheService::setSriLankaSource(nullptr);
        BackendClient::instance().resetForTests();
        Preferences::setShared(nullptr);
    }

    // Exceptions from the repository come out of this call, and the tests on missing coordinates
    // and missing rows rely on that.
    PrayerDayMap fetch(const QString &city, const QString &country, QDate date = kDay)
    {
        return runTask(repository.fetchDay(city, country, date));
    }
    QString storedText(const QString &key) const { return preferences->getString(key).value_or(QString()); }
    std::optional<PrayerDayMap> stored(const QString &key) const { return ordered_json::readObject(storedText(key)); }
    // Writes the cached day straight to the preferences, in the form the repository reads, so a
    // test can start with a cache hit.
    void seed(const QString &key, const PrayerDayMap &day) { preferences->setString(key, ordered_json::write(day)); }
    // Lets work go on that a fetch left running after it returned. One round handles what is
    // pending, and that may queue further steps, hence several rounds. It waits for no condition,
    // so the checks after it have to show whether the work was done.
    void settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    // Fixes the local zone, so results are the same on every machine. On 1 March London is on UTC,
    // and a local time there equals its UTC time.
    ScopedTimeZone zone{"Europe/London"};
    // Declared before preferences, so it is destroyed after it: the store is gone before its
    // folder is removed.
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    BackendFixture backend;
    std::shared_ptr<FakeSightings> sightings = std::make_shared<FakeSightings>();
    std::shared_ptr<FakeResolver> resolver = std::make_shared<FakeResolver>();
    // Needs the resolver declared above it. The pointer is shared, so tests can change what the
    // resolver answers later on.
    PrayerTimesRepository repository{resolver};
    QObject receiver;
    int homeRefreshes = 0;
};

} // namespace

TEST_F(PrayerDayTest, OffsetsAreAddedOnEveryReadAndNeverStored)
{
    // The times come in each form a stored day may hold: local text, text with an offset, words
    // that are no time, and a null. Each must pass through unharmed or be shifted in its own form.
    const PrayerDayMap day{{"date", "2025-03-01"},
                           {"city", "Kuala Lumpur"},
                           {"fajr", "2025-03-01T05:02"},
                           {"sunrise", "2025-03-01T06:20"},
                           {"dhuhr", "2025-03-01T12:20"},
                           {"asr", "2025-03-01T15:40:00+05:30"}, // a backend time with its zone
                           {"maghrib", "after sunset"},
                           {"isha", QVariant::fromValue(nullptr)},
                           {"hijri", QVariant::fromValue(PrayerTimeCalculator::getHijriDate(kDay))}};
    seed("Kuala Lumpur_2025-03-01", day);
    EXPECT_EQ(fetch("Kuala Lumpur", "Malaysia"), day) << "no offsets: the day as stored";

    // The names are in mixed case because offsetKey puts them into lower case. Sunrise gets an
    // offset of 10 on purpose, to show that it has no effect.
    const std::pair<const char *, int> offsets[] = {{"Fajr", 5},    {"sunrise", 10}, {"Dhuhr", -3},
                                                    {"Asr", 2},     {"Maghrib", 1},  {"Isha", 4}};
    for (const auto &[prayer, minutes] : offsets)
        preferences->setInt(PrayerTimesRepository::offsetKey(prayer), minutes);
    const QString before = storedText("Kuala Lumpur_2025-03-01");

    // Local times keep their form: 05:02 plus 5 is 05:07, and 12:20 minus 3 is 12:17. A time with
    // an offset is turned into UTC: 15:40 at +05:30 is 10:10, plus 2 is 10:12.
    const struct {
        const char *key;
        QVariant expected;
    } cases[] = {
        {"fajr", "2025-03-01T05:07"},
        {"sunrise", "2025-03-01T06:20"},          // never moves
        {"dhuhr", "2025-03-01T12:17"},
        {"asr", "2025-03-01T10:12:00.000Z"},      // UTC with milliseconds and "Z"
        {"maghrib", "after sunset"},              // not a date-time: skipped
        {"isha", QVariant::fromValue(nullptr)},   // not text: skipped
    };
    // Two reads are needed to catch an offset that slips into the cache: fajr would then be 05:12
    // on the second read.
    for (int read = 1; read <= 2; ++read) {
        const PrayerDayMap handedOut = fetch("Kuala Lumpur", "Malaysia");
        for (const auto &c : cases)
            EXPECT_EQ(handedOut.value(c.key), c.expected) << c.key << " on read " << read;
        EXPECT_EQ(handedOut.keys(), day.keys());
        EXPECT_EQ(handedOut.value("hijri"), day.value("hijri"));
    }
    EXPECT_EQ(storedText("Kuala Lumpur_2025-03-01"), before);
    EXPECT_EQ(stored("Kuala Lumpur_2025-03-01")->value("fajr"), "2025-03-01T05:02");
}

TEST_F(PrayerDayTest, ACalculatedDayIsComputedOnceThenReadFromTheCache)
{
    resolver->coordinates = Coordinates{kLondonLatitude, kLondonLongitude};
    // Makes London the user's own city, so that its coordinates are also kept under city_lat, as
    // checked at the end.
    preferences->setString("user_city", "London");
    preferences->setInt("prayer_calculation_method", 3);
    preferences->setBool("asr_hanafi", true);

    // Only the exact "Sri Lanka" asks the backend; another spelling is calculated.
    for (const char *country : {"United Kingdom", "sri lanka"}) {
        SCOPED_TRACE(country);
        // The cache key holds the city and date but not the country. Without clearing, the second
        // country would be given the first one's stored day and nothing would be calculated.
        PrayerTimesRepository::clearDayCache("London");
        // The last two arguments repeat the method and the Hanafi asr setting stored above, which
        // the repository has to read by itself.
        const PrayerDayMap expected =
            PrayerTimeCalculator::calculatePrayerTimes(QString("London"), kDay, kLondonLatitude, kLondonLongitude, 3, true);

        EXPECT_EQ(fetch("London", country), expected);
        EXPECT_EQ(stored("London_2025-03-01"), expected);
        EXPECT_EQ(fetch("London", country), expected) << "the cached copy reads back in its own key order";
    }
    // The second country has no coordinates under its own key, yet needs no lookup: London is the
    // user's city, and that source comes before the resolver.
    EXPECT_EQ(resolver->coordinateLookups, 1) << "coordinates are kept per city and country";
    EXPECT_EQ(preferences->getDouble("city_lat_London_United Kingdom"), kLondonLatitude);
    EXPECT_EQ(preferences->getDouble("city_lat"), kLondonLatitude) << "the user's own city";
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(PrayerDayTest, ACachedDayThatDoesNotDecodeIsComputedAgainAndOverwritten)
{
    resolver->coordinates = Coordinates{kLondonLatitude, kLondonLongitude};
    preferences->setInt("prayer_calculation_method", 2);
    const PrayerDayMap expected =
        PrayerTimeCalculator::calculatePrayerTimes(QString("London"), kDay, kLondonLatitude, kLondonLongitude, 2);
    // One text is cut off, one is valid JSON but no object, and one is no JSON. All three have to
    // count as a missing day and not as an error.
    for (const char *damaged : {"{\"date\":\"2025-03-01\",\"fajr\":\"2025-03-0", "[]", "not JSON at all"}) {
        SCOPED_TRACE(damaged);
        // Written directly, because seed() could only produce text that reads back.
        preferences->setString("London_2025-03-01", damaged);
        BreadcrumbCapture capture;

        EXPECT_EQ(fetch("London", "United Kingdom"), expected);
        EXPECT_EQ(stored("London_2025-03-01"), expected);
        // The damage leaves a breadcrumb that names the key, so the repair does not go unnoticed.
        EXPECT_FALSE(capture.breadcrumbs().filter("London_2025-03-01").isEmpty());
    }
}

TEST_F(PrayerDayTest, CoordinatesComeFromTheFirstSourceThatHasThem)
{
    // Each source has its own latitude, 40 for the city and country keys, 45 for the user's city
    // and 50 for the list, so the resulting fajr tells which one was used. In the first two rows
    // the resolver offers latitude 1, which must not be used, and the lookup count stays at 0.
    const struct {
        const char *name;
        bool perCityKeys;
        bool userCityKeys;
        std::optional<Coordinates> resolved;
        bool resolverFails;
        std::optional<double> latitude; // expected, none: no day
        int lookups;
    } cases[] = {
        {"stored for the city", true, true, Coordinates{1, 1}, false, 40.0, 0},
        {"the user's own city", false, true, Coordinates{1, 1}, false, 45.0, 0},
        {"the offline list", false, false, Coordinates{50, 1}, false, 50.0, 1},
        {"nowhere", false, false, std::nullopt, false, std::nullopt, 1},
        {"an unreadable list", false, false, std::nullopt, true, std::nullopt, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A successful row stores both a day and coordinates. Left in place, they would answer the
        // next row before the source it is meant to test.
        preferences->clear();
        resolver->coordinateLookups = 0;
        resolver->coordinates = c.resolved;
        resolver->fail = c.resolverFails;
        preferences->setInt("prayer_calculation_method", 2);
        preferences->setString("user_city", "Atlantis");
        if (c.perCityKeys) {
            preferences->setDouble("city_lat_Atlantis_Ocean", 40);
            preferences->setDouble("city_lng_Atlantis_Ocean", 1);
        }
        if (c.userCityKeys) {
            preferences->setDouble("city_lat", 45);
            preferences->setDouble("city_lng", 1);
        }

        // An unreadable list ends in the same error as a city nobody knows: the resolver's own
        // exception does not reach the caller. No day is stored, so a later fetch can try again.
        if (!c.latitude) {
            try {
                fetch("Atlantis", "Ocean");
                ADD_FAILURE() << "a city without coordinates has no day";
            } catch (const PrayerTimesRepositoryError &error) {
                EXPECT_STREQ(error.what(), "Could not determine location for Atlantis");
            }
            EXPECT_FALSE(preferences->containsKey("Atlantis_2025-03-01"));
        } else {
            const PrayerDayMap expected =
                PrayerTimeCalculator::calculatePrayerTimes(QString("Atlantis"), kDay, *c.latitude, 1, 2);
            EXPECT_EQ(fetch("Atlantis", "Ocean").value("fajr"), expected.value("fajr"));
            // Whichever source answered, the coordinates end up under the city and country key,
            // which is the first place the next fetch looks.
            EXPECT_EQ(preferences->getDouble("city_lat_Atlantis_Ocean"), *c.latitude);
        }
        EXPECT_EQ(resolver->coordinateLookups, c.lookups);
    }
}

TEST_F(PrayerDayTest, SriLankaDaysComeFromTheBackendTimetableByZoneElseByDistrict)
{
    // The row for 2 March has a different fajr, 04:57, so a query that ignored the date could not
    // go unseen.
    backend.seed("prayer_times",
                 QJsonArray{timetableRow(1, "Colombo District", "2025-03-01", "04:58"),
                            timetableRow(1, "Colombo District", "2025-03-02", "04:57"),
                            timetableRow(2, "Nuwara Eliya District", "2025-03-01", "04:55"),
                            // A name that would be a second filter if it were pasted into the query.
                            timetableRow(3, "Kandy&zone_id=eq.1", "2025-03-01", "04:50")});
    // The converter gives 1 Ramadan for this day, so a day number of 29 can only come from the
    // sighting.
    sightings->announce(kDay, 29, "Shaban", 1446);

    // The first row's city is in no timetable row, which shows that a stored zone takes precedence
    // over the name. In the third, & must be sent as %26 and = as %3D; unescaped, the rest of the
    // name would act as a filter on zone 1.
    const struct {
        const char *city;
        std::optional<int> zone;
        const char *filter; // as the backend received it
        const char *fajr;   // empty: no row
    } cases[] = {
        {"Whatever The Screen Says", 1, "zone_id=eq.1", "2025-03-01T04:58:00+05:30"},
        {"Nuwara Eliya District", std::nullopt, "city=eq.Nuwara%20Eliya%20District", "2025-03-01T04:55:00+05:30"},
        {"Kandy&zone_id=eq.1", std::nullopt, "city=eq.Kandy%26zone_id%3Deq.1", "2025-03-01T04:50:00+05:30"},
        {"Unknown District", std::nullopt, "city=eq.Unknown%20District", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.city);
        backend.clearRequests();
        // The zone is a stored preference and stays set between rows, so it has to be removed or
        // zone 1 would answer for every district.
        if (c.zone)
            preferences->setInt("prayer_zone_id", *c.zone);
        else
            preferences->remove("prayer_zone_id");
        const QString key = QString(c.city) + "_2025-03-01";

        // A day without a timetable row is an error and leaves nothing in the cache, so it is
        // asked for again next time.
        if (QString(c.fajr).isEmpty()) {
            EXPECT_ANY_THROW(fetch(c.city, "Sri Lanka"));
            EXPECT_FALSE(preferences->containsKey(key));
        } else {
            const PrayerDayMap day = fetch(c.city, "Sri Lanka");
            EXPECT_EQ(day.value("fajr"), c.fajr);
            EXPECT_EQ(day.value("date"), "2025-03-01");
            EXPECT_EQ(day.value("sehr"), "2025-03-01T04:48:00+05:30") << "every column of the row";
            const auto hijri = day.value("hijri").value<OrderedVariantMap>();
            EXPECT_EQ(hijri.value("day"), "29") << "the moon-sighting date";
            EXPECT_EQ(stored(key), day);
        }
        // The requests were cleared at the start of the row, so this counts one fetch. The
        // assertion has to stop the test on a wrong count, because requests[0] is read next.
        const auto requests = backend.requestsTo("/rest/v1/prayer_times");
        ASSERT_EQ(requests.size(), 1);
        EXPECT_TRUE(requests[0].rawQuery.contains(c.filter)) << requests[0].rawQuery.toStdString();
        EXPECT_TRUE(requests[0].rawQuery.contains("date=eq.2025-03-01")) << requests[0].rawQuery.toStdString();
    }
}

TEST_F(PrayerDayTest, ACachedSriLankaDayTakesANewMoonSightingWithoutItsOffsets)
{
    // As the widget refresh stores it: the backend row with the converter's date.
    PrayerDayMap day = ordered_json::fromJsonObject(timetableRow(1, "Colombo District", "2025-03-01", "04:58"));
    const OrderedVariantMap converter = PrayerTimeCalculator::getHijriDate(kDay); // 1 Ramadan
    day.insert("hijri", QVariant::fromValue(converter));
    seed("Colombo District_2025-03-01", day);
    preferences->setInt("prayer_offset_fajr", 5);
    sightings->announce(kDay, 30, "Shaban", 1446);
    // Asks the service for the date the repository is expected to write. If it equalled the
    // converter's date, the checks below could not tell a rewrite from no change, hence the
    // assertion.
    const OrderedVariantMap sighted = runTask(HijriCacheService::getHijriOverrideMap(kDay, "Sri Lanka"));
    ASSERT_NE(sighted, converter);

    // The stored day is returned at once and the sighting is looked up behind it. Fajr crosses
    // midnight here: 04:58 at +05:30 is 23:28 UTC on 28 February, and five minutes more make
    // 23:33.
    const PrayerDayMap first = fetch("Colombo District", "Sri Lanka");
    EXPECT_EQ(first.value("hijri").value<OrderedVariantMap>(), converter) << "this read shows what was stored";
    EXPECT_EQ(first.value("fajr"), "2025-02-28T23:33:00.000Z") << "04:58 +05:30, five minutes on, in UTC";
    // The rewrite happens after fetch has returned, so the stored text may be checked only once
    // the pending events have run.
    settle();

    const auto rewritten = stored("Colombo District_2025-03-01");
    EXPECT_EQ(rewritten->value("hijri").value<OrderedVariantMap>(), sighted);
    // If the handed-out day were written back instead, fajr would be stored already shifted and
    // the next read would add the five minutes again.
    EXPECT_EQ(rewritten->value("fajr"), "2025-03-01T04:58:00+05:30") << "stored without offsets";
    EXPECT_EQ(homeRefreshes, 1);

    const PrayerDayMap second = fetch("Colombo District", "Sri Lanka");
    EXPECT_EQ(second.value("hijri").value<OrderedVariantMap>(), sighted);
    EXPECT_EQ(second.value("fajr"), first.value("fajr")) << "the offset is added once";
    settle();
    // Raising a refresh only on a change also matters to listeners that fetch again when told:
    // otherwise each fetch would cause the next one.
    EXPECT_EQ(homeRefreshes, 1) << "an unchanged date writes nothing and raises nothing";
    EXPECT_TRUE(backend.requestsTo("/rest/v1/prayer_times").isEmpty());
}

TEST_F(PrayerDayTest, PruningKeepsHijriDaysAndTheLastWeek)
{
    const FakeTime now(QDateTime(QDate(2026, 3, 8), QTime(9, 0)));
    const QString day = R"({"date":"x","fajr":"05:00"})";
    // With today at 8 March, the day exactly seven days back goes and 2 March stays, so seven days
    // remain including today. The texts carry "x" as their date, so the age has to be read from
    // the key. The hijri entry also ends in an old date but is no prayer day and must stay.
    const struct {
        const char *key;
        QString text;
        bool kept;
    } cases[] = {
        {"London_2026-02-20", day, false},
        {"London_2026-03-01", day, false}, // seven days ago
        {"London_2026-03-02", day, true},  // six days ago
        {"London_2026-03-08", day, true},
        {"hijri_cache_2025-01-01", R"({"day":1,"month":7,"year":1446})", true},
        {"user_city", "London", true},
    };
    for (const auto &c : cases)
        preferences->setString(c.key, c.text);

    runTask(PrayerTimesRepository::pruneDayCache(now));
    for (const auto &c : cases)
        EXPECT_EQ(preferences->containsKey(c.key), c.kept) << c.key;
}

TEST_F(PrayerDayTest, ClearingACityTakesItsNameLiterally)
{
    // Read as a pattern, the dot in "St. Louis" would match any character and take "StX Louis"
    // along. The other kept keys show that the name must begin the key and that a date must follow
    // it. Age plays no part: March and April both go.
    const struct {
        const char *key;
        bool kept;
    } cases[] = {
        {"St. Louis_2026-03-01", false}, {"St. Louis_2026-04-30", false},
        {"StX Louis_2026-03-01", true}, // differs only where the dot is
        {"StXLouis_2026-03-01", true},  {"Big St. Louis_2026-03-01", true}, {"St. Louis_notes", true},
    };
    for (const auto &c : cases)
        preferences->setString(c.key, R"({"fajr":"05:00"})");

    runTask(PrayerTimesRepository::clearDayCache("St. Louis"));
    for (const auto &c : cases)
        EXPECT_EQ(preferences->containsKey(c.key), c.kept) << c.key;
}

TEST_F(PrayerDayTest, TheComparisonListsEveryMethodWithoutOffsetsOrCacheWrites)
{
    // With the coordinates already stored, the comparison needs no lookup and has no reason to add
    // keys, which the check on the keys below depends on.
    preferences->setDouble("city_lat_London_United Kingdom", kLondonLatitude);
    preferences->setDouble("city_lng_London_United Kingdom", kLondonLongitude);
    // The expected days are calculated without this offset, so a fajr moved by five minutes would
    // fail the comparison.
    preferences->setInt("prayer_offset_fajr", 5);
    const QStringList keysBefore = preferences->keys();

    const QList<PrayerDayMap> days = runTask(repository.fetchPrayerTimesComparison("London", "United Kingdom", kDay));
    // Number 6 is left out; getCalculationMethodName knows no method by that number.
    const int ids[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    ASSERT_EQ(days.size(), 14);
    for (int i = 0; i < 14; ++i) {
        PrayerDayMap expected =
            PrayerTimeCalculator::calculatePrayerTimes(QString("London"), kDay, kLondonLatitude, kLondonLongitude, ids[i]);
        // The method's number and name are added after the calculator's own keys, so each day in
        // the list says which method it belongs to.
        expected.insert("method", ids[i]);
        expected.insert("method_name", PrayerTimesRepository::getCalculationMethodName(ids[i]));
        EXPECT_EQ(days[i], expected) << "method " << ids[i];
    }
    EXPECT_EQ(preferences->keys(), keysBefore);

    // The error differs from that of fetchDay: it speaks of coordinates and names the country as
    // well as the city.
    try {
        runTask(repository.fetchPrayerTimesComparison("Nowhere", "Atlantis", kDay));
        ADD_FAILURE() << "no coordinates, no comparison";
    } catch (const PrayerTimesRepositoryError &error) {
        EXPECT_STREQ(error.what(), "Could not find coordinates for Nowhere, Atlantis");
    }
}

// In the polar night every method still has times to compare, by the
// high-latitude rule, so the method dialog always has its list.
TEST_F(PrayerDayTest, TheComparisonListsEveryMethodInThePolarNight)
{
    // The key has to spell the city exactly as the call below does, including its non-ASCII
    // letter, or the coordinates would not be found.
    preferences->setDouble(QString::fromUtf8("city_lat_Tromsø_Norway"), 69.6496);
    preferences->setDouble(QString::fromUtf8("city_lng_Tromsø_Norway"), 18.957);
    const QList<PrayerDayMap> days =
        runTask(repository.fetchPrayerTimesComparison(QString::fromUtf8("Tromsø"), "Norway", QDate(2026, 12, 15)));
    ASSERT_EQ(days.size(), 14);
    // At 69.6 degrees north the sun does not rise in mid-December. The rule recorded in each day
    // shows that its times were derived and not observed from a real sunrise.
    for (const PrayerDayMap &day : days)
        EXPECT_EQ(day.value(kHighLatitudeRuleKey), kNearestLatitudeRule);
}

TEST(PrayerTimesRepositoryNames, MethodNamesAndOffsetKeys)
{
    EXPECT_EQ(PrayerTimesRepository::getCalculationMethodName(2), "Islamic Society of North America (ISNA)");
    EXPECT_EQ(PrayerTimesRepository::getCalculationMethodName(13), QString::fromUtf8("Diyanet İşleri Başkanlığı, Turkey"));
    // An unknown number gets a readable name instead of an error, so a stray setting can still be
    // shown.
    EXPECT_EQ(PrayerTimesRepository::getCalculationMethodName(6), "Unknown Method");
    EXPECT_EQ(PrayerTimesRepository::offsetKey("Maghrib"), "prayer_offset_maghrib");
}
