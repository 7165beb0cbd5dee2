/*
 * Checks the Iqamah settings screen by clicking its controls and reading back the texts, switches
 * and stored configuration. The first fixture's load puts one repository both in the service
 * locator and behind the model given to the screen, so each test chooses its storage, including
 * one that fails to save. The second fixture opens the screen in the phone's navigator and sweeps
 * it over text and phone sizes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../unit/prayer_windows/iqamah_test_support.h"
#include "data/repositories/iqamah_repository.h"
#include "data/services/messages/snack_bar_service.h"
#include "phone_screen_test.h"
#include "quick_view_harness.h"
#include "ui/features/iqamah/view_models/iqamah_settings_view_model.h"
#include "utils/service_locator.h"

namespace {

class IqamahSettingsScreenTest : public testing::Test {
protected:
    // Each test calls this first; until then there is neither a model nor a screen.
    void load(std::shared_ptr<IqamahRepository> over)
    {
        // The screen builds its own model from the locator when none is given.
        sl.reset();
        // The locator and the model share one repository, so a save made through the screen can be
        // read back from the object the test holds.
        sl.registerLazySingleton<IqamahRepository>([over]() { return over; });
        model = std::make_unique<IqamahSettingsViewModel>(over);
        ASSERT_TRUE(harness.load(QUrl("qrc:/Miqvera/ui/features/iqamah/views/IqamahSettingsScreen.qml"),
                                 {{"viewModel", QVariant::fromValue<QObject *>(model.get())}}, {800, 1400}))
            << harness.errors().join('\n').toStdString();
    }
    void TearDown() override
    {
        // The snack bar and the locator are shared by the whole process. A message left showing
        // would break the failed-save test, which expects none.
        SnackBarService::instance().remove();
        sl.reset();
    }

    QQuickItem *item(const QString &objectName) const
    {
        // The header's Save leaves the visual tree while it is not offered.
        QQuickItem *found = QuickViewHarness::findInTree(harness.rootItem(), objectName);
        if (!found)
            found = harness.find(objectName);
        EXPECT_TRUE(found) << objectName.toStdString();
        return found;
    }
    // A missing object fails the test through item instead of passing as hidden, so a misspelt
    // name cannot satisfy an EXPECT_FALSE.
    bool shown(const QString &objectName) const
    {
        QQuickItem *found = item(objectName);
        return found && found->isVisible();
    }
    QString text(const QString &objectName) const { return item(objectName)->property("text").toString(); }
    void click(const QString &objectName) const { harness.click(item(objectName)); }

    // Declared before the repository, so the boxes are set up before it is built and outlive it.
    IqamahBoxes boxes;
    std::shared_ptr<IqamahRepository> repository =
        std::make_shared<IqamahRepository>(std::make_shared<IqamahLocalStorage>());
    std::unique_ptr<IqamahSettingsViewModel> model;
    // Declared last and so destroyed first: the screen holds a plain pointer to the model and must
    // go before it.
    QuickViewHarness harness;
};

} // namespace

TEST_F(IqamahSettingsScreenTest, TurningTheCountdownOnShowsTheDefaultsAndTheSaveButtons)
{
    load(repository);
    EXPECT_EQ(text("headerTitle"), "Iqamah Settings");
    EXPECT_TRUE(shown("countdownTile"));
    EXPECT_TRUE(shown("countdownNote"));
    EXPECT_FALSE(shown("countdownDetails"));
    EXPECT_FALSE(shown("floatingSaveButton"));
    EXPECT_FALSE(shown("headerSaveButton"));

    click("countdownTileSwitch");

    EXPECT_TRUE(shown("countdownDetails"));
    EXPECT_TRUE(shown("floatingSaveButton"));
    EXPECT_TRUE(shown("headerSaveButton"));
    // The two extras start differently: notifications off, live activity on.
    EXPECT_FALSE(item("notificationTileSwitch")->property("value").toBool());
    EXPECT_TRUE(item("liveActivityTileSwitch")->property("value").toBool());
    const std::pair<const char *, const char *> minutes[] = {
        {"Fajr", "20 min"}, {"Dhuhr", "10 min"}, {"Asr", "10 min"}, {"Maghrib", "5 min"}, {"Isha", "15 min"}};
    for (const auto &[prayer, shownMinutes] : minutes) {
        EXPECT_TRUE(item(QStringLiteral("prayerSwitch_") + prayer)->property("value").toBool());
        EXPECT_EQ(text(QStringLiteral("minutes_") + prayer), shownMinutes);
    }
}

TEST_F(IqamahSettingsScreenTest, TheStepperStopsAtOneAndResetKeepsTheSwitches)
{
    load(repository);
    click("countdownTileSwitch");

    // Maghrib starts at 5 minutes, so four clicks at most bring it to 1 and the remaining ones
    // must do nothing.
    for (int i = 0; i < 6; ++i)
        click("decrease_Maghrib");
    EXPECT_EQ(text("minutes_Maghrib"), "1 min");
    EXPECT_EQ(item("decrease_Maghrib")->property("active").toBool(), false);

    click("prayerSwitch_Asr");
    // Turning a prayer off also disables its stepper, so the click below leaves Asr at its default
    // of 10 minutes.
    EXPECT_FALSE(item("increase_Asr")->property("active").toBool());
    click("increase_Asr");
    EXPECT_EQ(text("minutes_Asr"), "10 min");

    click("increase_Fajr");
    // Reset brings the minutes back, Fajr to 20 and Maghrib to 5, but leaves Asr switched off. The
    // countdown stays on and unsaved, so Save is still offered.
    click("resetButton");
    EXPECT_EQ(text("minutes_Fajr"), "20 min");
    EXPECT_EQ(text("minutes_Maghrib"), "5 min");
    EXPECT_FALSE(item("prayerSwitch_Asr")->property("value").toBool());
    EXPECT_TRUE(shown("floatingSaveButton"));
}

TEST_F(IqamahSettingsScreenTest, SaveStoresTheSettingsAndConfirms)
{
    load(repository);
    click("countdownTileSwitch");
    click("headerSaveButton");
    // Both buttons leave together once nothing is left to save.
    EXPECT_FALSE(shown("floatingSaveButton"));
    EXPECT_FALSE(shown("headerSaveButton"));
    // Asked of the repository rather than the screen, to show that the choice went beyond the
    // model.
    EXPECT_TRUE(repository->getConfig().enabled());
    EXPECT_EQ(SnackBarService::instance().message(), "Iqamah settings saved");
}

TEST_F(IqamahSettingsScreenTest, AFailedSaveKeepsSaveShown)
{
    load(std::make_shared<IqamahRepository>(std::make_shared<FailingIqamahStorage>()));
    click("countdownTileSwitch");
    click("floatingSaveButton");
    // The change is still unsaved, so the user can try again, and no confirmation may appear.
    EXPECT_TRUE(shown("floatingSaveButton"));
    EXPECT_FALSE(SnackBarService::instance().isVisible());
}

namespace {

// The screen in the phone's navigator, as the settings open it.
class IqamahSettingsPhoneTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        // Captures the fixture, so the repository is looked up only when the screen first asks for
        // the service.
        sl.registerLazySingleton<IqamahRepository>([this]() { return repository; });
    }

    IqamahBoxes boxes;
    std::shared_ptr<IqamahRepository> repository =
        std::make_shared<IqamahRepository>(std::make_shared<IqamahLocalStorage>());
};

} // namespace

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(IqamahSettingsPhoneTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    sweep({{"IqamahSettingsScreen", [this] {
        open("IqamahSettingsScreen");
        harness.click(item("countdownTileSwitch"));
        // Until the tiles it shows have come in.
        waitForStillFrame(harness.window(), 300);
    }}});
}
