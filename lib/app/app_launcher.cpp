#include "app/app_launcher.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QQmlApplicationEngine>

namespace app {

AppLauncher::AppLauncher(QQmlApplicationEngine &engine, engine::BinaryMessenger &hostMessenger)
    : m_engine(engine), m_hostMessenger(hostMessenger)
{
}

QUrl AppLauncher::rootUrl(Edition edition)
{
    return QUrl(edition == Edition::Phone ? QStringLiteral("qrc:/Miqvera/app/PhoneMain.qml")
                                          : QStringLiteral("qrc:/Miqvera/app/DesktopMain.qml"));
}

bool AppLauncher::start(Edition edition)
{
    QStringList warnings;
    auto connection = QObject::connect(&m_engine, &QQmlEngine::warnings, [&warnings](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            warnings << error.toString();
    });
    m_engine.load(rootUrl(edition));
    QObject::disconnect(connection);
    if (m_engine.rootObjects().isEmpty()) {
        m_errorText = warnings.isEmpty() ? QStringLiteral("the root view could not be loaded") : warnings.join('\n');
        return false;
    }
    return true;
}

engine::Dispatcher queuedOnEventLoop()
{
    return [](std::function<void()> task) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
    };
}

} // namespace app
