#include "data/services/geo/shared_geo_tables.h"

#include <QCoroFuture>
#include <QtConcurrent>

SharedGeoTables::SharedGeoTables(Loader loader) : m_loader(std::move(loader)) {}

SharedGeoTables &SharedGeoTables::process()
{
    static SharedGeoTables shared([](const QString &cities, const QString &countries) {
        return loadGeoTables(cities, countries);
    });
    return shared;
}

QCoro::Task<std::shared_ptr<const GeoTables>> SharedGeoTables::tables(QString citiesPath, QString countriesPath)
{
    const QString key = citiesPath + QLatin1Char('\n') + countriesPath;
    if (!m_load || m_key != key) {
        m_key = key;
        ++m_generation;
        // Nothing is thrown across the thread: the worker hands back the
        // tables or the reason, and the reason is thrown here.
        m_load = QtConcurrent::run([loader = m_loader, citiesPath, countriesPath]() -> Outcome {
            try {
                return Outcome{loader(citiesPath, countriesPath), {}};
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
