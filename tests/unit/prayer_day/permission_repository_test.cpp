#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>

#include "data/repositories/permission_repository.h"
#include "debug_print_capture.h"
#include "fake_time.h"
#include "location_fakes.h"
#include "scripted_permission_facility.h"
#include "task_wait.h"
#include "utils/crash_reporter.h"

namespace {

using namespace std::chrono_literals;

using FakePermissions = ScriptedPermissionFacility;

// Keeps logged messages in the order they arrive and drops recorded errors, so the tests see just
// the text lines.
class RecordingCrashLog : public CrashReportingBackend {
public:
    QStringList lines;
    void log(const QString &message) override { lines << message; }
    void recordError(const QString &, const QString &, const QString &, bool) override {}
};

class PermissionTest : public testing::Test {
protected:
    // The reporter's backend is shared by the whole program, so TearDown has to take this one out
    // again; otherwise a later test would go on logging into it.
    void SetUp() override { CrashReporter::setBackend(crashLog); }
    void TearDown() override { CrashReporter::setBackend(nullptr); }

    template <typename T>
    T run(QCoro::Task<T> task)
    {
        return runTask(std::move(task));
    }

    // The fakes are held through shared pointers that are also given to the repository, so a test
    // can change an answer after the repository was built and the next call sees it.
    std::shared_ptr<FakePositionSource> geolocation = std::make_shared<FakePositionSource>();
    std::shared_ptr<FakePermissions> permissions = std::make_shared<FakePermissions>();
    std::shared_ptr<RecordingCrashLog> crashLog = std::make_shared<RecordingCrashLog>();
    FakeTime time;
    int exactAlarmRequests = 0;
    // Must stay below the fakes and the clock, because members are initialised in the order of
    // declaration and the constructor takes them. The callback only counts; it grants nothing, so
    // a test has to change the facility's status itself.
    PermissionRepository repository{geolocation, permissions,
                                    [this]() -> QCoro::Task<> {
                                        ++exactAlarmRequests;
                                        co_return;
                                    },
                                    time};
};

} // namespace

TEST_F(PermissionTest, LocationIsAskedForOnlyAfterAPlainDenial)
{
    // Rows that should not ask carry an answer that would flip their result: the granted ones
    // would turn to Denied and "denied for ever" would turn to Always. A needless request
    // therefore shows in the returned value as well as in the counter.
    const struct {
        const char *name;
        LocationPermission current;
        LocationPermission answer;
        bool asked;
        bool granted;
        const char *logged;
    } cases[] = {
        {"granted while in use", LocationPermission::WhileInUse, LocationPermission::Denied, false, true, "whileInUse"},
        {"granted always", LocationPermission::Always, LocationPermission::Denied, false, true, "always"},
        {"denied, then allowed", LocationPermission::Denied, LocationPermission::WhileInUse, true, true, "whileInUse"},
        {"denied, then denied", LocationPermission::Denied, LocationPermission::Denied, true, false, "denied"},
        {"denied for ever", LocationPermission::DeniedForever, LocationPermission::Always, false, false, "deniedForever"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DebugPrintCapture printed;
        geolocation->permission = c.current;
        geolocation->answer = c.answer;
        // The fake is shared by all rows, so the count of the previous row must go first.
        geolocation->permissionRequests = 0;
        EXPECT_EQ(run(repository.requestLocationPermission()), c.granted);
        EXPECT_EQ(geolocation->permissionRequests, c.asked ? 1 : 0);
        // The line names the permission as it stands at the end: "denied, then allowed" logs
        // whileInUse, the answer, and not the denial it started from. The capture is new for each
        // row, so exactly one line is expected.
        EXPECT_EQ(printed.lines(), QStringList{QString::fromUtf8("📍 Desktop location permission result: ") + c.logged});
    }

    // Now checkPermission throws. The caller gets false, and the log line ends with the
    // exception's own text. Comparing the whole list also shows that none of the rows above logged
    // an error.
    geolocation->failChecks = true;
    EXPECT_FALSE(run(repository.requestLocationPermission()));
    EXPECT_EQ(crashLog->lines, QStringList{"Error requesting location permission: permission service crashed"});
}

TEST_F(PermissionTest, CheckAllAnswersEveryKeyInOrderAndFailuresBecomeFixedAnswers)
{
    // Background autostart has no status of its own here. Its key follows the battery exemption,
    // so it is true in this round and false in the next, where the exemption fails.
    permissions->statuses = {{AppPermission::Location, PermissionStatus::Granted},
                             {AppPermission::BatteryOptimizationExemption, PermissionStatus::Granted},
                             {AppPermission::Notification, PermissionStatus::PermanentlyDenied}};
    // A failing alarm check counts as allowed, unlike the other failures in this test, which count
    // as refused.
    permissions->failing = {AppPermission::ExactAlarm};
    const OrderedVariantMap all = run(repository.checkAllPermissions());
    EXPECT_EQ(all, (OrderedVariantMap{{"location", true},
                                      {"battery_optimization", true},
                                      {"background_autostart", true},
                                      {"notification", false},
                                      {"alarm", true}}))
        << "a facility without exact alarms lets them pass";
    EXPECT_EQ(crashLog->lines, QStringList{"Error checking alarm permission: not supported on this platform"});

    crashLog->lines.clear();
    // This replaces the failing set, so the alarm check works again and reports false, with
    // nothing logged for it. The exemption's failure is logged twice, once under the battery name
    // and once under the autostart name.
    permissions->failing = {AppPermission::Location, AppPermission::BatteryOptimizationExemption,
                            AppPermission::Notification};
    EXPECT_EQ(run(repository.checkAllPermissions()), (OrderedVariantMap{{"location", false},
                                                                        {"battery_optimization", false},
                                                                        {"background_autostart", false},
                                                                        {"notification", false},
                                                                        {"alarm", false}}));
    EXPECT_EQ(crashLog->lines, (QStringList{"Error checking location permission: not supported on this platform",
                                            "Error checking battery optimization permission: not supported on this platform",
                                            "Error checking background autostart permission: not supported on this platform",
                                            "Error checking notification permission: not supported on this platform"}));
}

TEST_F(PermissionTest, ExactAlarmsAreRequestedCheckedAgainAndElseSentToTheirSettingsPage)
{
    // The recheck waits half a second; the system answers in between or not at all.
    for (const bool allowedMeanwhile : {true, false}) {
        SCOPED_TRACE(allowedMeanwhile ? "allowed meanwhile" : "still refused");
        // The fake keeps the grant from the first round, so the refusal has to be set again before
        // the second.
        permissions->statuses.insert(AppPermission::ExactAlarm, PermissionStatus::Denied);
        permissions->opened.clear();
        exactAlarmRequests = 0;
        // The timer can fire only once run() is waiting in the event loop, which is after the
        // request has begun. Time then moves by 499 ms, the status may change, and the last
        // millisecond makes the 500 ms wait fall due. A recheck that came early would still see
        // the refusal and fail the first round.
        QTimer::singleShot(0, [&] {
            time.advance(499ms);
            if (allowedMeanwhile)
                permissions->statuses.insert(AppPermission::ExactAlarm, PermissionStatus::Granted);
            time.advance(1ms);
        });
        EXPECT_EQ(run(repository.requestAlarmPermission()), allowedMeanwhile);
        EXPECT_EQ(exactAlarmRequests, 1);
        // The settings page is opened only if the recheck still finds a refusal. The call has
        // answered false by then, so a grant given on that page shows only in a later check.
        EXPECT_EQ(permissions->opened,
                  allowedMeanwhile ? QStringList()
                                   : QStringList{"android.settings.REQUEST_SCHEDULE_EXACT_ALARM "
                                                 "package:com.yarrowbyte.miqvera 268435456"});
    }

    // Nobody moves the fake clock here, so the call has to answer from the first check, without
    // entering the half-second wait.
    permissions->statuses.insert(AppPermission::ExactAlarm, PermissionStatus::Granted);
    exactAlarmRequests = 0;
    EXPECT_TRUE(run(repository.requestAlarmPermission()));
    EXPECT_EQ(exactAlarmRequests, 0) << "already allowed: nothing is asked";
}

TEST_F(PermissionTest, NotificationAndBatteryRequests)
{
    // A permanent denial is logged with the word Restricted, so the logged word is not always the
    // name of the status.
    const struct {
        PermissionStatus answer;
        bool granted;
        const char *logged;
    } cases[] = {
        {PermissionStatus::Granted, true, "Granted"},
        {PermissionStatus::Denied, false, "Denied"},
        {PermissionStatus::PermanentlyDenied, false, "Restricted"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.logged);
        DebugPrintCapture printed;
        // With no standing status, the repository cannot answer from an existing grant and has to
        // use the scripted reply.
        permissions->statuses.clear();
        permissions->answers = {{AppPermission::Notification, c.answer},
                                {AppPermission::BatteryOptimizationExemption, c.answer}};
        EXPECT_EQ(run(repository.requestNotificationPermission()), c.granted);
        // Checked before the battery request runs, so the single expected line belongs to the
        // notification request alone.
        EXPECT_EQ(printed.lines(), QStringList{QString("Notification permission result: ") + c.logged});
        EXPECT_EQ(run(repository.requestBatteryOptimizationPermission()), c.granted);
        EXPECT_EQ(run(repository.requestBackgroundAutostartPermission()), c.granted) << "answered by the exemption";
    }

    // The rows above filled this list, so it is emptied before the check that granted permissions
    // cause no further request.
    permissions->requests.clear();
    permissions->statuses = {{AppPermission::Notification, PermissionStatus::Granted},
                             {AppPermission::BatteryOptimizationExemption, PermissionStatus::Granted}};
    EXPECT_TRUE(run(repository.requestNotificationPermission()));
    EXPECT_TRUE(run(repository.requestBatteryOptimizationPermission()));
    EXPECT_TRUE(permissions->requests.isEmpty()) << "granted: not asked again";

    // The earlier lines are cleared, and the messages are then looked up one by one: this part
    // requires each to be present but fixes neither their order nor their number.
    crashLog->lines.clear();
    permissions->statuses.clear();
    permissions->failing = {AppPermission::Notification, AppPermission::BatteryOptimizationExemption};
    EXPECT_FALSE(run(repository.requestNotificationPermission()));
    EXPECT_FALSE(run(repository.requestBatteryOptimizationPermission()));
    EXPECT_FALSE(run(repository.requestBackgroundAutostartPermission()));
    EXPECT_TRUE(crashLog->lines.contains("Error requesting notification permission: not supported on this platform"));
    EXPECT_TRUE(crashLog->lines.contains("Error requesting battery optimization permission: not supported on this platform"));
    EXPECT_TRUE(crashLog->lines.contains("Error requesting background autostart permission: not supported on this platform"));
}

TEST_F(PermissionTest, BackgroundRefreshIsWhatTheFacilitySaysAndGrantedWhenItCannotTell)
{
    // These two hide the fixture's members of the same names; the repository is built without the
    // callback and the clock, which this check does not need. Log lines still arrive in the
    // fixture's crashLog, as the reporter is shared.
    auto permissions = std::make_shared<FakePermissions>();
    PermissionRepository repository(std::make_shared<FakePositionSource>(), permissions);
    const std::pair<PermissionStatus, bool> cases[] = {
        {PermissionStatus::Granted, true},
        {PermissionStatus::Denied, false},
        {PermissionStatus::Restricted, false},
    };
    for (const auto &[status, granted] : cases) {
        permissions->statuses[AppPermission::BackgroundRefresh] = status;
        EXPECT_EQ(run(repository.checkBackgroundRefreshPermission()), granted);
    }
    // A facility that cannot tell counts as granted here, while a failed location or notification
    // check counts as refused. The failure is still logged.
    permissions->failing = {AppPermission::BackgroundRefresh};
    EXPECT_TRUE(run(repository.checkBackgroundRefreshPermission()));
    EXPECT_TRUE(crashLog->lines.contains("Error checking background refresh permission: not supported on this platform"));
    EXPECT_TRUE(permissions->requests.isEmpty()) << "a check never asks";
}

TEST(LocalPermissionFacility, TheDesktopHasOnlyTheLocationPermission)
{
    // Both facilities share one position source, so a change to its permission is visible to
    // either.
    auto geolocation = std::make_shared<FakePositionSource>();
    LocalPermissionFacility desktop(geolocation, LocalPermissionFacility::Platform::Desktop);
    LocalPermissionFacility phone(geolocation, LocalPermissionFacility::Platform::Phone);
    const AppPermission phoneOnly[] = {AppPermission::Notification, AppPermission::ExactAlarm,
                                       AppPermission::BatteryOptimizationExemption};
    EXPECT_EQ(runTask(desktop.status(AppPermission::BackgroundRefresh)), PermissionStatus::Granted);
    EXPECT_EQ(runTask(phone.status(AppPermission::BackgroundRefresh)), PermissionStatus::Granted)
        << "the stand-in task host runs whatever it is asked to";
    // The order inside the loop matters: the phone starts out refusing, request() grants, and the
    // last status call sees that grant. The desktop grants the same permissions without being
    // asked.
    for (AppPermission permission : phoneOnly) {
        EXPECT_EQ(runTask(desktop.status(permission)), PermissionStatus::Granted);
        EXPECT_EQ(runTask(phone.status(permission)), PermissionStatus::Denied);
        EXPECT_EQ(runTask(phone.request(permission)), PermissionStatus::Granted);
        EXPECT_EQ(runTask(phone.status(permission)), PermissionStatus::Granted) << "the phone stand-in remembers";
    }

    const std::pair<LocationPermission, PermissionStatus> location[] = {
        {LocationPermission::WhileInUse, PermissionStatus::Granted},
        {LocationPermission::Always, PermissionStatus::Granted},
        {LocationPermission::Denied, PermissionStatus::Denied},
        {LocationPermission::DeniedForever, PermissionStatus::PermanentlyDenied},
    };
    // The position source changes after the facility was built, so the status has to be read from
    // it on each call. Both kinds of location grant become Granted, and the two refusals stay
    // distinct.
    for (const auto &[geo, status] : location) {
        geolocation->permission = geo;
        EXPECT_EQ(runTask(desktop.status(AppPermission::Location)), status);
    }

    runTask(desktop.openAppSettings());
    EXPECT_EQ(desktop.openedPages(), QStringList{"app"});
}
