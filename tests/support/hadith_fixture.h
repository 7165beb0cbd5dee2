#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class BackendFixture;
class SqlConnection;

// The hadith table of the backend fixture: generated rows with made-up texts
// (no real hadith text), and the procedure that lists its collection keys.
namespace hadith_fixture {

// The first fixed collection, stored with capitals: exactly 1,000 rows in
// twenty chapters.
inline const QString kFirst = QStringLiteral("Sahih Bukhari");
// The second: 2,500 rows in twenty chapters.
inline const QString kSecond = QStringLiteral("sahih muslim");
// A handful of rows with every awkward chapter title and number (below).
inline const QString kSmall = QStringLiteral("sunan abu dawud");
// Capitals and a hyphen that normalise to a key of the counts table.
inline const QString kHyphenated = QStringLiteral("Jami al-Tirmidhi");
// Thirty rows, one of which holds a number in its book column.
inline const QString kWithBadRow = QStringLiteral("muwatta malik");
// Two keys that differ only in the case of their first letter.
inline const QString kLowerRiyad = QStringLiteral("riyad salihin");
inline const QString kUpperRiyad = QStringLiteral("Riyad salihin");
// One letter more than a key of the counts table.
inline const QString kExtraLetter = QStringLiteral("sunan nasaii");

// The ids of notable rows.
inline constexpr qint64 kBadRowId = 90015;
inline constexpr qint64 kUnnumberedId = 30002;
// A row of kSmall outside every chapter.
inline constexpr qint64 kChapterlessId = 30004;

// The small collection's chapters as grouped: " Faith" and "Faith " make
// "Faith" (2 rows), "faith" is another, blank and null titles none.
inline const QString kFaith = QStringLiteral("Faith");

// A made-up row of about 1.5 KB with every column the table has.
QJsonObject generatedRow(qint64 id, const QString &collection, int number, const QString &chapter);

// The rows of the whole table.
QJsonArray rows();
// Defines the table (with its columns), seeds it and answers the procedure.
void seed(BackendFixture &backend);
// Stores the rows of the whole table in the backend's database, whose
// typed columns keep the one row's number in book_number as text.
void seedDatabase(SqlConnection &database);
// Makes the seeded table misbehave: every page is answered from its first
// row, whatever offset is asked for.
void ignoreOffsets(BackendFixture &backend);
// Makes the table answer every read with a million empty rows.
void answerMillionEmptyRows(BackendFixture &backend);
// Makes the table answer every read with as many rows as it asked for (no
// more than 4,000), each of about rowBytes with an id never sent before.
void answerFreshRows(BackendFixture &backend, int rowBytes);
// Makes the table answer every read with rows that have no id.
void answerRowsWithoutIds(BackendFixture &backend);

} // namespace hadith_fixture
