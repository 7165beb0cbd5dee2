/*
 * Serves the city picker from the shared geo tables: the countries, the ranking of typed text
 * against them, and one country's sorted and searchable cities. AssetCityCatalog awaits the
 * tables, then builds a CountryCities on a worker thread. That object holds indexes into the
 * tables and shares their ownership, so it stays usable after the catalogue is gone. Its sorted
 * index list and its folded names run in parallel, and a position in one must mean the same city
 * in the other.
 */
#include "data/services/geo/city_catalog.h"

#include <QCoroFuture>
#include <QtConcurrent>

#include <algorithm>

#include "data/services/geo/place_name_normalization.h"
#include "data/services/geo/shared_geo_tables.h"

namespace {

QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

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
    // A stable sort keeps cities of the same name in the order in which the tables list them.
    std::stable_sort(named.begin(), named.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    m_cities.reserve(named.size());
    m_foldedEnds.reserve(named.size());
    // Folded names are joined without separators, and each end marks where the next name starts.
    // Bergen and Oslo give "bergenoslo" with ends 6 and 10.
    for (const auto &[name, city] : named) {
        m_cities.push_back(city);
        appendFoldedPlaceText(m_folded, m_tables->name(city));
        m_foldedEnds.push_back(uint32_t(m_folded.size()));
    }
    const GeoStates &states = m_tables->states;
    for (size_t index = 0; index < states.size(); ++index) {
        const GeoState state = states[index];
        // States are keyed by their own code alone, so without this filter equal codes of two
        // countries would overwrite each other.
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
    // A city without a point leaves both coordinates unset, so the caller can tell it from a city
    // at 0, 0.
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
    // Empty text has to be answered before folding, because below an empty folded text means no
    // match. The count covers the whole list even when fewer rows are returned.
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
    std::string folded;
    appendFoldedPlaceText(folded, needle.toStdString());
    // Text that folds to nothing (a mark, an invisible character) names nothing.
    if (folded.empty())
        return matches;
    for (size_t index = 0; index < m_cities.size(); ++index) {
        // Cuts one name out of the joined text: with ends 6 and 10, index 1 starts at 6 and is 4
        // bytes long. Searching name by name keeps a match from running across two neighbours.
        const uint32_t start = index == 0 ? 0 : m_foldedEnds[index - 1];
        const std::string_view name(m_folded.data() + start, m_foldedEnds[index] - start);
        // A name that holds the text and has the same length is equal to it, so comparing sizes is
        // enough to mark an exact match.
        if (name.find(folded) != std::string_view::npos)
            found.push_back({uint32_t(index), m_tables->populations[m_cities[index]], name.size() == folded.size()});
    }
    matches.count = found.size();
    const auto ranksBefore = [](const Found &a, const Found &b) {
        if (a.exact != b.exact)
            return a.exact;
        if (a.population != b.population)
            return a.population > b.population;
        // Positions are unique, so no two rows tie. The partial sort is not stable and would
        // otherwise leave the order of equal rows open.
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

QList<qsizetype> countriesMatching(const QList<CatalogCountry> &countries, const QString &typed)
{
    const QString wanted = typed.trimmed();
    QList<qsizetype> shown;
    if (wanted.isEmpty()) {
        for (qsizetype i = 0; i < countries.size(); ++i)
            shown.append(i);
        return shown;
    }
    const QString folded = foldedPlaceText(wanted);
    // The order of the values matters: std::min keeps a country's best rank, and the sort below
    // puts lower values first.
    enum Rank { Exact, Starts, Holds, None };
    std::vector<std::pair<Rank, qsizetype>> ranked;
    for (qsizetype i = 0; i < countries.size(); ++i) {
        const CatalogCountry &country = countries[i];
        // The ISO code is compared with the trimmed text, not the folded one, and only a whole
        // code counts.
        Rank rank = country.isoCode.compare(wanted, Qt::CaseInsensitive) == 0 ? Exact : None;
        const auto consider = [&](const QString &name) {
            const QString foldedName = foldedPlaceText(name);
            // An empty folded text would count as the start of every name, so it matches none. An
            // exact rank cannot improve, so further names are skipped.
            if (folded.isEmpty() || rank == Exact)
                return;
            if (foldedName == folded)
                rank = Exact;
            else if (foldedName.startsWith(folded))
                rank = std::min(rank, Starts);
            else if (foldedName.contains(folded))
                rank = std::min(rank, Holds);
        };
        consider(country.name);
        for (const QString &other : country.otherNames)
            consider(other);
        if (rank != None)
            ranked.emplace_back(rank, i);
    }
    // Stability keeps list order within a rank. For "guinea", Guinea is Exact, Guinea-Bissau is
    // Starts and Equatorial Guinea is Holds, so they appear in that order wherever the list puts
    // them.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[rank, index] : ranked)
        shown.append(index);
    return shown;
}

AssetCityCatalog::AssetCityCatalog(AssetBundle *assets) : m_assets(assets) {}

QCoro::Task<QList<CatalogCountry>> AssetCityCatalog::countries()
{
    QCoro::Task<std::shared_ptr<const GeoTables>> loading = assetGeoTables(m_assets);
    const std::shared_ptr<const GeoTables> tables = co_await std::move(loading);
    QList<CatalogCountry> countries;
    countries.reserve(qsizetype(tables->countries.size()));
    for (const GeoCountry &country : tables->countries) {
        if (country.name.empty())
            continue;
        QStringList otherNames;
        for (const std::string &other : country.otherNames)
            otherNames.append(QString::fromStdString(other));
        countries.append({QString::fromStdString(country.name), QString::fromStdString(country.isoCode), otherNames});
    }
    co_return countries;
}

// The code is taken by value because the coroutine suspends before using it, and a reference could
// outlive the caller's string. The worker likewise captures its own copies of the code and the
// table pointer.
QCoro::Task<CountryCities> AssetCityCatalog::citiesOf(QString isoCode)
{
    QCoro::Task<std::shared_ptr<const GeoTables>> loading = assetGeoTables(m_assets);
    const std::shared_ptr<const GeoTables> tables = co_await std::move(loading);
    // Sorting a large country's names takes a few milliseconds: off the UI thread.
    QFuture<CountryCities> sorting = QtConcurrent::run([tables, isoCode]() { return CountryCities(tables, isoCode); });
    co_return co_await sorting;
}
