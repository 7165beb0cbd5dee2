/*
 * Creates, saves and restores the streak record. Both toJson and fromJson use the same five keys,
 * with dates as ISO-8601 texts. Reading accepts absent values and odd prayer flags, but throws
 * std::invalid_argument for a count, date or history it cannot read, so the caller gets a complete
 * record or none.
 */
#include "domain/models/prayer_streak.h"

#include <stdexcept>

#include "domain/models/daily_prayers.h"
#include "utils/iso_date_time.h"

namespace {

// Goes back 24 hours of elapsed time, not one calendar day: for a local time, the hour can shift
// across a daylight saving change.
QDateTime dayBefore(const Clock &clock) { return clock.now().addSecs(-24 * 3600); }

QDateTime parseOrThrow(const QVariant &value, const char *what)
{
    // The type is tested first, so a value that is not a text is rejected rather than converted to
    // one and parsed.
    const auto parsed = value.metaType().id() == QMetaType::QString ? iso_date_time::parse(value.toString())
                                                                    : std::nullopt;
    if (!parsed)
        throw std::invalid_argument(std::string("PrayerStreak: ") + what + " is not an ISO-8601 date-time");
    return *parsed;
}

int integerOrZero(const QVariant &value, const char *what)
{
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || value.metaType().id() == QMetaType::QString || value.metaType().id() == QMetaType::Bool)
        throw std::invalid_argument(std::string("PrayerStreak: ") + what + " is not a number");
    // Drops a fraction: 4.7 gives 4.
    return int(number);
}

// A flag of an old record: true only for true or the number 1.
bool flag(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toDouble() == 1.0;
    default:
        return false;
    }
}

} // namespace

// Counts every marked key of the map, names beyond the five included if the record holds them.
int PrayerStreak::completedToday() const { return daily_prayers::countMarked(todayPrayers); }

PrayerStreak PrayerStreak::empty(const Clock &clock)
{
    return PrayerStreak{0, 0, dayBefore(clock), daily_prayers::unmarked(), {}};
}

OrderedVariantMap PrayerStreak::toJson() const
{
    QVariantMap prayers;
    for (auto it = todayPrayers.cbegin(); it != todayPrayers.cend(); ++it)
        prayers.insert(it.key(), it.value());
    QVariantList history;
    for (const QDateTime &day : streakHistory)
        history.append(iso_date_time::write(day));
    return OrderedVariantMap{{QStringLiteral("currentStreak"), currentStreak},
                             {QStringLiteral("longestStreak"), longestStreak},
                             {QStringLiteral("lastPrayerDate"), iso_date_time::write(lastPrayerDate)},
                             {QStringLiteral("todayPrayers"), prayers},
                             {QStringLiteral("streakHistory"), history}};
}

PrayerStreak PrayerStreak::fromJson(const QVariantMap &json, const Clock &clock)
{
    PrayerStreak record;
    const QVariant prayers = json.value(QStringLiteral("todayPrayers"));
    // A value of another type is no error here: the map stays empty and the loop below leaves all
    // five prayers unmarked.
    if (prayers.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap map = prayers.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            record.todayPrayers.insert(it.key(), flag(it.value()));
    }
    // Fills in the names the stored map lacks and leaves the rest alone. Other names stay in the
    // map too, and an unmarked one among them keeps daily_prayers::isFullDay false.
    for (const QString &name : daily_prayers::names()) {
        if (!record.todayPrayers.contains(name))
            record.todayPrayers.insert(name, false);
    }

    record.currentStreak = integerOrZero(json.value(QStringLiteral("currentStreak")), "currentStreak");
    record.longestStreak = integerOrZero(json.value(QStringLiteral("longestStreak")), "longestStreak");

    const QVariant last = json.value(QStringLiteral("lastPrayerDate"));
    record.lastPrayerDate = (!last.isValid() || last.isNull()) ? dayBefore(clock) : parseOrThrow(last, "lastPrayerDate");

    const QVariant history = json.value(QStringLiteral("streakHistory"));
    if (history.isValid() && !history.isNull()) {
        // A string list is accepted as well, since toList turns it into a variant list.
        if (history.metaType().id() != QMetaType::QVariantList && history.metaType().id() != QMetaType::QStringList)
            throw std::invalid_argument("PrayerStreak: streakHistory is not a list");
        // Keeps the stored order and any duplicates; a single unreadable day rejects the whole
        // record.
        for (const QVariant &day : history.toList())
            record.streakHistory.append(parseOrThrow(day, "a streakHistory day"));
    }
    return record;
}
