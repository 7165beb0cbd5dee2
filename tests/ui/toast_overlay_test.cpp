/*
 * Shows messages through the toast and snack bar services and checks what their QML hosts draw.
 * Both services are shared instances that outlive a test, so each test lends them a FakeTime as
 * timer driver and hands back Qt's driver at the end. The tests do not advance that clock: a
 * message goes by a tap, a later message or an explicit removal.
 */
#include <QFont>
#include <QTest>
#include <gtest/gtest.h>

#include "data/services/messages/snack_bar_service.h"
#include "checkout_path.h"
#include "data/services/messages/toast_service.h"
#include "fake_time.h"
#include "quick_view_harness.h"
#include "ui/core/app_fonts.h"

class ToastOverlayTest : public testing::Test {
protected:
    void SetUp() override
    {
        toast.setTimerDriver(&time);
        ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/ToastHost.qml")), {}, {800, 600}))
            << harness.errors().join('\n').toStdString();
    }
    void TearDown() override
    {
        // The toast is removed while its fake driver is still in place, and the driver is swapped
        // before the time member is destroyed.
        toast.remove();
        toast.setTimerDriver(&QtTimerDriver::instance());
    }
    FakeTime time;
    ToastService &toast = ToastService::instance();
    QuickViewHarness harness;
};

TEST_F(ToastOverlayTest, ShowsThePillAtTheTopRightAndATapRemovesIt)
{
    QQuickItem *slot = harness.find("toast");
    ASSERT_TRUE(slot);
    EXPECT_FALSE(slot->isVisible());

    toast.show("Reminder saved", Qt::darkGreen, IconData{0xE5CA, std::nullopt, std::nullopt});
    EXPECT_TRUE(slot->isVisible());
    QQuickItem *pill = harness.find("toastPill");
    ASSERT_TRUE(pill);
    EXPECT_EQ(harness.find("toastMessage")->property("text").toString(), "Reminder saved");
    // Where the pill rests once it has slid in.
    EXPECT_NEAR(slot->y(), 16, 0.5);
    // In a window 800 wide the right edge rests at 784. The position is the resting one from the
    // start, as the slide is a property of its own, waited for below.
    EXPECT_NEAR(slot->x() + slot->width(), 800 - 16, 0.5);

    // Wait for the slide-in to settle before tapping the pill where it rests.
    EXPECT_TRUE(QTest::qWaitFor([slot] { return slot->property("slide").toReal() == 0.0; }));
    harness.click(pill);
    EXPECT_FALSE(toast.isVisible());
    EXPECT_FALSE(slot->isVisible());
}

TEST_F(ToastOverlayTest, ALongMessageWrapsInsideFourHundredPixels)
{
    toast.show("Short", Qt::darkGreen, {});
    const qreal oneLine = harness.find("toastPill")->height();
    toast.show(QString("A reminder that is far too long for a single line of the pill ").repeated(3), Qt::darkGreen, {});
    QQuickItem *pill = harness.find("toastPill");
    EXPECT_LE(pill->width(), 400);
    // One and a half times the single line's height can only be passed by wrapping, whatever the
    // pill's padding adds to both.
    EXPECT_GT(pill->height(), oneLine * 1.5);
}

TEST(SnackBarOverlayTest, ALeadingIconOnlyWhenTheMessageHasOne)
{
    FakeTime time;
    SnackBarService &snacks = SnackBarService::instance();
    snacks.setTimerDriver(&time);
    QuickViewHarness harness;
    ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/SnackBarHost.qml")), {}, {390, 300}))
        << harness.errors().join('\n').toStdString();
    snacks.show("No internet connection", QColor("#1E1E1E"), std::chrono::seconds(4), "wifi_off");
    QQuickItem *icon = harness.find("snackBarIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->property("name").toString(), "wifi_off");

    snacks.show("Saved", Qt::darkGreen, std::chrono::seconds(4));
    EXPECT_FALSE(icon->isVisible()) << "a later message without an icon drops the earlier one's";
    EXPECT_EQ(harness.find("snackBarText")->property("font").value<QFont>().family(), AppFonts::poppins());

    // Cleared and given back before the local clock goes out of scope.
    snacks.clear();
    snacks.setTimerDriver(&QtTimerDriver::instance());
}
