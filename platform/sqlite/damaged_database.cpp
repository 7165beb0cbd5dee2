#include "sqlite/damaged_database.h"

#include <QFile>
#include <QFileInfo>

#include "sqlite/sqlite_database.h"

namespace {

// The journal files SQLite keeps beside a database in WAL mode; they move
// with it, since the newest rows may still be in the log.
const char *const kDamagedDatabaseCompanions[] = {"-wal", "-shm"};

QString freeKeptName(const QString &path, const QDateTime &at)
{
    // No colons: the name must be valid on Windows too.
    const QString base = path + QStringLiteral(".damaged-") + at.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-wal")); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

void readRowsUntilDamage(SqliteDatabase &db, const char *sql, const std::function<void(const SqliteStatement &)> &visit)
{
    try {
        auto rows = db.prepare(sql);
        while (rows.next())
            visit(rows);
    } catch (const SqliteError &) {
        // The rest of this direction lies behind the damage.
    }
}

} // namespace

namespace damaged_database {

QString setAside(const QString &path, const QDateTime &at)
{
    const QString kept = freeKeptName(path, at);
    if (!QFile::rename(path, kept))
        throw SqliteError(QStringLiteral("cannot move the damaged file %1 aside to %2").arg(path, kept).toStdString());
    for (const char *suffix : kDamagedDatabaseCompanions) {
        const QString companion = path + QLatin1String(suffix);
        // A log left behind would be taken as the fresh file's own.
        if (QFileInfo::exists(companion) && !QFile::rename(companion, kept + QLatin1String(suffix)))
            QFile::remove(companion);
    }
    return kept;
}

void readRemains(const QString &path, const char *inKeyOrder, const char *inReverseKeyOrder,
                 const std::function<void(const SqliteStatement &)> &visit)
{
    try {
        SqliteDatabase db(path, SqliteDatabase::OpenMode::ReadOnly);
        readRowsUntilDamage(db, inKeyOrder, visit);
        readRowsUntilDamage(db, inReverseKeyOrder, visit);
    } catch (const SqliteError &) {
        // Not a database any more: nothing can be carried over.
    }
}

} // namespace damaged_database
