/*
 * Keeps the home under three separate preference keys and the madhab under a fourth. Reads turn
 * absent keys into no home, an empty label or the default madhab, while every write passes its
 * result through check, so a refused write reaches the awaiting caller as an exception.
 */
#include "data/repositories/travel/travel_mode_local_storage.h"

#include "utils/shared_stores.h"

namespace travel_storage_detail {
const QString kHomeLat = QStringLiteral("travel_home_lat");
const QString kHomeLng = QStringLiteral("travel_home_lng");
const QString kHomeLabel = QStringLiteral("travel_home_label");
const QString kMadhab = QStringLiteral("travel_madhab");

// Turns a false result into a PreferencesError that names the key.
void check(bool written, const QString &key)
{
    if (!written)
        throw PreferencesError(QStringLiteral("could not write %1").arg(key).toStdString());
}
} // namespace travel_storage_detail


QCoro::Task<std::optional<HomeLocation>> TravelModeLocalStorage::readHomeLocation()
{
    const Preferences &store = sharedPreferences();
    const std::optional<double> latitude = store.getDouble(travel_storage_detail::kHomeLat);
    const std::optional<double> longitude = store.getDouble(travel_storage_detail::kHomeLng);
    // Tests presence, not value: a home stored at latitude 0, longitude 0 is still a home.
    if (!latitude || !longitude)
        co_return std::nullopt;
    const std::optional<HomeLocation> home =
        HomeLocation{*latitude, *longitude, store.getString(travel_storage_detail::kHomeLabel).value_or(QString())};
    co_return home;
}

QCoro::Task<> TravelModeLocalStorage::writeHomeLocation(HomeLocation home)
{
    // A failed write throws at once, so the keys after it are not attempted.
    travel_storage_detail::check(sharedPreferences().setDouble(travel_storage_detail::kHomeLat, home.latitude), travel_storage_detail::kHomeLat);
    travel_storage_detail::check(sharedPreferences().setDouble(travel_storage_detail::kHomeLng, home.longitude), travel_storage_detail::kHomeLng);
    travel_storage_detail::check(sharedPreferences().setString(travel_storage_detail::kHomeLabel, home.label), travel_storage_detail::kHomeLabel);
    co_return;
}

QCoro::Task<QString> TravelModeLocalStorage::readMadhab()
{
    // The fallback is only returned, not stored, so the key stays absent until writeMadhab runs.
    const QString madhab = sharedPreferences().getString(travel_storage_detail::kMadhab).value_or(QStringLiteral("shafii"));
    co_return madhab;
}

QCoro::Task<> TravelModeLocalStorage::writeMadhab(QString madhab)
{
    travel_storage_detail::check(sharedPreferences().setString(travel_storage_detail::kMadhab, madhab), travel_storage_detail::kMadhab);
    co_return;
}
