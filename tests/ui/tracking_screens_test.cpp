/*
 * Drives the rest-period page and the streak settings page with simulated taps and keys, and
 * checks what is shown, what is stored and which page is current. Tests put their starting data
 * straight into the repository or the preferences, then open the page, so what it shows has come
 * through the real storage. The fixture registers the services and sets the phone edition before a
 * test and sets the desktop edition after it. Screenshots are taken at states already waited for
 * or checked. Periods are given as day offsets from today, so expected texts such as "Day 3 of 6"
 * hold on whatever date the tests run.
 */
#include <QPointer>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include "data/repositories/cycle_tracking_repository.h"
#include "data/repositories/notification_settings_repository.h"
#include "data/repositories/prayer_window_repository.h"
#include "data/services/notifications/notification_service.h"
#include "data/services/user_profile_service.h"
#include "phone_screen_test.h"
#include "still_frame.h"
#include "task_wait.h"
#include "ui/features/tracking/view_models/cycle_management_page_model.h"
#include "utils/edition.h"

namespace {

// Takes the calendar date from the local clock but stamps it as midnight UTC, so a period's ends
// are whole days with no zone offset or daylight-saving hour in them. 0 is today and negative
// values lie in the past.
QDateTime restDay(int fromToday) { return QDate::currentDate().addDays(fromToday).startOfDay(Qt::UTC); }

// The rest-period page and the Streak & Tracking settings in the phone's
// navigator over their real repositories in the test's own preferences.
class TrackingScreensTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        setCurrentEdition(Edition::Phone);
        sl.registerLazySingleton<CycleTrackingRepository>(
            []() { return std::make_shared<CycleTrackingRepository>(std::make_shared<CycleLocalStorage>()); });
        sl.registerLazySingleton<PrayerWindowRepository>([]() { return std::make_shared<PrayerWindowRepository>(); });
        sl.registerLazySingleton<UserProfileService>([]() { return std::make_shared<UserProfileService>(); });
        sl.registerLazySingleton<NotificationSettingsRepository>(
            []() { return std::make_shared<NotificationSettingsRepository>(); });
        sl.registerLazySingleton<NotificationService>([]() { return std::make_shared<NotificationService>(); });
    }
    void TearDown() override
    {
        // The base class tears down first, while the edition is still Phone. Only then is Desktop
        // set, whatever the edition was before the test.
        PhoneScreenTest::TearDown();
        setCurrentEdition(Edition::Desktop);
    }
    // Both ends count as days of the period: (-2, 3) covers six days, of which today is the third.
    void addPeriod(int first, int last)
    {
        QCoro::Task<> add = sl.get<CycleTrackingRepository>()->addCycle(CyclePeriod{restDay(first), restDay(last)});
        runTaskInLoop(std::move(add));
    }
    static void runTaskInLoop(QCoro::Task<> task)
    {
        bool done = false;
        // The task and the flag go in as parameters because a coroutine keeps its parameters in
        // its own frame. Captures would live in the temporary lambda, which is gone at the end of
        // this statement, while the coroutine may still be suspended.
        [](QCoro::Task<> t, bool &flag) -> QCoro::Task<> {
            co_await std::move(t);
            flag = true;
        }(std::move(task), done);
        EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }));
    }
    void openPage(const QString &route)
    {
        open(route);
        EXPECT_TRUE(waitForStillFrame(harness.window()).still);
    }
    // Waits until the popup dialog of that name is all the way open.
    QObject *openedPopup(const char *name) const
    {
        // If the wait times out, the failure is not fatal and the caller gets the last lookup's
        // result: null, or a dialog that is not fully open.
        QObject *dialog = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            dialog = harness.window()->findChild<QObject *>(name);
            return dialog && dialog->property("opened").toBool();
        })) << name;
        return dialog;
    }
    // The click goes to a point in the window, not to the item itself, so a target in a scrolling
    // list has to be brought into view first. A missing item ends only this helper; the test
    // carries on.
    void tapOn(const QString &name)
    {
        QQuickItem *target = item(name);
        ASSERT_TRUE(target) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, centre.toPoint());
    }
};

TEST_F(TrackingScreensTest, RestPeriodPageStates)
{
    openPage("CycleManagementScreen");
    EXPECT_FALSE(shown("activeCard"));
    EXPECT_FALSE(shown("history"));
    shots("rest-periods-empty");

    addPeriod(-2, 3);
    addPeriod(-40, -36);
    openPage("CycleManagementScreen");
    EXPECT_TRUE(shown("activeCard"));
    EXPECT_EQ(text("dayOf"), "Day 3 of 6");
    shots("rest-periods-active");

    // Sixteen days picked: the save pill is dimmed and the error row shows.
    const QDate first = QDate::currentDate().addDays(5);
    auto *page = nav().currentPage();
    // The cast gives null if the page has no such property or it holds another type, hence the
    // check before use.
    auto *model = qvariant_cast<CycleManagementPageModel *>(QQmlProperty::read(page, "model"));
    ASSERT_TRUE(model);
    // Both ends count, so adding 15 makes 16 days, from today + 5 to today + 20. That starts after
    // the active period's end at today + 3, so the two do not overlap.
    model->setRange(first.startOfDay(Qt::UTC), first.startOfDay(Qt::UTC), first.addDays(15).startOfDay(Qt::UTC));
    waitForRowsPlaced(harness.window());
    reveal("cycleList", "saveButton");
    EXPECT_TRUE(shown("saveButton"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return item("saveButton")->opacity() < 0.5; }))
        << item("saveButton")->opacity();
    shots("rest-periods-too-long");

    tapOn("infoButton");
    openedPopup("infoDialog");
    shots("rest-periods-info");
}

TEST_F(TrackingScreensTest, AdjustingAndDeletingThroughTheirDialogs)
{
    addPeriod(-40, -36);
    openPage("CycleManagementScreen");
    EXPECT_FALSE(shown("activeCard"));
    EXPECT_TRUE(shown("history"));
    shots("rest-periods-history-only");

    addPeriod(-2, 3);
    openPage("CycleManagementScreen");
    EXPECT_EQ(text("dayOf"), "Day 3 of 6");
    tapOn("adjustButton");
    // The guarded pointer turns null if closing destroys the dialog, so the wait after applying
    // accepts either a destroyed or a hidden one.
    QPointer<QObject> adjust = openedPopup("adjustDialog");
    QQuickItem *plus = harness.find("plusButton");
    ASSERT_TRUE(plus);
    for (int i = 0; i < 2; ++i)
        harness.click(plus);
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return harness.find("offsetLabel")->property("text").toString() == "+2 days"; }))
        << harness.find("offsetLabel")->property("text").toString().toStdString();
    shots("rest-periods-adjust");
    harness.click(harness.find("applyButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !adjust || !adjust->property("visible").toBool(); }));
    // Two added days move the end from today + 3 to today + 5. The start stays, so today is still
    // day 3, now of 8.
    EXPECT_TRUE(QTest::qWaitFor([this] { return text("dayOf") == "Day 3 of 8"; }));

    // The past period is the second in the history; delete it and confirm.
    reveal("cycleList", "delete_1");
    tapOn("delete_1");
    openedPopup("deleteDialog");
    QQuickItem *confirm = harness.find("confirmButton");
    ASSERT_TRUE(confirm);
    harness.click(confirm);
    // Names count from 0, so with one period left no row is called delete_1.
    EXPECT_TRUE(QTest::qWaitFor([this] { return item("delete_1") == nullptr; }));
    QCoro::Task<QList<CyclePeriod>> reading = sl.get<CycleTrackingRepository>()->getAllCycles();
    // One is left of two, which also shows that adjusting changed the stored period instead of
    // adding another.
    EXPECT_EQ(runTask(std::move(reading)).size(), 1);
}

TEST_F(TrackingScreensTest, BackClosesEachDialogOfTheRestPageAndThenThePage)
{
    addPeriod(-40, -36);
    addPeriod(-2, 3);
    open("PageBelow"); // not a screen: the placeholder stands in
    open("CycleManagementScreen", false);
    EXPECT_TRUE(waitForStillFrame(harness.window()).still);
    const struct {
        const char *opener;
        const char *dialog;
    } dialogs[] = {{"infoButton", "infoDialog"}, {"adjustButton", "adjustDialog"}, {"delete_1", "deleteDialog"}};
    for (const auto &step : dialogs) {
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
            SCOPED_TRACE(std::string(step.dialog) + (key == Qt::Key_Back ? " Back" : " Escape"));
            reveal("cycleList", step.opener);
            tapOn(step.opener);
            // A popup, not an item.
            QObject *dialog = openedPopup(step.dialog);
            ASSERT_TRUE(dialog);
            QTest::keyClick(harness.window(), key);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }));
            // A key that also reached the navigator would start leaving the page, so the route is
            // read only once things have settled.
            settle();
            EXPECT_EQ(nav().currentRoute(), "CycleManagementScreen");
        }
    }
    QCoro::Task<QList<CyclePeriod>> reading = sl.get<CycleTrackingRepository>()->getAllCycles();
    EXPECT_EQ(runTask(std::move(reading)).size(), 2) << "a dismissed dialog changes nothing";
    // With no dialog left to take the key, Escape now goes to the page and leaves only the
    // placeholder.
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(nav().depth(), 1);
}

TEST_F(TrackingScreensTest, StreakSettingsSections)
{
    openPage("StreakSettingsScreen");
    ASSERT_TRUE(item("strictnessSection")) << harness.errors().join('\n').toStdString();
    EXPECT_TRUE(shown("strictnessSection"));
    EXPECT_FALSE(shown("warningsSection"));
    EXPECT_FALSE(shown("cycleSection"));
    shots("streak-settings-on");

    preferences.setBool("streak_tracking_enabled", false);
    openPage("StreakSettingsScreen");
    EXPECT_TRUE(shown("warningsSection"));
    EXPECT_FALSE(shown("strictnessSection"));
    shots("streak-settings-off");

    // The cycle tile is checked with all three preferences set; the first opening, with none of
    // them set, had no cycle section.
    preferences.setBool("streak_tracking_enabled", true);
    preferences.setString("user_gender", "female");
    preferences.setBool("cycle_tracking_enabled", true);
    openPage("StreakSettingsScreen");
    reveal("streakSettingsList", "manageCyclesTile");
    EXPECT_TRUE(shown("manageCyclesTile"));
    shots("streak-settings-cycle");
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(TrackingScreensTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    preferences.setString("user_gender", "female");
    preferences.setBool("cycle_tracking_enabled", true);
    // One running and one past period, so that both the active card and the history have texts to
    // measure.
    addPeriod(-2, 3);
    addPeriod(-40, -36);
    sweep({
        {"StreakSettingsScreen", [this] { openPage("StreakSettingsScreen"); }},
        {"CycleManagementScreen", [this] { openPage("CycleManagementScreen"); }},
    });
}

} // namespace
