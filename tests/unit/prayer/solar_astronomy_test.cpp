// The solar equations against the worked examples of Jean Meeus, "Astronomical
// Algorithms", 2nd edition (1998), and the event times against the geometry
// they promise (the Sun really is at the asked altitude then).

#include "data/services/astronomy/solar_coordinates.h"
#include "data/services/astronomy/solar_time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace astronomy;
using namespace std::chrono;

constexpr double kArcsecond = 1.0 / 3600.0;

} // namespace

// Example 25.a: the Sun on 1992 October 13.0 TD.
TEST(SolarCoordinatesTest, MatchesMeeusExample25a)
{
    const double jd = 2448908.5;
    const double T = julianCentury(jd);
    EXPECT_NEAR(T, -0.072183436, 1e-9);
    const Angle L0 = meanSolarLongitude(T);
    EXPECT_NEAR(L0.degrees(), 201.80720, 1e-5);
    const Angle M = meanSolarAnomaly(T);
    EXPECT_NEAR(M.degrees(), 278.99397, 1e-5);
    EXPECT_NEAR(solarEquationOfTheCenter(T, M).degrees(), -1.89732, 1e-5);
    EXPECT_NEAR(apparentSolarLongitude(T, L0).degrees(), 199.90895, 1e-5);
    EXPECT_NEAR(apparentObliquityOfTheEcliptic(T, meanObliquityOfTheEcliptic(T)).degrees(), 23.43999, 1e-5);

    const SolarCoordinates sun = SolarCoordinates::at(jd);
    EXPECT_NEAR(sun.rightAscension.degrees(), 198.38083, 1e-5);
    EXPECT_NEAR(sun.declination.degrees(), -7.78507, 1e-5);
}

// Examples 12.a and 22.a: 1987 April 10, 0h UT.
TEST(SolarCoordinatesTest, MatchesMeeusSiderealTimeAndNutationExamples)
{
    const double jd = 2446895.5;
    const double T = julianCentury(jd);
    EXPECT_NEAR(T, -0.127296372348, 1e-12);

    // 13h10m46.3668s mean, 13h10m46.1351s apparent (Example 12.a).
    EXPECT_NEAR(meanSiderealTime(T).degrees(), (13.0 + 10.0 / 60.0 + 46.3668 / 3600.0) * 15.0, 1e-6);
    // The abridged nutation series is good to 0.5″ in Δψ and 0.1″ in Δε (Meeus p. 144).
    const Angle L0 = meanSolarLongitude(T);
    const Angle Lp = meanLunarLongitude(T);
    const Angle omega = ascendingLunarNodeLongitude(T);
    EXPECT_NEAR(omega.degrees(), 11.2531, 1e-4);
    const Nutation n = nutation(L0, Lp, omega);
    EXPECT_NEAR(n.longitude.degrees(), -3.788 * kArcsecond, 0.5 * kArcsecond);
    EXPECT_NEAR(n.obliquity.degrees(), 9.443 * kArcsecond, 0.1 * kArcsecond);
    EXPECT_NEAR(meanObliquityOfTheEcliptic(T).degrees(), 23.0 + 26.0 / 60.0 + 27.407 / 3600.0, 1e-6);
    EXPECT_NEAR(SolarCoordinates::at(jd).apparentSiderealTime.degrees(),
                (13.0 + 10.0 / 60.0 + 46.1351 / 3600.0) * 15.0, 0.5 * kArcsecond);
}

// Example 15.a: Venus at Boston on 1988 March 20 (the algorithm is the same for
// any body; Meeus's answers include ΔT = 56 s, which we leave out, worth well
// under a second here).
TEST(SolarTimeTest, MatchesMeeusRisingTransitSettingExample15a)
{
    auto body = [](double alpha, double delta, double theta0) {
        SolarCoordinates c;
        c.rightAscension = Angle::fromDegrees(alpha);
        c.declination = Angle::fromDegrees(delta);
        c.apparentSiderealTime = Angle::fromDegrees(theta0);
        return c;
    };
    const Coordinates boston{42.3333, -71.0833};
    const SolarTime venus(boston, body(40.68021, 18.04761, 0.0), body(41.73129, 18.44092, 177.74208),
                          body(42.78204, 18.82742, 0.0));
    constexpr double kHoursPerDay = 24.0;
    constexpr double kTolerance = 2.0 / 3600.0; // hours
    EXPECT_NEAR(venus.transit(), 0.81980 * kHoursPerDay, kTolerance);
    const Angle h0 = Angle::fromDegrees(-0.5667);
    ASSERT_TRUE(venus.hourAngle(h0, false));
    EXPECT_NEAR(*venus.hourAngle(h0, false), 0.51766 * kHoursPerDay, kTolerance);
    // Meeus's setting (m = 0.12130) is the one before this transit, on the same
    // UTC date; we give the one after it, which has no worked value to compare.
}

// At each computed event the Sun, recomputed for the instants a little either
// side, passes the asked altitude (or shadow length) in between; at transit it
// is on the meridian. Meeus's single correction step (ch. 15) is not exact: deep
// twilight at 60° near an equinox comes out up to about 11 s off, so the margin
// is 15 s. That catches unit, sign and wrong-side faults, which cost minutes;
// the reference vectors pin the seconds.
TEST(SolarTimeTest, EventsLandOnTheirAltitudes)
{
    struct Case
    {
        const char *place;
        Coordinates where;
        year_month_day day;
    };
    const Case cases[] = {
        {"Makkah", {21.4225, 39.8262}, 2025y / March / 1},
        {"Sydney", {-33.8688, 151.2093}, 2025y / June / 21},
        {"New York", {40.7128, -74.006}, 2025y / December / 21},
        {"Oslo", {59.9139, 10.7522}, 2026y / September / 23},
    };
    constexpr double kMargin = 15.0 / 3600.0; // hours
    for (const Case &c : cases) {
        SCOPED_TRACE(c.place);
        const double jd0 = julianDay(sys_days{c.day});
        const Angle phi = Angle::fromDegrees(c.where.latitude);
        // Local hour angle H = θ − L − α with L positive west (Meeus ch. 15).
        auto hourAngleAt = [&](double hours) {
            const SolarCoordinates sun = SolarCoordinates::at(jd0 + hours / 24.0);
            return (sun.apparentSiderealTime + Angle::fromDegrees(c.where.longitude) - sun.rightAscension)
                .quadrantShifted();
        };
        auto altitudeAt = [&](double hours) {
            const SolarCoordinates sun = SolarCoordinates::at(jd0 + hours / 24.0);
            return altitudeOfCelestialBody(phi, sun.declination, hourAngleAt(hours)).degrees();
        };
        auto passes = [&](double hours, double target) {
            return (altitudeAt(hours - kMargin) - target) * (altitudeAt(hours + kMargin) - target) <= 0.0;
        };

        const SolarTime solar(sys_days{c.day}, c.where);
        EXPECT_LT(std::abs(hourAngleAt(solar.transit()).degrees()), 15.0 * 2.0 / 3600.0); // 2 s of time
        for (double altitude : {-0.8333, -12.0, -15.0, -18.0}) {
            for (bool after : {false, true}) {
                const auto hours = solar.hourAngle(Angle::fromDegrees(altitude), after);
                ASSERT_TRUE(hours) << altitude;
                EXPECT_TRUE(passes(*hours, altitude)) << altitude << (after ? " after" : " before") << " transit";
            }
        }
        // The noon shadow is taken with the Sun's declination of the day (0h UT),
        // as in the published calculators.
        const double noonShadow =
            std::tan(std::abs(c.where.latitude - SolarCoordinates::at(jd0).declination.degrees()) * M_PI / 180.0);
        for (double shadow : {1.0, 2.0}) {
            const auto hours = solar.afternoon(shadow);
            ASSERT_TRUE(hours);
            const double altitude = std::atan(1.0 / (shadow + noonShadow)) * 180.0 / M_PI;
            EXPECT_TRUE(passes(*hours, altitude)) << "shadow factor " << shadow;
        }
    }
}

TEST(SolarTimeTest, NoEventWhereTheSunNeverReachesTheAltitude)
{
    const Coordinates tromso{69.6492, 18.9553};
    const SolarTime midsummer(sys_days{2025y / June / 21}, tromso);
    EXPECT_FALSE(midsummer.sunrise());
    EXPECT_FALSE(midsummer.sunset());
    const SolarTime midwinter(sys_days{2025y / December / 21}, tromso);
    EXPECT_FALSE(midwinter.sunrise());
    const SolarTime london(sys_days{2025y / June / 21}, Coordinates{51.5074, -0.1278});
    EXPECT_TRUE(london.sunrise());
    EXPECT_FALSE(london.hourAngle(Angle::fromDegrees(-18.0), false)); // twilight all night
}
