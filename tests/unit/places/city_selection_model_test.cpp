/*
 * Drives the city selection model the way its screen does: choose a country, type a search, pick a
 * row, then look at what was stored and how the screen ended. The fixture supplies the services as
 * lambdas that record their calls and can be told to fail or wait, next to a preferences file, a
 * backend fixture and a clock moved by hand. Opened from settings, a completed pick ends in
 * finished with a result; in the onboarding journey it ends in journeyNext with a page. The
 * closing tests check which calculation method applies to a stored country.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "asset_bundle/asset_bundle.h"
#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "data/repositories/prayer_zone_lookup.h"
#include "data/repositories/stored_place_calculation.h"
#include "fake_time.h"
#include "place_test_support.h"
#include "preferences/preferences.h"
#include "ui/features/desktop/view_models/onboarding_model.h"
#include "ui/features/places/view_models/city_selection_model.h"

using namespace std::chrono_literals;

namespace {

// "Town 001" … with a state each, in reverse order so that sorting shows:
// list entries, each followed by a comma.
QByteArray townList(const char *code, int count)
{
    QByteArray list;
    for (int i = count; i >= 1; --i) {
        // Padding to three digits makes name order equal number order: Town 002 sorts before Town
        // 010, which plain numbers would not do.
        list += QStringLiteral(R"({"name":"Town %1","countryCode":"%2","stateCode":"N","latitude":"1.5","longitude":"2.5"},)")
                    .arg(i, 3, 10, QLatin1Char('0'))
                    .arg(QLatin1String(code))
                    .toUtf8();
    }
    return list;
}

std::shared_ptr<const GeoTables> fixtureTables()
{
    // Both lists end in a comma, so the array has to continue with at least one more entry. The
    // sizes sit around the limit of 100 rows: 250 towns leave 150 to count, 100 leave none.
    QByteArray cities = "[" + townList("TW", 250) + townList("HU", 100);
    // Nowhere Point has a latitude that is no number and a state that is in no state entry, for
    // the cases without coordinates and without a region.
    cities += R"(
        {"name":"Marseille","countryCode":"FR","stateCode":"PAC","latitude":"43.3","longitude":"5.4"},
        {"name":"Nowhere Point","countryCode":"FR","stateCode":"XX","latitude":"bad","longitude":"5"},
        {"name":"Abbeville","countryCode":"FR","stateCode":"HDF","latitude":"50.1","longitude":"1.8"},
        {"name":"Colombo","countryCode":"LK","stateCode":"1","latitude":"6.9","longitude":"79.8"}
    ])";
    return geoTables(cities, R"([
        {"name":"France","isoCode":"FR"},{"name":"Sri Lanka","isoCode":"LK"},{"name":"Tuvalu","isoCode":"TW"},
        {"name":"Hundred","isoCode":"HU"},{"name":"Empty Land","isoCode":"EL"}
    ])",
                     R"([
        {"name":"Provence-Alpes-Côte d'Azur","countryCode":"FR","isoCode":"PAC"},
        {"name":"Hauts-de-France","countryCode":"FR","isoCode":"HDF"},
        {"name":"North","countryCode":"TW","isoCode":"N"}
    ])");
}

class CitySelectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        preferences = std::make_unique<Preferences>(folder.filePath("preferences.sqlite"));
        // The shared preferences and the backend client are global, so both are set before a test
        // makes its model.
        Preferences::setShared(preferences.get());
        BackendClient::instance().initialize(backend.url(), backend.anonKey());
        // One city with a zone and one whose zone is null; other cities have no row.
        backend.seed("city_zone_map", QJsonArray{QJsonObject{{"city_name", "Nallur"}, {"zone_id", 4}},
                                                 QJsonObject{{"city_name", "Kandy District"}, {"zone_id", QJsonValue()}}});
    }
    void TearDown() override
    {
        BackendClient::instance().resetForTests();
        // The shared pointer does not own the preferences, which the fixture destroys after this.
        // Left set, it would dangle into the next test.
        Preferences::setShared(nullptr);
    }

    // The lambdas capture the fixture and read its flags when they are called, so a test may
    // change resolverFails or methodAnswer after making the model. For the same reason a model
    // must not outlive the fixture.
    std::unique_ptr<CitySelectionModel> makeModel(bool fromSettings)
    {
        CitySelectionServices services;
        services.catalog = catalog;
        services.resolveCoordinates = [this](QString city, QString country) -> QCoro::Task<std::optional<Coordinates>> {
            // Recorded before the failure check, so an attempt that throws is seen as well.
            resolved << city + '|' + country;
            if (resolverFails)
                throw std::runtime_error("no geocoder");
            // The per-place pair the save wrote, as the repository answers.
            const auto latitude = preferences->getDouble("city_lat_" + city + '_' + country);
            const auto longitude = preferences->getDouble("city_lng_" + city + '_' + country);
            // Both halves are required. For a city saved without coordinates the answer is
            // fallback, which is itself empty unless the test sets it.
            if (latitude && longitude)
                co_return Coordinates{*latitude, *longitude};
            co_return fallback;
        };
        services.clearDayCache = [this](QString city) -> QCoro::Task<> {
            cleared << city;
            // Without a gate the task runs straight through. With one it stays suspended until the
            // test opens the gate, which holds the model in its saving state.
            if (dayCacheGate) {
                auto opened = qCoro(dayCacheGate.get(), &SettlingGate::opened);
                co_await opened;
            }
            if (clearFails)
                throw std::runtime_error("the day cache is locked");
        };
        // The real lookup, answered from the rows seeded in SetUp.
        services.fetchPrayerZone = [](QString city) { return fetchPrayerZoneId(city); };
        services.setOnboardingStep = [this](int step) { preferences->setInt("onboarding_step", step); };
        services.chooseMethod = [this](QQuickItem *, QString city, QString country) -> QCoro::Task<std::optional<bool>> {
            methodDialogs << city + '|' + country;
            // No value means that the dialog was closed without a choice, which is not the same as
            // an answer of false.
            co_return methodAnswer;
        };
        services.timers = &time;
        auto model = std::make_unique<CitySelectionModel>(services);
        model->setIsFromSettings(fromSettings);
        return model;
    }

    void chooseCountry(CitySelectionModel &model, const QString &name)
    {
        model.setCountryQuery(name);
        // Row 0 is chosen next, so the name must rank its country first. A failed ASSERT leaves
        // this helper but not the calling test.
        ASSERT_GE(model.countries()->rowCount(), 1) << name.toStdString();
        model.chooseCountry(0);
    }
    void search(CitySelectionModel &model, const QString &text)
    {
        model.search(text);
        // Lets the whole pause pass, so the result is in place on return. Tests of the pause
        // itself call the model's search directly.
        time.advance(CitySelectionModel::kSearchPause);
    }
    QStringList labels(const CitySelectionModel &model) const
    {
        QStringList shown;
        for (const PlaceRow &row : model.rows()->rows())
            shown << row.label;
        return shown;
    }
    // Picks a row and waits until the screen closes (its result) or moves
    // on ("journey").
    QVariant pickAndWait(CitySelectionModel &model, int row)
    {
        // Filled by whichever signal comes first. A pick that ends in neither, such as a failed
        // save, would keep the loop running forever, so such tests call pick themselves.
        std::optional<QVariant> outcome;
        QEventLoop loop;
        const auto closed = QObject::connect(&model, &CitySelectionModel::finished, [&](const QVariant &result) {
            outcome = result;
            loop.quit();
        });
        const auto next = QObject::connect(&model, &CitySelectionModel::journeyNext, [&]() {
            outcome = QVariant(QStringLiteral("journey"));
            loop.quit();
        });
        model.pick(row);
        // The pick may already have finished inside the call. Quitting a loop that is not running
        // has no effect, so exec would then never return.
        if (!outcome)
            loop.exec();
        // The lambdas refer to locals of this function while the model lives on, so they must be
        // gone before it returns.
        QObject::disconnect(closed);
        QObject::disconnect(next);
        return *outcome;
    }

    // Declared first and so destroyed last, after the preferences whose file lies in it.
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    BackendFixture backend;
    FakeTime time;
    std::shared_ptr<FakeCatalog> catalog = std::make_shared<FakeCatalog>(fixtureTables());
    QStringList resolved;
    QStringList cleared;
    QStringList methodDialogs;
    std::optional<Coordinates> fallback;
    std::optional<bool> methodAnswer;
    std::unique_ptr<SettlingGate> dayCacheGate;
    bool resolverFails = false;
    bool clearFails = false;
};

} // namespace

TEST_F(CitySelectionTest, ShowsAHundredRowsAndCountsTheRest)
{
    auto model = makeModel(true);
    EXPECT_EQ(model->body(), CitySelectionModel::NoCountry);

    // Tuvalu's 250 towns fill 100 rows and leave 150 more. "town 2" matches 200 to 250, which is
    // 51 names, as the padded 002 and 020 go on with a 0; "own 25" matches 250 alone. Hundred
    // fills the limit exactly, so nothing is left to announce.
    const struct {
        const char *country;
        const char *search;
        int rows;
        const char *first;
        const char *more;
        CitySelectionModel::Body body;
    } cases[] = {
        {"Tuvalu", "", 100, "Town 001", "150 more. Type a few letters to narrow the list.", CitySelectionModel::Rows},
        {"Tuvalu", "OWN", 100, "Town 001", "150 more. Type a few letters to narrow the list.", CitySelectionModel::Rows},
        {"Tuvalu", "town 2", 51, "Town 200", "", CitySelectionModel::Rows},
        {"Tuvalu", "own 25", 1, "Town 250", "", CitySelectionModel::Rows},
        {"Tuvalu", "North", 0, "", "", CitySelectionModel::NoMatches}, // a region is not searched
        {"Hundred", "", 100, "Town 001", "", CitySelectionModel::Rows},
        {"France", "ABB", 1, "Abbeville", "", CitySelectionModel::Rows},
        {"France", " ", 1, "Nowhere Point", "", CitySelectionModel::Rows}, // not trimmed
        {"Empty Land", "", 0, "", "", CitySelectionModel::NoMatches},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.country) + " / " + c.search);
        chooseCountry(*model, c.country);
        search(*model, c.search);
        EXPECT_EQ(model->searchHint(), "Search cities");
        EXPECT_EQ(model->rows()->rowCount(), c.rows);
        // Calling first() on an empty list is not allowed, so the label is compared only where
        // rows are expected.
        if (c.rows > 0) {
            EXPECT_EQ(model->rows()->rows().first().label, c.first);
        }
        EXPECT_EQ(model->moreText(), c.more);
        EXPECT_EQ(model->body(), c.body);
    }
    // Rows are in name order and carry their state's name.
    chooseCountry(*model, "France");
    search(*model, "");
    // The state code XX has no entry, so Nowhere Point has an empty region instead of showing the
    // bare code.
    EXPECT_EQ(model->rows()->rows(),
              (QList<PlaceRow>{{"Abbeville", "Hauts-de-France"},
                               {"Marseille", "Provence-Alpes-Côte d'Azur"},
                               {"Nowhere Point", ""}}));
    EXPECT_EQ(model->rows()->data(model->rows()->index(0), PlaceRowListModel::AccessibleNameRole),
              "Abbeville, Hauts-de-France");
}

TEST_F(CitySelectionTest, SearchesOnlyAfterThePauseAndAnotherCountryClearsTheText)
{
    auto model = makeModel(true);
    QSignalSpy cleared(model.get(), &CitySelectionModel::searchCleared);
    chooseCountry(*model, "Tuvalu");
    model->search("town 00");
    time.advance(299ms);
    EXPECT_EQ(model->rows()->rowCount(), 100);
    // Typing again restarts the pause: 598 ms after the first text nothing has run yet, and the
    // last millisecond completes 300 ms for the second text alone.
    model->search("town 001");
    time.advance(299ms);
    EXPECT_EQ(model->rows()->rowCount(), 100);
    time.advance(1ms);
    EXPECT_EQ(labels(*model), QStringList{"Town 001"});

    // Another country: the text goes and a pending search never fires.
    model->search("town 002");
    chooseCountry(*model, "France");
    // Long enough for the pending "town 002" to fire if it were still alive; it would leave France
    // without a row.
    time.advance(1s);
    // Once for each chosen country, the first one included.
    EXPECT_EQ(cleared.count(), 2);
    EXPECT_EQ(labels(*model), (QStringList{"Abbeville", "Marseille", "Nowhere Point"}));
}

TEST_F(CitySelectionTest, ALoadForACountryNoLongerChosenIsDropped)
{
    catalog->hold = true;
    auto model = makeModel(true);
    chooseCountry(*model, "Tuvalu");
    chooseCountry(*model, "France");
    EXPECT_EQ(model->body(), CitySelectionModel::Loading);
    // Each load waits at a gate of its own, in the order asked: gate 0 is Tuvalu's, gate 1 is
    // France's. The test stops here if one is missing, since both are indexed below.
    ASSERT_EQ(catalog->gates.size(), 2u);

    catalog->gates[0]->open(); // Tuvalu's list arrives late
    // Still loading, because the list that arrived is not the one being waited for.
    EXPECT_EQ(model->body(), CitySelectionModel::Loading);
    EXPECT_EQ(model->rows()->rowCount(), 0);

    // Text typed while loading applies when the list arrives.
    search(*model, "mar");
    catalog->gates[1]->open();
    EXPECT_EQ(model->chosenCountry(), "France");
    EXPECT_EQ(labels(*model), QStringList{"Marseille"});

    // A failed load leaves the country chosen with nothing to show.
    catalog->hold = false;
    // With hold off the load no longer waits at a gate, so the failure has been handled when
    // chooseCountry returns.
    catalog->fail = true;
    chooseCountry(*model, "Tuvalu");
    EXPECT_EQ(model->chosenCountry(), "Tuvalu");
    EXPECT_EQ(model->body(), CitySelectionModel::NoMatches);
}

TEST_F(CitySelectionTest, ACountryTypedBeforeTheListArrivesStillNarrowsIt)
{
    catalog->holdCountries = true;
    auto model = makeModel(true);
    model->setCountryQuery("fra");
    // An empty list still on its way is no failed search.
    EXPECT_FALSE(model->noCountryMatches());
    ASSERT_EQ(catalog->gates.size(), 1u);
    catalog->gates[0]->open();
    ASSERT_EQ(model->countries()->rowCount(), 1);
    EXPECT_FALSE(model->noCountryMatches());
    // Created after the list has arrived, so it counts only what the next query causes: a screen
    // learns of the missing matches through this signal.
    QSignalSpy changed(model.get(), &CitySelectionModel::changed);
    model->setCountryQuery("frq");
    EXPECT_TRUE(model->noCountryMatches());
    EXPECT_FALSE(changed.isEmpty());
    // "frq" left no rows, so the query goes back to one that has a row 0 to choose.
    model->setCountryQuery("fra");
    model->chooseCountry(0);
    EXPECT_EQ(model->chosenCountry(), "France");
}

TEST_F(CitySelectionTest, SriLankaListsItsPlacesAndStoresTheZone)
{
    auto model = makeModel(true);
    chooseCountry(*model, "Sri Lanka");
    EXPECT_TRUE(catalog->asked.isEmpty()) << "Sri Lanka's places are not loaded";
    EXPECT_EQ(model->searchHint(), "Search districts");
    // The rows come from the model's own list, so the fixture's Colombo entry for LK must not
    // appear.
    EXPECT_EQ(labels(*model), CitySelectionModel::sriLankaPlaces());
    EXPECT_EQ(model->rows()->rowCount(), 28);
    EXPECT_EQ(model->moreText(), "");
    // 25 of the 28 names hold "dist"; Nallur is one of the three that do not.
    search(*model, "dist");
    EXPECT_EQ(model->rows()->rowCount(), 25);
    search(*model, "nomatch");
    EXPECT_EQ(model->body(), CitySelectionModel::NoMatches);
    model->pickFirst(); // nothing to pick
    EXPECT_FALSE(model->saving());

    const struct {
        const char *place;
        std::optional<qint64> storedZone;
    } cases[] = {
        {"Nallur", 4},
        {"Kandy District", std::nullopt},  // a null zone
        {"Galle District", std::nullopt},  // no row: the lookup fails
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.place);
        // A zone left by an earlier choice. A place without a zone must remove it, because a 9
        // that stayed behind would be taken for the new place's zone.
        preferences->setInt("prayer_zone_id", 9);
        search(*model, c.place);
        EXPECT_EQ(pickAndWait(*model, 0), QVariant(true));
        EXPECT_EQ(preferences->getString("user_city"), c.place);
        EXPECT_EQ(preferences->getString("user_country"), "Sri Lanka");
        EXPECT_EQ(preferences->getInt("prayer_zone_id"), c.storedZone);
        EXPECT_EQ(cleared.last(), c.place);
    }
    EXPECT_TRUE(methodDialogs.isEmpty()) << "Sri Lanka's days do not depend on a method";
}

TEST_F(CitySelectionTest, AnotherCountryStoresCoordinatesAndAsksForTheMethod)
{
    // Only an explicit false from the dialog turns the result into false. Closing it unanswered or
    // failing to resolve coordinates still closes the screen with true, as the place itself has
    // been stored.
    const struct {
        const char *name;
        bool resolverFails;
        std::optional<bool> methodAnswer;
        QVariant result;
    } cases[] = {
        {"method chosen", false, true, true},
        {"method dialog closed without a choice", false, std::nullopt, true},
        {"method dialog answered false", false, false, false},
        {"coordinates cannot be resolved", true, std::nullopt, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        preferences->clear();
        preferences->setInt("prayer_zone_id", 4); // left from a Sri Lanka choice
        // Coordinates of the previous place: they must give way to 43.3 and 5.4, or be gone when
        // the resolver throws, but never stay at 9.9.
        preferences->setDouble("city_lat", 9.9);
        preferences->setDouble("city_lng", 9.9);
        resolverFails = c.resolverFails;
        methodAnswer = c.methodAnswer;
        methodDialogs.clear();
        auto model = makeModel(true);
        chooseCountry(*model, "France");
        search(*model, "Marseille");
        EXPECT_EQ(pickAndWait(*model, 0), c.result);
        EXPECT_EQ(preferences->getString("user_city"), "Marseille");
        EXPECT_EQ(preferences->getString("user_country"), "France");
        // The pair under the place's own key comes from the catalog and is written even when the
        // resolver fails. The plain city_lat and city_lng hold the resolver's answer, so they stay
        // empty in that case.
        EXPECT_EQ(preferences->getDouble("city_lat_Marseille_France"), 43.3);
        EXPECT_EQ(preferences->getDouble("city_lng_Marseille_France"), 5.4);
        EXPECT_EQ(preferences->getDouble("city_lat"), c.resolverFails ? std::nullopt : std::optional(43.3));
        EXPECT_EQ(preferences->getDouble("city_lng"), c.resolverFails ? std::nullopt : std::optional(5.4));
        EXPECT_FALSE(preferences->containsKey("prayer_zone_id"));
        EXPECT_EQ(methodDialogs, QStringList{"Marseille|France"});
    }

    // A city without coordinates is still chosen; the resolver decides.
    preferences->clear();
    resolverFails = false;
    // No pair is stored for Nowhere Point, so the resolver lambda finds nothing to read and
    // answers with this.
    fallback = Coordinates{43, 5};
    auto model = makeModel(true);
    chooseCountry(*model, "France");
    search(*model, "Nowhere");
    EXPECT_EQ(pickAndWait(*model, 0), QVariant(true));
    EXPECT_FALSE(preferences->containsKey("city_lat_Nowhere Point_France"));
    EXPECT_EQ(preferences->getDouble("city_lat"), 43);
}

TEST_F(CitySelectionTest, AFailedSaveLeavesNoOldCoordinatesUnderTheNewPlace)
{
    preferences->setString("user_city", "Abbeville");
    preferences->setDouble("city_lat", 50.1);
    preferences->setDouble("city_lng", 1.8);
    clearFails = true;
    auto model = makeModel(true);
    QSignalSpy closed(model.get(), &CitySelectionModel::finished);
    chooseCountry(*model, "France");
    search(*model, "Marseille");
    // Picked directly, since pickAndWait would wait forever for a signal that a failed save does
    // not send. Nothing here suspends, so the save has already failed when pick returns.
    model->pick(0);
    // By the time the day cache fails to clear, the new city is stored and the old pair removed,
    // so Abbeville's 50.1 and 1.8 cannot be read as Marseille's.
    EXPECT_EQ(preferences->getString("user_city"), "Marseille");
    EXPECT_FALSE(preferences->containsKey("city_lat"));
    EXPECT_FALSE(preferences->containsKey("city_lng"));
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_FALSE(model->saving()) << "a failed save leaves the rows usable";
}

TEST_F(CitySelectionTest, TapsAndEnterWhileSavingAreIgnored)
{
    dayCacheGate = std::make_unique<SettlingGate>();
    methodAnswer = true;
    auto model = makeModel(true);
    QSignalSpy closed(model.get(), &CitySelectionModel::finished);
    chooseCountry(*model, "France");
    // With no search text the rows are in name order, so row 1 is Marseille, after Abbeville. The
    // closed gate keeps this save unfinished.
    model->pick(1);
    EXPECT_TRUE(model->saving());
    // Either call would start a second save if it were accepted; one cleared city, one dialog and
    // one close show that neither was.
    model->pick(1);
    model->pickFirst();
    dayCacheGate->open();
    EXPECT_EQ(cleared, QStringList{"Marseille"});
    EXPECT_EQ(methodDialogs.size(), 1);
    EXPECT_EQ(closed.size(), 1);
}

TEST_F(CitySelectionTest, TheJourneyMovesOnAndTheCloseButtonSavesNothing)
{
    // France goes on to the page for the method, which needs the place and the news that it was
    // not opened from settings. Sri Lanka skips that page and goes to the summary with no
    // properties.
    const struct {
        const char *country;
        const char *search;
        const char *page;
        QVariantMap properties;
    } cases[] = {
        {"France", "Abbeville", "CalculationMethodSelectionScreen",
         {{"city", "Abbeville"}, {"country", "France"}, {"isFromSettings", false}}},
        {"Sri Lanka", "Nallur", "OnboardingSummaryScreenV2", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.country);
        preferences->clear();
        auto model = makeModel(false);
        QSignalSpy next(model.get(), &CitySelectionModel::journeyNext);
        chooseCountry(*model, c.country);
        search(*model, c.search);
        EXPECT_EQ(pickAndWait(*model, 0), QVariant(QStringLiteral("journey")));
        ASSERT_EQ(next.size(), 1);
        EXPECT_EQ(next[0][0].toString(), c.page);
        EXPECT_EQ(next[0][1].toMap(), c.properties);
        // The same step is stored on both routes, also on the one that skips the method page.
        EXPECT_EQ(preferences->getInt("onboarding_step"), 5);
        // The journey has its own page for the method, so the dialog must not open as well.
        EXPECT_TRUE(methodDialogs.isEmpty());
    }

    preferences->clear();
    auto model = makeModel(true);
    QSignalSpy closed(model.get(), &CitySelectionModel::finished);
    chooseCountry(*model, "France");
    model->close();
    ASSERT_EQ(closed.size(), 1);
    // An invalid result tells closing apart from a pick, which ends in true or false.
    EXPECT_FALSE(closed[0][0].isValid());
    // Choosing a country writes nothing by itself; storing starts with the pick of a city.
    EXPECT_TRUE(preferences->keys().isEmpty());
}

// Input the screen does not expect: a country list file that is empty, a
// search of ten thousand letters or of control characters. Each ends in a
// plain message, never a crash.
TEST_F(CitySelectionTest, BadInputEndsInAPlainMessage)
{
    QTemporaryDir root;
    // QFile does not create missing folders, so the path has to exist before write opens a file in
    // it.
    QDir(root.path()).mkpath("assets/geo");
    const auto write = [&root](const char *name, const QByteArray &bytes) {
        QFile file(QDir(root.path()).filePath(QStringLiteral("assets/geo/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("cities.json", R"([{"name":"Abbeville","countryCode":"FR","latitude":"50.1","longitude":"1.8"}])");
    // Zero bytes are not valid JSON, unlike an empty list written as [].
    write("countries.json", "");
    AssetBundle assets(root.path());
    // No city is picked in this model, so the services that a save uses are left unset.
    CitySelectionServices services;
    services.catalog = std::make_shared<AssetCityCatalog>(&assets);
    services.timers = &time;
    CitySelectionModel unreadable(services);
    // The message may change only after the constructor has returned, so the test runs the event
    // loop until it does, for five seconds at most.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return unreadable.noCountryText() != "Choose a country to explore its cities."; }, 5000));
    EXPECT_EQ(unreadable.noCountryText(), "The list of countries cannot be read. Reinstall Miqvera to restore it.");
    EXPECT_EQ(unreadable.body(), CitySelectionModel::NoCountry);
    EXPECT_EQ(unreadable.countries()->rowCount(), 0);

    auto model = makeModel(true);
    EXPECT_EQ(model->noCountryText(), "Choose a country to explore its cities.");
    chooseCountry(*model, "France");
    // The second text would find Marseille if its control characters were dropped, and the third
    // would list everything if its direction marks were treated as empty text.
    for (const QString &text : {QString(10000, QLatin1Char('a')), QStringLiteral("Mar\u0000\u0001\u001b\tseille"),
                                QString(10000, QChar(0x202e))}) {
        search(*model, text);
        EXPECT_EQ(model->body(), CitySelectionModel::NoMatches);
        model->pickFirst(); // nothing to choose
        EXPECT_FALSE(model->saving());
    }
    // No text led to a save, so coordinates were never asked for.
    EXPECT_TRUE(resolved.isEmpty());
}

TEST_F(CitySelectionTest, ANewCountryTakesItsOwnMethodUnlessTheUserChoosesAnother)
{
    // Karachi's method, chosen in Pakistan, does not follow the user to
    // France: with the method dialog closed unanswered, France's own stands
    // and the set-up summary names it.
    preferences->setString("user_country", "Pakistan");
    preferences->setInt("prayer_calculation_method", 1);
    methodAnswer = std::nullopt;
    auto model = makeModel(true);
    chooseCountry(*model, "France");
    search(*model, "Marseille");
    EXPECT_EQ(pickAndWait(*model, 0), QVariant(true));
    // The key is removed, not overwritten with France's method. methodOf then derives 12 from the
    // stored country, and a later change of country is not held to an old number.
    EXPECT_FALSE(preferences->containsKey("prayer_calculation_method"));
    EXPECT_EQ(StoredPlaceCalculation::methodOf(*preferences), 12);
    EXPECT_EQ(OnboardingModel().methodLine(), "Prayer times by Union Organization islamic de France.");

    // Another city of the same country keeps the method the user chose.
    preferences->setInt("prayer_calculation_method", 3);
    auto again = makeModel(true);
    chooseCountry(*again, "France");
    search(*again, "Abbeville");
    EXPECT_EQ(pickAndWait(*again, 0), QVariant(true));
    EXPECT_EQ(preferences->getInt("prayer_calculation_method"), 3);
}

TEST(StoredPlaceMethod, WithoutAChoiceEveryCountryGetsItsOwnMethod)
{
    QTemporaryDir folder;
    Preferences preferences(folder.filePath("preferences.sqlite"));
    // OnboardingModel is made without arguments and takes the country from the shared preferences,
    // so these must be set before methodLine is asked.
    Preferences::setShared(&preferences);
    // Sri Lanka and the United Kingdom share method 3 but not the line: for Sri Lanka the text
    // names the timetable, so it cannot be derived from the number alone.
    const struct {
        const char *country;
        int method;
        const char *line;
    } cases[] = {
        {"United Kingdom", 3, "Prayer times by Muslim World League (MWL)."},
        {"Indonesia", 11, "Prayer times by Majlis Ugama Islam Singapura, Singapore."},
        {"United States", 2, "Prayer times by Islamic Society of North America (ISNA)."},
        {"Sri Lanka", 3, "Prayer times by the ACJU timetable."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.country);
        // No method is stored during this loop, so each result follows from the country alone.
        preferences.setString("user_country", c.country);
        EXPECT_EQ(StoredPlaceCalculation::methodOf(preferences), c.method);
        EXPECT_EQ(OnboardingModel().methodLine(), c.line);
    }
    // A choice made stands.
    preferences.setString("user_country", "Indonesia");
    // Indonesia's own method is 11, as above, so a 3 here can only be the stored choice.
    preferences.setInt("prayer_calculation_method", 3);
    EXPECT_EQ(StoredPlaceCalculation::methodOf(preferences), 3);
    // The preferences are a local of this test, so the shared pointer is reset before they go out
    // of scope.
    Preferences::setShared(nullptr);
}
