/*
 * Checks the home location picker from its map arithmetic up to its model, with no real map,
 * position service or geocoder. The first tests call the tile and coordinate functions directly,
 * and the tile source is run against a local HTTPS server. The model tests hand the picker
 * scripted services and a fake clock, then play the map's part by reporting moves. Whatever the
 * picker closes with, shows as a message or asks of the camera is collected in the fixture for
 * comparison.
 */
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <QCoroSignal>

#include "../prayer_day/location_fakes.h"
#include "data/repositories/travel/travel_mode_repository.h"
#include "data/services/geo/geocoder.h"
#include "fake_time.h"
#include "http/http_client.h"
#include "gate_signal.h"
#include "tile_fixture.h"
#include "ui/features/travel/picker/coordinate_label.h"
#include "ui/features/travel/picker/home_location_picker_model.h"
#include "ui/features/travel/picker/map_tile_source.h"
#include "ui/features/travel/picker/tile_map.h"
#include "ui/features/travel/picker/web_mercator.h"

namespace {

using std::chrono::milliseconds;

TEST(WebMercator, MakkahsTilesAndADragOfOneTile)
{
    // Each zoom level halves a tile both ways, so the indices at zoom 15 are twice those at 14,
    // plus one if the point lies in the further half: 10005 becomes 20011 and 7195 becomes 14390.
    EXPECT_EQ(web_mercator::tileFor(21.3891, 39.8579, 14), (web_mercator::TileKey{14, 10005, 7195}));
    EXPECT_EQ(web_mercator::tileFor(21.3891, 39.8579, 15), (web_mercator::TileKey{15, 20011, 14390}));

    // Dragging the map 256 pixels to the right, one tile, moves the centre one tile west. At zoom
    // 14 that is 360 / 16384 = 0.02197265625 degrees, and the latitude stays as it was.
    const auto [latitude, longitude] = TileMap::pannedCentre(21.3891, 39.8579, 14, QPointF(256, 0));
    EXPECT_NEAR(longitude, 39.8579 - 0.02197265625, 1e-12);
    EXPECT_NEAR(latitude, 21.3891, 1e-9);

    EXPECT_EQ(web_mercator::tileAddress("https://tiles.example/{z}/{x}/{y}.png", {14, 10005, 7195}),
              "https://tiles.example/14/10005/7195.png");
}

TEST(WebMercator, TilesInViewCoverTheView)
{
    const QList<TileMap::PlacedTile> tiles = TileMap::tilesInView(21.3891, 39.8579, 15, QSizeF(390, 844));
    QRectF covered;
    for (const TileMap::PlacedTile &tile : tiles) {
        EXPECT_EQ(tile.key.zoom, 15);
        // united gives the smallest rectangle around the tiles so far, and in the end it must
        // enclose the whole view.
        covered = covered.united(tile.rect);
    }
    EXPECT_TRUE(covered.contains(QRectF(0, 0, 390, 844)));
    // A view 390 wide spans about 1.5 tiles of 256 and can touch three columns, and 844 high spans
    // about 3.3 and can touch five rows. More than 15 tiles would mean fetching some that are out
    // of sight.
    EXPECT_LE(tiles.size(), 3 * 5);
}

TEST(CoordinateLabel, HalvesRoundAwayFromZeroOnTheExactValue)
{
    struct Case {
        double value;
        int decimals;
        const char *text;
    };
    // 2.03125, 0.5 and their negatives are exact in binary, so they are true ties and must round
    // away from zero, where rounding to even would give 2.0312 and 0. 2.0312499 lies just below
    // the tie and rounds down, and 179.99999999 carries all the way to 180.0000.
    for (const Case &c : {Case{2.03125, 4, "2.0313"}, Case{-2.03125, 4, "-2.0313"}, Case{21.3891, 4, "21.3891"},
                          Case{21.3891, 5, "21.38910"}, Case{39.8579, 5, "39.85790"}, Case{0.5, 0, "1"},
                          Case{-0.5, 0, "-1"}, Case{179.99999999, 4, "180.0000"}, Case{2.0312499, 4, "2.0312"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fixedDecimals(c.value, c.decimals), c.text);
    }
}

class TileSourceTest : public testing::Test {
protected:
    std::shared_ptr<HttpClient> client()
    {
        HttpClient::Options options;
        // The server's certificate is added to the client's accepted ones, since the tiles are
        // fetched over HTTPS.
        options.extraCaCertificates = {HttpsFixture::certificate()};
        return std::make_shared<HttpClient>(options);
    }

    // Must stay declared before source, because members are initialised in this order and source
    // needs the server's address.
    HttpsFixture fixture;
    // The URL type percent-encodes the braces, so they are put back; otherwise {z}, {x} and {y}
    // would not be found and replaced.
    MapTileSource source{client(), fixture.url("/{z}/{x}/{y}.png").toString().replace("%7B", "{").replace("%7D", "}")};
};

TEST_F(TileSourceTest, FetchesOverHttpsNamingTheApplication)
{
    serveTiles(fixture, 14, 10005, 10005, 7195, 7195);
    const web_mercator::TileKey key{14, 10005, 7195};
    QSignalSpy arrived(&source, &MapTileSource::tileArrived);
    // The first request for a tile returns an empty picture at once and starts the fetch. The
    // signal tells when asking again will give the picture, and that second call sends no further
    // request.
    EXPECT_TRUE(source.tile(key).isNull());
    ASSERT_TRUE(arrived.wait(5000));
    EXPECT_EQ(source.tile(key).size(), QSize(256, 256));
    ASSERT_EQ(fixture.received().size(), 1);
    EXPECT_EQ(fixture.received().first().path, "/14/10005/7195.png");
    EXPECT_TRUE(fixture.received().first().header("User-Agent").contains("com.yarrowbyte.miqvera"));
}

TEST_F(TileSourceTest, ATileThatFailsStaysEmptyAndIsNotAskedAgain)
{
    HttpsFixture::Answer notAPicture;
    notAPicture.body = "<html>busy</html>";
    fixture.setAnswer("/3/1/1.png", notAPicture);
    // One tile is answered with a body that is no picture, and the other has no answer set up.
    // Both have to end as failed.
    const web_mercator::TileKey broken{3, 1, 1}, missing{3, 2, 2};
    source.tile(broken);
    source.tile(missing);
    EXPECT_TRUE(QTest::qWaitFor([&] { return source.failed(broken) && source.failed(missing); }, 5000));
    EXPECT_TRUE(source.tile(broken).isNull());
    // Two requests in all, although the broken tile was asked for once more after it had failed.
    EXPECT_EQ(fixture.received().size(), 2);
}

// A geocoding service the test scripts; it can hold its answers back.
class ScriptedGeocoder : public Geocoder {
public:
    // Lookups fail unless a test says otherwise, so the picker falls back to coordinates by
    // default.
    bool fail = true;
    QList<Placemark> placemarks;
    QList<GeoLocation> locations;
    bool holdBack = false;
    GateSignal release;
    int reverseLookups = 0;

    QCoro::Task<QList<Placemark>> placemarksAt(double, double) override
    {
        // Counted before any waiting, so a lookup that is still held back is included.
        ++reverseLookups;
        if (holdBack) {
            auto released = qCoro(&release, &GateSignal::raised);
            // The outcome is chosen after this wait, so what a test changes while the lookup is
            // held back still affects the answer.
            co_await released;
        }
        if (fail)
            throw GeocodingError("no service");
        const QList<Placemark> answer = placemarks;
        co_return answer;
    }
    QCoro::Task<QList<GeoLocation>> locationsFor(QString) override
    {
        if (fail)
            throw GeocodingError("no service");
        const QList<GeoLocation> answer = locations;
        co_return answer;
    }
};

class HomeLocationPickerTest : public testing::Test {
protected:
    // Builds a model over the fixture's fakes and starts it with what the picker was opened with.
    // The model keeps pointers to the fixture through the clock and the callbacks, so it must not
    // outlive the test.
    std::unique_ptr<HomeLocationPickerModel> makeModel(const QVariant &latitude = {}, const QVariant &longitude = {},
                                                       const QVariant &label = {})
    {
        HomeLocationPickerServices services;
        services.repository = std::make_shared<TravelModeRepository>(std::make_shared<TravelModeLocalStorage>(), positions);
        services.geocoder = geocoder;
        services.timers = &time;
        services.close = [this](const QVariant &result) { closed << result; };
        services.snack = [this](const QString &message, const QColor &) { snacks << message; };
        services.errorColor = []() { return QColor(Qt::red); };
        auto model = std::make_unique<HomeLocationPickerModel>(std::move(services));
        // The map reports the moves it is asked for, as the real one does.
        QObject::connect(model.get(), &HomeLocationPickerModel::moveCameraRequested, model.get(),
                         [m = model.get(), this](double lat, double lng, double zoom) {
                             cameraMoves << QVariantList{lat, lng, zoom};
                             // Without this report the model would not learn that the map has
                             // moved, and its coordinates would stay where they were.
                             m->mapMoved(lat, lng);
                         });
        model->start(latitude, longitude, label);
        return model;
    }

    FakeTime time;
    std::shared_ptr<FakePositionSource> positions = std::make_shared<FakePositionSource>();
    std::shared_ptr<ScriptedGeocoder> geocoder = std::make_shared<ScriptedGeocoder>();
    QVariantList closed;
    QStringList snacks;
    QList<QVariantList> cameraMoves;
};

TEST_F(HomeLocationPickerTest, AFinishedDragIsDescribedOnce600msLaterUnlessAnotherStarts)
{
    const auto model = makeModel(21.0, 39.0);
    model->mapMoved(21.1, 39.1);
    model->mapMoveEnded(21.2, 39.2);
    time.advance(milliseconds(300));
    // The new drag cancels the wait begun 300 ms earlier, so even a further second brings no
    // lookup until the map comes to rest again.
    model->mapMoved(21.3, 39.3); // another drag within the wait
    time.advance(milliseconds(1000));
    EXPECT_EQ(geocoder->reverseLookups, 0);

    model->mapMoveEnded(21.3891, 39.8579);
    time.advance(milliseconds(599));
    EXPECT_EQ(geocoder->reverseLookups, 0);
    time.advance(milliseconds(1));
    EXPECT_EQ(geocoder->reverseLookups, 1);
    // The lookup failed, so the point is described by its coordinates with five decimals, and that
    // text becomes the label.
    EXPECT_EQ(model->placeText(), "21.38910, 39.85790");
    model->confirm();
    EXPECT_EQ(closed.last().toMap().value("label"), "21.38910, 39.85790");
}

TEST_F(HomeLocationPickerTest, FindingAddressWhileTheLookupRunsAndLateAnswersForAnotherPoint)
{
    const auto model = makeModel(21.0, 39.0, "Home");
    geocoder->holdBack = true;
    geocoder->fail = false;
    geocoder->placemarks = {Placemark{"Masjid al-Haram", "", "Makkah", "", "Saudi Arabia"}};
    model->mapMoveEnded(21.3891, 39.8579);
    time.advance(milliseconds(600));
    EXPECT_EQ(model->placeText(), "Finding address…");
    model->confirm(); // confirming while the lookup runs gives coordinates
    // With no description yet, the label is made from the coordinates with four decimals, unlike
    // the five used after a failed lookup.
    EXPECT_EQ(closed.last().toMap().value("label"), "21.3891, 39.8579");

    geocoder->release.raise();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->resolving(); }));
    // The empty parts of the placemark are left out instead of leaving stray commas.
    EXPECT_EQ(model->placeText(), "Masjid al-Haram, Makkah, Saudi Arabia");

    model->mapMoveEnded(22.0, 40.0);
    time.advance(milliseconds(600));
    // The pin moves on while the lookup for 22.0, 40.0 is still held back. Its late answer must be
    // dropped, or the new point would carry the old point's address.
    model->mapMoved(23.0, 41.0);
    geocoder->release.raise();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->resolving(); }));
    EXPECT_EQ(model->placeText(), "Move the map to position the pin");
}

TEST_F(HomeLocationPickerTest, Searching)
{
    const auto model = makeModel(21.0, 39.0, "Old home");
    // Blank text is ignored. The geocoder is still set to fail, so a search that went ahead would
    // have produced a message.
    model->search("   ");
    EXPECT_TRUE(snacks.isEmpty());
    model->search("  Paris ");
    EXPECT_EQ(snacks, QStringList{"Could not find \"Paris\""});
    // A lookup that works but finds nothing has a message of its own, different from that of a
    // failed one.
    geocoder->fail = false;
    model->search("Atlantis");
    EXPECT_EQ(snacks.last(), "No results for \"Atlantis\"");
    geocoder->locations = {GeoLocation{48.8566, 2.3522}};
    model->search("Paris");
    EXPECT_EQ(cameraMoves.last(), (QVariantList{48.8566, 2.3522, 15.0}));
    // The model takes the new position from the map's report of the move, and the old label goes
    // with it.
    EXPECT_EQ(model->latitude(), 48.8566);
    EXPECT_EQ(model->placeText(), "Move the map to position the pin");
    EXPECT_FALSE(model->searching());
}

TEST_F(HomeLocationPickerTest, OpenedWithCoordinatesAndNoLabel)
{
    const auto model = makeModel(21.3891, 39.8579);
    EXPECT_EQ(model->placeText(), "Move the map to position the pin");
    // With both coordinates given, the device is not asked for its position.
    EXPECT_FALSE(positions->askedAccuracy);
    model->confirm();
    // Confirming an untouched pin still gives a label, made from the coordinates.
    EXPECT_EQ(closed.last(), (QVariantMap{{"lat", 21.3891}, {"lng", 39.8579}, {"label", "21.3891, 39.8579"}}));
}

TEST_F(HomeLocationPickerTest, OneCoordinateStartsOverMakkahThenCentresOnTheDevice)
{
    // A latitude without a longitude is no position, so the picker turns to the device instead.
    // The label belonged to the incomplete place and is dropped too.
    const auto model = makeModel(12.5, QVariant(), "Somewhere");
    EXPECT_TRUE(positions->askedAccuracy);
    ASSERT_EQ(cameraMoves.size(), 1);
    // The fake device's position, at zoom 15.
    EXPECT_EQ(cameraMoves.first(), (QVariantList{6.9271, 79.8612, 15.0}));
    EXPECT_FALSE(model->locating());
    EXPECT_EQ(model->label(), "");
}

TEST_F(HomeLocationPickerTest, CentringOnTheDeviceClearsTheOldLabel)
{
    const auto model = makeModel(21.3891, 39.8579, "Old home");
    EXPECT_EQ(model->placeText(), "Old home");
    model->goToCurrentLocation();
    EXPECT_EQ(model->latitude(), 6.9271);
    model->confirm();
    EXPECT_EQ(closed.last(), (QVariantMap{{"lat", 6.9271}, {"lng", 79.8612}, {"label", "6.9271, 79.8612"}}));
}

TEST_F(HomeLocationPickerTest, BackClosesWithNoResult)
{
    const auto model = makeModel();
    model->back();
    ASSERT_EQ(closed.size(), 1);
    // Closing is reported once with an invalid value, which is how the caller tells leaving from
    // confirming, where it gets a map.
    EXPECT_FALSE(closed.first().isValid());
}

} // namespace
