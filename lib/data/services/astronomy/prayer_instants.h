#pragma once

#include "data/services/astronomy/calculation_parameters.h"
#include "data/services/astronomy/solar_time.h"

#include <array>
#include <chrono>
#include <optional>

// A UTC instant with fractions of a second, before any rounding.
using Instant = std::chrono::sys_time<std::chrono::duration<double>>;

// The rule that gave Fajr or Isha on a night the Sun never got as far below
// the horizon as the method's angle (twilight lasted all night).
enum class TwilightRule {
    None,
    // Sunrise minus, or sunset plus, half the night.
    MiddleOfTheNight,
    // The Moonsighting Committee's one seventh of the night (55° and beyond).
    SeventhOfTheNight,
    // The Moonsighting Committee's seasonal twilight lengths.
    SeasonalTwilight,
};

struct PrayerInstants
{
    std::array<Instant, kPrayerCount> times;
    TwilightRule twilightRule = TwilightRule::None;

    Instant operator[](Prayer prayer) const { return times[static_cast<std::size_t>(prayer)]; }
};

// One day's six times at a place by the published rules of its calculation
// method, the method's adjustments added, unrounded. Empty when the Sun does not
// rise or set that day or the next morning (polar day and night), where no night
// exists to bound Fajr and Isha by.
std::optional<PrayerInstants> computePrayerInstants(astronomy::Coordinates coordinates,
                                                    std::chrono::year_month_day day,
                                                    const CalculationParameters &parameters);

// The latitude nearest the poles at which the Sun rises and sets on every day
// of the year (with refraction, polar day and night begin near 65.7°).
inline constexpr double kNearestYearRoundLatitude = 65.0;

// One day's times at a place, every day of the year. On a day the Sun does
// not rise or set there (or the next morning) the times are those of the same
// meridian at kNearestYearRoundLatitude in the place's hemisphere: where day
// or night lasts 24 hours or more, prayer times are reckoned by the nearest
// region in which night and day are distinguishable within 24 hours (Islamic
// Fiqh Council of the Muslim World League, 5th session, Makkah, 1402 AH /
// 1982, on the times of prayer and fasting at high latitudes). Empty only
// for coordinates or a day that are not valid.
struct PrayerDay
{
    PrayerInstants instants;
    bool atNearestLatitude = false;
};
std::optional<PrayerDay> computePrayerDay(astronomy::Coordinates coordinates, std::chrono::year_month_day day,
                                          const CalculationParameters &parameters);

// The nearest whole minute; half a minute and more rounds up.
std::chrono::sys_seconds roundedToMinute(Instant instant);
