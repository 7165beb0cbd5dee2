/*
 * Starts the real runner as a child process on temporary data and asset folders and checks what
 * its background tasks leave: exit code, printed text and the SQLite files in the data folder. A
 * test prepares the folders first, since the child reads them on its own, then calls
 * runWidgetRefreshRunner and looks at the returned RunnerRun, at a second run with --widget-dump,
 * or at stores it opens on the same folder. The backend fixture lives in the test's thread and can
 * answer only while an event loop runs there.
 */
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "backend_fixture.h"
#include "box_store/box_store.h"
#include "checkout_path.h"
#include "runner_run.h"
#include "data/app_stores.h"
#include "data/repositories/streak_repository.h"
#include "data/services/notifications/local_scheduled_notifications.h"
#include "data/services/widgets/local_widget_storage.h"
#include "data/services/widgets/prayer_sync_monitor_service.h"
#include "data/services/widgets/prayer_widget_sync_service.h"
#include "domain/models/daily_prayers.h"
#include "preferences/preferences.h"
#include "sqlite/sqlite_database.h"
#include "task_wait.h"

namespace {

// The asset folder's settings name the fixture as the backend.
bool pointAtBackend(const QTemporaryDir &assets, const BackendFixture &backend)
{
    QFile env(assets.filePath(".env"));
    if (!env.open(QIODevice::WriteOnly))
        return false;
    // QFile's destructor flushes and closes the file when this function returns, so the settings
    // are on disk before a test starts the runner.
    env.write(QStringLiteral("SUPABASE_URL=%1\nSUPABASE_ANON_KEY=%2\n").arg(backend.url(), backend.anonKey()).toUtf8());
    return true;
}

// The runner as the stand-in widget host starts it, on a data folder and an
// asset folder of its own. The event loop keeps running meanwhile, so the
// backend fixture of this thread answers the runner.
RunnerRun runWidgetRefreshRunner(const QString &dataFolder, const QString &assetFolder, const QStringList &arguments)
{
    QProcess runner;
    // Built on the system environment, so that the child keeps the variables it needs to load its
    // libraries; the three inserted ones replace inherited values.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MIQVERA_DATA_DIR"), dataFolder);
    environment.insert(QStringLiteral("MIQVERA_ASSETS_DIR"), assetFolder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    runner.setProcessEnvironment(environment);
    QEventLoop loop;
    QObject::connect(&runner, &QProcess::finished, &loop, &QEventLoop::quit);
    // Needed besides finished, which QProcess does not emit for a program that fails to start.
    QObject::connect(&runner, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // Only a guard against a runner that hangs: no result depends on it.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    runner.start(checkoutPath(MIQVERA_RUNNER), arguments);
    loop.exec();
    // Still running here means that the timer ended the loop. The child is killed and waited for,
    // because a QProcess should not be destroyed with its child alive; on Unix the kill counts as
    // a crash, so the result below has code -1.
    if (runner.state() != QProcess::NotRunning) {
        ADD_FAILURE() << "the runner did not end";
        runner.kill();
        runner.waitForFinished();
    }
    // An exit code has a meaning only after a normal exit, hence the -1 for a crash.
    return {runner.exitStatus() == QProcess::NormalExit ? runner.exitCode() : -1,
            QString::fromUtf8(runner.readAllStandardOutput()), QString::fromUtf8(runner.readAllStandardError())};
}

void storeLondon(const QTemporaryDir &data)
{
    // A local object, gone before the runner opens the same file. The phone refresh test looks for
    // this city and country in the runner's log.
    Preferences preferences(data.filePath("preferences.sqlite"));
    preferences.setString("user_city", "London");
    preferences.setString("user_country", "United Kingdom");
    preferences.setDouble("city_lat", 51.5074);
    preferences.setDouble("city_lng", -0.1278);
}

// The application's streak record as a mark leaves it.
void storeStreak(const QTemporaryDir &data, const QDateTime &changed, bool fajr)
{
    // The store is released on return, so this process does not hold it while the runner works on
    // the folder. Putting under the same key replaces the earlier record.
    std::unique_ptr<BoxStore> boxes = app_stores::openBoxStore(data.path());
    // Begins with the map of unmarked prayers and sets Fajr alone, so two records stored in a row
    // differ in their marks by that prayer only.
    QMap<QString, bool> marks = daily_prayers::unmarked();
    marks.insert(QStringLiteral("Fajr"), fajr);
    const PrayerStreak record{fajr ? 1 : 0, 1, changed, marks, {}};
    boxes->box(QStringLiteral("prayer_data")).put(QStringLiteral("current_streak"), QVariant::fromValue(record));
}

// Records what the import would apply, and changes nothing.
class RecordingWidgetSync : public PrayerWidgetSyncService {
public:
    QCoro::Task<> syncToWidget() override
    {
        ++pushes;
        co_return;
    }
    QCoro::Task<> syncPrayerCompletionFromWidget(QString prayer, bool completed) override
    {
        // Prayer "Fajr" with completed true is kept as "Fajr=true", so a failed expectation can
        // print which mark was applied and in which direction.
        applied << prayer + (completed ? QStringLiteral("=true") : QStringLiteral("=false"));
        co_return;
    }
    QStringList applied;
    int pushes = 0;
};

} // namespace

// The refresh writes the widget's copy from the older record and the application then flips Fajr,
// so the two disagree. The import must take this for an outdated copy and not for a mark made on
// the widget: it applies nothing and pushes the application's marks once. Both directions matter,
// as a rule that ignores just unmarked or just marked values would pass one of them.
TEST(WidgetRefreshRunner, ARefreshThatReadTheStreakBeforeAMarkUndoesItInNeitherDirection)
{
    BackendFixture backend;
    QTemporaryDir data;
    QTemporaryDir assets;
    ASSERT_TRUE(pointAtBackend(assets, backend));
    storeLondon(data);
    for (const bool markedBefore : {false, true}) {
        SCOPED_TRACE(markedBefore ? "unmarked after the refresh read" : "marked after the refresh read");
        // The refresh's process reads the record as it is before the user's change...
        const QDateTime read = QDateTime::currentDateTime().addSecs(-2);
        // The read time lies two seconds back and the change one second back, so the change is
        // dated before the refresh even started. Its date alone, set against the time of the
        // refresh's run, would not show that it came later.
        storeStreak(data, read, markedBefore);
        const RunnerRun refresh = runWidgetRefreshRunner(data.path(), assets.path(), {"--background-task", "backgroundCallback"});
        ASSERT_EQ(refresh.code, 0) << qPrintable(refresh.err);
        // ...and the application's process then records the change.
        storeStreak(data, read.addSecs(1), !markedBefore);

        // The next return to the foreground imports the widget's marks.
        std::unique_ptr<BoxStore> boxes = app_stores::openBoxStore(data.path());
        std::unique_ptr<Preferences> preferences = app_stores::openPreferences(data.path());
        // Set before the StreakRepository below is created, which is given no store of its own.
        BoxStore::setShared(boxes.get());
        Preferences::setShared(preferences.get());
        auto storage = std::make_shared<LocalWidgetStorage>(data.path());
        // Makes sure that the widget still holds the old mark. Without that difference an empty
        // list of applied marks would prove nothing.
        EXPECT_EQ(storage->read(QStringLiteral("prayer_fajr_completed")), QVariant(markedBefore));
        auto sync = std::make_shared<RecordingWidgetSync>();
        PrayerSyncMonitorService monitor(storage, sync, std::make_shared<StreakRepository>());
        runTask(monitor.checkPendingSync());
        EXPECT_TRUE(sync->applied.isEmpty()) << qPrintable(sync->applied.join(", "));
        EXPECT_EQ(sync->pushes, 1) << "the widget is shown the application's marks";
        // Cleared while both stores are alive: the unique_ptrs destroy them at the end of this
        // pass, and the shared raw pointers would then dangle.
        BoxStore::setShared(nullptr);
        Preferences::setShared(nullptr);
    }
}

TEST(WidgetRefreshRunner, TheWidgetHostsRefreshFillsTheWidgetStorage)
{
    BackendFixture backend;
    QTemporaryDir data;
    QTemporaryDir assets;
    ASSERT_TRUE(pointAtBackend(assets, backend));
    storeLondon(data);

    const RunnerRun refresh = runWidgetRefreshRunner(data.path(), assets.path(), {"--background-task", "backgroundCallback"});
    ASSERT_EQ(refresh.code, 0) << qPrintable(refresh.err);
    EXPECT_TRUE(refresh.out.contains("background task backgroundCallback answered true")) << qPrintable(refresh.out);

    // The dump comes from a second process, so the values it prints were stored in the data folder
    // and not merely held in memory by the refresh.
    const RunnerRun dump = runWidgetRefreshRunner(data.path(), assets.path(), {"--widget-dump"});
    ASSERT_EQ(dump.code, 0) << qPrintable(dump.err);
    // Each line is a key, a type and a value with tabs between. The next prayer depends on the
    // time of the run, so its lines are matched up to the type; the others are matched through the
    // line end, so that 5 cannot match 50.
    for (const char *line : {"\"next_prayer_name\"\tstring\t", "\"next_prayer_time\"\tstring\t",
                             "\"next_prayer_time_raw\"\tstring\t", "\"prayer_streak\"\tint\t0\n",
                             "\"prayer_fajr_completed\"\tbool\tfalse\n", "\"max_progress\"\tint\t5\n"})
        EXPECT_TRUE(dump.out.contains(QString::fromUtf8(line))) << line << "\n" << qPrintable(dump.out);
    const QString redraws = dump.out.mid(dump.out.indexOf("redraws:\n"));
    // The closing quote and tab keep this search from matching the longer name with Large at its
    // end.
    const qsizetype small = redraws.indexOf("\"PrayerTimeWidgetProvider\"\t");
    const qsizetype large = redraws.indexOf("\"PrayerTimeWidgetProviderLarge\"\t");
    const qsizetype streak = redraws.indexOf("\"PrayerStreakWidgetProvider\"\t");
    // indexOf gives -1 for a missing name. Requiring small > 0 and then rising positions rules
    // that out for all three, and fixes their order as well.
    EXPECT_TRUE(small > 0 && small < large && large < streak) << qPrintable(dump.out);
}

TEST(WidgetRefreshRunner, ThePhoneRefreshTaskPlansTheWeekIntoTheLocalNotifications)
{
    // No fixture and no settings file here: the days for London are calculated by the runner
    // itself, as the log lines below confirm.
    QTemporaryDir data;
    QTemporaryDir assets;
    storeLondon(data);

    const RunnerRun refresh = runWidgetRefreshRunner(data.path(), assets.path(), {"--background-task", "callbackDispatcher"});
    ASSERT_EQ(refresh.code, 0) << qPrintable(refresh.err) << qPrintable(refresh.out);
    EXPECT_TRUE(refresh.out.contains("background task callbackDispatcher answered true")) << qPrintable(refresh.out);
    // Its progress is printed, for whoever runs it by hand or reads the scheduler's log.
    for (const char *line : {"🔄 [BackgroundTask] Task started: callbackDispatcher at ",
                             "📦 [BackgroundTask] Pre-fetching prayer data for London, United Kingdom",
                             "✅ [BackgroundTask] Calculated and cached day 6: London_",
                             "✅ [BackgroundTask] Task finished: callbackDispatcher"})
        EXPECT_TRUE(refresh.err.contains(QString::fromUtf8(line))) << line << "\n" << qPrintable(refresh.err);

    // The runner has ended by now, so the plan is read from the file it left, in read-only mode so
    // that the check cannot alter it.
    SqliteDatabase plan(data.filePath(LocalScheduledNotifications::kFileName), SqliteDatabase::OpenMode::ReadOnly);
    SqliteStatement count = plan.prepare("SELECT COUNT(*) FROM pending_notifications WHERE payload = 'isha'");
    ASSERT_TRUE(count.next());
    // Tonight's Isha may have passed; the next six days' have not.
    EXPECT_GE(count.columnInt(0), 6);
}

TEST(WidgetRefreshRunner, AFailedWidgetRefreshExitsWithFalseAndSaysWhy)
{
    // A Sri Lanka day comes only from the backend, and this installation has none.
    QTemporaryDir data;
    QTemporaryDir assets;
    const RunnerRun refresh = runWidgetRefreshRunner(data.path(), assets.path(), {"--background-task", "backgroundCallback"});
    // Code 1 is the task's own answer of false; a crash or a timeout would show as -1.
    EXPECT_EQ(refresh.code, 1) << qPrintable(refresh.out);
    EXPECT_TRUE(refresh.out.contains("background task backgroundCallback answered false")) << qPrintable(refresh.out);
    EXPECT_TRUE(refresh.err.contains("Error in backgroundCallback: ")) << qPrintable(refresh.err);
}

// A widget storage that cannot be read is rebuilt from the application's own
// data by the next refresh, whether the damage shows at opening (no database)
// or only at the first write (a table of another shape); the damaged file is
// kept aside.
TEST(WidgetRefreshRunner, ADamagedWidgetStorageIsRebuiltByTheNextRefresh)
{
    BackendFixture backend;
    QTemporaryDir assets;
    ASSERT_TRUE(pointAtBackend(assets, backend));
    // ASSERT_TRUE returns from this lambda only; the test itself would go on.
    const auto noDatabase = [](const QString &path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3000, '\x33'));
    };
    // A valid database that opens without complaint and has the expected table name, but not the
    // expected columns.
    const auto otherShape = [](const QString &path) {
        SqliteDatabase db(path);
        db.exec("CREATE TABLE widget_data (name TEXT PRIMARY KEY, payload BLOB)");
    };
    const struct {
        const char *damage;
        std::function<void(const QString &)> make;
    } cases[] = {{"no database", noDatabase}, {"a table of another shape", otherShape}};
    for (const auto &damaged : cases) {
        SCOPED_TRACE(damaged.damage);
        // A new folder for each case, so the single file counted at the end comes from this case's
        // damage.
        QTemporaryDir data;
        storeLondon(data);
        damaged.make(data.filePath(LocalWidgetStorage::kFileName));

        const RunnerRun refresh = runWidgetRefreshRunner(data.path(), assets.path(), {"--background-task", "backgroundCallback"});
        // The run that meets the damage must also repair it: it reports the problem on its error
        // output and still succeeds.
        EXPECT_EQ(refresh.code, 0) << qPrintable(refresh.err) << qPrintable(refresh.out);
        EXPECT_TRUE(refresh.err.contains("The widget storage could not be read")) << qPrintable(refresh.err);
        const RunnerRun dump = runWidgetRefreshRunner(data.path(), assets.path(), {"--widget-dump"});
        ASSERT_EQ(dump.code, 0) << qPrintable(dump.err);
        EXPECT_TRUE(dump.out.contains("\"next_prayer_name\"\tstring\t")) << qPrintable(dump.out);
        EXPECT_TRUE(dump.out.contains("\"prayer_fajr_completed\"\tbool\tfalse\n")) << qPrintable(dump.out);
        // The name is matched by pattern because its ending varies; exactly one file means that
        // the damaged storage was set aside once.
        EXPECT_EQ(QDir(data.path()).entryList({"home_widgets.sqlite.damaged-*"}, QDir::Files).size(), 1);
    }
}
