#pragma once

#include <QList>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <stdexcept>

// A place found at a point: its parts as the geocoding service names them.
struct Placemark {
    QString name;
    QString street;
    QString locality;
    QString administrativeArea;
    QString country;
};

struct GeoLocation {
    double latitude = 0;
    double longitude = 0;
};

class GeocodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's geocoding service: reverse lookups (a point to its
// placemarks) and forward lookups (text to points). Throws GeocodingError
// when the service cannot answer.
class Geocoder {
public:
    virtual ~Geocoder() = default;
    virtual QCoro::Task<QList<Placemark>> placemarksAt(double latitude, double longitude) = 0;
    virtual QCoro::Task<QList<GeoLocation>> locationsFor(QString query) = 0;
};

// This machine has no geocoding service: every lookup fails at once, and the
// callers fall back to coordinates.
class LocalGeocoder : public Geocoder {
public:
    QCoro::Task<QList<Placemark>> placemarksAt(double latitude, double longitude) override;
    QCoro::Task<QList<GeoLocation>> locationsFor(QString query) override;
};

// A label for a placemark: its distinct non-empty parts, most precise first,
// joined by ", ".
QString placemarkLabel(const Placemark &placemark);
