#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <optional>

// Loads profile pictures for DesktopAvatar: https addresses only, the answer
// capped in bytes and decoded at the avatar's size with a bounded
// allocation. Loaded pictures are kept under a short id that the "avatar"
// image provider serves.
class AvatarPictureLoader {
public:
    // Gets the bytes at an https address; throws on any failure.
    using Fetch = std::function<QCoro::Task<QByteArray>(QUrl)>;

    static constexpr qint64 kMaxBytes = 2 * 1024 * 1024;
    static constexpr int kMaxCached = 32;

    static AvatarPictureLoader &instance();

    // Whether an address may be loaded at all: https with a host.
    static bool isLoadable(const QString &address);

    // Replaces how bytes are fetched (tests); an empty function restores the
    // network.
    void setFetch(Fetch fetch);

    // The id of the picture at that address, decoded at that many pixels;
    // absent when the address is not https or anything fails. A picture
    // already loaded at that size is not fetched again.
    QCoro::Task<std::optional<QString>> load(QString address, QSize pixels);

    // The picture kept under an id, or a null image.
    QImage picture(const QString &id) const { return m_pictures.value(id); }

    // Decodes image bytes at (at most) that many pixels, refusing pictures
    // that would need an unreasonable amount of memory.
    static QImage decode(const QByteArray &bytes, QSize pixels);

private:
    AvatarPictureLoader() = default;
    QCoro::Task<QByteArray> fetch(QUrl url);

    Fetch m_fetch;
    QHash<QString, QImage> m_pictures;
    QHash<QString, QString> m_idsByKey;
    int m_nextId = 0;
};

// Serves "image://avatar/<id>" from the loader's pictures.
class AvatarImageProvider : public QQuickImageProvider {
public:
    AvatarImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
