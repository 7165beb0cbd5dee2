/*
 * Answers the org.freedesktop.Notifications methods as slots and stores their arguments for a test
 * to read. Nothing is displayed, and no signal about closing or a chosen action is sent back.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A notification server as a desktop runs one: it records what it is asked
// to show and close.
class RecordingNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notification {
        QString appName;
        uint replacesId = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
    };
    QList<Notification> notifications;
    QList<uint> closed;

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        notifications.append({appName, replacesId, icon, summary, body, actions, hints, timeout});
        // The entry is appended first, so ids run 41, 42 and so on. A call with replacesId set
        // also gets a new id.
        return uint(40 + notifications.size());
    }
    void CloseNotification(uint id) { closed << id; }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body-markup")}; }
    // Qt D-Bus sends the return value first and the reference parameters after it as further
    // outputs.
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("test");
        version = specVersion = QStringLiteral("1.2");
        return QStringLiteral("recorder");
    }
};
