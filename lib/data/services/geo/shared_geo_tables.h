#pragma once

#include <QFuture>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "data/services/geo/geo_tables.h"

// The parsed lists, shared by every resolver of the process. A lookup that
// starts while a parse is running waits for that parse instead of starting
// its own; a parse that failed is forgotten, so the next lookup reads the
// files again. Used from the UI thread only; the parse runs on a worker.
class SharedGeoTables {
public:
    using Loader = std::function<std::shared_ptr<const GeoTables>(const QString &citiesPath, const QString &countriesPath)>;

    explicit SharedGeoTables(Loader loader);

    // The tables for these two files (one pair is kept: asking for other
    // files drops it). Throws GeoListError when they cannot be read.
    QCoro::Task<std::shared_ptr<const GeoTables>> tables(QString citiesPath, QString countriesPath);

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
