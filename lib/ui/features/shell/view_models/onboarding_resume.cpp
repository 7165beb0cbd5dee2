/*
 * Turns the stored onboarding step into the first screen to open. An older installation without a
 * step is first given one, which is saved, so later starts read it directly.
 */
#include "ui/features/shell/view_models/onboarding_resume.h"

#include "data/services/user_profile_service.h"
#include "preferences/preferences.h"
#include "data/stored_place_keys.h"

namespace {

const QString kFirstLaunch = QStringLiteral("is_first_launch");

// The steps an installation that predates them is given.
constexpr int kLegacyWithoutCity = 3;
constexpr int kLegacyWithCity = 6;

} // namespace

PhoneRouteRequest onboardingResumeRoute(UserProfileService &profile, Preferences &preferences)
{
    int step = profile.getOnboardingStep();
    // The read gives an optional, and an empty one does not equal false. A fresh installation with
    // nothing stored therefore stays at step 0 and gets the sign-in screen.
    if (step == 0 && preferences.getChecked<bool>(kFirstLaunch) == false) {
        // With a city, step 6 passes the check below and opens the main screen; without one, step
        // 3 opens the gender selection.
        step = preferences.containsKey(stored_place::kUserCity) ? kLegacyWithCity : kLegacyWithoutCity;
        profile.setOnboardingStep(step);
    }
    if (step > 5)
        return {QStringLiteral("MainScreen"), {}};
    switch (step) {
    case 1:
        return {QStringLiteral("OnboardingIntroScreen"), {}};
    case 2:
        return {QStringLiteral("PermissionScreen"), {}};
    case 3:
        return {QStringLiteral("GenderSelectionScreen"), {}};
    case 4:
    case 5:
        return {QStringLiteral("CitySelectionScreen"), {{QStringLiteral("isFromSettings"), false}}};
    default:
        return {QStringLiteral("LoginScreen"), {}};
    }
}
