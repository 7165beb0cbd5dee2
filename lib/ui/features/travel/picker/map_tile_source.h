#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <memory>

#include "ui/features/travel/picker/web_mercator.h"

class HttpClient;

// Map tiles fetched over https from a tile server whose address template
// holds {z}, {x} and {y}, each request naming the application in its
// User-Agent, each answer size-capped and decoded with a bounded allocation.
// A small in-memory cache keeps the latest tiles; a tile that failed is not
// asked for again, and its place stays empty.
class MapTileSource : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kMaxTileBytes = 512 * 1024;
    static constexpr int kMaxCachedTiles = 256;
    static inline const QString kTemplateKey = QStringLiteral("MAP_TILE_URL_TEMPLATE");
    static inline const QString kDefaultTemplate = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    static inline const QByteArray kUserAgent = "com.yarrowbyte.miqvera (Miqvera travel mode)";

    MapTileSource(std::shared_ptr<HttpClient> client, QString addressTemplate, QObject *parent = nullptr);
    ~MapTileSource() override;

    // The process's source, over the template of the .env asset (the
    // OpenStreetMap server when unset); tests put their own in its place.
    static MapTileSource &shared();
    static void setShared(MapTileSource *source);

    QString addressTemplate() const { return m_template; }
    // The cached tile, or a null image while it loads or when it failed;
    // asking for a tile that is neither cached nor failed starts its fetch.
    QImage tile(const web_mercator::TileKey &key);
    // Puts a tile in the cache as if fetched (benchmarks, tests).
    void insert(const web_mercator::TileKey &key, const QImage &image);
    bool failed(const web_mercator::TileKey &key) const { return m_failed.contains(key); }
    int cachedCount() const { return int(m_cache.size()); }

signals:
    void tileArrived();

private:
    QCoro::Task<> fetch(web_mercator::TileKey key);

    std::shared_ptr<HttpClient> m_client;
    QString m_template;
    QHash<web_mercator::TileKey, QImage> m_cache;
    QList<web_mercator::TileKey> m_order; // oldest first
    QSet<web_mercator::TileKey> m_pending;
    QSet<web_mercator::TileKey> m_failed;
};
