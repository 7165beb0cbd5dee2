/*
 * Exercises the solar altitude formula, the tint that follows the prayer period and the sun, and
 * the stored app mode. The ambient tests write prayer times and, where needed, a city into a
 * temporary preferences file, then let an AmbientProvider read them at a moment set by FakeTime.
 * Advancing that FakeTime also fires the provider's refresh timer, so the periodic cycle runs
 * without real waiting. The app mode tests use preferences files of their own and watch three
 * things together: the mode held, the value stored and the number of change signals.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "qt_printers.h"

#include <chrono>
#include <memory>

#include "../prayer/scoped_time_zone.h"
#include "data/services/astronomy/solar_altitude.h"
#include "debug_print_capture.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "sqlite/sqlite_database.h"
#include "providers/ambient_provider.h"
#include "providers/app_mode_provider.h"

using namespace std::chrono_literals;

namespace {

const QDate kSpringDay(2026, 3, 2);

// Gives a local time, so the moment it stands for depends on the process time zone in force when
// it is called.
QDateTime onSpringDay(int hour, int minute) { return QDateTime(kSpringDay, QTime(hour, minute)); }

class AmbientProviderTest : public testing::Test {
protected:
    // Declared first so that the zone is set before the other members and SetUp run, and is
    // restored after they are gone. The folder likewise comes before the preferences, whose file
    // lies in it.
    ScopedTimeZone zone{"Asia/Colombo"};
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};

    void SetUp() override
    {
        QJsonObject cache;
        const std::pair<const char *, QDateTime> times[] = {{"fajr", onSpringDay(4, 50)},  {"sunrise", onSpringDay(6, 10)},
                                                            {"dhuhr", onSpringDay(12, 15)}, {"asr", onSpringDay(15, 35)},
                                                            {"maghrib", onSpringDay(18, 20)}, {"isha", onSpringDay(19, 30)}};
        // A local time written in ISO form carries no offset, for example 2026-03-02T04:50:00.000,
        // so the cached text means Colombo time only while the fixture's zone holds.
        for (const auto &[key, time] : times)
            cache.insert(key, time.toString(Qt::ISODateWithMs));
        preferences.setString("prayer_times_cache", QString::fromUtf8(QJsonDocument(cache).toJson()));
    }

    // The coordinate keys are built from the saved city and country joined by an underscore, so
    // the spelling and the space in "Sri Lanka" must match in all four entries.
    void saveColombo()
    {
        preferences.setString("user_city", "Colombo");
        preferences.setString("user_country", "Sri Lanka");
        preferences.setDouble("city_lat_Colombo_Sri Lanka", 6.9271);
        preferences.setDouble("city_lng_Colombo_Sri Lanka", 79.8612);
    }

    // The same FakeTime goes to the repository and to both time arguments of the provider, so the
    // period lookup and the timers cannot drift apart. Callers declare it before the provider, so
    // it is destroyed after it.
    std::unique_ptr<AmbientProvider> providerAt(FakeTime &time)
    {
        return std::make_unique<AmbientProvider>(std::make_shared<PrayerWindowRepository>(&preferences, time),
                                                 &preferences, time, time);
    }
};

} // namespace

// At an equinox the Sun stands over the equator: overhead there at true noon,
// straight underfoot at true midnight. On 20 March 2026 (equinox 14:46 UTC)
// the equation of time is about −7.5 min, so true noon at Greenwich's
// meridian is near 12:07:30 UTC.
TEST(SolarAltitude, OverheadAtEquinoxNoonAndUnderfootAtMidnightOnTheEquator)
{
    const QDateTime noon(QDate(2026, 3, 20), QTime(12, 7, 30), QTimeZone::utc());
    EXPECT_NEAR(solarAltitudeDegrees(noon, 0.0, 0.0), 90.0, 0.3);
    // The tolerance is wider than at noon because this moment lies about 14.6 hours before the
    // equinox. The sun's declination changes by roughly 0.0165° an hour there, which puts it about
    // 0.24° off the equator, against some 0.04° at noon.
    EXPECT_NEAR(solarAltitudeDegrees(noon.addSecs(-12 * 3600), 0.0, 0.0), -90.0, 0.5);
    // The same moment a quarter of the way round the world: the sun is setting.
    EXPECT_NEAR(solarAltitudeDegrees(noon, 0.0, 90.0), 0.0, 0.5);
    // The zone a moment is expressed in does not matter.
    EXPECT_DOUBLE_EQ(solarAltitudeDegrees(noon.toTimeZone(QTimeZone("Asia/Colombo")), 0.0, 0.0),
                     solarAltitudeDegrees(noon, 0.0, 0.0));
}

// No city is saved here, so the deltas must equal the table's exactly, with no nudge from the sun.
// The 03:00 row shows that the hours before Fajr still count as Isha.
TEST_F(AmbientProviderTest, WithoutCoordinatesTheTintIsThePeriodsRow)
{
    const struct {
        QDateTime now;
        const char *label;
        double hueShift;
        double saturationDelta;
        double brightnessDelta;
        QColor tintColor;
        double tintOpacity;
    } rows[] = {
        {onSpringDay(3, 0), "isha", -12.0, -0.03, -0.06, QColor("#0D47A1"), 0.09}, // before Fajr
        {onSpringDay(5, 0), "fajr", -8.0, -0.05, -0.05, QColor("#1A237E"), 0.08},
        {onSpringDay(13, 0), "dhuhr", 4.0, 0.02, 0.03, QColor("#FFF8E1"), 0.05},
        {onSpringDay(16, 0), "asr", 8.0, 0.04, 0.01, QColor("#FFCC80"), 0.06},
        {onSpringDay(18, 30), "maghrib", 14.0, 0.06, -0.02, QColor("#D84315"), 0.1},
        {onSpringDay(21, 0), "isha", -12.0, -0.03, -0.06, QColor("#0D47A1"), 0.09},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        FakeTime time(row.now);
        auto provider = providerAt(time);
        provider->refresh();
        EXPECT_EQ(provider->tint(), (MoodTint{row.hueShift, row.saturationDelta, row.brightnessDelta, row.tintColor,
                                              row.tintOpacity, row.label}));
    }

    // With no cached times there is no period to choose, and the tint falls back to the default
    // one, whose colour is fully transparent.
    preferences.remove("prayer_times_cache");
    FakeTime time(onSpringDay(13, 0));
    auto provider = providerAt(time);
    provider->refresh();
    EXPECT_EQ(provider->tint(), MoodTint{});
    EXPECT_EQ(provider->tint().label, "neutral");
    EXPECT_EQ(provider->tint().tintColor.alpha(), 0);
}

TEST_F(AmbientProviderTest, TheSunAtTheCityNudgesTheDeltas)
{
    saveColombo();
    // Early afternoon the sun is far above 45°, late evening far below −45°,
    // so each nudge is the full one.
    const struct {
        QDateTime now;
        const char *label;
        double saturationDelta;
        double brightnessDelta;
    } cases[] = {{onSpringDay(13, 0), "dhuhr", 0.02 + 0.015, 0.03 + 0.02}, {onSpringDay(23, 0), "isha", -0.03 - 0.015, -0.06 - 0.02}};
    // At 13:00 the expected deltas are 0.02 + 0.015 = 0.035 and 0.03 + 0.02 = 0.05; at 23:00 the
    // same nudges are subtracted, giving −0.045 and −0.08.
    for (const auto &c : cases) {
        FakeTime time(c.now);
        auto provider = providerAt(time);
        provider->refresh();
        EXPECT_EQ(provider->tint().label, c.label);
        EXPECT_DOUBLE_EQ(provider->tint().saturationDelta, c.saturationDelta);
        EXPECT_DOUBLE_EQ(provider->tint().brightnessDelta, c.brightnessDelta);
    }
    // Each delta stays within ±0.1 however far the recipe already goes.
    const MoodTint strong{0.0, 0.095, -0.095, QColor(), 0.0, "test"};
    // The full nudge would give 0.095 + 0.015 = 0.11 for saturation and, on the next line, −0.095
    // − 0.02 = −0.115 for brightness, so both results come from the limit.
    EXPECT_DOUBLE_EQ(strong.refinedBySunAltitude(90.0).saturationDelta, 0.1);
    EXPECT_DOUBLE_EQ(strong.refinedBySunAltitude(-90.0).brightnessDelta, -0.1);
}

TEST_F(AmbientProviderTest, RefreshesEveryFiveMinutesAndNotifiesOnlyANewPeriod)
{
    saveColombo();
    // Ten minutes before Asr at 15:35: the first tick stays within Dhuhr and the second lands
    // exactly on the boundary, which must already count as Asr.
    FakeTime time(onSpringDay(15, 25));
    auto provider = providerAt(time);
    // Attached before the first refresh, so the step from the neutral tint to Dhuhr is the one
    // change counted below.
    QSignalSpy changed(provider.get(), &AmbientProvider::changed);
    provider->refresh();
    provider->startAutoRefresh();
    ASSERT_EQ(changed.count(), 1);
    const MoodTint dhuhr = provider->tint();

    // Five minutes later the sun is lower but the period is the same: the
    // deltas alone do not replace the tint.
    time.advance(AmbientProvider::kRefreshInterval);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(provider->tint(), dhuhr);

    time.advance(AmbientProvider::kRefreshInterval); // 15:35, Asr begins
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(provider->tint().label, "asr");

    provider->startAutoRefresh(); // restarting keeps a single cycle
    EXPECT_EQ(time.pendingTimers(), 1);
    provider->dispose();
    EXPECT_EQ(time.pendingTimers(), 0);
}

// The periodic refresh runs from a timer: a refresh that cannot read the
// preferences is reported, never thrown into the event loop, and the next
// tick tries again.
TEST_F(AmbientProviderTest, ARefreshThatFailsOnItsTimerIsReportedAndTheCycleGoesOn)
{
    // The test relies on there being no shared store to fall back on; with one present, the
    // refresh could succeed and nothing would be reported.
    ASSERT_EQ(Preferences::shared(), nullptr);
    FakeTime time(onSpringDay(15, 25));
    DebugPrintCapture printed;
    // No store of its own and none for the process.
    AmbientProvider provider(std::make_shared<PrayerWindowRepository>(&preferences, time), nullptr, time, time);
    provider.startAutoRefresh();

    // One message per tick shows that every failure is reported once, and the single pending timer
    // shows that the cycle is armed again after each.
    for (int tick = 1; tick <= 2; ++tick) {
        EXPECT_NO_THROW(time.advance(AmbientProvider::kRefreshInterval));
        EXPECT_EQ(printed.count("⚠️ ambient tint refresh failed: "), tick);
        EXPECT_EQ(time.pendingTimers(), 1);
    }
    EXPECT_EQ(provider.tint().label, "neutral");
}

TEST(AppModeProvider, LoadsTheStoredModeAndSavesOnlyAChange)
{
    QTemporaryDir folder;
    Preferences preferences(folder.filePath("preferences.sqlite"));
    // Only an exact, case-sensitive name is accepted; an absent, differently cased or unknown
    // value loads as standard.
    const struct {
        std::optional<QString> stored;
        AppMode mode;
    } cases[] = {{std::nullopt, AppMode::standard}, {"travel", AppMode::travel}, {"flight", AppMode::flight},
                 {"Travel", AppMode::standard},     {"holiday", AppMode::standard}};
    for (const auto &c : cases) {
        preferences.clear();
        if (c.stored)
            preferences.setString("app_mode", *c.stored);
        // Starts from focus, which no row expects, so each load is a real change and must signal
        // exactly once, even when it falls back to standard.
        AppModeProvider provider(AppMode::focus, &preferences);
        QSignalSpy changed(&provider, &AppModeProvider::changed);
        provider.load();
        EXPECT_EQ(provider.mode(), c.mode) << c.stored.value_or("absent").toStdString();
        EXPECT_EQ(changed.count(), 1);
    }

    AppModeProvider provider(AppMode::standard, &preferences);
    QSignalSpy changed(&provider, &AppModeProvider::changed);
    // Empties the store so that the key can reappear only if setMode writes it; choosing the mode
    // already held must neither write nor signal.
    preferences.clear();
    provider.setMode(AppMode::standard);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(preferences.containsKey("app_mode"));
    provider.setMode(AppMode::cycle);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(preferences.getString("app_mode"), "cycle");
}

TEST(AppModeProvider, AModeThatCannotBeSavedIsReportedAndNotTakenOn)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("preferences.sqlite");
    Preferences preferences(path);
    AppModeProvider provider(AppMode::standard, &preferences);
    QSignalSpy changed(&provider, &AppModeProvider::changed);
    // A second connection removes the table under the open Preferences, so the next write fails.
    // The drop needs the table to exist, hence Preferences is constructed first.
    SqliteDatabase(path).exec("DROP TABLE preferences");

    // The exception reaches the caller, and the mode, the signal count and the stored key must all
    // stay as they were, so a mode is never shown that would be lost on the next load.
    EXPECT_THROW(provider.setMode(AppMode::travel), PreferencesError);
    EXPECT_EQ(provider.mode(), AppMode::standard);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(preferences.containsKey("app_mode"));
}
