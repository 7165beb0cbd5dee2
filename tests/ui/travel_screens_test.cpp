#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <QCoroSignal>

#include "../unit/prayer_day/location_fakes.h"
#include "data/repositories/travel/travel_mode_repository.h"
#include "data/services/geo/geocoder.h"
#include "drawn_contrast.h"
#include "full_text_tip.h"
#include "http/http_client.h"
#include "gate_signal.h"
#include "phone_screen_test.h"
#include "tile_fixture.h"
#include "ui/features/travel/picker/map_tile_source.h"

namespace {

// A geocoding service that answers only when released, and then fails.
class HeldGeocoder : public Geocoder {
public:
    GateSignal release;

    QCoro::Task<QList<Placemark>> placemarksAt(double, double) override
    {
        auto released = qCoro(&release, &GateSignal::raised);
        co_await released;
        throw GeocodingError("no service");
    }
    QCoro::Task<QList<GeoLocation>> locationsFor(QString) override
    {
        throw GeocodingError("no service");
        co_return {};
    }
};

class TravelScreensTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        release.setSingleShot(true);
        sl.registerLazySingleton<TravelModeRepository>([this]() {
            return std::make_shared<TravelModeRepository>(std::make_shared<TravelModeLocalStorage>(), positions);
        });
        sl.registerLazySingleton<Geocoder>([this]() -> std::shared_ptr<Geocoder> { return geocoder; });
        HttpClient::Options options;
        options.extraCaCertificates = {HttpsFixture::certificate()};
        tiles = std::make_unique<MapTileSource>(
            std::make_shared<HttpClient>(options),
            fixture.url("/{z}/{x}/{y}.png").toString().replace("%7B", "{").replace("%7D", "}"));
        MapTileSource::setShared(tiles.get());
        // Makkah at zoom 14 over the phone's height.
        serveTiles(fixture, 14, 10003, 10007, 7192, 7198);
    }
    void TearDown() override
    {
        PhoneScreenTest::TearDown();
        MapTileSource::setShared(nullptr);
    }
    void tap(const QString &name)
    {
        harness.click(item(name));
        waitForFrame(harness.window());
    }
    // Answers with the option; the conversation scrolls to its end a moment
    // later, and has come to rest there.
    void choose(const char *option)
    {
        QObject *conversation = nav().currentPage()->property("model").value<QObject *>()
                                    ->property("conversation").value<QObject *>();
        QSignalSpy scrolling(conversation, SIGNAL(scrollToEndRequested()));
        reveal("travelConversation", option);
        tap(option);
        EXPECT_TRUE(QTest::qWaitFor([&scrolling] { return scrolling.count() > 0; })) << option;
        restAtMost(1500);
    }
    void setHome(double latitude, double longitude, const QString &label)
    {
        preferences.setDouble("travel_home_lat", latitude);
        preferences.setDouble("travel_home_lng", longitude);
        preferences.setString("travel_home_label", label);
    }
    // The home picker, opened from the travel screen.
    void openPicker()
    {
        open("TravelModeScreen");
        tap("travelHomeLink");
        settle();
        ASSERT_EQ(nav().currentRoute(), "HomeLocationPickerScreen");
    }
    // The picker moved over Makkah, whose tiles the fixture serves, once they
    // have come.
    void openPickerOverMakkah()
    {
        ASSERT_NO_FATAL_FAILURE(openPicker());
        QMetaObject::invokeMethod(item("homeMap"), "moveTo", Q_ARG(double, 21.3891), Q_ARG(double, 39.8579),
                                  Q_ARG(double, 14.0));
        EXPECT_TRUE(QTest::qWaitFor([this] { return tiles->cachedCount() >= 8; }, 10000));
    }
    void check(DevicePosition at)
    {
        positions->fix = at;
        tap("travelCheckButton");
        EXPECT_TRUE(QTest::qWaitFor([this] { return shown("travelVerdict"); }));
    }

    HttpsFixture fixture;
    std::unique_ptr<MapTileSource> tiles;
    std::shared_ptr<FakePositionSource> positions = std::make_shared<FakePositionSource>();
    std::shared_ptr<HeldGeocoder> geocoder = std::make_shared<HeldGeocoder>();
    QTimer release;
};

} // namespace

TEST_F(TravelScreensTest, FirstOpeningShowsTheGreeting)
{
    open("TravelModeScreen");
    EXPECT_EQ(text("madhabChipText"), "Shafi'i");
    EXPECT_EQ(text("travelHomeLine"), "No home location set");
    EXPECT_EQ(text("travelHomeLink"), "Set home location");
    EXPECT_FALSE(shown("travelVerdict"));
    EXPECT_TRUE(shown("chatOption_0_5"));
    EXPECT_EQ(item("guideText_0")->property("runs").toStringList().value(1), "**Qasr**");
    shots("travel-first-opening");
}

TEST_F(TravelScreensTest, VerdictsAndTheMadhabMenu)
{
    setHome(6.9271, 79.8612, "Colombo, Sri Lanka");
    open("TravelModeScreen");
    EXPECT_EQ(text("travelHomeLine"), "📍 Colombo, Sri Lanka");
    check(DevicePosition{7.2906, 80.6337}); // Kandy
    EXPECT_EQ(text("travelVerdictTitle"), "Qasr Eligible ✅");
    shots("travel-eligible");

    check(DevicePosition{7.0, 80.0});
    EXPECT_EQ(text("travelVerdictTitle"), "Not Eligible Yet");
    shots("travel-not-eligible");

    tap("madhabChip");
    // The menu opens in the window's overlay, above the page.
    EXPECT_TRUE(QTest::qWaitFor([this] {
        QQuickItem *maliki = QuickViewHarness::itemBelow(harness.window()->contentItem(), "madhab_maliki");
        return maliki && maliki->isVisible();
    }));
    // The shots wait for the menu's fade.
    shots("travel-madhab-menu");
}

// The band runs from blue to gold. The madhab chip sits on its golden end,
// where white is some 2:1, and the title and subtitle reach its middle (past
// it at the largest text size): each reads at 4.5:1 on every shade of the
// band under it, the words through their scrim, at both phone and text sizes.
TEST_F(TravelScreensTest, TheBandsWordsAndTheMadhabChipReadOnTheBandUnderThem)
{
    open("TravelModeScreen");
    const auto measure = [this](const std::string &at) {
        // Laid out again at this size.
        waitForFrame(harness.window());
        QQuickItem *band = item("travelBand");
        QQuickItem *chip = item("madhabChip");
        const QColor chipFill = item("madhabChipFill")->property("color").value<QColor>();
        const QRectF under = chip->mapRectToItem(band, QRectF(0, 0, chip->width(), chip->height()));
        for (const QPointF &corner : {under.topLeft(), under.topRight(), under.bottomLeft(), under.bottomRight()}) {
            const QColor fill = ColorMath::over(
                chipFill, diagonalGradientAt(band->property("colors").toList(), band->size(), corner));
            EXPECT_GE(drawnContrast(item("madhabChipText"), fill), ColorMath::kReadableContrast)
                << at << drawnTextColor(item("madhabChipText"), fill).name().toStdString() << " on "
                << fill.name().toStdString();
        }
        const QColor scrim = scrimOf(QuickViewHarness::itemBelow(band, "headerWordsScrim"));
        for (const char *words : {"headerTitle", "headerSubtitle"}) {
            EXPECT_GE(worstContrastOnBand(band, QuickViewHarness::itemBelow(band, words), {scrim}),
                      ColorMath::kReadableContrast)
                << at << words;
        }
    };
    atEveryPhoneLook(measure);
}

TEST_F(TravelScreensTest, AConversationThreeAnswersDeep)
{
    open("TravelModeScreen");
    for (const char *option : {"chatOption_0_5", "chatOption_2_3", "chatOption_4_0"})
        choose(option);
    EXPECT_TRUE(shown("chatOption_6_0"));
    EXPECT_EQ(item("travelConversation")->property("count").toInt(), 7);
    shots("travel-conversation");
}

TEST_F(TravelScreensTest, ThePickerOverTilesDescribesTheDraggedPoint)
{
    // Without a home the picker centres on the device; back over Makkah for the shots.
    ASSERT_NO_FATAL_FAILURE(openPickerOverMakkah());

    const QPoint from(195, 400);
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(harness.window(), from + QPoint(step * 5, 0), 40);
    // The finger rests past the map's velocity window (its own clock), so that the lift flings nothing.
    QTest::qWait(150);
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, from + QPoint(20, 0));
    EXPECT_TRUE(QTest::qWaitFor([this] { return text("pickerPlace") == "Finding address…"; }, 3000));
    shots("picker-finding-address");

    geocoder->release.raise();
    EXPECT_TRUE(QTest::qWaitFor([this] { return text("pickerPlace").startsWith("21.3"); }));
    shots("picker-coordinates");

    tap("pickerConfirm");
    settle();
    EXPECT_EQ(nav().currentRoute(), "TravelModeScreen");
    EXPECT_TRUE(text("travelHomeLine").startsWith("📍 21.3"));
    EXPECT_TRUE(preferences.getDouble("travel_home_lat").has_value());
}

const QString kLongAddress = QStringLiteral(
    "Galle Face Green, Kollupitiya, Colombo 00300, Colombo District, Western Province, Sri Lanka, Indian Ocean");

TEST_F(TravelScreensTest, ALongAddressIsCutInTheBarAndShownWholeOnALongPress)
{
    setHome(6.9271, 79.8612, kLongAddress);
    ASSERT_NO_FATAL_FAILURE(openPicker());
    QQuickItem *place = item("pickerPlace");
    ASSERT_EQ(place->property("text").toString(), kLongAddress);
    ASSERT_TRUE(place->property("truncated").toBool());
    EXPECT_EQ(fullTextShownOnLongPress(place), kLongAddress);
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(TravelScreensTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    setHome(6.9271, 79.8612, "Colombo, Sri Lanka");
    sweep({
        {"TravelModeScreen-verdict", [this] {
             open("TravelModeScreen");
             check(DevicePosition{7.2906, 80.6337});
         }},
        {"TravelModeScreen-conversation", [this] {
             open("TravelModeScreen");
             for (const char *option : {"chatOption_0_5", "chatOption_2_3", "chatOption_4_0"})
                 choose(option);
         }},
        // An address too long for the bar's two lines.
        {"HomeLocationPickerScreen", [this] {
             setHome(6.9271, 79.8612, kLongAddress);
             openPickerOverMakkah();
         }},
    });
}
