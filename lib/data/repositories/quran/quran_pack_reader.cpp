/*
 * Turns rows of the Quran pack's SQLite tables into the app's records. Each read function prepares
 * its statement, binds its values, lays a RowReader over it and steps through the rows, building
 * records from whichever row the statement stands on. Records that span several rows (a juz, an
 * ayah with its words) are gathered by noticing when the id changes or by looking the id up, so
 * the ORDER BY clauses are part of the logic. RowReader remembers column positions and texts
 * between rows, and gets its values through quran_fields when a column is not plainly an integer
 * or a text.
 */
#include "data/repositories/quran/quran_pack_reader.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <vector>

#include "domain/models/quran/quran_record_errors.h"
#include "sqlite/sqlite_database.h"

namespace quran_pack {

namespace {

using quran_fields::integer;

// Reads the current row's columns by name, in place: a word row is read once
// into its record, never copied into a map first. Integers and texts, nearly
// every value of the pack, are read straight from the column; anything else
// goes through the general, boxed reading with its type errors.
//
// A few thousand word rows are read per call, a dozen values each, so the
// reader keeps per-value work small: a column name asked before is found by
// its address, and a text equal to the column's text in the row before (the
// ayah's key, the kind of glyph) is shared instead of decoded again.
class RowReader {
public:
    // Takes the column names once, from the prepared statement, before any row is read. The reader
    // keeps a reference to the statement, so the statement must outlive it, and every later read
    // sees the statement's current row.
    explicit RowReader(const SqliteStatement &statement) : m_statement(statement)
    {
        for (int column = 0; column < statement.columnCount(); ++column)
            m_columns.append(statement.columnName(column));
        // One slot per column, so that text() can index by column number without growing the list.
        m_lastTexts.resize(std::size_t(m_columns.size()));
    }

    // A missing column and a null both give the fallback. A float, text or blob is boxed and left
    // to quran_fields::integer to convert or refuse.
    qint64 integer(const QString &name, qint64 fallback) const
    {
        const int column = columnOf(name);
        if (column < 0)
            return fallback;
        switch (m_statement.columnType(column)) {
        case SqliteStatement::ColumnType::Integer:
            return m_statement.columnInt(column);
        case SqliteStatement::ColumnType::Null:
            return fallback;
        default:
            return quran_fields::integer(value(name), name, fallback);
        }
    }

    // Like integer(), but with nullopt in place of a fallback.
    std::optional<QString> optionalText(const QString &name) const
    {
        const int column = columnOf(name);
        if (column < 0)
            return std::nullopt;
        switch (m_statement.columnType(column)) {
        case SqliteStatement::ColumnType::Text:
            // A meaning may be a JSON object rather than plain text, so it must take the boxed way
            // through value(), which does the parsing.
            if (!isMeaning(name))
                return text(column);
            break;
        case SqliteStatement::ColumnType::Null:
            return std::nullopt;
        default:
            break;
        }
        return quran_fields::optionalText(value(name), name);
    }

    // The column's value in the current row (invalid when there is no such column).
    QVariant value(const QString &name) const
    {
        const int column = columnOf(name);
        if (column < 0)
            return QVariant();
        switch (m_statement.columnType(column)) {
        case SqliteStatement::ColumnType::Integer:
            return m_statement.columnInt(column);
        case SqliteStatement::ColumnType::Float:
            return m_statement.columnDouble(column);
        case SqliteStatement::ColumnType::Text:
            return textValue(name, text(column));
        case SqliteStatement::ColumnType::Blob:
            return m_statement.columnBlob(column);
        case SqliteStatement::ColumnType::Null:
            break;
        }
        // A valid QVariant holding null, which callers can tell from the invalid one returned for
        // a column the statement does not have.
        return QVariant(QMetaType::fromType<std::nullptr_t>());
    }

private:
    // The names asked for are string literals: static text, whose address
    // names it for as long as the program runs.
    struct KnownName {
        // Compared as a pointer, so finding a known name reads none of its characters.
        const QChar *address;
        qsizetype size;
        int column;
    };

    // Every row is read asking for the same names in the same order, so the
    // name after the one found last is tried first.
    int columnOf(const QString &name) const
    {
        // The size is compared as well as the address, since two strings may start at the same
        // place and differ in length.
        const auto isName = [&name](const KnownName &known) {
            return known.address == name.constData() && known.size == name.size();
        };
        const std::size_t count = m_knownNames.size();
        // With names A, B and C asked for in each row, C leaves the index at 3, past the end. The
        // next row's A is then found by the loop at 0, which sets the index to 1, and B and C are
        // hit here at once.
        if (m_nextKnown < count && isName(m_knownNames[m_nextKnown]))
            return m_knownNames[m_nextKnown++].column;
        for (std::size_t index = 0; index < count; ++index) {
            if (isName(m_knownNames[index])) {
                m_nextKnown = index + 1;
                return m_knownNames[index].column;
            }
        }
        // Gives -1 when the statement has no such column. That answer is remembered too, so an
        // absent column is searched for by text just once while there is room in the list.
        const int column = int(m_columns.indexOf(name));
        // Only static text may be remembered: a string on the heap can be freed and its address
        // taken by a different name, which would then be read from the wrong column. Names past
        // the limit still work, through the search by text.
        if (!name.data_ptr().isMutable() && !name.isNull() && count < kMostKnownNames) {
            m_knownNames.push_back({name.constData(), name.size(), column});
            m_nextKnown = count + 1;
        }
        return column;
    }

    // Returns the column's text in the current row, decoding it only when it differs from the one
    // decoded last for that column. The returned QString shares its buffer with the slot.
    QString text(int column) const
    {
        const QUtf8StringView bytes = m_statement.columnUtf8(column);
        QString &last = m_lastTexts[std::size_t(column)];
        // An unfilled slot is a null string, which compares equal to an empty text, so it has to
        // be tested on its own.
        if (last.isNull() || !QAnyStringView::equal(last, bytes))
            last = bytes.toString();
        return last;
    }

    static bool isMeaning(const QString &name) { return name == QLatin1String("translation"); }

    // A word's meaning may be stored as a JSON object holding "text".
    static QVariant textValue(const QString &name, const QString &text)
    {
        // Looking at the first character spares plain meanings the JSON parser. Text that starts
        // with a brace but is not a JSON object falls through and stays text.
        if (isMeaning(name) && text.startsWith(QLatin1Char('{'))) {
            const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
            if (document.isObject())
                return document.object().toVariantMap();
        }
        return text;
    }

    // Keeps the linear search in columnOf() short.
    static constexpr std::size_t kMostKnownNames = 32;

    const SqliteStatement &m_statement;
    QStringList m_columns;
    // Plain vectors: QList's element access would check for sharing each time.
    mutable std::vector<KnownName> m_knownNames;
    // Where columnOf() looks first. It and the two lists are mutable because reads are const yet
    // update what is remembered.
    mutable std::size_t m_nextKnown = 0;
    // The last text decoded from each column, indexed by column number.
    mutable std::vector<QString> m_lastTexts;
};

// Expects the columns of readChapter's verse query, where `text` is the joined translation and is
// null for an ayah without one. The words stay empty for the caller to fill in.
QuranVerse verseFromRow(const RowReader &row)
{
    QuranVerse verse;
    verse.id = integer(row, QStringLiteral("id"), 0);
    verse.verseNumber = integer(row, QStringLiteral("verse_number"), 0);
    verse.verseKey = quran_fields::text(row, QStringLiteral("verse_key"), QString());
    verse.hizbNumber = integer(row, QStringLiteral("hizb_number"), 0);
    verse.juzNumber = integer(row, QStringLiteral("juz_number"), 0);
    verse.pageNumber = integer(row, QStringLiteral("page_number"), 1);
    verse.translation = quran_fields::optionalText(row, QStringLiteral("text"));
    return verse;
}

// Builds the inside of an IN (...) list: a count of 3 gives "?,?,?". The marks carry no numbers,
// so SQLite numbers them from 1 in the order they stand.
QString placeholders(qsizetype count)
{
    QStringList marks;
    marks.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

} // namespace

// Reads all surahs by id, spelling out each one's page range as a list of page numbers.
QList<Surah> readSurahs(SqliteDatabase &db)
{
    auto query = db.prepare("SELECT id, name_simple, name_arabic, verses_count, first_page, last_page FROM chapters "
                            "ORDER BY id");
    const RowReader reader(query);
    QList<Surah> surahs;
    while (query.next()) {
        const RowReader &row = reader;
        Surah surah;
        surah.number = int(integer(row, QStringLiteral("id"), 0));
        surah.name = quran_fields::text(row, QStringLiteral("name_simple"), QString());
        surah.arabicName = quran_fields::text(row, QStringLiteral("name_arabic"), QString());
        surah.ayahCount = int(integer(row, QStringLiteral("verses_count"), 0));
        const qint64 first = integer(row, QStringLiteral("first_page"), 1);
        // Falls back to the first page, so a surah without a last page gets exactly one.
        const qint64 last = integer(row, QStringLiteral("last_page"), first);
        // Both ends count: pages 2 to 49 give 48 entries. A last page before the first gives none,
        // and the second condition stops an oversized range after 604 entries.
        for (qint64 page = first; page <= last && page - first < 604; ++page)
            surah.pages << int(page);
        surahs << surah;
    }
    return surahs;
}

// Folds one row per chapter range into one Juz per number, its ranges in `ordinal` order.
QList<Juz> readJuzs(SqliteDatabase &db)
{
    auto query = db.prepare("SELECT juz_number, chapter, verse_range FROM juz_verse_mappings "
                            "ORDER BY juz_number, ordinal");
    const RowReader reader(query);
    QList<Juz> juzs;
    while (query.next()) {
        const RowReader &row = reader;
        const int number = int(integer(row, QStringLiteral("juz_number"), 0));
        // Compares with the last juz only, which works because rows come sorted by juz_number:
        // rows 1, 1, 2 give two entries, the first holding two ranges. Unsorted rows would split a
        // juz into several.
        if (juzs.isEmpty() || juzs.last().number != number)
            juzs.append(Juz{number, {}});
        juzs.last().verseMapping.append({quran_fields::text(row, QStringLiteral("chapter"), QString()),
                                         quran_fields::text(row, QStringLiteral("verse_range"), QString())});
    }
    return juzs;
}

// The two flags are stored as integers, nonzero meaning true. When null, per_ayah_files counts as
// false but available as true.
QList<Reciter> readReciters(SqliteDatabase &db)
{
    auto query = db.prepare("SELECT id, name, style, audio_folder, per_ayah_files, available FROM reciters "
                            "ORDER BY sort_order, id");
    const RowReader reader(query);
    QList<Reciter> reciters;
    while (query.next()) {
        const RowReader &row = reader;
        Reciter reciter;
        reciter.id = integer(row, QStringLiteral("id"), 0);
        reciter.name = quran_fields::text(row, QStringLiteral("name"), QString());
        reciter.style = quran_fields::text(row, QStringLiteral("style"), QString());
        reciter.audioFolder = quran_fields::optionalText(row, QStringLiteral("audio_folder"));
        reciter.perAyahFiles = integer(row, QStringLiteral("per_ayah_files"), 0) != 0;
        reciter.available = integer(row, QStringLiteral("available"), 1) != 0;
        reciters << reciter;
    }
    return reciters;
}

// Reads the ayahs first and their words second, then joins them in memory by verse id. A chapter
// without rows gives an empty list.
QList<QuranVerse> readChapter(SqliteDatabase &db, int chapter)
{
    // The resource is matched in the join condition rather than in WHERE, so that an ayah lacking
    // this translation still comes out, with a null text.
    auto verseQuery = db.prepare("SELECT v.id, v.verse_number, v.verse_key, v.page_number, v.juz_number, "
                                 "v.hizb_number, t.text FROM quran_verses v LEFT JOIN translations t "
                                 "ON t.verse_id = v.id AND t.resource_id = 131 "
                                 "WHERE v.chapter_id = ?1 ORDER BY v.verse_number");
    verseQuery.bindInt(1, chapter);
    const RowReader verseReader(verseQuery);
    QList<QuranVerse> verses;
    // Holds positions in `verses` rather than pointers, which would dangle when the list grows.
    QHash<qint64, qsizetype> indexOf;
    while (verseQuery.next()) {
        verses << verseFromRow(verseReader);
        indexOf.insert(verses.last().id, verses.size() - 1);
    }

    // Sorting by position within the verse lets the words simply be appended in reading order.
    auto wordQuery = db.prepare("SELECT w.* FROM quran_verses v JOIN quran_words w ON w.verse_id = v.id "
                                "WHERE v.chapter_id = ?1 ORDER BY w.verse_id, w.position");
    wordQuery.bindInt(1, chapter);
    const RowReader wordReader(wordQuery);
    while (wordQuery.next()) {
        const auto found = indexOf.constFind(integer(wordReader, QStringLiteral("verse_id"), 0));
        // A word whose verse was not read above is passed over.
        if (found != indexOf.cend())
            verses[*found].words << QuranWord::fromRow(wordReader);
    }
    return verses;
}

QuranPage readPage(SqliteDatabase &db, int page)
{
    // An ayah that runs over from the page before keeps its own start page.
    auto query = db.prepare("SELECT w.*, v.page_number AS verse_page FROM quran_words w "
                            "JOIN quran_verses v ON v.id = w.verse_id "
                            "WHERE w.page_number = ?1 ORDER BY w.verse_id, w.position");
    // The page is matched against the word's own page number, so an ayah split over two pages
    // shows up on both, each time with that page's words.
    query.bindInt(1, page);
    const RowReader reader(query);
    QuranPage result;
    qint64 currentVerse = -1;
    while (query.next()) {
        const RowReader &row = reader;
        const qint64 verseId = integer(row, QStringLiteral("verse_id"), 0);
        // A new verse id starts a new ayah, and the rows that follow with the same id add words to
        // it. The test for an empty list makes sure last() has an ayah to return, whatever the
        // first id is.
        if (result.verses.isEmpty() || verseId != currentVerse) {
            QuranVerse verse;
            verse.id = verseId;
            verse.verseNumber = integer(row, QStringLiteral("verse_number"), 0);
            verse.verseKey = quran_fields::text(row, QStringLiteral("verse_key"), QString());
            verse.hizbNumber = integer(row, QStringLiteral("hizb_number"), 0);
            verse.juzNumber = integer(row, QStringLiteral("juz_number"), 0);
            // Read under its alias because `page_number` in this row is the word's page, brought
            // in by `w.*`.
            verse.pageNumber = integer(row, QStringLiteral("verse_page"), 1);
            result.verses << verse;
            currentVerse = verseId;
        }
        result.verses.last().words << QuranWord::fromRow(row);
    }
    return result;
}

// With ids 5, 7, 5 the result is one chunk of 5 and 7; with 801 different ids it is a chunk of 800
// and one of 1. No ids give no chunks, so a caller looping over them runs no statement.
QList<QList<qint64>> uniqueIdChunks(const QList<qint64> &ids)
{
    QList<QList<qint64>> chunks;
    QSet<qint64> seen;
    for (qint64 id : ids) {
        if (seen.contains(id))
            continue;
        seen.insert(id);
        if (chunks.isEmpty() || chunks.last().size() == kIdsPerStatement)
            chunks.append(QList<qint64>());
        chunks.last() << id;
    }
    return chunks;
}

// Works in two passes: the first collects ayahs and translations chunk by chunk into hashes, the
// second walks the ids again to put the ayahs in the order asked for.
QList<QuranVerse> readVersesByIds(SqliteDatabase &db, const QList<qint64> &ids)
{
    const QList<QList<qint64>> chunks = uniqueIdChunks(ids);
    // Each ayah is built from its first word row, its words from all of them.
    QHash<qint64, QuranVerse> found;
    QHash<qint64, QString> translationOf;
    for (const QList<qint64> &chunk : chunks) {
        // Both statements use the same marks, so one loop can bind the same id at the same index
        // in each.
        const QString marks = placeholders(chunk.size());
        const QByteArray wordSql =
            ("SELECT * FROM quran_words WHERE verse_id IN (" + marks + ") ORDER BY verse_id, position").toUtf8();
        const QByteArray translationSql = ("SELECT verse_id, text FROM translations WHERE resource_id = " +
                                           QString::number(kBaseTranslation) + " AND verse_id IN (" + marks + ")")
                                              .toUtf8();
        auto words = db.prepare(wordSql.constData());
        auto translations = db.prepare(translationSql.constData());
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            // SQLite counts parameters from 1, the chunk from 0.
            words.bindInt(int(i + 1), chunk[i]);
            translations.bindInt(int(i + 1), chunk[i]);
        }
        const RowReader row(words);
        // The rows come verse by verse: a verse's words gather in one list
        // that keeps its room, and go to the verse in one piece.
        QList<QuranWord> gathered;
        // The starting value does not matter: nothing is gathered yet, so the first hand-over
        // returns at once.
        qint64 gatheredId = 0;
        const auto handOver = [&]() {
            if (gathered.isEmpty())
                return;
            // Ids are unique and rows come ordered by verse, so each verse's
            // words arrive in one run and are handed over exactly once.
            found[gatheredId].words =
                QList<QuranWord>(std::make_move_iterator(gathered.begin()), std::make_move_iterator(gathered.end()));
            gathered.clear();
        };
        while (words.next()) {
            const qint64 id = integer(row, QStringLiteral("verse_id"), 0);
            // The hand-over has to come before gatheredId moves on, or the finished verse's words
            // would go to the next one.
            if (id != gatheredId)
                handOver();
            gatheredId = id;
            if (!found.contains(id)) {
                // These two fields identify the ayah, so a row without them is refused here
                // instead of being filled with 0 or an empty key by the fallbacks below.
                if (quran_fields::isAbsent(row.value(QStringLiteral("verse_number"))) ||
                    quran_fields::isAbsent(row.value(QStringLiteral("verse_key"))))
                    throw QuranRecordTypeError("a word row of verse " + std::to_string(id) +
                                               " has no verse_number or verse_key");
                QuranVerse made;
                made.id = id;
                made.verseNumber = integer(row, QStringLiteral("verse_number"), 0);
                made.verseKey = quran_fields::text(row, QStringLiteral("verse_key"), QString());
                made.hizbNumber = integer(row, QStringLiteral("hizb_number"), 0);
                made.juzNumber = integer(row, QStringLiteral("juz_number"), 0);
                made.pageNumber = integer(row, QStringLiteral("page_number"), 1);
                // Stored before its first word is gathered, so handOver() finds the ayah already
                // there and only sets its words.
                found.insert(id, made);
            }
            gathered << QuranWord::fromRow(row);
        }
        // The last verse has no following row to trigger its hand-over.
        handOver();
        const RowReader translation(translations);
        while (translations.next()) {
            translationOf.insert(integer(translation, QStringLiteral("verse_id"), 0),
                                 quran_fields::text(translation, QStringLiteral("text"), QString()));
        }
    }

    // The rows came sorted by verse id, not as requested: for ids 9 and 4 they arrive as 4, 9 and
    // leave here as 9, 4.
    QList<QuranVerse> verses;
    for (const QList<qint64> &chunk : chunks) {
        for (qint64 id : chunk) {
            const auto verse = found.constFind(id);
            if (verse == found.cend())
                continue;
            verses << *verse;
            // Without a translation row the field keeps its unset state.
            if (translationOf.contains(id))
                verses.last().translation = translationOf.value(id);
        }
    }
    return verses;
}

// Reads one row per ayah, with the word segments stored inside it as a JSON list.
QList<VerseTimings> readReciterTimings(SqliteDatabase &db, qint64 reciter, int chapter)
{
    auto query = db.prepare("SELECT verse_number, timestamp_from, timestamp_to, segments FROM reciter_verse_timings "
                            "WHERE reciter_id = ?1 AND chapter_id = ?2 ORDER BY verse_number");
    query.bindInt(1, reciter).bindInt(2, chapter);
    const RowReader reader(query);
    QList<VerseTimings> timings;
    while (query.next()) {
        const RowReader &row = reader;
        VerseTimings timing;
        // Chapter 2 with verse number 255 gives the key "2:255".
        timing.verseKey = QStringLiteral("%1:%2").arg(chapter).arg(integer(row, QStringLiteral("verse_number"), 0));
        timing.timestampFrom = integer(row, QStringLiteral("timestamp_from"), 0);
        timing.timestampTo = integer(row, QStringLiteral("timestamp_to"), 0);
        QJsonParseError error{};
        // A null segments column is read as "[]", an ayah without word timings, while text that
        // does not parse or is not a list throws.
        const QJsonDocument segments =
            QJsonDocument::fromJson(quran_fields::text(row, QStringLiteral("segments"), QStringLiteral("[]")).toUtf8(),
                                    &error);
        if (error.error != QJsonParseError::NoError || !segments.isArray())
            throw QuranFormatError("the word timings of " + timing.verseKey.toStdString() + " are not a JSON list");
        for (const QVariant &segment : segments.array().toVariantList()) {
            // Each segment must itself be a list before AudioSegment::fromList sees it. One bad
            // segment fails the whole call, so no partial timings are returned.
            if (segment.metaType().id() != QMetaType::QVariantList)
                throw QuranRecordTypeError("an audio segment is not a list");
            timing.segments << AudioSegment::fromList(segment.toList());
        }
        timings << timing;
    }
    return timings;
}

} // namespace quran_pack
