/*
 * Keeps the point under the map's pin together with a label for it, and returns both when the page
 * is confirmed. The point comes from the page's arguments, the device position, a search result or
 * the map's camera events. When a camera move ends, a delayed timer starts a reverse lookup that
 * fills the label; any further camera event cancels a timer still waiting. The lookups are
 * coroutines that may outlast the page, so each checks a QPointer after its await before touching
 * members. Every state change is announced through the one changed signal.
 */
#include "ui/features/travel/picker/home_location_picker_model.h"

#include <QPointer>
#include <QVariantMap>

#include <cmath>
#include <optional>

#include "data/repositories/travel/travel_mode_repository.h"
#include "data/services/geo/geocoder.h"
#include "data/services/messages/snack_bar_service.h"
#include "providers/desktop_theme_provider.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/root_providers.h"
#include "ui/core/user_action.h"
#include "ui/features/travel/picker/coordinate_label.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

MIQVERA_PHONE_ROUTE(Page, "HomeLocationPickerScreen",
                    "qrc:/Miqvera/ui/features/travel/views/HomeLocationPickerScreen.qml")

namespace home_picker_detail {

// Accepts whatever converts to a double, including text such as "21.5". NaN and infinities convert
// successfully too, so they need their own check.
std::optional<double> finiteNumber(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace home_picker_detail


HomeLocationPickerServices HomeLocationPickerServices::defaults()
{
    HomeLocationPickerServices services;
    services.repository = sl.get<TravelModeRepository>();
    // Without a registered geocoder, a LocalGeocoder takes its place.
    services.geocoder = sl.isRegistered<Geocoder>() ? sl.get<Geocoder>() : std::make_shared<LocalGeocoder>();
    services.timers = &QtTimerDriver::instance();
    // confirm passes a map and takes the pop branch; back passes an invalid variant and leaves
    // without a result.
    services.close = [](const QVariant &result) {
        if (result.isValid())
            PhoneNavigator::instance().pop(result);
        else
            PhoneNavigator::instance().back();
    };
    services.snack = [](const QString &message, const QColor &color) {
        SnackBarService::instance().show(message, color, std::chrono::milliseconds(4000));
    };
    // The colour is looked up at each call, so a message uses the theme current at that moment;
    // without root providers it comes from default theme colours.
    services.errorColor = []() {
        if (RootProviders *providers = RootProviders::current())
            return providers->themeProvider()->colors().error;
        return AppThemeColors().error;
    };
    return services;
}

HomeLocationPickerModel::HomeLocationPickerModel(QObject *parent)
    : HomeLocationPickerModel(HomeLocationPickerServices::defaults(), parent)
{
}

HomeLocationPickerModel::HomeLocationPickerModel(HomeLocationPickerServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
}

// The timer's callback holds a plain pointer to this object, so a waiting timer must not outlive
// it.
HomeLocationPickerModel::~HomeLocationPickerModel() { cancelLookup(); }

QString HomeLocationPickerModel::placeText() const
{
    // A running lookup takes precedence over the label and over the prompt.
    if (m_resolving)
        return QStringLiteral("Finding address…");
    return m_label.isEmpty() ? QStringLiteral("Move the map to position the pin") : m_label;
}

void HomeLocationPickerModel::start(const QVariant &initialLatitude, const QVariant &initialLongitude,
                                    const QVariant &initialLabel)
{
    // Only the first call counts; a later one cannot move the pin back to the starting point.
    if (m_started)
        return;
    m_started = true;
    const std::optional<double> latitude = home_picker_detail::finiteNumber(initialLatitude);
    const std::optional<double> longitude = home_picker_detail::finiteNumber(initialLongitude);
    // The test is for presence, not for a non-zero value, so 0, 0 is a valid starting point. If
    // one coordinate is missing, the other is ignored.
    if (latitude && longitude) {
        m_latitude = *latitude;
        m_longitude = *longitude;
        m_label = initialLabel.isValid() && !initialLabel.isNull() ? initialLabel.toString() : QString();
        emit changed();
        return;
    }
    // The default point stays in place until a device position arrives, and remains if none does.
    spawnGuarded(QStringLiteral("home picker: centring on the device"), centreOnDevice());
}

// Stops only a lookup that is still waiting for its delay, with 0 meaning no timer. One already
// running goes on, and reverseGeocode compares its point with the pin when the answer comes.
void HomeLocationPickerModel::cancelLookup()
{
    if (m_lookupTimer) {
        m_services.timers->cancel(m_lookupTimer);
        m_lookupTimer = 0;
    }
}

void HomeLocationPickerModel::mapMoved(double latitude, double longitude)
{
    cancelLookup();
    m_latitude = latitude;
    m_longitude = longitude;
    // A point the picker moved to itself is not the one the label describes.
    if (m_movingCamera)
        m_label.clear();
    emit changed();
}

void HomeLocationPickerModel::mapMoveEnded(double latitude, double longitude)
{
    cancelLookup();
    m_latitude = latitude;
    m_longitude = longitude;
    emit changed();
    // Each end of a move restarts the delay of 600 ms, so a quick series of moves leads to one
    // lookup, for the last point.
    m_lookupTimer = m_services.timers->start(kLookupDelay, [this, latitude, longitude]() {
        // The timer has fired, so its id is dropped before a later cancelLookup could use it.
        m_lookupTimer = 0;
        spawnGuarded(QStringLiteral("home picker: describing the point"), reverseGeocode(latitude, longitude));
    });
}

void HomeLocationPickerModel::moveCamera(double latitude, double longitude)
{
    // The flag is set only while the signal is being delivered. It therefore relies on the map
    // calling mapMoved from within that delivery; a later report would count as the user's move
    // and keep the old label.
    m_movingCamera = true;
    emit moveCameraRequested(latitude, longitude, kDeviceZoom);
    m_movingCamera = false;
}

void HomeLocationPickerModel::goToCurrentLocation()
{
    user_action::spawn(QStringLiteral("home picker: centring on the device"), centreOnDevice());
}

QCoro::Task<> HomeLocationPickerModel::centreOnDevice()
{
    const QPointer<HomeLocationPickerModel> self(this);
    // The coroutine holds its own share of the repository, so the request can finish after the
    // model is gone.
    const std::shared_ptr<TravelModeRepository> repository = m_services.repository;
    m_locating = true;
    emit changed();
    std::optional<DevicePosition> position;
    try {
        auto locate = repository->getCurrentPosition();
        position = co_await locate;
    } catch (...) {
        // The busy flag is cleared on failure as well, or the page would keep showing that it is
        // locating. The error then goes on to whoever spawned the task.
        if (self) {
            m_locating = false;
            emit changed();
        }
        throw;
    }
    if (!self)
        co_return;
    // An empty position is not an error: the map stays where it is.
    if (position)
        moveCamera(position->latitude, position->longitude);
    m_locating = false;
    emit changed();
}

QCoro::Task<> HomeLocationPickerModel::reverseGeocode(double latitude, double longitude)
{
    const QPointer<HomeLocationPickerModel> self(this);
    const std::shared_ptr<Geocoder> geocoder = m_services.geocoder;
    m_resolving = true;
    // The old label is cleared at once, so confirming during the lookup returns coordinates and
    // not the previous address.
    m_label.clear();
    emit changed();
    QString label;
    try {
        auto lookup = geocoder->placemarksAt(latitude, longitude);
        const QList<Placemark> placemarks = co_await lookup;
        if (!placemarks.isEmpty())
            label = placemarkLabel(placemarks.first());
    } catch (...) {
        // A failed lookup still gives the point a label, its coordinates with five decimals. An
        // empty list of placemarks leaves the label empty instead, and placeText then shows its
        // prompt.
        label = coordinateLabel(latitude, longitude, 5);
    }
    // The model may have been destroyed during the await. Comparing the coordinates exactly
    // afterwards works because an unmoved pin still holds the very values mapMoveEnded passed on.
    if (!self)
        co_return;
    // An answer for a point the pin has left describes nothing on screen.
    if (latitude == m_latitude && longitude == m_longitude)
        m_label = label;
    m_resolving = false;
    emit changed();
}

void HomeLocationPickerModel::search(const QString &text)
{
    const QString query = text.trimmed();
    if (query.isEmpty())
        return;
    user_action::spawn(QStringLiteral("home picker: searching"), runSearch(query));
}

// The query is taken by value because the coroutine can outlive the caller's string.
QCoro::Task<> HomeLocationPickerModel::runSearch(QString query)
{
    const QPointer<HomeLocationPickerModel> self(this);
    const std::shared_ptr<Geocoder> geocoder = m_services.geocoder;
    m_searching = true;
    emit changed();
    // Stays unset when the lookup throws, which separates a failed search from one that succeeded
    // with an empty list; each has its own message.
    std::optional<QList<GeoLocation>> found;
    try {
        auto lookup = geocoder->locationsFor(query);
        found = co_await lookup;
    } catch (...) {
    }
    if (!self)
        co_return;
    const QString quoted = QLatin1Char('"') + query + QLatin1Char('"');
    if (!found)
        m_services.snack(QStringLiteral("Could not find ") + quoted, m_services.errorColor());
    else if (found->isEmpty())
        m_services.snack(QStringLiteral("No results for ") + quoted, m_services.errorColor());
    else
        moveCamera(found->first().latitude, found->first().longitude);
    m_searching = false;
    emit changed();
}

void HomeLocationPickerModel::confirm()
{
    // Without a label the coordinates serve as one, with four decimals: the default point gives
    // "21.3891, 39.8579".
    const QString label = m_label.isEmpty() ? coordinateLabel(m_latitude, m_longitude, 4) : m_label;
    m_services.close(QVariantMap{{QStringLiteral("lat"), m_latitude},
                                 {QStringLiteral("lng"), m_longitude},
                                 {QStringLiteral("label"), label}});
}

void HomeLocationPickerModel::back() { m_services.close(QVariant()); }

#include "moc_home_location_picker_model.cpp"
