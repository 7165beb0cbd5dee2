/*
 * Takes the user from a country to a place in it and stores that place as the app's location. The
 * country list loads at construction; choosing a country either shows the fixed Sri Lanka list at
 * once or loads a catalogue, and typing narrows the rows after a pause. Picking a row starts a
 * coroutine that rewrites the stored place step by step and then emits the signal that closes the
 * screen or moves the journey on. The two loads hold a QPointer to the model and drop their result
 * when it is gone.
 */
#include "ui/features/places/view_models/city_selection_model.h"

#include <algorithm>

#include "asset_bundle/asset_bundle.h"
#include "data/repositories/prayer_times_repository.h"
#include "data/repositories/prayer_zone_lookup.h"
#include "data/repositories/stored_place_calculation.h"
#include "data/services/user_profile_service.h"
#include "preferences/preferences.h"
#include "ui/core/user_action.h"
#include "ui/features/desktop/services/desktop_dialogs.h"
#include "ui/core/navigation/phone_routes.h"
#include "utils/busy_flag_reset.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"

namespace {

const QString kCityLatitude = QStringLiteral("city_lat");
const QString kCityLongitude = QStringLiteral("city_lng");
const QString kZone = QStringLiteral("prayer_zone_id");
const QString kSriLankaCode = QStringLiteral("LK");
// Same text as the route declared at the end of the method selection model; change both together.
const QString kMethodPage = QStringLiteral("CalculationMethodSelectionScreen");
const QString kSummaryPage = QStringLiteral("OnboardingSummaryScreenV2");


} // namespace

CitySelectionServices CitySelectionServices::defaults()
{
    CitySelectionServices services;
    services.catalog = std::make_shared<AssetCityCatalog>(AssetBundle::shared());
    // The repository is looked up when the function is called, so building the defaults does not
    // need it.
    services.resolveCoordinates = [](QString city, QString country) {
        return sl.get<PrayerTimesRepository>()->resolveCoordinates(std::move(city), std::move(country));
    };
    services.clearDayCache = [](QString city) { return PrayerTimesRepository::clearDayCache(std::move(city)); };
    services.fetchPrayerZone = [](QString city) { return fetchPrayerZoneId(std::move(city)); };
    services.setOnboardingStep = [](int step) { sl.get<UserProfileService>()->setOnboardingStep(step); };
    // A coroutine keeps its parameters in its own frame but not a lambda's captures, so this
    // lambda takes what it needs by value and captures nothing.
    services.chooseMethod = [](QQuickItem *context, QString city, QString country) -> QCoro::Task<std::optional<bool>> {
        AppDesktopDialogs dialogs(context);
        QCoro::Task<std::optional<bool>> choosing = dialogs.showCalculationMethodDialog(city, country);
        const std::optional<bool> chosen = co_await std::move(choosing);
        co_return chosen;
    };
    services.timers = &QtTimerDriver::instance();
    return services;
}

CitySelectionModel::CitySelectionModel(QObject *parent) : CitySelectionModel(CitySelectionServices::defaults(), parent) {}

CitySelectionModel::CitySelectionModel(CitySelectionServices services, QObject *parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_countryRows(new CountryListModel(this)),
      m_rows(new PlaceRowListModel(this)),
      m_sriLankaShown(sriLankaPlaces())
{
    // The task runs up to its first suspension right away, so it starts here in the body, after
    // the members it uses are initialised.
    spawnGuarded(QStringLiteral("city selection: country list"), _loadCountries());
}

CitySelectionModel::~CitySelectionModel()
{
    // Zero stands for no pending timer.
    if (m_searchTimer)
        m_services.timers->cancel(m_searchTimer);
}

const QStringList &CitySelectionModel::sriLankaPlaces()
{
    static const QStringList places = [] {
        QStringList names{
            "Ampara District",     "Anuradhapura District", "Badulla District",      "Batticaloa District",
            "Colombo District",    "Dehiaththakandiya",     "Galle District",        "Gampaha District",
            "Hambantota District", "Jaffna District",       "Kalutara District",     "Kandy District",
            "Kegalle District",    "Kilinochchi District",  "Kurunegala District",   "Mannar District",
            "Matale District",     "Matara District",       "Monaragala District",   "Mullaitivu District",
            "Nallur",              "Nuwara Eliya District", "Padiyatalawa",          "Polonnaruwa District",
            "Puttalam District",   "Ratnapura District",    "Trincomalee District",  "Vavuniya District",
        };
        // QString compares code units and not by locale, so the order does not depend on the
        // user's language.
        std::sort(names.begin(), names.end());
        return names;
    }();
    return places;
}

void CitySelectionModel::setIsFromSettings(bool fromSettings)
{
    if (m_isFromSettings == fromSettings)
        return;
    m_isFromSettings = fromSettings;
    emit changed();
}

void CitySelectionModel::setDialogContext(QQuickItem *context)
{
    if (m_dialogContext == context)
        return;
    m_dialogContext = context;
    emit changed();
}

QString CitySelectionModel::searchHint() const
{
    return m_country && m_country->isoCode == kSriLankaCode ? QStringLiteral("Search districts")
                                                            : QStringLiteral("Search cities");
}

CitySelectionModel::Body CitySelectionModel::body() const
{
    // Tested first: the row list is empty while cities load and would otherwise read as NoMatches.
    if (m_loading)
        return Loading;
    if (!m_country)
        return NoCountry;
    return m_rows->rowCount() > 0 ? Rows : NoMatches;
}

QString CitySelectionModel::moreText() const
{
    // With 250 matches and 100 rows shown the text starts with "150 more". The comparison also
    // keeps the unsigned subtraction below from wrapping.
    if (!m_country || m_country->isoCode == kSriLankaCode || m_matchCount <= m_shown.size())
        return {};
    return QString::number(m_matchCount - m_shown.size()) + QStringLiteral(" more. Type a few letters to narrow the list.");
}

QString CitySelectionModel::noCountryText() const
{
    return m_countriesUnreadable
        ? QStringLiteral("The list of countries cannot be read. Reinstall Miqvera to restore it.")
        : QStringLiteral("Choose a country to explore its cities.");
}

QCoro::Task<> CitySelectionModel::_loadCountries()
{
    QPointer<CitySelectionModel> self(this);
    QList<CatalogCountry> countries;
    bool unreadable = false;
    try {
        QCoro::Task<QList<CatalogCountry>> loading = m_services.catalog->countries();
        countries = co_await std::move(loading);
    } catch (...) {
        debugPrint(QStringLiteral("Error loading countries: ") + describeCurrentException());
        // The failure is carried out of the handler in a flag, so that the model is known to exist
        // before a member is written.
        unreadable = true;
    }
    if (!self)
        co_return;
    if (unreadable) {
        m_countriesUnreadable = true;
        emit changed();
        co_return;
    }
    m_allCountries = std::move(countries);
    // Set before the query runs, because its changed() makes the view read noCountryMatches, which
    // can be true only for a loaded list.
    m_countriesLoaded = true;
    // What the user typed while the list was loading still applies.
    setCountryQuery(m_countryQuery);
}

// Gives the picker all names plus the indexes of the matching ones, closest first. chooseCountry()
// uses the same indexes to get from a row back to a country. The text is kept so that
// _loadCountries() can apply it when the list arrives.
void CitySelectionModel::setCountryQuery(const QString &text)
{
    m_countryQuery = text;
    QList<QString> names;
    names.reserve(m_allCountries.size());
    for (const CatalogCountry &country : m_allCountries)
        names.append(country.name);
    m_countryRows->setShown(std::move(names), countriesMatching(m_allCountries, text));
    emit changed();
}

void CitySelectionModel::chooseCountry(int row)
{
    const QList<qsizetype> &shown = m_countryRows->shown();
    if (row < 0 || row >= shown.size())
        return;
    // A row counts within the shown list, not the full one: with shown indexes 7 and 2, row 1 is
    // m_allCountries[2].
    const CatalogCountry country = m_allCountries[shown[row]];
    // A waiting filter was meant for the previous country, so it is dropped together with its
    // text.
    if (m_searchTimer) {
        m_services.timers->cancel(m_searchTimer);
        m_searchTimer = 0;
    }
    m_country = country;
    m_searchText.clear();
    m_catalogue = CountryCities();
    m_shown.clear();
    m_matchCount = 0;
    m_sriLankaShown = sriLankaPlaces();
    // A load still running for an earlier choice is dropped when it ends.
    const quint64 generation = ++m_countryGeneration;
    m_loading = country.isoCode != kSriLankaCode;
    _showRows();
    emit searchCleared();
    // Comes last because a load that finishes without suspending writes its result at once, and
    // the resets above would then wipe it.
    if (m_loading)
        user_action::spawn(QStringLiteral("city selection: cities of a country"), _loadCitiesForCountry(country, generation));
}

// The country is taken by value, as the caller's copy is gone once this suspends.
QCoro::Task<> CitySelectionModel::_loadCitiesForCountry(CatalogCountry country, quint64 generation)
{
    QPointer<CitySelectionModel> self(this);
    CountryCities cities;
    try {
        QCoro::Task<CountryCities> loading = m_services.catalog->citiesOf(country.isoCode);
        cities = co_await std::move(loading);
    } catch (...) {
        // After a failure the code goes on with an empty catalogue, so the screen leaves the
        // loading state instead of waiting on.
        debugPrint(QStringLiteral("Error loading cities: ") + describeCurrentException());
    }
    if (!self || generation != m_countryGeneration)
        co_return;
    m_catalogue = std::move(cities);
    // Has to be cleared before filtering, since _showRows() lists no cities while a load is
    // running.
    m_loading = false;
    // Text typed while the list was loading applies now.
    _filterCitiesLocally(m_searchText);
}

// Every edit restarts the pause. With edits at 0, 200 and 350 ms the filter runs once, at 650 ms,
// with the latest text.
void CitySelectionModel::search(const QString &text)
{
    m_searchText = text;
    if (m_searchTimer)
        m_services.timers->cancel(m_searchTimer);
    QPointer<CitySelectionModel> self(this);
    m_searchTimer = m_services.timers->start(kSearchPause, [self]() {
        if (!self)
            return;
        // The timer has fired, so its id is forgotten and not cancelled later.
        self->m_searchTimer = 0;
        self->_filter(self->m_searchText);
    });
}

void CitySelectionModel::_filter(const QString &text)
{
    if (m_country && m_country->isoCode == kSriLankaCode) {
        // Matches anywhere in the name, ignoring case: "kan" finds both "Dehiaththakandiya" and
        // "Kandy District". Empty text finds all 28 places.
        const QString wanted = text.toLower();
        m_sriLankaShown.clear();
        for (const QString &place : sriLankaPlaces()) {
            if (place.toLower().contains(wanted))
                m_sriLankaShown.append(place);
        }
        _showRows();
        return;
    }
    _filterCitiesLocally(text);
}

void CitySelectionModel::_filterCitiesLocally(const QString &text)
{
    if (!m_country)
        return;
    // During a load this searches the empty catalogue left by chooseCountry(); the end of the load
    // searches again with the latest text.
    const CountryCities::Matches matches = m_catalogue.search(text, kShownRows);
    m_matchCount = matches.count;
    m_shown.clear();
    m_shown.reserve(matches.first.size());
    // Indexes become full suggestions here, so pick() has the country and coordinates at hand
    // without asking the catalogue again.
    for (const uint32_t index : matches.first)
        m_shown.push_back(m_catalogue.suggestion(index, m_country->name));
    _showRows();
}

// Rows are built one for one, in order, from m_sriLankaShown or m_shown. pick() relies on this
// when it uses a row number as an index into those lists, so each change to them must be followed
// by a call to this method.
void CitySelectionModel::_showRows()
{
    QList<PlaceRow> rows;
    if (m_country && m_country->isoCode == kSriLankaCode) {
        for (const QString &place : m_sriLankaShown)
            rows.append({place, QString()});
    } else if (m_country && !m_loading) {
        for (const CitySuggestion &city : m_shown)
            rows.append({city.city, city.region.value_or(QString())});
    }
    // Equal rows are not set again, but changed() still goes out, as the country, the loading
    // state or the match count may differ.
    if (rows != m_rows->rows())
        m_rows->setRows(std::move(rows));
    emit changed();
}

void CitySelectionModel::pick(int row)
{
    // Refusing a pick during a save keeps two saves from mixing their writes to the store. While
    // cities load there are no rows, so nothing can be picked.
    if (m_saving || !m_country || row < 0 || row >= m_rows->rowCount())
        return;
    if (m_country->isoCode == kSriLankaCode) {
        // The Sri Lanka list holds names only, so its coordinates come solely from
        // resolveCoordinates.
        user_action::spawn(QStringLiteral("city selection: saving a place"),
                     _selectCity(m_sriLankaShown[row], m_country->name, std::nullopt, std::nullopt));
        return;
    }
    const CitySuggestion &city = m_shown[size_t(row)];
    user_action::spawn(QStringLiteral("city selection: saving a place"),
                 _selectCity(city.city, city.country, city.latitude, city.longitude));
}

// With no rows the range check in pick() makes this do nothing.
void CitySelectionModel::pickFirst() { pick(0); }

void CitySelectionModel::close(bool firstPage)
{
    // Closing the only page would leave the user on this step with no way
    // off it: the journey goes back to the step before, the gender choice.
    if (firstPage && !m_isFromSettings) {
        emit journeyBack(QStringLiteral("GenderSelectionScreen"));
        return;
    }
    emit finished(QVariant());
}

// Saves in a fixed order: old coordinates out, new place in, day cache cleared, coordinates, then
// the zone. The arguments are copies, so a later change of the shown list does not alter what is
// being saved.
QCoro::Task<> CitySelectionModel::_selectCity(QString city, QString country, std::optional<double> latitude,
                                              std::optional<double> longitude)
{
    QPointer<CitySelectionModel> self(this);
    m_saving = true;
    emit changed();
    // A failure ends the save but must not leave the screen refusing taps.
    const BusyFlagReset savingEnds(this, &CitySelectionModel::m_saving);

    Preferences &store = sharedPreferences();
    // The coordinates of the previous place go first: a failure further on
    // must not leave them standing under the new place's name.
    requireStored(store.remove(kCityLatitude), kCityLatitude);
    requireStored(store.remove(kCityLongitude), kCityLongitude);
    // The method dialog then preselects the country's own method and keeps
    // it when it is closed.
    StoredPlaceCalculation::storePlace(store, city, country);

    QCoro::Task<> clearing = m_services.clearDayCache(city);
    co_await std::move(clearing);

    // Coordinates from the catalogue go under keys of their own for each place, such as
    // "city_lat_Paris_France". They are written only as a pair.
    if (latitude && longitude) {
        const QString place = city + QLatin1Char('_') + country;
        requireStored(store.setDouble(kCityLatitude + QLatin1Char('_') + place, *latitude), kCityLatitude);
        requireStored(store.setDouble(kCityLongitude + QLatin1Char('_') + place, *longitude), kCityLongitude);
    }

    std::optional<Coordinates> coordinates;
    try {
        QCoro::Task<std::optional<Coordinates>> resolving = m_services.resolveCoordinates(city, country);
        coordinates = co_await std::move(resolving);
    } catch (...) {
        // A failed lookup does not undo the save: the place stands, and the plain coordinate keys
        // stay absent, as they were removed above.
        debugPrint(QStringLiteral("Could not resolve coordinates for ") + city + QStringLiteral(": ")
                   + describeCurrentException());
    }
    if (coordinates) {
        requireStored(store.setDouble(kCityLatitude, coordinates->latitude), kCityLatitude);
        requireStored(store.setDouble(kCityLongitude, coordinates->longitude), kCityLongitude);
    }

    // Decided by name, while the rest of the model goes by country code, so the catalogue's name
    // for LK has to equal kSriLanka for a zone to be fetched.
    if (country == kSriLanka) {
        std::optional<qint64> zone;
        try {
            QCoro::Task<std::optional<qint64>> fetching = m_services.fetchPrayerZone(city);
            zone = co_await std::move(fetching);
        } catch (...) {
            debugPrint(QStringLiteral("Error fetching prayer zone for ") + city + QStringLiteral(": ")
                       + describeCurrentException());
        }
        // If no zone was found, the stored one goes, since it belongs to the previous place.
        if (zone)
            requireStored(store.setInt(kZone, *zone), kZone);
        else
            requireStored(store.remove(kZone), kZone);
        // The place is stored by now; if the model is gone, only leaving the screen is skipped.
        if (!self)
            co_return;
        // Places in Sri Lanka skip the method choice, both from settings and in onboarding.
        if (m_isFromSettings) {
            emit finished(true);
        } else {
            m_services.setOnboardingStep(5);
            emit journeyNext(kSummaryPage, {});
        }
        co_return;
    }

    // Elsewhere a zone left from an earlier Sri Lankan place must not remain.
    requireStored(store.remove(kZone), kZone);
    if (!self)
        co_return;
    if (!m_isFromSettings) {
        m_services.setOnboardingStep(5);
        emit journeyNext(kMethodPage,
                         {{QStringLiteral("city"), city},
                          {QStringLiteral("country"), country},
                          {QStringLiteral("isFromSettings"), false}});
        co_return;
    }
    QCoro::Task<std::optional<bool>> choosing = m_services.chooseMethod(m_dialogContext.data(), city, country);
    const std::optional<bool> chosen = co_await std::move(choosing);
    if (!self)
        co_return;
    // Closing the dialog without an answer still gives true, because the place has been saved; an
    // explicit false is passed on.
    emit finished(chosen.value_or(true));
}

MIQVERA_PHONE_ROUTE(Page, "CitySelectionScreen", "qrc:/Miqvera/ui/features/places/views/PhoneCitySelectionScreen.qml")

#include "moc_city_selection_model.cpp"
