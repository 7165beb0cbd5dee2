#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

#include "data/services/geo/geo_tables.h"

class AssetBundle;

// A country of the country list: its English name and ISO 3166 code.
struct CatalogCountry {
    QString name;
    QString isoCode;
    QStringList otherNames; // common and former names: "UK", "Turkey", "Swaziland"

    friend bool operator==(const CatalogCountry &, const CatalogCountry &) = default;
};

// The positions in `countries` of those that go by the typed text (trimmed,
// then folded as place names are): its ISO code or a name, common or former,
// that is the text first, then a name that starts with it, then one that
// holds it, each in list order. "UK" offers the United Kingdom before
// Ukraine. Every country, in list order, for a blank text.
QList<qsizetype> countriesMatching(const QList<CatalogCountry> &countries, const QString &typed);

// One row of a country's city list.
struct CitySuggestion {
    QString city;
    QString country; // the chosen country's name, empty when none is chosen
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QString> region; // the name of the city's state, when the country lists it
};

// One country's cities sorted by name (UTF-16 code units), held as positions
// in the process's shared tables rather than as a copy, with the names of
// the country's states by their ISO codes.
class CountryCities {
public:
    CountryCities() = default;
    CountryCities(std::shared_ptr<const GeoTables> tables, const QString &isoCode);

    size_t size() const { return m_cities.size(); }
    QString name(size_t index) const;
    CitySuggestion suggestion(size_t index, const QString &country) const;

    struct Matches {
        size_t count = 0;
        std::vector<uint32_t> first; // positions in this list, at most the limit asked for
    };
    // The cities whose folded name (foldedPlaceText: case, accents and the
    // usual transliterations) holds the folded text anywhere: a name that
    // folds to the text itself first, then the larger place before the
    // smaller, then list order. Every city, in list order, for an empty
    // text; none for a text that folds to nothing. The text is not trimmed.
    Matches search(const QString &text, size_t limit) const;

private:
    std::shared_ptr<const GeoTables> m_tables;
    std::vector<uint32_t> m_cities; // indexes into the tables
    // Each city's folded name, in this list's order, one after another:
    // folded once when the country is chosen rather than at each keystroke.
    std::string m_folded;
    std::vector<uint32_t> m_foldedEnds;
    QHash<QString, QString> m_stateNames;
};

// The country list and the country/state/city table the city picker reads.
class CityCatalog {
public:
    virtual ~CityCatalog() = default;
    virtual QCoro::Task<QList<CatalogCountry>> countries() = 0;
    virtual QCoro::Task<CountryCities> citiesOf(QString isoCode) = 0;
};

// The catalogue over the asset folder's lists, parsed once for the process
// and shared with the coordinate resolver.
class AssetCityCatalog : public CityCatalog {
public:
    explicit AssetCityCatalog(AssetBundle *assets);
    QCoro::Task<QList<CatalogCountry>> countries() override;
    QCoro::Task<CountryCities> citiesOf(QString isoCode) override;

private:
    AssetBundle *m_assets;
};
