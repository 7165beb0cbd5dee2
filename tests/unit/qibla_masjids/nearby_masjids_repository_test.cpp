/*
 * Tests the nearby masjids search from the device's position to the sorted list, with a local
 * HTTPS server in the place of the places service and fakes for the position source and the URL
 * launcher. A test sets the server's answer, runs a repository made by the fixture, and then looks
 * at the request received, the list or the failure text, and the analytics events. Events are
 * expected only for a search that found something and for directions that really opened. Distance
 * texts and direction links are checked at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/repositories/places/nearby_masjids_repository.h"
#include "http/http_client.h"
#include "https_fixture.h"
#include "qibla_masjids_test_support.h"
#include "recording_url_launcher.h"
#include "task_wait.h"

namespace {

constexpr const char *kSearchPath = "/v1/places:searchNearby";

QByteArray place(const QByteArray &fields) { return "{" + fields + "}"; }

// Joins the objects with commas. An empty joined text marks the first place, which works because
// an object is at least two braces long. An empty list gives an empty places array.
QByteArray placesAnswer(const QList<QByteArray> &places)
{
    QByteArray joined;
    for (const QByteArray &p : places)
        joined += (joined.isEmpty() ? "" : ",") + p;
    return "{\"places\":[" + joined + "]}";
}

// A mosque at the given point with a name and nothing else.
QByteArray masjidAt(double lat, double lng, const QByteArray &name)
{
    // 17 significant digits bring a double back exactly, so the distances can be checked closely
    // after the trip through text. The name is inserted unescaped and must not hold quotes or
    // backslashes.
    return place("\"id\":\"p\",\"displayName\":{\"text\":\"" + name + "\"},\"location\":{\"latitude\":"
                 + QByteArray::number(lat, 'g', 17) + ",\"longitude\":" + QByteArray::number(lng, 'g', 17) + "}");
}

class NearbyMasjidsRepositoryTest : public ::testing::Test {
protected:
    NearbyMasjidsRepositoryTest()
    {
        // This point is the centre of the search circle and the origin from which distances are
        // measured, so a place at the same coordinates is 0 km away.
        positions->fix = DevicePosition{51.5074, -0.1278};
        HttpClient::Options options;
        // The fixture's certificate is added to the client's authorities; without it the TLS
        // handshake with the local server would be refused.
        options.extraCaCertificates = {HttpsFixture::certificate()};
        http = std::make_shared<HttpClient>(options);
    }

    // Repositories made here share the fixture's position source, HTTP client and launcher, so a
    // change to one of those fakes reaches the next one. The default limit is long enough for
    // ordinary answers; the stalled case passes a short one.
    NearbyMasjidsRepository repository(QString key = QStringLiteral("test-key"),
                                       std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        NearbyMasjidsRepository::Options options{server.url(QString()), QUrl(QStringLiteral("https://maps.example")),
                                                 key, limit};
        return NearbyMasjidsRepository(options, positions, http, launcher);
    }

    void answer(QByteArray body, int status = 200)
    {
        server.setAnswer(QString::fromLatin1(kSearchPath), {status, "application/json", std::move(body)});
    }

    // Returns the text of the exception, or an empty string when the search succeeded. The
    // repository is taken by value and so lives until the task has ended.
    QString failureOf(NearbyMasjidsRepository repo)
    {
        try {
            runTask(repo.fetchNearbyMasjids());
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    HttpsFixture server;
    std::shared_ptr<FakePositionSource> positions = std::make_shared<FakePositionSource>();
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
    AnalyticsCapture analytics;
};

TEST_F(NearbyMasjidsRepositoryTest, SendsTheSearchExactlyAsTheServiceDocumentsIt)
{
    answer(placesAnswer({}));
    runTask(repository().fetchNearbyMasjids());

    ASSERT_EQ(server.received().size(), 1);
    const HttpsFixture::Request &request = server.received().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, QString::fromLatin1(kSearchPath));
    // Headers that the HTTP stack adds are left out. Those that remain are compared in the order
    // in which they arrived.
    QList<QByteArray> ours;
    for (const auto &[name, value] : request.headers) {
        if (name.startsWith("X-Goog") || name == "Content-Type")
            ours << name + ": " + value;
    }
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ(ours, (QList<QByteArray>{"Content-Type: application/json", "X-Goog-Api-Key: test-key",
                                       "X-Goog-FieldMask: places.id,places.displayName,places.shortFormattedAddress,"
                                       "places.location,places.accessibilityOptions"}));
    // Compared as text, not as parsed JSON, so the order of the keys and the written form 10000.0
    // are part of what is checked.
    EXPECT_EQ(request.body,
              "{\"includedTypes\":[\"mosque\"],\"maxResultCount\":20,\"rankPreference\":\"DISTANCE\","
              "\"locationRestriction\":{\"circle\":{\"center\":{\"latitude\":51.5074,\"longitude\":-0.1278},"
              "\"radius\":10000.0}}}");
    EXPECT_EQ(positions->askedAccuracy, LocationAccuracy::High);
    EXPECT_EQ(positions->askedTimeLimit, std::chrono::milliseconds(10000));
}

TEST_F(NearbyMasjidsRepositoryTest, ReadsEachPlaceAndSortsNearestFirstKeepingTiesInOrder)
{
    // Given out of order on purpose. The two ties lie on one and the same point, about 0.69 km
    // away, so only their order in the answer can rank them. The unnamed place is about 1.40 km
    // away and Far about 10.31 km; that is beyond the 10 km circle, yet it stays in the list, as
    // the repository does not filter by distance itself.
    answer(placesAnswer({
        masjidAt(51.60, -0.1278, "Far"),
        place("\"location\":{\"latitude\":51.52,\"longitude\":-0.1278},\"accessibilityOptions\":{}"),
        masjidAt(51.5074, -0.1178, "East tie"),
        place("\"displayName\":{\"text\":\"West tie\"},\"shortFormattedAddress\":\"1 Road\","
              "\"location\":{\"latitude\":51.5074,\"longitude\":-0.1178},"
              "\"accessibilityOptions\":{\"wheelchairAccessibleEntrance\":false}"),
        place("\"displayName\":{\"text\":\"Here\"},\"location\":{\"latitude\":51.5074,\"longitude\":-0.1278},"
              "\"accessibilityOptions\":{\"wheelchairAccessibleEntrance\":true}"),
    }));
    const QList<NearbyMasjid> masjids = runTask(repository().fetchNearbyMasjids());

    ASSERT_EQ(masjids.size(), 5);
    QStringList names;
    for (const NearbyMasjid &m : masjids)
        names << m.name;
    EXPECT_EQ(names, (QStringList{"Here", "East tie", "West tie", "Unknown Masjid", "Far"}));
    // The entrance has three states: true, false, and unknown when the field is absent. An empty
    // options object means unknown, not false.
    EXPECT_EQ(masjids[0].wheelchairAccessibleEntrance, std::optional<bool>(true));
    EXPECT_EQ(masjids[2].wheelchairAccessibleEntrance, std::optional<bool>(false));
    EXPECT_EQ(masjids[2].address, "1 Road");
    EXPECT_EQ(masjids[3].wheelchairAccessibleEntrance, std::nullopt);
    EXPECT_EQ(masjids[3].address, "Address unavailable");
    EXPECT_DOUBLE_EQ(masjids[0].distanceKm, 0);
    // 0.1° of latitude on a sphere of 6,378,137 m.
    EXPECT_NEAR(masjids[4].distanceKm, 6378.137 * (51.60 - 51.5074) * M_PI / 180, 1e-9);
    EXPECT_EQ(analytics.names(), QStringList{"nearby_masjids_searched"});
}

TEST_F(NearbyMasjidsRepositoryTest, AnswersWithoutPlacesGiveAnEmptyListAndNoEvent)
{
    // A missing list, an empty one and null all mean that nothing was found, which is a result and
    // not a failure.
    for (const QByteArray &body : {QByteArray("{}"), QByteArray("{\"places\":[]}"), QByteArray("{\"places\":null}")}) {
        answer(body);
        EXPECT_TRUE(runTask(repository().fetchNearbyMasjids()).isEmpty()) << body.constData();
    }
    EXPECT_TRUE(analytics.names().isEmpty());
}

TEST_F(NearbyMasjidsRepositoryTest, AnyMalformedPlaceFailsTheWholeSearch)
{
    // Put ahead of the bad place in the later bodies, to show that a good entry does not rescue
    // the answer.
    const QByteArray good = masjidAt(51.5, -0.12, "Good");
    // Missing optional fields are accepted elsewhere, but a field of the wrong type is not: a
    // latitude in quotes, a number as id or name, a list as address. The location is the one field
    // here whose absence alone is an error.
    const QList<QByteArray> bodies{
        "not json",
        "{\"places\":{}}",
        placesAnswer({good, place("\"displayName\":{\"text\":\"No location\"}")}),
        placesAnswer({good, place("\"location\":{\"latitude\":\"51\",\"longitude\":0}")}),
        placesAnswer({good, place("\"id\":7,\"location\":{\"latitude\":51,\"longitude\":0}")}),
        placesAnswer({good, place("\"displayName\":{\"text\":5},\"location\":{\"latitude\":51,\"longitude\":0}")}),
        placesAnswer({good, place("\"shortFormattedAddress\":[],\"location\":{\"latitude\":51,\"longitude\":0}")}),
        placesAnswer({good, place("\"location\":{\"latitude\":51,\"longitude\":0},"
                                  "\"accessibilityOptions\":{\"wheelchairAccessibleEntrance\":\"yes\"}")}),
    };
    for (const QByteArray &body : bodies) {
        answer(body);
        // Only the beginning is compared, so the rest of the message may differ from body to body.
        EXPECT_TRUE(failureOf(repository()).startsWith("Malformed places answer")) << body.constData();
    }
    EXPECT_TRUE(analytics.names().isEmpty());
}

TEST_F(NearbyMasjidsRepositoryTest, FailuresBeforeAndAroundTheRequest)
{
    answer("{\"error\":\"denied\"}", 403);
    EXPECT_EQ(failureOf(repository()), "Failed to fetch nearby masjids (HTTP 403)");

    // No key: nothing is asked of the device or sent.
    positions->permissionRequests = 0;
    // Remembered so that the check further down can show that none of the failures in between sent
    // a request.
    const int sent = server.received().size();
    // With permission denied, a search that got as far as the position would have to ask for it.
    // The count of 0 shows that the key is checked first.
    positions->permission = LocationPermission::Denied;
    EXPECT_EQ(failureOf(repository(QString())), NearbyMasjidsRepository::kNoKeyMessage);
    EXPECT_EQ(positions->permissionRequests, 0);

    // Refused once more when asked.
    positions->answer = LocationPermission::DeniedForever;
    EXPECT_EQ(failureOf(repository()), NearbyMasjidsRepository::kNoPositionMessage);
    EXPECT_EQ(positions->permissionRequests, 1);
    // Permission is now given but the location service is off. The user gets the same message as
    // for a refusal.
    positions->permission = LocationPermission::WhileInUse;
    positions->serviceOn = false;
    EXPECT_EQ(failureOf(repository()), NearbyMasjidsRepository::kNoPositionMessage);
    EXPECT_EQ(server.received().size(), sent);

    // A service that stalls ends the search at the limit.
    positions->serviceOn = true;
    HttpsFixture::Answer stalled{200, "application/json", placesAnswer({})};
    // The answer would take far longer than the 300 ms allowed below, so the search has to end by
    // its own limit. The text of that failure is left open; it must only not be empty.
    stalled.trickleMs = 60000;
    server.setAnswer(QString::fromLatin1(kSearchPath), stalled);
    EXPECT_FALSE(failureOf(repository(QStringLiteral("k"), std::chrono::milliseconds(300))).isEmpty());
}

TEST(NearbyMasjidsFormatTest, DistancesAndDirectionLinks)
{
    // Metres are used below 1 km, and the unit is chosen before rounding: 0.9996 km is 999.6 m and
    // becomes 1000 m, not 1.0 km. From 1 km on there is one decimal, with the half in 1.25 going
    // up to 1.3. NaN takes the kilometre form.
    const std::pair<double, const char *> table[] = {{0, "0 m"},        {0.2504, "250 m"},  {0.9996, "1000 m"},
                                                     {1.0, "1.0 km"},   {1.25, "1.3 km"},   {12.34, "12.3 km"},
                                                     {9.96, "10.0 km"}, {1.2499, "1.2 km"}, {NAN, "NaN km"}};
    for (const auto &[km, text] : table)
        EXPECT_EQ(NearbyMasjidsRepository::formatDistance(km), QString::fromLatin1(text)) << km;
}

TEST_F(NearbyMasjidsRepositoryTest, DirectionsOpenOnlyWhenSomethingHandlesThem)
{
    // Whole coordinates are written with a decimal, 7 as 7.0, while 6.9271 further down keeps its
    // digits as they are.
    runTask(repository().openInGoogleMaps(7, 80));
    ASSERT_EQ(launcher->opened.size(), 1);
    EXPECT_EQ(launcher->opened.first().toString(),
              "https://maps.example/maps/dir/?api=1&destination=7.0,80.0&travelmode=driving");
    EXPECT_EQ(analytics.names(), QStringList{"masjid_directions_opened"});
    EXPECT_EQ(repository().directionsUrl(6.9271, -79.8612).query(), "api=1&destination=6.9271,-79.8612&travelmode=driving");

    launcher->handled = false;
    try {
        runTask(repository().openInGoogleMaps(7, 80));
        // Reached only if nothing was thrown, so a launcher that handles nothing cannot go
        // unnoticed.
        ADD_FAILURE() << "opened without a handler";
    } catch (const NearbyMasjidsError &e) {
        EXPECT_STREQ(e.what(), "Could not open Google Maps");
    }
    // Both counts are still those of the first call: the failed attempt opened nothing and
    // recorded no event.
    EXPECT_EQ(launcher->opened.size(), 1);
    EXPECT_EQ(analytics.names().size(), 1);
}

} // namespace
