#pragma once

#include <QHashFunctions>
#include <QPointF>
#include <QString>

// The spherical Web Mercator projection of the standard 256-pixel tile grid:
// at zoom z the world is 256 · 2^z pixels square, x growing east from
// longitude -180 and y growing south from latitude +85.0511.
namespace web_mercator {

constexpr int kTileSize = 256;
constexpr int kMinZoom = 0;
constexpr int kMaxZoom = 19;
// Where the square world ends; the poles themselves lie at infinity.
constexpr double kMaxLatitude = 85.05112877980659;

struct TileKey {
    int zoom = 0;
    int x = 0;
    int y = 0;

    friend bool operator==(const TileKey &, const TileKey &) = default;
};

inline size_t qHash(const TileKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.zoom, key.x, key.y);
}

// World pixel of a point at a (possibly fractional) zoom.
QPointF worldPixel(double latitude, double longitude, double zoom);
// The point at a world pixel; x wraps round the world, y is clamped to it.
QPointF latLngAt(QPointF pixel, double zoom); // x = latitude, y = longitude
// The tile that holds the point at an integer zoom.
TileKey tileFor(double latitude, double longitude, int zoom);
// The tile's address from a template with {z}, {x} and {y}.
QString tileAddress(const QString &addressTemplate, const TileKey &key);

} // namespace web_mercator
