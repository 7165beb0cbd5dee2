#include "app/bootstrap.h"

#include <algorithm>

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTimer>

#include "utils/env_config.h"
#include "app/register_dependencies.h"
#include "asset_bundle/asset_bundle.h"
#include "backend/backend_client.h"
#include "box_store/box_store.h"
#include "data/app_stores.h"
#include "data/repositories/activity_tracker_repository.h"
#include "data/repositories/bookmark_repository.h"
#include "data/repositories/iqamah_repository.h"
#include "data/services/auth/backend_auth_settings.h"
#include "data/services/content_pack_service.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/user_profile_service.h"
#include "paths/app_directories.h"
#include "preferences/preferences.h"
#include "providers/home_variant.h"
#include "ui/core/app_fonts.h"
#include "ui/core/first_screen_fonts.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/root_providers.h"
#include "ui/features/desktop/views/kit/glyph_image_provider.h"
#include "ui/features/desktop/view_models/desktop_root_model.h"
#include "ui/features/desktop/view_models/running_today.h"
#include "ui/features/desktop/view_models/today_presenter.h"
#include "ui/features/desktop/view_models/today_view_model.h"
#include "ui/features/home/view_models/home_screen_model.h"
#include "ui/features/shell/view_models/onboarding_resume.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/first_frame.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"
#include "utils/startup_trace.h"
#include "utils/timer_driver.h"

using namespace std::chrono_literals;

namespace {

// A failure that leaves the application without its stores or services.
class StartupFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Resumes a coroutine on the event loop's next turn, after what is posted
// to this thread already.
struct NextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [handle]() { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

} // namespace

QString BootstrapOptions::defaultDataFolder() { return AppDirectories::defaultDocuments(); }

Bootstrap::Bootstrap(QQmlApplicationEngine &engine, BootstrapOptions options, QObject *parent)
    : QObject(parent), m_engine(engine), m_options(std::move(options))
{
    if (!m_options.timers)
        m_options.timers = &QtTimerDriver::instance();
}

Bootstrap::~Bootstrap()
{
    dropWarmViews();
    if (BoxStore::shared() == m_boxStore.get())
        BoxStore::setShared(nullptr);
    if (Preferences::shared() == m_preferences.get())
        Preferences::setShared(nullptr);
}

void Bootstrap::bootstrap()
{
    // Nobody awaits the zone: it runs on by itself on the event loop.
    guardedZone(_bootstrap());
}

QCoro::Task<> Bootstrap::guardedZone(QCoro::Task<> body)
{
    try {
        co_await std::move(body);
    } catch (const StartupFailure &failure) {
        CrashReporter::recordFatal(QString::fromUtf8(failure.what()), QString());
        showStartupError(QString::fromUtf8(failure.what()));
    } catch (...) {
        CrashReporter::recordFatal(describeCurrentException(), QString());
    }
}

QCoro::Task<> Bootstrap::_bootstrap()
{
    QPointer<Bootstrap> self(this);
    // Reading the font files takes as long as opening the stores and the
    // content packs: on a second core the two overlap.
    if (m_options.fonts.valid())
        m_fonts = m_options.fonts;
    else if (m_options.assets)
        m_fonts = AppFonts::loadBundledAside(*m_options.assets).share();
    // The phone's home pictures likewise, for a start into the home.
    if (m_options.assets && m_options.edition == Edition::Phone)
        HomeScreenModel::decodeFirstScreenPicturesAside(m_options.assets->root());
    warmRoot();
    const bool ready = co_await _prepare();
    if (!self || !ready)
        co_return;
    co_await whileTheRootIsRead();
    if (!self)
        co_return;
    runRoot();
    registerPostFrameStart();
}

QCoro::Task<> Bootstrap::startWithoutWindow()
{
    QPointer<Bootstrap> self(this);
    const bool ready = co_await _prepare();
    if (!self || !ready)
        throw std::runtime_error("start-up was abandoned");
}

QCoro::Task<bool> Bootstrap::_prepare()
{
    QPointer<Bootstrap> self(this);
    setCurrentEdition(m_options.edition);

    // Fonts come from the application's own assets; nothing is downloaded at
    // run time, so there is no switch to turn off here.

    try {
        EnvConfig::setShared(EnvConfig::load(*m_options.assets));
    } catch (...) {
        EnvConfig::setShared(EnvConfig());
        debugPrint(QStringLiteral("⚠️ .env failed to load: ") + describeCurrentException());
    }

    openStores();
    StartupTrace::mark("stores opened");

    try {
        co_await registerDependencies(sl);
        if (m_options.afterRegistration)
            m_options.afterRegistration(sl);
    } catch (...) {
        throw StartupFailure("The services could not be set up: " + describeCurrentException().toStdString());
    }

    try {
        // Named locals, not temporaries, around co_await: GCC 12 mishandles
        // non-trivial temporaries in a co_await expression.
        auto bookmarks = sl.get<BookmarkRepository>();
        co_await bookmarks->seedDefaultsIfNeeded();
    } catch (...) {
        throw StartupFailure("The default bookmark categories could not be saved: " + describeCurrentException().toStdString());
    }
    if (!self)
        co_return false;

    StartupTrace::mark("services");
    co_await readyContentPacks();
    if (!self)
        co_return false;
    StartupTrace::mark("content packs");

    initializeBackend();

    try {
        HomeVariant::load();
    } catch (...) {
        debugPrint(QStringLiteral("❌ HomeVariant load failed: ") + describeCurrentException());
    }
    co_return true;
}

void Bootstrap::openStores()
{
    // A folder the stores cannot be written in would stop the start here:
    // the application runs on a copy instead and says so.
    if (auto standIn = app_stores::StandInDataFolder::forUnwritable(m_options.dataFolder)) {
        m_storeResets.append({app_stores::StoreReset::WholeFolder, m_options.dataFolder, standIn->copiedFiles()});
        m_options.dataFolder = standIn->path();
        m_standInData = std::move(standIn);
    }
    // The content packs and the application's own files live beside the stores.
    AppDirectories::setDocuments(m_options.dataFolder);
    AppDirectories::setApplicationSupport(m_options.dataFolder);
    try {
        m_boxStore = app_stores::openBoxStore(m_options.dataFolder, &m_storeResets);
        BoxStore::setShared(m_boxStore.get());
    } catch (...) {
        throw StartupFailure("The saved data could not be opened: " + describeCurrentException().toStdString());
    }
    try {
        m_preferences = app_stores::openPreferences(m_options.dataFolder, &m_storeResets);
        Preferences::setShared(m_preferences.get());
    } catch (...) {
        throw StartupFailure("The settings could not be opened: " + describeCurrentException().toStdString());
    }
}

QCoro::Task<> Bootstrap::readyContentPacks()
{
    try {
        // Both packs start before either is awaited, so their work overlaps.
        auto duas = sl.get<ContentPackService>(QStringLiteral("duasPack"));
        auto quran = sl.get<ContentPackService>(QStringLiteral("quranPack"));
        QCoro::Task<> duasReady = duas->ensureReady();
        QCoro::Task<> quranReady = quran->ensureReady();
        std::exception_ptr failure;
        try {
            co_await std::move(duasReady);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            co_await std::move(quranReady);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        if (failure)
            std::rethrow_exception(failure);
    } catch (...) {
        debugPrint(QStringLiteral("❌ Content pack init failed: ") + describeCurrentException());
    }
}

void Bootstrap::initializeBackend()
{
    const EnvConfig &config = EnvConfig::shared();
    const auto url = config.get(QStringLiteral("SUPABASE_URL"));
    const auto anonKey = config.get(QStringLiteral("SUPABASE_ANON_KEY"));
    if (!url || !anonKey) {
        debugPrint(QStringLiteral("❌ SUPABASE_URL or SUPABASE_ANON_KEY missing from .env - check asset bundling"));
        return;
    }
    try {
        BackendClient::instance().initialize(*url, *anonKey);
    } catch (...) {
        debugPrint(QStringLiteral("❌ Supabase init failed: ") + describeCurrentException());
        return;
    }
    BackendClient::instance().setAuthOptions(appBackendAuthOptions(config.get(QStringLiteral("AUTH_RETURN_URL"))));
    spawnGuarded(QStringLiteral("session restore failed"), BackendClient::instance().restoreSession());
}

void Bootstrap::runRoot()
{
    provideRoot();
    if (m_options.assets)
        registerDesktopImageProviders(m_engine, m_options.assets->root());
    drawGlyphsAhead();
    // Built beside the root rather than in the middle of building its page.
    if (m_opensToday)
        TodayPresenter::prepareFormats();
    m_engine.load(app::rootUrl(m_options.edition));
    dropWarmViews();
    const auto roots = m_engine.rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constLast());
    if (!m_window)
        throw StartupFailure("The main window could not be loaded.");
    StartupTrace::mark("root loaded");
    if (m_firstScreenFonts)
        FirstFrame::after(this, [this]() {
            if (m_window)
                m_firstScreenFonts->remember(*m_window);
        });
    releaseAfterFirstFrame();
    announceStoreResets();
    emit rootShown(m_window);
}

void Bootstrap::announceStoreResets()
{
    // Long enough to be read on a screen the user did not expect to see.
    constexpr auto kStoreResetNotice = 8s;
    for (const app_stores::StoreReset &reset : std::as_const(m_storeResets))
        SnackBarService::instance().showQueued(reset.notice(), QColor(0x32, 0x32, 0x32), kStoreResetNotice);
    m_storeResets.clear();
}

void Bootstrap::drawGlyphsAhead()
{
    auto *glyphs = dynamic_cast<GlyphImageProvider *>(m_engine.imageProvider(QStringLiteral("glyph")));
    if (!glyphs || m_options.dataFolder.isEmpty())
        return;
    // The root asks for its glyphs one by one as it builds its items, each
    // drawn while it waits: the last start's are drawn on a worker instead,
    // beside the build, which only takes them.
    const QString file = m_options.dataFolder + (m_options.edition == Edition::Phone
                                                     ? QStringLiteral("/first-screen-glyphs-phone.json")
                                                     : QStringLiteral("/first-screen-glyphs.json"));
    const QList<GlyphImageProvider::Request> kept = GlyphImageProvider::read(file);
    glyphs->drawAhead(kept);
    FirstFrame::after(this, [glyphs = QPointer<GlyphImageProvider>(glyphs), file, kept]() {
        if (!glyphs)
            return;
        glyphs->forgetAhead();
        if (glyphs->asked() != kept)
            GlyphImageProvider::write(file, glyphs->asked());
    });
}

bool Bootstrap::startsAtHome()
{
    try {
        return onboardingResumeRoute(*sl.get<UserProfileService>(), sharedPreferences()).name ==
               QLatin1String("MainScreen");
    } catch (...) {
        // The root reads the same and shows what it finds.
        return false;
    }
}

void Bootstrap::provideRoot()
{
    if (m_providers)
        return;
    m_providers = std::make_unique<RootProviders>();
    RootProviders::setCurrent(m_providers.get());
}

void Bootstrap::readTheFirstDayAhead()
{
    if (m_options.edition == Edition::Phone) {
        if (!startsAtHome())
            return;
        HomeScreenModel::loadAhead();
        // The root's load would ask for the home's views only as it makes
        // the page, and wait for each: the loader's thread reads them now,
        // right after the root's own.
        warmView(PhoneRoutes::pageView(QStringLiteral("MainScreen")));
        warmView(PhoneRoutes::componentView(QStringLiteral("HomeScreenV2")));
        return;
    }
    // The desktop's shell opens on Today, whose day the root keeps.
    if (DesktopRootModel::opensTheShell()) {
        m_opensToday = true;
        provideRoot();
        runningToday();
    }
}

QCoro::Task<> Bootstrap::whileTheRootIsRead()
{
    QPointer<Bootstrap> self(this);
    FirstFrame::expect();
    // The first screen's day needs no typefaces: it is read while they are
    // still being registered, which this thread would only wait for.
    readTheFirstDayAhead();
    // The shipped typefaces must be known before the first text is laid out.
    awaitFonts();
    StartupTrace::mark("fonts");
    // The root's views are still being read on the loader's thread, and the
    // root's load would only wait for them. Meanwhile this thread sets up the
    // typefaces the last start's first screen drew with, one per turn of the
    // event loop: the loader's calls into this thread (they block it) go
    // between.
    if (m_options.dataFolder.isEmpty())
        co_return;
    m_firstScreenFonts = std::make_unique<FirstScreenFonts>(
        m_options.dataFolder + (m_options.edition == Edition::Phone ? QStringLiteral("/first-screen-fonts-phone.json")
                                                                    : QStringLiteral("/first-screen-fonts.json")));
    while (stillReading() && m_firstScreenFonts->warmNext()) {
        co_await NextTurn{};
        if (!self) {
            // An abandoned start draws no frame: what waits for one goes on.
            FirstFrame::drawn();
            co_return;
        }
    }
    StartupTrace::mark("fonts set up");
}

void Bootstrap::warmRoot()
{
    // Only read, never created: the objects are made by the root's load,
    // once the services they bind to exist.
    m_warmRoot = new QQmlComponent(&m_engine, app::rootUrl(m_options.edition), QQmlComponent::Asynchronous, &m_engine);
}

void Bootstrap::warmView(const QUrl &view)
{
    m_warmViews.append(new QQmlComponent(&m_engine, view, QQmlComponent::Asynchronous, &m_engine));
}

void Bootstrap::dropWarmViews()
{
    delete m_warmRoot;
    qDeleteAll(m_warmViews);
    m_warmViews.clear();
}

bool Bootstrap::stillReading() const
{
    if (m_warmRoot && m_warmRoot->isLoading())
        return true;
    return std::any_of(m_warmViews.cbegin(), m_warmViews.cend(),
                       [](const QPointer<QQmlComponent> &view) { return view && view->isLoading(); });
}

void Bootstrap::awaitFonts()
{
    if (m_fonts.valid())
        m_fonts.get();
}

void Bootstrap::releaseAfterFirstFrame()
{
    // Queued: the work starts once the swap has returned, so it holds up
    // neither the frame's presentation nor whoever else waits for the swap.
    connect(m_window, &QQuickWindow::frameSwapped, this, &FirstFrame::drawn,
            Qt::ConnectionType(Qt::SingleShotConnection | Qt::QueuedConnection));
    // A window that starts hidden draws nothing: what waits for its frame
    // waits no longer than this.
    QTimer::singleShot(kFirstFrameWait, this, &FirstFrame::drawn);
}

void Bootstrap::showStartupError(const QString &reason)
{
    m_failed = true;
    awaitFonts();
    dropWarmViews();
    FirstFrame::drawn();
    m_engine.setInitialProperties({{QStringLiteral("reason"), reason}});
    m_engine.load(QUrl(QStringLiteral("qrc:/Miqvera/app/StartupErrorWindow.qml")));
    const auto roots = m_engine.rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constLast());
    emit rootShown(m_window);
}

void Bootstrap::registerPostFrameStart()
{
    connect(
        m_window, &QQuickWindow::frameSwapped, this, [this]() { guardedZone(_postFrameStart()); },
        Qt::SingleShotConnection);
}

QCoro::Task<> Bootstrap::_postFrameStart()
{
    QPointer<Bootstrap> self(this);
    // After the first frame, so the wait and the background work never
    // delay the first screen.
    co_await delay(*m_options.timers, 2500ms);
    if (!self)
        co_return;
    auto activity = sl.get<ActivityTrackerRepository>();
    co_await activity->incrementAppOpenCount();
    activity->getInstallDate();
    co_await _initializeServicesInBackground();
}

QCoro::Task<> Bootstrap::_initializeServicesInBackground()
{
    QPointer<Bootstrap> self(this);
    try {
        auto duas = sl.get<ContentPackService>(QStringLiteral("duasPack"));
        co_await duas->checkForUpdate();
    } catch (...) {
        debugPrint(QStringLiteral("❌ Content pack update check failed: ") + describeCurrentException());
    }
    co_await _step(QStringLiteral("iqamah live countdown"),
                   []() -> QCoro::Task<> {
                       auto iqamah = sl.get<IqamahRepository>();
                       co_await iqamah->syncLiveActivity();
                   });
    debugPrint(QStringLiteral("✅ Background services initialized"));
    if (self)
        emit backgroundFinished();
}

QCoro::Task<> Bootstrap::_step(QString name, std::function<QCoro::Task<>()> action)
{
    try {
        co_await action();
    } catch (...) {
        CrashReporter::recordNonFatal(describeCurrentException(), QString(), QStringLiteral("bootstrap step failed: ") + name);
    }
}

#include "moc_bootstrap.cpp"
