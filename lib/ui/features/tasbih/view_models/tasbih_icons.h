#pragma once

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One icon a category may carry: the stored key and its label in the choice.
struct TasbihIconChoice {
    Q_GADGET
    QML_VALUE_TYPE(tasbihIconChoice)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)

public:
    QString key;
    QString label;

    bool operator==(const TasbihIconChoice &) const = default;
};

// The ten icons the category dialogs offer, in their order. A key names the
// glyph of the same name in the shipped icon font.
const QList<TasbihIconChoice> &tasbihIconChoices();
// Where key sits among the choices, or -1.
int tasbihIconIndex(const QString &key);
// The glyph that draws a stored key: the key itself when it is one of the
// choices, else the plain ring of the default choice.
QString tasbihIconGlyph(const QString &key);
