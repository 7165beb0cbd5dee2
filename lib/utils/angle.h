#pragma once

#include <cmath>
#include <numbers>

// An angle that knows its unit, so degrees from a published formula never
// reach a trigonometric function that expects radians.
class Angle
{
public:
    constexpr Angle() = default;
    static constexpr Angle fromDegrees(double degrees) { return Angle(degrees); }
    static constexpr Angle fromRadians(double radians) { return Angle(radians * 180.0 / std::numbers::pi); }

    constexpr double degrees() const { return m_degrees; }
    constexpr double radians() const { return m_degrees * std::numbers::pi / 180.0; }

    // Into [0°, 360°): right ascensions and sidereal times grow by whole turns.
    Angle unwound() const
    {
        // floor rather than fmod: several times faster, and exact enough for
        // angles of a few thousand turns.
        const double d = m_degrees - 360.0 * std::floor(m_degrees / 360.0);
        return Angle(d >= 360.0 ? 0.0 : d);
    }
    // Into [-180°, 180°]: an hour angle measured either side of the meridian.
    Angle quadrantShifted() const
    {
        if (m_degrees >= -180.0 && m_degrees <= 180.0)
            return *this;
        return Angle(m_degrees - 360.0 * std::round(m_degrees / 360.0));
    }

    constexpr Angle operator-() const { return Angle(-m_degrees); }
    constexpr Angle operator+(Angle other) const { return Angle(m_degrees + other.m_degrees); }
    constexpr Angle operator-(Angle other) const { return Angle(m_degrees - other.m_degrees); }
    constexpr Angle operator*(double factor) const { return Angle(m_degrees * factor); }
    constexpr Angle operator/(double divisor) const { return Angle(m_degrees / divisor); }
    constexpr double operator/(Angle other) const { return m_degrees / other.m_degrees; }
    constexpr auto operator<=>(const Angle &) const = default;

private:
    constexpr explicit Angle(double degrees) : m_degrees(degrees) { }
    double m_degrees = 0.0;
};

inline double sin(Angle a) { return std::sin(a.radians()); }
inline double cos(Angle a) { return std::cos(a.radians()); }
inline double tan(Angle a) { return std::tan(a.radians()); }
inline Angle arcsin(double x) { return Angle::fromRadians(std::asin(x)); }
inline Angle arccos(double x) { return Angle::fromRadians(std::acos(x)); }
inline Angle arctan(double x) { return Angle::fromRadians(std::atan(x)); }
inline Angle arctan2(double y, double x) { return Angle::fromRadians(std::atan2(y, x)); }
