#pragma once

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class AssetBundle;
struct GeoTables;

// A place found for a device position.
struct ResolvedDesktopPlace {
    QString city;        // the nearest listed city, or for Sri Lanka its prayer district
    QString country;
    QString countryCode; // ISO 3166 two-letter code

    friend bool operator==(const ResolvedDesktopPlace &, const ResolvedDesktopPlace &) = default;
};

struct Coordinates {
    double latitude = 0;
    double longitude = 0;
};

// The offline geocoder: city and country names to coordinates, and a position
// to the nearest known city, over the world city and country lists shipped
// as assets. No network service is asked.
class DesktopCoordinateResolver {
public:
    explicit DesktopCoordinateResolver(AssetBundle *assets);
    virtual ~DesktopCoordinateResolver() = default;

    virtual QCoro::Task<std::optional<Coordinates>> coordinatesFor(QString city, QString country);
    virtual QCoro::Task<std::optional<ResolvedDesktopPlace>> resolve(double latitude, double longitude);

    // Great-circle distance on a sphere of radius 6371 km, inputs in degrees.
    static double _distanceKm(double latitude1, double longitude1, double latitude2, double longitude2);

private:
    // The two lists, parsed on a worker at the first use and then kept in a
    // compact form shared by every resolver: the city list is large, and
    // every later lookup only scans the parsed form.
    QCoro::Task<std::shared_ptr<const GeoTables>> tables();

    AssetBundle *m_assets;
};

// The nearest of Sri Lanka's prayer districts to a position.
QString nearestSriLankaDistrict(double latitude, double longitude);
