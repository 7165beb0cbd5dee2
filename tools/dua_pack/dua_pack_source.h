#pragma once

#include <QList>
#include <QString>

#include "dua_pack_writer.h"

// One collection of the du'a data kept in the repository (data/), as the
// pack names and numbers it.
struct DuaPackCollection {
    QString name;  // "1. Morning Dhikr"
    int number = 0;
    QList<DuaPackRow> rows;
};

// The five collections read from the data folder's JSON files, in pack
// order, each du'a numbered 1000 × the collection's number + its position
// (from 1), so an id means the same du'a on every build. Throws
// std::runtime_error naming the file for a file that is missing, is not a
// JSON list of objects, or holds a non-text field or more than 999 entries.
QList<DuaPackCollection> readDuaPackSource(const QString &dataFolder);

// Writes the shipped pack (version 1) from the data folder.
void buildDuaPack(const QString &dataFolder, const QString &schemaPath, const QString &packPath);
