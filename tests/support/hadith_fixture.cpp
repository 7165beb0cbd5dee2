/*
 * Makes synthetic hadith rows and serves them in two ways: seedDatabase() inserts them into a
 * PostgreSQL table, and seed() loads the same rows into the backend fixture and answers the
 * collections call from them. The remaining functions define that same table with unusual
 * behaviour, such as endless new ids or rows without any. Row content is computed from the id,
 * collection, number and chapter, so repeated runs give equal data.
 */
#include "hadith_fixture.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QSet>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "backend_fixture.h"
#include "throwaway_postgres.h"

namespace hadith_fixture {
namespace {

// Generated rows fill all of these but created_at.
const QStringList kColumns{"id",           "collection",      "english_text",   "arabic_text", "book_number",
                           "source",       "hadith_number",   "english_narrator", "chapter_english",
                           "chapter_arabic", "heading_english", "heading_arabic", "book_slug",   "volume",
                           "chapter_id",   "status",          "created_at"};

const QStringList kStatuses{"Sahih", "Hasan", "Weak", "Da'if"};

// Repeats the seed, cuts at the length, trims and adds a full stop, so the result has at most
// length + 1 characters: "ab" with length 3 gives "ab.", with length 5 "ab ab.".
QString filler(const QString &seed, int length)
{
    QString text;
    while (text.size() < length)
        text += seed + QLatin1Char(' ');
    return text.left(length).trimmed() + QLatin1Char('.');
}

void appendGenerated(QJsonArray &into, qint64 firstId, const QString &collection, int count)
{
    for (int i = 0; i < count; ++i) {
        // Chapters go round in twenties: rows 1 and 21 are both in Chapter 1, so a chapter's rows
        // are not neighbours.
        const QString chapter = QStringLiteral("Chapter %1").arg(i % 20 + 1);
        into.append(generatedRow(firstId + i, collection, i + 1, chapter));
    }
}

// Takes a generated row and replaces the four fields that the small collection varies.
// QJsonValue() is JSON null, so the key stays in the row with no value.
QJsonObject row(qint64 id, const QString &collection, const QJsonValue &number, const QJsonValue &chapter,
                const QJsonValue &arabicChapter, const QJsonValue &status)
{
    QJsonObject made = generatedRow(id, collection, 0, QString());
    made.insert("hadith_number", number);
    made.insert("chapter_english", chapter);
    made.insert("chapter_arabic", arabicChapter);
    made.insert("status", status);
    return made;
}

} // namespace

// Derives the other fields from the number: 150 gives book 2, volume 1, narrator 3, chapter id c10
// and status "Weak" (150 % 4 = 2). An empty chapter stays an empty text in English but becomes
// null in Arabic.
QJsonObject generatedRow(qint64 id, const QString &collection, int number, const QString &chapter)
{
    const QString tag = QStringLiteral("%1 #%2").arg(collection).arg(number);
    return QJsonObject{
        {"id", id},
        {"collection", collection},
        {"english_text", filler(QStringLiteral("Synthetic English text of ") + tag, 420)},
        {"arabic_text", filler(QStringLiteral("نص عربي مصطنع رقم %1").arg(number), 90)},
        {"book_number", QStringLiteral("%1").arg(number / 100 + 1)},
        {"source", QStringLiteral("Generated source")},
        {"hadith_number", number},
        {"english_narrator", QStringLiteral("Narrated by a made-up narrator %1").arg(number % 7)},
        {"chapter_english", chapter},
        {"chapter_arabic", chapter.isEmpty() ? QJsonValue() : QJsonValue(QStringLiteral("باب ") + chapter.section(' ', -1))},
        {"heading_english", QStringLiteral("Heading of ") + tag},
        {"heading_arabic", filler(QStringLiteral("عنوان مصطنع"), 300)},
        {"book_slug", QStringLiteral("generated")},
        {"volume", number / 1000 + 1},
        {"chapter_id", QStringLiteral("c%1").arg(number % 20)},
        {"status", kStatuses.at(number % kStatuses.size())},
    };
}

QJsonArray rows()
{
    QJsonArray all;
    appendGenerated(all, 10001, kFirst, 1000);
    appendGenerated(all, 20001, kSecond, 2500);
    // The small collection, in an order that is neither the id's nor the
    // number's.
    all.append(row(30003, kSmall, 1, "faith", QJsonValue(), "Weak"));
    // This chapter differs from its neighbours "faith" and "Faith " only in case and outer spaces.
    all.append(row(30001, kSmall, 3, " Faith", QStringLiteral("باب الإيمان"), "Sahih"));
    all.append(row(kUnnumberedId, kSmall, QJsonValue(), "Faith ", QStringLiteral("باب آخر"), "Hasan"));
    all.append(row(kChapterlessId, kSmall, 2, QJsonValue(), QJsonValue(), "Da'if"));
    // Number 2 comes a second time here, with a chapter of spaces only and a null status.
    all.append(row(30005, kSmall, 2, "   ", QJsonValue(), QJsonValue()));
    all.append(row(30006, kSmall, 4, "Prayer", QStringLiteral("باب الصلاة"), "Sahih"));
    appendGenerated(all, 40001, kHyphenated, 12);
    appendGenerated(all, 90001, kWithBadRow, 30);
    // Visits only the rows appended so far, so the collection with the bad row must come before
    // this loop.
    for (QJsonValueRef value : all) {
        QJsonObject object = value.toObject();
        if (object.value("id").toInteger() == kBadRowId) {
            // A JSON number where the generated rows hold text.
            object.insert("book_number", 12);
            // toObject() gave a copy, so the change must be written back into the array.
            value = object;
        }
    }
    appendGenerated(all, 50001, kLowerRiyad, 3);
    appendGenerated(all, 60001, kUpperRiyad, 5);
    appendGenerated(all, 70001, kExtraLetter, 4);
    return all;
}

void seedDatabase(SqlConnection &database)
{
    QStringList columns = kColumns;
    // The rows have no such key, so naming the column would insert null instead of leaving the
    // value to the table.
    columns.removeAll(QStringLiteral("created_at"));
    const std::string list = columns.join(QStringLiteral(", ")).toStdString();
    // One statement inserts all rows: PostgreSQL matches the JSON keys to the columns by name, and
    // the shared list keeps insert and select in the same order.
    const SqlOutcome outcome = database.exec(
        "insert into public.hadiths_detailed (" + list + ") select " + list
            + " from json_populate_recordset(null::public.hadiths_detailed, $1::json)",
        {QJsonDocument(rows()).toJson(QJsonDocument::Compact).toStdString()});
    if (!outcome.ok())
        throw std::runtime_error("the hadith rows were refused: " + outcome.message);
}

// Sets up the table only; unlike seed(), it adds no rows itself.
void ignoreOffsets(BackendFixture &backend)
{
    FixtureTableOptions options;
    options.columns = kColumns;
    options.ignoresOffset = true;
    backend.defineTable("hadiths_detailed", options);
}

void answerMillionEmptyRows(BackendFixture &backend)
{
    FixtureTableOptions options;
    options.columns = kColumns;
    options.selectBody = [](std::optional<qint64>) {
        // The first object is already in place, so the loop adds 999,999 more, each with its
        // comma. The body comes to about 3 MB, whatever limit was asked for.
        QByteArray body = "[{}";
        for (int i = 1; i < 1000000; ++i)
            body += ",{}";
        return body + ']';
    };
    backend.defineTable("hadiths_detailed", options);
}

void answerFreshRows(BackendFixture &backend, int rowBytes)
{
    FixtureTableOptions options;
    options.columns = kColumns;
    // Shared by all copies of the answer function, so ids run on from one page to the next: 1 to
    // 1000, then 1001 onwards.
    auto nextId = std::make_shared<qint64>(1);
    // Written out directly: the server's own cost stays one answer's bytes.
    const QByteArray text = filler(QStringLiteral("Fresh text"), rowBytes).toUtf8();
    options.selectBody = [nextId, text](std::optional<qint64> limit) {
        // No limit means 1000 rows, and a larger one is capped at 4000; a limit of 0 gives an
        // empty array.
        const qint64 count = std::min<qint64>(limit.value_or(1000), 4000);
        QByteArray page = "[";
        for (qint64 i = 0; i < count; ++i) {
            const QByteArray id = QByteArray::number((*nextId)++);
            // The texts go in without JSON escaping, so they must hold no quotes, backslashes or
            // control characters.
            page += (i > 0 ? ",{\"id\":" : "{\"id\":") + id + ",\"collection\":\"" + kSecond.toUtf8()
                + "\",\"hadith_number\":" + id + ",\"chapter_english\":\"Chapter 1\",\"english_text\":\"" + text
                + "\"}";
        }
        return page + ']';
    };
    backend.defineTable("hadiths_detailed", options);
}

void answerRowsWithoutIds(BackendFixture &backend)
{
    FixtureTableOptions options;
    options.columns = kColumns;
    options.selectBody = [](std::optional<qint64>) {
        QJsonArray page;
        for (int i = 0; i < 5; ++i) {
            QJsonObject made = generatedRow(0, kSecond, i + 1, QStringLiteral("Chapter 1"));
            // Removes the key itself, so a reader finds no id rather than a 0.
            made.remove("id");
            page.append(made);
        }
        return QJsonDocument(page).toJson(QJsonDocument::Compact);
    };
    backend.defineTable("hadiths_detailed", options);
}

void seed(BackendFixture &backend)
{
    FixtureTableOptions options;
    options.columns = kColumns;
    backend.defineTable("hadiths_detailed", options);
    backend.seed("hadiths_detailed", rows());
    BackendFixture *fixture = &backend;
    // Reads the fixture's rows when called, not when registered. The set only spots repeats; the
    // array keeps the collections in order of first appearance.
    backend.onRpc("get_distinct_collections_from_detailed", [fixture](const FixtureCall &) {
        QJsonArray keys;
        QSet<QString> seen;
        for (const QJsonValue &value : fixture->rows("hadiths_detailed")) {
            const QString key = value.toObject().value("collection").toString();
            if (!seen.contains(key)) {
                seen.insert(key);
                keys.append(QJsonObject{{"collection", key}});
            }
        }
        return QJsonValue(keys);
    });
}

} // namespace hadith_fixture
