/*
 * Tests the permission step with a real PermissionRepository over scripted system answers, so the
 * model and the repository are checked together. A test sets the present statuses and the answers
 * to coming requests, opens the step, and then follows the requests, the pauses between them and
 * the page that opens. The model's waits run on the fake time, so each one takes an advance() and
 * a settle() to get past. The statuses and the answers are separate: changing a status alone does
 * not reach a step that is already open until it checks again.
 */
#include "onboarding_fixture.h"

#include "data/repositories/permission_repository.h"
#include "fake_app_lifecycle.h"
#include "fake_push_messaging.h"
#include "location_fakes.h"
#include "scripted_permission_facility.h"
#include "ui/features/onboarding/view_models/permission_step_model.h"

using namespace std::chrono_literals;

namespace {

// The system's settings page, where the user turns background refresh on.
class SettingsPageFacility : public ScriptedPermissionFacility {
public:
    // When set, opening the settings also turns background refresh on at once, as if the user had
    // done so before coming back. Otherwise the visit changes nothing.
    bool userTurnsRefreshOn = false;

    QCoro::Task<> openAppSettings() override
    {
        opened << "app";
        if (userTurnsRefreshOn)
            statuses.insert(AppPermission::BackgroundRefresh, PermissionStatus::Granted);
        co_return;
    }
};

class PermissionStepTest : public OnboardingTest {
protected:
    void SetUp() override
    {
        // The base must run first, since this override would otherwise leave the shared
        // preferences unset. Location starts out refused, so a test that needs it has to grant it
        // itself.
        OnboardingTest::SetUp();
        geolocation->permission = LocationPermission::Denied;
        geolocation->answer = LocationPermission::Denied;
    }
    std::unique_ptr<PermissionStepModel> openStep()
    {
        OnboardingServices s = services();
        // The factories hand out the fixture's own objects, so what a test changes later is seen
        // by the model, and the requests the model makes can be counted here.
        s.permissions = [this]() { return repository; };
        s.lifecycle = [this]() { return lifecycle; };
        s.push = [this]() { return push; };
        auto model = std::make_unique<PermissionStepModel>(s);
        // The first look at the statuses is asynchronous; until it is done the chip and the labels
        // are not final.
        settle();
        return model;
    }

    // The order of these members matters: the repository is built from the two sources above it,
    // and members are initialised in the order they are declared.
    std::shared_ptr<FakePositionSource> geolocation = std::make_shared<FakePositionSource>();
    std::shared_ptr<SettingsPageFacility> facility = std::make_shared<SettingsPageFacility>();
    std::shared_ptr<PermissionRepository> repository =
        std::make_shared<PermissionRepository>(geolocation, facility, PermissionRepository::ExactAlarmRequest(), time);
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    std::shared_ptr<FakePushMessaging> push = std::make_shared<FakePushMessaging>();
};

} // namespace

TEST_F(PermissionStepTest, NothingGrantedOffersEveryRequestAndContinuingWithout)
{
    auto step = openStep();
    EXPECT_EQ(step->chipText(), "0 of 3 granted");
    EXPECT_TRUE(step->showsContinueAll());
    EXPECT_EQ(step->continueLabel(), "Continue without location");
    QStringList buttons;
    for (const QVariant &item : step->items())
        buttons << item.toMap()["key"].toString() + ":" + item.toMap()["buttonLabel"].toString();
    // Background refresh offers "Settings" where the others offer "Continue", because it is turned
    // on in the system's settings and not by a request.
    EXPECT_EQ(buttons, (QStringList{"location:Continue", "notification:Continue", "background_refresh:Settings"}));
}

TEST_F(PermissionStepTest, ContinueAllAsksOnlyForWhatIsMissingInTurn)
{
    // Location is already granted and must be skipped. The notification has no status yet, only
    // the answer its request will get, so it is the one permission really asked for.
    facility->statuses.insert(AppPermission::Location, PermissionStatus::Granted);
    facility->answers.insert(AppPermission::Notification, PermissionStatus::Granted);
    facility->userTurnsRefreshOn = true;
    auto step = openStep();
    EXPECT_EQ(step->continueLabel(), "Continue");

    step->requestAll();
    settle();
    EXPECT_EQ(facility->requests, QList<AppPermission>{AppPermission::Notification});
    EXPECT_EQ(geolocation->permissionRequests, 0);
    EXPECT_EQ(push->initializations, 1);
    // There is a pause of 200 ms before the next permission: at 199 ms the settings are still
    // closed, and one more millisecond opens them.
    time.advance(199ms);
    settle();
    EXPECT_TRUE(facility->opened.isEmpty());
    time.advance(1ms);
    settle();
    // Background refresh is off: its settings open, and it is checked again a moment later.
    EXPECT_EQ(facility->opened, QStringList{"app"});
    // The item stays busy during the 500 ms before the new check, although the settings have
    // already been opened.
    EXPECT_TRUE(step->isRequesting("background_refresh"));
    time.advance(500ms);
    settle();
    EXPECT_TRUE(step->isGranted("background_refresh"));
    EXPECT_EQ(step->chipText(), "3 of 3 granted");
    EXPECT_FALSE(step->showsContinueAll());
}

TEST_F(PermissionStepTest, AGrantInTheSystemSettingsShowsOnReturn)
{
    auto step = openStep();
    facility->statuses.insert(AppPermission::Location, PermissionStatus::Granted);
    facility->statuses.insert(AppPermission::BackgroundRefresh, PermissionStatus::Granted);
    // The grants are in place but the open step still shows its old state. Only the return to the
    // app makes it check again, and then two of three count.
    EXPECT_EQ(step->continueLabel(), "Continue without location");
    lifecycle->resume();
    settle();
    EXPECT_EQ(step->continueLabel(), "Continue");
    EXPECT_EQ(step->chipText(), "2 of 3 granted");
}

TEST_F(PermissionStepTest, ContinuingWithoutLocationExplainsAsksAndGoesOnEvenWhenRefused)
{
    auto step = openStep();
    step->continueOn();
    settle();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].route, "LocationRequiredDialog");
    EXPECT_FALSE(dialogs[0].options.barrierDismissible);
    // 400 ms pass between the dialog closing and the system's request. The count at 399 ms shows
    // that the request does not come early.
    time.advance(399ms);
    settle();
    EXPECT_EQ(geolocation->permissionRequests, 0);
    time.advance(1ms);
    settle();
    EXPECT_EQ(geolocation->permissionRequests, 1);
    EXPECT_FALSE(step->isGranted("location"));
    // The request was refused, and the step is still stored as 3 and the gender page opened: a
    // missing location does not hold up the onboarding.
    EXPECT_EQ(profile->getOnboardingStep(), 3);
    ASSERT_EQ(routes(), QStringList{"GenderSelectionScreen"});
    EXPECT_EQ(went[0].transition, PageTransitions::JourneyStep);
}

TEST_F(PermissionStepTest, ContinuingWithLocationGoesStraightOn)
{
    // Granted before the step opens, so continueOn() goes ahead with neither the dialog nor the
    // 400 ms wait; the fake time is not advanced here.
    facility->statuses.insert(AppPermission::Location, PermissionStatus::Granted);
    auto step = openStep();
    step->continueOn();
    settle();
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(routes(), QStringList{"GenderSelectionScreen"});
}

TEST_F(PermissionStepTest, APushServiceThatFailsToStartIsOnlyLogged)
{
    facility->answers.insert(AppPermission::Notification, PermissionStatus::Granted);
    // The push service fails after the permission itself was granted. The grant must stay, the
    // item must stop being busy, and the failure appears once in the log.
    push->failure = QStringLiteral("no push service");
    auto step = openStep();
    step->requestPermission("notification");
    settle();
    EXPECT_TRUE(step->isGranted("notification"));
    EXPECT_FALSE(step->isRequesting("notification"));
    EXPECT_EQ(log.count("Error triggering FCM init: no push service"), 1);

    // A refused notification starts nothing.
    facility->answers.insert(AppPermission::Location, PermissionStatus::Denied);
    step->requestPermission("location");
    settle();
    EXPECT_EQ(push->initializations, 1);
}
