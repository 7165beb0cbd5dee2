/*
 * Checks starting a sign-in through AuthService, the sign-out wrapper for Windows accounts, and
 * the gateway that turns the client's session events into account events. AuthService finds its
 * connectivity check and URL launcher in the global locator, so the fixture registers fakes there
 * and the tests read back which address was opened. The harness supplies the backend client, a
 * local fixture backend, a clock and a secret store. A sign-in takes two steps: opening the
 * provider's page, then handling the link that comes back.
 */
#include <QJsonArray>
#include <QUrlQuery>

#include "data/services/auth/auth_service.h"
#include "data/services/auth/windows_account_service.h"
#include "fake_connectivity_service.h"
#include "recording_url_launcher.h"
#include "sign_in_harness.h"
#include "ui/features/desktop/services/backend_account_gateway.h"
#include "utils/service_locator.h"

namespace {

class AuthServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The locator is shared by the whole process and refuses a second registration of a type,
        // so whatever an earlier test left must go first.
        sl.reset();
        sl.registerLazySingleton<ConnectivityService>([this]() { return connectivity; });
        sl.registerLazySingleton<UrlLauncher>([this]() { return launcher; });
    }
    // The factories capture this fixture, so they may not outlive it.
    void TearDown() override { sl.reset(); }

    SignInHarness harness;
    std::shared_ptr<FakeConnectivityService> connectivity = std::make_shared<FakeConnectivityService>();
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
};

} // namespace

TEST_F(AuthServiceTest, OfflineItThrowsTheSentenceAndOpensNothing)
{
    connectivity->kinds = {QStringLiteral("none")};
    try {
        // A try block is used instead of EXPECT_THROW because the message matters too: it is the
        // sentence the user reads. ADD_FAILURE covers the case where nothing is thrown.
        runTask(AuthService::signIn(SignInProvider::google));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "No internet connection. Please check your network.");
    }
    EXPECT_TRUE(launcher->opened.isEmpty());
    // The connectivity check comes before a flow is started, so no verifier is left waiting for a
    // link.
    EXPECT_FALSE(harness.client.hasPendingSignIn());
}

TEST_F(AuthServiceTest, AnswersWhetherTheBrowserOpenedTheProvidersPage)
{
    struct Case {
        SignInProvider provider;
        bool opens;
    };
    // The last case repeats google with a launcher that fails: signIn then answers false, yet the
    // address was still handed to the launcher once.
    for (const Case c : {Case{SignInProvider::google, true}, Case{SignInProvider::apple, true},
                         Case{SignInProvider::google, false}}) {
        launcher->answer = c.opens;
        // Cleared in each round, so that entry 0 below is the address of this round.
        launcher->opened.clear();
        EXPECT_EQ(runTask(AuthService::signIn(c.provider)), c.opens);
        ASSERT_EQ(launcher->opened.size(), 1);
        const QUrlQuery query(launcher->opened.at(0));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("provider")), backendProviderOf(c.provider));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge_method")).toUpper(), QStringLiteral("S256"));
        EXPECT_FALSE(query.queryItemValue(QStringLiteral("code_challenge")).isEmpty());
        EXPECT_FALSE(harness.client.currentUser()) << "opened, not yet signed in";
    }
    EXPECT_EQ(toString(SignInProvider::apple), QStringLiteral("SignInProvider.apple"));
}

// A build without a backend, and a backend that does not answer, each say so
// before anything is opened: a browser sent there could only fail.
TEST_F(AuthServiceTest, WithoutABackendOrWithOneThatDoesNotAnswerItSaysSoAndOpensNothing)
{
    const auto failure = []() -> std::string {
        try {
            runTask(AuthService::signIn(SignInProvider::google));
        } catch (const std::runtime_error &error) {
            return error.what();
        }
        return "no error";
    };
    // The order matters: the unreachable case needs a configured client, and resetForTests below
    // removes that configuration to give the build without a backend.
    harness.fixture.setUnreachable(true);
    EXPECT_EQ(failure(), "The account service cannot be reached. Please check your connection and try again.");
    harness.fixture.setUnreachable(false);
    harness.client.resetForTests();
    EXPECT_EQ(failure(), "Accounts are not available in this build.");
    EXPECT_TRUE(launcher->opened.isEmpty());
    EXPECT_FALSE(harness.client.hasPendingSignIn());
}

TEST(WindowsAccountService, SignOutAwaitsTheGivenOperationAndPassesItsFailure)
{
    int calls = 0;
    WindowsAccountService service([&]() -> QCoro::Task<> {
        ++calls;
        co_return;
    });
    runTask(service.signOut());
    EXPECT_EQ(calls, 1);

    WindowsAccountService failing([]() -> QCoro::Task<> {
        throw BackendNetworkError(QStringLiteral("offline"));
        // The co_return is never reached, but it makes the lambda a coroutine. The exception is
        // then stored in the task and comes out when signOut awaits it, not when the operation is
        // called.
        co_return;
    });
    EXPECT_THROW(runTask(failing.signOut()), BackendNetworkError);
}

TEST_F(AuthServiceTest, ThePreferencesAccountFollowsTheSignInStream)
{
    int refreshes = 0;
    BackendAccountGateway account([&]() -> QCoro::Task<> {
        ++refreshes;
        co_return;
    });
    // The spy is attached before the sign-in, so that it sees the whole sequence compared at the
    // end.
    QSignalSpy events(&account, &DesktopAccountGateway::authStateChanged);
    harness.fixture.seed(QStringLiteral("profiles"), QJsonArray{QJsonObject{{"id", "user-amina"}}});

    ASSERT_TRUE(runTask(account.signIn(SignInProvider::google)));
    // Opening the page signs nobody in; that happens once the return link, which visit produces
    // from the opened address, has been handled.
    EXPECT_FALSE(account.hasSignedInUser());
    ASSERT_TRUE(runTask(harness.client.handleIncomingLink(harness.visit(launcher->opened.at(0)))));
    EXPECT_TRUE(account.hasSignedInUser());
    runTask(account.refreshProfile());
    EXPECT_EQ(refreshes, 1);

    // Two hours outlast the access token, so the request below has to renew it first, which adds
    // the middle event.
    harness.time.jump(std::chrono::hours(2));
    runTask(harness.client.from(QStringLiteral("profiles")).select(QStringLiteral("id")).rows()); // renews
    runTask(account.signOut());
    EXPECT_FALSE(account.hasSignedInUser());
    EXPECT_TRUE(harness.secrets->secrets.isEmpty());

    QList<DesktopAccountGateway::AuthEvent> seen;
    for (const QList<QVariant> &event : events)
        seen << event.at(0).value<DesktopAccountGateway::AuthEvent>();
    // The gateway has no event of its own for a renewed token and reports it as other, between
    // signing in and signing out.
    EXPECT_EQ(seen, (QList<DesktopAccountGateway::AuthEvent>{DesktopAccountGateway::AuthEvent::signedIn,
                                                             DesktopAccountGateway::AuthEvent::other,
                                                             DesktopAccountGateway::AuthEvent::signedOut}));
}
