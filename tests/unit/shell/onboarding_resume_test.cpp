/*
 * Checks which screen onboardingResumeRoute picks from the stored onboarding state, and what the
 * call leaves in the store. Each test walks a table of cases against one fixture: the store is
 * cleared, the case's keys are written, the route is asked for, and onboarding_step is read back.
 * The cases share one database, so a skipped clear would let one case's keys decide the next.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include "data/services/user_profile_service.h"
#include "preferences/preferences.h"
#include "qt_printers.h"
#include "ui/features/shell/view_models/onboarding_resume.h"

namespace {

class OnboardingResumeTest : public testing::Test {
protected:
    // The shared pointer refers to a member of this fixture, so TearDown resets it to null before
    // that member is destroyed.
    void SetUp() override { Preferences::setShared(&preferences); }
    void TearDown() override { Preferences::setShared(nullptr); }

    // Members are built in this order and destroyed in reverse: the folder has to exist before the
    // database path is taken from it, and it outlives the store inside it.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("preferences.sqlite"))};
    UserProfileService profile;
};

} // namespace

TEST_F(OnboardingResumeTest, EachStepResumesAtItsScreen)
{
    const struct {
        std::optional<int> step;
        const char *screen;
    } cases[] = {{std::nullopt, "LoginScreen"}, {0, "LoginScreen"}, {-1, "LoginScreen"},
                 {1, "OnboardingIntroScreen"}, {2, "PermissionScreen"}, {3, "GenderSelectionScreen"},
                 {4, "CitySelectionScreen"}, {5, "CitySelectionScreen"}, {6, "MainScreen"}, {7, "MainScreen"}};
    for (const auto &c : cases) {
        // -100 labels the case without a step, since -1 is itself a case in the table.
        SCOPED_TRACE(c.step.value_or(-100));
        preferences.clear();
        if (c.step)
            preferences.setInt(QStringLiteral("onboarding_step"), *c.step);
        const PhoneRouteRequest route = onboardingResumeRoute(profile, preferences);
        EXPECT_EQ(route.name, c.screen);
        // The city screen resumes as the onboarding's, not the settings' form.
        if (route.name == QLatin1String("CitySelectionScreen")) {
            EXPECT_EQ(route.args, (QVariantMap{{"isFromSettings", false}}));
        }
        // Nothing is written on the way.
        EXPECT_EQ(preferences.getInt(QStringLiteral("onboarding_step")),
                  c.step ? std::optional<qint64>(*c.step) : std::nullopt);
    }
}

TEST_F(OnboardingResumeTest, AnInstallationFromBeforeTheStepsIsGivenOneByItsCity)
{
    const struct {
        std::optional<bool> firstLaunch;
        std::optional<QString> city;
        std::optional<int> stepBefore;
        // The step expected in the store after the call: 3 without a city, 6 with one. A stored 0
        // counts like no step, so London with 0 also becomes 6, while a stored 2 stays 2.
        std::optional<qint64> written;
        const char *screen;
    } cases[] = {
        {false, std::nullopt, std::nullopt, 3, "GenderSelectionScreen"},
        {false, QStringLiteral("London"), std::nullopt, 6, "MainScreen"},
        {false, QStringLiteral("London"), 0, 6, "MainScreen"},
        // Only a first launch stored as over counts; a step already kept stands.
        {true, QStringLiteral("London"), std::nullopt, std::nullopt, "LoginScreen"},
        {false, QStringLiteral("London"), 2, 2, "PermissionScreen"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.city.value_or("-").toStdString() + " " + std::to_string(c.stepBefore.value_or(-100)));
        preferences.clear();
        if (c.firstLaunch)
            preferences.setBool(QStringLiteral("is_first_launch"), *c.firstLaunch);
        if (c.city)
            preferences.setString(QStringLiteral("user_city"), *c.city);
        if (c.stepBefore)
            preferences.setInt(QStringLiteral("onboarding_step"), *c.stepBefore);
        EXPECT_EQ(onboardingResumeRoute(profile, preferences).name, c.screen);
        EXPECT_EQ(preferences.getInt(QStringLiteral("onboarding_step")), c.written);
    }
}
