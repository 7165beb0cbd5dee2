#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The five daily prayers by the names every map of marks uses.
namespace daily_prayers {

inline const QStringList &names()
{
    static const QStringList list = {QStringLiteral("Fajr"), QStringLiteral("Dhuhr"), QStringLiteral("Asr"),
                                     QStringLiteral("Maghrib"), QStringLiteral("Isha")};
    return list;
}

// The five names, each unmarked.
inline QMap<QString, bool> unmarked()
{
    QMap<QString, bool> marks;
    for (const QString &name : names())
        marks.insert(name, false);
    return marks;
}

// A full day has all five prayers present and marked, and no flag unmarked.
// An empty or partial map (an old or foreign entry) is not a full day, however
// many of its values are true.
inline bool isFullDay(const QMap<QString, bool> &marks)
{
    for (const QString &name : names()) {
        if (!marks.value(name, false))
            return false;
    }
    for (const bool marked : marks) {
        if (!marked)
            return false;
    }
    return true;
}

// Every prayer but Isha marked (all four present) and Isha not: a day whose
// Isha may still be prayed after midnight.
inline bool onlyIshaMissing(const QMap<QString, bool> &marks)
{
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        if (it.key() != QLatin1String("Isha") && !it.value())
            return false;
    }
    for (const QString &name : names()) {
        if (name != QLatin1String("Isha") && !marks.value(name, false))
            return false;
    }
    return !marks.value(QStringLiteral("Isha"), false);
}

inline int countMarked(const QMap<QString, bool> &marks)
{
    int count = 0;
    for (const bool marked : marks)
        count += marked ? 1 : 0;
    return count;
}

inline bool anyMarked(const QMap<QString, bool> &marks) { return countMarked(marks) > 0; }

} // namespace daily_prayers
