/*
 * Converts the reading record to and from ordered JSON maps and derives the day lookup, the streak
 * and the verse count from it. Reading runs from the record down to its position and days, and
 * each nested object passes through one helper that takes either map type. A value of the wrong
 * kind at any depth throws, so a half-read record is never returned, while numbers out of range
 * are clamped. The writers use the same key texts as the readers, so a renamed key must change on
 * both sides. The day lookup and the streak find a day only if its key has the form dayKey gives.
 */
#include "domain/models/quran/quran_reading_progress.h"

#include <QSet>

#include <algorithm>
#include <limits>

#include "domain/models/quran/quran_record_errors.h"
#include "utils/day_key.h"

namespace {

[[noreturn]] void wrongProgressKind(const QString &key, const char *expected)
{
    throw QuranRecordTypeError(key.toStdString() + " is not " + expected);
}

// A nested object as the JSON reader hands it over, or as a caller built it.
std::optional<OrderedVariantMap> object(const QVariant &value, const QString &key)
{
    // Absent and null are the same here: the caller gets no object and decides what that means, an
    // unset position or an empty day.
    if (quran_fields::isAbsent(value))
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<OrderedVariantMap>())
        return value.value<OrderedVariantMap>();
    // A plain map is copied entry by entry so that the readers deal with one type only.
    // QVariantMap iterates in key order, so the copy is sorted rather than in the order the
    // entries were written.
    if (value.metaType().id() == QMetaType::QVariantMap) {
        OrderedVariantMap map;
        const QVariantMap plain = value.toMap();
        for (auto it = plain.cbegin(); it != plain.cend(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
    wrongProgressKind(key, "an object");
}

// The limits are applied in 64 bits, before the narrowing to int. 4294967297 therefore becomes the
// upper limit; narrowed first, it would wrap to 1 and pass for a valid number.
int clamped(qint64 value, int low, int high) { return int(std::clamp<qint64>(value, low, high)); }

int requiredInteger(const OrderedVariantMap &json, const QString &key, int low, int high)
{
    const QVariant value = json.value(key);
    // Absence has to be caught before the read below, whose fallback of 0 would be clamped to the
    // lower limit: a position without a chapter would silently become chapter 1.
    if (quran_fields::isAbsent(value))
        wrongProgressKind(key, "an integer");
    return clamped(quran_fields::integer(value, key, 0), low, high);
}

bool progressFlag(const QVariant &value, const QString &key)
{
    if (quran_fields::isAbsent(value))
        return false;
    // No conversion is tried: a 1 or the text "true" throws, although QVariant could turn either
    // into a bool.
    if (value.metaType().id() != QMetaType::Bool)
        wrongProgressKind(key, "true or false");
    return value.toBool();
}

} // namespace

QuranReadingPosition QuranReadingPosition::fromJson(const OrderedVariantMap &json)
{
    QuranReadingPosition position;
    position.chapter = requiredInteger(json, QStringLiteral("chapter"), 1, 114);
    position.ayah = requiredInteger(json, QStringLiteral("ayah"), 1, 286);
    position.page = requiredInteger(json, QStringLiteral("page"), 1, 604);
    const std::optional<QString> name = quran_fields::optionalText(json, QStringLiteral("surahName"));
    if (!name)
        wrongProgressKind(QStringLiteral("surahName"), "a text");
    position.surahName = *name;
    return position;
}

OrderedVariantMap QuranReadingPosition::toJson() const
{
    return {{QStringLiteral("chapter"), chapter},
            {QStringLiteral("ayah"), ayah},
            {QStringLiteral("page"), page},
            {QStringLiteral("surahName"), surahName}};
}

QuranReadingDay QuranReadingDay::fromJson(const OrderedVariantMap &json)
{
    QuranReadingDay day;
    const QVariant ayahs = json.value(QStringLiteral("ayahs"));
    if (!quran_fields::isAbsent(ayahs)) {
        if (ayahs.metaType().id() != QMetaType::QVariantList)
            wrongProgressKind(QStringLiteral("ayahs"), "a list");
        const QVariantList list = ayahs.toList();
        // The set answers whether a key was seen, while the list keeps the order: "2:1", "2:2",
        // "2:1" is read as "2:1", "2:2".
        QSet<QString> seen;
        seen.reserve(list.size());
        day.ayahs.reserve(list.size());
        for (const QVariant &element : list) {
            if (element.metaType().id() != QMetaType::QString)
                wrongProgressKind(QStringLiteral("ayahs"), "a list of texts");
            QString key = element.toString();
            if (!seen.contains(key)) {
                seen.insert(key);
                day.ayahs.append(std::move(key));
            }
        }
    }
    // Negative seconds become 0, and anything beyond an int stops at its maximum instead of
    // wrapping.
    day.seconds = int(std::clamp<qint64>(quran_fields::integer(json, QStringLiteral("seconds"), 0), 0,
                                          std::numeric_limits<int>::max()));
    day.goalReached = progressFlag(json.value(QStringLiteral("goalReached")), QStringLiteral("goalReached"));
    return day;
}

OrderedVariantMap QuranReadingDay::toJson() const
{
    // The keys go out as a QVariantList because fromJson accepts no other list type; a QStringList
    // put in directly would be refused when the map is read back.
    return {{QStringLiteral("ayahs"), QVariant(QVariantList(ayahs.cbegin(), ayahs.cend()))},
            {QStringLiteral("seconds"), seconds},
            {QStringLiteral("goalReached"), goalReached}};
}

QuranReadingProgress QuranReadingProgress::fromJson(const OrderedVariantMap &json)
{
    QuranReadingProgress progress;
    // An absent goal gives 10, a stored 0 gives 1 and a stored 250 gives 100.
    progress.dailyGoal =
        clamped(quran_fields::integer(json, QStringLiteral("dailyGoal"), kDefaultGoal), kMinGoal, kMaxGoal);
    if (const auto position = object(json.value(QStringLiteral("position")), QStringLiteral("position")))
        progress.position = QuranReadingPosition::fromJson(*position);
    if (const auto days = object(json.value(QStringLiteral("days")), QStringLiteral("days"))) {
        for (const auto &[key, value] : *days) {
            // The day's key doubles as the name in the error, so a failure tells which day is
            // malformed. A day stored as null stays in the record as an empty day.
            const std::optional<OrderedVariantMap> day = object(value, key);
            progress.days.insert(key, day ? QuranReadingDay::fromJson(*day) : QuranReadingDay());
        }
    }
    return progress;
}

OrderedVariantMap QuranReadingProgress::toJson() const
{
    OrderedVariantMap dayMap;
    // QMap iterates in ascending key order, so equal records write their days in the same order.
    for (auto it = days.cbegin(); it != days.cend(); ++it)
        dayMap.insert(it.key(), QVariant::fromValue(it.value().toJson()));
    // An unset position is written as an explicit null, which the reader treats like a missing
    // key, so the record survives the round trip.
    return {{QStringLiteral("dailyGoal"), dailyGoal},
            {QStringLiteral("position"), position ? QVariant::fromValue(position->toJson()) : QVariant::fromValue(nullptr)},
            {QStringLiteral("days"), QVariant::fromValue(dayMap)}};
}

QuranReadingDay QuranReadingProgress::day(const QDateTime &moment) const
{
    return days.value(dayKey(moment.toLocalTime().date()));
}

int QuranReadingProgress::streak(const QDateTime &moment) const
{
    // A day without a record counts the same as a day whose goal was missed, so a gap ends the
    // streak.
    const auto reached = [this](QDate date) {
        const auto found = days.constFind(dayKey(date));
        return found != days.cend() && found->goalReached;
    };
    // Calendar steps, not 24-hour ones: a day of 23 or 25 hours is still one day.
    QDate date = moment.toLocalTime().date();
    // Only the moment's own day is forgiven, and only once. With the goal reached on the three
    // days before and today still open the result is 3; once today is reached it is 4; with
    // yesterday missed as well it is 0.
    if (!reached(date))
        date = date.addDays(-1);
    int count = 0;
    while (reached(date)) {
        ++count;
        date = date.addDays(-1);
    }
    return count;
}

int QuranReadingProgress::distinctAyahs() const
{
    // Keys are compared as texts: "2:255" read on two days and "2:256" on one give 2.
    QSet<QString> all;
    for (const QuranReadingDay &d : days)
        for (const QString &key : d.ayahs)
            all.insert(key);
    return int(all.size());
}
