#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One named refresh signal; screens connect to refreshed().
class RefreshStream : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QObject::QObject;
signals:
    void refreshed();
};

// Named broadcast refresh signals: a service that changed data raises a name,
// every screen following that name reloads. A name nobody has asked for yet
// has no stream, so raising it is lost, not queued.
class RefreshService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static RefreshService &instance();
    static RefreshService *create(class QQmlEngine *, class QJSEngine *);

    // Creates the name's stream on first use. Many screens may follow one name.
    Q_INVOKABLE RefreshStream *getRefreshStream(const QString &name);
    // Listeners hear the event after this call has returned.
    Q_INVOKABLE void triggerRefresh(const QString &name);

private:
    explicit RefreshService(QObject *parent = nullptr) : QObject(parent) {}
    QHash<QString, RefreshStream *> m_streams;
};
