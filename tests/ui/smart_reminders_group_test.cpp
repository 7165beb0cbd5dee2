/*
 * Shows the smart reminders group in a probe page over a real view model, with the calendar link
 * and the preferences supplied by the rig. A test first sets the link's state and the stored
 * preferences, then makeModel() builds and loads the model, and show() puts it on screen. After
 * that, clicks go from the page to the model and the link, and the status text shows what came
 * back. Both the model and the page must be made in that order, since loading reads the state that
 * was set before.
 */
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "checkout_path.h"
#include "desktop_view_assets.h"
#include "providers/desktop_theme_provider.h"
#include "quick_view_harness.h"
#include "smart_reminder_rig.h"
#include "task_wait.h"
#include "ui/core/root_providers.h"
#include "ui/features/desktop/view_models/smart_reminders_desktop_view_model.h"

namespace {

// Contains the word "example", which the test of the masked field looks for in the displayed text.
const QString kLink = QStringLiteral("https://calendar.example.org/private-0f3a9c/basic.ics");

class SmartRemindersGroupTest : public testing::Test, protected SmartReminderRig {
protected:
    void SetUp() override
    {
        // A process-wide pointer to a member of this fixture, so TearDown() sets it back to null.
        RootProviders::setCurrent(&providers);
        useDesktopAssets(*harness.window()->engine());
    }
    void TearDown() override { RootProviders::setCurrent(nullptr); }

    // With `available` false the repository and the link are left unset, which is how the model
    // learns that there is nothing to show. The load is run to its end before the model is
    // returned, so a caller sees its settled state.
    std::unique_ptr<SmartRemindersDesktopViewModel> makeModel(bool available = true)
    {
        SmartRemindersDesktopViewModel::Dependencies deps;
        if (available) {
            deps.repository = repository;
            deps.link = link;
        }
        // The refresh and the test reminder do nothing and finish at once; the tests only need
        // them to be callable.
        deps.refresh = []() -> QCoro::Task<> { co_return; };
        deps.test = []() -> QCoro::Task<> { co_return; };
        auto model = std::make_unique<SmartRemindersDesktopViewModel>(std::move(deps));
        runTask(model->load());
        return model;
    }

    // A failed ASSERT returns from this helper only, so callers check HasFatalFailure() before
    // they touch any item. The page gets a bare pointer: the caller keeps the model alive.
    void show(SmartRemindersDesktopViewModel *model)
    {
        ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/SmartRemindersProbe.qml")),
                                 {{QStringLiteral("model"), QVariant::fromValue(model)}}, {640, 600}))
            << harness.errors().join('\n').toStdString();
    }
    QStringList shots(const QString &name)
    {
        return harness.saveThemeShots(name, [this](bool dark) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        });
    }
    QQuickItem *item(const char *name) const { return harness.find(QString::fromLatin1(name)); }

    RootProviders providers;
    QuickViewHarness harness;
};

TEST_F(SmartRemindersGroupTest, TheLinkFormHidesTheLinkUntilAskedAndConnects)
{
    auto model = makeModel();
    show(model.get());
    if (HasFatalFailure())
        return;
    QQuickItem *linkRow = item("linkRow");
    ASSERT_NE(linkRow, nullptr);
    EXPECT_FALSE(linkRow->isVisible());

    harness.click(item("smartSwitch"));
    QTRY_VERIFY(linkRow->isVisible());
    QQuickItem *field = item("linkField");
    ASSERT_NE(field, nullptr);
    field->setProperty("text", kLink);
    // `text` holds the whole link while `displayText` is what the eye sees, so the mask is checked
    // on the latter.
    EXPECT_FALSE(field->property("displayText").toString().contains(QStringLiteral("example")));
    const QStringList masked = shots(QStringLiteral("smart-reminders-form"));
    // One shot for dark and one for light.
    EXPECT_EQ(masked.size(), 2);

    harness.click(item("revealButton"));
    EXPECT_EQ(field->property("displayText").toString(), kLink);

    harness.click(item("connectButton"));
    // Connecting runs on after the click, so the model is polled.
    QTRY_VERIFY(model->connected());
    // Exactly one entry: the link was handed over once and unchanged.
    EXPECT_EQ(link->links, QStringList{kLink});
    // The field is emptied once the link is kept.
    EXPECT_EQ(field->property("text").toString(), QString());
}

TEST_F(SmartRemindersGroupTest, ConnectedGroupShowsItsControlsInBothBrightnesses)
{
    // A kept link together with the enabled setting makes the group start out connected, without
    // going through the form.
    link->stored = true;
    preferences.setBool(SmartReminderRepository::kEnabledKey, true);
    auto model = makeModel();
    // Run before the page is shown, so the status already speaks of a check made just now.
    runTask(model->checkNow());
    runTask(model->sendTest());
    show(model.get());
    if (HasFatalFailure())
        return;
    ASSERT_NE(item("checkButton"), nullptr);
    EXPECT_TRUE(item("checkButton")->isVisible());
    EXPECT_TRUE(item("delaySegmented")->isVisible());
    EXPECT_EQ(item("connectedStatus")->property("text").toString(),
              "Checked just now. No timed events found for today.");
    EXPECT_EQ(shots(QStringLiteral("smart-reminders-connected")).size(), 2);
}

TEST_F(SmartRemindersGroupTest, ACalendarTooComplexToReadWholeIsToldUnderTheLink)
{
    link->stored = true;
    // Set before the model loads and with no check asked for, so the message must come from
    // loading alone.
    link->tooComplex = true;
    preferences.setBool(SmartReminderRepository::kEnabledKey, true);
    auto model = makeModel();
    show(model.get());
    if (HasFatalFailure())
        return;
    ASSERT_NE(item("connectedStatus"), nullptr);
    EXPECT_TRUE(item("connectedStatus")->isVisible());
    EXPECT_EQ(item("connectedStatus")->property("text").toString(),
              "Your calendar is too complex to read whole, so smart reminders keep to the last copy that could be "
              "read in full.");
    EXPECT_EQ(shots(QStringLiteral("smart-reminders-too-complex")).size(), 2);
}

// The alert plan reads the calendar while the group is shown: what it finds
// shows under the link without the group being opened anew.
TEST_F(SmartRemindersGroupTest, WhatALaterReadFindsShowsUnderTheLinkAtOnce)
{
    link->stored = true;
    preferences.setBool(SmartReminderRepository::kEnabledKey, true);
    auto model = makeModel();
    runTask(model->checkNow());
    show(model.get());
    if (HasFatalFailure())
        return;
    // The same item is read through all three states, which shows that its text changes in place.
    QQuickItem *status = item("connectedStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->property("text").toString(), "Checked just now. No timed events found for today.");

    // Reports a calendar that is too complex, as a read made elsewhere would while the group is
    // open.
    link->readFound(true);
    QTRY_COMPARE(status->property("text").toString(),
                 QStringLiteral("Your calendar is too complex to read whole, so smart reminders keep to the last copy "
                                "that could be read in full."));
    EXPECT_EQ(shots(QStringLiteral("smart-reminders-turned-too-complex")).size(), 2);

    link->readFound(false);
    // The text does not go back to the earlier "Checked just now": the recovery has words of its
    // own.
    QTRY_COMPARE(status->property("text").toString(), QStringLiteral("Your calendar can be read in full again."));
    EXPECT_EQ(shots(QStringLiteral("smart-reminders-whole-again")).size(), 2);
}

TEST_F(SmartRemindersGroupTest, WithoutSettingsOrACalendarTheGroupIsEmpty)
{
    auto model = makeModel(false);
    show(model.get());
    if (HasFatalFailure())
        return;
    // Height 0 and not just hidden, so the group takes no room in the page around it.
    EXPECT_EQ(item("smartRemindersGroup")->height(), 0);
}

} // namespace
