#pragma once

#include <QString>

#include "sqlite/sqlite_database.h"

// From now on the preferences file at path refuses every write, as a full or
// read-only disk would: each set and remove answers false and the store keeps
// what it had.
inline void refusePreferenceWrites(const QString &path)
{
    SqliteDatabase database(path);
    database.exec("CREATE TRIGGER refuse_inserts BEFORE INSERT ON preferences BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    database.exec("CREATE TRIGGER refuse_updates BEFORE UPDATE ON preferences BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    database.exec("CREATE TRIGGER refuse_deletes BEFORE DELETE ON preferences BEGIN SELECT RAISE(ABORT, 'disk full'); END");
}
