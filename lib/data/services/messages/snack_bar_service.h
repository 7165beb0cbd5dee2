#pragma once

#include <QtQml/qqmlregistration.h>

#include "data/services/messages/transient_message.h"

class QJSEngine;
class QQmlEngine;

// The message bar at the bottom of the window.
class SnackBarService : public TransientMessage {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static SnackBarService &instance();
    static SnackBarService *create(QQmlEngine *, QJSEngine *);

    void show(const QString &message, const QColor &color, std::chrono::milliseconds duration)
    {
        present(message, color, duration);
    }

private:
    explicit SnackBarService(QObject *parent = nullptr) : TransientMessage(parent) {}
};
