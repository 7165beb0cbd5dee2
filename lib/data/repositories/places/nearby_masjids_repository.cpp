/*
 * Turns the device's position into a sorted list of mosques through one POST to the places
 * service, and a chosen mosque into a driving link for the launcher. A search goes through key,
 * position, request, status, parsing and sorting in that order; a failing step throws, so the
 * caller gets a complete list or an error, while an answer without places is simply an empty list.
 * The HTTP client and the launcher may be null at construction and are then obtained on first use
 * and kept. Request body, parsing, distance and distance text are static and depend on their
 * arguments alone.
 */
#include "data/repositories/places/nearby_masjids_repository.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "utils/env_config.h"
#include "data/services/diagnostics/analytics_service.h"
#include "data/services/geo/position_source.h"
#include "data/services/geo/qt_position_source.h"
#include "data/services/url_launcher.h"
#include "http/http_client.h"
#include "utils/service_locator.h"

namespace nearby_masjids_detail {

constexpr double kEarthRadiusMetres = 6378137.0;
constexpr double kSearchRadiusMetres = 10000.0;
constexpr int kMaxResults = 20;
// The answer holds at most 20 places of a few fields each.
constexpr qint64 kMaxAnswerBytes = 2 * 1024 * 1024;

QUrl configuredUrl(const char *key, const char *fallback)
{
    const QUrl url(EnvConfig::shared().get(QString::fromLatin1(key)).value_or(QString::fromLatin1(fallback)));
    return url.isValid() && url.scheme() == QLatin1String("https") ? url : QUrl(QString::fromLatin1(fallback));
}

// The shortest text that reads back to the same real; a whole number keeps
// its ".0" so the reader still sees a real.
QString realText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // 21 becomes "21.0", while 21.5 stays as it is. Exponent forms such as "1e+30" already read as
    // reals, and a suffix would break them; the same goes for the words for infinity and NaN.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QUrl onBase(const QUrl &base, const QString &pathAndQuery)
{
    QString root = base.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return QUrl(root + pathAndQuery);
}

[[noreturn]] void malformed(const char *what)
{
    throw NearbyMasjidsError(std::string("Malformed places answer: ") + what);
}

// Absent and null both mean "not given"; another type rejects the whole answer. An empty string
// counts as given, so the caller's placeholder does not replace it.
std::optional<QString> optionalText(const QJsonValue &value, const char *field)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        malformed(field);
    return value.toString();
}

// Location is the one required part, since distance and directions need it. Missing name or
// address gets a placeholder text, but a field of the wrong type throws.
NearbyMasjid toMasjid(const QJsonValue &entry, double fromLatitude, double fromLongitude)
{
    if (!entry.isObject())
        malformed("a place is not an object");
    const QJsonObject place = entry.toObject();
    const QJsonValue location = place.value(QLatin1String("location"));
    if (!location.isObject())
        malformed("a place has no location");
    const QJsonValue latitude = location.toObject().value(QLatin1String("latitude"));
    const QJsonValue longitude = location.toObject().value(QLatin1String("longitude"));
    if (!latitude.isDouble() || !longitude.isDouble())
        malformed("a location is not numeric");
    // The id is not stored; the call is made for its type check, so a numeric id rejects the
    // answer.
    optionalText(place.value(QLatin1String("id")), "id");

    NearbyMasjid masjid;
    masjid.latitude = latitude.toDouble();
    masjid.longitude = longitude.toDouble();
    masjid.distanceKm = NearbyMasjidsRepository::haversineKm(fromLatitude, fromLongitude, masjid.latitude,
                                                              masjid.longitude);

    const QJsonValue displayName = place.value(QLatin1String("displayName"));
    std::optional<QString> name;
    if (displayName.isObject())
        name = optionalText(displayName.toObject().value(QLatin1String("text")), "displayName.text");
    else if (!displayName.isUndefined() && !displayName.isNull())
        malformed("displayName");
    masjid.name = name.value_or(QStringLiteral("Unknown Masjid"));
    masjid.address = optionalText(place.value(QLatin1String("shortFormattedAddress")), "shortFormattedAddress")
                         .value_or(QStringLiteral("Address unavailable"));

    const QJsonValue options = place.value(QLatin1String("accessibilityOptions"));
    // The flag stays unset when the service leaves it out, which keeps "unknown" apart from a
    // reported false.
    if (options.isObject()) {
        const QJsonValue flag = options.toObject().value(QLatin1String("wheelchairAccessibleEntrance"));
        if (flag.isBool())
            masjid.wheelchairAccessibleEntrance = flag.toBool();
        else if (!flag.isUndefined() && !flag.isNull())
            malformed("wheelchairAccessibleEntrance");
    } else if (!options.isUndefined() && !options.isNull()) {
        malformed("accessibilityOptions");
    }
    return masjid;
}

} // namespace nearby_masjids_detail

using namespace nearby_masjids_detail;

// A missing key does not fail here but at the first search, as NearbyMasjidsNotConfigured, so
// directions still work without one.
NearbyMasjidsRepository::NearbyMasjidsRepository()
    : NearbyMasjidsRepository(
          Options{configuredUrl("PLACES_API_URL", "https://places.googleapis.com"),
                  configuredUrl("MAPS_WEB_URL", "https://www.google.com"),
                  EnvConfig::shared().get(QStringLiteral("GOOGLE_PLACES_API_KEY")).value_or(QString())},
          devicePositionSource(), nullptr, nullptr)
{
}

NearbyMasjidsRepository::NearbyMasjidsRepository(Options options, std::shared_ptr<PositionSource> positions,
                                                 std::shared_ptr<HttpClient> http,
                                                 std::shared_ptr<UrlLauncher> launcher)
    : m_options(std::move(options)), m_positions(std::move(positions)), m_http(std::move(http)),
      m_launcher(std::move(launcher))
{
}

NearbyMasjidsRepository::~NearbyMasjidsRepository() = default;

HttpClient &NearbyMasjidsRepository::http()
{
    if (!m_http)
        m_http = std::make_shared<HttpClient>();
    return *m_http;
}

// Looked up at the first directions request, so the locator needs its launcher by then and not
// already at construction.
UrlLauncher &NearbyMasjidsRepository::launcher()
{
    if (!m_launcher)
        m_launcher = sl.get<UrlLauncher>();
    return *m_launcher;
}

// Gives nothing when there is no source, location is switched off or permission is refused; errors
// thrown by the source itself pass through to the caller.
QCoro::Task<std::optional<std::pair<double, double>>> NearbyMasjidsRepository::currentPosition()
{
    // The local copy keeps the source alive across the suspensions below.
    const std::shared_ptr<PositionSource> positions = m_positions;
    if (!positions)
        co_return std::nullopt;
    auto serviceAsked = positions->isLocationServiceEnabled();
    if (!co_await serviceAsked)
        co_return std::nullopt;
    auto permissionAsked = positions->checkPermission();
    LocationPermission permission = co_await permissionAsked;
    // Only a plain denial is asked again. A permanent one falls through to the refusal below,
    // together with a second plain denial.
    if (permission == LocationPermission::Denied) {
        auto requested = positions->requestPermission();
        permission = co_await requested;
    }
    if (permission == LocationPermission::Denied || permission == LocationPermission::DeniedForever)
        co_return std::nullopt;
    auto fixing = positions->getCurrentPosition(LocationAccuracy::High, std::chrono::seconds(10));
    const DevicePosition fix = co_await fixing;
    co_return std::make_pair(fix.latitude, fix.longitude);
}

QCoro::Task<QList<NearbyMasjid>> NearbyMasjidsRepository::fetchNearbyMasjids()
{
    // Without a key the service can only refuse: the device's position is
    // neither asked for nor sent.
    if (m_options.apiKey.isEmpty())
        throw NearbyMasjidsNotConfigured(kNoKeyMessage);
    auto locating = currentPosition();
    const auto position = co_await locating;
    if (!position)
        throw NearbyMasjidsError(kNoPositionMessage);

    HttpRequest request;
    request.method = "POST";
    request.url = onBase(m_options.placesUrl, QStringLiteral("/v1/places:searchNearby"));
    // The field mask names the fields the service sends back. It must list whatever toMasjid
    // reads: without places.location every entry would be rejected, and a newly parsed field would
    // stay absent until added here.
    request.headers = {{"Content-Type", "application/json"},
                       {"X-Goog-Api-Key", m_options.apiKey.toUtf8()},
                       {"X-Goog-FieldMask", "places.id,places.displayName,places.shortFormattedAddress,"
                                            "places.location,places.accessibilityOptions"}};
    request.body = searchBody(position->first, position->second);
    request.maxResponseBytes = kMaxAnswerBytes;
    request.deadline = m_options.timeLimit;
    auto sent = http().send(std::move(request));
    const HttpResponse response = co_await sent;
    // Anything but 200 is an error, other 2xx codes included, and the body is not parsed.
    if (response.status != 200)
        throw NearbyMasjidsError(QStringLiteral("Failed to fetch nearby masjids (HTTP %1)").arg(response.status).toStdString());

    // Distances are measured from the same fix that was sent as the search centre, so list and
    // search agree even if the device has moved meanwhile.
    QList<NearbyMasjid> masjids = parsePlaces(response.body, position->first, position->second);
    // Returns before the analytics call, so only searches that found something are counted.
    if (masjids.isEmpty())
        co_return masjids;
    // Stable, so places at equal distance keep the service's order.
    std::stable_sort(masjids.begin(), masjids.end(),
                     [](const NearbyMasjid &a, const NearbyMasjid &b) { return a.distanceKm < b.distanceKm; });
    AnalyticsService::logNearbyMasjidsSearched();
    co_return masjids;
}

// The count fills %1 first; the three-argument arg() then fills %2 to %4 in one pass, so its
// arguments must stay in the order latitude, longitude, radius.
QByteArray NearbyMasjidsRepository::searchBody(double latitude, double longitude)
{
    // Written by hand: a JSON object would sort its keys and drop the ".0" of
    // the radius.
    return QStringLiteral("{\"includedTypes\":[\"mosque\"],\"maxResultCount\":%1,\"rankPreference\":\"DISTANCE\","
                          "\"locationRestriction\":{\"circle\":{\"center\":{\"latitude\":%2,\"longitude\":%3},"
                          "\"radius\":%4}}}")
        .arg(kMaxResults)
        .arg(realText(latitude), realText(longitude), realText(kSearchRadiusMetres))
        .toUtf8();
}

QList<NearbyMasjid> NearbyMasjidsRepository::parsePlaces(const QByteArray &body, double fromLatitude,
                                                         double fromLongitude)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        malformed("not a JSON object");
    const QJsonValue places = document.object().value(QLatin1String("places"));
    // "{}" is a valid answer with no matches and gives an empty list, whereas "{\"places\":5}"
    // throws.
    if (places.isUndefined() || places.isNull())
        return {};
    if (!places.isArray())
        malformed("places is not a list");
    QList<NearbyMasjid> masjids;
    for (const QJsonValue &entry : places.toArray())
        masjids.append(toMasjid(entry, fromLatitude, fromLongitude));
    return masjids;
}

double NearbyMasjidsRepository::haversineKm(double lat1, double lng1, double lat2, double lng2)
{
    constexpr double toRadians = M_PI / 180.0;
    const double phi1 = lat1 * toRadians;
    const double phi2 = lat2 * toRadians;
    const double sinHalfPhi = std::sin((phi2 - phi1) / 2);
    // No wrapping at the date line is needed because the sine is squared: from 179 to -179 degrees
    // the half difference is -179, whose squared sine equals that of 1 degree, as for a 2 degree
    // gap.
    const double sinHalfLambda = std::sin((lng2 - lng1) * toRadians / 2);
    const double h = sinHalfPhi * sinHalfPhi + sinHalfLambda * sinHalfLambda * std::cos(phi1) * std::cos(phi2);
    // Rounding can lift h slightly above 1 for opposite points, and asin would then return NaN;
    // hence the cap. One degree of latitude comes out as about 111.32 km.
    return 2 * kEarthRadiusMetres * std::asin(std::sqrt(std::min(1.0, h))) / 1000.0;
}

// Below 1 km the text is in whole metres, so 0.35 gives "350 m"; from 1 km on it has one decimal.
// The unit is chosen before rounding, so 0.9996 reads "1000 m".
QString NearbyMasjidsRepository::formatDistance(double km)
{
    if (!std::isfinite(km)) {
        const char *word = std::isnan(km) ? "NaN" : km > 0 ? "Infinity" : "-Infinity";
        return QString::fromLatin1(word) + QStringLiteral(" km");
    }
    if (km < 1)
        return QStringLiteral("%1 m").arg(qint64(std::round(km * 1000)));
    // One decimal rounded on the real's exact decimal expansion, halves up: a
    // value stored as exactly 1.25 gives 1.3. For values of 1 and more the
    // expansion ends within 52 fractional digits.
    char exact[400];
    // The largest double has 309 digits before the point; with the point, 60 decimals and the
    // terminator that makes 371 bytes, within the buffer.
    std::snprintf(exact, sizeof exact, "%.60f", km);
    QByteArray digits(exact);
    const qsizetype point = digits.indexOf('.');
    // The second decimal alone decides, as the digits are those of the stored value: 1.15 is
    // stored as 1.1499... and gives 1.1.
    const bool roundUp = digits.at(point + 2) >= '5';
    // Holds the digits to keep without the point, so a carry can run from the decimal into the
    // whole part. For 9.96 it is "99": both nines turn to 0, a 1 is put in front, and "100" is
    // printed as "10.0 km".
    QByteArray kept = digits.left(point) + digits.mid(point + 1, 1);
    // Does not run at all when rounding down; otherwise it leaves through a break, at the first
    // digit that is not 9 or after the front is passed.
    for (qsizetype at = kept.size() - 1; roundUp; --at) {
        if (at < 0) {
            kept.prepend('1');
            break;
        }
        if (kept[at] == '9') {
            kept[at] = '0';
            continue;
        }
        kept[at] = char(kept[at] + 1);
        break;
    }
    return QString::fromLatin1(kept.left(kept.size() - 1) + '.' + kept.right(1)) + QStringLiteral(" km");
}

QUrl NearbyMasjidsRepository::directionsUrl(double latitude, double longitude) const
{
    return onBase(m_options.mapsUrl, QStringLiteral("/maps/dir/?api=1&destination=%1,%2&travelmode=driving")
                                         .arg(realText(latitude), realText(longitude)));
}

// The event is logged after canOpen agrees but before the launch, so a launch that then fails is
// still counted. Both failures give the caller the same message.
QCoro::Task<> NearbyMasjidsRepository::openInGoogleMaps(double latitude, double longitude)
{
    const QUrl link = directionsUrl(latitude, longitude);
    if (!launcher().canOpen(link))
        throw NearbyMasjidsError(kNoMapsMessage);
    AnalyticsService::logMasjidDirectionsOpened();
    if (!launcher().openExternal(link))
        throw NearbyMasjidsError(kNoMapsMessage);
    co_return;
}
