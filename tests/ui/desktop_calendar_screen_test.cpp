#include <QAccessible>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../unit/prayer/scoped_time_zone.h"
#include "checkout_path.h"
#include "desktop_view_assets.h"
#include "doha_preferences.h"
#include "domain/models/high_latitude_rule.h"
#include "fake_time.h"
#include "keyboard_focus.h"
#include "preferences/preferences.h"
#include "providers/desktop_theme_provider.h"
#include "qt_printers.h"
#include "quick_view_harness.h"
#include "ui/core/high_latitude_note.h"
#include "ui/core/root_providers.h"
#include "ui/features/desktop/services/calendar_day_sources.h"
#include "ui/features/desktop/services/today_prayer_source.h"
#include "ui/features/desktop/view_models/desktop_calendar_model.h"

namespace {

// Today's prayers as the Today view gives them, after Maghrib.
class EveningToday : public TodayPrayerSource {
public:
    // Each prayer falls at a quarter to the hour, such as Maghrib at 17:45. SteadyDays gives 17:44
    // for the same prayer, so the time in the panel tells which source it came from.
    explicit EveningToday(QDate today)
    {
        for (const auto &[name, hour] : {std::pair{"Fajr", 4}, {"Dhuhr", 11}, {"Asr", 15}, {"Maghrib", 17}, {"Isha", 19}})
            m_slots.append({QString::fromLatin1(name), QDateTime(today, QTime(hour, 45)), false});
    }
    QList<PrayerSlot> prayerSlots() const override { return m_slots; }
    // Fits the clock, which the fixture sets to 18:30, between Maghrib at 17:45 and Isha at 19:45.
    std::optional<QString> currentPrayer() const override { return QStringLiteral("Maghrib"); }

private:
    QList<PrayerSlot> m_slots;
};

// Every day the same times, but for one whose twilight lasts all night: its
// Isha comes from the middle of the night, after midnight.
class SteadyDays : public PrayerDaySource {
public:
    // Twentieth day of the month on show, so the tests can reach it with a tap in the grid.
    static inline const QDate kAllNightTwilight{2026, 3, 9};

    // The two text arguments are ignored, so the times don't depend on the place. Nothing here
    // suspends, so the answer is ready as soon as it is asked for.
    QCoro::Task<PrayerDayMap> fetchDay(QString, QString, QDate date) override
    {
        const QString day = date.toString(Qt::ISODate);
        // Times are local and carry no offset, which is why the fixture pins the time zone.
        PrayerDayMap times{{"fajr", day + "T04:41"},  {"sunrise", day + "T05:58"}, {"dhuhr", day + "T11:52"},
                           {"asr", day + "T15:14"},   {"maghrib", day + "T17:44"}, {"isha", day + "T19:02"}};
        if (date == kAllNightTwilight) {
            // Replaces the usual Isha with one dated the next day, 2026-03-10T00:13, which the
            // panel shows as 12:13 AM.
            times.insert("isha", date.addDays(1).toString(Qt::ISODate) + "T00:13");
            // The rule's key is added for this day alone, so its note must stay hidden on the
            // other days.
            times.insert(kHighLatitudeRuleKey, kMiddleOfTheNightRule);
        }
        co_return times;
    }
};

// The calendar screen as the shell shows it, on 13 Ramadan 1447 (Monday
// 2 March 2026) in the evening, over the Umm al-Qura months.
class DesktopCalendarScreenTest : public testing::Test {
protected:
    // Everything the page looks up through shared pointers is put in place before load() creates
    // it: the preferences, the providers and the model's services.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        preferences = sharedDohaPreferences(folder);
        RootProviders::setCurrent(&providers);
        useDesktopAssets(*harness.window()->engine());
        DesktopCalendarModel::Services services;
        services.hijri = std::make_shared<HijriCacheCalendarSource>();
        services.prayerDays = std::make_shared<SteadyDays>();
        // One object serves as clock and as timers, so the page's idea of now and its timers can't
        // drift apart.
        services.clock = &time;
        services.timers = &time;
        services.today = &today;
        // The services hold plain pointers to this fixture's members, so they may be used for as
        // long as the fixture lives.
        DesktopCalendarModel::setPageServices(services);
    }
    void TearDown() override
    {
        // The shared settings outlast a test. They are cleared while the members they point to
        // still exist, so the next test can't find pointers to a fixture that is gone.
        DesktopCalendarModel::setPageServices(std::nullopt);
        RootProviders::setCurrent(nullptr);
        Preferences::setShared(nullptr);
    }

    void load(QSize size)
    {
        ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/CalendarScreenHost.qml")), {}, size))
            << harness.errors().join('\n').toStdString();
        // The page exists from here on, but its month may still be loading. Tests read it after
        // this has finished.
        settle();
    }
    DesktopCalendarModel *calendar() const
    {
        // Looked up anew at each call, since loading the page again brings another model.
        return harness.find(QStringLiteral("calendarScreen"))->property("calendar").value<DesktopCalendarModel *>();
    }
    void settle()
    {
        // The number of rounds is limited, so a load that never ends makes the later checks fail
        // instead of hanging the test. The last round lets the page take in what the model has
        // just loaded.
        for (int i = 0; i < 200 && calendar()->loading(); ++i)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Through the visual tree, which also holds what a Repeater made.
    QQuickItem *find(const QString &name) const
    {
        // The search below looks at an item's descendants, so the root is compared by itself
        // first.
        QQuickItem *root = harness.rootItem();
        if (root && root->objectName() == name)
            return root;
        QQuickItem *found = below(root, name);
        // Falls back to the harness's own search for objects that have no place in the visual
        // tree.
        return found ? found : harness.find(name);
    }
    QString text(const char *name) const
    {
        QQuickItem *item = find(QString::fromLatin1(name));
        // The missing item's name goes into the result, so a failed comparison says what was not
        // found.
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    // The shown item of a grid cell.
    QQuickItem *cell(int index) const
    {
        // Each cell is a loader, and what it shows is its "item". Null is returned when the index
        // has no loader, so tests check the cells they go on to use.
        QQuickItem *loader = find(QStringLiteral("cell_%1").arg(index));
        return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
    }
    static QQuickItem *below(QQuickItem *parent, const QString &name)
    {
        return QuickViewHarness::itemBelow(parent, name);
    }
    void shoot(const char *name)
    {
        // The harness asks for each theme in turn, and two files must come out. The theme set last
        // stays on afterwards.
        const QStringList shots = harness.saveThemeShots(QString::fromLatin1(name), [this](bool dark) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        });
        EXPECT_EQ(shots.size(), 2) << name;
    }

    // Declared first, so it is in force while the members below build their local times, and is
    // lifted after they are gone.
    ScopedTimeZone zone{"Asia/Qatar"};
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    // Time stands at 18:30 on the same date that today is built with. The two must agree, as the
    // page takes the date from one and that day's prayers from the other.
    FakeTime time{QDateTime(QDate(2026, 3, 2), QTime(18, 30))};
    EveningToday today{QDate(2026, 3, 2)};
    RootProviders providers;
    // Declared last and so destroyed first: the page goes before the providers, clock and sources
    // it uses.
    QuickViewHarness harness;
};

} // namespace

TEST_F(DesktopCalendarScreenTest, RamadanWideThenCompactThenUnavailable)
{
    load({1280, 860});
    EXPECT_EQ(text("pageTitle"), "Ramadan");
    EXPECT_EQ(text("pageEyebrow"), "HIJRI CALENDAR");
    EXPECT_EQ(text("ornamentArabic"), "رمضان");
    EXPECT_EQ(text("ornamentYear"), "1447");
    // The ornaments stand in the title's row.
    EXPECT_EQ(find(QStringLiteral("ornamentYear"))->parentItem(), find(QStringLiteral("pageTitle"))->parentItem());
    // Weekdays count from Sunday as 0, so 5 is Friday.
    EXPECT_EQ(text("weekday_5"), "FRI");
    // Wednesday 18 February is day 1: three blanks, then today on the 13th.
    QQuickItem *todayCell = cell(3 + 12);
    ASSERT_NE(todayCell, nullptr);
    QQuickItem *chip = below(todayCell, QStringLiteral("cellChip"));
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->isVisible());
    EXPECT_EQ(chip->property("label").toString(), "Today");
    // The first day of the month carries the moon.
    EXPECT_TRUE(below(cell(3), QStringLiteral("cellMoon"))->isVisible());
    EXPECT_EQ(text("panelEyebrow"), "MONDAY · TODAY");
    EXPECT_EQ(text("panelTimesNote"), "");
    EXPECT_EQ(find(QStringLiteral("panelArabic"))->property("effectiveHorizontalAlignment").toInt(), Qt::AlignRight);
    // Rows count the five prayers from zero and leave out sunrise, so Maghrib is row 3.
    QQuickItem *maghrib = find(QStringLiteral("prayerRow_3"));
    ASSERT_NE(maghrib, nullptr);
    // 17:45 is EveningToday's time. SteadyDays would give 5:44 PM, so today's panel is shown to
    // follow the Today view.
    EXPECT_EQ(below(maghrib, QStringLiteral("prayerTime"))->property("text").toString(), "5:45 PM");
    // The last week ends with 1 Shawwal, named.
    EXPECT_EQ(below(cell(3 + 30), QStringLiteral("outsideMonth"))->property("label").toString(), "Shawwal");
    shoot("desktop-calendar");

    // A tap on Friday 17 Ramadan selects it; its times are fetched.
    harness.click(cell(3 + 16));
    QCoreApplication::processEvents();
    // Sixteen days after 18 February is 6 March, since February 2026 ends on the 28th.
    EXPECT_EQ(calendar()->selected(), QDate(2026, 3, 6));
    EXPECT_EQ(text("panelEyebrow"), "FRIDAY");
    // On a Friday the second row is named for the Friday prayer instead of Dhuhr.
    EXPECT_EQ(below(find(QStringLiteral("prayerRow_1")), QStringLiteral("prayerLabel"))->property("text").toString(),
              "Jummah");
    EXPECT_FALSE(find(QStringLiteral("panelRuleNote"))->isVisible());

    // A day whose twilight lasts all night says which rule gave its times
    // (also in the narrow window's panel below).
    harness.click(cell(3 + int(QDate(2026, 2, 18).daysTo(SteadyDays::kAllNightTwilight))));
    QCoreApplication::processEvents();
    // The twilight day is 19 days after 18 February, so the cell tapped was 22.
    EXPECT_EQ(calendar()->selected(), SteadyDays::kAllNightTwilight);
    QQuickItem *ruleNote = find(QStringLiteral("panelRuleNote"));
    EXPECT_TRUE(ruleNote->isVisible());
    EXPECT_EQ(ruleNote->property("text").toString(), highLatitudeNote(kMiddleOfTheNightRule));
    // The time belongs to the next date, but it stays in the panel of the day whose Isha it is.
    EXPECT_EQ(below(find(QStringLiteral("prayerRow_4")), QStringLiteral("prayerTime"))->property("text").toString(),
              "12:13 AM");
    shoot("desktop-calendar-rule-line");

    // A narrow window: single-letter weekdays and dots instead of chips.
    harness.window()->resize(760, 700);
    // Lets the resize reach the page before its compact layout is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(calendar()->compact());
    EXPECT_EQ(calendar()->panelWidth(), 260);
    EXPECT_EQ(text("weekday_0"), "S");
    EXPECT_FALSE(below(cell(3 + 12), QStringLiteral("cellChip"))->isVisible());
    // The day after today has its tag drawn as a dot in the narrow window.
    EXPECT_TRUE(below(cell(3 + 13), QStringLiteral("cellDot"))->isVisible());
    shoot("desktop-calendar-compact");

    // Without a country the page says what to do and offers to try again.
    harness.window()->resize(1280, 860);
    // The month on show is already loaded and stays. Moving to the next month starts a load that
    // finds no country.
    preferences->setString(QStringLiteral("user_country"), QString());
    harness.click(find(QStringLiteral("nextMonth")));
    settle();
    EXPECT_TRUE(find(QStringLiteral("calendarFailure"))->isVisible());
    EXPECT_EQ(text("calendarError"), "Choose your location in Preferences.");
    shoot("desktop-calendar-failure");
    preferences->setString(QStringLiteral("user_country"), QStringLiteral("Qatar"));
    harness.click(find(QStringLiteral("tryAgain")));
    settle();
    // The step to the next month survived the failed load: trying again loads Shawwal and not
    // Ramadan.
    EXPECT_EQ(text("pageTitle"), "Shawwal");
}

TEST_F(DesktopCalendarScreenTest, TabReachesTheGridWhoseArrowsWalkTheMonth)
{
    using namespace keyboard_focus;
    load({1280, 860});
    QQuickWindow *window = harness.window();
    window->requestActivate();
    // Keys reach the focused item once the window is active, so the test stops here if it doesn't
    // become so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (const char *name : {"modeSwitch", "todayButton", "previousMonth", "nextMonth"}) {
        pressKey(window, Qt::Key_Tab);
        EXPECT_EQ(nameOf(focused(window)), name);
        EXPECT_TRUE(ringShown(focused(window))) << name;
    }
    // The whole grid is one stop for Tab. Inside it the arrows move the selection, while the focus
    // stays on the grid.
    pressKey(window, Qt::Key_Tab);
    ASSERT_EQ(nameOf(focused(window)), "dayGrid");

    // 1 Ramadan is Wednesday 18 February, in the grid's fourth cell.
    const QDate first(2026, 2, 18);
    // Starts at today, 2 March. Left and Right move by a day, Up and Down by a week. The second Up
    // from 23 February would lead to 16 February, before the month begins, so the selection stays.
    const struct {
        Qt::Key key;
        QDate selected;
    } walk[] = {
        {Qt::Key_Right, QDate(2026, 3, 3)}, {Qt::Key_Down, QDate(2026, 3, 10)}, {Qt::Key_Left, QDate(2026, 3, 9)},
        {Qt::Key_Up, QDate(2026, 3, 2)},    {Qt::Key_Up, QDate(2026, 2, 23)},   {Qt::Key_Up, QDate(2026, 2, 23)},
        {Qt::Key_Left, QDate(2026, 2, 22)},
    };
    for (const auto &step : walk) {
        pressKey(window, step.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(calendar()->selected(), step.selected);
        // The ring must be on the selected day's own cell: 22 February is 4 days after the first,
        // so cell 7, which begins the second row.
        QQuickItem *ring = below(cell(3 + first.daysTo(step.selected)), QStringLiteral("cellFocusRing"));
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->isVisible()) << step.selected.toString().toStdString();
    }
    EXPECT_EQ(text("panelEyebrow"), "SUNDAY");
    // The focused item is the grid, so its accessible name has to carry the selected day for a
    // screen reader to say it.
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(focused(window));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->text(QAccessible::Name).startsWith("Sunday 22 February")) << node->text(QAccessible::Name).toStdString();
    shoot("desktop-calendar-focus");

    // Back on the mode switch, Right shows the Gregorian month.
    for (int i = 0; i < 4; ++i)
        pressKey(window, Qt::Key_Backtab, Qt::ShiftModifier);
    // Four steps back from the grid: next month, previous month, today, mode switch.
    EXPECT_EQ(nameOf(focused(window)), "modeSwitch");
    pressKey(window, Qt::Key_Right);
    settle();
    EXPECT_EQ(calendar()->mode(), DesktopCalendarModel::Mode::gregorian);
}

// A day's chip cut to fit its cell (the page of a default window, the text at
// its smallest and largest) shows its whole label while the keyboard is on
// the day, not only under a resting pointer; a screen reader hears every tag.
TEST_F(DesktopCalendarScreenTest, ACutChipShowsWholeWhileTheKeyboardIsOnItsDay)
{
    using namespace keyboard_focus;
    // Counts the chips that were checked, since the loop skips those that fit and could otherwise
    // pass without checking one.
    int cutChips = 0;
    for (const double scale : {ThemeProvider::kMinFontScale, ThemeProvider::kMaxFontScale}) {
        // Set before the page loads, so the cells are laid out at this text size from the start.
        providers.themeProvider()->setFontScale(scale);
        load({820, 700});
        QQuickWindow *window = harness.window();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Four controls come before the grid, so the fifth Tab lands on it.
        for (int i = 0; i < 5; ++i)
            pressKey(window, Qt::Key_Tab);
        ASSERT_EQ(nameOf(focused(window)), "dayGrid");
        // From 1 Ramadan (Wednesday 18 February, the fourth cell) through the month.
        const QDate first(2026, 2, 18);
        // Today is the 13th, so twelve steps left reach the 1st.
        for (int i = 0; i < 12; ++i)
            pressKey(window, Qt::Key_Left);
        // Walks from 1 to 29 Ramadan, 18 February to 18 March, with one step to the right before
        // each day but the first.
        for (int day = 0; day < 29; ++day) {
            if (day > 0)
                pressKey(window, Qt::Key_Right);
            QCoreApplication::processEvents();
            // Stops the test if a key was lost, as the cell index below would then belong to
            // another day than the selected one.
            ASSERT_EQ(calendar()->selected(), first.addDays(day));
            QQuickItem *chip = below(cell(3 + day), QStringLiteral("cellChip"));
            ASSERT_NE(chip, nullptr);
            if (!chip->isVisible() || !chip->property("labelCut").toBool())
                continue;
            ++cutChips;
            QQuickItem *tip = below(chip, QStringLiteral("wholeTextTip"));
            ASSERT_NE(tip, nullptr) << day;
            // The test moves no pointer onto the chip, so it is the keyboard's selection that
            // brings up the tip.
            EXPECT_TRUE(tip->property("shown").toBool()) << "day " << day + 1 << " at text " << scale;
            EXPECT_EQ(tip->property("text").toString(), chip->property("label").toString());
            // The grid holds the focus, so the day's tag has to be part of the name spoken for the
            // grid, whole even where the chip is cut.
            EXPECT_TRUE(spokenName(focused(window)).contains(chip->property("label").toString()))
                << spokenName(focused(window)).toStdString();
        }
        // Comparing for equality works here because scale is an unchanged copy of one of the two
        // constants.
        shoot(scale == ThemeProvider::kMinFontScale ? "desktop-calendar-820-smallest" : "desktop-calendar-820-largest");
    }
    EXPECT_GT(cutChips, 0) << "no chip was cut at this width: widen the check";
}
