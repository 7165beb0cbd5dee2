/*
 * Checks the prayer time calculation at two levels: computePrayerInstants gives unrounded
 * instants, or nothing when the Sun does not rise or set, and calculatePrayerTimes turns a day
 * into a map of minute texts in the machine's zone, with a Hijri date and, where needed, the name
 * of a high-latitude rule. Parameters come from a method id or from two bare angles, so a method's
 * own adjustments show up as the difference between the two. Since the texts depend on the
 * process's time zone, tests that read them set a zone first. The long sweeps near the poles
 * collect failures and report the first few.
 */
#include "domain/models/high_latitude_rule.h"
#include "data/services/astronomy/prayer_instants.h"
#include "data/services/astronomy/prayer_time_calculator.h"
#include "data/services/hijri/umm_al_qura_calendar.h"
#include "scoped_time_zone.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Decimal degrees, with north and east positive, so London's longitude just west of Greenwich is
// negative.
constexpr double kLondonLatitude = 51.5074;
constexpr double kLondonLongitude = -0.1278;
constexpr double kMakkahLatitude = 21.4225;
constexpr double kMakkahLongitude = 39.8262;

// In the order of the day; the sweep over the polar places joins the times in this order and
// expects them sorted.
const QStringList kTimeKeys = {"fajr", "sunrise", "dhuhr", "asr", "maghrib", "isha"};

// The text carries no offset, so it is read in the zone set at the time of the call. Two texts to
// be compared must therefore be parsed under the same zone.
QDateTime wallClock(const QVariant &text)
{
    return QDateTime::fromString(text.toString(), Qt::ISODate);
}

// The casts are needed because chrono's month and day take unsigned values.
year_month_day civil(QDate date)
{
    return year{date.year()} / month{unsigned(date.month())} / day{unsigned(date.day())};
}

// Unwraps the optional for tests at places and dates where the Sun rises and sets. A day without
// instants throws, which fails the test instead of reading an empty optional.
PrayerInstants instantsOf(double latitude, double longitude, QDate date, const CalculationParameters &parameters)
{
    const auto instants = computePrayerInstants({latitude, longitude}, civil(date), parameters);
    if (!instants)
        throw std::runtime_error("no day");
    return *instants;
}

class PrayerTimeCalculatorTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so the zone is set before the body runs,
    // whatever the machine uses.
    ScopedTimeZone zone{"Europe/London"};
};

} // namespace

TEST_F(PrayerTimeCalculatorTest, IdsOutsideTheTableComputeAsIsna)
{
    const QDate date(2025, 3, 1);
    const PrayerDayMap isna =
        PrayerTimeCalculator::calculatePrayerTimes("London", date, kLondonLatitude, kLondonLongitude, 2);
    // Covers a gap inside the range (6), both sides of its ends (0 and 16), a negative id and a
    // far larger one. Each must give the same parameters and the same full day as id 2.
    for (int id : {0, 6, -1, 16, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(PrayerTimeCalculator::_getMethodFromId(id), PrayerTimeCalculator::_getMethodFromId(2));
        EXPECT_EQ(PrayerTimeCalculator::calculatePrayerTimes("London", date, kLondonLatitude, kLondonLongitude, id),
                  isna);
    }
}

TEST_F(PrayerTimeCalculatorTest, FranceAndRussiaAreTheNeutralMethodWithTwoAngles)
{
    // Zero angles must equal default-constructed parameters, which proves that _angles adds
    // nothing else. The copy below can then change two fields and stand for the whole expected
    // method.
    const CalculationParameters neutral = PrayerTimeCalculator::_angles(0.0, 0.0);
    EXPECT_EQ(neutral, CalculationParameters{});
    CalculationParameters france = neutral;
    france.fajrAngle = 12.0;
    france.ishaAngle = 12.0;
    EXPECT_EQ(PrayerTimeCalculator::_getMethodFromId(12), france);
    EXPECT_EQ(PrayerTimeCalculator::_getMethodFromId(14), PrayerTimeCalculator::_angles(16.0, 15.0));
}

// Asr is the time a shadow has grown by the object's length, or by twice that length in the Hanafi
// school, which the Sun reaches later in the afternoon. The cases mix seasons, methods and a
// southern latitude.
TEST_F(PrayerTimeCalculatorTest, HanafiAsrMovesOnlyAsrAndLater)
{
    const struct
    {
        double latitude, longitude;
        QDate date;
        int method;
    } cases[] = {
        {kLondonLatitude, kLondonLongitude, QDate(2025, 3, 1), 2},
        {kLondonLatitude, kLondonLongitude, QDate(2025, 6, 21), 3},
        {kMakkahLatitude, kMakkahLongitude, QDate(2025, 12, 21), 4},
        {-33.8688, 151.2093, QDate(2026, 7, 1), 15},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        const PrayerDayMap standard =
            PrayerTimeCalculator::calculatePrayerTimes({}, c.date, c.latitude, c.longitude, c.method);
        const PrayerDayMap hanafi =
            PrayerTimeCalculator::calculatePrayerTimes({}, c.date, c.latitude, c.longitude, c.method, true);
        for (const QString &key : standard.keys()) {
            // Every other key must match exactly, including the date, city and Hijri entries.
            if (key != "asr") {
                EXPECT_EQ(hanafi.value(key), standard.value(key)) << key.toStdString();
            }
        }
        // A margin of 30 minutes, not just "later", so a difference from rounding alone could not
        // pass.
        EXPECT_GT(wallClock(hanafi.value("asr")), wallClock(standard.value("asr")).addSecs(30 * 60));
    }
}

// Ids 4 and 10: Isha is sunset plus 90 minutes, the same in Ramadan as any other month.
TEST_F(PrayerTimeCalculatorTest, FixedIshaIsNinetyMinutesAfterTheUnadjustedSunsetAlsoInRamadan)
{
    // Bare angles carry no minutes of adjustment, so this set's Maghrib is the sunset itself. Its
    // Isha is not used.
    const CalculationParameters plain = PrayerTimeCalculator::_angles(18.0, 18.0);
    for (const QDate date : {QDate(2025, 3, 15), QDate(2026, 2, 25), QDate(2025, 7, 1)}) {
        const bool ramadan = UmmAlQuraCalendar::fromGregorian(date).month == 9;
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString() + (ramadan ? " (Ramadan)" : ""));
        const Instant sunset = instantsOf(kMakkahLatitude, kMakkahLongitude, date, plain)[Prayer::Maghrib];
        for (int id : {4, 10}) {
            const PrayerInstants times =
                instantsOf(kMakkahLatitude, kMakkahLongitude, date, PrayerTimeCalculator::_getMethodFromId(id));
            // Measured on unrounded instants, so the 90 minutes must run from the true sunset and
            // not from a shifted or rounded Maghrib.
            EXPECT_EQ(times[Prayer::Isha] - sunset, duration<double>(90min)) << "id " << id;
            const PrayerDayMap day =
                PrayerTimeCalculator::calculatePrayerTimes({}, date, kMakkahLatitude, kMakkahLongitude, id);
            // The interval is a whole number of minutes, so both times round the same way and the
            // written texts stay exactly 90 minutes apart.
            EXPECT_EQ(wallClock(day.value("maghrib")).secsTo(wallClock(day.value("isha"))), 90 * 60) << "id " << id;
        }
    }
    // Makes sure at least one of the dates really falls in Ramadan; otherwise the loop could pass
    // without testing that month.
    EXPECT_EQ(UmmAlQuraCalendar::fromGregorian(QDate(2025, 3, 15)).month, 9);
}

// Id 13 (Diyanet) against its own angles without the method's minutes.
TEST_F(PrayerTimeCalculatorTest, DiyanetShiftsTheAstronomicalTimesByItsMinutes)
{
    const QDate date(2025, 8, 6);
    const PrayerInstants plain =
        instantsOf(41.0082, 28.9784, date, PrayerTimeCalculator::_angles(18.0, 17.0));
    const PrayerInstants diyanet = instantsOf(41.0082, 28.9784, date, PrayerTimeCalculator::_getMethodFromId(13));
    // Both sets use the same twilight angles, so what remains is the method's own minutes: sunrise
    // is seven minutes earlier and Maghrib seven later, while Fajr and Isha do not move.
    const std::pair<Prayer, minutes> shifts[] = {
        {Prayer::Fajr, 0min}, {Prayer::Sunrise, -7min}, {Prayer::Dhuhr, 5min},
        {Prayer::Asr, 4min},  {Prayer::Maghrib, 7min},  {Prayer::Isha, 0min},
    };
    for (const auto &[prayer, shift] : shifts)
        EXPECT_EQ(diyanet[prayer] - plain[prayer], duration<double>(shift)) << int(prayer);
}

// Rounding looks at the exact fraction in one step. 5:06:29.999 stays at 5:06, although rounding
// to seconds first would make it 5:06:30 and then 5:07. 23:59:30 goes to 24h, which is midnight of
// the next day, so the date can change too.
TEST(PrayerRoundingTest, HalfAMinuteAndMoreRoundsUp)
{
    const sys_days day = sys_days{2025y / March / 1};
    const struct
    {
        duration<double> at;
        seconds written;
    } cases[] = {
        {5h + 6min + 30s, 5h + 7min},
        {5h + 6min + 29s, 5h + 6min},
        {duration<double>(5h + 6min + 29s) + duration<double>(0.999), 5h + 6min},
        {5h + 6min + 0s, 5h + 6min},
        {23h + 59min + 30s, 24h},
    };
    for (const auto &c : cases)
        EXPECT_EQ(roundedToMinute(Instant{day} + c.at), sys_seconds{day} + c.written) << c.at.count();
}

// The day is written on the machine's clock, wherever the place is.
TEST_F(PrayerTimeCalculatorTest, TimesAreWrittenInTheMachinesZone)
{
    // Colombo is at UTC+5:30 all year. London is at UTC in January, giving 330 minutes, and at
    // UTC+1 in July, giving 270.
    const struct
    {
        QDate date;
        int colomboAhead; // minutes Colombo is ahead of London that day
    } cases[] = {{QDate(2025, 1, 15), 5 * 60 + 30}, {QDate(2025, 7, 1), 4 * 60 + 30}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        const PrayerDayMap inLondon =
            PrayerTimeCalculator::calculatePrayerTimes("London", c.date, kLondonLatitude, kLondonLongitude, 3);
        // Replaces the fixture's zone until the end of this loop pass, so the next pass computes
        // its London day in London time again.
        ScopedTimeZone colombo("Asia/Colombo");
        const PrayerDayMap inColombo =
            PrayerTimeCalculator::calculatePrayerTimes("London", c.date, kLondonLatitude, kLondonLongitude, 3);
        EXPECT_EQ(inColombo.value("date"), inLondon.value("date"));
        for (const QString &key : kTimeKeys) {
            // Both texts are parsed while Colombo's zone is set. It has no clock change on these
            // dates, so the result is the plain difference between the written times.
            EXPECT_EQ(wallClock(inLondon.value(key)).secsTo(wallClock(inColombo.value(key))), c.colomboAhead * 60)
                << key.toStdString();
        }
    }
}

TEST_F(PrayerTimeCalculatorTest, DayMapHasTheKeysInOrderAndTheCityOrLocal)
{
    const QDate date(2025, 3, 1);
    const PrayerDayMap local = PrayerTimeCalculator::calculatePrayerTimes({}, date, kMakkahLatitude, kMakkahLongitude, 4);
    // Compares the keys as a list, so their order is part of the contract and not only their
    // presence.
    EXPECT_EQ(local.keys(), QStringList({"date", "city", "fajr", "sunrise", "dhuhr", "asr", "maghrib", "isha", "hijri"}));
    EXPECT_EQ(local.value("date"), "2025-03-01");
    EXPECT_EQ(local.value("city"), "Local");
    EXPECT_EQ(PrayerTimeCalculator::calculatePrayerTimes("Makkah", date, kMakkahLatitude, kMakkahLongitude, 4)
                  .value("city"),
              "Makkah");
    EXPECT_EQ(PrayerTimeCalculator::calculatePrayerTimes(QString(""), date, kMakkahLatitude, kMakkahLongitude, 4)
                  .value("city"),
              "");
    // Only the calendar date of a date-time counts.
    EXPECT_EQ(PrayerTimeCalculator::calculatePrayerTimes({}, QDateTime(date, QTime(23, 59)), kMakkahLatitude,
                                                         kMakkahLongitude, 4),
              local);
    // The Hijri entry is a map nested inside a QVariant and must equal what getHijriDate returns
    // for the same date.
    EXPECT_EQ(local.value("hijri").value<OrderedVariantMap>(), PrayerTimeCalculator::getHijriDate(date));
    // A fixed width without seconds or offset. Since the year comes first, sorting these texts
    // also sorts them by time, which the polar tests below depend on.
    for (const QString &key : kTimeKeys)
        EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d$").match(local.value(key).toString()).hasMatch());
}

TEST(PrayerHijriTest, SubMapHasItsKeysInOrderWithEnglishNames)
{
    const OrderedVariantMap hijri = PrayerTimeCalculator::getHijriDate(QDate(2025, 3, 1));
    EXPECT_EQ(hijri.keys(), QStringList({"date", "format", "day", "weekday", "month", "year", "designation"}));
    // 1 March 2025 is 1 Ramadan 1446, and the numbers are written without leading zeros.
    EXPECT_EQ(hijri.value("date"), "1-9-1446");
    EXPECT_EQ(hijri.value("format"), "DD-MM-YYYY");
    EXPECT_EQ(hijri.value("day"), "1");
    EXPECT_EQ(hijri.value("year"), "1446");
    const auto weekday = hijri.value("weekday").value<OrderedVariantMap>();
    EXPECT_EQ(weekday.keys(), QStringList({"en", "ar"}));
    EXPECT_EQ(weekday.value("en"), "Saturday");
    // The "ar" entries repeat the English names; no Arabic text is expected here.
    EXPECT_EQ(weekday.value("ar"), "Saturday");
    const auto month = hijri.value("month").value<OrderedVariantMap>();
    EXPECT_EQ(month.keys(), QStringList({"number", "en", "ar"}));
    EXPECT_EQ(month.value("number"), 9);
    // The type has its own check because QVariant compares numbers of different integer types by
    // value. Day and year are texts, and only the month number is an int.
    EXPECT_EQ(month.value("number").typeId(), QMetaType::Int);
    EXPECT_EQ(month.value("en"), "Ramadan");
    EXPECT_EQ(month.value("ar"), "Ramadan");
    const auto designation = hijri.value("designation").value<OrderedVariantMap>();
    EXPECT_EQ(designation.keys(), QStringList({"abbreviated", "expanded"}));
    EXPECT_EQ(designation.value("abbreviated"), "AH");
    EXPECT_EQ(designation.value("expanded"), "Anno Hegirae");

    const QStringList names = {"Muharram",        "Safar",           "Rabi' Al-Awwal", "Rabi' Al-Thani",
                               "Jumada Al-Awwal", "Jumada Al-Thani", "Rajab",          "Sha'aban",
                               "Ramadan",         "Shawwal",         "Dhu Al-Qi'dah",  "Dhu Al-Hijjah"};
    for (int m = 1; m <= 12; ++m) {
        // Goes from the first of each Hijri month to the Gregorian date and back, so the sub-map
        // must give day 1, the same month number and the matching name for all twelve.
        const QDate first = UmmAlQuraCalendar::toGregorian({1447, m, 1});
        const auto sub = PrayerTimeCalculator::getHijriDate(first);
        EXPECT_EQ(sub.value("date"), QStringLiteral("1-%1-1447").arg(m));
        EXPECT_EQ(sub.value("month").value<OrderedVariantMap>().value("en"), names[m - 1]);
    }
}

TEST_F(PrayerTimeCalculatorTest, DatesOutsideTheUmmAlQuraTableKeepTheirTimesWithoutAHijriDate)
{
    struct Case {
        QDate date;
        bool inTable;
    };
    // The table runs from 14 March 1937 to 16 November 2077, both included. The cases sit on each
    // end and one day outside it, with one date far beyond.
    for (const Case c : {Case{QDate(1937, 3, 13), false}, Case{QDate(2077, 11, 17), false},
                         Case{QDate(2090, 6, 15), false}, Case{QDate(1937, 3, 14), true},
                         Case{QDate(2077, 11, 16), true}}) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        const PrayerDayMap day =
            PrayerTimeCalculator::calculatePrayerTimes({}, c.date, kMakkahLatitude, kMakkahLongitude, 4);
        EXPECT_TRUE(day.value("fajr").toString().startsWith(c.date.toString(Qt::ISODate)));
        EXPECT_EQ(day.contains("hijri"), c.inTable);
        if (!c.inTable) {
            // The direct call throws outside the table, while calculatePrayerTimes leaves the
            // "hijri" key out and still gives the times.
            EXPECT_THROW(PrayerTimeCalculator::getHijriDate(c.date), HijriRangeError);
        }
    }
}

// Only coordinates that are not numbers give no day, never a NaN text.
TEST_F(PrayerTimeCalculatorTest, CoordinatesThatAreNotNumbersFailCleanly)
{
    // A NaN latitude and an infinite longitude. The ids differ in how they set evening times: 4
    // uses a fixed Isha interval, 7 has its own Maghrib angle and 15 has seasonal twilight, so the
    // error must not depend on the method.
    const struct
    {
        double latitude, longitude;
    } cases[] = {{std::nan(""), 0.0}, {51.5, std::numeric_limits<double>::infinity()}};
    for (const auto &c : cases) {
        for (int id : {2, 4, 7, 15}) {
            EXPECT_THROW(PrayerTimeCalculator::calculatePrayerTimes({}, QDate(2025, 3, 1), c.latitude, c.longitude, id),
                         PrayerTimeError)
                << c.latitude << " " << c.longitude << " id " << id;
        }
    }
}

// Where the Sun does not rise or set, the day takes the times of the same
// meridian at the nearest latitude where it does all year, and says so; every
// other day is the place's own and says nothing.
TEST(PrayerTimesInThePolarNightAndMidnightSun, EveryDayOfAYearHasSixTimesInOrder)
{
    // One zone serves all three places. Times that cross midnight still sort correctly, because
    // each text begins with its date.
    ScopedTimeZone oslo("Europe/Oslo");
    const struct
    {
        const char *city;
        double latitude, longitude;
        int polarDays; // at least, in 2025
    } places[] = {
        {"Tromsø", 69.6496, 18.9570, 100},       // polar night late Nov to mid Jan, midnight sun late May to late Jul
        {"Longyearbyen", 78.2233, 15.6469, 220}, // polar night Oct to Feb, midnight sun Apr to Aug
        {"McMurdo Station", -77.85, 166.67, 200},
    };
    QStringList failures;
    for (const auto &place : places) {
        int polar = 0;
        for (QDate date(2025, 1, 1); date.year() == 2025; date = date.addDays(1)) {
            // An empty result means the Sun does not rise or set that day. It is asked once per
            // date, outside the method loop, so each polar day counts once.
            const bool sunRisesAndSets =
                computePrayerInstants({place.latitude, place.longitude}, civil(date),
                                      PrayerTimeCalculator::_getMethodFromId(2))
                    .has_value();
            polar += sunRisesAndSets ? 0 : 1;
            for (int method : {1, 2, 3, 4, 7, 8, 12, 13, 15}) {
                const PrayerDayMap day = PrayerTimeCalculator::calculatePrayerTimes(
                    QString::fromUtf8(place.city), date, place.latitude, place.longitude, method);
                QStringList times;
                for (const QString &key : kTimeKeys)
                    times << day.value(key).toString();
                const auto where = QStringLiteral("%1 %2 method %3: %4")
                                       .arg(QString::fromUtf8(place.city), date.toString(Qt::ISODate))
                                       .arg(method)
                                       .arg(times.join(' '));
                const bool allWritten = std::all_of(times.begin(), times.end(), [](const QString &time) {
                    return QDateTime::fromString(time, Qt::ISODate).isValid();
                });
                // Unreadable texts are caught as well as wrong order, because six empty texts
                // would also count as sorted.
                if (!allWritten || !std::is_sorted(times.begin(), times.end()))
                    failures << where;
                // Only the days the Sun does not rise or set name the rule.
                const bool named = day.value(kHighLatitudeRuleKey).toString() ==
                                   kNearestLatitudeRule;
                // The two flags must be opposites. Equal values mean either an ordinary day that
                // names the rule or a polar day that does not.
                if (named == sunRisesAndSets)
                    failures << where + (named ? " names the rule" : " does not name the rule");
            }
        }
        // Without a minimum number of polar days the sweep could pass while never meeting the case
        // it is for.
        EXPECT_GE(polar, place.polarDays) << place.city;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " bad days, first: "
                                    << failures.mid(0, 10).join('\n').toStdString();
}

TEST(PrayerTimesInThePolarNightAndMidnightSun, FollowTheNearestLatitudeOfTheSameMeridian)
{
    ScopedTimeZone oslo("Europe/Oslo");
    const QDate solstice(2025, 12, 21);
    const PrayerDayMap tromso = PrayerTimeCalculator::calculatePrayerTimes(QString("Tromsø"), solstice, 69.6496, 18.957, 3);
    // The same day, longitude and method at 65° north, where the Sun still rises at the solstice.
    // After the rule's name is added, the two maps must match in full, so the place keeps its own
    // city and date and borrows only the times.
    PrayerDayMap nearest = PrayerTimeCalculator::calculatePrayerTimes(QString("Tromsø"), solstice, 65.0, 18.957, 3);
    EXPECT_FALSE(nearest.contains(kHighLatitudeRuleKey));
    nearest.insert(kHighLatitudeRuleKey, kNearestLatitudeRule);
    EXPECT_EQ(tromso, nearest);
    // The rule comes after the keys every day has.
    EXPECT_EQ(tromso.keys().last(), kHighLatitudeRuleKey);
    // A short day in the polar night: the Sun is up from late morning to early afternoon.
    EXPECT_LT(tromso.value("sunrise").toString(), "2025-12-21T11:00");
    EXPECT_GT(tromso.value("maghrib").toString(), "2025-12-21T13:00");
}

// Where twilight lasts all night, Fajr and Isha fall on the middle of the night.
TEST_F(PrayerTimeCalculatorTest, UnreachedTwilightFallsOnTheMiddleOfTheNight)
{
    // At the June solstice the Sun at London gets only about 15° below the horizon (90 − 51.5 −
    // 23.4), which is not enough for this method's twilight.
    const QDate date(2025, 6, 21);
    const CalculationParameters karachi = PrayerTimeCalculator::_getMethodFromId(1);
    const PrayerInstants today = instantsOf(kLondonLatitude, kLondonLongitude, date, karachi);
    const PrayerInstants tomorrow = instantsOf(kLondonLatitude, kLondonLongitude, date.addDays(1), karachi);
    // The night runs from today's Maghrib to tomorrow's sunrise, so two days must be computed.
    const duration<double> night = tomorrow[Prayer::Sunrise] - today[Prayer::Maghrib];
    // Fajr counts half of the coming night back from this morning's sunrise; the length of the
    // night before is not used.
    EXPECT_EQ(today[Prayer::Fajr], today[Prayer::Sunrise] - night / 2.0);
    EXPECT_EQ(today[Prayer::Isha], today[Prayer::Maghrib] + night / 2.0);
}

// A day whose twilight never ends names the rule that gave its Fajr and Isha;
// a day whose Sun reaches the method's angles names none.
TEST(PrayerTimesWhereTwilightNeverEnds, NameTheRuleThatGaveFajrAndIsha)
{
    // A default QString means no rule is expected. The same method 15 names different rules at
    // London and Edinburgh on one date, so the latitude matters as well as the method. Ushuaia is
    // tested in December because that is its summer, and London's own December day reaches the
    // angles and names nothing.
    const struct {
        const char *place;
        double latitude;
        double longitude;
        QDate date;
        int method;
        QString rule;
    } cases[] = {
        {"London", 51.5074, -0.1278, QDate(2027, 6, 21), 3, kMiddleOfTheNightRule},
        {"Ushuaia", -54.8019, -68.3030, QDate(2027, 12, 18), 3, kMiddleOfTheNightRule},
        {"London", 51.5074, -0.1278, QDate(2027, 12, 21), 3, QString()},
        {"Cairo", 30.0444, 31.2357, QDate(2027, 6, 21), 3, QString()},
        // Umm al-Qura's Isha is an interval: only its Fajr angle goes unreached.
        {"London", 51.5074, -0.1278, QDate(2027, 6, 21), 4, kMiddleOfTheNightRule},
        {"London", 51.5074, -0.1278, QDate(2027, 6, 21), 15, kSeasonalTwilightRule},
        {"Edinburgh", 55.9533, -3.1883, QDate(2027, 6, 21), 15, kSeventhOfTheNightRule},
        {"Tromso", 69.6492, 18.9553, QDate(2027, 12, 15), 3, kNearestLatitudeRule},
    };
    for (const auto &c : cases) {
        const PrayerDayMap day =
            PrayerTimeCalculator::calculatePrayerTimes(QString(c.place), c.date, c.latitude, c.longitude, c.method);
        EXPECT_EQ(highLatitudeRule(day), c.rule) << c.place << " " << c.date.toString(Qt::ISODate).toStdString()
                                                 << " method " << c.method;
    }
}

// Tehran's Maghrib is the Sun 4.5° down, after sunset.
TEST_F(PrayerTimeCalculatorTest, TehranMaghribFollowsSunset)
{
    const QDate date(2025, 3, 1);
    // The same twilight angles without the method's Maghrib angle, so this Maghrib is plain
    // sunset.
    const PrayerInstants plain = instantsOf(35.6892, 51.3890, date, PrayerTimeCalculator::_angles(17.7, 14.0));
    const PrayerInstants tehran = instantsOf(35.6892, 51.3890, date, PrayerTimeCalculator::_getMethodFromId(7));
    // Sunset has the Sun about 0.83° down, leaving some 3.67° to go. At four minutes a degree,
    // divided by the cosine of the latitude, that takes about 18 minutes, so 15 is a safe lower
    // bound.
    EXPECT_GT(tehran[Prayer::Maghrib] - plain[Prayer::Maghrib], duration<double>(15min));
    EXPECT_LT(tehran[Prayer::Maghrib], tehran[Prayer::Isha]);
}

// At Rovaniemi on the winter solstice the noon Sun barely clears the horizon:
// the Asr shadow is reached within a minute of transit, before the method's
// one-minute Dhuhr adjustment, and must not be shown before Dhuhr.
TEST(PrayerTimesNearThePolarCircle, AsrIsNeverShownBeforeDhuhr)
{
    ScopedTimeZone helsinki("Europe/Helsinki");
    const PrayerDayMap day =
        PrayerTimeCalculator::calculatePrayerTimes(QString("Rovaniemi"), QDate(2025, 12, 21), 66.50, 25.73, 3);
    // The Sun crosses the meridian soon after 12:15 on this clock, and the one-minute adjustment
    // gives 12:16. Asr is held at that same minute, not moved past it.
    EXPECT_EQ(day.value("dhuhr").toString(), "2025-12-21T12:16");
    EXPECT_EQ(day.value("asr").toString(), "2025-12-21T12:16");
    EXPECT_LE(day.value("asr").toString(), day.value("maghrib").toString());
}

// Every day of a year between 60° and 68° north, by every method and both Asr
// schools, has its six times in order.
TEST(PrayerTimesNearThePolarCircle, EveryDayOfAYearIsInOrder)
{
    // Every id from 1 to 15 except 6, which has no entry of its own.
    const int methods[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    int checked = 0;
    QStringList failures;
    // Steps of 0.5 are exact in binary, so the loop ends on 68.0 itself and covers 17 latitudes.
    for (double latitude = 60.0; latitude <= 68.0; latitude += 0.5) {
        for (QDate date(2025, 1, 1); date.year() == 2025; date = date.addDays(1)) {
            for (int method : methods) {
                for (bool hanafi : {false, true}) {
                    // A fresh copy on each pass, so the Hanafi setting does not carry over to the
                    // next one.
                    CalculationParameters parameters = PrayerTimeCalculator::_getMethodFromId(method);
                    if (hanafi)
                        parameters.asrSchool = AsrSchool::Hanafi;
                    const auto instants = computePrayerInstants({latitude, 25.73}, civil(date), parameters);
                    if (!instants)
                        continue; // polar day or night: no times at all
                    ++checked;
                    // Works on the unrounded instants, where a fault of a few seconds still shows;
                    // rounding to minutes could hide it. Equal neighbours are accepted, as when
                    // Asr falls together with Dhuhr.
                    if (!std::is_sorted(instants->times.begin(), instants->times.end())) {
                        failures << QStringLiteral("%1° %2 method %3%4")
                                        .arg(latitude)
                                        .arg(date.toString(Qt::ISODate))
                                        .arg(method)
                                        .arg(hanafi ? " hanafi" : "");
                    }
                }
            }
        }
    }
    // There are 17 × 365 × 14 × 2 = 173,740 combinations. The bound allows for the skipped polar
    // days but fails if too many days come back without times.
    EXPECT_GT(checked, 150'000);
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " days out of order, first: "
                                    << failures.mid(0, 20).join('\n').toStdString();
}
