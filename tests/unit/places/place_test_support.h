#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QCoreApplication>
#include <QObject>

#include <QCoroSignal>
#include <QCoroTask>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>
#include <stdexcept>

#include "data/services/geo/city_catalog.h"
#include "data/services/geo/geo_list_loader.h"

// Holds a fake's coroutine back until the test opens it; open() returns
// once the coroutine has gone on (the signal resumes it through the event
// loop).
class SettlingGate : public QObject {
    Q_OBJECT
public:
    void open()
    {
        emit opened();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
signals:
    void opened();
};

// bytes written to a file of the folder; answers the file's path.
inline QString writtenFile(const QTemporaryDir &folder, const char *name, const QByteArray &bytes)
{
    QFile file(folder.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return folder.filePath(name);
}

// City, country and state lists written to a folder and parsed as the
// application parses them.
inline std::shared_ptr<const GeoTables> geoTables(const QByteArray &cities, const QByteArray &countries,
                                                  const QByteArray &states)
{
    QTemporaryDir folder;
    return loadGeoTables(writtenFile(folder, "cities.json", cities), writtenFile(folder, "countries.json", countries),
                         writtenFile(folder, "states.json", states));
}

// Both tables hold the same cities, bit for bit (a city without a point
// holds the same NaN in both), grouped alike, and the same states.
inline void expectSameCities(const GeoTables &actual, const GeoTables &expected)
{
    const auto bits = [](const GeoTables &tables) {
        std::vector<uint64_t> coordinates;
        coordinates.reserve(2 * tables.points.size());
        for (const GeoPoint &point : tables.points) {
            coordinates.push_back(std::bit_cast<uint64_t>(point.latitude));
            coordinates.push_back(std::bit_cast<uint64_t>(point.longitude));
        }
        return coordinates;
    };
    // Whole lists of some 200,000 cities: compared without printing them.
    EXPECT_EQ(actual.cityCount(), expected.cityCount());
    EXPECT_TRUE(bits(actual) == bits(expected)) << "the points differ";
    EXPECT_TRUE(actual.names == expected.names) << "the names differ";
    EXPECT_TRUE(std::ranges::equal(actual.nameEnds, expected.nameEnds)) << "the names' ends differ";
    EXPECT_TRUE(std::ranges::equal(actual.populations, expected.populations)) << "the populations differ";
    EXPECT_TRUE(std::ranges::equal(actual.cityCodes, expected.cityCodes)) << "the cities' countries differ";
    EXPECT_TRUE(std::ranges::equal(actual.cityStates, expected.cityStates)) << "the cities' regions differ";
    EXPECT_EQ(actual.codes, expected.codes);
    EXPECT_EQ(actual.stateCodes, expected.stateCodes);
    EXPECT_EQ(actual.codeIndexes, expected.codeIndexes);
    EXPECT_EQ(actual.stateCodeIndexes, expected.stateCodeIndexes);
    EXPECT_TRUE(std::ranges::equal(actual.codeCities, expected.codeCities)
                && std::ranges::equal(actual.codeStarts, expected.codeStarts))
        << "the cities are grouped otherwise";
    const auto columns = [](const GeoStates &states) {
        return std::vector<std::string_view>{states.names.text, states.countryCodes.text, states.isoCodes.text};
    };
    const auto ends = [](const GeoStates &states) {
        return std::vector<std::vector<uint32_t>>{{states.names.ends.begin(), states.names.ends.end()},
                                                  {states.countryCodes.ends.begin(), states.countryCodes.ends.end()},
                                                  {states.isoCodes.ends.begin(), states.isoCodes.ends.end()}};
    };
    EXPECT_EQ(actual.states.size(), expected.states.size());
    EXPECT_TRUE(columns(actual.states) == columns(expected.states) && ends(actual.states) == ends(expected.states))
        << "the states differ";
}

// A catalogue over tables the test made; a country's load can be held back
// at a gate or made to fail.
class FakeCatalog : public CityCatalog {
public:
    explicit FakeCatalog(std::shared_ptr<const GeoTables> tables) : m_tables(std::move(tables)) {}

    QStringList asked;
    bool hold = false; // each load then waits at its own gate, in gates
    std::vector<std::unique_ptr<SettlingGate>> gates;
    bool fail = false;
    bool holdCountries = false; // the country list then waits at a gate too
    bool failCountries = false;

    QCoro::Task<QList<CatalogCountry>> countries() override
    {
        if (holdCountries) {
            gates.push_back(std::make_unique<SettlingGate>());
            auto opened = qCoro(gates.back().get(), &SettlingGate::opened);
            co_await opened;
        }
        if (failCountries)
            throw std::runtime_error("the country list is unreadable");
        QList<CatalogCountry> all;
        for (const GeoCountry &country : m_tables->countries)
            all.append({QString::fromStdString(country.name), QString::fromStdString(country.isoCode), {}});
        co_return all;
    }
    QCoro::Task<CountryCities> citiesOf(QString isoCode) override
    {
        asked << isoCode;
        if (hold) {
            gates.push_back(std::make_unique<SettlingGate>());
            auto opened = qCoro(gates.back().get(), &SettlingGate::opened);
            co_await opened;
        }
        if (fail)
            throw std::runtime_error("the catalogue is unreadable");
        co_return CountryCities(m_tables, isoCode);
    }

private:
    std::shared_ptr<const GeoTables> m_tables;
};
