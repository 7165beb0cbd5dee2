/*
 * Fetches profile pictures over https, cuts them to a circle at the asked pixel size and keeps
 * them in memory for Qt Quick to draw. load() checks the address, looks in the cache, then runs
 * fetch() and decode() and hands back a short id, which the image provider later turns into the
 * picture through the shared instance. A failed fetch or decode comes out of load() as an absent
 * id.
 */
#include "avatar_picture_loader.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include "http/http_client.h"

namespace {
// Enough for a decoded 4096 × 4096 picture; a larger one is refused.
constexpr int kAllocationLimitMb = 64;
} // namespace

AvatarPictureLoader &AvatarPictureLoader::instance()
{
    static AvatarPictureLoader loader;
    return loader;
}

bool AvatarPictureLoader::isLoadable(const QString &address)
{
    if (!address.startsWith(QLatin1String("https://")))
        return false;
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

void AvatarPictureLoader::setFetch(Fetch fetch) { m_fetch = std::move(fetch); }

QCoro::Task<QByteArray> AvatarPictureLoader::fetch(QUrl url)
{
    if (m_fetch) {
        auto task = m_fetch(url);
        co_return co_await task;
    }
    static HttpClient client;
    HttpRequest request;
    request.url = url;
    request.maxResponseBytes = kMaxBytes;
    auto sending = client.send(request);
    const HttpResponse response = co_await sending;
    // Throwing keeps the body of an error page away from the decoder; load() turns the exception
    // into an absent id.
    if (response.status < 200 || response.status >= 300)
        throw HttpError("the picture was not found");
    co_return response.body;
}

QImage AvatarPictureLoader::decode(const QByteArray &bytes, QSize pixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAllocationLimitMb);
    // The size is asked for before read() so that the decoder can scale while it reads. If the
    // format cannot tell its size, the picture is decoded in full and scaled when painted below.
    const QSize full = reader.size();
    if (full.isValid() && !pixels.isEmpty()) {
        // Cover the square, as the picture is clipped to a circle.
        reader.setScaledSize(full.scaled(pixels, Qt::KeepAspectRatioByExpanding));
    }
    const QImage image = reader.read();
    if (image.isNull() || pixels.isEmpty())
        return image;
    // Centred and cut to the avatar's circle with a smooth edge (the
    // software scene graph cannot mask an image).
    QImage round(pixels, QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 400 × 200 picture for a 64 × 64 avatar covers 128 × 64 and starts at x = -32, so its
    // middle 64 columns show.
    const QSize covered = image.size().scaled(pixels, Qt::KeepAspectRatioByExpanding);
    const QRect target(QPoint((pixels.width() - covered.width()) / 2, (pixels.height() - covered.height()) / 2),
                       covered);
    painter.drawImage(target, image);
    QPainterPath outside;
    outside.addRect(round.rect());
    QPainterPath circle;
    circle.addEllipse(QRectF(round.rect()));
    painter.setRenderHint(QPainter::Antialiasing);
    // Clear mode wipes whatever the path covers, so the brush colour has no effect.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(outside.subtracted(circle), Qt::black);
    painter.end();
    return round;
}

QCoro::Task<std::optional<QString>> AvatarPictureLoader::load(QString address, QSize pixels)
{
    if (!isLoadable(address) || pixels.isEmpty())
        co_return std::nullopt;
    const QString key = address + QLatin1Char('|') + QString::number(pixels.width()) + QLatin1Char('x') +
                        QString::number(pixels.height());
    if (const auto found = m_idsByKey.constFind(key); found != m_idsByKey.constEnd())
        co_return std::optional<QString>(*found);

    QByteArray bytes;
    try {
        auto fetching = fetch(QUrl(address));
        bytes = co_await fetching;
    } catch (...) {
        co_return std::nullopt;
    }
    // A function given to setFetch() does not go through maxResponseBytes, so the limit is checked
    // here too.
    if (bytes.size() > kMaxBytes)
        co_return std::nullopt;
    const QImage image = decode(bytes, pixels);
    if (image.isNull())
        co_return std::nullopt;

    // Both maps are emptied together, so no key leads to an id without a picture. m_nextId counts
    // on, so an old id is not handed to a different picture.
    if (m_pictures.size() >= kMaxCached) {
        m_pictures.clear();
        m_idsByKey.clear();
    }
    const QString id = QString::number(++m_nextId);
    m_pictures.insert(id, image);
    m_idsByKey.insert(key, id);
    co_return std::optional<QString>(id);
}

QImage AvatarImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    QImage image = AvatarPictureLoader::instance().picture(id);
    if (size)
        *size = image.size();
    return image;
}
