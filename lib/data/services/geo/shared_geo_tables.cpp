#include "data/services/geo/shared_geo_tables.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent>

#include "asset_bundle/asset_bundle.h"
#include "data/services/geo/geo_list_loader.h"

SharedGeoTables::SharedGeoTables(Loader loader) : m_loader(std::move(loader)) {}

SharedGeoTables &SharedGeoTables::process()
{
    static SharedGeoTables shared([](const QString &cities, const QString &countries, const QString &states) {
        return loadGeoTables(cities, countries, states);
    });
    return shared;
}

QCoro::Task<std::shared_ptr<const GeoTables>> SharedGeoTables::tables(QString citiesPath, QString countriesPath,
                                                                      QString statesPath)
{
    const QString key = citiesPath + QLatin1Char('\n') + countriesPath + QLatin1Char('\n') + statesPath;
    if (!m_load || m_key != key) {
        m_key = key;
        ++m_generation;
        // Nothing is thrown across the thread: the worker hands back the
        // tables or the reason, and the reason is thrown here.
        m_load = QtConcurrent::run([loader = m_loader, citiesPath, countriesPath, statesPath]() -> Outcome {
            try {
                return Outcome{loader(citiesPath, countriesPath, statesPath), {}};
            } catch (const std::exception &error) {
                return Outcome{nullptr, error.what()};
            } catch (...) {
                return Outcome{nullptr, "The city list could not be parsed"};
            }
        });
    }
    const quint64 generation = m_generation;
    // A named local: GCC 12 mishandles non-trivial temporaries inside a
    // co_await expression.
    QFuture<Outcome> load = *m_load;
    const Outcome outcome = co_await load;
    if (!outcome.tables) {
        if (generation == m_generation)
            m_load.reset();
        throw GeoListError(outcome.error.empty() ? std::string("The city list could not be parsed") : outcome.error);
    }
    const std::shared_ptr<const GeoTables> tables = outcome.tables;
    co_return tables;
}

QCoro::Task<std::shared_ptr<const GeoTables>> assetGeoTables(AssetBundle *assets)
{
    if (!assets)
        throw std::runtime_error("no asset bundle");
    // The files are read by path on the worker, past the bundle's cache: the
    // bytes are needed once, and a cached copy would stay for good.
    // The compact table the build makes from the JSON city and state lists
    // reads far faster than the lists and holds the states too; a folder
    // without it (a test's) has the lists themselves.
    QString cities = assets->filePath(QString::fromLatin1(kCityTableAsset));
    QString states;
    if (!QFileInfo::exists(cities)) {
        cities = assets->filePath(QString::fromLatin1(kCitiesAsset));
        states = assets->filePath(QString::fromLatin1(kStatesAsset));
        if (!QFileInfo::exists(states))
            states.clear();
    }
    const QString countries = assets->filePath(QString::fromLatin1(kCountriesAsset));
    if (cities.isEmpty() || countries.isEmpty())
        throw std::runtime_error("the city and country lists are missing from the assets");
    QCoro::Task<std::shared_ptr<const GeoTables>> loading = SharedGeoTables::process().tables(cities, countries, states);
    const std::shared_ptr<const GeoTables> found = co_await std::move(loading);
    co_return found;
}
