#pragma once

#include <QList>
#include <QtQml/qqmlregistration.h>

#include "data/services/messages/transient_message.h"

class QJSEngine;
class QQmlEngine;

// The message bar at the bottom of the window.
class SnackBarService : public TransientMessage {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A Material icon's name shown before the text; empty for none.
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
public:
    static SnackBarService &instance();
    static SnackBarService *create(QQmlEngine *, QJSEngine *);

    void show(const QString &message, const QColor &color, std::chrono::milliseconds duration,
              const QString &icon = {})
    {
        m_icon = icon;
        present(message, color, duration);
    }
    // Waits for the bar on screen, if any, to go before showing, so that
    // notices raised together are all read.
    void showQueued(const QString &message, const QColor &color, std::chrono::milliseconds duration);
    QString icon() const { return m_icon; }
    // Drops the waiting notices and the one on screen.
    void clear();

protected:
    void ended() override;

private:
    explicit SnackBarService(QObject *parent = nullptr) : TransientMessage(parent) {}

    struct Waiting {
        QString message;
        QColor color;
        std::chrono::milliseconds duration;
    };
    QList<Waiting> m_waiting;
    QString m_icon;
};
