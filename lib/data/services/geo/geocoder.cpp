/*
 * Fails both geocoding lookups and builds labels from placemark parts.
 */
#include "data/services/geo/geocoder.h"

#include <QStringList>

QCoro::Task<QList<Placemark>> LocalGeocoder::placemarksAt(double, double)
{
    throw GeocodingError("no geocoding service on this platform");
    // Never reached, but it makes this a coroutine, so the error surfaces when the task is
    // awaited.
    co_return {};
}

QCoro::Task<QList<GeoLocation>> LocalGeocoder::locationsFor(QString)
{
    throw GeocodingError("no geocoding service on this platform");
    co_return {};
}

QString placemarkLabel(const Placemark &placemark)
{
    QStringList parts;
    for (const QString &part : {placemark.name, placemark.street, placemark.locality, placemark.administrativeArea,
                                placemark.country}) {
        const QString trimmed = part.trimmed();
        // Compared after trimming, case-sensitively: "Oslo" and " Oslo " give one part, "oslo"
        // another.
        if (!trimmed.isEmpty() && !parts.contains(trimmed))
            parts << trimmed;
    }
    return parts.join(QStringLiteral(", "));
}
