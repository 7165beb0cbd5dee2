/*
 * Checks the login page's model, the sign-in sheet's model, the error texts they show and the
 * frames of the calligraphy animation. Each model test builds a model over a fresh recorder, sets
 * the stored step or the scripted sign-in, starts an action and lets the event loop run before
 * reading what was recorded. The two models share the sign-in script but end differently: the
 * login page moves to a route or shows a snack, while the sheet closes with a value or shows a
 * toast.
 */
#include <QColor>

#include <gtest/gtest.h>

#include "account_test_support.h"
#include "debug_print_capture.h"
#include "ui/features/account/view_models/login_model.h"
#include "ui/features/account/view_models/sign_in_errors.h"
#include "ui/features/account/view_models/sign_in_sheet_model.h"
#include "ui/features/account/views/calligraphy_flow.h"

namespace {


// The recorder lives in the fixture, so it outlasts the models a test makes and a single test can
// run several models over the same store.
class LoginModelTest : public testing::Test {
protected:
    // The view is set before anything is started, so the model has it when it asks whether the
    // screen is still there. The launch check is left to the caller.
    std::unique_ptr<LoginModel> makeModel()
    {
        auto model = std::make_unique<LoginModel>(recorder.services());
        model->setView(&recorder.view);
        return model;
    }
    // The launch check as the screen starts it, run to its end.
    std::unique_ptr<LoginModel> launched()
    {
        auto model = makeModel();
        model->checkLaunch();
        accountSettle();
        return model;
    }
    Preferences &prefs() { return *recorder.preferences; }

    AccountServicesRecorder recorder;
};

} // namespace

TEST_F(LoginModelTest, TheLaunchCheckPassesOnOrShowsThePage)
{
    // One stored state and its outcome. An unset optional means the key is absent from the store,
    // which is not the same as a stored 0 or false.
    struct Case {
        std::optional<int> step;
        std::optional<bool> firstLaunch;
        bool city;
        QString route; // empty: the page is shown
        PageTransitions::Route transition;
        int stepAfter;
    };
    // A stored step from 6 up goes to the main screen, 4 and 5 to the city. At step 0 the older
    // first-launch flag decides: false without a city gives step 3 and the gender screen, false
    // with a city gives step 6 and the main screen. These two rows also expect the new step to be
    // written back.
    const Case cases[] = {
        {6, std::nullopt, false, "MainScreen", PageTransitions::Instant, 6},
        {9, std::nullopt, false, "MainScreen", PageTransitions::Instant, 9},
        {4, std::nullopt, false, "CitySelectionScreen", PageTransitions::JourneyStep, 4},
        {5, std::nullopt, false, "CitySelectionScreen", PageTransitions::JourneyStep, 5},
        {0, std::nullopt, false, "", PageTransitions::Instant, 0},
        {-1, std::nullopt, false, "", PageTransitions::Instant, -1},
        {std::nullopt, true, false, "", PageTransitions::Instant, 0},
        {0, false, false, "GenderSelectionScreen", PageTransitions::JourneyStep, 3},
        {0, false, true, "MainScreen", PageTransitions::Instant, 6},
    };
    for (const Case &c : cases) {
        // Both are emptied for each row, otherwise a key left by the row before would steer this
        // one and its route would be counted again.
        prefs().clear();
        recorder.went.clear();
        if (c.step)
            prefs().setInt("onboarding_step", *c.step);
        if (c.firstLaunch)
            prefs().setBool("is_first_launch", *c.firstLaunch);
        if (c.city)
            prefs().setString("user_city", "Colombo");
        auto model = launched();
        // -99 marks the row with no stored step, as no row uses it as a real one.
        const QString label = QStringLiteral("step %1").arg(c.step.value_or(-99));
        EXPECT_EQ(model->pageShown(), c.route.isEmpty()) << label.toStdString();
        if (c.route.isEmpty()) {
            EXPECT_TRUE(recorder.went.isEmpty()) << label.toStdString();
        } else {
            ASSERT_EQ(recorder.went.size(), 1) << label.toStdString();
            EXPECT_EQ(recorder.went[0].route, c.route);
            EXPECT_EQ(recorder.went[0].transition, c.transition) << label.toStdString();
            EXPECT_EQ(recorder.went[0].placement, AccountServices::Placement::Replace);
            if (c.route == "CitySelectionScreen") {
                EXPECT_EQ(recorder.went[0].args.value("isFromSettings"), QVariant(false));
            }
        }
        // An absent step reads as 0 here, so the row without one passes whether or not the check
        // writes a 0.
        EXPECT_EQ(prefs().getInt("onboarding_step").value_or(0), c.stepAfter) << label.toStdString();
    }
}

TEST_F(LoginModelTest, AFailingStoreShowsThePageAndAGoneScreenNothing)
{
    // Text under a key the launch check needs as a number. The failure has to end in one log line
    // and the page being shown, not in an error that escapes.
    prefs().setString("onboarding_step", "six");
    DebugPrintCapture lines;
    auto failing = launched();
    EXPECT_TRUE(failing->pageShown());
    EXPECT_EQ(lines.count("❌ _checkLaunchStatus failed: "), 1) << lines.lines().join('\n').toStdString();

    // Step 6 alone would lead to the main screen, as the table above shows, so an empty list of
    // routes can only come from the screen being gone.
    prefs().setInt("onboarding_step", 6);
    auto gone = makeModel();
    gone->checkLaunch();
    // The screen goes after the check has started but before the event loop runs, so the check
    // finds it missing when it is about to act.
    recorder.shown = false;
    accountSettle();
    EXPECT_FALSE(gone->pageShown());
    EXPECT_TRUE(recorder.went.isEmpty());
}

TEST_F(LoginModelTest, ASignInLeadsOnByTheStep)
{
    struct Case {
        int step;
        QString route;
        PageTransitions::Route transition;
        int stepAfter;
    };
    // Only step 0 is moved on, to 1; the other steps are kept as they were. Step 6 goes to the
    // splash screen here, whereas the launch check sends it straight to the main screen.
    const Case cases[] = {
        {0, "OnboardingIntroScreen", PageTransitions::JourneyStep, 1},
        {6, "SplashScreen", PageTransitions::FadeScale, 6},
        {2, "PermissionScreen", PageTransitions::JourneyStep, 2},
        {3, "GenderSelectionScreen", PageTransitions::JourneyStep, 3},
        {5, "CitySelectionScreen", PageTransitions::JourneyStep, 5},
    };
    for (const Case &c : cases) {
        prefs().setInt("onboarding_step", c.step);
        recorder.went.clear();
        auto model = makeModel();
        model->signInWithGoogle();
        accountSettle();
        ASSERT_EQ(recorder.went.size(), 1) << c.step;
        EXPECT_EQ(recorder.went[0].route, c.route);
        EXPECT_EQ(recorder.went[0].transition, c.transition) << c.step;
        EXPECT_EQ(recorder.went[0].placement, AccountServices::Placement::Replace);
        // Compared as an optional, so a missing key fails the check instead of passing as 0.
        EXPECT_EQ(prefs().getInt("onboarding_step"), c.stepAfter);
        EXPECT_FALSE(model->busy());
    }
    EXPECT_EQ(recorder.providers.constLast(), SignInProvider::google);
}

TEST_F(LoginModelTest, ABrowserThatDidNotOpenShowsNothingAndFailuresTheSnack)
{
    // A sign-in that answers false is no error: the model must go idle again without a route or a
    // message, ready for the next try further down.
    recorder.signInAnswer = false;
    auto model = makeModel();
    model->signInWithGoogle();
    accountSettle();
    EXPECT_TRUE(recorder.went.isEmpty());
    EXPECT_TRUE(recorder.snacks.isEmpty());
    EXPECT_FALSE(model->busy());

    struct Case {
        QString error;
        QString login;
        QString sheet;
    };
    // The login page and the sheet agree on most texts but not on two rows: a sign_in_failed
    // differs in its capital letter, and an unknown error such as invalid_grant reads "Login
    // Failed" on the page but gets the general retry text on the sheet.
    const Case cases[] = {
        {kAccountNoInternet, kAccountNoInternet, kAccountNoInternet},
        {"AuthException: network_error", "Network error. Please check your connection.",
         "Network error. Please check your connection."},
        {"sign_in_failed: cancelled", "Sign-In failed. Please try again.", "Sign-in failed. Please try again."},
        {"the backend client is not initialised", "Accounts are not available in this build.",
         "Accounts are not available in this build."},
        {"Accounts are not available in this build.", "Accounts are not available in this build.",
         "Accounts are not available in this build."},
        {"The account service cannot be reached. Please check your connection and try again.",
         "The account service cannot be reached. Please check your connection and try again.",
         "The account service cannot be reached. Please check your connection and try again."},
        {"AuthException: invalid_grant", "Login Failed", "Sign-in failed. Please try again."},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(loginFailureMessage(c.error), c.login);
        EXPECT_EQ(sheetFailureMessage(c.error), c.sheet);
    }
    // The scripted sign-in throws before it reads its answer, so the false left from above plays
    // no part.
    recorder.signInError = kAccountNoInternet;
    model->signInWithGoogle();
    accountSettle();
    ASSERT_EQ(recorder.snacks.size(), 1);
    EXPECT_EQ(recorder.snacks[0].text, kAccountNoInternet);
    // The model's own red, not the errorColor of the services, which is 0xFFE53935.
    EXPECT_EQ(recorder.snacks[0].color, QColor(0xFFC62828u));
    EXPECT_FALSE(model->busy());
    EXPECT_TRUE(recorder.went.isEmpty());
}

TEST_F(LoginModelTest, WhileBusyEveryChoiceIsInertAndTheGuestWayLeadsToTheIntro)
{
    recorder.gateSignIn = true;
    auto model = makeModel();
    model->signInWithGoogle();
    EXPECT_TRUE(model->busy());
    model->signInWithGoogle();
    model->signInWithApple();
    model->continueAsGuest();
    // One provider means that neither the second Google tap nor the Apple tap reached the sign-in.
    // The missing step below shows the same for the guest tap, which would have stored 1.
    EXPECT_EQ(recorder.providers.size(), 1);
    EXPECT_TRUE(recorder.went.isEmpty());
    EXPECT_FALSE(prefs().containsKey("onboarding_step"));
    // The answer is read after the gate opens, so it can still be changed now. With false the held
    // sign-in adds no route, and the single one counted below belongs to the guest.
    recorder.signInAnswer = false;
    recorder.signInGate.open();
    accountSettle();
    EXPECT_FALSE(model->busy());

    // No settling follows, so the step and the route must both be in place when the call returns.
    model->continueAsGuest();
    EXPECT_EQ(prefs().getInt("onboarding_step"), 1);
    ASSERT_EQ(recorder.went.size(), 1);
    EXPECT_EQ(recorder.went[0].route, "OnboardingIntroScreen");
    EXPECT_EQ(recorder.went[0].transition, PageTransitions::JourneyStep);

    model->openTerms();
    model->openPrivacyPolicy();
    EXPECT_EQ(recorder.pushed, QStringList({"TermsScreen", "PrivacyPolicyScreen"}));
}

namespace {

// Same shape as the login fixture, but the outcomes are read from closedWith and toasts, since the
// sheet does not navigate.
class SignInSheetModelTest : public testing::Test {
protected:
    std::unique_ptr<SignInSheetModel> makeModel()
    {
        auto model = std::make_unique<SignInSheetModel>(recorder.services());
        model->setView(&recorder.view);
        return model;
    }
    AccountServicesRecorder recorder;
};

} // namespace

TEST_F(SignInSheetModelTest, ClosesWithTrueOnlyOnceTheBrowserOpened)
{
    auto model = makeModel();
    model->dismiss();
    EXPECT_EQ(recorder.closedWith, QList<bool>({false}));

    // Cleared so that the false from dismiss() is not mistaken for a result of the sign-ins that
    // follow.
    recorder.closedWith.clear();
    recorder.signInAnswer = false;
    model->signInWithApple();
    accountSettle();
    EXPECT_TRUE(recorder.closedWith.isEmpty());
    EXPECT_TRUE(recorder.toasts.isEmpty());
    EXPECT_FALSE(model->busy());

    recorder.signInAnswer = true;
    model->signInWithGoogle();
    accountSettle();
    EXPECT_EQ(recorder.closedWith, QList<bool>({true}));
    // The Apple attempt is listed although it answered false: providers holds attempts, not
    // successes.
    EXPECT_EQ(recorder.providers, QList<SignInProvider>({SignInProvider::apple, SignInProvider::google}));
}

TEST_F(SignInSheetModelTest, AFailureToastsAndNeverCloses)
{
    auto model = makeModel();
    const std::pair<QString, QString> cases[] = {
        {kAccountNoInternet, kAccountNoInternet},
        {"network_error", "Network error. Please check your connection."},
        {"sign_in_failed", "Sign-in failed. Please try again."},
    };
    // One model takes the three failures in turn, so busy has to drop after each; otherwise the
    // next tap would be ignored and no toast would arrive.
    for (const auto &[error, message] : cases) {
        recorder.toasts.clear();
        recorder.signInError = error;
        model->signInWithGoogle();
        accountSettle();
        ASSERT_EQ(recorder.toasts.size(), 1);
        EXPECT_EQ(recorder.toasts[0].text, message);
        EXPECT_EQ(recorder.toasts[0].color, QColor(0xFFC62828u));
        EXPECT_FALSE(model->busy());
    }
    EXPECT_TRUE(recorder.closedWith.isEmpty());
}

TEST_F(SignInSheetModelTest, WhileASignInRunsOnlyItsButtonRingsAndNothingTakesTaps)
{
    recorder.gateSignIn = true;
    auto model = makeModel();
    model->signInWithGoogle();
    // Read without settling: the sign-in runs as far as the gate inside the call itself, so its
    // button is marked at once.
    EXPECT_EQ(model->pendingProvider(), "google");
    model->signInWithApple();
    model->dismiss();
    EXPECT_EQ(recorder.providers.size(), 1);
    EXPECT_TRUE(recorder.closedWith.isEmpty());
    recorder.signInGate.open();
    accountSettle();
    EXPECT_EQ(model->pendingProvider(), "");
    // A single true: had the dismiss during the wait been accepted, a false would stand in front
    // of it.
    EXPECT_EQ(recorder.closedWith, QList<bool>({true}));
}

TEST(Calligraphy, SwaysAndSweepsTheGoldAcross)
{
    struct Case {
        double t;
        double offset;
        double goldStop;
    };
    for (const Case c : {Case{0, 0, 0}, Case{0.25, 3, 0.25}, Case{1, 0, 1}}) {
        const CalligraphyFrame frame = calligraphyFrameAt(c.t);
        // Needs a tolerance, because a sway computed in floating point may come back to something
        // like 1e-16, which EXPECT_DOUBLE_EQ would not accept as 0.
        EXPECT_NEAR(frame.offsetY, c.offset, 1e-9) << c.t;
        EXPECT_DOUBLE_EQ(frame.stops[0], 0);
        EXPECT_DOUBLE_EQ(frame.stops[1], c.goldStop);
        EXPECT_DOUBLE_EQ(frame.stops[2], 1);
        EXPECT_EQ(frame.colors[1], QColor(0xFF, 0xD7, 0x00));
        EXPECT_EQ(frame.colors[0], QColor(255, 255, 255, 230));
        EXPECT_EQ(frame.colors[2], frame.colors[0]);
    }
    // Past the end of the sweep the gold stays at 1, for example at t = 1.5, as gradient stops
    // have to lie between 0 and 1.
    EXPECT_DOUBLE_EQ(calligraphyFrameAt(1.5).stops[1], 1);
}
