#pragma once

#include <QList>
#include <QString>

// The du'a one feeling of the picker opens, by their ids in the pack's
// collections, in reading order.
struct FeelingDuas {
    QString feeling; // "Urge to Sin": the pack's category is "Feeling " + this
    QList<qint64> duaIds;
};

// The reviewed table of every feeling the picker offers, in its order.
const QList<FeelingDuas> &feelingDuaTable();
