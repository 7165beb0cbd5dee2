#pragma once

#include <QList>
#include <QObject>
#include <QQuickWindow>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "app/app_edition.h"
#include "data/app_stores.h"

class AssetBundle;
class BoxStore;
class FirstScreenFonts;
class Preferences;
class QQmlApplicationEngine;
class QQmlComponent;
class RootProviders;
class ServiceLocator;
class TimerDriver;

struct BootstrapOptions {
    Edition edition = Edition::Desktop;
    // Where the box store and the preferences live.
    QString dataFolder;
    // The asset folder (".env", "assets/...").
    AssetBundle *assets = nullptr;
    // The shipped typefaces' registration, when whoever starts the
    // application began it earlier (AppLauncher::registerFontsAside); else
    // start-up begins it itself.
    std::shared_future<QStringList> fonts;
    // Arms the wait before the background start.
    TimerDriver *timers = nullptr;
    // Runs right after the locator is filled (tests replace services here).
    std::function<void(ServiceLocator &)> afterRegistration;

    // The application-data folder: MIQVERA_DATA_DIR, else the platform's.
    static QString defaultDataFolder();
};

// The application library's start-up: configuration, box store, locator,
// content packs, backend client, home variant, then the root; one frame later
// the background start. Failures of ordinary input are printed and start-up
// goes on. A store that cannot be read is kept aside and replaced by a fresh
// one, a data folder that cannot be written by a temporary copy, and the root
// says so; a failure that leaves the application without its stores or
// services shows an error window with the reason instead.
class Bootstrap : public QObject {
    Q_OBJECT
public:
    Bootstrap(QQmlApplicationEngine &engine, BootstrapOptions options, QObject *parent = nullptr);
    ~Bootstrap() override;

    // Starts _bootstrap in the guarded zone and returns; rootShown follows.
    void bootstrap();
    // Start-up up to the root, for work that runs without a window (a
    // background task in a process of its own): configuration, stores,
    // services, content packs, backend. Throws when the stores or services
    // could not be set up.
    QCoro::Task<> startWithoutWindow();

    // The root window, or the start-up error window; null before.
    QQuickWindow *window() const { return m_window; }
    bool failed() const { return m_failed; }

signals:
    // The root (or the start-up error window) has been created.
    void rootShown(QQuickWindow *window);
    // The background steps have finished.
    void backgroundFinished();

private:
    QCoro::Task<> _bootstrap();
    // False when the bootstrap went away meanwhile.
    QCoro::Task<bool> _prepare();
    QCoro::Task<> _postFrameStart();
    QCoro::Task<> _initializeServicesInBackground();
    QCoro::Task<> _step(QString name, std::function<QCoro::Task<>()> action);
    QCoro::Task<> guardedZone(QCoro::Task<> body);

    void openStores();
    QCoro::Task<> readyContentPacks();
    void initializeBackend();
    void runRoot();
    // The phone's root opens on its main screen, the home (onboarding done).
    static bool startsAtHome();
    // Waits for the shipped fonts, when they are being registered aside.
    void awaitFonts();
    // Starts reading the root's views and the types they import on the
    // engine's loader thread; the root's load then finds them ready.
    void warmRoot();
    // Starts reading a view the root's first page makes.
    void warmView(const QUrl &view);
    // Lets go of the root and the views read ahead, read or not.
    void dropWarmViews();
    // Whether the loader's thread is still reading the root or those views.
    bool stillReading() const;
    QCoro::Task<> whileTheRootIsRead();
    // The root's providers, made once, before the root when its day is read
    // ahead.
    void provideRoot();
    // Starts reading the day of the screen the root will open on.
    void readTheFirstDayAhead();
    // Starts drawing the glyphs the last start's root asked for, and keeps
    // this start's for the next.
    void drawGlyphsAhead();
    void showStartupError(const QString &reason);
    // Tells the user of each store that could not be read and was reset.
    void announceStoreResets();
    void registerPostFrameStart();
    // Lets the work that waits for the first frame run once it is drawn.
    void releaseAfterFirstFrame();

    static constexpr std::chrono::milliseconds kFirstFrameWait{3000};

    QQmlApplicationEngine &m_engine;
    BootstrapOptions m_options;
    // Where the stores live when the data folder cannot be written; it
    // outlasts them.
    std::unique_ptr<app_stores::StandInDataFolder> m_standInData;
    std::unique_ptr<BoxStore> m_boxStore;
    std::unique_ptr<Preferences> m_preferences;
    QList<app_stores::StoreReset> m_storeResets;
    std::unique_ptr<RootProviders> m_providers;
    QPointer<QQuickWindow> m_window;
    bool m_failed = false;
    // The desktop's start opens on Today.
    bool m_opensToday = false;
    // The shipped fonts being registered while the stores open; dropping it
    // waits for the registration to end.
    std::shared_future<QStringList> m_fonts;
    // The root's views being read ahead (owned by the engine, which may go
    // first in a test).
    QPointer<QQmlComponent> m_warmRoot;
    QList<QPointer<QQmlComponent>> m_warmViews;
    // The typefaces of the last start's first screen, set up while the
    // root's views are still being read.
    std::unique_ptr<FirstScreenFonts> m_firstScreenFonts;
};
