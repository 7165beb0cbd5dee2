/*
 * Computes where the Sun stands and how far the Earth has turned at a given Julian Day, from short
 * polynomial and trigonometric series. The day becomes centuries T, from which mean longitude,
 * apparent longitude and obliquity lead in turn to right ascension and declination. The full path
 * adds nutation, used there only to correct sidereal time. The interpolation helpers work on
 * values tabulated by the caller, and no function keeps state between calls.
 */
#include "data/services/astronomy/solar_coordinates.h"

namespace astronomy {

namespace {
constexpr double kJ2000 = 2451545.0;
} // namespace

double julianDay(std::chrono::sys_days day)
{
    // Whole days added to an epoch ending in .5 keep the result at midnight: 2000-01-01 is day
    // 10957, giving 2451544.5.
    return kUnixEpochJulianDay + day.time_since_epoch().count();
}

double julianCentury(double julianDay)
{
    return (julianDay - kJ2000) / 36525.0;
}

Angle meanSolarLongitude(double T)
{
    return Angle::fromDegrees(280.46646 + 36000.76983 * T + 0.0003032 * T * T).unwound();
}

Angle meanSolarAnomaly(double T)
{
    return Angle::fromDegrees(357.52911 + 35999.05029 * T - 0.0001537 * T * T).unwound();
}

Angle solarEquationOfTheCenter(double T, Angle M)
{
    // sin 2M = 2 sin M cos M and sin 3M = sin M (3 − 4 sin² M) save two sines.
    const double sinM = sin(M);
    const double cosM = cos(M);
    return Angle::fromDegrees((1.914602 - 0.004817 * T - 0.000014 * T * T) * sinM
                              + (0.019993 - 0.000101 * T) * 2.0 * sinM * cosM
                              + 0.000289 * sinM * (3.0 - 4.0 * sinM * sinM));
}

Angle apparentSolarLongitude(double T, Angle L0)
{
    const Angle trueLongitude = L0 + solarEquationOfTheCenter(T, meanSolarAnomaly(T));
    // Meeus takes Ω to a tenth of this precision here; the full node longitude changes nothing visible.
    const Angle omega = Angle::fromDegrees(125.04 - 1934.136 * T);
    // The constant 0.00569° is aberration; the term in sin Ω is nutation.
    return (trueLongitude - Angle::fromDegrees(0.00569 + 0.00478 * sin(omega))).unwound();
}

Angle meanLunarLongitude(double T)
{
    return Angle::fromDegrees(218.3165 + 481267.8813 * T).unwound();
}

Angle ascendingLunarNodeLongitude(double T)
{
    return Angle::fromDegrees(125.04452 - 1934.136261 * T + 0.0020708 * T * T + T * T * T / 450000.0)
        .unwound();
}

Nutation nutation(Angle L0, Angle Lp, Angle omega)
{
    // Both series take sines and cosines of the same four arguments; 2Ω comes
    // from Ω by the double-angle identities.
    const double sinOmega = sin(omega);
    const double cosOmega = cos(omega);
    const double sin2Omega = 2.0 * sinOmega * cosOmega;
    const double cos2Omega = cosOmega * cosOmega - sinOmega * sinOmega;
    const double sin2L = sin(L0 * 2.0);
    const double cos2L = cos(L0 * 2.0);
    const double sin2Lp = sin(Lp * 2.0);
    const double cos2Lp = cos(Lp * 2.0);
    const double longitude = -17.20 * sinOmega - 1.32 * sin2L - 0.23 * sin2Lp + 0.21 * sin2Omega;
    const double obliquity = 9.20 * cosOmega + 0.57 * cos2L + 0.10 * cos2Lp - 0.09 * cos2Omega;
    return {Angle::fromDegrees(longitude / 3600.0), Angle::fromDegrees(obliquity / 3600.0)};
}

Angle meanObliquityOfTheEcliptic(double T)
{
    // 23°26′21.448″ − 46.8150″T − 0.00059″T² + 0.001813″T³
    const double arcseconds = 21.448 - 46.8150 * T - 0.00059 * T * T + 0.001813 * T * T * T;
    return Angle::fromDegrees(23.0 + 26.0 / 60.0 + arcseconds / 3600.0);
}

Angle apparentObliquityOfTheEcliptic(double T, Angle epsilon0)
{
    const Angle omega = Angle::fromDegrees(125.04 - 1934.136 * T);
    return epsilon0 + Angle::fromDegrees(0.00256 * cos(omega));
}

Angle meanSiderealTime(double T)
{
    const double JD = T * 36525.0 + kJ2000;
    // The rate is per day, so it multiplies days since J2000, while the small correction terms
    // take centuries.
    return Angle::fromDegrees(280.46061837 + 360.98564736629 * (JD - kJ2000) + 0.000387933 * T * T
                              - T * T * T / 38710000.0)
        .unwound();
}

Angle altitudeOfCelestialBody(Angle phi, Angle delta, Angle H)
{
    // On the meridian H = 0 and the sum is cos(φ − δ): φ = 50°, δ = 20° gives h = 60°.
    return arcsin(sin(phi) * sin(delta) + cos(phi) * cos(delta) * cos(H));
}

// The middle value comes first in the argument list, and n is counted in days from it. With y1 =
// 1, y2 = 4, y3 = 9 and n = 0.5, a = 3, b = 5, c = 2 and the result is 6.25.
double interpolate(double y2, double y1, double y3, double n)
{
    const double a = y2 - y1;
    const double b = y3 - y2;
    const double c = b - a;
    return y2 + (n / 2.0) * (a + b + n * c);
}

// Fits only angles that grow from day to day, since a step back of 1° would count as 359°. For
// 358.5°, 359.5°, 0.5° both differences are 1°, and n = 0.5 gives 360°: the result is not reduced
// to one turn.
Angle interpolateAngles(Angle y2, Angle y1, Angle y3, double n)
{
    // Right ascension passes 360° once a year; the differences must not jump by a turn.
    const double a = (y2 - y1).unwound().degrees();
    const double b = (y3 - y2).unwound().degrees();
    const double c = b - a;
    return Angle::fromDegrees(y2.degrees() + (n / 2.0) * (a + b + n * c));
}

SolarCoordinates SolarCoordinates::positionAt(double julianDay)
{
    const double T = julianCentury(julianDay);
    const Angle lambda = apparentSolarLongitude(T, meanSolarLongitude(T));
    const Angle epsilon = apparentObliquityOfTheEcliptic(T, meanObliquityOfTheEcliptic(T));
    const double sinLambda = sin(lambda);

    SolarCoordinates result;
    result.declination = arcsin(sin(epsilon) * sinLambda);
    // The two-argument arctangent keeps α in the same quadrant as λ, which a plain quotient would
    // lose.
    result.rightAscension = arctan2(cos(epsilon) * sinLambda, cos(lambda)).unwound();
    return result;
}

SolarCoordinates SolarCoordinates::at(double julianDay)
{
    // Sharing positionAt keeps this day on the same series as its neighbours, so differences
    // between days hold only the Sun's motion.
    SolarCoordinates result = positionAt(julianDay);
    const double T = julianCentury(julianDay);
    const Angle L0 = meanSolarLongitude(T);
    const Angle Lp = meanLunarLongitude(T);
    const Angle omega = ascendingLunarNodeLongitude(T);
    const Angle epsilon0 = meanObliquityOfTheEcliptic(T);
    const Nutation n = nutation(L0, Lp, omega);
    // Apparent = mean sidereal time + Δψ cos ε, ε the true obliquity ε0 + Δε (Meeus p. 88).
    result.apparentSiderealTime = meanSiderealTime(T) + n.longitude * cos(epsilon0 + n.obliquity);
    return result;
}

} // namespace astronomy
