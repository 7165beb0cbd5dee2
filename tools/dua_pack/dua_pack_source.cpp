/*
 * Turns the JSON collections into numbered rows, copies chosen rows once more under each feeling,
 * and hands both sets to a DuaPackWriter. readDuaPackSource does the parsing and numbering,
 * feelingCollections resolves the feeling table's ids against those rows, and buildDuaPack runs
 * the two before it constructs the writer, so bad source data throws while the previous pack still
 * stands. The ids tie the stages together: the table knows a du'a only by its collection and
 * position. Failed checks here go through fail, which throws.
 */
#include "dua_pack_source.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QHash>
#include <QSet>

#include <stdexcept>

namespace {

// The slug is the file name without ".en.json"; the name, with its number put in front, becomes
// the category. An entry's place in the array below is that number, so moving one changes the ids
// of its du'a.
struct CollectionFile {
    const char *name;
    const char *slug;
};

// The pack's numbering of the collections; the source lists them in another order.
constexpr CollectionFile kCollections[] = {
    {"Morning Dhikr", "morning-dhikr"},
    {"Evening Dhikr", "evening-dhikr"},
    {"Dhikr After Salah", "dhikr-after-salah"},
    {"Daily Dua", "daily-dua"},
    {"Selected Dua", "selected-dua"},
};

// Each file is read into memory whole, so its size is bounded first.
constexpr qint64 kMaxSourceBytes = 16 * 1024 * 1024;
constexpr int kMaxPerCollection = 999; // ids keep three digits per collection
// A feeling's copy of a du'a: 1,000,000 + 10,000 × feeling + the du'a's id
// (below 10,000 with at most nine collections).
constexpr qint64 kFeelingIdBase = 1'000'000;
// The widest step an own id needs: the five collections reach at most 5999, so the copies of two
// feelings cannot meet.
constexpr qint64 kFeelingIdStep = 10'000;
// Keeps feelings behind the collections: those take positions 1 to 5, the first feeling 101.
constexpr int kFeelingPositionBase = 100;

// Being noreturn, it lets callers go on after a check as if the value were good. The first
// argument is whatever the message should name: a path, or a feeling in feelingCollections.
[[noreturn]] void fail(const QString &file, const QString &why)
{
    throw std::runtime_error((file + QLatin1String(": ") + why).toStdString());
}

// A missing key and a JSON null both give nullopt, which the writer stores as NULL. An empty text
// counts as present and is kept.
std::optional<QString> textField(const QJsonObject &entry, const char *key, const QString &file)
{
    const QJsonValue value = entry.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        fail(file, QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    return value.toString();
}

QJsonArray readArray(const QString &file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        fail(file, QStringLiteral("cannot be read"));
    if (input.size() > kMaxSourceBytes)
        fail(file, QStringLiteral("is too large"));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(input.readAll(), &error);
    // A file holding a single JSON object parses without error, hence the separate test for a
    // list.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        fail(file, QStringLiteral("is not a JSON list"));
    return document.array();
}

} // namespace

QList<DuaPackCollection> readDuaPackSource(const QString &dataFolder)
{
    QList<DuaPackCollection> collections;
    int number = 0;
    for (const CollectionFile &source : kCollections) {
        ++number;
        const QString file = dataFolder + QLatin1Char('/') + QLatin1String(source.slug) + QLatin1String(".en.json");
        const QJsonArray entries = readArray(file);
        // Position 1001 of collection 1 would get id 2001, which belongs to the first du'a of
        // collection 2.
        if (entries.size() > kMaxPerCollection)
            fail(file, QStringLiteral("holds too many entries"));
        DuaPackCollection collection{QStringLiteral("%1. %2").arg(number).arg(QLatin1String(source.name)), number, {}};
        int position = 0;
        for (const QJsonValue &value : entries) {
            if (!value.isObject())
                fail(file, QStringLiteral("holds an entry that is not an object"));
            const QJsonObject entry = value.toObject();
            ++position;
            DuaPackRow row;
            // The 31st entry of collection 4 becomes 4031, the id the feeling table uses.
            // Inserting an entry anywhere but at the end of a file shifts the ids after it.
            row.id = 1000LL * number + position;
            row.category = collection.name;
            row.position = position;
            row.title = textField(entry, "title", file);
            row.arabic = textField(entry, "arabic", file);
            row.transliteration = textField(entry, "latin", file);
            row.translation = textField(entry, "translation", file);
            row.reference = textField(entry, "source", file);
            row.virtue = textField(entry, "fawaid", file);
            // "benefits" stands in only when "fawaid" is absent or null; an empty "fawaid" still
            // wins.
            if (!row.virtue)
                row.virtue = textField(entry, "benefits", file);
            row.explanation = textField(entry, "notes", file);
            collection.rows.append(std::move(row));
        }
        collections.append(std::move(collection));
    }
    return collections;
}

QList<DuaPackCollection> feelingCollections(const QList<DuaPackCollection> &collections,
                                            const QList<FeelingDuas> &table)
{
    // The pointers lead into the caller's rows, which stay unchanged and alive for the whole call.
    QHash<qint64, const DuaPackRow *> byId;
    for (const DuaPackCollection &collection : collections) {
        for (const DuaPackRow &row : collection.rows)
            byId.insert(row.id, &row);
    }
    // A text that is absent and one of blanks alone both count as lacking.
    const auto complete = [](const std::optional<QString> &text) { return text && !text->trimmed().isEmpty(); };

    QList<DuaPackCollection> feelings;
    QSet<QString> seen;
    int number = 0;
    for (const FeelingDuas &entry : table) {
        // The number comes from the place in the table and goes into the copies' ids, so a feeling
        // inserted in the middle renumbers the ones behind it.
        ++number;
        const QString where = QStringLiteral("feeling \"%1\"").arg(entry.feeling);
        if (entry.feeling.trimmed() != entry.feeling || entry.feeling.isEmpty() || seen.contains(entry.feeling))
            fail(where, QStringLiteral("is empty, padded or named twice"));
        seen.insert(entry.feeling);
        if (entry.duaIds.isEmpty())
            fail(where, QStringLiteral("names no du'a"));
        DuaPackCollection feeling{QStringLiteral("Feeling ") + entry.feeling, number, {}};
        // Starts afresh for each feeling: a du'a may serve several feelings, but only once in
        // each.
        QSet<qint64> named;
        for (const qint64 id : entry.duaIds) {
            // value() gives a null pointer for an unknown id.
            const DuaPackRow *source = byId.value(id);
            if (!source)
                fail(where, QStringLiteral("names du'a %1, which no collection holds").arg(id));
            if (named.contains(id))
                fail(where, QStringLiteral("names du'a %1 twice").arg(id));
            named.insert(id);
            if (!complete(source->title) || !complete(source->arabic) || !complete(source->translation))
                fail(where, QStringLiteral("names du'a %1, which lacks a title, Arabic or translation").arg(id));
            // Copies the whole row, then replaces only id, category and position; the texts carry
            // over as they are.
            DuaPackRow row = *source;
            // For "Sad", number 1, du'a 4031 becomes 1,014,031.
            row.id = kFeelingIdBase + kFeelingIdStep * number + id;
            row.category = feeling.name;
            // Taken before the append, so positions run from 1 in the order the table lists the
            // ids.
            row.position = int(feeling.rows.size()) + 1;
            feeling.rows.append(std::move(row));
        }
        feelings.append(std::move(feeling));
    }
    return feelings;
}

void buildDuaPack(const QString &dataFolder, const QString &schemaPath, const QString &packPath)
{
    const QList<DuaPackCollection> collections = readDuaPackSource(dataFolder);
    const QList<DuaPackCollection> feelings = feelingCollections(collections, feelingDuaTable());
    DuaPackWriter writer(packPath, schemaPath);
    writer.setMeta(QStringLiteral("name"), QStringLiteral("duas"));
    writer.setMeta(QStringLiteral("source"), QStringLiteral("fitrahive/dua-dhikr f42f895 (MIT)"));
    for (const DuaPackCollection &collection : collections) {
        // The writer turns foreign keys on, so a category goes in before the rows that name it.
        writer.addCategory(collection.name, QStringLiteral("dua"), collection.number);
        for (const DuaPackRow &row : collection.rows)
            writer.addDua(row);
    }
    // After the collections, so the du'a categories keep their positions.
    for (const DuaPackCollection &feeling : feelings) {
        writer.addCategory(feeling.name, QStringLiteral("feeling"), kFeelingPositionBase + feeling.number);
        for (const DuaPackRow &row : feeling.rows)
            writer.addDua(row);
    }
    // Has to come last: until this call the inserts sit in an open transaction.
    writer.finish(2);
}
