// The Linux runner: hosts the application library in a Qt Quick window, with a
// messenger whose host side answers every call as an absent host would; or,
// with --host-exe, as the engine of the Windows host it starts under Wine,
// which connects over the loopback engine.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/app_launcher.h"
#include "background_command.h"
#ifdef MIQVERA_TEST_SEAMS
#include "automation_driver.h"
#endif
#include "data/services/auth/incoming_link_channel.h"
#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "host_link.h"
#include "host_process.h"
#include "host_start_wait.h"
#include "runner_instance.h"
#include "runner_options.h"
#include "ui/core/app_fonts.h"
#include "ui/core/gallery/kit_gallery.h"
#include "ui/features/desktop/views/kit/glyph_image_provider.h"
#include "utils/startup_trace.h"

namespace {

// Tests drive the window from outside; a user's build has no such door.
#ifdef MIQVERA_TEST_SEAMS
constexpr char kAutomationUsage[] = " [--automation]";
#else
constexpr char kAutomationUsage[] = "";
#endif

// Saves the window's first rendered frame and ends the event loop. A window
// with a "settled" property (each edition's root) is grabbed at its first
// frame after it has chosen what to show, and one with an "entranceMs"
// property (the phone root, whose first page comes in slowly) no sooner
// than that long after.
void saveFirstFrame(QQuickWindow *window, const QString &path)
{
    auto grabbed = std::make_shared<bool>(false);
    auto settledAt = std::make_shared<QElapsedTimer>();
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, path, grabbed, settledAt]() {
        const QVariant settled = window->property("settled");
        if (*grabbed || (settled.isValid() && !settled.toBool()))
            return;
        if (!settledAt->isValid())
            settledAt->start();
        if (settledAt->elapsed() < window->property("entranceMs").toInt()) {
            window->requestUpdate();
            return;
        }
        *grabbed = true;
        // Grab after the swap returns: grabbing inside the signal would
        // re-enter the renderer.
        QTimer::singleShot(0, window, [window, path]() {
            const QImage image = window->grabWindow();
            const bool saved = !image.isNull() && image.save(path, "PNG");
            if (saved)
                std::printf("screenshot written to %s\n", qPrintable(path));
            else
                std::fprintf(stderr, "could not write the screenshot to %s\n", qPrintable(path));
            QCoreApplication::exit(saved ? 0 : 1);
        });
    });
}

// Prints how long after the start of main the window's first frame was
// drawn, for people and benchmarks that time the start-up.
void reportFirstFrame(QQuickWindow *window, const QElapsedTimer &sinceStart)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&sinceStart]() {
            StartupTrace::mark("first frame");
            std::printf("first frame after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
            std::fflush(stdout);
        },
        Qt::SingleShotConnection);
}

// How long the runner waits for the host it starts to connect; tests
// shorten it.
std::chrono::milliseconds hostWaitLimit()
{
#ifdef MIQVERA_TEST_SEAMS
    bool ok = false;
    const int configured = qEnvironmentVariableIntValue("MIQVERA_HOST_WAIT_MS", &ok);
    if (ok && configured > 0)
        return std::chrono::milliseconds(configured);
#endif
    return HostStartWait::kLimit;
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    StartupTrace::begin();
    QGuiApplication application(argc, argv);
    const auto fontLookupsEndFirst = qScopeGuard([] { AppFonts::finishAside(); });
    StartupTrace::mark("application");
    QGuiApplication::setApplicationName(QStringLiteral("Miqvera"));
    QGuiApplication::setOrganizationName(QStringLiteral("Yarrowbyte"));

    const RunnerOptions options = RunnerOptions::parse(QCoreApplication::arguments());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\nusage: miqvera-runner [--phone] [--screenshot FILE] [--host-exe FILE [--host-port PORT]] [--gallery]%s [LINK]\n"
                             "       miqvera-runner --background-task NAME [ARG] | --widget-dump\n",
                     qPrintable(options.error), kAutomationUsage);
        return 2;
    }
    if (!options.backgroundTask.isEmpty() || options.widgetDump)
        return runBackgroundCommand(options);

    // A window of its own, as the desktop starts it: one runner per user.
    // A later start with a link hands the link to the running one and
    // leaves; the running one shows its window and passes the link on.
    const bool ownWindow = !options.hostPort && !options.gallery && options.screenshotPath.isEmpty();
    std::unique_ptr<RunnerInstance> instance;
    if (ownWindow) {
        InstanceStart start = startInstance(RunnerInstance::defaultPlace(), options.link);
        if (!start.message.isEmpty())
            std::fprintf(start.handedOver ? stdout : stderr, "%s\n", qPrintable(start.message));
        if (start.handedOver)
            return 0;
        instance = std::move(start.instance);
    }

    // No handler is ever set on the host side: every call is answered with
    // the empty "not implemented" reply. The host side only calls: links
    // are handed over as the Windows host does, as a forwarded command line.
    engine::InProcessMessengerLink messengers(app::queuedOnEventLoop());
    engine::MethodChannel appLinks(messengers.hostSide(), IncomingLinkChannel::kChannel);
    QPointer<QQuickWindow> shownWindow;
    QStringList waitingLinks;
    if (ownWindow && !options.link.isEmpty())
        waitingLinks << options.link;
    auto deliverLink = [&](const QString &link) {
        if (!shownWindow) {
            waitingLinks << link;
            return;
        }
        shownWindow->show();
        shownWindow->raise();
        shownWindow->requestActivate();
        const QString commandLine =
            quoteWindowsArgument(QCoreApplication::applicationFilePath()) + QLatin1Char(' ') + quoteWindowsArgument(link);
        appLinks.invokeMethod(IncomingLinkChannel::kForwardedCommandLine,
                              engine::EncodableValue(commandLine.toStdString()));
    };
    if (instance)
        QObject::connect(instance.get(), &RunnerInstance::linkReceived, &application, deliverLink);

    HostLink hostLink;
    HostProcess hostProcess;
    std::unique_ptr<HostStartWait> hostWait;
    if (options.hostPort) {
        if (!hostLink.listen(*options.hostPort)) {
            std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", static_cast<unsigned>(*options.hostPort));
            return 1;
        }
        std::printf("waiting for the Windows host on 127.0.0.1:%u\n", static_cast<unsigned>(hostLink.port()));
        std::fflush(stdout);
        if (!hostProcess.start(options.hostExecutable,
                               hostLink.hostEnvironment(QProcessEnvironment::systemEnvironment())))
            return 1;
        std::printf("the Windows host runs as process %lld\n", static_cast<long long>(hostProcess.processId()));
        std::fflush(stdout);
        hostWait = std::make_unique<HostStartWait>(hostLink, hostProcess, hostWaitLimit());
        QObject::connect(hostWait.get(), &HostStartWait::hostFailed, &application, [&](const QString &reason) {
            std::fprintf(stderr, "%s\n", qPrintable(reason));
            hostProcess.stop();
            QCoreApplication::exit(1);
        });
    }

#ifdef MIQVERA_TEST_SEAMS
    AutomationDriver automation;
    std::unique_ptr<AutomationSession> automationSession;
    if (options.automation)
        automationSession = std::make_unique<AutomationSession>(automation);
#endif

    // The typefaces are registered from here on, beside the QML engine's
    // set-up and everything else that comes before the first text.
    std::shared_future<QStringList> fonts;
    if (!options.gallery)
        fonts = app::AppLauncher::registerFontsAside();

    // The views' functions are compiled to machine code once they have run a
    // few times. Start-up runs thousands of them a handful of times each
    // (every delegate of a list, every card), and compiling each one, with
    // its executable pages made writable and back, cost the start more than
    // it ever saved; what runs again and again (a clock, a scrolled list)
    // still reaches the threshold soon after.
    if (!qEnvironmentVariableIsSet("QV4_JIT_CALL_THRESHOLD"))
        qputenv("QV4_JIT_CALL_THRESHOLD", "50");
    // A window's frame is drawn as soon as the event loop is free rather than
    // five milliseconds after it is asked for. Idle, the clock's tick and the
    // frame it asks for then share one wake-up a second instead of two, and a
    // wake-up can cost the processor more than the few digits it draws;
    // frames still come no faster than animations or input ask for them.
    if (!qEnvironmentVariableIsSet("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QQmlApplicationEngine qmlEngine;
    StartupTrace::mark("QML engine");
    app::AppLauncher launcher(qmlEngine, options.hostPort ? static_cast<engine::BinaryMessenger &>(hostLink)
                                                          : messengers.appSide(),
                              fonts);
    QObject::connect(&launcher, &app::AppLauncher::windowShown, &application, [&](QQuickWindow *window) {
        if (!window) {
            std::fprintf(stderr, "the application could not show a window\n");
            QCoreApplication::exit(1);
            return;
        }
        if (options.hostPort) {
            // The host shows its window after the first frame it asked for.
            QObject::connect(window, &QQuickWindow::frameSwapped, &hostLink, &HostLink::frameDrawn);
            QObject::connect(&hostLink, &HostLink::frameRequested, window, &QQuickWindow::requestUpdate);
            window->requestUpdate();
        }
#ifdef MIQVERA_TEST_SEAMS
        automation.setWindow(window);
#endif
        reportFirstFrame(window, sinceStart);
        if (!options.screenshotPath.isEmpty())
            saveFirstFrame(window, options.screenshotPath);
        if (!options.hostPort && !options.gallery) {
            shownWindow = window;
            for (const QString &link : std::exchange(waitingLinks, {}))
                deliverLink(link);
        }
    });
    // The gallery's window goes through the same screenshot path as the application's.
    KitGallery gallery(qmlEngine, registerDesktopImageProviders);
    QObject::connect(&gallery, &KitGallery::windowShown, &launcher, &app::AppLauncher::windowShown);
    if (options.gallery) {
        gallery.start();
    } else if (options.hostPort) {
        // The host starts its engine, and so the application, and the
        // application ends with the host.
        QObject::connect(&hostLink, &HostLink::hostConnected, &application,
                         [&]() { launcher.start(options.edition); });
        QObject::connect(&hostLink, &HostLink::hostDisconnected, &application, []() { QCoreApplication::exit(0); });
    } else {
        launcher.start(options.edition);
    }
    const int code = application.exec();
    if (!options.hostPort)
        return code;
    // A host that never connected has been told of already.
    if (hostWait->failed())
        return code;
    // The application has ended: the host follows once its link is gone,
    // and the run fails when the host does.
    hostLink.close();
    const int hostCode = hostProcess.finish();
    if (hostCode != 0) {
        std::fprintf(stderr, "the Windows host ended with code %d\n", hostCode);
        return code != 0 ? code : 1;
    }
    return code;
}
