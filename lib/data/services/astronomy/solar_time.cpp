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

SolarTime::Position SolarTime::positionAt(double m) const
{
    const Angle L = westLongitude(m_observer);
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
    return Position{h, cosDelta, sin(H)};
}

std::optional<double> SolarTime::estimate(Angle h0, bool afterTransit) const
{
    // cos H0 = (sin h0 − sin φ sin δ2) / (cos φ cos δ2) (Meeus eq. 15.1); beyond ±1 the
    // Sun stays above or below h0 all day.
    const double cosH0 = (sin(h0) - m_sinPhi * m_sinDelta2) / (m_cosPhi * m_cosDelta2);
    if (!std::isfinite(cosH0) || cosH0 < -1.0 || cosH0 > 1.0)
        return std::nullopt;
    const Angle H0 = arccos(cosH0);
    return afterTransit ? m_approximateTransit + (H0 / 360.0).degrees()
                        : m_approximateTransit - (H0 / 360.0).degrees();
}

std::optional<double> SolarTime::hourAngle(Angle h0, bool afterTransit) const
{
    const std::optional<double> m = estimate(h0, afterTransit);
    if (!m)
        return std::nullopt;
    const Position sun = positionAt(*m);
    // Δm = (h − h0) / (360 cos δ cos φ sin H) (Meeus p. 103).
    const double deltaM = (sun.altitude - h0).degrees() / (360.0 * sun.cosDelta * m_cosPhi * sun.sinH);
    const double hours = (*m + deltaM) * 24.0;
    if (!std::isfinite(hours))
        return std::nullopt;
    return hours;
}

std::optional<double> SolarTime::descentTo(Angle h0) const
{
    // A thousandth of a second, in days: far below the minute a time is written to.
    constexpr double kTolerance = 1e-3 / 86400.0;
    constexpr int kNewtonSteps = 8;
    constexpr int kBisectionSteps = 100;

    const double transit = m_transit / 24.0;
    // Half a day after transit the Sun is near its lowest: it sinks all the way there.
    const double lowest = transit + 0.5;
    // Newton's method on h(m) − h0, with dh/dm = −360 cos φ cos δ sin H / cos h
    // degrees a day (from Meeus eq. 13.6). Meeus's single correction leaves out
    // the 1 / cos h and stops after one step: good near the horizon, but where
    // the Sun stands low at noon sin H is nearly zero at the estimate and that
    // step can land before transit.
    const auto newtonStep = [this, h0](double m, double *error) {
        const Position sun = positionAt(m);
        *error = (sun.altitude - h0).degrees();
        const double slope = -360.0 * sun.cosDelta * m_cosPhi * sun.sinH / cos(sun.altitude);
        return m - *error / slope;
    };

    // From the estimate of eq. 15.1, as long as the steps stay after transit.
    if (const std::optional<double> start = estimate(h0, true)) {
        double m = *start;
        double error = 0.0;
        for (int i = 0; i < kNewtonSteps && m > transit && m < lowest; ++i) {
            const double next = newtonStep(m, &error);
            if (!std::isfinite(next))
                break;
            if (std::abs(next - m) < kTolerance && next > transit && next < lowest)
                return next * 24.0;
            m = next;
        }
    }

    // Otherwise bracket the moment between transit and the lowest point,
    // bisecting wherever a Newton step would leave the bracket.
    if (positionAt(transit).altitude <= h0)
        return m_transit; // the noon shadow is already that long
    if (positionAt(lowest).altitude > h0)
        return std::nullopt; // the Sun never sinks that low
    double above = transit;
    double below = lowest;
    double m = 0.5 * (above + below);
    for (int i = 0; i < kBisectionSteps; ++i) {
        double error = 0.0;
        double next = newtonStep(m, &error);
        (error > 0.0 ? above : below) = m;
        if (!std::isfinite(next) || next <= above || next >= below)
            next = 0.5 * (above + below);
        if (std::abs(next - m) < kTolerance)
            return next * 24.0;
        m = next;
    }
    return m * 24.0;
}

std::optional<double> SolarTime::afternoon(double shadowLength) const
{
    // The Sun's altitude A when the shadow is the noon shadow plus `shadowLength`
    // times the object: cot A = shadowLength + tan |φ − δ| (the Asr definition as
    // set out in H. Zarrabi-Zadeh, "Prayer Times Calculation", praytimes.org).
    const Angle noonZenith = Angle::fromDegrees(std::abs(m_observer.latitude - m_current.declination.degrees()));
    const Angle altitude = arctan(1.0 / (shadowLength + tan(noonZenith)));
    return descentTo(altitude);
}

} // namespace astronomy
