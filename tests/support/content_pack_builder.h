#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <string>

#include "sqlite/sqlite_database.h"

// Builds a small content pack as the application ships them: an SQLite file
// in rollback-journal mode whose user_version is the pack's version, with one
// table naming the pack and a marker that tells two builds apart.
inline void buildContentPack(const QString &path, int version, const QString &marker)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    {
        SqliteDatabase db(path);
        db.exec("CREATE TABLE pack_info (marker TEXT NOT NULL)");
        db.prepare("INSERT INTO pack_info (marker) VALUES (?1)").bindText(1, marker).run();
        db.exec(("PRAGMA user_version = " + std::to_string(version)).c_str());
        db.exec("PRAGMA journal_mode = DELETE");
    }
}

// The marker of an open pack.
inline QString packMarker(SqliteDatabase &db)
{
    auto statement = db.prepare("SELECT marker FROM pack_info");
    return statement.next() ? statement.columnText(0) : QString();
}
