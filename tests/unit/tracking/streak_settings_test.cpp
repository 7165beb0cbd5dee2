/*
 * Drives StreakSettingsModel against real preferences and checks which sections it shows and what
 * its controls set off. The model reaches the outside through callbacks for pushed routes,
 * refreshes and toasts; here they append to lists that the tests compare in order. Its work
 * finishes on the event loop, so a test must settle after an action before it looks at the
 * outcome.
 */
#include "tracking_fixture.h"

#include "data/repositories/notification_settings_repository.h"
#include "data/services/navigation_service.h"
#include "ui/features/tracking/view_models/streak_settings_model.h"

namespace {

// The icon is dropped on recording, so two toasts are equal when their text and colour match.
struct Toast {
    QString message;
    QColor color;
    friend bool operator==(const Toast &, const Toast &) = default;
};

// GoogleTest finds this by its name and argument type, and uses it to show toasts in a failed
// comparison.
void PrintTo(const Toast &t, std::ostream *os) { *os << t.message.toStdString() << " " << t.color.name().toStdString(); }

// Handling one event can queue the next, so a single pass may stop halfway through a load or save.
// The number of passes is fixed, so work that never ends cannot hang the test.
void settleSettings()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class StreakSettingsTest : public TrackingTest {
protected:
    void SetUp() override
    {
        // Must come first: it creates the preferences and fills the locator that the lines below
        // use.
        TrackingTest::SetUp();
        Preferences *prefs = preferences.get();
        locator.registerLazySingleton<NotificationSettingsRepository>(
            [prefs]() { return std::make_shared<NotificationSettingsRepository>(prefs); });
        // The listeners belong to the class and not to this object, so those of an earlier test
        // must go before a new one is added.
        NavigationService::resetForTests();
        NavigationService::addListener([this](const std::optional<QString> &route) { navigations.append(*route); });
    }
    void TearDown() override
    {
        // The listener captures this test object and must be gone before the object is destroyed.
        NavigationService::resetForTests();
        TrackingTest::TearDown();
    }
    // Returns a model whose first load has settled, so the preferences must be set before the
    // call. The callbacks capture this test, which therefore has to outlive the model.
    std::unique_ptr<StreakSettingsModel> openSettings()
    {
        SettingsServices services;
        services.push = [this](QString route, QVariantMap) -> QCoro::Task<SettingsServices::Answer> {
            pushed.append(route);
            // Answers at once without a value, so the model does not wait for a screen that the
            // test does not show.
            co_return std::nullopt;
        };
        services.triggerRefresh = [this](const QString &name) { refreshes.append(name); };
        services.toast = [this](const QString &message, const QColor &color, const IconData &) {
            toasts.append({message, color});
        };
        auto model = std::make_unique<StreakSettingsModel>(&locator, services);
        settleSettings();
        return model;
    }
    QStringList toastTexts() const
    {
        QStringList texts;
        for (const Toast &t : toasts)
            texts.append(t.message);
        return texts;
    }

    QStringList pushed, refreshes, navigations;
    QList<Toast> toasts;
};

TEST_F(StreakSettingsTest, SectionsFollowTheStoredValues)
{
    // An empty optional leaves its key out of the store, which tests the default and not a stored
    // value. The last four fields are the sections expected to show.
    struct Case {
        const char *name;
        std::optional<const char *> gender;
        bool cycle;
        std::optional<bool> streak;
        bool strictness, warnings, cycleSection, manage;
    };
    // Streak tracking is on when nothing is stored. The gender must match exactly, so "Female"
    // shows no cycle section, and managing cycles needs both the gender and cycle tracking.
    const Case cases[] = {
        {"a fresh store", std::nullopt, false, std::nullopt, true, false, false, false},
        {"streak tracking off", std::nullopt, false, false, false, true, false, false},
        {"capitalised gender", "Female", true, true, true, false, false, false},
        {"no gender, cycle on", std::nullopt, true, true, true, false, false, false},
        {"a woman, cycle off", "female", false, true, true, false, true, false},
        {"a woman, cycle on", "female", true, true, true, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        preferences->clear();
        if (c.gender)
            preferences->setString("user_gender", *c.gender);
        preferences->setBool("cycle_tracking_enabled", c.cycle);
        if (c.streak)
            preferences->setBool("streak_tracking_enabled", *c.streak);
        auto model = openSettings();
        EXPECT_EQ(model->streakTracking(), c.strictness);
        EXPECT_EQ(model->showsWarnings(), c.warnings);
        EXPECT_EQ(model->isFemale(), c.cycleSection);
        EXPECT_EQ(model->showsManageCycles(), c.manage);
    }

    // Nothing stored: the store's flexible, whatever the strict option's subtitle says.
    preferences->clear();
    auto model = openSettings();
    EXPECT_EQ(model->strictness(), "flexible");
    EXPECT_TRUE(model->infoText().startsWith("You'll see warnings"));
    model->openCycleManagement();
    settleSettings();
    EXPECT_EQ(pushed, QStringList{"CycleManagementScreen"});
}

TEST_F(StreakSettingsTest, EachControlWritesItsSettingAndReloads)
{
    preferences->setString("user_gender", "female");
    auto model = openSettings();

    model->updatePrayerStrictness("strict");
    settleSettings();
    // Choosing the value already in force is not skipped: it toasts and refreshes again, hence the
    // two entries expected of each below.
    model->updatePrayerStrictness("strict");
    settleSettings();
    EXPECT_EQ(model->strictness(), "strict");
    EXPECT_EQ(preferences->getString("prayer_time_strictness"), "strict");
    EXPECT_EQ(toastTexts(), QStringList(2, "Strict mode - prayers only within time windows"));
    EXPECT_EQ(refreshes, QStringList(2, "home"));
    toasts.clear();
    refreshes.clear();

    model->toggleWarning("qadha10", false);
    settleSettings();
    EXPECT_FALSE(model->qadha10());
    EXPECT_EQ(preferences->getBool(NotificationSettingsRepository::kQadha10mKey), false);
    // A changed warning replans the notifications once, with force, but shows no toast.
    EXPECT_EQ(followUps->plans, QList<bool>{true});
    EXPECT_TRUE(toasts.isEmpty());

    model->toggleStreakTracking(false);
    settleSettings();
    EXPECT_TRUE(model->showsWarnings());
    model->toggleStreakTracking(true);
    settleSettings();
    EXPECT_EQ(toastTexts(), (QStringList{"Streak tracking disabled", "Streak tracking enabled"}));
    EXPECT_EQ(refreshes, QStringList(2, "home"));
    // The plans are not cleared between steps: one comes from the warning and one from each of the
    // two streak toggles.
    EXPECT_EQ(followUps->plans, (QList<bool>{true, true, true}));
    // This list is not cleared either, so two entries also show that the strictness and warning
    // steps navigated nowhere.
    EXPECT_EQ(navigations, QStringList(2, "home"));
    toasts.clear();

    model->toggleCycleTracking(true);
    settleSettings();
    model->toggleCycleTracking(false);
    settleSettings();
    // Switching the cycle tracking off is silent, so the two toggles leave a single toast.
    EXPECT_EQ(toasts, (QList<Toast>{{"Cycle tracking enabled. Streak freezes during cycle.", QColor(0xFF2E7D32)}}));
    EXPECT_FALSE(model->cycleTracking());
}
