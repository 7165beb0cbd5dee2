#pragma once

#include <QObject>
#include <QQuickWindow>
#include <QStringList>

#include <QCoroTask>

#include <future>
#include <memory>

#include "app/app_edition.h"
#include "engine/binary_messenger.h"

class AssetBundle;
class Bootstrap;
class HostChannels;
class IncomingLinkChannel;
class QQmlApplicationEngine;

namespace app {

// Starts the application library inside a QML engine: runs start-up, which
// ends by showing the edition's root. The messenger carries the method
// channels to the host; it must outlive the launcher.
class AppLauncher : public QObject {
    Q_OBJECT
public:
    // fonts: the shipped typefaces' registration, when the caller began it
    // earlier (registerFontsAside); else start() begins it.
    AppLauncher(QQmlApplicationEngine &engine, engine::BinaryMessenger &hostMessenger,
                std::shared_future<QStringList> fonts = {});
    ~AppLauncher() override;

    void start(Edition edition);
    // Starts registering the shipped typefaces on a thread of their own.
    // It is the longest step before the first text: begun as soon as the
    // application object exists, it overlaps the QML engine's set-up too.
    // The registration must end before the application object goes (the
    // last copy of the result waits for it).
    static std::shared_future<QStringList> registerFontsAside();
    // Start-up in the phone edition without a window (see
    // Bootstrap::startWithoutWindow); throws when it fails.
    QCoro::Task<> startWithoutWindow();

signals:
    // The first window (the root, or the start-up error window) exists.
    void windowShown(QQuickWindow *window);

private:
    void prepare(Edition edition);

    QQmlApplicationEngine &m_engine;
    engine::BinaryMessenger &m_hostMessenger;
    std::unique_ptr<HostChannels> m_hostChannels;
    // Links handed over by a second start (the sign-in return).
    std::unique_ptr<IncomingLinkChannel> m_incomingLinks;
    std::unique_ptr<AssetBundle> m_assets;
    std::shared_future<QStringList> m_fonts;
    std::unique_ptr<Bootstrap> m_bootstrap;
};

// Runs messenger tasks on the Qt event loop of the calling thread, so that
// channel handlers and replies always run after the send that caused them.
engine::Dispatcher queuedOnEventLoop();

} // namespace app
