/*
 * Gives onboarding tests a services bundle whose effects can be read back: pages, dialogs and
 * snack bars land in vectors, and timers and clock are one FakeTime. A test builds a model from
 * services(), acts on it, advances the time, calls settle() and then checks the vectors and the
 * profile. FailingProfile can make its overridden writes throw, so error paths run through the
 * same models. SetUp makes the fixture's store the shared one, and TearDown withdraws it before
 * the members are destroyed.
 */
#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/services/user_profile_service.h"
#include "debug_print_capture.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "ui/features/onboarding/view_models/onboarding_services.h"

// A profile whose writes fail when the test says so.
class FailingProfile : public UserProfileService {
public:
    bool failWrites = false;
    int stepWrites = 0;

    void setOnboardingStep(int step) override
    {
        // The check comes first, so a refused write neither counts in stepWrites nor changes the
        // stored step.
        fail();
        ++stepWrites;
        UserProfileService::setOnboardingStep(step);
    }
    void setGender(const QString &gender) override
    {
        fail();
        UserProfileService::setGender(gender);
    }
    void setCycleTrackingEnabled(bool enabled) override
    {
        fail();
        UserProfileService::setCycleTrackingEnabled(enabled);
    }

private:
    void fail() const
    {
        if (failWrites)
            throw PreferencesError("disk full");
    }
};

// An onboarding screen's services over a store of its own, fake time and
// recorders of the pages opened, the dialogs shown and the snack bars.
class OnboardingTest : public testing::Test {
protected:
    struct Went {
        QString route;
        QVariantMap args;
        PageTransitions::Route transition;
        OnboardingServices::Placement placement;
    };
    struct Dialog {
        QString route;
        PhoneModalOptions options;
    };
    struct Snack {
        QString message;
        QColor color;
    };

    void SetUp() override { Preferences::setShared(&preferences); }
    void TearDown() override { Preferences::setShared(nullptr); }

    // The bundle holds raw pointers into the fixture and lambdas that capture it, so a model built
    // from it must not outlive the test.
    OnboardingServices services()
    {
        OnboardingServices s;
        s.profile = profile;
        s.preferences = &preferences;
        s.timers = &time;
        s.clock = &time;
        s.go = [this](QString route, QVariantMap args, PageTransitions::Route transition,
                      OnboardingServices::Placement placement) {
            went.push_back({route, args, transition, placement});
        };
        s.showDialog = [this](QString route, PhoneModalOptions options) -> QCoro::Task<OnboardingServices::Answer> {
            dialogs.push_back({route, options});
            co_return dialogAnswer;
        };
        s.snack = [this](const QString &message, const QColor &color) { snacks.push_back({message, color}); };
        return s;
    }
    // One pass may resume a coroutine that queues more work, hence several passes. Work that waits
    // on the fake time needs advance() first.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    QStringList routes() const
    {
        QStringList names;
        for (const Went &w : went)
            names << w.route;
        return names;
    }

    // Declared before preferences, so the directory exists when the store's path is made and is
    // removed only after the store is destroyed.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("preferences.sqlite"))};
    std::shared_ptr<FailingProfile> profile = std::make_shared<FailingProfile>();
    FakeTime time{QDateTime(QDate(2026, 3, 28), QTime(21, 0))};
    std::vector<Went> went;
    std::vector<Dialog> dialogs;
    std::vector<Snack> snacks;
    OnboardingServices::Answer dialogAnswer;
    DebugPrintCapture log;
};
