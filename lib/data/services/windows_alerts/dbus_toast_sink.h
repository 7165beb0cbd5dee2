#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

#include "data/services/windows_alerts/toast_sink.h"

// Toasts as desktop notifications (org.freedesktop.Notifications over the
// session bus): the toast's title, body and attribution, its actions keyed by
// their activation arguments, and a "default" action for a click on the
// notification itself, reported as the empty argument. Without a bus, or
// when no notification service answers, each toast becomes one printed line.
class DbusToastSink : public QObject, public ToastSink {
    Q_OBJECT
public:
    // What a toast's XML holds for a notification.
    struct Content {
        QString title;
        QString body;
        QString attribution;
        QString image;
        // (activation argument, label) in the toast's order.
        QList<std::pair<QString, QString>> actions;
        bool silent = false;
        // A sound file to play instead of the server's own sound.
        QString soundFile;
    };

    explicit DbusToastSink(QDBusConnection connection = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    // Always succeeds: with no notification service the toasts are printed.
    QCoro::Task<bool> initialize(ToastSettings settings) override;
    void showToast(const QString &xml) override;
    void clearHistory() override;
    void setActivationHandler(ActivationHandler handler) override;
    QString destination() const override;

    // Shows the content at once and answers the server's id for it (0 when
    // it could only be printed); a later click reaches actionInvoked.
    void show(const Content &content, std::function<void(uint)> shown);
    // Closes one of our notifications.
    void close(uint id);

    // Nothing when the text is not a toast.
    static std::optional<Content> parseToastXml(const QString &xml);

    // The ids of our notifications that the server has not closed.
    const QSet<uint> &shownIds() const { return m_shown; }

signals:
    // A click on one of our notifications: its action's key, or empty for
    // the notification itself.
    void actionInvoked(uint id, const QString &actionKey);

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    void print(const Content &content) const;

    QDBusConnection m_connection;
    bool m_initialized = false;
    bool m_subscribed = false;
    QString m_appName;
    // The notifications we showed that are still open.
    QSet<uint> m_shown;
    ActivationHandler m_handler;
};
