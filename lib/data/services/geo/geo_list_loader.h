#pragma once

#include <QString>

#include <memory>

#include "data/services/geo/geo_tables.h"

// The largest list file read. The JSON city list is about 27 MB; the cap
// bounds what a damaged or replaced file can make the parser allocate.
inline constexpr qint64 kMaxGeoListBytes = 64LL * 1024 * 1024;

// Reads and parses the list files (run it on a worker: the JSON city list
// takes a few hundred milliseconds, its compact table a fraction of that).
// Cities: the compact table the build makes (city_table_file.h), or a JSON
// array of {name, countryCode, stateCode, latitude, longitude, population},
// coordinates as decimal texts or numbers, the population an optional whole
// number; an entry whose coordinates do not both parse to finite numbers
// keeps no point.
// Countries: a JSON array of {name, isoCode, otherNames}, otherNames an
// optional array of texts. States: a JSON array of {name,
// countryCode, isoCode}, which takes the place of the ones a city table
// holds; without a path there are the table's or none. Throws GeoListError
// when a file cannot be read, is larger than maxBytes or is not such JSON.
std::shared_ptr<const GeoTables> loadGeoTables(const QString &citiesPath, const QString &countriesPath,
                                               const QString &statesPath, qint64 maxBytes = kMaxGeoListBytes);
inline std::shared_ptr<const GeoTables> loadGeoTables(const QString &citiesPath, const QString &countriesPath,
                                                      qint64 maxBytes = kMaxGeoListBytes)
{
    return loadGeoTables(citiesPath, countriesPath, QString(), maxBytes);
}
