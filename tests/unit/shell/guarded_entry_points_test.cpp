#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "data/repositories/tasbih_local_storage.h"
#include "data/repositories/tasbih_repository.h"
#include "data/services/messages/toast_service.h"
#include "data/services/phone/app_lifecycle.h"
#include "data/services/phone/haptics.h"
#include "data/services/refresh_service.h"
#include "data/services/user_profile_service.h"
#include "fake_time.h"
#include "non_fatal_capture.h"
#include "preferences/preferences.h"
#include "providers/home_variant.h"
#include "qt_printers.h"
#include "refuse_preference_writes.h"
#include "task_wait.h"
#include "ui/core/user_action.h"
#include "ui/features/account/view_models/login_model.h"
#include "ui/features/settings/view_models/appearance_model.h"
#include "ui/features/tasbih/view_models/tasbih_dialogs.h"
#include "ui/features/tasbih/view_models/tasbih_management_view_model.h"
#include "utils/shared_stores.h"
#include "utils/timer_driver.h"

namespace {

using namespace std::chrono_literals;

// A preferences file of its own, shared while it lives, that can be made to
// refuse every write as a full disk does.
struct Stores {
    Stores() { Preferences::setShared(&preferences); }
    ~Stores() { Preferences::setShared(nullptr); }
    void refuseWrites() { refusePreferenceWrites(path); }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("preferences.sqlite"));
    Preferences preferences{path};
};

class GuardedEntryPointsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ToastService::instance().remove();
        HomeVariant::resetForTests();
    }
    void TearDown() override
    {
        ToastService::instance().remove();
        HomeVariant::resetForTests();
    }
};

class NoDialogs : public TasbihDialogs {
public:
    QCoro::Task<std::optional<bool>> confirm(QString, QString) override { co_return std::nullopt; }
    QCoro::Task<bool> openForm(TasbihForm *) override { co_return false; }
};

// Waits for the failure to be reported, however the entry point runs it.
bool reported(const NonFatalCapture &failures) { return QTest::qWaitFor([&]() { return !failures.reasons().isEmpty(); }, 2000); }

} // namespace

// What Qt itself calls (a return to the foreground, a timer, a refresh): a
// listener that meets a store it cannot read fails there, the failure is
// reported under the entry point's name, and the application goes on. Nobody
// tapped, so nobody is told.
TEST_F(GuardedEntryPointsTest, AStoreFailingUnderWhatQtCallsIsReportedAndGoesNoFurther)
{
    using Listener = std::function<void()>;
    struct Case {
        const char *name;
        QString reason;
        std::function<void(const Listener &)> fire;
    };
    const Case cases[] = {
        {"return to the foreground", "app resumed",
         [](const Listener &listener) {
             AppLifecycle lifecycle;
             QObject::connect(&lifecycle, &AppLifecycle::resumed, listener);
             lifecycle.report(AppLifecycle::State::Resumed);
         }},
        {"leaving the foreground", "app paused",
         [](const Listener &listener) {
             AppLifecycle lifecycle;
             QObject::connect(&lifecycle, &AppLifecycle::paused, listener);
             lifecycle.report(AppLifecycle::State::Paused);
         }},
        {"a timer", "timer",
         [](const Listener &listener) {
             bool later = false;
             QtTimerDriver::instance().start(0ms, listener);
             QtTimerDriver::instance().start(1ms, [&later]() { later = true; });
             // The event loop goes on to the next timer.
             EXPECT_TRUE(QTest::qWaitFor([&later]() { return later; }, 2000));
         }},
        {"a refresh", "refresh guard check",
         [](const Listener &listener) {
             QObject receiver;
             QObject::connect(RefreshService::instance().getRefreshStream(QStringLiteral("guard check")),
                              &RefreshStream::refreshed, &receiver, listener);
             RefreshService::instance().triggerRefresh(QStringLiteral("guard check"));
             QTest::qWait(0);
             QCoreApplication::processEvents();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Stores stores;
        stores.preferences.setInt(QStringLiteral("tasbih_count"), 3);
        NonFatalCapture failures;
        // A count stored as a number, read as a text.
        const Listener readWrongType = []() { sharedPreferences().getChecked<QString>(QStringLiteral("tasbih_count")); };

        EXPECT_NO_THROW(c.fire(readWrongType));

        ASSERT_TRUE(reported(failures));
        EXPECT_EQ(failures.reasons(), QStringList{c.reason});
        EXPECT_TRUE(failures.errors().value(0).contains(QStringLiteral("tasbih_count"))) << failures.errors().value(0).toStdString();
        EXPECT_FALSE(ToastService::instance().isVisible());
    }
}

// A tap whose store refuses the write, as a full disk does: the failure is
// reported, the screen is left as it was, and the user is told on the screen
// they tapped.
TEST_F(GuardedEntryPointsTest, ATapWhoseStoreFailsTellsTheUserAndIsReported)
{
    struct Case {
        const char *name;
        QString reason;
        // Sets the screen up while the store still writes; answers the tap,
        // and after it whether the screen still shows what it showed.
        std::function<std::pair<std::function<void()>, std::function<bool()>>()> prepare;
    };
    const Case cases[] = {
        {"tasbih management: switching a dhikr off", "tasbih toggle failed",
         []() {
             auto time = std::make_shared<FakeTime>();
             auto repository = std::make_shared<TasbihRepository>(std::make_shared<TasbihLocalStorage>(), *time);
             runTask(repository->initializeDefaultData());
             auto model = std::make_shared<TasbihManagementViewModel>(repository, std::make_shared<RecordedHaptics>(),
                                                                      std::make_shared<NoDialogs>(), *time);
             runTask(model->loadData());
             const QStringList enabled = runTask(repository->getEnabledItemIds());
             return std::pair<std::function<void()>, std::function<bool()>>{
                 [model, time]() { model->toggleItem(QStringLiteral("subhanallah_after_salah")); },
                 [model, repository, enabled]() {
                     return model->enabledItemIds() == enabled && runTask(repository->getEnabledItemIds()) == enabled;
                 }};
         }},
        {"appearance: the home presentation", "appearance: home presentation",
         []() {
             auto model = std::make_shared<AppearanceModel>(nullptr, SettingsServices::Open());
             return std::pair<std::function<void()>, std::function<bool()>>{
                 [model]() { model->choosePresentation(QStringLiteral("calm")); },
                 [model]() { return model->presentation() == QLatin1String("immersive"); }};
         }},
        {"sign-in: going on without an account", "login: without an account",
         []() {
             AccountServices services;
             services.profile = std::make_shared<UserProfileService>();
             auto went = std::make_shared<int>(0);
             services.go = [went](QString, QVariantMap, PageTransitions::Route, AccountServices::Placement) { ++*went; };
             auto model = std::make_shared<LoginModel>(std::move(services));
             return std::pair<std::function<void()>, std::function<bool()>>{
                 [model]() { model->continueAsGuest(); }, [went]() { return *went == 0; }};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Stores stores;
        const auto [tap, unchanged] = c.prepare();
        stores.refuseWrites();
        ToastService::instance().remove();
        NonFatalCapture failures;

        EXPECT_NO_THROW(tap());

        ASSERT_TRUE(reported(failures));
        EXPECT_EQ(failures.reasons(), QStringList{c.reason});
        EXPECT_TRUE(ToastService::instance().isVisible());
        EXPECT_EQ(ToastService::instance().message(), QString::fromLatin1(user_action::kFailed));
        EXPECT_TRUE(unchanged());
    }
}
