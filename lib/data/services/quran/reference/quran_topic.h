#pragma once

#include <QList>
#include <QString>

#include <optional>

// One topic of the study tree.
struct QuranTopic {
    qint64 id = 0;
    QString name;
    // None for a top-level topic.
    std::optional<qint64> parentId;
    // The ayahs attached to this topic itself (not its sub-topics), as Quran
    // verse ids, in the stored order.
    QList<qint64> verseIds;

    friend bool operator==(const QuranTopic &, const QuranTopic &) = default;
};
