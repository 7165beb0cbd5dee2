// The calculator against reference times from an independent implementation
// of the same published methods (12 cities × 112 dates × 14 method ids × both
// Asr schools). Every instant must lie within 2 s of the reference's unrounded
// instant and every written minute must equal the reference's; days the
// reference marks "invalid" (no sunrise or sunset) must fail cleanly.
//
// The reference stops the Asr shadow moment after Meeus's single correction
// step. That leaves its Asr up to a quarter of a minute from the moment the
// Sun reaches the Asr altitude at ordinary latitudes, and breaks down where the
// noon Sun stands near the horizon, up to putting Asr before Dhuhr or after
// Maghrib. So: a reference row whose times go backwards is wrong in the
// reference, and only the order of our times is checked; on every other row the
// reference's Asr is reproduced here by the single step and must agree like the
// other five times, while our own Asr, solved to convergence, must be the real
// moment of the Asr altitude (or held at Dhuhr or Maghrib where that moment
// falls outside them).
//
// MIQVERA_PRAYER_VECTORS and MIQVERA_PRAYER_VECTORS_SECONDS name other files in
// the same columns (gzip or plain CSV) to check with the same rules.

#include "checkout_path.h"
#include "domain/models/high_latitude_rule.h"
#include "data/services/astronomy/prayer_instants.h"
#include "data/services/astronomy/solar_altitude.h"
#include "data/services/astronomy/solar_coordinates.h"
#include "data/services/astronomy/solar_time.h"
#include "data/services/astronomy/prayer_time_calculator.h"
#include "utils/app_formatters.h"
#include "scoped_time_zone.h"

#include <QByteArrayList>
#include <QHash>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>

namespace {

using namespace std::chrono;

constexpr double kToleranceSeconds = 2.0;
constexpr std::array<const char *, kPrayerCount> kTimeColumns = {"fajr", "sunrise", "dhuhr", "asr", "maghrib", "isha"};

struct VectorRow
{
    QByteArray key; // city, lat, lon, tz, date, method, hanafi as written
    QByteArray city;
    double latitude = 0;
    double longitude = 0;
    QByteArray zone;
    QDate date;
    int method = 0;
    bool hanafi = false;
    std::array<QByteArray, kPrayerCount> times;
};

QString pathFromEnvironment(const char *variable, const char *fallback)
{
    const QByteArray value = qgetenv(variable);
    return value.isEmpty() ? checkoutPath(fallback) : QString::fromLocal8Bit(value);
}

// Reads a gzip or plain CSV file into rows; zlib passes plain files through.
std::vector<VectorRow> readVectors(const QString &path, QString *error)
{
    gzFile file = gzopen(path.toLocal8Bit().constData(), "rb");
    if (!file) {
        *error = "cannot open " + path;
        return {};
    }
    std::vector<VectorRow> rows;
    QHash<QByteArray, int> column;
    char buffer[1024];
    int lineNumber = 0;
    while (gzgets(file, buffer, sizeof buffer)) {
        ++lineNumber;
        const QByteArray line = QByteArray(buffer).trimmed();
        if (line.isEmpty())
            continue;
        const QByteArrayList fields = line.split(',');
        if (column.isEmpty()) {
            for (int i = 0; i < fields.size(); ++i)
                column.insert(fields[i], i);
            for (const char *name : {"city", "lat", "lon", "tz", "date", "method", "hanafi", "fajr", "sunrise",
                                     "dhuhr", "asr", "maghrib", "isha"}) {
                if (!column.contains(name)) {
                    *error = QStringLiteral("%1: no column %2").arg(path, name);
                    gzclose(file);
                    return {};
                }
            }
            continue;
        }
        if (fields.size() != column.size()) {
            *error = QStringLiteral("%1:%2: %3 fields").arg(path).arg(lineNumber).arg(fields.size());
            gzclose(file);
            return {};
        }
        VectorRow row;
        row.city = fields[column["city"]];
        row.latitude = fields[column["lat"]].toDouble();
        row.longitude = fields[column["lon"]].toDouble();
        row.zone = fields[column["tz"]];
        row.date = QDate::fromString(QString::fromLatin1(fields[column["date"]]), Qt::ISODate);
        row.method = fields[column["method"]].toInt();
        row.hanafi = fields[column["hanafi"]] == "1";
        for (int i = 0; i < kPrayerCount; ++i)
            row.times[std::size_t(i)] = fields[column[kTimeColumns[std::size_t(i)]]];
        row.key = row.city + ',' + fields[column["lat"]] + ',' + fields[column["lon"]] + ',' + row.zone + ','
                  + fields[column["date"]] + ',' + fields[column["method"]] + ',' + fields[column["hanafi"]];
        rows.push_back(std::move(row));
    }
    gzclose(file);
    return rows;
}

// Wall-clock "yyyy-MM-ddTHH:mm:ss" as seconds of a zone-less local time line,
// so that comparing against it needs no guess at DST-ambiguous hours.
std::optional<double> wallClockSeconds(const QByteArray &text)
{
    const QDateTime parsed = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    const qint64 day = parsed.date().toJulianDay() - 2440588;
    return double(day) * 86400.0 + parsed.time().msecsSinceStartOfDay() / 1000.0;
}

double wallClockSeconds(Instant instant, const QTimeZone &zone)
{
    const double utc = instant.time_since_epoch().count();
    return utc + zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(qint64(std::floor(utc)), Qt::UTC));
}

constexpr double kMomentMarginSeconds = 2.0;

// The Sun's altitude at which the Asr shadow is reached, with the declination
// of the day at 0h UT as the published calculators take it.
Angle asrAltitude(const VectorRow &row, sys_days date)
{
    const double declination = astronomy::SolarCoordinates::at(astronomy::julianDay(date)).declination.degrees();
    const double shadow = row.hanafi ? 2.0 : 1.0;
    return arctan(1.0 / (shadow + tan(Angle::fromDegrees(std::abs(row.latitude - declination)))));
}

// The reference's Asr: one correction from the estimate of Meeus eq. 15.1,
// taken to the whole second, the method's minutes added.
std::optional<Instant> singleStepAsr(const VectorRow &row, sys_days date, const CalculationParameters &parameters)
{
    const astronomy::SolarTime solar(date, {row.latitude, row.longitude});
    const std::optional<double> hours = solar.hourAngle(asrAltitude(row, date), true);
    if (!hours)
        return std::nullopt;
    return Instant{date} + duration<double>{std::floor(*hours * 3600.0) + parameters.methodAdjustments.asr * 60.0};
}

double altitudeAt(Instant instant, const VectorRow &row)
{
    const auto ms = qint64(std::llround(instant.time_since_epoch().count() * 1000.0));
    return solarAltitudeDegrees(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC), row.latitude, row.longitude);
}

// Written "yyyy-MM-ddTHH:mm" times compare as text.
template <typename Times>
bool inOrder(const Times &times)
{
    return std::is_sorted(times.begin(), times.end());
}

QString describeVector(const VectorRow &row)
{
    return QStringLiteral("%1 %2 method %3%4").arg(QString::fromUtf8(row.city), row.date.toString(Qt::ISODate))
        .arg(row.method)
        .arg(row.hanafi ? " hanafi" : "");
}

} // namespace

TEST(PrayerVectors, AgreeWithTheReferenceToTheMinuteAndWithinTwoSeconds)
{
    const QString minutesPath = pathFromEnvironment("MIQVERA_PRAYER_VECTORS", MIQVERA_DEFAULT_PRAYER_VECTORS);
    const QString secondsPath =
        pathFromEnvironment("MIQVERA_PRAYER_VECTORS_SECONDS", MIQVERA_DEFAULT_PRAYER_VECTORS_SECONDS);
    QString error;
    const std::vector<VectorRow> minuteRows = readVectors(minutesPath, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const std::vector<VectorRow> secondRows = readVectors(secondsPath, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_FALSE(minuteRows.empty()) << minutesPath.toStdString() << " holds no rows";

    QHash<QByteArray, const VectorRow *> secondsByKey;
    for (const VectorRow &row : secondRows)
        secondsByKey.insert(row.key, &row);

    ScopedTimeZone processZone("UTC");
    QByteArray currentZone;
    QTimeZone zone;
    QStringList failures;
    int fullDays = 0, polarDays = 0, exactRows = 0, instantsCompared = 0, backwardsRows = 0;
    int asrMinutesMoved = 0, asrHeld = 0;
    double largestDifference = 0.0, largestAsrMove = 0.0;

    for (const VectorRow &row : minuteRows) {
        if (row.zone != currentZone) {
            currentZone = row.zone;
            processZone.set(row.zone);
            zone = QTimeZone(row.zone);
        }
        const bool referenceHasDay = std::none_of(row.times.begin(), row.times.end(),
                                                  [](const QByteArray &t) { return t == "invalid"; });
        CalculationParameters parameters = PrayerTimeCalculator::_getMethodFromId(row.method);
        if (row.hanafi)
            parameters.asrSchool = AsrSchool::Hanafi;
        int y = 0, m = 0, d = 0;
        row.date.getDate(&y, &m, &d);
        const auto instants = computePrayerInstants({row.latitude, row.longitude},
                                                    year{y} / month{unsigned(m)} / day{unsigned(d)}, parameters);

        if (!referenceHasDay) {
            ++polarDays;
            // The place has no day of its own; the high-latitude rule gives one.
            const PrayerDayMap ruled = PrayerTimeCalculator::calculatePrayerTimes(
                QString::fromUtf8(row.city), row.date, row.latitude, row.longitude, row.method, row.hanafi);
            if (instants)
                failures << describeVector(row) + ": the reference has no sunrise or sunset, but the place has a day";
            else if (!followsNearestLatitude(ruled))
                failures << describeVector(row) + ": a polar day does not follow the nearest latitude";
            else
                ++exactRows;
            continue;
        }

        ++fullDays;
        if (!instants) {
            failures << describeVector(row) + ": no day computed";
            continue;
        }
        bool exact = true;
        const PrayerDayMap day = PrayerTimeCalculator::calculatePrayerTimes(
            QString::fromUtf8(row.city), row.date, row.latitude, row.longitude, row.method, row.hanafi);
        if (!inOrder(row.times)) {
            ++backwardsRows;
            std::array<QString, kPrayerCount> written;
            for (Prayer prayer : kPrayers)
                written[std::size_t(prayer)] = day.value(QString::fromLatin1(kTimeColumns[std::size_t(prayer)])).toString();
            if (!inOrder(written))
                failures << describeVector(row) + ": times out of order: " + QStringList(written.begin(), written.end()).join(' ');
            continue;
        }
        const VectorRow *unrounded = secondsByKey.value(row.key);
        if (!unrounded) {
            failures << describeVector(row) + ": missing from " + secondsPath;
            exact = false;
        }
        const sys_days date{year{y} / month{unsigned(m)} / std::chrono::day{unsigned(d)}};
        const std::optional<Instant> referenceAsr = singleStepAsr(row, date, parameters);
        if (!referenceAsr) {
            failures << describeVector(row) + ": no single-step Asr";
            continue;
        }
        for (Prayer prayer : kPrayers) {
            const auto i = std::size_t(prayer);
            const Instant ours = prayer == Prayer::Asr ? *referenceAsr : (*instants)[prayer];
            const QString written = prayer == Prayer::Asr
                ? AppFormatters::isoDateTime().format(
                      QDateTime::fromSecsSinceEpoch(roundedToMinute(ours).time_since_epoch().count(), zone))
                : day.value(QString::fromLatin1(kTimeColumns[i])).toString();
            if (written.toLatin1() != row.times[i]) {
                exact = false;
                failures << QStringLiteral("%1 %2: wrote %3, reference %4 (unrounded %5)")
                                .arg(describeVector(row), kTimeColumns[i], written, QString::fromLatin1(row.times[i]),
                                     unrounded ? QString::fromLatin1(unrounded->times[i]) : QStringLiteral("?"));
            }
            if (!unrounded)
                continue;
            const std::optional<double> reference = wallClockSeconds(unrounded->times[i]);
            if (!reference) {
                failures << describeVector(row) + ": unreadable unrounded time " + QString::fromLatin1(unrounded->times[i]);
                continue;
            }
            const double difference = wallClockSeconds(ours, zone) - *reference;
            ++instantsCompared;
            largestDifference = std::max(largestDifference, std::abs(difference));
            if (std::abs(difference) > kToleranceSeconds) {
                exact = false;
                failures << QStringLiteral("%1 %2: %3 s from the unrounded reference %4")
                                .arg(describeVector(row), kTimeColumns[i])
                                .arg(difference, 0, 'f', 2)
                                .arg(QString::fromLatin1(unrounded->times[i]));
            }
        }

        // Our Asr: the moment the Sun sinks through the Asr altitude, unless
        // held at Dhuhr or Maghrib.
        const Instant asr = (*instants)[Prayer::Asr];
        if (asr == (*instants)[Prayer::Dhuhr] || asr == (*instants)[Prayer::Maghrib]) {
            ++asrHeld;
        } else {
            const Instant moment = asr - duration<double>{parameters.methodAdjustments.asr * 60.0};
            const double target = asrAltitude(row, date).degrees();
            const duration<double> margin{kMomentMarginSeconds};
            if ((altitudeAt(moment - margin, row) - target) * (altitudeAt(moment + margin, row) - target) > 0.0) {
                exact = false;
                failures << describeVector(row) + ": the Sun is not at the Asr altitude at our Asr";
            }
        }
        if (day.value(QStringLiteral("asr")).toString().toLatin1() != row.times[std::size_t(Prayer::Asr)])
            ++asrMinutesMoved;
        largestAsrMove = std::max(largestAsrMove, std::abs(wallClockSeconds(asr, zone) - wallClockSeconds(*referenceAsr, zone)));
        if (exact)
            ++exactRows;
    }

    std::cout << "Checked " << minuteRows.size() << " reference rows from " << minutesPath.toStdString() << ": "
              << fullDays << " full days, " << polarDays << " days without sunrise or sunset; " << exactRows
              << " rows agree exactly; " << backwardsRows
              << " rows whose reference times go backwards were checked for order only; our Asr, solved to "
                 "convergence, moves "
              << asrMinutesMoved << " written Asr minutes off the reference's single-step value (largest move "
              << largestAsrMove << " s) and is held at Dhuhr or Maghrib on " << asrHeld << " rows; " << instantsCompared << " instants compared, largest difference "
              << largestDifference << " s." << std::endl;
    EXPECT_EQ(failures.size(), 0) << failures.mid(0, 40).join('\n').toStdString();
}
