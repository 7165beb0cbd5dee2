#pragma once

#include <QObject>
#include <QString>

#include <QCoroTask>

class QQuickItem;

// Receives the answer of one confirmation (a QML signal) for the awaiting call.
class AppDialogAnswer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
public slots:
    void finish(bool confirmed) { emit answered(confirmed); }
signals:
    void answered(bool confirmed);
};

// The kit's dialogs, opened from C++ over the window of a context item.
class AppDialog {
public:
    // Asks the user to confirm: true for the confirm button, false for the
    // cancel button and for any other way of closing (a tap outside, Escape,
    // the window going away). A destructive confirmation draws its confirm
    // button in the quieter secondary variant.
    static QCoro::Task<bool> confirm(QQuickItem *context, QString title, QString message, QString confirmLabel,
                                     QString cancelLabel = QStringLiteral("Cancel"), bool destructive = false);
};
