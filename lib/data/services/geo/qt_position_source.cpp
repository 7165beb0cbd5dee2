#include "data/services/geo/qt_position_source.h"

#include <QCoroFuture>
#include <QFuture>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QPromise>

namespace {

struct FixReply {
    std::optional<DevicePosition> position;
    QGeoPositionInfoSource::Error error = QGeoPositionInfoSource::NoError;
};

PositionError errorFor(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError:
        return {PositionError::Kind::PermissionDenied, QStringLiteral("the location service refused access")};
    case QGeoPositionInfoSource::ClosedError:
        return {PositionError::Kind::ServiceDisabled, QStringLiteral("the location service is off")};
    case QGeoPositionInfoSource::UpdateTimeoutError:
        return {PositionError::Kind::Timeout, QStringLiteral("no position within the time limit")};
    default:
        return {PositionError::Kind::Unavailable, QStringLiteral("no position available")};
    }
}

} // namespace

QString locationPermissionName(LocationPermission permission)
{
    switch (permission) {
    case LocationPermission::Denied: return QStringLiteral("denied");
    case LocationPermission::DeniedForever: return QStringLiteral("deniedForever");
    case LocationPermission::WhileInUse: return QStringLiteral("whileInUse");
    case LocationPermission::Always: return QStringLiteral("always");
    case LocationPermission::UnableToDetermine: break;
    }
    return QStringLiteral("unableToDetermine");
}

QtPositionSource::QtPositionSource(SourceFactory factory) : m_factory(std::move(factory))
{
    if (!m_factory)
        m_factory = [](QObject *parent) { return QGeoPositionInfoSource::createDefaultSource(parent); };
}

QtPositionSource::~QtPositionSource() = default;

QGeoPositionInfoSource *QtPositionSource::source()
{
    // Made at the first use, not at start-up: loading the position plugins
    // costs time that only the location actions should pay.
    if (!m_sourceMade) {
        m_sourceMade = true;
        m_source = m_factory(&m_owner);
    }
    return m_source;
}

QCoro::Task<bool> QtPositionSource::isLocationServiceEnabled()
{
    QGeoPositionInfoSource *geo = source();
    co_return geo && geo->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
}

QCoro::Task<LocationPermission> QtPositionSource::checkPermission()
{
    co_return m_accessRefused ? LocationPermission::Denied : LocationPermission::WhileInUse;
}

QCoro::Task<LocationPermission> QtPositionSource::requestPermission()
{
    // There is no prompt to show here: the location service asks its own
    // question when the position is read.
    co_return m_accessRefused ? LocationPermission::Denied : LocationPermission::WhileInUse;
}

QCoro::Task<DevicePosition> QtPositionSource::getCurrentPosition(LocationAccuracy accuracy,
                                                                 std::chrono::milliseconds timeLimit)
{
    QGeoPositionInfoSource *geo = source();
    if (!geo)
        throw PositionError(PositionError::Kind::ServiceDisabled, QStringLiteral("no position source on this machine"));
    geo->setPreferredPositioningMethods(accuracy == LocationAccuracy::Low
                                            ? QGeoPositionInfoSource::NonSatellitePositioningMethods
                                            : QGeoPositionInfoSource::AllPositioningMethods);

    // The source may answer inside requestUpdate or much later; a promise
    // holds the first answer either way, and its future resumes us from the
    // event loop rather than from inside the source's signal.
    auto promise = std::make_shared<QPromise<FixReply>>();
    QFuture<FixReply> answered = promise->future();
    promise->start();
    auto answer = [promise](const FixReply &reply) {
        if (promise->future().isFinished())
            return;
        promise->addResult(reply);
        promise->finish();
    };
    QObject context; // ends both connections when this request is over
    QObject::connect(geo, &QGeoPositionInfoSource::positionUpdated, &context, [answer](const QGeoPositionInfo &info) {
        if (info.isValid())
            answer(FixReply{DevicePosition{info.coordinate().latitude(), info.coordinate().longitude()}, {}});
    });
    QObject::connect(geo, &QGeoPositionInfoSource::errorOccurred, &context,
                     [answer](QGeoPositionInfoSource::Error error) { answer(FixReply{std::nullopt, error}); });
    geo->requestUpdate(int(timeLimit.count()));

    const FixReply reply = co_await answered;
    if (reply.position)
        co_return *reply.position;
    if (reply.error == QGeoPositionInfoSource::AccessError)
        m_accessRefused = true;
    throw errorFor(reply.error);
}

std::shared_ptr<PositionSource> devicePositionSource()
{
    // Kept until the process ends and never destroyed: the position plugin's
    // objects must not be torn down after the application object is gone.
    static const auto *source = new std::shared_ptr<PositionSource>(std::make_shared<QtPositionSource>());
    return *source;
}
