#pragma once

#include "utils/angle.h"
#include "data/services/astronomy/solar_coordinates.h"

#include <chrono>
#include <optional>

namespace astronomy {

// A place on the Earth in degrees, north and east positive.
struct Coordinates
{
    double latitude = 0.0;
    double longitude = 0.0;
};

// When the Sun crosses the meridian and given altitudes on one day at one
// place, by the rising, transit and setting algorithm of Meeus ch. 15.
//
// Every time is in hours after 0h UT of the day. Events are reckoned from this
// day's transit without folding them back into 0–24 h: in the far east a
// morning belongs to the same solar day as its noon although it falls on the
// previous UTC date.
class SolarTime
{
public:
    SolarTime(std::chrono::sys_days day, Coordinates observer);
    // For a caller that already holds the Sun at 0h UT of the day before, the
    // day and the day after (a run of days shares two of the three).
    SolarTime(Coordinates observer, const SolarCoordinates &previous, const SolarCoordinates &current,
              const SolarCoordinates &next);

    double transit() const { return m_transit; }
    // The moment the Sun's centre is at `altitude` before or after transit;
    // empty when it never gets there that day (polar day or night).
    std::optional<double> hourAngle(Angle altitude, bool afterTransit) const;
    // The moment an object's shadow is its noon shadow plus `shadowLength`
    // times its height: the start of Asr. The transit itself where the noon
    // shadow is already that long; empty when the Sun never sinks that low.
    std::optional<double> afternoon(double shadowLength) const;
    std::optional<double> sunrise() const { return hourAngle(kStandardAltitude, false); }
    std::optional<double> sunset() const { return hourAngle(kStandardAltitude, true); }

    // Rise and set are the upper limb on the horizon under standard refraction:
    // h0 = −0°50′ (Meeus ch. 15, p. 102).
    static constexpr Angle kStandardAltitude = Angle::fromDegrees(-50.0 / 60.0);

private:
    // The Sun's centre at `m` days after 0h UT, with α and δ interpolated to
    // that moment (Meeus ch. 15): its altitude and what Meeus's correction
    // Δm = (h − h0) / (360 cos δ cos φ sin H) divides by.
    struct Position
    {
        Angle altitude;
        double cosDelta = 0.0;
        double sinH = 0.0;
    };
    Position positionAt(double m) const;
    // The rough moment of `h0` from the Sun's declination at 0h UT (Meeus
    // eq. 15.1), in days after 0h UT; empty when the Sun never gets there.
    std::optional<double> estimate(Angle h0, bool afterTransit) const;
    // The moment after transit at which the Sun's altitude falls to `h0`,
    // solved to convergence.
    std::optional<double> descentTo(Angle h0) const;

    Coordinates m_observer;
    // sin φ, cos φ, sin δ2, cos δ2: each event needs them, the day has several events.
    double m_sinPhi = 0.0;
    double m_cosPhi = 0.0;
    double m_sinDelta2 = 0.0;
    double m_cosDelta2 = 0.0;
    SolarCoordinates m_previous;
    SolarCoordinates m_current;
    SolarCoordinates m_next;
    double m_approximateTransit = 0.0; // m0, a fraction of a day
    double m_transit = 0.0;
};

} // namespace astronomy
