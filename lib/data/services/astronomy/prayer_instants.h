#pragma once

#include "data/services/astronomy/calculation_parameters.h"
#include "data/services/astronomy/solar_time.h"

#include <array>
#include <chrono>
#include <optional>

// A UTC instant with fractions of a second, before any rounding.
using Instant = std::chrono::sys_time<std::chrono::duration<double>>;

struct PrayerInstants
{
    std::array<Instant, kPrayerCount> times;

    Instant operator[](Prayer prayer) const { return times[static_cast<std::size_t>(prayer)]; }
};

// One day's six times at a place by the published rules of its calculation
// method, the method's adjustments added, unrounded. Empty when the Sun does not
// rise or set that day or the next morning (polar day and night), where no night
// exists to bound Fajr and Isha by.
std::optional<PrayerInstants> computePrayerInstants(astronomy::Coordinates coordinates,
                                                    std::chrono::year_month_day day,
                                                    const CalculationParameters &parameters);

// The nearest whole minute; half a minute and more rounds up.
std::chrono::sys_seconds roundedToMinute(Instant instant);
