/*
 * Runs the database wrapper against a real SQLite file. Each test starts from one empty table,
 * gets statements from prepare, binds values by their ?N number, then either finishes with run or
 * steps rows with next and reads columns of the current row. The tests cover two statements with
 * the same text open at once, and values that must come back with the type and content they were
 * bound with.
 */
#include "sqlite/sqlite_database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

class SqliteDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = std::make_unique<SqliteDatabase>(m_dir.filePath(QStringLiteral("test.sqlite")));
        // Column v has no declared type, so SQLite applies no conversion and keeps the storage
        // class that was bound.
        m_db->exec("CREATE TABLE t (n INTEGER, v)");
    }

    // Declared before m_db, so it is destroyed after it: the database closes before its folder is
    // removed.
    QTemporaryDir m_dir;
    std::unique_ptr<SqliteDatabase> m_db;
};

} // namespace

// A cached statement that is still being stepped must not be handed out again.
TEST_F(SqliteDatabaseTest, AQueryCanRunAgainInsideItsOwnRows)
{
    for (int n = 1; n <= 3; ++n)
        m_db->prepare("INSERT INTO t (n) VALUES (?1)").bindInt(1, n).run();
    const char *atLeast = "SELECT n FROM t WHERE n >= ?1 ORDER BY n";
    auto outer = m_db->prepare(atLeast);
    outer.bindInt(1, 1);
    int pairs = 0;
    while (outer.next()) {
        auto inner = m_db->prepare(atLeast);
        inner.bindInt(1, outer.columnInt(0));
        while (inner.next())
            ++pairs;
    }
    // Outer row 1 meets inner rows 1, 2, 3; row 2 meets 2, 3; row 3 meets 3.
    EXPECT_EQ(pairs, 3 + 2 + 1);
}

TEST_F(SqliteDatabaseTest, BoundValuesAreStoredAsGiven)
{
    using Type = SqliteStatement::ColumnType;
    const QString sqlLike = QStringLiteral("'); DROP TABLE t; --");
    // The length is given because the text starts with a zero byte, where a constructor without a
    // length would stop.
    const QByteArray withZeros("\0a\0", 3);
    const struct {
        const char *name;
        std::function<void(SqliteStatement &)> bind;
        Type type;
        std::function<bool(const SqliteStatement &)> matches;
    } cases[] = {
        {"text that looks like SQL", [&](auto &s) { s.bindText(2, sqlLike); }, Type::Text,
         [&](const auto &s) { return s.columnText(0) == sqlLike; }},
        {"empty text is not null", [](auto &s) { s.bindText(2, QString()); }, Type::Text,
         [](const auto &s) { return s.columnText(0).isEmpty(); }},
        {"empty blob is not null", [](auto &s) { s.bindBlob(2, QByteArray()); }, Type::Blob,
         [](const auto &s) { return s.columnBlob(0).isEmpty(); }},
        {"blob with zero bytes", [&](auto &s) { s.bindBlob(2, withZeros); }, Type::Blob,
         [&](const auto &s) { return s.columnBlob(0) == withZeros; }},
        {"null", [](auto &s) { s.bindNull(2); }, Type::Null, [](const auto &) { return true; }},
        {"int64 min", [](auto &s) { s.bindInt(2, std::numeric_limits<qint64>::min()); }, Type::Integer,
         [](const auto &s) { return s.columnInt(0) == std::numeric_limits<qint64>::min(); }},
        {"double", [](auto &s) { s.bindDouble(2, 0.1); }, Type::Float,
         [](const auto &s) { return s.columnDouble(0) == 0.1; }},
    };
    // The case's index goes into n, so the second loop can find each row by it.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        auto insert = m_db->prepare("INSERT INTO t (n, v) VALUES (?1, ?2)");
        insert.bindInt(1, i);
        cases[i].bind(insert);
        insert.run();
    }
    for (int i = 0; i < int(std::size(cases)); ++i) {
        auto query = m_db->prepare("SELECT v FROM t WHERE n = ?1");
        query.bindInt(1, i);
        ASSERT_TRUE(query.next()) << cases[i].name;
        // The type is compared separately, because isEmpty() also holds for a null QString and the
        // null case's matcher accepts anything.
        EXPECT_EQ(query.columnType(0), cases[i].type) << cases[i].name;
        EXPECT_TRUE(cases[i].matches(query)) << cases[i].name;
    }
}
