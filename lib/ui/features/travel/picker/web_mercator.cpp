/*
 * Converts between latitude and longitude, world pixels and tile keys, and fills in tile
 * addresses. worldPixel and latLngAt are inverses within the projection's limits, and tileFor
 * builds on worldPixel.
 */
#include "ui/features/travel/picker/web_mercator.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace web_mercator {

QPointF worldPixel(double latitude, double longitude, double zoom)
{
    const double size = kTileSize * std::exp2(zoom);
    // At a pole the logarithm below would have no finite value.
    const double lat = std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180.0;
    const double x = (longitude + 180.0) / 360.0 * size;
    const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / std::numbers::pi) / 2.0 * size;
    return {x, y};
}

QPointF latLngAt(QPointF pixel, double zoom)
{
    const double size = kTileSize * std::exp2(zoom);
    double longitude = pixel.x() / size * 360.0 - 180.0;
    // fmod keeps the sign of its input, hence the correction below: 190 becomes -170 and -190
    // becomes 170.
    longitude = std::fmod(longitude + 180.0, 360.0);
    if (longitude < 0)
        longitude += 360.0;
    longitude -= 180.0;
    const double y = std::clamp(pixel.y(), 0.0, size);
    const double n = std::numbers::pi * (1.0 - 2.0 * y / size);
    const double latitude = std::atan(std::sinh(n)) * 180.0 / std::numbers::pi;
    return {latitude, longitude};
}

TileKey tileFor(double latitude, double longitude, int zoom)
{
    const QPointF pixel = worldPixel(latitude, longitude, zoom);
    const int last = (1 << zoom) - 1;
    // Longitude 180 falls just past the last column: at zoom 2 it gives 4, which is pulled back to
    // 3.
    return TileKey{zoom, std::clamp(int(std::floor(pixel.x() / kTileSize)), 0, last),
                   std::clamp(int(std::floor(pixel.y() / kTileSize)), 0, last)};
}

QString tileAddress(const QString &addressTemplate, const TileKey &key)
{
    QString address = addressTemplate;
    address.replace(QStringLiteral("{z}"), QString::number(key.zoom));
    address.replace(QStringLiteral("{x}"), QString::number(key.x));
    address.replace(QStringLiteral("{y}"), QString::number(key.y));
    return address;
}

} // namespace web_mercator
