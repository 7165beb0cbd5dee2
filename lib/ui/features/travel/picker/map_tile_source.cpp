/*
 * Serves map tiles from a bounded memory cache and fetches missing ones over HTTP. tile answers at
 * once, with an empty image on a miss, and starts a fetch unless the key is already pending or has
 * failed. A finished fetch stores its image and emits tileArrived, after which asking again finds
 * it.
 */
#include "ui/features/travel/picker/map_tile_source.h"

#include <QPointer>

#include "utils/env_config.h"
#include "http/http_client.h"
#include "ui/features/desktop/views/kit/avatar_picture_loader.h"
#include "utils/guarded.h"

namespace map_tile_detail {
// Not owned: whoever sets it must keep the object alive while it is in use, and setting null
// brings back the built-in source.
MapTileSource *sharedOverride = nullptr;
} // namespace map_tile_detail

MapTileSource::MapTileSource(std::shared_ptr<HttpClient> client, QString addressTemplate, QObject *parent)
    : QObject(parent), m_client(std::move(client)), m_template(std::move(addressTemplate))
{
}

MapTileSource::~MapTileSource() = default;

MapTileSource &MapTileSource::shared()
{
    if (map_tile_detail::sharedOverride)
        return *map_tile_detail::sharedOverride;
    // Built on the first call that finds no override, so the address template is read once. An
    // unset or empty setting selects the default.
    static MapTileSource source(std::make_shared<HttpClient>(),
                                EnvConfig::shared().get(kTemplateKey).value_or(QString()).isEmpty()
                                    ? kDefaultTemplate
                                    : *EnvConfig::shared().get(kTemplateKey));
    return source;
}

void MapTileSource::setShared(MapTileSource *source) { map_tile_detail::sharedOverride = source; }

QImage MapTileSource::tile(const web_mercator::TileKey &key)
{
    const auto found = m_cache.constFind(key);
    if (found != m_cache.cend())
        return *found;
    if (!m_client) {
        m_failed.insert(key);
        return {};
    }
    if (!m_failed.contains(key) && !m_pending.contains(key)) {
        // Marked before the fetch starts, because fetch removes the mark and might finish before
        // spawnGuarded returns.
        m_pending.insert(key);
        spawnGuarded(QStringLiteral("map: fetching a tile"), fetch(key));
    }
    return {};
}

void MapTileSource::insert(const web_mercator::TileKey &key, const QImage &image)
{
    // A key enters the order once, so replacing its image keeps its place. Eviction follows first
    // insertion, not last use.
    if (!m_cache.contains(key))
        m_order.append(key);
    m_cache.insert(key, image);
    while (m_order.size() > kMaxCachedTiles)
        m_cache.remove(m_order.takeFirst());
}

QCoro::Task<> MapTileSource::fetch(web_mercator::TileKey key)
{
    const QPointer<MapTileSource> self(this);
    const std::shared_ptr<HttpClient> client = m_client;
    HttpRequest request;
    request.url = QUrl(web_mercator::tileAddress(m_template, key));
    request.headers.append({QByteArray("User-Agent"), kUserAgent});
    request.maxResponseBytes = kMaxTileBytes;
    request.deadline = std::chrono::seconds(20);
    QImage image;
    try {
        auto send = client->send(request);
        const HttpResponse response = co_await send;
        if (response.status >= 200 && response.status < 300)
            image = AvatarPictureLoader::decode(response.body, QSize());
    } catch (const std::exception &) {
        // Offline or refused: the tile's place stays empty.
    }
    if (!self)
        co_return;
    m_pending.remove(key);
    // A status outside 200 to 299, an exception and an undecodable body all end here, and tile
    // does not request a failed key again.
    if (image.isNull()) {
        m_failed.insert(key);
        co_return;
    }
    // Stored before the signal, so a handler that calls tile right away gets the image.
    insert(key, image);
    emit tileArrived();
}

#include "moc_map_tile_source.cpp"
