/*
 * Fetches pictures into a disk folder and hands QML a local file URL for them. Setting a loader's
 * address takes a new ticket and starts a coroutine, which asks the cache for a file and reports
 * back only while that ticket is the latest. The cache answers from disk when it can; otherwise it
 * downloads under a partial name, checks the header, renames and trims. All loads share one client
 * and one set of options.
 */
#include "ui/core/network_image_loader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

#include <memory>

#include "paths/app_directories.h"
#include "utils/guarded.h"

namespace network_image_detail {

HttpClient::Options &options()
{
    static HttpClient::Options current = [] {
        HttpClient::Options defaults;
        defaults.followRedirects = true;
        return defaults;
    }();
    return current;
}

std::unique_ptr<HttpClient> &client()
{
    // Built on first use from the options of that moment; later changes to them need a reset to
    // reach a client.
    static std::unique_ptr<HttpClient> http;
    if (!http)
        http = std::make_unique<HttpClient>(options());
    return http;
}

// Reads the header only: no pixels are decoded to tell a picture.
bool isPicture(const QString &path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    // Either side over 8192 pixels refuses the picture, since a small file can unpack into a huge
    // image.
    return reader.canRead() && size.isValid() && size.width() <= 8192 && size.height() <= 8192;
}

} // namespace network_image_detail

using namespace network_image_detail;

void NetworkImageCache::setHttpOptions(HttpClient::Options value)
{
    options() = std::move(value);
    // Dropping the client makes the next load build one with the new options.
    client().reset();
}

QString NetworkImageCache::folder() { return AppDirectories::applicationSupport() + QStringLiteral("/image_cache"); }

QString NetworkImageCache::fileOf(const QUrl &url)
{
    // The hash gives any address a fixed-length name of 64 hex digits with no character a file
    // system would reject.
    const QByteArray digest = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex();
    return folder() + QLatin1Char('/') + QString::fromLatin1(digest);
}

QCoro::Task<std::optional<QString>> NetworkImageCache::load(QUrl url)
{
    if (!HttpClient::isPermitted(url, options().allowLoopbackHttp))
        co_return std::nullopt;
    const QString path = fileOf(url);
    if (QFileInfo::exists(path))
        co_return path;
    if (!QDir().mkpath(folder()))
        co_return std::nullopt;
    // A name of its own per fetch: two loads of one address never share a half file.
    static quint64 serial = 0;
    const QString partial = path + QStringLiteral(".part%1").arg(++serial);
    try {
        QCoro::Task<qint64> downloading = client()->download(url, partial, kMaxImageBytes);
        co_await std::move(downloading);
    } catch (const HttpError &) {
        co_return std::nullopt;
    }
    if (!isPicture(partial)) {
        QFile::remove(partial);
        co_return std::nullopt;
    }
    // QFile::rename does not overwrite, so a file another load put there meanwhile has to go
    // first.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        co_return std::nullopt;
    }
    trim();
    co_return path;
}

void NetworkImageCache::trim()
{
    // Sorted newest first, so the running total passes the cap at the older files. With nine files
    // of 8 MiB, the first eight reach exactly 64 MiB and stay; the ninth is removed.
    QFileInfoList files = QDir(folder()).entryInfoList(QDir::Files, QDir::Time);
    qint64 total = 0;
    for (const QFileInfo &file : files) {
        total += file.size();
        if (total > kMaxCacheBytes)
            QFile::remove(file.absoluteFilePath());
    }
}

NetworkImageLoader::NetworkImageLoader(QObject *parent) : QObject(parent) {}

void NetworkImageLoader::setUrl(const QString &url)
{
    // Setting the same address again starts nothing, even after a failure.
    if (url == m_url && m_status != None)
        return;
    m_url = url;
    m_source = QUrl();
    const quint64 ticket = ++m_ticket;
    m_status = url.isEmpty() ? None : Loading;
    emit changed();
    if (!url.isEmpty())
        spawnGuarded(QStringLiteral("image load failed"), fetch(url, ticket));
}

QCoro::Task<> NetworkImageLoader::fetch(QString url, quint64 ticket)
{
    const QPointer<NetworkImageLoader> self(this);
    QCoro::Task<std::optional<QString>> loading = NetworkImageCache::load(QUrl(url, QUrl::StrictMode));
    const std::optional<QString> file = co_await std::move(loading);
    // The pointer is tested first because m_ticket belongs to the loader, which may have been
    // destroyed during the wait.
    if (!self || ticket != m_ticket)
        co_return;
    m_status = file ? Ready : Failed;
    m_source = file ? QUrl::fromLocalFile(*file) : QUrl();
    emit changed();
}

#include "moc_network_image_loader.cpp"
