#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "../unit/tasbih/tasbih_test_support.h"
#include "box_store/box_store.h"
#include "data/repositories/activity_tracker_repository.h"
#include "data/repositories/prayer_window_repository.h"
#include "data/repositories/tasbih_local_storage.h"
#include "data/repositories/tasbih_repository.h"
#include "fake_time.h"
#include "fake_widget_storage.h"
#include "phone_modals.h"
#include "phone_screen_test.h"
#include "still_frame.h"
#include "qt_printers.h"
#include "task_wait.h"

namespace {

// The counter in the phone's navigator over a store of its own, at 15:00
// (Asr) on a day with cached prayer times, with the activity counters in a
// box store of its own and the widget storage in memory.
class TasbihScreenTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        boxes = std::make_unique<BoxStore>(folder.filePath(QStringLiteral("boxes")));
        boxes->openBox("activity_tracker");
        BoxStore::setShared(boxes.get());
        sl.registerLazySingleton<ActivityTrackerRepository>(
            []() { return std::make_shared<ActivityTrackerRepository>(&sl); });
        sl.registerLazySingleton<WidgetStorage>([this]() { return widgets; });
        cacheTasbihPrayerTimes(preferences, clock.now().date());
        sl.registerLazySingleton<PrayerWindowRepository>(
            [this]() { return std::make_shared<PrayerWindowRepository>(&preferences, clock); });
        sl.registerLazySingleton<TasbihLocalStorage>([]() { return std::make_shared<TasbihLocalStorage>(); });
        sl.registerLazySingleton<TasbihRepository>(
            [this]() { return std::make_shared<TasbihRepository>(sl.get<TasbihLocalStorage>(), clock); });
    }

    void openCounter()
    {
        // What the counter will show: a dhikr, or none when the store has none enabled (or cannot be read).
        bool anyEnabled = false;
        try {
            anyEnabled = !runTask(repository().getEnabledItems()).isEmpty();
        } catch (...) {
        }
        open(QStringLiteral("TasbihScreen"));
        // The items load from the store in a moment.
        if (anyEnabled) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return text("tasbihDhikrName") != "Start Dhikr"; }));
        } else {
            QTest::qWait(150); // proves the counter stays without a dhikr once its load has run
        }
        waitForFrame(harness.window());
    }
    QObject *model() const { return nav().currentPage()->property("model").value<QObject *>(); }
    // On the page, a dialog or a sheet.
    QQuickItem *anywhere(const QString &name) const
    {
        return QuickViewHarness::itemBelow(harness.window()->contentItem(), name);
    }
    // Taps the item and waits until the screen has come to rest (a sheet or
    // dialog in or gone, a mode faded over), or as long as the change takes
    // at most when something on it keeps moving.
    void click(const QString &name, int waitMs = 350)
    {
        QQuickItem *target = anywhere(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        harness.click(target);
        waitForStillFrame(harness.window(), waitMs);
    }
    void waitForBeads() const
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !model()->property("isBeadMoving").toBool(); }));
    }
    void waitForSheet(int open) const
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [open, this] { return nav().openModals() == open && phoneModalsAtRest(harness.window()); }));
    }
    void count(int times)
    {
        for (int i = 0; i < times; ++i)
            harness.click(item(QStringLiteral("tasbihCountingArea")));
    }
    // Brings the selector's row at that position into view and taps it.
    void chooseRow(int index, const QString &id)
    {
        QQuickItem *list = anywhere(QStringLiteral("tasbihSelectorList"));
        ASSERT_NE(list, nullptr);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1 /* Center */));
        waitForRowsPlaced(harness.window());
        click(QStringLiteral("tasbihSelectorRow_") + id);
    }
    // A horizontal drag across the counting area, in steps of step pixels
    // every stepMs milliseconds.
    void drag(int steps, int step, int stepMs)
    {
        QPoint at(120, 500);
        QTest::mousePress(harness.window(), Qt::LeftButton, {}, at);
        for (int i = 0; i < steps; ++i) {
            at.rx() += step;
            QTest::mouseMove(harness.window(), at, stepMs);
        }
        QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, at, stepMs);
        waitForFrame(harness.window());
    }
    QString shownCount() const { return text("tasbihCountText") + text("tasbihTargetText"); }
    TasbihRepository &repository() const { return *sl.get<TasbihRepository>(); }

    void TearDown() override
    {
        PhoneScreenTest::TearDown();
        BoxStore::setShared(nullptr);
    }

    FakeTime clock{QDateTime(QDate(2026, 1, 9), QTime(15, 0))};
    std::unique_ptr<BoxStore> boxes;
    std::shared_ptr<FakeWidgetStorage> widgets = std::make_shared<FakeWidgetStorage>();
};

} // namespace

TEST_F(TasbihScreenTest, CountingToTheTargetSurvivesARestartAndMovesOn)
{
    openCounter();
    EXPECT_EQ(text("tasbihDhikrName"), "SubhanAllah");
    EXPECT_EQ(shownCount(), "00 / 33");

    count(2);
    EXPECT_EQ(text("tasbihCountText"), "02");
    waitForBeads();

    click("tasbihModeSimple");
    EXPECT_TRUE(shown("tasbihSimpleCounter"));
    EXPECT_FALSE(shown("tasbihStylePicker"));
    count(29);
    // A quick swipe counts, a slow drag does not.
    drag(6, 25, 16);
    EXPECT_EQ(text("tasbihCountText"), "32");
    drag(25, 2, 60);
    EXPECT_EQ(text("tasbihCountText"), "32");
    count(1);
    EXPECT_EQ(shownCount(), "33 / 33");
    EXPECT_TRUE(shown("tasbihAdvanceButton"));
    EXPECT_EQ(text("tasbihAdvanceText"), "Next Dhikr →");
    EXPECT_EQ(runTask(repository().getTodayCompletedTasbihIds()), QSet<QString>{"subhanallah_after_salah"});
    EXPECT_TRUE(QTest::qWaitFor([] { return sl.get<ActivityTrackerRepository>()->getTasbihCyclesCount() == 1; }));
    EXPECT_EQ(widgets->values.value("tasbih_count").toLongLong(), 33);
    EXPECT_EQ(widgets->values.value("tasbih_target").toLongLong(), 33);

    openCounter();
    EXPECT_EQ(shownCount(), "33 / 33");
    EXPECT_TRUE(shown("tasbihSimpleCounter"));
    count(1);
    EXPECT_EQ(text("tasbihDhikrName"), "Alhamdulillah");
    EXPECT_EQ(shownCount(), "00 / 33");
    EXPECT_EQ(haptics->played().last(), HapticKind::Medium);
}

// The bead run takes 450 ms; taps come faster than that, and at a pace
// where each lands in the middle of the run before it.
TEST_F(TasbihScreenTest, OnTheBeadStringEveryTapCountsAtAnyPaceAndIsKept)
{
    openCounter();
    const auto tapEvery = [&](int times, int paceMs) {
        for (int i = 0; i < times; ++i) {
            harness.click(item(QStringLiteral("tasbihCountingArea")));
            QTest::qWait(paceMs); // the pace of the taps is what is tested
        }
    };
    tapEvery(33, 100);
    EXPECT_EQ(shownCount(), "33 / 33");
    EXPECT_EQ(haptics->played().count(HapticKind::Light), 33);
    EXPECT_EQ(haptics->played().count(HapticKind::Heavy), 1);
    EXPECT_TRUE(QTest::qWaitFor([] { return sl.get<ActivityTrackerRepository>()->getTasbihCyclesCount() == 1; }));
    EXPECT_EQ(runTask(repository().getTodayCompletedTasbihIds()), QSet<QString>{"subhanallah_after_salah"});
    EXPECT_EQ(widgets->values.value("tasbih_count").toLongLong(), 33);
    openCounter();
    EXPECT_EQ(shownCount(), "33 / 33");

    tapEvery(1, 100);
    EXPECT_EQ(text("tasbihDhikrName"), "Alhamdulillah");
    tapEvery(10, 400);
    EXPECT_EQ(shownCount(), "10 / 33");
    EXPECT_TRUE(QTest::qWaitFor([this] { return !model()->property("isBeadMoving").toBool(); }));
    openCounter();
    EXPECT_EQ(shownCount(), "10 / 33");
    EXPECT_EQ(text("tasbihDhikrName"), "Alhamdulillah");
}

TEST_F(TasbihScreenTest, TheSelectorTheTargetDialogAndTheChipsChangeWhatIsCounted)
{
    runTask(repository().initializeDefaultData());
    runTask(repository().markTasbihCompletedToday("subhanallah_after_salah", true));
    openCounter();

    click("tasbihDhikrCard");
    ASSERT_NE(anywhere("tasbihSelectorSheet"), nullptr);
    EXPECT_EQ(anywhere("tasbihSelectorProgress")->property("text").toString(), "1/13");
    chooseRow(5, "alhamdulillah_daily");
    EXPECT_EQ(nav().openModals(), 0);
    EXPECT_EQ(text("tasbihDhikrName"), "Alhamdulillah");
    EXPECT_EQ(shownCount(), "00 / 100");

    for (const char *typed : {"abc", "250"}) {
        click("tasbihTargetText");
        QQuickItem *field = anywhere("tasbihTargetField");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->property("text").toString(), "100") << typed;
        field->setProperty("text", QString::fromLatin1(typed));
        click("tasbihTargetSet");
        EXPECT_EQ(nav().openModals(), 0);
    }
    EXPECT_EQ(shownCount(), "00 / 250");

    click("tasbihHapticChip");
    EXPECT_EQ(preferences.getBool("tasbih_haptic"), false);
    click("tasbihManageChip", 600);
    EXPECT_EQ(nav().currentRoute(), "TasbihManagementScreen");
    runTask(repository().toggleItemEnabled("subhanallah_after_salah"));
    nav().back();
    settle();
    EXPECT_EQ(nav().currentRoute(), "TasbihScreen");
    EXPECT_EQ(text("tasbihDhikrName"), "Allahu Akbar") << "the stored position, in the shorter list";
}

TEST_F(TasbihScreenTest, AQuickDoubleTapOpensOneSelectorSheet)
{
    runTask(repository().initializeDefaultData());
    openCounter();
    QQuickItem *card = item("tasbihDhikrCard");
    ASSERT_NE(card, nullptr);
    harness.click(card);
    harness.click(card);
    // Both taps are in before the first sheet is: a second one would be
    // on its way in by now.
    waitForSheet(1);
    EXPECT_EQ(nav().openModals(), 1);
    nav().back();
    waitForSheet(0);
    ASSERT_EQ(nav().openModals(), 0);
    // Once the sheet has gone, a tap opens it again.
    harness.click(card);
    waitForSheet(1);
    EXPECT_EQ(nav().openModals(), 1);
}

TEST_F(TasbihScreenTest, AHugeStoredCountAndTargetStayWithinTheScreen)
{
    preferences.setInt("tasbih_count", 98765432101234);
    preferences.setInt("tasbih_target", 123456789012345);
    openCounter();
    QQuickItem *row = item("tasbihCountRow");
    ASSERT_NE(row, nullptr);
    const QRectF drawn = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
    EXPECT_GE(drawn.left(), 0);
    EXPECT_LE(drawn.right(), harness.window()->width());
    shots(QStringLiteral("tasbih-counter-huge-count"));
}

TEST_F(TasbihScreenTest, Screenshots)
{
    openCounter();
    shots(QStringLiteral("tasbih-counter-beads"));
    for (int style = 0; style < 6; ++style) {
        click(QStringLiteral("tasbihStyle_%1").arg(style), 100);
        shots(QStringLiteral("tasbih-counter-style-%1").arg(style));
    }
    click("tasbihStyle_0", 100);
    count(1);
    waitForBeads();
    // The run stopped half way: the bead at the top of the arch.
    QQuickItem *string = item("tasbihBeadString");
    string->setProperty("isAnimating", true);
    string->setProperty("progress", 0.5);
    shots(QStringLiteral("tasbih-counter-bead-top"));

    click("tasbihModeSimple");
    count(11);
    EXPECT_EQ(shownCount(), "12 / 33");
    shots(QStringLiteral("tasbih-counter-simple"));
    count(21);
    shots(QStringLiteral("tasbih-counter-target-reached"));

    runTask(repository().markTasbihCompletedToday("subhanallah_daily", false));
    click("tasbihDhikrCard");
    shots(QStringLiteral("tasbih-counter-selector"));
    chooseRow(12, "allahu_akbar_evening");
    click("tasbihTargetText");
    shots(QStringLiteral("tasbih-counter-target-dialog"));
    anywhere("tasbihTargetField")->setProperty("text", "1");
    click("tasbihTargetSet");
    count(1);
    EXPECT_EQ(text("tasbihAdvanceText"), "Complete Set ✓");
    shots(QStringLiteral("tasbih-counter-complete-set"));

    runTask(repository().saveEnabledItemIds({}));
    preferences.remove("tasbih_target");
    preferences.remove("tasbih_count");
    openCounter();
    EXPECT_EQ(text("tasbihDhikrName"), "Start Dhikr");
    shots(QStringLiteral("tasbih-counter-disabled"));
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(TasbihScreenTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    sweep({
        {"TasbihScreen-beads", [this] { openCounter(); }},
        {"TasbihScreen-simple", [this] {
             click("tasbihModeSimple");
             count(11);
         }},
    });
}
