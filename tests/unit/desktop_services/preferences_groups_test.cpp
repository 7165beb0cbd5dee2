/*
 * Drives the preferences page and its place and reminder groups over a real preferences store and
 * fake services. An action goes from a group through the page's shared routine, which shows it as
 * busy, clears the old status, runs the operation and reports a failure; the tests then compare
 * the page, the store and what the fakes counted. Because the page reads stored values when it
 * loads, tests write preferences first and load afterwards. Gates hold an operation halfway, so
 * that the page can be closed while it is still waiting.
 */
#include <QCoreApplication>

#include <memory>
#include <stdexcept>

#include "debug_print_capture.h"
#include "fake_preferences_services.h"
#include "recording_desktop_dialogs.h"
#include "gate.h"
#include "maker_site_test_support.h"
#include "task_wait.h"
#include "ui/features/desktop/view_models/preferences_model.h"
#include "ui/features/desktop/view_models/preferences_place_actions.h"
#include "ui/features/desktop/view_models/preferences_reminder_actions.h"

namespace {

// A page over a fresh store, its place and reminder groups over fakes.
class PreferencesGroupsTest : public MakerSiteTest {
protected:
    // The base set-up comes first because it creates the store and makes it the shared one. The
    // page is built before the groups are given a pointer to it.
    void SetUp() override
    {
        MakerSiteTest::SetUp();
        page = std::make_unique<PreferencesModel>(PreferencesModel::Services{});
        place = std::make_unique<PreferencesPlaceActions>(
            PreferencesPlaceActions::Services{placeServices, dialogs, today});
        reminders = std::make_unique<PreferencesReminderActions>(
            PreferencesReminderActions::Services{alertSettings, today});
        place->setPage(page.get());
        reminders->setPage(page.get());
    }
    void load() { runTask(page->loadState()); }
    // All five share one time; the tests look at their names and their number.
    static QList<WindowsPrayerAlert> fiveAlerts()
    {
        QList<WindowsPrayerAlert> alerts;
        for (const char *name : {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"})
            alerts.append({QString::fromLatin1(name), QDateTime(QDate(2026, 3, 2), QTime(12, 0))});
        return alerts;
    }
    // The fakes are shared with the groups, so a test can still read their counters after it has
    // destroyed the groups and the page.
    std::shared_ptr<FakePlaceServices> placeServices = std::make_shared<FakePlaceServices>();
    std::shared_ptr<RecordingDesktopDialogs> dialogs = std::make_shared<RecordingDesktopDialogs>();
    std::shared_ptr<FakePreferencesToday> today = std::make_shared<FakePreferencesToday>();
    std::shared_ptr<FakeAlertSettings> alertSettings = std::make_shared<FakeAlertSettings>();
    // Members are destroyed in reverse order, so both groups go before the page they point to.
    // Tests that close the page by hand reset them in the same order.
    std::unique_ptr<PreferencesModel> page;
    std::unique_ptr<PreferencesPlaceActions> place;
    std::unique_ptr<PreferencesReminderActions> reminders;
};

TEST(PreferencesLayout, TwoColumnsFrom980)
{
    // The 979.5 row shows that a fractional width is not rounded up to the limit.
    const struct {
        qreal width;
        int columns;
    } cases[] = {{640, 1}, {979, 1}, {979.5, 1}, {980, 2}, {1200, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(PreferencesModel::columnCount(c.width), c.columns) << c.width;
}

TEST_F(PreferencesGroupsTest, TheRoutineStoresOnlyOnSuccessAndAlwaysEndsBusy)
{
    Gate gate;
    bool stored = false;
    page->status(QStringLiteral("Signed in."));
    // The task runs as far as the gate before run returns, which is why the busy state can be
    // checked without awaiting anything.
    auto running = page->run({QStringLiteral("Could not do it."),
                              [&]() -> QCoro::Task<bool> {
                                  auto waiting = gate.wait();
                                  co_await waiting;
                                  co_return true;
                              },
                              [&]() { stored = true; }, true});
    EXPECT_TRUE(page->busy());
    EXPECT_FALSE(page->serviceControlsEnabled());
    EXPECT_EQ(page->statusMessage(), ""); // cleared when it started
    EXPECT_FALSE(stored);
    // Opening is a signal and is not remembered, so the operation must already be waiting here; if
    // it were opened earlier, the wait would go on without end.
    gate.open();
    EXPECT_TRUE(runTask(std::move(running)));
    EXPECT_TRUE(stored);
    EXPECT_FALSE(page->busy());

    DebugPrintCapture log;
    stored = false;
    // The exception is caught by the routine and turned into a false result. Its own text goes to
    // the log, while the page shows just the sentence passed in.
    const bool succeeded = runTask(page->run({QStringLiteral("Could not do it."),
                                              []() -> QCoro::Task<bool> {
                                                  throw std::runtime_error("host said no");
                                                  // Never reached, but a co_return is what makes this
                                                  // lambda a coroutine, so that the exception travels
                                                  // through its task.
                                                  co_return true;
                                              },
                                              [&]() { stored = true; }}));
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(stored);
    EXPECT_FALSE(page->busy());
    EXPECT_EQ(page->statusMessage(), "Could not do it.");
    EXPECT_TRUE(page->statusIsError());
    EXPECT_TRUE(log.lines().join('\n').contains("Could not do it.") && log.lines().join('\n').contains("host said no"));

    // Stopped on purpose: nothing stored, the operation's own message stays.
    const bool declined = runTask(page->run({QStringLiteral("Could not do it."),
                                             [this]() -> QCoro::Task<bool> {
                                                 // Set after the routine has cleared the old status,
                                                 // so this text must survive the false result and not
                                                 // be replaced by the failure sentence.
                                                 page->status(QStringLiteral("Nothing changed."));
                                                 co_return false;
                                             },
                                             [&]() { stored = true; }}));
    EXPECT_FALSE(declined);
    EXPECT_FALSE(stored);
    EXPECT_EQ(page->statusMessage(), "Nothing changed.");
}

TEST_F(PreferencesGroupsTest, TheRunnerOfSelfStoringGroupsGoesThroughTheRoutine)
{
    // The runner is held by value and outlives the page further down, so it has to notice by
    // itself that the page is gone.
    const PreferencesActionRunner run = page->actionRunner();
    int ran = 0;
    run([&]() -> QCoro::Task<> {
        ++ran;
        throw std::runtime_error("bad_args");
        co_return;
    },
        QStringLiteral("Could not show the widget."));
    // No task is awaited here, so the event loop gets a turn to finish whatever the runner has
    // queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(page->statusMessage(), "Could not show the widget.");
    EXPECT_FALSE(page->busy());

    place.reset();
    reminders.reset();
    page.reset();
    run([&]() -> QCoro::Task<> {
        ++ran;
        co_return;
    },
        QStringLiteral("Could not reset the widgets."));
    EXPECT_EQ(ran, 1); // the page is gone: nothing starts
}

TEST_F(PreferencesGroupsTest, ThePageClosedDuringTheAwaitIsLeftAlone)
{
    Gate gate;
    bool stored = false;
    auto running = page->run({QStringLiteral("Could not do it."),
                              [&]() -> QCoro::Task<bool> {
                                  auto waiting = gate.wait();
                                  co_await waiting;
                                  co_return true;
                              },
                              [&]() { stored = true; }});
    // The groups go first because they hold a pointer to the page. The operation is still
    // suspended at the gate at this point.
    place.reset();
    reminders.reset();
    page.reset();
    gate.open();
    // The operation itself returns true, yet the result is false because there is no page left to
    // store for.
    EXPECT_FALSE(runTask(std::move(running)));
    EXPECT_FALSE(stored);
}

TEST_F(PreferencesGroupsTest, DetectingTheLocation)
{
    preferences->setString(QStringLiteral("user_city"), QStringLiteral("Colombo"));
    preferences->setString(QStringLiteral("user_country"), QStringLiteral("Sri Lanka"));
    // Differs from the stored Colombo, so rows that use it lead to a question, while rows without
    // a change do not.
    const DetectedLocationChange kandy{QStringLiteral("Kandy"), QStringLiteral("Sri Lanka"), 7.29, 80.63};
    // Each row arranges the fakes, then names the expected status, whether it is an error, how
    // many changes were applied and how often the day was reloaded. Only the applied row expects a
    // change and a reload.
    const struct {
        const char *name;
        std::function<void(FakePlaceServices &, RecordingDesktopDialogs &)> arrange;
        const char *message;
        bool isError;
        int applied;
        int loads;
    } cases[] = {
        {"refused", [](FakePlaceServices &s, RecordingDesktopDialogs &) { s.granted = false; },
         "Location permission denied \u2014 use \"Choose a city\" to set it manually.", true, 0, 0},
        {"no change", [](FakePlaceServices &, RecordingDesktopDialogs &) {}, "You are still in Colombo. Nothing changed.",
         false, 0, 0},
        {"declined", [&](FakePlaceServices &s, RecordingDesktopDialogs &) { s.change = kandy; }, "",
         false, 0, 0},
        {"applied", [&](FakePlaceServices &s, RecordingDesktopDialogs &d) {
             s.change = kandy;
             d.confirmAnswer = true;
         },
         "Location updated.", false, 1,
         1},
        {"failed", [](FakePlaceServices &s, RecordingDesktopDialogs &) { s.checkFails = true; },
         "Could not detect your location. Use \"Change city\" instead.", true, 0, 0},
    };
    QStringList asked;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        *placeServices = FakePlaceServices();
        // The fakes serve every row, so answers and counters are put back before the next row is
        // arranged.
        dialogs->calls.clear();
        dialogs->confirmAnswer = false;
        today->loads = 0;
        c.arrange(*placeServices, *dialogs);
        load();
        // An old message is left on the page on purpose: the declined row expects an empty status,
        // which shows that starting the action cleared it.
        page->status(QStringLiteral("Signed in."));
        runTask(place->_detectLocation());
        EXPECT_EQ(page->statusMessage(), c.message);
        EXPECT_EQ(page->statusIsError(), c.isError);
        EXPECT_EQ(placeServices->applied.size(), c.applied);
        EXPECT_EQ(today->loads, c.loads);
        EXPECT_FALSE(page->busy()); // the location buttons answer again
        for (const auto &call : dialogs->calls)
            asked << call.dialog;
    }
    // The declined row asks once; the applied row asks for confirmation and then for the method.
    // The other three rows end without a dialog.
    EXPECT_EQ(asked, QStringList({"confirmLocation", "confirmLocation", "chooseMethod"}));
}

TEST_F(PreferencesGroupsTest, ChoosingACityOrMethodReloadsOnlyWhenSaved)
{
    preferences->setString(QStringLiteral("user_city"), QStringLiteral("Doha"));
    preferences->setString(QStringLiteral("user_country"), QStringLiteral("Qatar"));
    load();
    runTask(place->_changeMethod()); // closed without a choice
    dialogs->methodAnswer = false;
    runTask(place->_changeMethod());
    EXPECT_EQ(today->loads, 0);

    dialogs->methodAnswer = true;
    dialogs->cityAnswer = true;
    // The fake dialog only gives an answer, so the test writes the preference that a real choice
    // would have saved. The page showing 10 without a call to load proves that the action read the
    // store again.
    preferences->setInt(QStringLiteral("prayer_calculation_method"), 10);
    runTask(place->_changeMethod());
    EXPECT_EQ(page->calculationMethod(), 10);
    preferences->setString(QStringLiteral("user_city"), QStringLiteral("Lusail"));
    runTask(place->_changeLocationManually());
    EXPECT_EQ(page->city(), "Lusail");
    EXPECT_EQ(today->loads, 2);
    // Three method dialogs and one city dialog. This is an assertion that stops the test, because
    // the lines below index into the list.
    ASSERT_EQ(dialogs->calls.size(), 4u);
    EXPECT_EQ(dialogs->calls[0].arguments, QVariantList({"Doha", "Qatar"}));
    EXPECT_EQ(dialogs->calls[3].dialog, "city");
}

TEST_F(PreferencesGroupsTest, OffsetsStopAtSixtyAndStillWrite)
{
    preferences->setInt(QStringLiteral("prayer_offset_fajr"), 60);
    preferences->setInt(QStringLiteral("prayer_offset_isha"), -60);
    load();
    // The page still holds 60 from the load. With the stored key removed, finding 60 again proves
    // that a nudge at the limit writes: 60 + 1 is cut back to 60 and stored.
    preferences->remove(QStringLiteral("prayer_offset_fajr"));
    place->_nudge(QStringLiteral("fajr"), 1);
    EXPECT_EQ(preferences->getInt(QStringLiteral("prayer_offset_fajr")), 60); // written again
    place->_nudge(QStringLiteral("isha"), -1);
    EXPECT_EQ(page->offsets().value("isha").toInt(), -60);

    // Two quick clicks count from the latest requested value.
    place->_nudge(QStringLiteral("asr"), 1);
    // The first click gives 1 and this one must build on it to give 2; counting from a stale 0
    // would store 1 again.
    place->_nudge(QStringLiteral("asr"), 1);
    EXPECT_EQ(preferences->getInt(QStringLiteral("prayer_offset_asr")), 2);
    // Steppers follow the order of the day, so index 2 is Asr and index 4 is Isha. Positive values
    // carry a plus sign.
    EXPECT_EQ(place->offsetSteppers()[2].valueText, "+2");
    EXPECT_EQ(place->offsetSteppers()[4].accessibleName, "Isha adjustment, -60 minutes");
    // One load for each nudge so far: Fajr, Isha and Asr twice. The two that stopped at the limit
    // count as well.
    EXPECT_EQ(today->loads, 4);
    EXPECT_TRUE(placeServices->clearedCities.isEmpty()); // offsets apply on read

    place->_nudge(QStringLiteral("sunrise"), 1); // not a prayer that shifts
    EXPECT_FALSE(preferences->containsKey(QStringLiteral("prayer_offset_sunrise")));
}

TEST_F(PreferencesGroupsTest, TheAsrSchoolClearsThatCitysDaysThenLoads)
{
    preferences->setString(QStringLiteral("user_city"), QStringLiteral("Lahore"));
    load();
    runTask(place->_setHanafiAsr(true));
    // The clearing is limited to the city on the page, here Lahore.
    EXPECT_EQ(placeServices->clearedCities, QStringList({"Lahore"}));
    EXPECT_TRUE(page->hanafiAsr());
    EXPECT_EQ(today->loads, 1);

    DebugPrintCapture log;
    // From here the clearing fails with "cache locked". That text belongs in the log, and the page
    // shows a sentence for the user.
    placeServices->clearFails = true;
    runTask(place->_setHanafiAsr(false));
    EXPECT_EQ(page->statusMessage(), "Could not change the Asr time. Please try again.");
    EXPECT_TRUE(page->statusIsError());
    EXPECT_TRUE(log.lines().join('\n').contains("cache locked"));
    // The page shows what is stored, and the day reloads all the same.
    EXPECT_EQ(page->hanafiAsr(), preferences->getBool(QStringLiteral("asr_hanafi")).value_or(false));
    EXPECT_EQ(today->loads, 2);
}

TEST_F(PreferencesGroupsTest, TheMethodRowsFollowThePlace)
{
    // The store is empty, so the page has no city and the place row falls back to its prompting
    // texts.
    load();
    EXPECT_FALSE(place->methodChangeEnabled()); // no city yet
    EXPECT_EQ(place->placeTitle(), "Choose your location");
    EXPECT_EQ(place->placeSubtitle(), "Prayer times follow your location");

    preferences->setString(QStringLiteral("user_city"), QStringLiteral("Galle"));
    preferences->setString(QStringLiteral("user_country"), QStringLiteral("Sri Lanka"));
    load();
    EXPECT_TRUE(place->usesTimetable());
    EXPECT_TRUE(place->methodChangeEnabled());
    // Only the letter case changes, and that is enough to leave the timetable, since the country
    // is compared exactly.
    preferences->setString(QStringLiteral("user_country"), QStringLiteral("sri lanka"));
    load();
    EXPECT_FALSE(place->usesTimetable()); // only the exact name
}

TEST_F(PreferencesGroupsTest, AlertsOnNeedASchedule)
{
    load();
    // With no alerts to schedule, the action stops before it reaches the alert settings, so their
    // call list stays empty and the switch stays off.
    runTask(reminders->_toggleNotifications(true));
    EXPECT_EQ(page->statusMessage(), "Choose a city and load prayer times first.");
    EXPECT_TRUE(page->statusIsError());
    EXPECT_TRUE(alertSettings->calls.isEmpty());
    EXPECT_FALSE(page->alertsOn());

    today->alerts = fiveAlerts();
    runTask(reminders->_toggleNotifications(true));
    // The fake notes the new state and the number of alerts handed over: 1 for on, 5 for the five
    // prayers.
    EXPECT_EQ(alertSettings->calls, QStringList({"enabled 1 with 5"}));
    EXPECT_EQ(today->refreshes, 1);
    EXPECT_TRUE(page->alertsOn());
    EXPECT_EQ(page->statusMessage(), "");
    for (const ReminderSwitchRow &row : reminders->reminderRows())
        EXPECT_TRUE(row.on) << row.key.toStdString();
    const QList<PrayerAlertChip> chips = reminders->prayerChips();
    // Stops the test on a wrong size, as the next line reads the second chip.
    ASSERT_EQ(chips.size(), 5);
    EXPECT_EQ(chips[1].label, "Dhuhr / Jummah");
    for (const PrayerAlertChip &chip : chips)
        EXPECT_TRUE(chip.on);
}

TEST_F(PreferencesGroupsTest, AlertActionsAndTheirFailureTexts)
{
    today->alerts = fiveAlerts();
    load();
    // Each row pairs an action with the sentence shown when the alert settings fail. The chip's
    // sentence includes the name of its prayer.
    const struct {
        const char *name;
        std::function<QCoro::Task<>(PreferencesReminderActions &)> act;
        const char *failure;
    } cases[] = {
        {"switch", [](PreferencesReminderActions &r) { return r._toggleNotifications(true); },
         "Could not change notifications. Please try again."},
        {"Dhuhr chip", [](PreferencesReminderActions &r) { return r._togglePrayerAlert(QStringLiteral("Dhuhr"), false); },
         "Could not change the Dhuhr alert. Please try again."},
        {"sound", [](PreferencesReminderActions &r) { return r._changeAlertSound(QStringLiteral("silent")); },
         "Could not change the alert sound. Please try again."},
        {"test", [](PreferencesReminderActions &r) { return r._sendTestAlert(); }, "The test alert could not be sent."},
    };
    DebugPrintCapture log;
    alertSettings->fails = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        runTask(c.act(*reminders));
        EXPECT_EQ(page->statusMessage(), c.failure);
        EXPECT_TRUE(page->statusIsError());
        EXPECT_FALSE(page->busy());
    }
    // After four failures the page still shows the values from before: alerts off, the Dhuhr chip
    // on and the system sound.
    EXPECT_FALSE(page->alertsOn());
    EXPECT_TRUE(page->prayerAlerts().value("Dhuhr").toBool());
    EXPECT_EQ(page->alertSound(), "system");

    alertSettings->fails = false;
    runTask(reminders->_togglePrayerAlert(QStringLiteral("Dhuhr"), false));
    EXPECT_FALSE(page->prayerAlerts().value("Dhuhr").toBool());
    runTask(reminders->_changeAlertSound(QStringLiteral("shortAzan")));
    EXPECT_EQ(page->alertSound(), "shortAzan");
    runTask(reminders->_sendTestAlert());
    EXPECT_EQ(page->statusMessage(), "Test alert sent to your desktop\u2019s notifications.");
    EXPECT_FALSE(page->statusIsError());
    // A reminder switch is written to the preferences and leaves no entry in the alert settings'
    // call list, as the comparison below shows.
    runTask(reminders->_toggleReminder(QStringLiteral("notif_qadha_30m_enabled"), false));
    EXPECT_EQ(preferences->getBool(QStringLiteral("notif_qadha_30m_enabled")), false);
    EXPECT_FALSE(page->reminderSwitches().value("notif_qadha_30m_enabled").toBool());
    // The fake notes a call even when it fails, so the first four entries belong to the failing
    // rows and are skipped.
    EXPECT_EQ(alertSettings->calls.mid(4), QStringList({"prayer Dhuhr 0", "sound shortAzan", "test"}));
    // Neither the sound, the test alert nor the four failed actions refresh the plan.
    EXPECT_EQ(today->refreshes, 2); // the chip and the reminder
}

TEST_F(PreferencesGroupsTest, ThePageClosedDuringTheAwaitStillRefreshesOnce)
{
    today->alerts = fiveAlerts();
    load();
    Gate gate;
    // The fake waits on the gate, which keeps the switch action suspended inside the alert
    // settings while everything around it is destroyed.
    alertSettings->hold = [&]() { return gate.wait(); };
    auto switching = reminders->_toggleNotifications(true);
    reminders.reset();
    place.reset();
    page.reset();
    gate.open();
    runTask(std::move(switching));
    // The refresh happens after the group is gone, so the running task must rely on the shared
    // services and not on the group or the page.
    EXPECT_EQ(today->refreshes, 1);

    // A reminder switch left mid-refresh: written, and the plan still follows.
    page = std::make_unique<PreferencesModel>(PreferencesModel::Services{});
    // The same fakes are passed again, so the refresh counter continues from 1 and ends at 2.
    reminders = std::make_unique<PreferencesReminderActions>(PreferencesReminderActions::Services{alertSettings, today});
    reminders->setPage(page.get());
    Gate refreshGate;
    today->hold = [&]() { return refreshGate.wait(); };
    auto flipping = reminders->_toggleReminder(QStringLiteral("notif_sunnah_reminder_enabled"), false);
    // Checked while the refresh is still held, which shows that the preference is written before
    // the refresh is awaited.
    EXPECT_EQ(preferences->getBool(QStringLiteral("notif_sunnah_reminder_enabled")), false);
    reminders.reset();
    page.reset();
    refreshGate.open();
    runTask(std::move(flipping));
    EXPECT_EQ(today->refreshes, 2);
}

} // namespace
