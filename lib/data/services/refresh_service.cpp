/*
 * Keeps one stream per refresh name in a single service shared by C++ and QML, and raises
 * refreshes through the event loop.
 */
#include "data/services/refresh_service.h"

#include <QJSEngine>

#include "utils/guarded.h"
#include "utils/qml_singleton.h"
#include <QMetaObject>
#include <QQmlEngine>

RefreshService &RefreshService::instance()
{
    static RefreshService service;
    return service;
}

RefreshService *RefreshService::create(QQmlEngine *, QJSEngine *) { return exposeToQml(instance()); }

RefreshStream *RefreshService::getRefreshStream(const QString &name)
{
    // A reference into the hash: a new name gets a null entry, and assigning below fills it.
    RefreshStream *&stream = m_streams[name];
    if (!stream) {
        stream = new RefreshStream(this);
        // Keeps the JavaScript garbage collector from deleting a stream the hash still points to.
        QJSEngine::setObjectOwnership(stream, QJSEngine::CppOwnership);
    }
    return stream;
}

void RefreshService::triggerRefresh(const QString &name)
{
    // Unlike operator[], value() adds no entry for an unknown name.
    RefreshStream *stream = m_streams.value(name);
    if (!stream)
        return;
    // A listener that fails is reported; the failure goes no further than here.
    QMetaObject::invokeMethod(
        stream, [stream, name]() { runGuarded(QStringLiteral("refresh ") + name, [stream]() { emit stream->refreshed(); }); },
        Qt::QueuedConnection);
}

#include "moc_refresh_service.cpp"
