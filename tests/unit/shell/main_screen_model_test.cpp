/*
 * Runs a MainScreenModel against a fake lifecycle, push service and clock, with lambdas that count
 * or record what it asks for. Navigation requests come in through the static NavigationService and
 * open a screen only when drawFrame() runs the waiting calls. Returns to the foreground come in
 * through the fake lifecycle and are compared with the day and place captured earlier. That
 * capture waits for the event loop after start(), which is why startModel() runs the loop once.
 */
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "data/services/navigation_service.h"
#include "debug_print_capture.h"
#include "fake_app_lifecycle.h"
#include "fake_push_messaging.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "qt_printers.h"
#include "ui/features/shell/view_models/main_screen_model.h"

// GoogleTest finds this printer by argument-dependent lookup, so it stands outside the unnamed
// namespace. A failed comparison then shows, for example, "WidgetConfigurationScreen
// configKey=prayer_large" instead of raw bytes.
void PrintTo(const PhoneRouteRequest &request, std::ostream *os)
{
    *os << request.name.toStdString();
    for (auto it = request.args.cbegin(); it != request.args.cend(); ++it)
        *os << ' ' << it.key().toStdString() << '=' << it.value().toString().toStdString();
}

namespace {

class MainScreenModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        NavigationService::resetForTests();
        Preferences::setShared(&preferences);
    }
    void TearDown() override
    {
        // The model goes first, while the shared preferences and the navigation state it worked
        // with are still in place.
        model.reset();
        Preferences::setShared(nullptr);
        NavigationService::resetForTests();
    }

    std::unique_ptr<MainScreenModel> makeModel()
    {
        MainScreenServices services;
        services.lifecycle = lifecycle;
        services.push = push;
        // A QCoro task starts running when it is called, and these bodies never wait, so each
        // counter has gone up by the time the call returns. Tests can check them right after
        // resume() without running the event loop.
        services.checkPendingSync = [this]() -> QCoro::Task<> {
            ++importedMarks;
            co_return;
        };
        services.syncPrayerSchedule = [this]() -> QCoro::Task<> {
            ++scheduleUploads;
            co_return;
        };
        services.resendPrayerStatus = [this]() -> QCoro::Task<> {
            ++statusResends;
            co_return;
        };
        services.triggerRefresh = [this](const QString &name) { refreshes << name; };
        services.clock = &time;
        services.open = [this](const PhoneRouteRequest &request) { opened.push_back(request); };
        services.afterNextFrame = [this](std::function<void()> call) { frameCalls.push_back(std::move(call)); };
        return std::make_unique<MainScreenModel>(std::move(services));
    }
    // Starts the model and lets its capture of the place and day run.
    void startModel()
    {
        model = makeModel();
        model->start();
        QCoreApplication::processEvents();
    }
    void drawFrame()
    {
        // The queue is emptied before the calls run. A call that asks for another frame therefore
        // lands in the new queue and waits for the next drawFrame(), instead of growing the vector
        // being walked.
        for (auto &call : std::exchange(frameCalls, {}))
            call();
    }
    // A return to the foreground: the hearing counts from here.
    void resume()
    {
        // Only what depends on a new day or place is cleared. importedMarks and statusResends keep
        // adding up, since they are checked against the number of returns so far.
        refreshes.clear();
        scheduleUploads = 0;
        lifecycle->resume();
    }

    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("preferences.sqlite"))};
    FakeTime time{QDateTime(QDate(2026, 3, 1), QTime(21, 30))};
    // The fixture keeps its own share of both fakes, so a test can still drive them after the
    // services have been moved into the model.
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    std::shared_ptr<FakePushMessaging> push = std::make_shared<FakePushMessaging>();
    int importedMarks = 0;
    int scheduleUploads = 0;
    int statusResends = 0;
    QStringList refreshes;
    std::vector<PhoneRouteRequest> opened;
    std::vector<std::function<void()>> frameCalls;
    std::unique_ptr<MainScreenModel> model;
};

} // namespace

TEST_F(MainScreenModelTest, RequestsOpenTheirScreensAfterTheNextFrame)
{
    using Request = std::optional<PhoneRouteRequest>;
    const PhoneRouteRequest more{"MoreScreen", {}};
    // An empty opens means that no screen may open. The widget id is the text between the first
    // and second colon, so the "x" in the third case is dropped, and "prayer_times_" is shortened
    // to "prayer_" for the key. The shortened form is not accepted as an id itself, and names are
    // matched with their case: "Tasbih" opens nothing.
    const struct {
        std::optional<QString> route;
        Request opens;
    } cases[] = {
        {"widget_config:", std::nullopt},
        {"widget_config", std::nullopt},
        {"widget_config:prayer_times_large:x", PhoneRouteRequest{"WidgetConfigurationScreen", {{"configKey", "prayer_large"}}}},
        {"widget_config:prayer_times_small_c", PhoneRouteRequest{"WidgetConfigurationScreen", {{"configKey", "prayer_small_c"}}}},
        {"widget_config:lock_screen_small", PhoneRouteRequest{"WidgetConfigurationScreen", {{"configKey", "lock_screen_small"}}}},
        {"widget_config:ios_daily_dua", PhoneRouteRequest{"WidgetConfigurationScreen", {{"configKey", "ios_daily_dua"}}}},
        // Ids from outside that no configurable widget has open nothing.
        {"widget_config:../x", std::nullopt},
        {"widget_config:prayer_large", std::nullopt},
        {"widget_config:prayer_streak", std::nullopt},
        {"tasbih", PhoneRouteRequest{"TasbihScreen", {}}},
        {"progress", more},
        {"streak", more},
        {"analytics", more},
        {"travel_mode", more},
        {"home", std::nullopt},
        {"Tasbih", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    startModel();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.route.value_or("(none)").toStdString());
        opened.clear();
        NavigationService::requestNavigation(c.route);
        EXPECT_TRUE(opened.empty()) << "before the frame";
        drawFrame();
        // Comparing optionals covers both kinds of case in one check. It looks at the first
        // request only, so the size is checked as well.
        EXPECT_EQ(opened.empty() ? Request() : Request(opened.front()), c.opens);
        EXPECT_LE(opened.size(), 1u);
    }
}

TEST_F(MainScreenModelTest, AnUnknownWidgetIsIgnoredWithALogLine)
{
    DebugPrintCapture log;
    startModel();
    NavigationService::requestNavigation(QStringLiteral("widget_config:../x"));
    drawFrame();
    EXPECT_TRUE(opened.empty());
    // The id is logged as it was received, and once for the one request.
    EXPECT_EQ(log.count(QStringLiteral("Ignoring a configuration request for the unknown widget ../x")), 1);
}

TEST_F(MainScreenModelTest, RequestsOfOneFrameOpenInOrderAndNoneAfterTheScreenIsGone)
{
    startModel();
    // Both requests are made before a frame is drawn, so the second must queue behind the first
    // and not replace it.
    NavigationService::requestNavigation(QStringLiteral("tasbih"));
    NavigationService::requestNavigation(QStringLiteral("streak"));
    drawFrame();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].name, "TasbihScreen");
    EXPECT_EQ(opened[1].name, "MoreScreen");

    // One waiting for its frame when the screen goes, and one after.
    opened.clear();
    NavigationService::requestNavigation(QStringLiteral("tasbih"));
    // The call queued for the frame outlives the model, because the fixture holds it. When
    // drawFrame() runs it, it must notice that the model is gone; a screen opened anyway would
    // show up in opened.
    model.reset();
    drawFrame();
    NavigationService::requestNavigation(QStringLiteral("tasbih"));
    drawFrame();
    EXPECT_TRUE(opened.empty());
}

TEST_F(MainScreenModelTest, AReturnReloadsHomeOnlyAfterANewDayOrPlace)
{
    // Stored before the start so that the first capture holds London; otherwise the first step
    // would already count as a change of place.
    preferences.setString(QStringLiteral("user_city"), QStringLiteral("London"));
    preferences.setString(QStringLiteral("user_country"), QStringLiteral("United Kingdom"));
    startModel();

    // The steps build on each other. The clock starts at 21:30 on 1 March: two hours make it
    // 23:30, the same day, and 40 minutes more make it 00:10 on 2 March. Removing the city counts
    // as a change because the default read in its place differs from Leeds. The last step shows
    // that a reload makes the new day and place the ones to compare with next.
    const struct {
        const char *what;
        std::function<void()> change;
        bool reloads;
    } steps[] = {
        {"same day and place", [] {}, false},
        {"later the same day", [this] { time.advance(std::chrono::hours(2)); }, false},
        {"after midnight", [this] { time.advance(std::chrono::minutes(40)); }, true},
        {"another city", [this] { preferences.setString(QStringLiteral("user_city"), QStringLiteral("Leeds")); }, true},
        {"another country", [this] { preferences.setString(QStringLiteral("user_country"), QStringLiteral("England")); }, true},
        {"the city's default", [this] { preferences.remove(QStringLiteral("user_city")); }, true},
        {"nothing new", [] {}, false},
    };
    int returns = 0;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        resume();
        ++returns;
        EXPECT_EQ(refreshes, step.reloads ? QStringList{"home"} : QStringList{});
        EXPECT_EQ(scheduleUploads, step.reloads ? 1 : 0);
        // The widget's marks are imported, and undelivered prayer marks
        // sent, on every return.
        EXPECT_EQ(importedMarks, returns);
        EXPECT_EQ(statusResends, returns);
    }
    // The model counts each return, whether or not it reloaded anything.
    EXPECT_EQ(model->returns(), returns);
}

TEST_F(MainScreenModelTest, AReturnBeforeTheFirstCaptureCountsAsANewDay)
{
    // startModel() is not used here, because it would run the event loop and with it the capture
    // this test needs to be still waiting.
    model = makeModel();
    model->start();
    resume();
    EXPECT_EQ(refreshes, QStringList{"home"});
    EXPECT_EQ(scheduleUploads, 1);

    // With the capture done, the next return finds the same day and place and reloads nothing.
    QCoreApplication::processEvents();
    resume();
    EXPECT_TRUE(refreshes.isEmpty());
}

TEST_F(MainScreenModelTest, AFailingPushServiceIsLoggedAndNothingElseHappens)
{
    DebugPrintCapture log;
    // Set before the start, since starting the model is what initializes the push service.
    push->failure = QStringLiteral("no push service on this machine");
    startModel();
    EXPECT_EQ(push->initializations, 1);
    EXPECT_EQ(log.count(QStringLiteral("Error initializing FCM: no push service on this machine")), 1);

    // The real stand-in fails the same way.
    log.clear();
    MainScreenServices services;
    services.push = std::make_shared<LocalPushMessaging>();
    services.clock = &time;
    services.afterNextFrame = [](std::function<void()>) {};
    MainScreenModel local(std::move(services));
    local.start();
    QCoreApplication::processEvents();
    EXPECT_EQ(log.count(QStringLiteral("Error initializing FCM: no push service on this machine")), 1);
}

TEST_F(MainScreenModelTest, ServicesThatCannotBeMadeFailEachReturnQuietlyAndTheWidgetsSaySo)
{
    // As a service built on first use over a damaged store: the throw comes
    // while the task is being made, before there is a task to guard.
    MainScreenServices services;
    services.lifecycle = lifecycle;
    services.clock = &time;
    services.afterNextFrame = [](std::function<void()>) {};
    // With no co_return or co_await this lambda is a plain function, so it throws during the call
    // itself. Written as a coroutine it would hand back a task carrying the exception, which is
    // the other case.
    const auto unmakeable = []() -> QCoro::Task<> { throw std::runtime_error("file is not a database"); };
    services.checkPendingSync = unmakeable;
    services.resendPrayerStatus = unmakeable;
    services.syncPrayerSchedule = unmakeable;
    QStringList told;
    services.reportFailure = [&told](const QString &message) { told << message; };
    model = std::make_unique<MainScreenModel>(std::move(services));
    model->start();
    QCoreApplication::processEvents();

    // Capturing starts after the model has started, so only lines logged by the returns are
    // counted.
    DebugPrintCapture log;
    for (int i = 0; i < 5; ++i) {
        // A full day passes before each return, so each one also tries the schedule upload. On an
        // unchanged day that upload would be skipped and its log line missing.
        time.advance(std::chrono::hours(24));
        lifecycle->resume();
    }
    EXPECT_EQ(model->returns(), 5);
    // Exactly one message for each return, about the widgets: the failing schedule upload and
    // status resend add none of their own.
    EXPECT_EQ(told, QStringList(5, QString::fromLatin1(MainScreenModel::kWidgetsNotSynced)));
    EXPECT_EQ(log.count(QStringLiteral("⚠️ widget marks import: file is not a database")), 5);
    EXPECT_EQ(log.count(QStringLiteral("⚠️ buddy schedule upload: file is not a database")), 5);
}
