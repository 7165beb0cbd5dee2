#pragma once

#include <QList>
#include <QString>

#include "dua_pack_feelings.h"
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

// The feelings' categories ("Feeling Sad"), numbered from 1 in the table's
// order, each with a copy of the collections' du'a it names; a copy's id is
// 1,000,000 + 10,000 × the feeling's number + the du'a's own id, so a
// bookmark of it keeps its du'a across builds. Throws std::runtime_error
// naming the feeling for an id no collection holds, an id named twice, a
// feeling without du'a or named twice, or a du'a without the title, Arabic
// and translation that a feeling's reader always shows.
QList<DuaPackCollection> feelingCollections(const QList<DuaPackCollection> &collections,
                                            const QList<FeelingDuas> &table);

// Writes the shipped pack (version 2) from the data folder and the feeling
// table.
void buildDuaPack(const QString &dataFolder, const QString &schemaPath, const QString &packPath);
