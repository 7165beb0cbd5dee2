/*
 * Turns what Qt knows about the network into a list holding exactly one kind. Each doubtful case
 * falls through to "other", so callers can treat "none" as a definite report of being offline.
 */
#include "data/services/auth/connectivity_service.h"

#include <QNetworkInformation>

namespace {

QStringList currentKinds()
{
    // The instance is null until a backend has been loaded, so the first call loads one and later
    // calls reuse it.
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return {QStringLiteral("other")};
    const QNetworkInformation *info = QNetworkInformation::instance();
    if (!info)
        return {QStringLiteral("other")};
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return {QStringLiteral("none")};
    // The backend was picked for reachability alone, so it may be unable to name the medium.
    if (!info->supports(QNetworkInformation::Feature::TransportMedium))
        return {QStringLiteral("other")};
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return {QStringLiteral("ethernet")};
    case QNetworkInformation::TransportMedium::WiFi:
        return {QStringLiteral("wifi")};
    case QNetworkInformation::TransportMedium::Cellular:
        return {QStringLiteral("mobile")};
    case QNetworkInformation::TransportMedium::Bluetooth:
        return {QStringLiteral("bluetooth")};
    default:
        return {QStringLiteral("other")};
    }
}

} // namespace

QCoro::Task<QStringList> QtConnectivityService::checkConnectivity()
{
    const QStringList kinds = currentKinds();
    co_return kinds;
}
