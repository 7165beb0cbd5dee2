/*
 * Drives the widgets group model over a real floating widget service whose host side is a fake
 * that records calls and can refuse them. A change goes from the model through the service to the
 * host, and what comes back shows in the rows, the stored preferences and the page's status line.
 * Actions run detached, so settle(page) has to come between an action and the checks on it. A
 * refused call must leave the rows and the store as they were and put a sentence on the page.
 */
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <exception>

#include "../desktop_services/floating_widget_rig.h"
#include "settle_page.h"
#include "task_wait.h"
#include "ui/features/desktop/view_models/preferences_model.h"
#include "ui/features/desktop/services/windows_floating_widget_service.h"
#include "ui/features/desktop/view_models/preferences_widgets_group_model.h"

namespace {

// The rig is a base class, so its service, host and preferences are built before the members below
// and the model can take the service's address in its initializer.
class PreferencesWidgetsGroupTest : public testing::Test, protected FloatingWidgetRig {
protected:
    PreferencesModel page{PreferencesModel::Services{}};
    PreferencesWidgetsGroupModel model{&service};

    void SetUp() override { model.setPage(&page); }

    // The indexes follow the order fixed by the first test: 0 next prayer, 1 pill, 2 ring, 3 Hijri
    // date, 4 wallpaper text.
    PreferencesWidgetRow row(int index) const { return model.rows().at(index); }
    std::vector<FakeHost::Call> widgetCallsAfterRestore() const
    {
        // The 20 is 1 call for the look, 4 × 4 for the four widgets and 3 for the wall text. A
        // change to what the restore sends must change this number too. With fewer calls recorded
        // the loop does not run and the result is empty.
        std::vector<FakeHost::Call> calls;
        // The restore's 20 calls (the look and four per widget, three for the
        // wall text) come first.
        for (std::size_t i = 20; i < host.calls.size(); ++i)
            calls.push_back(host.calls[i]);
        return calls;
    }
};

TEST_F(PreferencesWidgetsGroupTest, RowsInOrderWithOptionsOnlyWhileShown)
{
    QStringList labels;
    for (const PreferencesWidgetRow &r : model.rows())
        labels << r.label;
    EXPECT_EQ(labels, QStringList({"Next prayer", "Next prayer pill", "Sun ring", "Hijri date", "Wallpaper text"}));
    EXPECT_EQ(row(3).description, QString::fromUtf8("Today\u2019s Hijri date, the moon and the next Islamic date"));
    EXPECT_FALSE(row(4).supportsStyle);
    EXPECT_FALSE(model.anyVisible());

    model.setVisible("pill", true);
    settle(page);
    EXPECT_TRUE(row(1).visible);
    EXPECT_TRUE(model.anyVisible());
    // Hiding the one shown widget must clear anyVisible() again, and neither change leaves a
    // message, since success is silent.
    model.setVisible("pill", false);
    settle(page);
    EXPECT_FALSE(model.anyVisible());
    EXPECT_EQ(page.statusMessage(), QString());
}

TEST_F(PreferencesWidgetsGroupTest, ChipsSendTheOppositeOfWhatTheyShow)
{
    // Each toggle is settled before the next one, because a toggle sends the opposite of the
    // current state. Always-on-top starts off, so the first call sends true and the third, seeing
    // it on, sends false.
    model.toggleOnTop("ring");
    settle(page);
    model.toggleLocked("ring");
    settle(page);
    model.toggleOnTop("ring");
    settle(page);
    EXPECT_FALSE(row(2).alwaysOnTop);
    EXPECT_TRUE(row(2).locked);
    const std::vector<FakeHost::Call> expected{
        {HostChannels::kWidgetChannel, "setAlwaysOnTop", engine::EncodableMap{{"id", "ring"}, {"enabled", true}}},
        {HostChannels::kWidgetChannel, "setLocked", engine::EncodableMap{{"id", "ring"}, {"enabled", true}}},
        {HostChannels::kWidgetChannel, "setAlwaysOnTop", engine::EncodableMap{{"id", "ring"}, {"enabled", false}}},
    };
    EXPECT_EQ(widgetCallsAfterRestore(), expected);
}

TEST_F(PreferencesWidgetsGroupTest, RefusedCallsShowTheirTextAndKeepTheOldState)
{
    // The restore is finished before the errors are set, so the refusals meet the changes made
    // below and not the restore's own calls.
    runTask(service.initialize());
    host.errors["setVisible"] = "bad_args";
    host.errors["setStyle"] = "bad_args";
    model.setVisible("next_prayer", true);
    settle(page);
    EXPECT_EQ(page.statusMessage(), "Could not show the widget.");
    EXPECT_TRUE(page.statusIsError());
    EXPECT_FALSE(page.busy());
    model.setStyle("hijri", "glass");
    settle(page);
    EXPECT_EQ(page.statusMessage(), "Could not change the widget style.");
    EXPECT_FALSE(row(0).visible);
    EXPECT_EQ(row(3).style, "sky");
    // The key must still be absent, not false: a refused change is not written at all, so the next
    // start does not restore a state the host never took.
    EXPECT_FALSE(preferences.getBool("windows_floating_widget_visible").has_value());

    // With the channel gone the call fails in another way than by an error answer, and the page
    // still gets a sentence that fits the action.
    host.removeWidgetChannel();
    model.resetPositions();
    settle(page);
    EXPECT_EQ(page.statusMessage(), "Could not reset the widgets.");
}

TEST_F(PreferencesWidgetsGroupTest, SizeShowsOnlyTheThreeScales)
{
    // A stored scale that is not on offer shows as an empty QVariant, so no size is marked as
    // selected: 110 and 0 do, while 125 shows as 125.
    const std::pair<qint64, QVariant> cases[] = {
        {100, 100}, {125, 125}, {150, 150}, {110, QVariant()}, {0, QVariant()},
    };
    for (const auto &[stored, shown] : cases) {
        // A new service is made for each case on the same store. The scale has to be written
        // before initialize(), which is when it is read back.
        WindowsFloatingWidgetService restored{&channels, &preferences};
        PreferencesWidgetsGroupModel group{&restored};
        preferences.setInt("windows_widget_scale", stored);
        runTask(restored.initialize());
        EXPECT_EQ(group.selectedSizeValue(), shown) << stored;
    }
    // The last case left 0 in the store, so the 125 read below can only come from this call.
    model.setSize(125);
    settle(page);
    EXPECT_EQ(model.selectedSizeValue(), 125);
    EXPECT_EQ(preferences.getInt("windows_widget_scale"), 125);
    // Only the three sizes are offered; anything else from the view is dropped.
    model.setSize(110);
    settle(page);
    EXPECT_EQ(model.selectedSizeValue(), 125);
}

TEST_F(PreferencesWidgetsGroupTest, WallTextOffersTextColoursAndTakesNoStyle)
{
    QStringList colours;
    for (const QVariant &option : model.wallTextOptions())
        colours << option.toMap().value("label").toString();
    EXPECT_EQ(colours, QStringList({"Light text", "Dark text"}));

    // The colour has a stored switch of its own instead of a style, which is why the style call
    // further down has nothing to change.
    model.setWallTextDark(true);
    settle(page);
    EXPECT_TRUE(model.wallTextDark());
    EXPECT_EQ(preferences.getBool("windows_wall_text_dark"), true);
    model.setStyle("wall_text", "solid");
    settle(page);
    // The whole record is searched, restore included, so no setStyle may have been sent at any
    // point in this test.
    for (const FakeHost::Call &call : host.calls)
        EXPECT_NE(call.method, "setStyle") << "wall text";
}

} // namespace
