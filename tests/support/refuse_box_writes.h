#pragma once

#include <QDir>
#include <QString>

#include "sqlite/sqlite_database.h"

// From now on the box store in folder refuses every write, as a full or
// read-only disk would: each put, remove and clear fails and the store keeps
// what it had.
inline void refuseBoxWrites(const QString &folder)
{
    SqliteDatabase database(QDir(folder).filePath(QStringLiteral("boxes.sqlite")));
    database.exec("CREATE TRIGGER refuse_inserts BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    database.exec("CREATE TRIGGER refuse_updates BEFORE UPDATE ON entries BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    database.exec("CREATE TRIGGER refuse_deletes BEFORE DELETE ON entries BEGIN SELECT RAISE(ABORT, 'disk full'); END");
}
