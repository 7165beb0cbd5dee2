#include "data/services/astronomy/moonsighting_twilight.h"

#include <cmath>

namespace moonsighting {

namespace {

using namespace std::chrono;

// Days since the winter solstice of the hemisphere: 21 December in the north,
// 21 June in the south (day 172 of a common year, 173 of a leap year).
int daysSinceSolstice(double latitude, year_month_day day)
{
    const sys_days date{day};
    const int dayOfYear = (date - sys_days{day.year() / January / 1}).count() + 1;
    const int daysInYear = day.year().is_leap() ? 366 : 365;
    if (latitude >= 0.0) {
        const int days = dayOfYear + 10;
        return days >= daysInYear ? days - daysInYear : days;
    }
    const int days = dayOfYear - (day.year().is_leap() ? 173 : 172);
    return days < 0 ? days + daysInYear : days;
}

// The committee's piecewise-linear year: a at the solstice, b after 91 days, c
// after 137, d at the other solstice (183), then back through c and b to a.
double seasonalMinutes(double a, double b, double c, double d, int dyy)
{
    if (dyy < 91)
        return a + (b - a) / 91.0 * dyy;
    if (dyy < 137)
        return b + (c - b) / 46.0 * (dyy - 91);
    if (dyy < 183)
        return c + (d - c) / 46.0 * (dyy - 137);
    if (dyy < 229)
        return d + (c - d) / 46.0 * (dyy - 183);
    if (dyy < 275)
        return c + (b - c) / 46.0 * (dyy - 229);
    return b + (a - b) / 91.0 * (dyy - 275);
}

} // namespace

double morningTwilightMinutes(double latitude, year_month_day day)
{
    const double phi = std::abs(latitude);
    return seasonalMinutes(75.0 + 28.65 / 55.0 * phi, 75.0 + 19.44 / 55.0 * phi, 75.0 + 32.74 / 55.0 * phi,
                           75.0 + 48.10 / 55.0 * phi, daysSinceSolstice(latitude, day));
}

double eveningTwilightMinutes(double latitude, year_month_day day)
{
    const double phi = std::abs(latitude);
    return seasonalMinutes(75.0 + 25.60 / 55.0 * phi, 75.0 + 2.050 / 55.0 * phi, 75.0 - 9.21 / 55.0 * phi,
                           75.0 + 6.14 / 55.0 * phi, daysSinceSolstice(latitude, day));
}

} // namespace moonsighting
