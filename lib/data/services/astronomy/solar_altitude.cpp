#include "data/services/astronomy/solar_altitude.h"

#include "data/services/astronomy/solar_coordinates.h"

namespace {
constexpr double kMillisecondsPerDay = 86'400'000.0;
} // namespace

double solarAltitudeDegrees(const QDateTime &time, double latitude, double longitude)
{
    using namespace astronomy;
    // The Julian Day of the instant itself; the Sun's coordinates and the
    // sidereal time of Meeus ch. 12 and 25 hold for any instant, not only 0h.
    const double jd = kUnixEpochJulianDay + double(time.toMSecsSinceEpoch()) / kMillisecondsPerDay;
    const SolarCoordinates sun = SolarCoordinates::at(jd);
    // Local hour angle H = θ0 − L − α with L west-positive (Meeus p. 92), so
    // an east-positive longitude is added.
    const Angle H = (sun.apparentSiderealTime + Angle::fromDegrees(longitude) - sun.rightAscension);
    return altitudeOfCelestialBody(Angle::fromDegrees(latitude), sun.declination, H).degrees();
}
