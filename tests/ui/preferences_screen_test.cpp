/*
 * Loads the desktop Preferences screen over a temporary settings store and fake services, then
 * checks its layout, scrolling, status banner, busy state, alert chips and keyboard path. A click
 * in the view reaches a model or an action object; the actions call the fakes, which can record a
 * call or hold it back, and work with the page model given to them in SetUp(). The view may follow
 * the model on a later pass of the event loop, so many checks wait with QTRY. Stored settings and
 * fake alerts are put in place before the load, so that the page opens with them.
 */
#include <QCoroSignal>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "data/repositories/smart_reminder_repository.h"
#include "data/services/calendar/ics_busy_time_source.h"
#include "desktop_view_assets.h"
#include "fake_busy_time_source.h"
#include "fake_preferences_services.h"
#include "gate_signal.h"
#include "keyboard_focus.h"
#include "preferences/preferences.h"
#include "providers/desktop_theme_provider.h"
#include "next_frame.h"
#include "quick_view_harness.h"
#include "recording_desktop_dialogs.h"
#include "task_wait.h"
#include "ui/core/root_providers.h"
#include "ui/features/desktop/view_models/preferences_model.h"
#include "ui/features/desktop/view_models/preferences_place_actions.h"
#include "ui/features/desktop/view_models/preferences_reminder_actions.h"
#include "utils/service_locator.h"

namespace {

// Holds an answer back until the test opens it.
class AnswerGate {
public:
    QCoro::Task<> wait()
    {
        // The signal is not remembered once raised, so without this flag a wait() that begins
        // after open() would never end.
        if (m_open)
            co_return;
        auto opening = qCoro(&m_signal, &GateSignal::raised);
        co_await opening;
    }
    void open()
    {
        // Set before the signal, because resumed code may call wait() again at once and must find
        // the gate open.
        m_open = true;
        m_signal.raise();
    }

private:
    GateSignal m_signal;
    bool m_open = false;
};

const QUrl kScreen(QStringLiteral("qrc:/Miqvera/ui/features/desktop/views/preferences/DesktopPreferencesScreen.qml"));

// A calendar link kept in memory, for a page whose smart reminders are set up.
class MemoryLinkStore : public CalendarLinkStore {
public:
    // The three operations have no point where they suspend, so each is already finished when its
    // caller gets the task.
    QCoro::Task<std::optional<QString>> read() override
    {
        const std::optional<QString> stored = link;
        co_return stored;
    }
    QCoro::Task<void> write(QString value) override
    {
        link = value;
        co_return;
    }
    QCoro::Task<void> clear() override
    {
        link.reset();
        co_return;
    }
    std::optional<QString> link;
};

// The Preferences page over a fresh store, its groups over fakes.
class PreferencesScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        preferences = std::make_unique<Preferences>(folder.filePath(QStringLiteral("prefs.sqlite")));
        Preferences::setShared(preferences.get());
        RootProviders::setCurrent(&providers);
        useDesktopAssets(*harness.window()->engine());
        place.setPage(&model);
        reminders.setPage(&model);
        // The smart-reminders group shows only with its settings and a calendar source.
        Preferences *store = preferences.get();
        // The locator is shared by the process, so registrations left by another test go first.
        sl.reset();
        sl.registerLazySingleton<IcsBusyTimeSource>(
            []() { return std::make_shared<IcsBusyTimeSource>(std::make_shared<MemoryLinkStore>()); });
        // The repository gets the raw store pointer, so TearDown() empties the locator while the
        // store still lives. Lazy registration means that nothing is built until something asks
        // for it.
        sl.registerLazySingleton<SmartReminderRepository>([store]() {
            return std::make_shared<SmartReminderRepository>(std::make_shared<FakeBusyTimeSource>(),
                                                             SmartReminderRepository::CycleDayTest{},
                                                             SmartReminderRepository::CompletionLookup{}, store);
        });
    }
    void TearDown() override
    {
        sl.reset();
        RootProviders::setCurrent(nullptr);
        Preferences::setShared(nullptr);
    }

    void load(QSize size, bool atAccount = false)
    {
        ASSERT_TRUE(harness.load(kScreen,
                                 {{"model", QVariant::fromValue<QObject *>(&model)},
                                  {"placeActions", QVariant::fromValue<QObject *>(&place)},
                                  {"reminderActions", QVariant::fromValue<QObject *>(&reminders)},
                                  {"atAccount", atAccount}},
                                 size))
            << harness.errors().join('\n').toStdString();
        EXPECT_TRUE(waitForNextFrame(harness.window())); // the opening load
    }
    QQuickItem *item(const char *name)
    {
        QQuickItem *found = QuickViewHarness::itemBelow(harness.rootItem(), QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Scene coordinates let items with different parents be compared. They also move with the
    // scrolling, so compare positions taken at the same scroll offset.
    QPointF topLeft(const char *name) { return item(name)->mapToScene(QPointF(0, 0)); }
    qreal scrollY() { return item("pageScroller")->property("contentY").toReal(); }
    QStringList shots(const QString &name)
    {
        return harness.saveThemeShots(name, [this](bool dark) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
            // The window's own colour follows the theme too, so that the picture's background
            // matches the palette wherever the page paints nothing.
            harness.window()->setColor(providers.themeProvider()->desktopPaletteFor(dark).base);
        });
    }
    static QList<WindowsPrayerAlert> fiveAlerts()
    {
        QList<WindowsPrayerAlert> alerts;
        for (const char *name : {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"})
            alerts.append({QString::fromLatin1(name), QDateTime(QDate(2026, 3, 2), QTime(12, 0))});
        return alerts;
    }

    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    RootProviders providers;
    // The fixture keeps its own share of each fake, so a test can change it or read its calls
    // after the actions have it. The fakes are declared before the actions, whose initialisers
    // take these pointers.
    std::shared_ptr<FakePlaceServices> placeServices = std::make_shared<FakePlaceServices>();
    std::shared_ptr<RecordingDesktopDialogs> dialogs = std::make_shared<RecordingDesktopDialogs>();
    std::shared_ptr<FakePreferencesToday> today = std::make_shared<FakePreferencesToday>();
    std::shared_ptr<FakeAlertSettings> alertSettings = std::make_shared<FakeAlertSettings>();
    PreferencesModel model{PreferencesModel::Services{}};
    PreferencesPlaceActions place{PreferencesPlaceActions::Services{placeServices, dialogs, today}};
    PreferencesReminderActions reminders{PreferencesReminderActions::Services{alertSettings, today}};
    QuickViewHarness harness;
};

TEST_F(PreferencesScreenTest, OneColumnBelow980WithAccountFirstAndUpdatesLast)
{
    // The page frame keeps 40 pixels each side: 1059 leaves 979 for the body.
    load({1059, 700});
    const QPointF account = topLeft("accountGroup");
    EXPECT_EQ(topLeft("appearanceGroup").x(), account.x());
    EXPECT_GT(topLeft("updatesGroup").y(), topLeft("appearanceGroup").y());
    EXPECT_GT(topLeft("appearanceGroup").y(), topLeft("widgetsGroup").y());
    const char *order[] = {"accountGroup", "locationGroup", "prayerTimesGroup", "remindersGroup",
                           "smartRemindersGroup", "thisPcGroup", "widgetsGroup"};
    // A group with nothing to show (smart reminders without their settings)
    // takes no place.
    qreal previous = -1;
    // The start value of -1 lets a first group at 0 pass; from then on each group with a height
    // must begin lower than the one before.
    for (const char *name : order) {
        if (item(name)->height() == 0)
            continue;
        EXPECT_GT(topLeft(name).y(), previous) << name;
        previous = topLeft(name).y();
    }

    // One pixel more leaves 1060 - 80 = 980 for the body, where the second column appears:
    // appearance moves to the right, level with the account group, and updates shares its left
    // edge.
    EXPECT_TRUE(resizeAndWait(harness.window(), {1060, 700}));
    EXPECT_GT(topLeft("appearanceGroup").x(), account.x());
    EXPECT_EQ(topLeft("appearanceGroup").y(), topLeft("accountGroup").y());
    EXPECT_EQ(topLeft("updatesGroup").x(), topLeft("appearanceGroup").x());
}

TEST_F(PreferencesScreenTest, BusyDisablesTheServiceControlsOnly)
{
    // Both values are stored before the load, so the page opens with a place; the closing message
    // names this same city.
    preferences->setString(QStringLiteral("user_city"), QStringLiteral("Doha"));
    preferences->setString(QStringLiteral("user_country"), QStringLiteral("Qatar"));
    load({1280, 900});
    QQuickItem *detect = item("detectLocationButton");
    QQuickItem *method = item("changeMethodButton");
    EXPECT_TRUE(detect->property("hasAction").toBool());
    EXPECT_TRUE(method->property("hasAction").toBool());

    AnswerGate gate;
    // The fake awaits the gate before it answers, so the detection, and with it the busy state,
    // lasts until gate.open().
    placeServices->hold = [&]() { return gate.wait(); };
    harness.click(detect);
    EXPECT_TRUE(model.busy());
    for (const char *name : {"detectLocationButton", "changeCityButton", "changeMethodButton", "asrChoice",
                             "notificationsSwitch"})
        EXPECT_FALSE(item(name)->property("hasAction").toBool()) << name;
    EXPECT_TRUE(item("timeFormatChoice")->property("hasAction").toBool());

    // A stepper still writes while the detection waits.
    harness.click(item("later_maghrib"));
    // One click stores 1 at once, and the label adds the sign, without waiting for the page to be
    // idle.
    EXPECT_EQ(preferences->getInt(QStringLiteral("prayer_offset_maghrib")), 1);
    EXPECT_EQ(item("offset_maghrib")->property("text").toString(), "+1");

    gate.open();
    QTRY_VERIFY(!model.busy());
    EXPECT_TRUE(detect->property("hasAction").toBool());
    EXPECT_EQ(item("statusText")->property("text").toString(), "You are still in Doha. Nothing changed.");
}

TEST_F(PreferencesScreenTest, APlainOpenStaysAtTheTop)
{
    // A plain open stays at the top.
    load({1059, 500});
    // A fixed while on purpose: it proves that no scroll starts.
    QTest::qWait(400);
    EXPECT_EQ(scrollY(), 0);
}

TEST_F(PreferencesScreenTest, OpenedAtTheAccountScrolls)
{
    load({1059, 500}, true);
    // The start of the scroll is awaited before its end, because the scrolling flag is also false
    // before anything moves.
    QTRY_VERIFY(scrollY() > 0);
    QTRY_COMPARE(item("preferencesBody")->property("scrolling").toBool(), false);
    // Mapping to the scroller, not its content, gives the place in the visible area, with contentY
    // already taken off. The group must rest 16 pixels below the top, give or take 1.
    const qreal accountTop = item("accountGroup")->mapToItem(item("pageScroller"), QPointF(0, 0)).y();
    EXPECT_NEAR(accountTop, 16, 1);
}

TEST_F(PreferencesScreenTest, AMessageFromFarDownThePageIsBroughtIntoSight)
{
    load({1059, 500});
    QQuickItem *scroller = item("pageScroller");
    const auto bannerInSight = [&]() {
        QQuickItem *banner = item("statusBanner");
        const qreal top = banner->mapToItem(scroller, QPointF(0, 0)).y();
        return banner->isVisible() && top >= 0 && top + banner->height() <= scroller->height();
    };
    const auto toTheBottom = [&]() {
        // The last scroll position is the content height less the visible height: 2600 of content
        // in a scroller 500 high ends at 2100. Passing 1000 then shows that the page really stands
        // far down.
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
        QTRY_VERIFY(scrollY() > 1000);
    };

    // A widget row near the bottom fails.
    toTheBottom();
    model.fail(QStringLiteral("Could not show the widget."), QStringLiteral("host refused"));
    QTRY_VERIFY(bannerInSight());
    // A scroll still running would fight the next jump to the bottom, so it must end first.
    QTRY_COMPARE(item("preferencesBody")->property("scrolling").toBool(), false);
    EXPECT_EQ(item("statusText")->property("text").toString(), "Could not show the widget.");

    // The same message again, down there again: the same again.
    toTheBottom();
    // The text does not change this time, so the scroll must answer the message itself, not a new
    // value.
    model.fail(QStringLiteral("Could not show the widget."), QStringLiteral("host refused"));
    QTRY_VERIFY(bannerInSight());

    // A message while the banner is in sight moves nothing.
    QTRY_COMPARE(item("preferencesBody")->property("scrolling").toBool(), false);
    // Measured only once the page is at rest, or the tail of the last scroll would look like a new
    // one.
    const qreal settled = scrollY();
    model.status(QStringLiteral("Location updated."));
    // A fixed while on purpose: it proves that no scroll starts.
    QTest::qWait(50);
    EXPECT_EQ(scrollY(), settled);
}

TEST_F(PreferencesScreenTest, WithoutTheWindowsHostStartWithWindowsSaysItIsNotHere)
{
    // The process's own reader, with no host channels in this process.
    QObject owner;
    // Only the launch-at-login reader is given; the other services are null. The owner is declared
    // first, so it outlives the model.
    PreferencesModel hostless{PreferencesModel::Services{
        nullptr, PreferencesPageServices::process(&owner).launchAtLogin, nullptr, nullptr, nullptr}};
    // load() passes the fixture's model, so this test loads the screen itself, with no action
    // objects.
    ASSERT_TRUE(harness.load(kScreen, {{"model", QVariant::fromValue<QObject *>(&hostless)}}, {1280, 1500}))
        << harness.errors().join('\n').toStdString();
    // The answer about the host may come after the load, so it is awaited. A missing host then
    // means a disabled switch, not an error in the banner.
    QTRY_VERIFY(!hostless.launchAtLoginAvailable());
    EXPECT_EQ(hostless.statusMessage(), "");
    EXPECT_FALSE(item("statusBanner")->isVisible());
    EXPECT_FALSE(item("launchAtLoginSwitch")->isEnabled());
    EXPECT_EQ(shots(QStringLiteral("preferences-without-host")).size(), 2);
}

TEST_F(PreferencesScreenTest, ThePageAt1280WithAlertsOnAndAt900)
{
    preferences->setString(QStringLiteral("user_city"), QStringLiteral("Colombo"));
    preferences->setString(QStringLiteral("user_country"), QStringLiteral("Sri Lanka"));
    preferences->setInt(QStringLiteral("prayer_offset_asr"), 2);
    preferences->setInt(QStringLiteral("prayer_offset_isha"), -3);
    preferences->setBool(QStringLiteral("notifications_enabled"), true);
    preferences->setBool(QStringLiteral("windows_alert_Maghrib"), false);
    load({1280, 1900});
    EXPECT_TRUE(item("timetableRow")->isVisible());
    EXPECT_FALSE(item("methodRow")->isVisible());
    EXPECT_TRUE(item("alertChipsRow")->isVisible());
    EXPECT_EQ(item("chip_Dhuhr")->property("label").toString(), "Dhuhr / Jummah");
    EXPECT_FALSE(item("chip_Maghrib")->property("on").toBool());
    model.status(QStringLiteral("Could not change notifications. Please try again."), true);
    EXPECT_EQ(shots(QStringLiteral("preferences-1280")).size(), 2);

    model.status(QStringLiteral("Location updated."));
    // At 900 the body has 900 - 80 = 820 pixels, below 980, so the groups stack in one column and
    // need the greater height. At 1280 it has 1200 and two columns.
    harness.window()->resize(900, 2600);
    EXPECT_EQ(shots(QStringLiteral("preferences-900")).size(), 2);
}

TEST_F(PreferencesScreenTest, AlertsTurnedOnShowTheirRowsAndAChipSendsTheOpposite)
{
    today->alerts = fiveAlerts();
    load({1280, 1400});
    EXPECT_FALSE(item("alertChipsRow")->isVisible());
    harness.click(item("notificationsSwitch"));
    QTRY_VERIFY(model.alertsOn());
    EXPECT_TRUE(item("alertChipsRow")->isVisible());
    for (const char *name : {"reminder_notif_sunnah_reminder_enabled", "reminder_notif_midnight_warning_enabled"})
        EXPECT_TRUE(item(name)->property("value").toBool()) << name;
    // The chip starts on, so a click asks for off, which the fake records as 0.
    harness.click(item("chip_Asr"));
    // The chips are made again from the new state.
    QTRY_VERIFY(!item("chip_Asr")->property("on").toBool());
    EXPECT_EQ(alertSettings->calls.last(), "prayer Asr 0");
}

TEST_F(PreferencesScreenTest, EveryControlIsATabStopWithItsRingInSightAndAName)
{
    using namespace keyboard_focus;
    preferences->setBool(QStringLiteral("notifications_enabled"), true);
    today->alerts = fiveAlerts();
    // Lower than the page: the focus scrolls each control into sight.
    load({1280, 760});
    QQuickWindow *window = harness.window();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const QList<TabStop> stops = tabAround(window);
    // Without a floor on the count, an empty walk would pass the loop below with nothing checked.
    ASSERT_GT(stops.size(), 20);
    QStringList names;
    for (const TabStop &stop : stops) {
        names << stop.name;
        EXPECT_TRUE(stop.ring) << stop.name.toStdString();
        EXPECT_TRUE(stop.seen) << stop.name.toStdString();
        EXPECT_FALSE(stop.spoken.isEmpty()) << stop.name.toStdString();
    }
    for (const char *name : {"notificationsSwitch", "chip_Fajr", "reminder_notif_sunnah_reminder_enabled",
                             "earlier_fajr", "later_isha", "themeTile_Dark"})
        EXPECT_TRUE(names.contains(name)) << name;
    EXPECT_LT(names.indexOf("chip_Fajr"), names.indexOf("chip_Isha"));

    // Space on a chip turns its alert off, as a click does.
    const qsizetype asr = names.indexOf("chip_Asr");
    ASSERT_GE(asr, 0);
    // The chips are made again after the change, so the item from the walk is used only up to the
    // key press, and the chip is then looked up by name.
    stops[asr].item->forceActiveFocus(Qt::TabFocusReason);
    pressKey(window, Qt::Key_Space);
    QTRY_VERIFY(!item("chip_Asr")->property("on").toBool());
    EXPECT_EQ(alertSettings->calls.last(), "prayer Asr 0");
}

} // namespace
