#pragma once

#include <optional>

// The six times of a day, in the order they occur and are written.
enum class Prayer { Fajr, Sunrise, Dhuhr, Asr, Maghrib, Isha };
inline constexpr Prayer kPrayers[] = {Prayer::Fajr,   Prayer::Sunrise, Prayer::Dhuhr,
                                      Prayer::Asr,    Prayer::Maghrib, Prayer::Isha};
inline constexpr int kPrayerCount = 6;

// Asr begins when a shadow is its noon length plus one (standard) or two
// (Hanafi) times the object's height.
enum class AsrSchool { Standard, Hanafi };

// What bounds Fajr and Isha where twilight lasts long or never ends.
enum class TwilightBounds {
    // Fajr no earlier than sunrise minus half the night, Isha no later than
    // sunset plus half of it.
    MiddleOfTheNight,
    // The Moonsighting Committee's seasonal twilight lengths, and one seventh
    // of the night at 55° and beyond.
    MoonsightingCommittee,
};

// Whole minutes a method adds to its astronomical times before rounding.
struct MethodAdjustments
{
    int fajr = 0;
    int sunrise = 0;
    int dhuhr = 0;
    int asr = 0;
    int maghrib = 0;
    int isha = 0;

    int operator[](Prayer prayer) const
    {
        switch (prayer) {
        case Prayer::Fajr: return fajr;
        case Prayer::Sunrise: return sunrise;
        case Prayer::Dhuhr: return dhuhr;
        case Prayer::Asr: return asr;
        case Prayer::Maghrib: return maghrib;
        case Prayer::Isha: return isha;
        }
        return 0;
    }
    bool operator==(const MethodAdjustments &) const = default;
};

struct CalculationParameters
{
    double fajrAngle = 0.0;             // degrees of the Sun below the horizon at dawn
    double ishaAngle = 0.0;             // degrees below the horizon at dusk; unused with an interval
    int ishaInterval = 0;               // minutes after sunset; when set, Isha ignores the angle
    std::optional<double> maghribAngle; // degrees below the horizon; Maghrib is sunset without it
    AsrSchool asrSchool = AsrSchool::Standard;
    TwilightBounds twilightBounds = TwilightBounds::MiddleOfTheNight;
    MethodAdjustments methodAdjustments;

    bool operator==(const CalculationParameters &) const = default;
};
