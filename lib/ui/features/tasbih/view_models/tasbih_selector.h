#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "domain/models/tasbih_models.h"

// One row of the dhikr selector: the item at its position in the counter,
// its glyph (a check once done, else its category's), its category's name
// (empty when the category is gone) and its target.
struct TasbihSelectorRow {
    Q_GADGET
    QML_VALUE_TYPE(tasbihSelectorRow)
    Q_PROPERTY(int index MEMBER index CONSTANT)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString arabicText MEMBER arabicText CONSTANT)
    Q_PROPERTY(QString glyph MEMBER glyph CONSTANT)
    Q_PROPERTY(QString categoryName MEMBER categoryName CONSTANT)
    Q_PROPERTY(QString targetText MEMBER targetText CONSTANT)
    Q_PROPERTY(bool current MEMBER current CONSTANT)
    Q_PROPERTY(bool done MEMBER done CONSTANT)

public:
    int index = 0;
    QString id;
    QString name;
    QString arabicText;
    QString glyph;
    QString categoryName;
    QString targetText;
    bool current = false;
    bool done = false;

    bool operator==(const TasbihSelectorRow &) const = default;
};

// What the selector sheet shows: the rows and the badge "done/total", which
// turns to the success colour once every item (of at least one) is done.
struct TasbihSelectorContent {
    QList<TasbihSelectorRow> rows;
    QString progressText;
    bool allDone = false;

    static TasbihSelectorContent build(const QList<TasbihItem> &items, const QList<TasbihCategory> &categories,
                                       const QSet<QString> &completedIds, qsizetype currentIndex);
};
