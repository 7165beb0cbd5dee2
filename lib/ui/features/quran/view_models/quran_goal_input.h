#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The goal dialog's check of what was typed.
class QuranGoalInput : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // The goal typed, or 0 when it is no whole number in 1..100 (the dialog
    // then stays open).
    Q_INVOKABLE static int goalOf(const QString &text);
};
