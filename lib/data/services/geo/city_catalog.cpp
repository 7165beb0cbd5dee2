#include "data/services/geo/city_catalog.h"

#include <QCoroFuture>
#include <QtConcurrent>

#include <algorithm>

#include "data/services/geo/shared_geo_tables.h"

namespace {

QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

bool isAscii(std::string_view utf8)
{
    return std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Whether an ASCII name holds the ASCII needle (already in lower case),
// ignoring the case of the name: the same answer as lower-casing the name,
// without building a string per city.
bool asciiContains(std::string_view name, std::string_view lowerNeedle)
{
    if (lowerNeedle.size() > name.size())
        return false;
    const auto found = std::search(name.begin(), name.end(), lowerNeedle.begin(), lowerNeedle.end(),
                                   [](char a, char b) { return asciiLower(a) == b; });
    return found != name.end();
}

} // namespace

CountryCities::CountryCities(std::shared_ptr<const GeoTables> tables, const QString &isoCode)
    : m_tables(std::move(tables))
{
    const std::string code = isoCode.toStdString();
    const std::span<const uint32_t> cities = m_tables->citiesOf(code);
    // Names are compared in UTF-16 code units, as the list is shown.
    std::vector<std::pair<QString, uint32_t>> named;
    named.reserve(cities.size());
    for (const uint32_t city : cities)
        named.emplace_back(text(m_tables->name(city)), city);
    std::stable_sort(named.begin(), named.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    m_cities.reserve(named.size());
    for (const auto &[name, city] : named)
        m_cities.push_back(city);
    const GeoStates &states = m_tables->states;
    for (size_t index = 0; index < states.size(); ++index) {
        const GeoState state = states[index];
        if (state.countryCode == code)
            m_stateNames.insert(text(state.isoCode), text(state.name));
    }
}

QString CountryCities::name(size_t index) const { return text(m_tables->name(m_cities[index])); }

CitySuggestion CountryCities::suggestion(size_t index, const QString &country) const
{
    const uint32_t city = m_cities[index];
    CitySuggestion row;
    row.city = text(m_tables->name(city));
    row.country = country;
    if (m_tables->hasPoint(city)) {
        row.latitude = m_tables->points[city].latitude;
        row.longitude = m_tables->points[city].longitude;
    }
    const auto state = m_stateNames.constFind(text(m_tables->stateCode(city)));
    if (state != m_stateNames.constEnd())
        row.region = *state;
    return row;
}

CountryCities::Matches CountryCities::search(const QString &needle, size_t limit) const
{
    Matches matches;
    if (needle.isEmpty()) {
        matches.count = m_cities.size();
        for (size_t index = 0; index < std::min(limit, m_cities.size()); ++index)
            matches.first.push_back(uint32_t(index));
        return matches;
    }
    struct Found {
        uint32_t index;
        uint32_t population;
        bool exact;
    };
    std::vector<Found> found;
    const QString lowerNeedle = needle.toLower();
    const std::string utf8Needle = lowerNeedle.toStdString();
    const bool asciiNeedle = isAscii(utf8Needle);
    for (size_t index = 0; index < m_cities.size(); ++index) {
        const uint32_t city = m_cities[index];
        const std::string_view name = m_tables->name(city);
        bool contains = false;
        bool exact = false;
        if (!isAscii(name)) {
            const QString lowerName = text(name).toLower();
            contains = lowerName.contains(lowerNeedle);
            exact = contains && lowerName == lowerNeedle;
        } else if (asciiNeedle) {
            // An ASCII name stays ASCII in lower case, so it cannot hold a
            // needle that is not.
            contains = asciiContains(name, utf8Needle);
            exact = contains && name.size() == utf8Needle.size();
        }
        if (contains)
            found.push_back({uint32_t(index), m_tables->populations[city], exact});
    }
    matches.count = found.size();
    const auto ranksBefore = [](const Found &a, const Found &b) {
        if (a.exact != b.exact)
            return a.exact;
        if (a.population != b.population)
            return a.population > b.population;
        return a.index < b.index;
    };
    // Only the rows shown are put in order.
    const auto shown = found.begin() + std::ptrdiff_t(std::min(limit, found.size()));
    std::partial_sort(found.begin(), shown, found.end(), ranksBefore);
    matches.first.reserve(size_t(shown - found.begin()));
    for (auto row = found.begin(); row != shown; ++row)
        matches.first.push_back(row->index);
    return matches;
}

AssetCityCatalog::AssetCityCatalog(AssetBundle *assets) : m_assets(assets) {}

QCoro::Task<QList<CatalogCountry>> AssetCityCatalog::countries()
{
    QCoro::Task<std::shared_ptr<const GeoTables>> loading = assetGeoTables(m_assets);
    const std::shared_ptr<const GeoTables> tables = co_await std::move(loading);
    QList<CatalogCountry> countries;
    countries.reserve(qsizetype(tables->countries.size()));
    for (const GeoCountry &country : tables->countries) {
        if (!country.name.empty())
            countries.append({QString::fromStdString(country.name), QString::fromStdString(country.isoCode)});
    }
    co_return countries;
}

QCoro::Task<CountryCities> AssetCityCatalog::citiesOf(QString isoCode)
{
    QCoro::Task<std::shared_ptr<const GeoTables>> loading = assetGeoTables(m_assets);
    const std::shared_ptr<const GeoTables> tables = co_await std::move(loading);
    // Sorting a large country's names takes a few milliseconds: off the UI thread.
    QFuture<CountryCities> sorting = QtConcurrent::run([tables, isoCode]() { return CountryCities(tables, isoCode); });
    co_return co_await sorting;
}
