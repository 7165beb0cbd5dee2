/*
 * Loads the placeholder page on a view model and checks that its date text follows the model's day
 * without a reload.
 */
#include <gtest/gtest.h>

#include "quick_view_harness.h"
#include "ui/features/desktop/view_models/desktop_placeholder_view_model.h"

TEST(DesktopPlaceholderPage, ShowsTheNameAndTheModelsDate)
{
    DesktopPlaceholderViewModel model;
    model.setToday(QDate(2027, 3, 9));
    QuickViewHarness harness;
    ASSERT_TRUE(harness.load(QUrl("qrc:/Miqvera/ui/features/desktop/views/DesktopPlaceholderPage.qml"),
                             {{"viewModel", QVariant::fromValue<QObject *>(&model)}}))
        << harness.errors().join('\n').toStdString();

    EXPECT_EQ(harness.find("appName")->property("text").toString(), "Miqvera");
    QQuickItem *date = harness.find("dateText");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->property("text").toString(), "Tuesday, 9 March 2027");

    // The same text item is read again: a change of day in the model must reach it at once, with
    // no event loop turn between.
    model.setToday(QDate(2027, 3, 10));
    EXPECT_EQ(date->property("text").toString(), "Wednesday, 10 March 2027");
}
