/*
 * Reads and writes two kinds of tracking records in a tagged layout: a byte with the field count,
 * then for each field a byte index and a value. Reading first gathers the fields into a hash, so
 * their stored order does not matter, and then checks types as the record is filled. Absent fields
 * take a fallback or stay unset, except the last prayer date, whose absence throws. An index must
 * mean the same field in readRecord and writeRecord.
 */
#include "domain/models/tracking_adapters.h"

#include <QHash>

namespace {

using TrackingFields = QHash<int, QVariant>;

TrackingFields readTrackingFields(BoxReader &reader, int known)
{
    TrackingFields fields;
    const int count = reader.readByte();
    for (int i = 0; i < count; ++i) {
        const int index = reader.readByte();
        // Read even for an index that will be dropped, because reading the value is what moves on
        // to the next pair. With known = 5, indexes 0 to 4 are kept; a repeated index keeps its
        // last value.
        QVariant value = reader.readValue();
        if (index < known)
            fields.insert(index, std::move(value));
    }
    return fields;
}

[[noreturn]] void wrongTrackingKind(int index, const char *record)
{
    throw BoxStoreError(std::string("type error: field ") + std::to_string(index) + " of " + record
                        + " is of the wrong kind");
}

bool present(const TrackingFields &f, int index)
{
    // An index not in the hash gives an invalid QVariant, so missing and null fields look alike to
    // the callers.
    const QVariant value = f.value(index);
    return value.isValid() && !value.isNull();
}

template <typename T>
T typed(const TrackingFields &f, int index, T fallback, const char *record)
{
    if (!present(f, index))
        return fallback;
    const QVariant value = f.value(index);
    // The type must be exactly T; nothing is converted, so a number stored as text throws.
    if (value.metaType() != QMetaType::fromType<T>())
        wrongTrackingKind(index, record);
    return value.value<T>();
}

int integer(const TrackingFields &f, int index, int fallback, const char *record)
{
    return int(typed<qint64>(f, index, fallback, record));
}

void writeTrackingField(BoxWriter &writer, int index, const QVariant &value)
{
    writer.writeByte(quint8(index));
    writer.writeValue(value);
}

} // namespace

PrayerStreak PrayerStreakAdapter::readRecord(BoxReader &reader) const
{
    const char *record = "PrayerStreak";
    const TrackingFields f = readTrackingFields(reader, 5);
    // Tested first, so the empty fallback given for this field below is never used.
    if (!present(f, 2))
        throw BoxStoreError("PrayerStreak: the required field 2 (lastPrayerDate) is missing");

    PrayerStreak streak;
    streak.currentStreak = integer(f, 0, 0, record);
    streak.longestStreak = integer(f, 1, 0, record);
    streak.lastPrayerDate = typed<QDateTime>(f, 2, {}, record);
    const QVariantMap prayers = typed<QVariantMap>(f, 3, {}, record);
    for (auto it = prayers.cbegin(); it != prayers.cend(); ++it) {
        // The check in typed covers the map as a whole, not its values, so each value is checked
        // here; the history list below needs the same.
        if (it.value().metaType().id() != QMetaType::Bool)
            wrongTrackingKind(3, record);
        streak.todayPrayers.insert(it.key(), it.value().toBool());
    }
    for (const QVariant &day : typed<QVariantList>(f, 4, {}, record)) {
        if (day.metaType().id() != QMetaType::QDateTime)
            wrongTrackingKind(4, record);
        streak.streakHistory.append(day.toDateTime());
    }
    return streak;
}

void PrayerStreakAdapter::writeRecord(BoxWriter &writer, const PrayerStreak &record) const
{
    QVariantMap prayers;
    for (auto it = record.todayPrayers.cbegin(); it != record.todayPrayers.cend(); ++it)
        prayers.insert(it.key(), it.value());
    QVariantList history;
    for (const QDateTime &day : record.streakHistory)
        history.append(day);

    // Must equal the number of fields written below, since the reader takes exactly that many
    // pairs.
    writer.writeByte(5);
    writeTrackingField(writer, 0, record.currentStreak);
    writeTrackingField(writer, 1, record.longestStreak);
    writeTrackingField(writer, 2, record.lastPrayerDate);
    writeTrackingField(writer, 3, prayers);
    writeTrackingField(writer, 4, history);
}

Achievement AchievementAdapter::readRecord(BoxReader &reader) const
{
    const char *record = "Achievement";
    const TrackingFields f = readTrackingFields(reader, 10);
    // Provides the fallbacks from the type's own defaults, so they are not repeated as literals
    // here.
    const Achievement defaults;
    Achievement a;
    a.id = typed<QString>(f, 0, QString(), record);
    a.title = typed<QString>(f, 1, QString(), record);
    a.description = typed<QString>(f, 2, QString(), record);
    a.icon = typed<IconData>(f, 3, defaults.icon, record);
    a.color = typed<QColor>(f, 4, defaults.color, record);
    a.target = integer(f, 5, defaults.target, record);
    a.current = integer(f, 6, defaults.current, record);
    a.isUnlocked = typed<bool>(f, 7, defaults.isUnlocked, record);
    // Without this test an absent date would be stored as an invalid QDateTime instead of leaving
    // unlockedDate as it was created.
    if (present(f, 8))
        a.unlockedDate = typed<QDateTime>(f, 8, {}, record);
    a.category = typed<QString>(f, 9, defaults.category, record);
    return a;
}

void AchievementAdapter::writeRecord(BoxWriter &writer, const Achievement &record) const
{
    writer.writeByte(10);
    writeTrackingField(writer, 0, record.id);
    writeTrackingField(writer, 1, record.title);
    writeTrackingField(writer, 2, record.description);
    writeTrackingField(writer, 3, QVariant::fromValue(record.icon));
    writeTrackingField(writer, 4, record.color);
    writeTrackingField(writer, 5, record.target);
    writeTrackingField(writer, 6, record.current);
    writeTrackingField(writer, 7, record.isUnlocked);
    // An unset date still takes its slot, as an invalid QVariant, so the count of ten holds;
    // present() treats such a value as absent.
    writeTrackingField(writer, 8, record.unlockedDate ? QVariant(*record.unlockedDate) : QVariant());
    writeTrackingField(writer, 9, record.category);
}
