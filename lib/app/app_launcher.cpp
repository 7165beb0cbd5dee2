#include "app/app_launcher.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QQmlApplicationEngine>

#include "app/bootstrap.h"
#include "asset_bundle/asset_bundle.h"

namespace app {

AppLauncher::AppLauncher(QQmlApplicationEngine &engine, engine::BinaryMessenger &hostMessenger)
    : m_engine(engine), m_hostMessenger(hostMessenger)
{
}

AppLauncher::~AppLauncher()
{
    if (AssetBundle::shared() == m_assets.get())
        AssetBundle::setShared(nullptr);
}

void AppLauncher::start(Edition edition)
{
    m_assets = std::make_unique<AssetBundle>(AssetBundle::defaultRoot());
    AssetBundle::setShared(m_assets.get());

    BootstrapOptions options;
    options.edition = edition;
    options.dataFolder = BootstrapOptions::defaultDataFolder();
    options.assets = m_assets.get();
    m_bootstrap = std::make_unique<Bootstrap>(m_engine, options);
    connect(m_bootstrap.get(), &Bootstrap::rootShown, this, &AppLauncher::windowShown);
    m_bootstrap->bootstrap();
}

engine::Dispatcher queuedOnEventLoop()
{
    return [](std::function<void()> task) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
    };
}

} // namespace app
