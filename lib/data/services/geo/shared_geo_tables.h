#pragma once

#include <QFuture>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "data/services/geo/geo_tables.h"

class AssetBundle;

// The parsed lists, shared by every resolver of the process. A lookup that
// starts while a parse is running waits for that parse instead of starting
// its own; a parse that failed is forgotten, so the next lookup reads the
// files again. Used from the UI thread only; the parse runs on a worker.
class SharedGeoTables {
public:
    using Loader = std::function<std::shared_ptr<const GeoTables>(const QString &citiesPath, const QString &countriesPath,
                                                                  const QString &statesPath)>;

    explicit SharedGeoTables(Loader loader);

    // The tables for these files (one set is kept: asking for other files
    // drops it). Throws GeoListError when they cannot be read.
    QCoro::Task<std::shared_ptr<const GeoTables>> tables(QString citiesPath, QString countriesPath,
                                                         QString statesPath = {});

    static SharedGeoTables &process();

private:
    struct Outcome {
        std::shared_ptr<const GeoTables> tables;
        std::string error;
    };

    Loader m_loader;
    QString m_key;
    std::optional<QFuture<Outcome>> m_load;
    quint64 m_generation = 0;
};

// The asset folder's city, country and state lists as the process has parsed
// them: the coordinate resolver and the city picker share one parse and one
// copy. Without the state list (in the city table or beside the JSON city
// list) the cities simply name no region.
QCoro::Task<std::shared_ptr<const GeoTables>> assetGeoTables(AssetBundle *assets);
inline constexpr const char *kCitiesAsset = "assets/geo/cities.json";
inline constexpr const char *kCountriesAsset = "assets/geo/countries.json";
inline constexpr const char *kStatesAsset = "assets/geo/states.json";
inline constexpr const char *kCityTableAsset = "assets/geo/cities.bin";
