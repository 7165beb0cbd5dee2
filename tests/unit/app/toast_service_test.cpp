/*
 * Checks how long toasts and snack bars stay visible, on a fake clock that moves only when a test
 * advances it. Both services are singletons, so a test lends them its FakeTime and must hand back
 * the real timer driver before that object is destroyed.
 */
#include <gtest/gtest.h>

#include "data/services/messages/snack_bar_service.h"
#include "data/services/messages/toast_service.h"
#include "fake_time.h"

using namespace std::chrono_literals;

class ToastServiceTest : public testing::Test {
protected:
    void SetUp() override { toast.setTimerDriver(&time); }
    void TearDown() override
    {
        // The toast goes first, so that its timer is cancelled on the fake driver that armed it
        // and no message leaks into the next test.
        toast.remove();
        toast.setTimerDriver(&QtTimerDriver::instance());
    }
    FakeTime time;
    ToastService &toast = ToastService::instance();
    const IconData check{0xE5CA, QStringLiteral("MaterialIcons"), std::nullopt};
};

TEST_F(ToastServiceTest, ASecondToastReplacesTheFirstAndLastsThreeSecondsFromItsOwnShow)
{
    toast.show("Saved", Qt::darkGreen, check);
    time.advance(2000ms);
    // Shown at 2000 ms, this toast has to last until 5000 ms. The steps below reach 3500, 4999 and
    // then exactly 5000.
    toast.show("Updated", Qt::blue, check);
    EXPECT_EQ(toast.message(), "Updated");

    time.advance(1500ms); // the first toast's three seconds have passed
    EXPECT_TRUE(toast.isVisible());
    time.advance(1499ms);
    EXPECT_TRUE(toast.isVisible());
    time.advance(1ms);
    EXPECT_FALSE(toast.isVisible());
}

TEST_F(ToastServiceTest, ATapRemovesItAndTheOldTimerDoesNothingLater)
{
    toast.show("Saved", Qt::darkGreen, check);
    time.advance(1000ms);
    toast.remove();
    EXPECT_FALSE(toast.isVisible());
    EXPECT_EQ(time.pendingTimers(), 0);

    toast.show("Again", Qt::darkGreen, check);
    // The clock is now at 3500 ms: the removed toast would have ended at 3000, the new one ends at
    // 4000.
    time.advance(2500ms); // past where the removed toast's timer would have fired
    EXPECT_TRUE(toast.isVisible());
}

TEST_F(ToastServiceTest, ShowsTheIconGlyphOfItsFont)
{
    toast.show("Saved", Qt::darkGreen, check);
    EXPECT_EQ(toast.iconText(), QString(QChar(0xE5CA)));
    EXPECT_EQ(toast.iconFontFamily(), "MaterialIcons");
}

TEST(SnackBarQueueTest, NoticesRaisedTogetherShowOneAfterTheOther)
{
    FakeTime time;
    SnackBarService &bar = SnackBarService::instance();
    bar.setTimerDriver(&time);
    bar.showQueued("Cycle period saved", Qt::blue, 3000ms);
    bar.showQueued("Cycle deleted", Qt::red, 3000ms);
    EXPECT_EQ(bar.message(), "Cycle period saved");
    // The first notice's time is up at this instant, and the queued one takes its place without a
    // gap.
    time.advance(3000ms);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.message(), "Cycle deleted");
    bar.remove(); // a tap ends it early and nothing waits behind it
    EXPECT_FALSE(bar.isVisible());
    time.advance(5000ms);
    EXPECT_FALSE(bar.isVisible());
    bar.clear();
    bar.setTimerDriver(&QtTimerDriver::instance());
}
