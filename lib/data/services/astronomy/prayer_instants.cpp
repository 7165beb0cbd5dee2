#include "data/services/astronomy/prayer_instants.h"

#include "data/services/astronomy/moonsighting_twilight.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace std::chrono;
using Seconds = duration<double>;

// Solar events are taken to the whole second, truncated as a clock reads them,
// before nights are measured and bounds derived from them, as the reference
// timetables we check against are; carrying the fractions instead moves a
// bound that lands within half a second of :30 into the other minute.
Instant atHours(sys_days day, double hoursAfterMidnightUtc)
{
    return Instant{day} + Seconds{std::floor(hoursAfterMidnightUtc * 3600.0)};
}

Seconds minutesOf(double count)
{
    return Seconds{count * 60.0};
}

// The committee's twilight lengths to the nearest whole second, like every
// solar event they are added to.
Seconds twilightLength(double minutes)
{
    return Seconds{std::round(minutes * 60.0)};
}

double shadowLength(AsrSchool school)
{
    return school == AsrSchool::Hanafi ? 2.0 : 1.0;
}

// A day's times never go backwards. Where the noon Sun barely clears the
// horizon the Asr shadow is reached within a minute or so of transit, before a
// method's Dhuhr adjustment, and where it stays below the horizon at noon the
// shadow moment falls after sunset: Asr is held between Dhuhr and Maghrib. On
// days whose night lasts only minutes a method's sunrise or Maghrib adjustment
// can pass the night-based Fajr or Isha bound; a time that would come before
// the one ahead of it is given that one's moment.
void keepInOrder(PrayerInstants &day)
{
    auto at = [&day](Prayer prayer) -> Instant & { return day.times[static_cast<std::size_t>(prayer)]; };
    at(Prayer::Asr) = std::min(at(Prayer::Asr), at(Prayer::Maghrib));
    for (std::size_t i = 1; i < day.times.size(); ++i)
        day.times[i] = std::max(day.times[i], day.times[i - 1]);
}

} // namespace

std::optional<PrayerInstants> computePrayerInstants(astronomy::Coordinates coordinates, year_month_day day,
                                                    const CalculationParameters &parameters)
{
    using astronomy::SolarCoordinates;
    using astronomy::SolarTime;

    if (!day.ok() || !std::isfinite(coordinates.latitude) || !std::isfinite(coordinates.longitude))
        return std::nullopt;

    const sys_days date{day};
    const sys_days tomorrowDate = date + days{1};
    // The night runs into tomorrow, so tomorrow's sunrise is needed; the two
    // days share two of their three tabulated solar positions.
    const double jd = astronomy::julianDay(date);
    const SolarCoordinates yesterdaySun = SolarCoordinates::positionAt(jd - 1.0);
    const SolarCoordinates todaySun = SolarCoordinates::at(jd);
    const SolarCoordinates tomorrowSun = SolarCoordinates::at(jd + 1.0);
    const SolarCoordinates dayAfterSun = SolarCoordinates::positionAt(jd + 2.0);
    const SolarTime today(coordinates, yesterdaySun, todaySun, tomorrowSun);
    const SolarTime tomorrow(coordinates, todaySun, tomorrowSun, dayAfterSun);

    const std::optional<double> sunriseHours = today.sunrise();
    const std::optional<double> sunsetHours = today.sunset();
    const std::optional<double> tomorrowSunriseHours = tomorrow.sunrise();
    const std::optional<double> asrHours = today.afternoon(shadowLength(parameters.asrSchool));
    if (!sunriseHours || !sunsetHours || !tomorrowSunriseHours || !asrHours)
        return std::nullopt;

    const Instant sunrise = atHours(date, *sunriseHours);
    const Instant sunset = atHours(date, *sunsetHours);
    const Instant dhuhr = atHours(date, today.transit());
    const Instant asr = atHours(date, *asrHours);
    const Seconds night = atHours(tomorrowDate, *tomorrowSunriseHours) - sunset;

    const bool moonsighting = parameters.twilightBounds == TwilightBounds::MoonsightingCommittee;
    // The committee's one-seventh rule (Shaukat, "Fajr and Isha") is stated for
    // latitudes of 55° and more, in either hemisphere.
    const bool seventhOfNight = moonsighting && std::abs(coordinates.latitude) >= 55.0;

    // Fajr: the dawn angle, but never earlier than the bound; where the Sun
    // never gets that low, the bound itself.
    const std::optional<double> fajrByAngle = today.hourAngle(Angle::fromDegrees(-parameters.fajrAngle), false);
    bool twilightAllNight = !fajrByAngle;
    std::optional<Instant> fajr;
    if (seventhOfNight)
        fajr = sunrise - night / 7.0;
    else if (fajrByAngle)
        fajr = atHours(date, *fajrByAngle);
    const Instant earliestFajr = moonsighting
        ? sunrise - twilightLength(moonsighting::morningTwilightMinutes(coordinates.latitude, day))
        : sunrise - night / 2.0;
    if (!fajr || *fajr < earliestFajr)
        fajr = earliestFajr;

    // Isha: a fixed interval after sunset is used as it stands; an angle is
    // bounded like Fajr, from the other side.
    std::optional<Instant> isha;
    if (parameters.ishaInterval > 0) {
        isha = sunset + minutesOf(parameters.ishaInterval);
    } else {
        const std::optional<double> ishaByAngle = today.hourAngle(Angle::fromDegrees(-parameters.ishaAngle), true);
        twilightAllNight = twilightAllNight || !ishaByAngle;
        if (seventhOfNight)
            isha = sunset + night / 7.0;
        else if (ishaByAngle)
            isha = atHours(date, *ishaByAngle);
        const Instant latestIsha = moonsighting
            ? sunset + twilightLength(moonsighting::eveningTwilightMinutes(coordinates.latitude, day))
            : sunset + night / 2.0;
        if (!isha || *isha > latestIsha)
            isha = latestIsha;
    }

    // A Maghrib angle counts only between sunset and Isha; otherwise Maghrib is sunset.
    Instant maghrib = sunset;
    if (parameters.maghribAngle) {
        if (const auto hours = today.hourAngle(Angle::fromDegrees(-*parameters.maghribAngle), true)) {
            const Instant byAngle = atHours(date, *hours);
            if (sunset < byAngle && byAngle < *isha)
                maghrib = byAngle;
        }
    }

    PrayerInstants result{{*fajr, sunrise, dhuhr, asr, maghrib, *isha}, TwilightRule::None};
    if (twilightAllNight) {
        result.twilightRule = seventhOfNight ? TwilightRule::SeventhOfTheNight
            : moonsighting                   ? TwilightRule::SeasonalTwilight
                                             : TwilightRule::MiddleOfTheNight;
    }
    for (Prayer prayer : kPrayers) {
        Instant &time = result.times[static_cast<std::size_t>(prayer)];
        time += minutesOf(parameters.methodAdjustments[prayer]);
        if (!std::isfinite(time.time_since_epoch().count()))
            return std::nullopt;
    }
    keepInOrder(result);
    return result;
}

std::optional<PrayerDay> computePrayerDay(astronomy::Coordinates coordinates, year_month_day day,
                                          const CalculationParameters &parameters)
{
    if (const std::optional<PrayerInstants> here = computePrayerInstants(coordinates, day, parameters))
        return PrayerDay{*here, false};
    if (!day.ok() || !std::isfinite(coordinates.latitude) || !std::isfinite(coordinates.longitude)
        || std::abs(coordinates.latitude) <= kNearestYearRoundLatitude)
        return std::nullopt;
    const astronomy::Coordinates nearest{std::copysign(kNearestYearRoundLatitude, coordinates.latitude),
                                         coordinates.longitude};
    if (const std::optional<PrayerInstants> there = computePrayerInstants(nearest, day, parameters))
        return PrayerDay{*there, true};
    return std::nullopt;
}

sys_seconds roundedToMinute(Instant instant)
{
    const double wholeMinutes = std::floor((instant.time_since_epoch().count() + 30.0) / 60.0);
    return sys_seconds{seconds{static_cast<long long>(wholeMinutes) * 60}};
}
