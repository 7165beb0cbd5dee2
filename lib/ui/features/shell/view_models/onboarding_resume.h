#pragma once

#include <QString>
#include <QVariantMap>

class Preferences;
class UserProfileService;

// A phone screen to open, by its registered name, with its arguments.
struct PhoneRouteRequest {
    QString name;
    QVariantMap args;

    bool operator==(const PhoneRouteRequest &) const = default;
};

// Where a start of the phone edition resumes, by the onboarding step: past
// the onboarding the main screen, an unfinished one at its step, else the
// sign-in screen. An installation from before the step was kept (its
// "is_first_launch" stored as false, no step) is first given step 3, or 6
// when it already has a city, and that is written.
PhoneRouteRequest onboardingResumeRoute(UserProfileService &profile, Preferences &preferences);
