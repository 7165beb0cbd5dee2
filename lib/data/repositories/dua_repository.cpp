/*
 * Answers du'a questions with SQL over the pack's SQLite database and turns rows into models. A
 * fetch takes the current database from the pack service, runs one statement and reads it to the
 * end. Search instead loads the texts into a DuaSearchIndex, which the repository keeps and reuses
 * until the service hands out another database. checkPack uses no instance state and judges the
 * database it is given.
 */
#include "data/repositories/dua_repository.h"

#include "data/repositories/dua_search_index.h"

#include "sqlite/sqlite_database.h"

namespace {

// Keeps SQL NULL apart from an empty text: NULL becomes nullopt, while '' stays a present, empty
// string.
std::optional<QString> optionalText(const SqliteStatement &row, int column)
{
    if (row.columnType(column) == SqliteStatement::ColumnType::Null)
        return std::nullopt;
    return row.columnText(column);
}

// A row of DUA_COLUMNS.
Dua duaFrom(const SqliteStatement &row)
{
    Dua dua;
    // Columns are read by position, so these numbers must follow the order of DUA_COLUMNS.
    dua.id = row.columnInt(0);
    dua.category = row.columnText(1);
    dua.title = optionalText(row, 2);
    dua.arabic = optionalText(row, 3);
    dua.translation = optionalText(row, 4);
    dua.transliteration = optionalText(row, 5);
    dua.reference = optionalText(row, 6);
    dua.hadithArabic = optionalText(row, 7);
    dua.virtue = optionalText(row, 8);
    dua.explanation = optionalText(row, 9);
    return dua;
}

// A macro, so that the compiler joins it with the neighbouring SQL literals. The names need the
// alias d for duas in each query.
#define DUA_COLUMNS                                                                                                  \
    "d.id, d.category, d.title, d.arabic, d.translation, d.transliteration, d.reference, d.hadith_arabic, "          \
    "d.virtue, d.explanation"

} // namespace

void DuaRepository::checkPack(SqliteDatabase &db)
{
    // The argument 1 stops the check at the first problem; a sound database answers with the
    // single row "ok".
    auto check = db.prepare("PRAGMA quick_check(1)");
    const QString verdict = check.next() ? check.columnText(0) : QStringLiteral("no answer");
    if (verdict != QLatin1String("ok"))
        throw SqliteError("the du'a pack is damaged: " + verdict.toStdString());
    // The same condition as in fetchDuaCategories, so a pack that passes lists at least one
    // category there.
    auto filled = db.prepare("SELECT COUNT(*) FROM categories c WHERE c.kind = 'dua' "
                             "AND EXISTS (SELECT 1 FROM duas d WHERE d.category = c.name)");
    if (!filled.next() || filled.columnInt(0) < 1)
        throw SqliteError("the du'a pack holds no du'a");
}

QCoro::Task<QList<DuaCategory>> DuaRepository::fetchDuaCategories()
{
    // The local pointer keeps this database alive until the statement, declared after it and so
    // destroyed first, is done.
    const auto db = m_contentPack->db();
    auto statement = db->prepare("SELECT c.name FROM categories c WHERE c.kind = 'dua' "
                                 "AND EXISTS (SELECT 1 FROM duas d WHERE d.category = c.name) "
                                 "ORDER BY c.position, c.name");
    QList<DuaCategory> categories;
    while (statement.next())
        categories.append(DuaCategory{statement.columnText(0)});
    co_return categories;
}

QCoro::Task<QList<Dua>> DuaRepository::fetchDuasByCategory(QString categoryName)
{
    const auto db = m_contentPack->db();
    auto statement = db->prepare("SELECT " DUA_COLUMNS " FROM duas d WHERE d.category = ?1 ORDER BY d.position, d.id");
    statement.bindText(1, categoryName);
    QList<Dua> duas;
    while (statement.next())
        duas.append(duaFrom(statement));
    co_return duas;
}

QCoro::Task<QList<FeelingDua>> DuaRepository::fetchFeelingDuasByCategory(QString category)
{
    const auto db = m_contentPack->db();
    auto statement = db->prepare(
        "SELECT " DUA_COLUMNS " FROM duas d JOIN categories c ON c.name = d.category "
        "WHERE c.kind = 'feeling' AND d.category = ?1 ORDER BY d.position, d.id");
    // " Sad " finds the category "Sad". A name of another kind gives an empty list through the
    // kind test in the query.
    statement.bindText(1, category.trimmed());
    QList<FeelingDua> duas;
    while (statement.next()) {
        const Dua row = duaFrom(statement);
        // The id can be dereferenced because duaFrom sets it on each row. Absent title, Arabic and
        // translation become empty strings; the other texts stay optional.
        duas.append(FeelingDua{*row.id, row.title.value_or(QString()), row.arabic.value_or(QString()),
                               row.transliteration, row.translation.value_or(QString()), row.reference,
                               row.hadithArabic, row.virtue, row.explanation});
    }
    co_return duas;
}

QCoro::Task<QList<Dua>> DuaRepository::searchDuas(QString query)
{
    const auto db = m_contentPack->db();
    // An expired m_indexed locks to null and so differs from the current database, which forces a
    // rebuild.
    if (!m_index || m_indexed.lock() != db) {
        auto statement = db->prepare("SELECT " DUA_COLUMNS " FROM duas d JOIN categories c ON c.name = d.category "
                                     "WHERE c.kind = 'dua' ORDER BY c.position, d.position, d.id");
        QList<Dua> duas;
        while (statement.next())
            duas.append(duaFrom(statement));
        // Both members change only after the whole read succeeded, so a database error keeps the
        // old pair and the next search tries again.
        m_index = std::make_shared<const DuaSearchIndex>(duas);
        m_indexed = db;
    }
    const std::shared_ptr<const DuaSearchIndex> index = m_index;
    co_return index->find(query);
}
