/*
 * Keeps each city's day as one JSON text in the preferences and returns it whole or as parsed
 * date-times. readTimes builds on read, so both tell an absent day, which gives nothing, from a
 * damaged one, which throws. prune and clear find their entries by pattern among all keys of the
 * store; the city_date form made by key() must therefore keep matching these patterns, or old days
 * would stay behind.
 */
#include "data/repositories/prayer_day_cache.h"

#include <QRegularExpression>

#include <array>

#include "preferences/preferences.h"
#include "utils/app_formatters.h"
#include "domain/models/prayer_day_times.h"
#include "utils/ordered_json.h"

QString PrayerDayCache::key(const QString &city, QDate date)
{
    return city + QLatin1Char('_') + AppFormatters::date().format(date);
}

std::optional<PrayerDayMap> PrayerDayCache::read(const QString &key) const
{
    const std::optional<QString> text = m_preferences.getString(key);
    if (!text)
        return std::nullopt;
    std::optional<PrayerDayMap> day;
    // Unusable text shows up either as an exception or as an empty result; both end in the same
    // PrayerDayCacheError below.
    try {
        day = ordered_json::readObject(*text);
    } catch (const std::exception &) {
        day.reset(); // a text too large or too deep to decode is as damaged as a truncated one
    }
    if (!day)
        throw PrayerDayCacheError("the cached day under " + key.toStdString() + " is not a JSON map");
    return day;
}

std::optional<QMap<QString, QDateTime>> PrayerDayCache::readTimes(const QString &key) const
{
    static const std::array<QString, 6> dayKeys{QStringLiteral("fajr"),    QStringLiteral("sunrise"),
                                                QStringLiteral("dhuhr"),   QStringLiteral("asr"),
                                                QStringLiteral("maghrib"), QStringLiteral("isha")};
    const std::optional<PrayerDayMap> cached = read(key);
    if (!cached)
        return std::nullopt;
    QMap<QString, QDateTime> times;
    for (const QString &name : dayKeys) {
        if (!cached->contains(name))
            continue;
        const QVariant value = cached->value(name);
        // A value that is not text counts as unreadable. Spaces are removed first, inner ones too,
        // so "05 : 12" is parsed as "05:12".
        const std::optional<QDateTime> parsed =
            value.typeId() == QMetaType::QString
                ? prayer_day_times::fromValue(value.toString().trimmed().remove(QLatin1Char(' ')))
                : std::nullopt;
        if (!parsed)
            throw PrayerDayCacheError("the cached day under " + key.toStdString() + " has an unreadable " +
                                      name.toStdString() + " time");
        times.insert(name, *parsed);
    }
    return times;
}

bool PrayerDayCache::write(const QString &key, const PrayerDayMap &day)
{
    return m_preferences.setString(key, ordered_json::write(day));
}

void PrayerDayCache::prune(const QDateTime &cutOff)
{
    static const QRegularExpression datedKey(QStringLiteral("_(\\d{4}-\\d{2}-\\d{2})$"));
    for (const QString &key : m_preferences.keys()) {
        const QRegularExpressionMatch match = datedKey.match(key);
        if (!match.hasMatch())
            continue;
        const QDate date = QDate::fromString(match.captured(1), Qt::ISODate);
        // A day counts from its local midnight: a cut-off of 10 March 12:00 removes 10 March, one
        // of 10 March 00:00 keeps it. Impossible dates such as 2024-02-31 fit the pattern but are
        // left alone.
        if (!date.isValid() || QDateTime(date, QTime(0, 0)) >= cutOff)
            continue;
        const std::optional<QString> text = m_preferences.getString(key);
        // A plain text search, not a decode, so a damaged day that still holds the name is removed
        // as well.
        if (text && text->contains(QLatin1String("\"fajr\"")))
            m_preferences.remove(key);
    }
}

// The whole key must match, so clearing "York" leaves "New York" alone. Unlike prune, the key
// alone decides and the text is not read.
void PrayerDayCache::clear(const QString &city)
{
    // Escaped: a city such as "St. Louis" must not also clear "StXLouis".
    const QRegularExpression cityKey(QRegularExpression::anchoredPattern(QRegularExpression::escape(city)
                                                                         + QStringLiteral("_\\d{4}-\\d{2}-\\d{2}")));
    for (const QString &key : m_preferences.keys()) {
        if (cityKey.match(key).hasMatch())
            m_preferences.remove(key);
    }
}
