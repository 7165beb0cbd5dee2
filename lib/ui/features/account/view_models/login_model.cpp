/*
 * Decides where a user goes from the sign-in page, at launch and again after a sign-in or a start
 * without one. checkLaunch() queues runLaunchCheck(), which either reveals the page or replaces it
 * with the screen that onboardingResumeRoute() names. A sign-in runs as a coroutine with m_busy as
 * its gate, and its success hands over to leadOnAfterSignIn(), which picks the next screen from
 * the profile's stored onboarding step. Work that resumes after a wait asks stillShown() first, so
 * a page already left neither navigates nor shows a message.
 */
#include "ui/features/account/view_models/login_model.h"

#include <QMetaObject>
#include <QPointer>

#include "data/services/user_profile_service.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/account/view_models/sign_in_errors.h"
#include "ui/features/shell/view_models/onboarding_resume.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"

namespace {

const QString kLoginScreen = QStringLiteral("LoginScreen");
const QString kMainScreen = QStringLiteral("MainScreen");
const QString kIntroScreen = QStringLiteral("OnboardingIntroScreen");

constexpr int kFirstOnboardingStep = 1;
constexpr int kOnboardingDone = 6;

} // namespace

LoginModel::LoginModel(QObject *parent) : LoginModel(AccountServices::defaults(), parent) {}

LoginModel::LoginModel(AccountServices services, QObject *parent) : AccountScreenModel(std::move(services), parent) {}

void LoginModel::checkLaunch()
{
    // The queued call runs in a later turn of the event loop, when the model may be gone; the
    // QPointer is null by then.
    QPointer<LoginModel> self(this);
    QMetaObject::invokeMethod(
        this,
        [self]() {
            if (self)
                runGuarded(QStringLiteral("login: launch check"), [&]() { self->runLaunchCheck(); });
        },
        Qt::QueuedConnection);
}

void LoginModel::runLaunchCheck()
{
    try {
        const PhoneRouteRequest route = onboardingResumeRoute(*m_services.profile, *m_services.preferences);
        if (!stillShown())
            return;
        if (route.name == kLoginScreen) {
            showPage();
        } else if (route.name == kMainScreen) {
            // The page stays navy: the main screen simply takes its place.
            m_services.go(route.name, route.args, PageTransitions::Instant, AccountServices::Placement::Replace);
        } else {
            m_services.go(route.name, route.args, PageTransitions::JourneyStep, AccountServices::Placement::Replace);
        }
    } catch (...) {
        // A failed check falls back to the page itself: without that the user would be left on the
        // plain navy screen with nothing to press.
        debugPrint(QStringLiteral("❌ _checkLaunchStatus failed: ") + describeException(std::current_exception()));
        if (stillShown())
            showPage();
    }
}

void LoginModel::showPage()
{
    if (m_pageShown)
        return;
    m_pageShown = true;
    emit changed();
}

void LoginModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit changed();
}

void LoginModel::signInWithGoogle() { signIn(SignInProvider::google); }

void LoginModel::signInWithApple()
{
    // Asked here as well as in QML, so a stray call does nothing while the choice is not offered.
    if (offersApple())
        signIn(SignInProvider::apple);
}

void LoginModel::signIn(SignInProvider provider)
{
    if (m_busy)
        return;
    // Set before the coroutine starts, so a second tap meets the check above even while the first
    // sign-in has yet to get anywhere.
    setBusy(true);
    spawnGuarded(QStringLiteral("login: sign-in"), runSignIn(provider));
}

QCoro::Task<> LoginModel::runSignIn(SignInProvider provider)
{
    // The model can be destroyed during the co_await, so everything after it goes through self and
    // not through this.
    QPointer<LoginModel> self(this);
    try {
        QCoro::Task<bool> signing = m_services.signIn(provider);
        const bool opened = co_await signing;
        // A false result without an exception is no failure: no message appears, and the page just
        // becomes usable again.
        if (self && opened && self->stillShown())
            self->leadOnAfterSignIn();
    } catch (...) {
        const QString error = describeException(std::current_exception());
        if (self && self->stillShown())
            self->m_services.snack(loginFailureMessage(error), kErrorRed);
    }
    // Reached after success and failure alike. If the lead-on has already replaced the page, busy
    // is left as it is.
    if (self && self->stillShown())
        self->setBusy(false);
}

// Step 0 is a fresh start and is stored as 1 before the introduction opens; 6 or more goes to the
// splash screen; the rest resumes part-way. A stored 3, for example, falls through to
// redirectToStep() and opens the gender selection.
void LoginModel::leadOnAfterSignIn()
{
    const int step = m_services.profile->getOnboardingStep();
    if (step == 0) {
        m_services.profile->setOnboardingStep(kFirstOnboardingStep);
        m_services.go(kIntroScreen, {}, PageTransitions::JourneyStep, AccountServices::Placement::Replace);
    } else if (step >= kOnboardingDone) {
        m_services.go(QStringLiteral("SplashScreen"), {}, PageTransitions::FadeScale, AccountServices::Placement::Replace);
    } else {
        redirectToStep(step);
    }
}

void LoginModel::redirectToStep(int step)
{
    // Steps 4 and 5 share the city screen. Step 1, and a negative value too, lands in the default
    // and starts at the introduction.
    switch (step) {
    case 2:
        m_services.go(QStringLiteral("PermissionScreen"), {}, PageTransitions::JourneyStep,
                      AccountServices::Placement::Replace);
        return;
    case 3:
        m_services.go(QStringLiteral("GenderSelectionScreen"), {}, PageTransitions::JourneyStep,
                      AccountServices::Placement::Replace);
        return;
    case 4:
    case 5:
        m_services.go(QStringLiteral("CitySelectionScreen"), {{QStringLiteral("isFromSettings"), false}},
                      PageTransitions::JourneyStep, AccountServices::Placement::Replace);
        return;
    default:
        m_services.go(kIntroScreen, {}, PageTransitions::JourneyStep, AccountServices::Placement::Replace);
        return;
    }
}

void LoginModel::continueAsGuest()
{
    if (m_busy)
        return;
    user_action::run(QStringLiteral("login: without an account"), [this]() {
        // The step is stored whether or not the page is still there; only the navigation depends
        // on it.
        m_services.profile->setOnboardingStep(kFirstOnboardingStep);
        if (stillShown())
            m_services.go(kIntroScreen, {}, PageTransitions::JourneyStep, AccountServices::Placement::Replace);
    });
}

void LoginModel::openTerms() { m_services.push(QStringLiteral("TermsScreen")); }

void LoginModel::openPrivacyPolicy() { m_services.push(QStringLiteral("PrivacyPolicyScreen")); }

MIQVERA_PHONE_ROUTE(Page, "LoginScreen", "qrc:/Miqvera/ui/features/account/views/LoginScreen.qml")

#include "moc_login_model.cpp"
