/*
 * Builds the host channels and the asset bundle, publishes both as process-wide shared pointers,
 * then leaves the start-up itself to a Bootstrap. Both ways of starting run prepare() first,
 * because it creates the Bootstrap they go on to use. The launcher owns all of these objects, so
 * the shared pointers are good only while it lives.
 */
#include "app/app_launcher.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QQmlApplicationEngine>

#include <utility>

#include "app/bootstrap.h"
#include "asset_bundle/asset_bundle.h"
#include "data/services/auth/incoming_link_channel.h"
#include "data/services/host_channels/host_channels.h"
#include "ui/core/app_fonts.h"

namespace app {

AppLauncher::AppLauncher(QQmlApplicationEngine &engine, engine::BinaryMessenger &hostMessenger,
                         std::shared_future<QStringList> fonts)
    : m_engine(engine), m_hostMessenger(hostMessenger), m_fonts(std::move(fonts))
{
}

AppLauncher::~AppLauncher()
{
    // Cleared only while it still points at this launcher's bundle, so one published later by
    // someone else stays in place.
    if (AssetBundle::shared() == m_assets.get())
        AssetBundle::setShared(nullptr);
    if (HostChannels::shared() == m_hostChannels.get())
        HostChannels::setShared(nullptr);
}

void AppLauncher::start(Edition edition)
{
    prepare(edition);
    // Connected before bootstrap() is called, so a rootShown emitted during that call is passed on
    // too.
    connect(m_bootstrap.get(), &Bootstrap::rootShown, this, &AppLauncher::windowShown);
    m_bootstrap->bootstrap();
}

QCoro::Task<> AppLauncher::startWithoutWindow()
{
    // A background task runs what the phone's widget host or scheduler
    // would start, so it always has the phone edition's services.
    prepare(Edition::Phone);
    co_await m_bootstrap->startWithoutWindow();
}

void AppLauncher::prepare(Edition edition)
{
    // Every service that talks to the host goes through this one holder.
    m_hostChannels = std::make_unique<HostChannels>(m_hostMessenger);
    HostChannels::setShared(m_hostChannels.get());
    m_incomingLinks = std::make_unique<IncomingLinkChannel>(m_hostMessenger);

    m_assets = std::make_unique<AssetBundle>(AssetBundle::defaultRoot());
    AssetBundle::setShared(m_assets.get());

    BootstrapOptions options;
    options.edition = edition;
    options.dataFolder = BootstrapOptions::defaultDataFolder();
    options.assets = m_assets.get();
    // Leaves m_fonts empty, so the launcher holds no copy of the result; an empty future makes
    // Bootstrap begin the registration itself.
    options.fonts = std::exchange(m_fonts, {});
    m_bootstrap = std::make_unique<Bootstrap>(m_engine, options);
}

std::shared_future<QStringList> AppLauncher::registerFontsAside()
{
    return AppFonts::loadBundledAside(AssetBundle(AssetBundle::defaultRoot())).share();
}

engine::Dispatcher queuedOnEventLoop()
{
    return [](std::function<void()> task) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
    };
}

} // namespace app

#include "moc_app_launcher.cpp"
