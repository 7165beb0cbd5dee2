#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The "Jump to page" dialog's check of what was typed.
class MushafJumpInput : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // The page typed, or 0 when it is no whole number in 1..604 (the dialog
    // then stays open).
    Q_INVOKABLE static int pageOf(const QString &text);
};
