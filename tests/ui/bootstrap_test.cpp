#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/bootstrap.h"
#include "utils/env_config.h"
#include "asset_bundle/asset_bundle.h"
#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "box_store/box_store.h"
#include "content_pack_builder.h"
#include "data/app_stores.h"
#include "data/repositories/activity_tracker_repository.h"
#include "data/repositories/iqamah_repository.h"
#include "data/services/content_pack_service.h"
#include "data/services/messages/snack_bar_service.h"
#include "preferences/preferences.h"
#include "debug_print_capture.h"
#include "dua_pack_fixture.h"
#include "fake_time.h"
#include "sqlite/sqlite_database.h"
#include "ui/core/app_fonts.h"
#include "ui/core/first_screen_fonts.h"
#include "utils/crash_reporter.h"
#include "utils/service_locator.h"

using namespace std::chrono_literals;

namespace {

struct FailingPack : ContentPackService {
    using ContentPackService::ContentPackService;
    QCoro::Task<> ensureReady() override
    {
        throw std::runtime_error("pack database is corrupt");
        co_return;
    }
};

struct FailingIqamah : IqamahRepository {
    FailingIqamah() : IqamahRepository(std::make_shared<IqamahLocalStorage>()) {}
    QCoro::Task<> syncLiveActivity() override
    {
        throw std::runtime_error("no live activity");
        co_return;
    }
};

// Keeps the breadcrumbs left while it is installed.
struct BreadcrumbBackend : CrashReportingBackend {
    void log(const QString &message) override { breadcrumbs << message; }
    void recordError(const QString &, const QString &, const QString &, bool) override {}
    QStringList breadcrumbs;
};

// One application start in a fresh process state, over folders that outlive
// it so a second start sees what the first saved.
class BootstrapTest : public testing::Test {
protected:
    void SetUp() override
    {
        sl.reset();
        BackendClient::instance().resetForTests();
        EnvConfig::setShared(EnvConfig());
        QDir(m_folders.path()).mkpath("assets");
        QDir(m_folders.path()).mkpath("data");
        m_assets = std::make_unique<AssetBundle>(m_folders.filePath("assets"));
        AssetBundle::setShared(m_assets.get());
        // The two content packs the application ships (the du'a one must
        // hold du'a to be taken), and a backend that publishes no newer one.
        dua_fixture::build(m_folders.filePath("assets/assets/content_packs/duas.sqlite"));
        buildContentPack(m_folders.filePath("assets/assets/content_packs/quran.sqlite"), 1, "quran");
        m_backend.defineTable("content_pack_versions");
    }
    void TearDown() override
    {
        m_bootstrap.reset();
        m_engine.reset();
        AssetBundle::setShared(nullptr);
        sl.reset();
    }

    // The backend configuration, pointing at the fixture.
    QByteArray fullEnv() const
    {
        return "SUPABASE_URL=" + m_backend.url().toUtf8() + "\nSUPABASE_ANON_KEY=" + m_backend.anonKey().toUtf8() + "\n";
    }

    void writeEnv(const QByteArray &text)
    {
        QFile file(m_folders.filePath("assets/.env"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Starts the application and waits until its first window exists.
    QQuickWindow *start(std::function<void(ServiceLocator &)> afterRegistration = {}, QString dataFolder = {})
    {
        m_bootstrap.reset();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        BootstrapOptions options;
        options.dataFolder = dataFolder.isEmpty() ? m_folders.filePath("data") : dataFolder;
        options.assets = m_assets.get();
        // The shipped typefaces, from the application's own assets as its
        // launcher hands them over: the test's asset folder holds none, and a
        // start over it would claim the process's one registration and leave
        // every later view in the process without them.
        options.fonts = AppFonts::loadBundledAside(AssetBundle(AssetBundle::defaultRoot())).share();
        options.timers = &time;
        options.afterRegistration = std::move(afterRegistration);
        m_bootstrap = std::make_unique<Bootstrap>(*m_engine, options);
        QSignalSpy shown(m_bootstrap.get(), &Bootstrap::rootShown);
        m_bootstrap->bootstrap();
        if (shown.isEmpty())
            shown.wait(5000);
        return m_bootstrap->window();
    }

    // The store files left in the data folder whose names say they were
    // kept aside (their journal files, moved with them, left out).
    QStringList keptAside() const
    {
        QStringList kept = QDir(m_folders.filePath("data")).entryList({"*.damaged-*"}, QDir::Files, QDir::Name);
        kept.removeIf([](const QString &name) { return name.endsWith("-wal") || name.endsWith("-shm"); });
        return kept;
    }

    void waitForFirstFrame(QQuickWindow *window)
    {
        QSignalSpy frames(window, &QQuickWindow::frameSwapped);
        window->requestUpdate();
        ASSERT_TRUE(frames.wait(5000));
        QCoreApplication::processEvents();
    }

    FakeTime time;
    DebugPrintCapture printed;
    BackendFixture m_backend;
    QTemporaryDir m_folders;
    std::unique_ptr<AssetBundle> m_assets;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<Bootstrap> m_bootstrap;
};

} // namespace

TEST_F(BootstrapTest, WithoutConfigurationTheRootStillRunsAndTheBackendIsSkipped)
{
    QQuickWindow *window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(m_bootstrap->failed());
    EXPECT_EQ(window->objectName(), "desktopWindow");
    ASSERT_EQ(printed.lines().size(), 2) << printed.lines().join('\n').toStdString();
    EXPECT_TRUE(printed.lines()[0].startsWith("⚠️ .env failed to load: "));
    EXPECT_EQ(printed.lines()[1], "❌ SUPABASE_URL or SUPABASE_ANON_KEY missing from .env - check asset bundling");
    EXPECT_FALSE(BackendClient::instance().isInitialized());
}

TEST_F(BootstrapTest, OneMissingKeyPrintsOnlyTheBackendLine)
{
    writeEnv("SUPABASE_URL=https://project.example.co\n");
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(printed.lines(), QStringList{"❌ SUPABASE_URL or SUPABASE_ANON_KEY missing from .env - check asset bundling"});
    EXPECT_FALSE(BackendClient::instance().isInitialized());
}

TEST_F(BootstrapTest, AContentPackFailureDoesNotStopTheRestOfStartUp)
{
    writeEnv(fullEnv());
    QQuickWindow *window = start([](ServiceLocator &locator) {
        locator.setAllowReassignment(true);
        locator.registerLazySingleton<ContentPackService>(
            [] { return std::make_shared<FailingPack>(ContentPackDescriptor{"duas", "a", "b"}); }, "duasPack");
    });
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(printed.lines(), QStringList{"❌ Content pack init failed: pack database is corrupt"});
    EXPECT_TRUE(BackendClient::instance().isInitialized());
    EXPECT_EQ(window->objectName(), "desktopWindow");
}

TEST_F(BootstrapTest, BackgroundStartWaitsTwoAndAHalfSecondsAfterTheFirstFrame)
{
    writeEnv(fullEnv());
    for (int run = 1; run <= 2; ++run) {
        // Without typefaces kept from the last start the root comes at once,
        // so the window draws only when the test waits for its frame.
        QFile::remove(m_folders.filePath("data/first-screen-fonts.json"));
        QQuickWindow *window = start();
        ASSERT_NE(window, nullptr);
        auto activity = sl.get<ActivityTrackerRepository>();
        EXPECT_EQ(activity->getAppOpenCount(), run - 1);

        time.advance(5000ms); // time before the first frame does not count
        EXPECT_EQ(activity->getAppOpenCount(), run - 1);
        waitForFirstFrame(window);
        time.advance(2499ms);
        EXPECT_EQ(activity->getAppOpenCount(), run - 1);
        QSignalSpy finished(m_bootstrap.get(), &Bootstrap::backgroundFinished);
        time.advance(1ms);
        EXPECT_EQ(activity->getAppOpenCount(), run); // exactly one more per start
        if (finished.isEmpty())
            finished.wait(5000); // the du'a pack's update check asks the backend
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(m_backend.requestsTo("/rest/v1/content_pack_versions").size(), run);
        EXPECT_EQ(printed.lines().last(), "✅ Background services initialized");
        sl.reset();
    }
}

TEST_F(BootstrapTest, TheFirstScreensTypefacesAreKeptAndTheNextStartSetsThemUpBeforeItsRoot)
{
    const QString kept = m_folders.filePath("data/first-screen-fonts.json");
    for (int run = 1; run <= 2; ++run) {
        QQuickWindow *window = start();
        ASSERT_NE(window, nullptr);
        waitForFirstFrame(window);
        EXPECT_FALSE(FirstScreenFonts::read(kept).faces.isEmpty()) << "run " << run;
        sl.reset();
    }
}

TEST_F(BootstrapTest, AFailingBackgroundStepIsReportedOnceAndTheRestGoesOn)
{
    writeEnv(fullEnv());
    QQuickWindow *window = start([](ServiceLocator &locator) {
        locator.setAllowReassignment(true);
        locator.registerLazySingleton<IqamahRepository>([] { return std::make_shared<FailingIqamah>(); });
    });
    ASSERT_NE(window, nullptr);
    waitForFirstFrame(window);
    QSignalSpy finished(m_bootstrap.get(), &Bootstrap::backgroundFinished);
    time.advance(2500ms);
    if (finished.isEmpty()) {
        ASSERT_TRUE(finished.wait(5000));
    }
    EXPECT_EQ(printed.count("⚠️ bootstrap step failed: "), 1);
    EXPECT_TRUE(printed.lines().contains("⚠️ bootstrap step failed: iqamah live countdown: no live activity"));
    EXPECT_EQ(printed.lines().last(), "✅ Background services initialized");
}

// A data folder the stores cannot be written in (here a file stands where it
// should be, or above it) never stops the start: it runs on a temporary
// folder, ends at onboarding, says that nothing is saved, and leaves the
// place alone.
TEST_F(BootstrapTest, ADataFolderThatCannotBeWrittenStartsOnAStandInWithANotice)
{
    QFile blocker(m_folders.filePath("not_a_folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const char *place : {"not_a_folder", "not_a_folder/data"}) {
        SCOPED_TRACE(place);
        SnackBarService::instance().clear();
        printed.clear();
        sl.reset();
        const QString folder = m_folders.filePath(QString::fromUtf8(place));

        QQuickWindow *window = start({}, folder);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(m_bootstrap->failed());
        EXPECT_EQ(window->objectName(), "desktopWindow");
        EXPECT_TRUE(QTest::qWaitFor([window] { return window->findChild<QQuickItem *>("onboarding") != nullptr; }, 5000));
        EXPECT_EQ(SnackBarService::instance().message(),
                  "Miqvera cannot save to " + QDir::toNativeSeparators(folder) + ", so changes made now last only until it closes.");
        EXPECT_EQ(printed.count("⚠️ The data folder " + folder + " cannot be written; this run keeps its data in "), 1)
            << printed.lines().join('\n').toStdString();
        ASSERT_NE(Preferences::shared(), nullptr);
        EXPECT_TRUE(Preferences::shared()->setString("user_city", "Kandy")) << "the stand-in takes what is set";
        EXPECT_TRUE(QFileInfo(m_folders.filePath("not_a_folder")).isFile());
        EXPECT_EQ(QFileInfo(m_folders.filePath("not_a_folder")).size(), 0);
        m_bootstrap.reset();
        m_engine.reset();
    }
    SnackBarService::instance().clear();
}

// The stand-in starts from a copy of what the stores held, and what changes
// there never reaches the folder.
TEST_F(BootstrapTest, AStandInHoldsACopyOfTheStoresAndLeavesTheFolderAlone)
{
    const QString data = m_folders.filePath("data");
    {
        Preferences settings(data + "/preferences.sqlite");
        settings.setString("user_city", "Colombo");
        BoxStore store(data);
        store.openBox("bookmarks").put("kept", 7);
    }
    {
        const auto standIn = app_stores::StandInDataFolder::copyOf(data);
        ASSERT_NE(standIn, nullptr);
        EXPECT_GE(standIn->copiedFiles(), 2);
        const auto settings = app_stores::openPreferences(standIn->path());
        EXPECT_EQ(settings->getString("user_city"), "Colombo");
        EXPECT_TRUE(settings->setString("user_city", "Kandy"));
        const auto records = app_stores::openBoxStore(standIn->path());
        EXPECT_EQ(records->box("bookmarks").get(QStringLiteral("kept")).toInt(), 7);
        EXPECT_FALSE(app_stores::StandInDataFolder::forUnwritable(data)) << "a folder that can be written keeps its place";
    }
    EXPECT_EQ(Preferences(data + "/preferences.sqlite").getString("user_city"), "Colombo");
}

// Services that cannot be set up leave nothing to run: the window says why.
TEST_F(BootstrapTest, ServicesThatCannotBeSetUpShowTheReasonInsteadOfABlankWindow)
{
    QQuickWindow *window = start([](ServiceLocator &) { throw std::runtime_error("no locator today"); });
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(m_bootstrap->failed());
    EXPECT_EQ(window->objectName(), "startupErrorWindow");
    auto *reason = window->findChild<QQuickItem *>("startupErrorReason");
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->property("text").toString(), "The services could not be set up: no locator today");
    EXPECT_EQ(printed.count("🔥 Fatal: The services could not be set up"), 1);
}

// A record no adapter can read (here of a type id nobody registers) costs
// only itself: start-up goes on, the row stays in the file, and the log and
// the breadcrumbs name the box and the key.
TEST_F(BootstrapTest, ABoxWithOneUnreadableRecordStillOpensAndTheRecordIsKept)
{
    const QString dataFolder = m_folders.filePath("data");
    {
        BoxStore store(dataFolder);
        store.openBox("bookmarks").put("broken", 1);
    }
    {
        SqliteDatabase db(dataFolder + "/boxes.sqlite");
        db.exec("UPDATE entries SET value = x'83' WHERE key = 'broken'"); // a record of type id 99
    }
    auto crumbs = std::make_shared<BreadcrumbBackend>();
    CrashReporter::setBackend(crumbs);

    QQuickWindow *window = start();
    CrashReporter::setBackend(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(m_bootstrap->failed());
    EXPECT_EQ(window->objectName(), "desktopWindow");

    const QString expected = QStringLiteral("box \"bookmarks\", key \"broken\" could not be read and was left out: ");
    ASSERT_EQ(printed.count("⚠️ " + expected), 1) << printed.lines().join('\n').toStdString();
    EXPECT_EQ(crumbs->breadcrumbs.filter(expected).size(), 1);
    EXPECT_TRUE(crumbs->breadcrumbs.filter(expected).first().contains("type id 99"));

    SqliteDatabase db(dataFolder + "/boxes.sqlite");
    auto row = db.prepare("SELECT value FROM entries WHERE box = 'bookmarks' AND key = 'broken'");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.columnBlob(0), QByteArray("\x83"));
}

namespace {

// The file's bytes; the file itself goes.
QByteArray takeFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    QFile::remove(path);
    return bytes;
}

// A settings file as the application wrote it, holding a chosen city, so a
// start that read it would open the shell rather than onboarding.
QByteArray settingsWithACity(const QString &folder)
{
    const QString path = folder + "/made.sqlite";
    {
        Preferences made(path);
        made.setString("user_city", "Colombo");
        made.setString("user_country", "Sri Lanka");
        for (int n = 0; n < 200; ++n)
            made.setString(QStringLiteral("filler_%1").arg(n), QString(60, QLatin1Char('x')));
    }
    return takeFile(path);
}

QByteArray wrongSchemaSettings(const QString &folder)
{
    const QString path = folder + "/other.sqlite";
    {
        SqliteDatabase db(path);
        db.exec("CREATE TABLE preferences (name TEXT PRIMARY KEY, setting TEXT)");
        db.exec("INSERT INTO preferences VALUES ('user_city', 'Colombo')");
    }
    return takeFile(path);
}

} // namespace

// Settings that cannot be read never lock the user out: whatever the damage,
// the start ends at onboarding with a line saying the settings were reset,
// and the damaged file is kept beside the fresh one, byte for byte.
TEST_F(BootstrapTest, DamagedSettingsAreKeptAsideAndTheStartEndsAtOnboardingWithANotice)
{
    QByteArray random(6000, Qt::Uninitialized);
    for (qsizetype at = 0; at < random.size(); ++at)
        random[at] = char((at * 7919 + 13) % 251);
    const QByteArray whole = settingsWithACity(m_folders.path());
    ASSERT_GT(whole.size(), 8192);
    const struct {
        const char *damage;
        QByteArray bytes;
    } cases[] = {
        {"random bytes", random},
        // The header and the first page survive; the table's pages are cut off.
        {"a truncated file", whole.left(whole.size() / 3)},
        {"a store with a wrong schema", wrongSchemaSettings(m_folders.path())},
    };
    const QString data = m_folders.filePath("data");
    for (const auto &damaged : cases) {
        SCOPED_TRACE(damaged.damage);
        QDir(data).removeRecursively();
        QDir().mkpath(data);
        {
            QFile file(data + "/preferences.sqlite");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(damaged.bytes);
        }
        SnackBarService::instance().clear();
        printed.clear();
        sl.reset();

        QQuickWindow *window = start();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(m_bootstrap->failed());
        EXPECT_EQ(window->objectName(), "desktopWindow");
        EXPECT_TRUE(QTest::qWaitFor([window] { return window->findChild<QQuickItem *>("onboarding") != nullptr; }, 5000))
            << "the start ends at onboarding";
        EXPECT_TRUE(SnackBarService::instance().isVisible());
        EXPECT_EQ(SnackBarService::instance().message(), "Your settings could not be read and were reset.");

        const QStringList kept = keptAside();
        ASSERT_EQ(kept.size(), 1) << kept.join(", ").toStdString();
        EXPECT_TRUE(kept.first().startsWith("preferences.sqlite.damaged-"));
        QFile keptFile(data + "/" + kept.first());
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(keptFile.readAll(), damaged.bytes) << "the damaged copy is kept as it was";
        EXPECT_EQ(printed.count("⚠️ The settings could not be read; preferences.sqlite was kept as " + kept.first()), 1)
            << printed.lines().join('\n').toStdString();

        // The fresh store is the one in use, and it keeps what is set now.
        ASSERT_NE(Preferences::shared(), nullptr);
        EXPECT_TRUE(Preferences::shared()->setString("user_city", "Kandy"));
        EXPECT_EQ(Preferences(data + "/preferences.sqlite").getString("user_city"), "Kandy");
        m_bootstrap.reset();
        m_engine.reset();
    }
    SnackBarService::instance().clear();
}

// The saved records (streaks, bookmarks, iqamah times) likewise: a box store
// that is no database is kept aside and the start goes on into the shell,
// with its own line.
TEST_F(BootstrapTest, ADamagedBoxStoreIsKeptAsideAndTheStartGoesOn)
{
    const QString data = m_folders.filePath("data");
    {
        Preferences settings(data + "/preferences.sqlite");
        settings.setString("user_city", "Colombo");
        settings.setString("user_country", "Sri Lanka");
    }
    {
        QFile file(data + "/boxes.sqlite");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, '\x5a'));
    }
    SnackBarService::instance().clear();
    QQuickWindow *window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(m_bootstrap->failed());
    EXPECT_EQ(window->objectName(), "desktopWindow");
    EXPECT_EQ(SnackBarService::instance().message(), "Your saved records could not be read and were reset.");
    const QStringList kept = keptAside();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept.first().startsWith("boxes.sqlite.damaged-"));
    ASSERT_NE(BoxStore::shared(), nullptr);
    EXPECT_TRUE(BoxStore::shared()->isBoxOpen("bookmarks"));
    SnackBarService::instance().clear();
}
