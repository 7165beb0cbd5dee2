#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QStringList>

#include <future>
#include <memory>

// The application's own pictures ("assets/icons/qibla.png"), decoded once
// and kept: the pictures a first screen shows can be decoded on another
// core while start-up opens the stores, so the view only takes them. Any
// picture not decoded ahead is decoded when asked for. Thread-safe.
class AssetPictures {
public:
    // The shared store, over the folder holding "assets/...".
    static AssetPictures &shared();

    // Decodes the pictures at that size (an invalid size: their own) on
    // another thread; a later ask waits for it rather than decode again.
    void decodeAside(const QString &assetRoot, const QStringList &paths, QSize size);
    // The picture at that size (an invalid size: its own); null when it
    // cannot be read.
    QImage picture(const QString &assetRoot, const QString &path, QSize size);

    // Forgets every picture (tests).
    void clear();

    // More than the screens show at once; the store starts over when full
    // rather than grow without bound.
    static constexpr int kMaxKept = 256;

private:
    static QString keyOf(const QString &assetRoot, const QString &path, QSize size);
    static QImage decode(const QString &file, QSize size);

    QMutex m_mutex;
    QHash<QString, std::shared_future<QImage>> m_pictures;
};

// Serves "image://asset/<path>" (an asset file by its path in the asset
// folder) from the shared store, at the Image's source size.
class AssetPictureProvider : public QQuickImageProvider {
public:
    explicit AssetPictureProvider(QString assetRoot);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QString m_assetRoot;
};
