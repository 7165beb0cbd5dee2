#include "sqlite/sqlite_database.h"

#include <QFile>

#include <sqlite3.h>

#include <utility>

namespace {

std::string describe(const QString &path, const char *what, const char *message)
{
    return QStringLiteral("%1 (%2): %3").arg(QString::fromUtf8(what), path, QString::fromUtf8(message)).toStdString();
}

// The stores hold the user's own data, so a database file made here is this
// user's alone; SQLite gives its journal files the database's mode.
void createPrivately(const QString &path)
{
    if (path.isEmpty() || path == QLatin1String(":memory:") || QFile::exists(path))
        return;
    QFile file(path);
    // Another process may make it first; then SQLite opens that one.
    (void)file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

SqliteDatabase::SqliteDatabase(const QString &path, OpenMode mode) : m_path(path)
{
    if (mode == OpenMode::ReadWrite)
        createPrivately(path);
    // A connection is used by one thread at a time (its statement cache is
    // not shared between threads either), so SQLite's lock around every call
    // would only cost: a word row read takes dozens of calls.
    const int access = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int flags = access | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message =
            describe(path, "cannot open the database", m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
        close();
        throw SqliteError(message, rc);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Another process of the app (a second instance starting up) may hold the
    // write lock for a moment; wait for it instead of failing the write.
    sqlite3_busy_timeout(m_db, 5000);
    try {
        // Opening is lazy: the first statement is where a file that is not a
        // database gets noticed, so it happens here rather than at first use.
        if (mode == OpenMode::ReadOnly) {
            exec("SELECT count(*) FROM sqlite_master");
            // A content pack is read over and over (a study topic's verses
            // lie all over the text): room for a whole pack in memory saves
            // reading its pages from the file again.
            exec("PRAGMA cache_size=-16384");
        } else {
            exec("PRAGMA journal_mode=WAL");
            exec("PRAGMA synchronous=NORMAL");
        }
    } catch (...) {
        close();
        throw;
    }
}

SqliteDatabase::~SqliteDatabase() { close(); }

void SqliteDatabase::close()
{
    for (auto &entry : m_cache)
        sqlite3_finalize(entry.second.statement);
    m_cache.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqliteDatabase::fail(const char *what) const
{
    throw SqliteError(describe(m_path, what, sqlite3_errmsg(m_db)), sqlite3_extended_errcode(m_db));
}

SqliteError SqliteError::damage(const std::string &message) { return SqliteError(message, SQLITE_CORRUPT); }

bool SqliteError::isDamage() const
{
    switch (m_code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    // The statements are fixed: an error in one means the tables are not
    // the ones it was written for (no such table or column).
    case SQLITE_ERROR:
        return true;
    default:
        return false;
    }
}

void SqliteDatabase::exec(const char *sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sql);
}

SqliteStatement SqliteDatabase::prepare(const char *sql)
{
    auto [it, inserted] = m_cache.try_emplace(sql);
    CachedStatement &cached = it->second;
    if (inserted) {
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &cached.statement, nullptr) != SQLITE_OK) {
            m_cache.erase(it);
            fail(sql);
        }
    }
    if (!cached.inUse) {
        cached.inUse = true;
        return SqliteStatement(*this, cached.statement, &cached.inUse);
    }
    // The same SQL is still being stepped by an outer caller (a query run
    // while iterating its own rows); give this caller a statement of its own.
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
        fail(sql);
    return SqliteStatement(*this, statement, nullptr);
}

SqliteStatement::SqliteStatement(SqliteDatabase &db, sqlite3_stmt *statement, bool *inUse)
    : m_db(&db), m_statement(statement), m_inUse(inUse)
{
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_db(other.m_db), m_statement(std::exchange(other.m_statement, nullptr)),
      m_inUse(std::exchange(other.m_inUse, nullptr))
{
}

SqliteStatement::~SqliteStatement()
{
    if (!m_statement)
        return;
    if (m_inUse) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        *m_inUse = false;
    } else {
        sqlite3_finalize(m_statement);
    }
}

void SqliteStatement::checkBind(int rc, int index) const
{
    if (rc != SQLITE_OK)
        throw SqliteError(describe(m_db->path(), "cannot bind a parameter", sqlite3_errstr(rc)) + " (parameter "
                          + std::to_string(index) + ")",
                          rc);
}

SqliteStatement &SqliteStatement::bindNull(int index)
{
    checkBind(sqlite3_bind_null(m_statement, index), index);
    return *this;
}

SqliteStatement &SqliteStatement::bindInt(int index, qint64 value)
{
    checkBind(sqlite3_bind_int64(m_statement, index, value), index);
    return *this;
}

SqliteStatement &SqliteStatement::bindDouble(int index, double value)
{
    checkBind(sqlite3_bind_double(m_statement, index, value), index);
    return *this;
}

SqliteStatement &SqliteStatement::bindText(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    checkBind(sqlite3_bind_text64(m_statement, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                  SQLITE_UTF8),
              index);
    return *this;
}

SqliteStatement &SqliteStatement::bindBlob(int index, const QByteArray &value)
{
    // A zero-length blob bound from a null pointer would be stored as NULL;
    // an empty value must read back as an empty blob.
    const int rc = value.isEmpty() ? sqlite3_bind_zeroblob(m_statement, index, 0)
                                   : sqlite3_bind_blob64(m_statement, index, value.constData(),
                                                         sqlite3_uint64(value.size()), SQLITE_TRANSIENT);
    checkBind(rc, index);
    return *this;
}

bool SqliteStatement::next()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db->fail(sqlite3_sql(m_statement));
}

void SqliteStatement::run()
{
    while (next()) {
    }
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

SqliteStatement::ColumnType SqliteStatement::columnType(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return ColumnType::Integer;
    case SQLITE_FLOAT:
        return ColumnType::Float;
    case SQLITE_TEXT:
        return ColumnType::Text;
    case SQLITE_BLOB:
        return ColumnType::Blob;
    default:
        return ColumnType::Null;
    }
}

qint64 SqliteStatement::columnInt(int column) const { return sqlite3_column_int64(m_statement, column); }

double SqliteStatement::columnDouble(int column) const { return sqlite3_column_double(m_statement, column); }

QString SqliteStatement::columnText(int column) const { return columnUtf8(column).toString(); }

QUtf8StringView SqliteStatement::columnUtf8(int column) const
{
    // The pointer first, then the size: asking for the text may convert the
    // value and change its size.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QUtf8StringView(text, sqlite3_column_bytes(m_statement, column));
}

QByteArray SqliteStatement::columnBlob(int column) const
{
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return bytes ? QByteArray(bytes, size) : QByteArray();
}
