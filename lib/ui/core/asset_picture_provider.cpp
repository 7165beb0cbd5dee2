#include "ui/core/asset_picture_provider.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <QThreadPool>

#include <utility>

namespace {

// The file of a path inside the asset folder, or empty for a path that
// would lead out of it.
QString fileInside(const QString &assetRoot, const QString &path)
{
    const QString root = QDir::cleanPath(assetRoot) + QLatin1Char('/');
    const QString file = QDir::cleanPath(root + path);
    return file.startsWith(root) ? file : QString();
}

} // namespace

AssetPictures &AssetPictures::shared()
{
    static AssetPictures store;
    return store;
}

QString AssetPictures::keyOf(const QString &assetRoot, const QString &path, QSize size)
{
    return QStringLiteral("%1|%2|%3x%4").arg(assetRoot, path).arg(size.width()).arg(size.height());
}

QImage AssetPictures::decode(const QString &file, QSize size)
{
    // A path from a view, never from outside: still, nothing outside the
    // asset folder is read.
    if (file.isEmpty())
        return {};
    // The format named by the file's suffix: no probing of every image
    // plugin for a file of our own.
    QImageReader reader(file, QFileInfo(file).suffix().toLatin1());
    if (size.isValid() && !size.isEmpty())
        reader.setScaledSize(size);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

void AssetPictures::decodeAside(const QString &assetRoot, const QStringList &paths, QSize size)
{
    QMutexLocker lock(&m_mutex);
    if (m_pictures.size() + paths.size() > kMaxKept)
        m_pictures.clear();
    QStringList files;
    QList<std::shared_ptr<std::promise<QImage>>> promises;
    for (const QString &path : paths) {
        const QString key = keyOf(assetRoot, path, size);
        if (m_pictures.contains(key))
            continue;
        auto promise = std::make_shared<std::promise<QImage>>();
        m_pictures.insert(key, promise->get_future().share());
        files << fileInside(assetRoot, path);
        promises << promise;
    }
    if (files.isEmpty())
        return;
    // The shared pool, which the application waits for as it ends: no
    // decoding outlives the image readers it uses.
    QThreadPool::globalInstance()->start([files, promises, size]() {
        for (qsizetype i = 0; i < files.size(); ++i) {
            try {
                promises[i]->set_value(decode(files[i], size));
            } catch (...) {
                promises[i]->set_value(QImage());
            }
        }
    });
}

QImage AssetPictures::picture(const QString &assetRoot, const QString &path, QSize size)
{
    const QString key = keyOf(assetRoot, path, size);
    std::shared_future<QImage> pending;
    {
        QMutexLocker lock(&m_mutex);
        pending = m_pictures.value(key);
    }
    if (pending.valid())
        return pending.get();
    QImage image = decode(fileInside(assetRoot, path), size);
    std::promise<QImage> done;
    done.set_value(image);
    QMutexLocker lock(&m_mutex);
    if (m_pictures.size() >= kMaxKept)
        m_pictures.clear();
    m_pictures.insert(key, done.get_future().share());
    return image;
}

void AssetPictures::clear()
{
    QMutexLocker lock(&m_mutex);
    m_pictures.clear();
}

AssetPictureProvider::AssetPictureProvider(QString assetRoot)
    : QQuickImageProvider(QQuickImageProvider::Image), m_assetRoot(std::move(assetRoot))
{
}

QImage AssetPictureProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QImage image = AssetPictures::shared().picture(m_assetRoot, id, requestedSize);
    if (size)
        *size = image.size();
    return image;
}
