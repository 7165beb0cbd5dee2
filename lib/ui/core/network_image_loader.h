#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

#include "http/http_client.h"

// Pictures from the network, kept on disk: https addresses only, each answer
// capped in bytes while it streams, written under a temporary name and kept
// only when it decodes as an image; the cache is cut back to its size cap,
// oldest first.
class NetworkImageCache {
public:
    static constexpr qint64 kMaxImageBytes = 8 * 1024 * 1024;
    static constexpr qint64 kMaxCacheBytes = 64 * 1024 * 1024;

    static QString folder();
    // The cached file of an address (whether or not it is there yet).
    static QString fileOf(const QUrl &url);
    // The local file of the picture: from the cache, else fetched; nothing
    // when the address is not allowed or anything fails.
    static QCoro::Task<std::optional<QString>> load(QUrl url);

    // The client's options (tests trust their own server).
    static void setHttpOptions(HttpClient::Options options);

private:
    static void trim();
};

// Gives an Image its picture from an address through the cache: Image
// { source: loader.source }.
class NetworkImageLoader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY changed)
    Q_PROPERTY(QUrl source READ source NOTIFY changed)
    Q_PROPERTY(Status status READ status NOTIFY changed)

public:
    enum Status { None, Loading, Ready, Failed };
    Q_ENUM(Status)

    explicit NetworkImageLoader(QObject *parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString &url);
    QUrl source() const { return m_source; }
    Status status() const { return m_status; }

signals:
    void changed();

private:
    QCoro::Task<> fetch(QString url, quint64 ticket);

    QString m_url;
    QUrl m_source;
    Status m_status = None;
    quint64 m_ticket = 0;
};
