#pragma once

#include "utils/angle.h"

#include <chrono>

// Sources: Jean Meeus, "Astronomical Algorithms", 2nd edition (Willmann-Bell,
// 1998), cited below as "Meeus" with chapter, equation or page.
namespace astronomy {

// 1970-01-01 0h UT, the Unix epoch, as a Julian Day (Meeus ch. 7).
inline constexpr double kUnixEpochJulianDay = 2440587.5;

// Julian Day at 0h UT of a calendar day.
double julianDay(std::chrono::sys_days day);

// Julian centuries since J2000.0 (Meeus eq. 25.1).
double julianCentury(double julianDay);

// The Sun's geometric mean longitude L0, referred to the mean equinox of the date (Meeus eq. 25.2).
Angle meanSolarLongitude(double T);
// The Sun's mean anomaly M (Meeus eq. 25.3).
Angle meanSolarAnomaly(double T);
// The Sun's equation of the centre C (Meeus p. 164).
Angle solarEquationOfTheCenter(double T, Angle M);
// The Sun's apparent longitude λ: true longitude corrected for nutation and aberration (Meeus p. 164).
Angle apparentSolarLongitude(double T, Angle L0);
// The Moon's mean longitude L′ (Meeus p. 144).
Angle meanLunarLongitude(double T);
// Longitude of the ascending node of the Moon's mean orbit Ω (Meeus p. 144).
Angle ascendingLunarNodeLongitude(double T);
// Nutation in longitude Δψ and in obliquity Δε, the 0.5″ series (Meeus p. 144).
struct Nutation
{
    Angle longitude; // Δψ
    Angle obliquity; // Δε
};
Nutation nutation(Angle L0, Angle Lp, Angle omega);
// Mean obliquity of the ecliptic ε0 (Meeus eq. 22.2).
Angle meanObliquityOfTheEcliptic(double T);
// Obliquity corrected for the Sun's apparent position (Meeus eq. 25.8).
Angle apparentObliquityOfTheEcliptic(double T, Angle epsilon0);
// Mean sidereal time at Greenwich θ0 for any instant (Meeus eq. 12.4).
Angle meanSiderealTime(double T);

// Altitude h of a body at hour angle H, declination δ, seen from latitude φ (Meeus eq. 13.6).
Angle altitudeOfCelestialBody(Angle phi, Angle delta, Angle H);

// Three-point interpolation at n from y1, y2, y3 tabulated a day apart (Meeus eq. 3.3).
double interpolate(double y2, double y1, double y3, double n);
// The same for angles that may wrap past 360° between the tabulated days.
Angle interpolateAngles(Angle y2, Angle y1, Angle y3, double n);

// The Sun at 0h UT of one day, as the rising and setting algorithm needs it (Meeus ch. 15).
struct SolarCoordinates
{
    Angle declination;          // δ (Meeus eq. 25.7)
    Angle rightAscension;       // α (Meeus eq. 25.6)
    Angle apparentSiderealTime; // Θ0 at Greenwich (Meeus ch. 12, p. 88)

    static SolarCoordinates at(double julianDay);
    // α and δ only, Θ0 left at zero: the neighbouring days of Meeus's
    // interpolation need no sidereal time, and a day of prayer times computes
    // two of them.
    static SolarCoordinates positionAt(double julianDay);
};

} // namespace astronomy
