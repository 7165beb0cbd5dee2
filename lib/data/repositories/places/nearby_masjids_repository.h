#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

class HttpClient;
class PositionSource;
class UrlLauncher;

// One mosque of a search, with its distance from where the device stood.
struct NearbyMasjid {
    QString name;
    QString address;
    double latitude = 0;
    double longitude = 0;
    double distanceKm = 0;
    // Absent when the service does not know.
    std::optional<bool> wheelchairAccessibleEntrance;
};

// A search or a directions request that failed; what() is the sentence for
// the caller.
class NearbyMasjidsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The installation has no key for the places search service: no search can
// succeed, whatever the connection or the location.
class NearbyMasjidsNotConfigured : public NearbyMasjidsError {
public:
    using NearbyMasjidsError::NearbyMasjidsError;
};

// The mosques within 10 km of the device from the places search service,
// nearest first, and driving directions to one of them in the maps web page.
// Holds no state between calls.
class NearbyMasjidsRepository {
public:
    struct Options {
        // The places service and the maps web page (base addresses).
        QUrl placesUrl;
        QUrl mapsUrl;
        // The installation's places key; without one nothing is asked.
        QString apiKey;
        // A service that stalls ends the search after this long.
        std::chrono::milliseconds timeLimit{20000};
    };

    // The configuration's hosts and key, the device's position, a default
    // client and the launcher from the locator.
    NearbyMasjidsRepository();
    NearbyMasjidsRepository(Options options, std::shared_ptr<PositionSource> positions,
                            std::shared_ptr<HttpClient> http, std::shared_ptr<UrlLauncher> launcher);
    virtual ~NearbyMasjidsRepository();

    // Throws NearbyMasjidsError (no key, no position, a refusing status, a
    // malformed answer) or the position source's or client's own error.
    virtual QCoro::Task<QList<NearbyMasjid>> fetchNearbyMasjids();
    // Throws NearbyMasjidsError("Could not open Google Maps") when nothing
    // can open the link.
    virtual QCoro::Task<> openInGoogleMaps(double latitude, double longitude);

    static QString formatDistance(double km);
    QUrl directionsUrl(double latitude, double longitude) const;

    // The request body, keys in the order the service documents them.
    static QByteArray searchBody(double latitude, double longitude);
    // The masjids of an answer's body in the answer's order; throws
    // NearbyMasjidsError on anything malformed (no partial list).
    static QList<NearbyMasjid> parsePlaces(const QByteArray &body, double fromLatitude, double fromLongitude);
    // Great-circle distance in kilometres on the WGS 84 equatorial radius.
    static double haversineKm(double lat1, double lng1, double lat2, double lng2);

    static constexpr const char *kNoKeyMessage = "Nearby masjid search is not configured";
    static constexpr const char *kNoPositionMessage = "Unable to get current location. Please enable GPS.";
    static constexpr const char *kNoMapsMessage = "Could not open Google Maps";

private:
    QCoro::Task<std::optional<std::pair<double, double>>> currentPosition();
    HttpClient &http();
    UrlLauncher &launcher();

    Options m_options;
    std::shared_ptr<PositionSource> m_positions;
    std::shared_ptr<HttpClient> m_http;
    std::shared_ptr<UrlLauncher> m_launcher;
};
