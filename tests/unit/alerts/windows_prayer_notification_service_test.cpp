/*
 * Runs the prayer alert service against fakes: one fake clock that also supplies the timers,
 * recorders for toasts, host calls and registry writes, and real preferences in a temporary
 * folder. The fixture switches alerts on and builds the service; a test then hands over its
 * reminders, refreshes to arm the timers, and moves the clock so that due ones fire. What was
 * shown is read back by parsing the recorded toast XML, and a click is imitated by activating the
 * sink with an argument string. Tests that use reminders set them before the refresh that arms
 * them.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

#include "data/services/windows_alerts/dbus_toast_sink.h"
#include "data/services/windows_alerts/windows_prayer_notification_service.h"
#include "fake_time.h"
#include "non_fatal_capture.h"
#include "preferences/preferences.h"
#include "qt_printers.h"
#include "recording_host_bridge.h"
#include "recording_toast_sink.h"
#include "task_wait.h"

using namespace std::chrono_literals;

namespace {

// A task started and left running, as the application starts one from an
// event; the test looks at how it ended.
struct Started {
    // Turns true after an exception as well, so error must be looked at too before calling the
    // task a success.
    bool done = false;
    std::exception_ptr error;
};

// The state comes by value, so the coroutine holds its own share of it and can still write to it
// after start has returned.
QCoro::Task<> track(QCoro::Task<> task, std::shared_ptr<Started> state)
{
    try {
        co_await std::move(task);
    } catch (...) {
        // Nobody awaits the task that track returns, so an exception left to escape would not
        // reach the test.
        state->error = std::current_exception();
    }
    state->done = true;
}

std::shared_ptr<Started> start(QCoro::Task<> task)
{
    auto state = std::make_shared<Started>();
    // The returned task is dropped on purpose. A QCoro task starts at once and runs on without its
    // handle, so the given task has reached its first suspension, or its end, when start returns.
    track(std::move(task), state);
    return state;
}

// Member order matters because destruction runs backwards: the service goes first, while the
// clock, preferences and recorders it was given still exist.
class WindowsAlertsTest : public ::testing::Test {
protected:
    // Monday 2 March 2026, 09:00 local.
    FakeTime time{QDateTime(QDate(2026, 3, 2), QTime(9, 0))};
    // Declared before preferences, whose initializer needs the path, and so removed only after the
    // object using the database file is gone.
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences =
        std::make_unique<Preferences>(folder.path() + QStringLiteral("/preferences.sqlite"));
    // Shared with the service, so a test reads the same recorder the service writes to, and the
    // record carries over when a second service is built.
    std::shared_ptr<RecordingToastSink> toasts = std::make_shared<RecordingToastSink>();
    std::shared_ptr<RecordingHostBridge> host = std::make_shared<RecordingHostBridge>();
    std::shared_ptr<RecordingRegistryWriter> registry = std::make_shared<RecordingRegistryWriter>();
    NonFatalCapture failures;
    std::unique_ptr<WindowsPrayerNotificationService> service;

    void SetUp() override
    {
        // Tests about switching on set this back to false first; all others rely on it.
        preferences->setBool(QStringLiteral("notifications_enabled"), true);
        service = makeService();
    }

    // Can be called again within a test: a further service gets the same clock, preferences and
    // recorders, and may differ only in its logo.
    std::unique_ptr<WindowsPrayerNotificationService> makeService(std::optional<QString> logo = std::nullopt)
    {
        WindowsPrayerNotificationService::Dependencies deps;
        // Clock and timers are the same object, so advancing it moves the present and fires what
        // falls due on one time line.
        deps.clock = &time;
        deps.timers = &time;
        // The return type is spelled out because the lambda would otherwise deduce a value and try
        // to copy the preferences.
        deps.preferences = [this]() -> Preferences & { return *preferences; };
        deps.toasts = toasts;
        deps.host = host;
        deps.registry = registry;
        deps.logoPath = std::move(logo);
        return std::make_unique<WindowsPrayerNotificationService>(std::move(deps));
    }

    // Counts from the fake clock's present, so the same argument names a later instant once time
    // has been advanced.
    QDateTime at(int minutes) const { return time.now().addSecs(minutes * 60); }

    // Returns only when the refresh has ended, unlike start, which leaves it suspended if it has
    // to wait.
    void refresh(QList<WindowsPrayerAlert> alerts = {}) { runTask(service->refresh(std::move(alerts))); }

    // The id doubles as the title, so titles() tells which reminders were shown. The follow-up
    // fields keep their defaults.
    static DesktopReminder reminder(const QString &id, const QDateTime &due)
    {
        DesktopReminder r;
        r.id = id;
        r.time = due;
        r.title = id;
        r.body = QStringLiteral("body of ") + id;
        return r;
    }

    // Due at the present instant and therefore not armed by a refresh; the only toast these tests
    // get from it is the snoozed repeat.
    DesktopReminder followUp(const QString &id, const QDateTime &windowEnd) const
    {
        DesktopReminder r = reminder(id, time.now());
        r.title = QStringLiteral("Pray Asr now");
        r.followUp = true;
        r.snoozable = true;
        r.windowEnd = windowEnd;
        return r;
    }

    // XML that cannot be parsed yields empty content, so the comparison in the test fails. The
    // index must be in range, which is why tests check the number shown first where it is in
    // doubt.
    DbusToastSink::Content toast(qsizetype index) const
    {
        return DbusToastSink::parseToastXml(toasts->shown.at(index)).value_or(DbusToastSink::Content{});
    }

    // Keeps the order of display, so one comparison checks which toasts came, how many and in what
    // sequence.
    QStringList titles() const
    {
        QStringList result;
        for (qsizetype i = 0; i < toasts->shown.size(); ++i)
            result << toast(i).title;
        return result;
    }
};

// The boundary is strict: of alerts at -60 s, 0, +1 ms and +60 min, only the last two get a timer.
// An alert due exactly now is left out.
TEST_F(WindowsAlertsTest, ArmsOnlyAlertsAfterNowAndFiresThemAtTheirTime)
{
    refresh({{"Fajr", time.now().addSecs(-60)},
             {"Dhuhr", time.now()},
             {"Asr", time.now().addMSecs(1)},
             {"Maghrib", at(60)}});
    EXPECT_EQ(time.pendingTimers(), 2);

    time.advance(1ms);
    EXPECT_EQ(titles(), QStringList{"Time for Asr"});
    EXPECT_EQ(toast(0).body, "A moment to pause and pray.");
    // The clock already stands 1 ms after the start, so this ends 1 ms past Maghrib.
    time.advance(60min);
    EXPECT_EQ(titles(), (QStringList{"Time for Asr", "Time for Maghrib"}));
}

TEST_F(WindowsAlertsTest, DhuhrOnAFridayIsJummah)
{
    // The weekday of the alert counts, not the day of the refresh: the clock stands on Monday,
    // while 6 March 2026 is a Friday.
    refresh({{"Dhuhr", QDateTime(QDate(2026, 3, 6), QTime(12, 30))}});
    // Leads to Saturday 09:00, past the alert at 12:30 on Friday.
    time.advance(5 * 24h);
    EXPECT_EQ(titles(), QStringList{"Time for Jummah"});
}

// The limit is inclusive: 120 s late still shows, 121 s does not. An alert and a reminder share
// the due time, so the expected count is 2 or 0, which proves the rule for both kinds.
TEST_F(WindowsAlertsTest, ATimerThatFiresLateShowsOnlyWithinTwoMinutes)
{
    struct Case {
        std::chrono::seconds late;
        qsizetype shown;
    };
    for (const Case c : {Case{120s, 1}, Case{121s, 0}}) {
        toasts->shown.clear();
        // Both due times are taken from the present clock, so the second round starts afresh
        // however far the first one jumped.
        service->setReminders({reminder("Asr_30", at(5))});
        refresh({{"Asr", at(5)}});
        // The machine slept through the due time and woke this late.
        time.jump(5min + c.late);
        EXPECT_EQ(toasts->shown.size(), 2 * c.shown) << c.late.count() << " s late";
    }
}

TEST_F(WindowsAlertsTest, OnlyTheLaterOfTwoOverlappingRefreshesArms)
{
    // Suspends both refreshes in the start of the toasts, so the second one begins before the
    // first can arm anything.
    toasts->holdInitialization = true;
    const auto first = start(service->refresh({{"Asr", at(10)}}));
    const auto second = start(service->refresh({{"Maghrib", at(20)}}));
    EXPECT_EQ(toasts->initializeCalls, 1) << "both wait on the one start of the toasts";
    EXPECT_FALSE(first->done);

    // Resumes the waiting tasks within this call, so they can be checked right after it.
    toasts->releaseInitialization(true);
    ASSERT_TRUE(first->done && second->done);
    EXPECT_EQ(time.pendingTimers(), 1);
    // Passes minute 10 as well as minute 20, so an Asr alert left armed by the first refresh would
    // appear in the titles.
    time.advance(30min);
    EXPECT_EQ(titles(), QStringList{"Time for Maghrib"});
}

// The key ends in the prayer's name and governs only the toast at the prayer time. Asr's toast at
// minute 10 is missing, yet both reminders whose ids begin with Asr arrive at minutes 30 and 40.
TEST_F(WindowsAlertsTest, APrayerSwitchDropsOnlyThatPrayersToast)
{
    preferences->setBool(QStringLiteral("windows_alert_Asr"), false);
    service->setReminders({reminder("Asr_after", at(30)), reminder("Asr_30", at(40))});
    refresh({{"Asr", at(10)}, {"Maghrib", at(50)}});
    time.advance(1h);
    EXPECT_EQ(titles(), (QStringList{"Asr_after", "Asr_30", "Time for Maghrib"}));
}

// An id ending in _after obeys the sunnah switch, and _30 and _10 obey the two qadha switches. Ids
// beginning with Isha obey the midnight switch alone, whatever their ending, and the follow-up
// passes in each case.
TEST_F(WindowsAlertsTest, ReminderSwitchesGateRemindersByTheFormOfTheirId)
{
    struct Case {
        const char *name;
        QList<std::pair<const char *, bool>> switches;
        QStringList shown;
    };
    // The order counts: entry i is due i + 1 minutes into a case, so this is also the expected
    // order of titles, from Asr_after at minute 1 to the follow-up at minute 8.
    const QStringList all{"Asr_after", "Asr_30", "Asr_10", "Maghrib_30", "Isha_previous_30", "Isha_30", "Isha_10",
                          "followup_Asr_2026-03-02"};
    const Case cases[] = {
        {"all on by default", {}, all},
        {"midnight off, 30-minute on: no Isha warnings",
         {{"notif_midnight_warning_enabled", false}, {"notif_qadha_30m_enabled", true}},
         {"Asr_after", "Asr_30", "Asr_10", "Maghrib_30", "followup_Asr_2026-03-02"}},
        {"after-prayer reminder off", {{"notif_sunnah_reminder_enabled", false}}, {all.begin() + 1, all.end()}},
        {"30 and 10 off: Isha follows midnight, follow-ups follow nothing",
         {{"notif_qadha_30m_enabled", false}, {"notif_qadha_10m_enabled", false}},
         {"Asr_after", "Isha_previous_30", "Isha_30", "Isha_10", "followup_Asr_2026-03-02"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removed instead of set to true, so nothing carries over from the case before and a
        // switch that a case leaves out is tested as an absent key, which counts as on.
        for (const char *key : {"notif_sunnah_reminder_enabled", "notif_qadha_30m_enabled", "notif_qadha_10m_enabled",
                                "notif_midnight_warning_enabled"})
            preferences->remove(QLatin1String(key));
        for (const auto &[key, on] : c.switches)
            preferences->setBool(QLatin1String(key), on);
        toasts->shown.clear();

        QList<DesktopReminder> reminders;
        for (qsizetype i = 0; i < all.size(); ++i)
            reminders << reminder(all[i], at(int(i) + 1));
        // Relies on the follow-up being the last entry of all; an id appended after it would take
        // the flag instead.
        reminders.last().followUp = true;
        service->setReminders(reminders);
        // Passes no prayer alerts, so whatever is shown comes from the reminders.
        refresh();
        // Covers the last reminder at minute 8, leaving none to fire in the next case.
        time.advance(10min);
        EXPECT_EQ(titles(), c.shown);
    }
}

// The window is judged against the time of the repeat, ten minutes after the click: one ending at
// minute 9 gives no repeat, one ending at minute 11 does.
TEST_F(WindowsAlertsTest, SnoozeRepeatsTheFollowUpTenMinutesLaterOnlyInsideItsWindow)
{
    struct Case {
        int windowEndsInMinutes;
        bool repeated;
    };
    for (const Case c : {Case{9, false}, Case{11, true}}) {
        SCOPED_TRACE(c.windowEndsInMinutes);
        toasts->shown.clear();
        service->setReminders({followUp("followup_Asr_2026-03-02", at(c.windowEndsInMinutes))});
        // Isha is ten hours ahead, so its own toast cannot mix with the ones counted here.
        refresh({{"Isha", at(600)}});
        // The argument joins the action and the reminder's id with a colon; the id must match a
        // reminder handed to the service.
        toasts->activate(QStringLiteral("followup_snooze:followup_Asr_2026-03-02"));
        // One second short of ten minutes. The single second that follows completes them and so
        // pins the delay from both sides.
        time.advance(599s);
        EXPECT_TRUE(toasts->shown.isEmpty());
        time.advance(1s);
        if (!c.repeated) {
            EXPECT_TRUE(toasts->shown.isEmpty());
            continue;
        }
        // Stops the test when nothing was shown, before toast(0) would index an empty list.
        ASSERT_EQ(toasts->shown.size(), 1);
        // Ten minutes have passed since the window was set, so 11 - 10 = 1 minute from now is the
        // same instant. This round began at 09:10, the window ends at 09:21, and the clock now
        // reads 09:20.
        const QDateTime end = at(c.windowEndsInMinutes - 10);
        EXPECT_EQ(toast(0).title, "Have you prayed Asr?");
        EXPECT_EQ(toast(0).body, "A reminder, as you asked. Asr ends at " +
                                     QLocale(QLocale::English, QLocale::UnitedStates).toString(end.time(), "h:mm AP") +
                                     ".");
        EXPECT_EQ(toast(0).attribution, "Smart reminder");
        // It keeps the open action and offers no second snooze.
        ASSERT_EQ(toast(0).actions.size(), 1);
        EXPECT_EQ(toast(0).actions[0].first, "open");
    }
}

// The first snooze would be due at minute 10. The second, taken at minute 2, is due at minute 12,
// so minute 11 shows nothing and minute 12 shows one toast.
TEST_F(WindowsAlertsTest, SnoozingTwiceKeepsOnlyTheLaterSnooze)
{
    service->setReminders({followUp("followup_Asr_2026-03-02", at(60))});
    refresh({{"Isha", at(600)}});
    toasts->activate(QStringLiteral("followup_snooze:followup_Asr_2026-03-02"));
    time.advance(2min);
    toasts->activate(QStringLiteral("followup_snooze:followup_Asr_2026-03-02"));

    time.advance(9min);
    EXPECT_TRUE(toasts->shown.isEmpty()) << "the first snooze was replaced";
    time.advance(1min);
    EXPECT_EQ(titles(), QStringList{"Have you prayed Asr?"});
    // Runs on well past both due times to prove that the replaced snooze does not come late.
    time.advance(1h);
    EXPECT_EQ(toasts->shown.size(), 1);
}

TEST_F(WindowsAlertsTest, SnoozesSurviveARefreshButNotSwitchingAlertsOff)
{
    const QList<WindowsPrayerAlert> alerts{{"Isha", at(600)}};
    service->setReminders({followUp("followup_Asr_2026-03-02", at(60))});
    refresh(alerts);
    toasts->activate(QStringLiteral("followup_snooze:followup_Asr_2026-03-02"));
    // Arms the alerts anew while the snooze is pending; the snooze must keep its original due time
    // of minute 10.
    refresh(alerts);
    time.advance(10min);
    EXPECT_EQ(titles(), QStringList{"Have you prayed Asr?"});

    toasts->shown.clear();
    // The clock is at minute 10 and the window lasts until minute 60, so this snooze would be due
    // at minute 20.
    toasts->activate(QStringLiteral("followup_snooze:followup_Asr_2026-03-02"));
    runTask(service->setEnabled(false, alerts));
    EXPECT_EQ(toasts->clears, 1);
    // Switching on again shows that the snooze was dropped and not just held back: the clock then
    // runs to minute 30, past its due time and still inside the window, and nothing appears.
    runTask(service->setEnabled(true, alerts));
    time.advance(20min);
    EXPECT_TRUE(toasts->shown.isEmpty());
}

TEST_F(WindowsAlertsTest, ShortAzanSilencesPrayerToastsAndPlaysTheClipForTwelveSeconds)
{
    service->setSound(WindowsAlertSound::shortAzan);
    service->setReminders({reminder("Asr_30", at(20))});
    refresh({{"Asr", at(10)}});

    time.advance(10min);
    ASSERT_EQ(toasts->shown.size(), 1);
    EXPECT_TRUE(toast(0).silent);
    EXPECT_EQ(host->calls, QStringList{"playAzan"});
    // One millisecond short of twelve seconds, so the clip must still be playing; the next
    // millisecond brings the stop.
    time.advance(11999ms);
    EXPECT_EQ(host->calls, QStringList{"playAzan"});
    time.advance(1ms);
    EXPECT_EQ(host->calls, (QStringList{"playAzan", "stopAzan"}));

    // Moves from 10 min 12 s to 22 min 12 s, past the reminder at minute 20.
    time.advance(10min);
    ASSERT_EQ(toasts->shown.size(), 2);
    EXPECT_FALSE(toast(1).silent) << "reminders play Windows' own sound";
    // Still the one play and its stop: the reminder did not start the clip.
    EXPECT_EQ(host->calls.size(), 2);
}

TEST_F(WindowsAlertsTest, AFailedClipIsRecordedAndTheNextAlertStillFires)
{
    service->setSound(WindowsAlertSound::shortAzan);
    // Makes the host refuse the clip only. The toast for Asr is expected all the same, so showing
    // it must not depend on the sound.
    host->failing = {QStringLiteral("playAzan")};
    host->failureCode = "audio_path";
    refresh({{"Asr", at(10)}, {"Maghrib", at(20)}});
    time.advance(10min);
    host->failing.clear();
    time.advance(10min);

    EXPECT_EQ(titles(), (QStringList{"Time for Asr", "Time for Maghrib"}));
    EXPECT_EQ(failures.reasons(), QStringList{"Windows prayer notification failed"});
    EXPECT_TRUE(failures.errors().value(0).contains("audio_path"));
    // Both attempts to play are recorded but a single stop follows, since a clip that failed to
    // start schedules none. A stop for the first would have come between the two plays.
    time.advance(12s);
    EXPECT_EQ(host->calls, (QStringList{"playAzan", "playAzan", "stopAzan"}));
}

TEST_F(WindowsAlertsTest, AFailedStartRefusesSwitchingOnAndIsRetriedByTheNextRefresh)
{
    // Answers for the first two attempts: setEnabled uses one and the first refresh the other. The
    // third attempt finds none left and succeeds.
    toasts->initializeAnswers = {false, false};
    const QList<WindowsPrayerAlert> alerts{{"Asr", at(10)}};
    preferences->setBool(QStringLiteral("notifications_enabled"), false);

    // A try block in place of EXPECT_THROW because the message is checked too.
    try {
        runTask(service->setEnabled(true, alerts));
        FAIL() << "switching on succeeded";
    } catch (const AlertStateError &e) {
        EXPECT_STREQ(e.what(), "Windows notifications could not be started.");
    }
    // The refusal has to leave both the stored setting and the service's own state off.
    EXPECT_EQ(preferences->getBool(QStringLiteral("notifications_enabled")), false);
    EXPECT_FALSE(service->enabled());

    // Switched on in an earlier run: each refresh tries again until it works.
    preferences->setBool(QStringLiteral("notifications_enabled"), true);
    refresh(alerts);
    // Asr is still ten minutes away, but without started toasts no timer may be armed for it.
    EXPECT_EQ(time.pendingTimers(), 0);
    refresh(alerts);
    EXPECT_EQ(toasts->initializeCalls, 3);
    time.advance(10min);
    EXPECT_EQ(titles(), QStringList{"Time for Asr"});
}

TEST_F(WindowsAlertsTest, AStartThatThrowsEndsEveryWaitInARecordedFailure)
{
    const QList<WindowsPrayerAlert> alerts{{"Asr", at(10)}};
    toasts->holdInitialization = true;
    // The start itself will answer true; what throws is the installing of the activation handler
    // after it.
    toasts->failHandlerInstall = true;
    const auto first = start(service->refresh(alerts));
    const auto second = start(service->refresh(alerts)); // waits on the first one's start
    toasts->releaseInitialization(true);

    EXPECT_TRUE(first->done);
    EXPECT_TRUE(second->done);
    // A refresh records the failure and ends normally; setEnabled, further down, reports it to its
    // caller by throwing.
    EXPECT_FALSE(first->error);
    EXPECT_FALSE(second->error);
    EXPECT_EQ(time.pendingTimers(), 0);
    // A single entry although two refreshes waited: the failure belongs to the start they shared.
    EXPECT_EQ(failures.reasons(), QStringList{"Windows notifications could not be started."});
    EXPECT_TRUE(failures.errors().value(0).contains("the activation handler cannot be installed"));

    preferences->setBool(QStringLiteral("notifications_enabled"), false);
    EXPECT_THROW(runTask(service->setEnabled(true, alerts)), AlertStateError);
    EXPECT_EQ(toasts->initializeCalls, 2) << "a failed start is tried again";

    // With the cause gone the same service starts without being rebuilt, so a failed start leaves
    // no lasting state behind.
    toasts->failHandlerInstall = false;
    runTask(service->setEnabled(true, alerts));
    time.advance(10min);
    EXPECT_EQ(titles(), QStringList{"Time for Asr"});
}

TEST_F(WindowsAlertsTest, ActivationsOpenTheMainWindowOrSnooze)
{
    refresh({{"Asr", at(10)}});
    for (const char *argument : {"open", ""})
        toasts->activate(QLatin1String(argument));
    // An id the service does not know is ignored: no window opens, and the list of failures below
    // holds no entry for it.
    toasts->activate(QStringLiteral("followup_snooze:unknown_id"));
    EXPECT_EQ(host->calls, (QStringList{"open", "open"}));

    // Now opening fails in the host. The failure must be recorded and not thrown out of the
    // activation.
    host->failing = {QStringLiteral("open")};
    toasts->activate(QStringLiteral("open"));
    EXPECT_EQ(failures.reasons(), QStringList{"Could not open Miqvera from alert"});
}

TEST_F(WindowsAlertsTest, TestToastsNeedAlertsOn)
{
    // No refresh has run yet, so both calls must be refused even though the preference is already
    // on.
    for (auto show : {&WindowsPrayerNotificationService::showTest,
                      &WindowsPrayerNotificationService::showTestFollowUp}) {
        try {
            runTask((service.get()->*show)());
            FAIL() << "a test toast was shown while alerts are off";
        } catch (const AlertStateError &e) {
            EXPECT_STREQ(e.what(), "Prayer notifications are not active yet.");
        }
    }
    refresh({{"Isha", at(600)}});
    runTask(service->showTestFollowUp());
    // The test follow-up brings its own id and can be snoozed like a real one, without any
    // reminder having been set.
    toasts->activate(QStringLiteral("followup_snooze:followup_Asr_test"));
    time.advance(10min);
    EXPECT_EQ(titles(), (QStringList{"Pray Asr now (test)", "Have you prayed Asr?"}));
}

TEST_F(WindowsAlertsTest, BrandingIsWrittenAtStartAndBeforeEachToastOnlyWithALogo)
{
    refresh({{"Asr", at(10)}});
    time.advance(10min);
    EXPECT_EQ(registry->writes, 0);
    EXPECT_EQ(toasts->lastSettings->iconPath, "");
    EXPECT_TRUE(toast(0).image.isEmpty());

    // Builds a second service on the same recorders. The first wrote nothing to the registry, so
    // the count below belongs to this one alone.
    service = makeService(QStringLiteral("C:\\Miqvera\\data\\app_assets\\assets\\logo\\toast_logo.png"));
    toasts->shown.clear();
    refresh({{"Asr", at(10)}, {"Maghrib", at(20)}});
    time.advance(20min);
    // One write when the second service starts and one before each of its two toasts.
    EXPECT_EQ(registry->writes, 3);
    EXPECT_EQ(toasts->lastSettings->aumid, "com.yarrowbyte.miqvera");
    EXPECT_EQ(toasts->lastSettings->displayName, "Miqvera");
    EXPECT_EQ(toasts->lastSettings->iconPath, "C:\\Miqvera\\data\\app_assets\\assets\\logo\\toast_logo.png");
    // The toast names its image as a file URL with forward slashes, while the settings keep the
    // native path.
    EXPECT_EQ(toast(0).image, "file:///C:/Miqvera/data/app_assets/assets/logo/toast_logo.png");
}

// A known name wins over the flag, as silent does over true. An unknown name falls back to the
// flag, and names are case-sensitive: ShortAzan with the flag off gives system.
TEST_F(WindowsAlertsTest, SavedSoundPrefersTheNameThenTheAzanFlag)
{
    struct Case {
        std::optional<QString> name;
        std::optional<bool> azan;
        WindowsAlertSound expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, WindowsAlertSound::system},
        {QStringLiteral("silent"), true, WindowsAlertSound::silent},
        {QStringLiteral("unknown"), true, WindowsAlertSound::shortAzan},
        {QStringLiteral("ShortAzan"), false, WindowsAlertSound::system},
    };
    for (const Case &c : cases) {
        // Both keys are removed first, so an absent value in a case is truly absent.
        preferences->remove(QStringLiteral("windows_alert_sound"));
        preferences->remove(QStringLiteral("windows_azan_enabled"));
        if (c.name)
            preferences->setString(QStringLiteral("windows_alert_sound"), *c.name);
        if (c.azan)
            preferences->setBool(QStringLiteral("windows_azan_enabled"), *c.azan);
        EXPECT_EQ(WindowsPrayerNotificationService::savedSound(*preferences), c.expected) << c.name.value_or("-").toStdString();
    }
    service->setSound(WindowsAlertSound::shortAzan);
    // One call writes both keys, so the flag agrees with the name for a reader that falls back to
    // it.
    EXPECT_EQ(preferences->getString(QStringLiteral("windows_alert_sound")), QStringLiteral("shortAzan"));
    EXPECT_EQ(preferences->getBool(QStringLiteral("windows_azan_enabled")), true);
}

TEST_F(WindowsAlertsTest, SetPrayerEnabledTakesOnlyTheFivePrayerNames)
{
    // The lower-case name must be refused before anything is written, or a key that belongs to no
    // prayer would stay in the preferences.
    EXPECT_THROW(runTask(service->setPrayerEnabled(QStringLiteral("fajr"), false, {})), std::invalid_argument);
    EXPECT_FALSE(preferences->containsKey(QStringLiteral("windows_alert_fajr")));
    runTask(service->setPrayerEnabled(QStringLiteral("Fajr"), false, {}));
    EXPECT_EQ(preferences->getBool(QStringLiteral("windows_alert_Fajr")), false);
}

} // namespace
