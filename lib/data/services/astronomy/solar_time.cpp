#include "data/services/astronomy/solar_time.h"

#include <cmath>

namespace astronomy {

namespace {

// Sidereal degrees per solar day, the factor of m in Θ = Θ0 + 360.985647 m (Meeus p. 103).
constexpr double kSiderealDegreesPerDay = 360.985647;

// Meeus counts longitude positive west: L = −longitude east.
Angle westLongitude(const Coordinates &observer)
{
    return Angle::fromDegrees(-observer.longitude);
}

// m0 = (α2 + L − Θ0) / 360, reduced to [0, 1) (Meeus eq. 15.2).
double approximateTransit(Angle L, Angle Theta0, Angle alpha2)
{
    const double m0 = ((alpha2 + L - Theta0) / 360.0).degrees();
    return m0 - std::floor(m0);
}

} // namespace

SolarTime::SolarTime(std::chrono::sys_days day, Coordinates observer)
    : SolarTime(observer, SolarCoordinates::positionAt(julianDay(day) - 1.0), SolarCoordinates::at(julianDay(day)),
                SolarCoordinates::positionAt(julianDay(day) + 1.0))
{
}

SolarTime::SolarTime(Coordinates observer, const SolarCoordinates &previous, const SolarCoordinates &current,
                     const SolarCoordinates &next)
    : m_observer(observer),
      m_sinPhi(sin(Angle::fromDegrees(observer.latitude))),
      m_cosPhi(cos(Angle::fromDegrees(observer.latitude))),
      m_sinDelta2(sin(current.declination)),
      m_cosDelta2(cos(current.declination)),
      m_previous(previous),
      m_current(current),
      m_next(next)
{
    const Angle L = westLongitude(observer);
    m_approximateTransit = approximateTransit(L, current.apparentSiderealTime, current.rightAscension);

    // Corrected transit: Δm = −H / 360 with H the local hour angle at m0 (Meeus p. 103).
    // n = m0 + ΔT/86400 in Meeus; ΔT (about 69 s in 2025) moves the Sun by under
    // 0.2 s of time here, so UT stands in for dynamical time throughout.
    const double m0 = m_approximateTransit;
    const Angle theta = current.apparentSiderealTime + Angle::fromDegrees(kSiderealDegreesPerDay * m0);
    const Angle alpha = interpolateAngles(current.rightAscension, previous.rightAscension, next.rightAscension, m0);
    const Angle H = (theta - L - alpha).quadrantShifted();
    const double deltaM = H.degrees() / -360.0;
    m_transit = (m0 + deltaM) * 24.0;
}

std::optional<double> SolarTime::hourAngle(Angle h0, bool afterTransit) const
{
    const Angle L = westLongitude(m_observer);

    // cos H0 = (sin h0 − sin φ sin δ2) / (cos φ cos δ2) (Meeus eq. 15.1); beyond ±1 the
    // Sun stays above or below h0 all day.
    const double cosH0 = (sin(h0) - m_sinPhi * m_sinDelta2) / (m_cosPhi * m_cosDelta2);
    if (!std::isfinite(cosH0) || cosH0 < -1.0 || cosH0 > 1.0)
        return std::nullopt;
    const Angle H0 = arccos(cosH0);

    const double m = afterTransit ? m_approximateTransit + (H0 / 360.0).degrees()
                                  : m_approximateTransit - (H0 / 360.0).degrees();
    // Only sines and cosines of θ, α and H follow, so no reduction to one turn.
    const Angle theta = m_current.apparentSiderealTime + Angle::fromDegrees(kSiderealDegreesPerDay * m);
    const Angle alpha =
        interpolateAngles(m_current.rightAscension, m_previous.rightAscension, m_next.rightAscension, m);
    const Angle delta = Angle::fromDegrees(
        interpolate(m_current.declination.degrees(), m_previous.declination.degrees(), m_next.declination.degrees(), m));
    const Angle H = theta - L - alpha;
    const double sinDelta = sin(delta);
    const double cosDelta = cos(delta);
    // sin h = sin φ sin δ + cos φ cos δ cos H (Meeus eq. 13.6)
    const Angle h = arcsin(m_sinPhi * sinDelta + m_cosPhi * cosDelta * cos(H));
    // Δm = (h − h0) / (360 cos δ cos φ sin H) (Meeus p. 103).
    const double deltaM = (h - h0).degrees() / (360.0 * cosDelta * m_cosPhi * sin(H));
    const double hours = (m + deltaM) * 24.0;
    if (!std::isfinite(hours))
        return std::nullopt;
    return hours;
}

std::optional<double> SolarTime::afternoon(double shadowLength) const
{
    // The Sun's altitude A when the shadow is the noon shadow plus `shadowLength`
    // times the object: cot A = shadowLength + tan |φ − δ| (the Asr definition as
    // set out in H. Zarrabi-Zadeh, "Prayer Times Calculation", praytimes.org).
    const Angle noonZenith = Angle::fromDegrees(std::abs(m_observer.latitude - m_current.declination.degrees()));
    const Angle altitude = arctan(1.0 / (shadowLength + tan(noonZenith)));
    return hourAngle(altitude, true);
}

} // namespace astronomy
