#pragma once

#include <QByteArray>
#include <QString>
#include <QUtf8StringView>

#include <stdexcept>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class SqliteError : public std::runtime_error {
public:
    explicit SqliteError(const std::string &message, int code = 0) : std::runtime_error(message), m_code(code) {}

    // A file found damaged by a check of its own rather than by a statement.
    static SqliteError damage(const std::string &message);

    // SQLite's extended result code, or 0 for a failure found outside SQLite.
    int code() const { return m_code; }
    // The file is not a database, is damaged, or holds tables of another
    // shape than the statements expect: trying again cannot help, unlike a
    // lock held by another process, a full disk or a folder without rights.
    bool isDamage() const;

private:
    int m_code;
};

class SqliteDatabase;

// One use of a prepared statement: bind parameters (1-based), step through
// the rows, read columns (0-based). When it goes away the statement is reset
// and handed back to the database's cache for the next use.
class SqliteStatement {
public:
    enum class ColumnType { Integer, Float, Text, Blob, Null };

    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    SqliteStatement &operator=(SqliteStatement &&) = delete;
    ~SqliteStatement();

    SqliteStatement &bindNull(int index);
    SqliteStatement &bindInt(int index, qint64 value);
    SqliteStatement &bindDouble(int index, double value);
    SqliteStatement &bindText(int index, const QString &value);
    SqliteStatement &bindBlob(int index, const QByteArray &value);

    // Steps to the next row; false once there are no more. Throws SqliteError.
    bool next();
    // Runs a statement that returns no rows. Throws SqliteError.
    void run();

    // The result's columns: how many, and the name of each (as the query
    // names it: the table's column name for "SELECT *").
    int columnCount() const;
    QString columnName(int column) const;
    ColumnType columnType(int column) const;
    qint64 columnInt(int column) const;
    double columnDouble(int column) const;
    QString columnText(int column) const;
    // The text's UTF-8 bytes in place, valid until the next step.
    QUtf8StringView columnUtf8(int column) const;
    QByteArray columnBlob(int column) const;

private:
    friend class SqliteDatabase;
    SqliteStatement(SqliteDatabase &db, sqlite3_stmt *statement, bool *inUse);
    void checkBind(int rc, int index) const;

    SqliteDatabase *m_db;
    sqlite3_stmt *m_statement;
    // The cache entry's flag, or null for a one-off statement that is
    // finalized instead of reset.
    bool *m_inUse;
};

// An open SQLite database file. Journal in WAL mode with synchronous=NORMAL:
// a committed write has reached the operating system when the call returns,
// so it survives the process being killed, and every statement is atomic.
// (Surviving power loss would need a sync per write, which we do not pay for.)
// One thread at a time uses a database and the statements it prepared.
class SqliteDatabase {
public:
    enum class OpenMode {
        // Opens or creates the file, in WAL mode (the stores).
        ReadWrite,
        // Opens an existing file for reading only and changes nothing in it,
        // not even its journal mode (the content packs, which are shipped in
        // rollback-journal mode).
        ReadOnly,
    };

    // Opens the file. Throws SqliteError when it cannot be opened or is not a
    // database.
    explicit SqliteDatabase(const QString &path, OpenMode mode = OpenMode::ReadWrite);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    QString path() const { return m_path; }

    // Runs fixed SQL without parameters (schema, pragmas). Values never go
    // in here: they are bound to a prepared statement.
    void exec(const char *sql);
    // The statement for this SQL, prepared once and reused on later calls.
    SqliteStatement prepare(const char *sql);

private:
    friend class SqliteStatement;
    [[noreturn]] void fail(const char *what) const;
    void close();

    struct CachedStatement {
        sqlite3_stmt *statement = nullptr;
        bool inUse = false;
    };

    sqlite3 *m_db = nullptr;
    QString m_path;
    std::unordered_map<std::string, CachedStatement> m_cache;
};
