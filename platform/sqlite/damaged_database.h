#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class SqliteStatement;

// A store's database file that could not be read, moved out of the way so a
// fresh one can take its place. Nothing of it is deleted: the user's data may
// yet be recovered from the kept copy by hand.
namespace damaged_database {

// Moves the file, with its write-ahead log and shared-memory files, to the
// same name followed by ".damaged-" and the moment (a number added when that
// name is taken). Returns the kept file's path; throws SqliteError when the
// file could not be moved, so nothing would take its place.
QString setAside(const QString &path, const QDateTime &at);

// Hands each row SQLite can still read from the kept file to the visitor: the
// rows in key order up to the first damaged page, then, in reverse key order,
// those after it. A row may come twice. Reads nothing from a file that is no
// database or lacks the table; never throws.
void readRemains(const QString &path, const char *inKeyOrder, const char *inReverseKeyOrder,
                 const std::function<void(const SqliteStatement &)> &visit);

} // namespace damaged_database
