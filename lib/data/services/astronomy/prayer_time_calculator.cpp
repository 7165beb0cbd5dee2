#include "data/services/astronomy/prayer_time_calculator.h"
#include "domain/models/high_latitude_rule.h"

#include "data/services/astronomy/prayer_instants.h"
#include "data/services/hijri/umm_al_qura_calendar.h"
#include "utils/app_formatters.h"

#include <QTimeZone>

#include <array>
#include <cmath>

namespace {

using namespace std::chrono;

// 1970-01-01 as a Julian Day Number, QDate's day count.
constexpr qint64 kUnixEpochJulianDayNumber = 2440588;

QString weekdayName(QDate date)
{
    static const std::array<QString, 7> names = {
        QStringLiteral("Monday"), QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
        QStringLiteral("Friday"), QStringLiteral("Saturday"), QStringLiteral("Sunday"),
    };
    return names[std::size_t(date.dayOfWeek() - 1)];
}

const QString &dayMapKey(Prayer prayer)
{
    static const std::array<QString, kPrayerCount> keys = {
        QStringLiteral("fajr"), QStringLiteral("sunrise"), QStringLiteral("dhuhr"),
        QStringLiteral("asr"),  QStringLiteral("maghrib"), QStringLiteral("isha"),
    };
    return keys[std::size_t(prayer)];
}

// The minute written for a UTC instant: the wall clock of `zone` at that
// moment, in the day-map pattern.
QString localText(sys_seconds utc, const QTimeZone &zone)
{
    const qint64 secondsSinceEpoch = utc.time_since_epoch().count();
    const int offset = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::UTC));
    const sys_seconds local = utc + seconds{offset};
    const sys_days localDay = floor<days>(local);
    const hh_mm_ss<seconds> clock{local - localDay};
    const QDate date = QDate::fromJulianDay(localDay.time_since_epoch().count() + kUnixEpochJulianDayNumber);
    return AppFormatters::isoDateTime().format(date, QTime(int(clock.hours().count()), int(clock.minutes().count())));
}

} // namespace

PrayerDayMap PrayerTimeCalculator::calculatePrayerTimes(const std::optional<QString> &city, QDate date,
                                                        double latitude, double longitude, int methodId,
                                                        bool hanafiAsr)
{
    if (!date.isValid())
        throw std::invalid_argument("Prayer times need a valid date");
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        throw PrayerTimeError("Prayer times need a finite latitude and longitude");

    CalculationParameters parameters = _getMethodFromId(methodId);
    if (hanafiAsr)
        parameters.asrSchool = AsrSchool::Hanafi;

    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    const year_month_day civil{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                               std::chrono::day{unsigned(day)}};
    const std::optional<PrayerDay> times = computePrayerDay({latitude, longitude}, civil, parameters);
    if (!times) {
        throw PrayerTimeError(QStringLiteral("No prayer times at %1, %2 on %3")
                                  .arg(latitude)
                                  .arg(longitude)
                                  .arg(AppFormatters::date().format(date))
                                  .toStdString());
    }

    // Computed for the place, written on the machine's clock.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    auto text = [&](Prayer prayer) {
        return PrayerDayMap::Entry{dayMapKey(prayer), localText(roundedToMinute(times->instants[prayer]), zone)};
    };
    PrayerDayMap map{
        {QStringLiteral("date"), AppFormatters::date().format(date)},
        {QStringLiteral("city"), city.value_or(QStringLiteral("Local"))},
        text(Prayer::Fajr),
        text(Prayer::Sunrise),
        text(Prayer::Dhuhr),
        text(Prayer::Asr),
        text(Prayer::Maghrib),
        text(Prayer::Isha),
    };
    // Outside the converter's table the day keeps its times; its readers
    // show no Hijri date rather than no day.
    try {
        map.insert(QStringLiteral("hijri"), QVariant::fromValue(getHijriDate(date)));
    } catch (const HijriRangeError &) {
    }
    if (times->atNearestLatitude) {
        map.insert(kHighLatitudeRuleKey, kNearestLatitudeRule);
    } else if (times->instants.twilightRule == TwilightRule::MiddleOfTheNight) {
        map.insert(kHighLatitudeRuleKey, kMiddleOfTheNightRule);
    } else if (times->instants.twilightRule == TwilightRule::SeventhOfTheNight) {
        map.insert(kHighLatitudeRuleKey, kSeventhOfTheNightRule);
    } else if (times->instants.twilightRule == TwilightRule::SeasonalTwilight) {
        map.insert(kHighLatitudeRuleKey, kSeasonalTwilightRule);
    }
    return map;
}

OrderedVariantMap PrayerTimeCalculator::getHijriDate(QDate date)
{
    const UmmAlQuraDate hijri = UmmAlQuraCalendar::fromGregorian(date);
    const QString monthName = UmmAlQuraCalendar::monthName(hijri.month);
    const QString weekday = weekdayName(date);
    return {
        {QStringLiteral("date"), QStringLiteral("%1-%2-%3").arg(hijri.day).arg(hijri.month).arg(hijri.year)},
        {QStringLiteral("format"), QStringLiteral("DD-MM-YYYY")},
        {QStringLiteral("day"), QString::number(hijri.day)},
        {QStringLiteral("weekday"),
         QVariant::fromValue(OrderedVariantMap{{QStringLiteral("en"), weekday}, {QStringLiteral("ar"), weekday}})},
        {QStringLiteral("month"), QVariant::fromValue(OrderedVariantMap{{QStringLiteral("number"), hijri.month},
                                                                        {QStringLiteral("en"), monthName},
                                                                        {QStringLiteral("ar"), monthName}})},
        {QStringLiteral("year"), QString::number(hijri.year)},
        {QStringLiteral("designation"),
         QVariant::fromValue(OrderedVariantMap{{QStringLiteral("abbreviated"), QStringLiteral("AH")},
                                               {QStringLiteral("expanded"), QStringLiteral("Anno Hegirae")}})},
    };
}

CalculationParameters PrayerTimeCalculator::_getMethodFromId(int methodId)
{
    // Twilight angles as each authority publishes them (collected in
    // H. Zarrabi-Zadeh, "Calculation Methods", praytimes.org, and in the
    // authorities' own notices for the Gulf, Kuwait, Qatar, Singapore, France,
    // Turkey and Russia); the minute adjustments are this application's.
    CalculationParameters p;
    switch (methodId) {
    case 1: // University of Islamic Sciences, Karachi
        p = _angles(18.0, 18.0);
        p.methodAdjustments = {.dhuhr = 1};
        return p;
    case 3: // Muslim World League
        p = _angles(18.0, 17.0);
        p.methodAdjustments = {.dhuhr = 1};
        return p;
    case 4: // Umm al-Qura, Makkah: Isha a fixed 90 minutes after sunset, all year
        p = _angles(18.5, 0.0);
        p.ishaInterval = 90;
        return p;
    case 5: // Egyptian General Authority of Survey
        p = _angles(19.5, 17.5);
        p.methodAdjustments = {.dhuhr = 1};
        return p;
    case 7: // Institute of Geophysics, University of Tehran: Maghrib at 4.5° below the horizon
        p = _angles(17.7, 14.0);
        p.maghribAngle = 4.5;
        return p;
    case 8: // Gulf Region
        p = _angles(18.2, 18.2);
        p.methodAdjustments = {.sunrise = -3, .dhuhr = 3, .asr = 3, .maghrib = 3};
        return p;
    case 9: // Kuwait
        return _angles(18.0, 17.5);
    case 10: // Qatar
        p = _angles(18.0, 0.0);
        p.ishaInterval = 90;
        return p;
    case 11: // Majlis Ugama Islam Singapura
        p = _angles(20.0, 18.0);
        p.methodAdjustments = {.dhuhr = 1};
        return p;
    case 12: // Union des Organisations Islamiques de France
        return _angles(12.0, 12.0);
    case 13: // Diyanet İşleri Başkanlığı, Turkey
        p = _angles(18.0, 17.0);
        p.methodAdjustments = {.sunrise = -7, .dhuhr = 5, .asr = 4, .maghrib = 7};
        return p;
    case 14: // Spiritual Administration of Muslims of Russia
        return _angles(16.0, 15.0);
    case 15: // Moonsighting Committee Worldwide: seasonal twilight instead of half the night
        p = _angles(18.0, 18.0);
        p.methodAdjustments = {.dhuhr = 5, .maghrib = 3};
        p.twilightBounds = TwilightBounds::MoonsightingCommittee;
        return p;
    case 2: // Islamic Society of North America, also every id outside the table
    default:
        p = _angles(15.0, 15.0);
        p.methodAdjustments = {.dhuhr = 1};
        return p;
    }
}

CalculationParameters PrayerTimeCalculator::_angles(double fajrAngle, double ishaAngle)
{
    CalculationParameters p;
    p.fajrAngle = fajrAngle;
    p.ishaAngle = ishaAngle;
    return p;
}
