/*
 * Checks what sharing a text does when the share sheet takes it and when it throws. The fixture
 * puts a recording sheet in the platform's place and loads a small page whose button serves as the
 * caller. ImageShareService is then called directly, and the outcome is read from the sheet, the
 * captured debug prints and the snack bar.
 */
#include <QQuickItem>
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/services/messages/snack_bar_service.h"
#include "checkout_path.h"
#include "data/services/sharing/image_share_service.h"
#include "data/services/sharing/share_sheet.h"
#include "debug_print_capture.h"
#include "quick_view_harness.h"

namespace {

struct RecordingSheet : ShareSheet {
    QString shared;
    std::optional<QRectF> origin;
    bool fail = false;
    void shareText(const QString &text, const std::optional<QRectF> &from) override
    {
        // Throws before anything is recorded, so a failed share leaves `shared` and `origin` as
        // they were.
        if (fail)
            throw std::runtime_error("share sheet unavailable");
        shared = text;
        origin = from;
    }
};

class ShareTest : public testing::Test {
protected:
    void SetUp() override
    {
        ShareSheet::setPlatformForTests(&sheet);
        ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/ClickProbe.qml")),
                                 {{"model", QVariant::fromValue<QObject *>(&dummy)}}));
    }
    void TearDown() override
    {
        // The platform pointer is process-wide and points at a member of this fixture.
        ShareSheet::setPlatformForTests(nullptr);
        SnackBarService::instance().remove();
    }
    RecordingSheet sheet;
    QObject dummy;
    QuickViewHarness harness;
    DebugPrintCapture printed;
};

} // namespace

TEST_F(ShareTest, HandsTheTextOverAnchoredAtTheCaller)
{
    QQuickItem *button = harness.find("button");
    ImageShareService::shareAsText(button, "Ayat al-Kursi");
    EXPECT_EQ(sheet.shared, "Ayat al-Kursi");
    ASSERT_TRUE(sheet.origin.has_value());
    // The anchor has the button's own size, 120 by 40.
    EXPECT_EQ(sheet.origin->size(), QSizeF(120, 40));
    EXPECT_TRUE(printed.lines().isEmpty());
}

TEST_F(ShareTest, AFailureIsPrintedAndToldOnlyWhileTheScreenIsShown)
{
    sheet.fail = true;
    ImageShareService::shareAsText(harness.find("button"), "text");
    EXPECT_EQ(printed.lines(), QStringList{"Error sharing text: share sheet unavailable"});
    EXPECT_TRUE(SnackBarService::instance().isVisible());
    EXPECT_EQ(SnackBarService::instance().message(), "Failed to share. Try again later.");

    // Cleared so that a message seen at the end could only come from the two calls below.
    SnackBarService::instance().remove();
    auto *gone = new QQuickItem(); // never shown in a window
    ImageShareService::shareAsText(gone, "text");
    delete gone;
    ImageShareService::shareAsText(nullptr, "text");
    // One print from the first failure and one each for the windowless and the null caller: both
    // are logged, neither is told on screen.
    EXPECT_EQ(printed.lines().size(), 3);
    EXPECT_FALSE(SnackBarService::instance().isVisible());
}
