/*
 * Checks that a QML item copies its source value once a frame is shown rather than at each
 * assignment, by setting the source several times between two frames and counting the changes
 * taken.
 */
#include <gtest/gtest.h>

#include "checkout_path.h"
#include "next_frame.h"
#include "quick_view_harness.h"

TEST(FrameValueTest, TakesOnlyTheValuesAFrameShows)
{
    QuickViewHarness harness;
    ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/FrameValueHost.qml")), {}, {100, 100}))
        << harness.errors().join('\n').toStdString();
    QQuickItem *root = harness.rootItem();
    QQuickItem *value = harness.find("frameValue");
    ASSERT_TRUE(value);
    ASSERT_TRUE(waitForNextFrame(harness.window()));
    EXPECT_TRUE(value->property("ready").toBool());
    EXPECT_EQ(value->property("value").toDouble(), 1);

    // A page being laid out passes through values no frame shows.
    for (const double passing : {2.0, 3.0, 4.0})
        root->setProperty("source", passing);
    EXPECT_EQ(value->property("value").toDouble(), 1);
    ASSERT_TRUE(waitForNextFrame(harness.window()));
    EXPECT_EQ(value->property("value").toDouble(), 4);
    // One change for the first value, 1, and one for 4; the 2 and 3 in between were not counted.
    EXPECT_EQ(root->property("changes").toInt(), 2);

    // Back to the value already shown: nothing to take.
    root->setProperty("source", 5.0);
    // Both assignments happen before a frame, so 5 is gone when the value is next taken.
    root->setProperty("source", 4.0);
    ASSERT_TRUE(waitForNextFrame(harness.window()));
    EXPECT_EQ(root->property("changes").toInt(), 2);
}
