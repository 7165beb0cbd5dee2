/*
 * Runs the whole sign-in of BackendClient against a fixture backend: the authorization address,
 * the return link, storing and restoring the session, renewing tokens, and signing out. A flow
 * starts with getOAuthSignInUrl, which leaves a sign-in pending, and ends when handleIncomingLink
 * exchanges the link's code for tokens. The harness owns the client, the backend, the fake time
 * and the secret store, so a second client given the same options stands for a restarted app.
 * Tests judge the outcome by the signals, the stored secret and the requests the backend recorded.
 */
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "backend/backend_session.h"
#include "debug_print_capture.h"
#include "fake_data_protector.h"
#include "preferences/preferences.h"
#include "private_session_bus.h"
#include "secrets/keychain_secret_store.h"
#include "secrets/protected_preference_store.h"
#include "sign_in_harness.h"

using namespace std::chrono_literals;
using AuthEvent = BackendClient::AuthEvent;

namespace {

class BackendSignInTest : public testing::Test {
protected:
    // The row is there so that table requests have something to read; the tests use them mainly to
    // see which bearer token was sent.
    void SetUp() override { harness.fixture.seed(QStringLiteral("profiles"), QJsonArray{QJsonObject{{"id", "user-amina"}}}); }

    // A table request, so that the bearer it carried can be read back.
    void readProfiles(BackendClient &client)
    {
        runTask(client.from(QStringLiteral("profiles")).select(QStringLiteral("id")).rows());
    }

    SignInHarness harness;
};

} // namespace

TEST_F(BackendSignInTest, TheAuthorizationAddressCarriesAnS256ChallengeAndNoReturnAddress)
{
    const QUrl address = harness.client.getOAuthSignInUrl(QStringLiteral("apple"));
    const QUrlQuery query(address);
    EXPECT_EQ(address.path(), QStringLiteral("/auth/v1/authorize"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("provider")), QStringLiteral("apple"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge_method")).toUpper(), QStringLiteral("S256"));
    // The challenge is a SHA-256 digest in base64url without padding, which is 43 characters long.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge")).size(), 43);
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("redirect_to")));
    // Asking for the address is what opens the flow, even if no browser is ever started.
    EXPECT_TRUE(harness.client.hasPendingSignIn());
    // A provider outside the accepted ones is refused by an exception before any address is built
    // from it.
    EXPECT_THROW(harness.client.getOAuthSignInUrl(QStringLiteral("github")), std::invalid_argument);
}

TEST_F(BackendSignInTest, LinksThatAreNotThePendingReturnSendNothing)
{
    const QString code = QStringLiteral("?code=c0de");
    struct Case {
        const char *name;
        QString link;
        // Tells whether a flow is opened before the link arrives. The first case has a well-formed
        // link but no flow, so only the missing flow can cause its refusal.
        bool pending;
    };
    const Case cases[] = {
        {"no sign-in pending", "miqvera://auth-callback" + code, false},
        {"another scheme", "miqverb://auth-callback" + code, true},
        {"another host", "miqvera://login-callback" + code, true},
        {"another path", "miqvera://auth-callback/extra" + code, true},
        {"tokens in a fragment only", "miqvera://auth-callback#access_token=a.b.c&refresh_token=r", true},
        {"two codes", "miqvera://auth-callback?code=one&code=two", true},
    };
    QSignalSpy events(&harness.client, &BackendClient::authStateChanged);
    for (const Case &c : cases) {
        // Each round starts from a client without a flow; otherwise the pending sign-in of one
        // case would carry over into the next.
        harness.client.resetForTests();
        harness.configure(harness.client);
        if (c.pending)
            harness.client.getOAuthSignInUrl(QStringLiteral("google"));
        EXPECT_FALSE(runTask(harness.client.handleIncomingLink(c.link))) << c.name;
        EXPECT_FALSE(harness.client.currentUser()) << c.name;
        // A refused link must not use up the flow: it stays pending if it was, and none appears if
        // it was not.
        EXPECT_EQ(harness.client.hasPendingSignIn(), c.pending) << c.name;
    }
    // The verdict falls inside the client: across all cases no code was sent to the token
    // endpoint.
    EXPECT_TRUE(harness.fixture.requestsTo(QStringLiteral("/auth/v1/token")).isEmpty());
    EXPECT_EQ(events.count(), 0);
}

TEST_F(BackendSignInTest, ARefusedCodeLeavesTheFlowOpenForTheRealLink)
{
    QSignalSpy events(&harness.client, &BackendClient::authStateChanged);
    // visit plays the browser and returns the genuine link, which is held back until the forged
    // one has been tried.
    const QString real = harness.visit(harness.client.getOAuthSignInUrl(QStringLiteral("google")));

    // This link has the right address and a well-formed code, so only the backend can refuse it,
    // and one exchange request goes out.
    EXPECT_FALSE(runTask(harness.client.handleIncomingLink(QStringLiteral("miqvera://auth-callback?code=forged"))));
    EXPECT_FALSE(harness.client.currentUser());
    EXPECT_EQ(events.count(), 0);
    EXPECT_EQ(harness.tokenRequests(QStringLiteral("pkce")), 1) << "the forged code was tried";

    // This works only because the verifier was kept after the refusal; clearing it would let any
    // stray link end a real sign-in.
    EXPECT_TRUE(runTask(harness.client.handleIncomingLink(real)));
    ASSERT_EQ(events.count(), 1);
    EXPECT_EQ(events.at(0).at(0).value<AuthEvent>(), AuthEvent::signedIn);
    EXPECT_FALSE(harness.client.hasPendingSignIn());
    // The same link again: the flow is over.
    EXPECT_FALSE(runTask(harness.client.handleIncomingLink(real)));
    EXPECT_EQ(events.count(), 1);
}

TEST_F(BackendSignInTest, ATokenAnswerThatTricklesEndsTheExchangeAtTheDeadline)
{
    const QString link = harness.visit(harness.client.getOAuthSignInUrl(QStringLiteral("google")));
    // One byte every 100 ms: the token answer would take tens of seconds.
    harness.fixture.setTrickle(QStringLiteral("/auth/v1/token"), 100ms);
    // The deadline covers the exchange as a whole. With a byte every 100 ms, a limit on silence
    // alone would keep starting over, while 300 ms in total ends it after a few bytes.
    harness.client.setRequestDeadline(300ms);
    QSignalSpy events(&harness.client, &BackendClient::authStateChanged);

    EXPECT_FALSE(runTask(harness.client.handleIncomingLink(link)));
    EXPECT_FALSE(harness.client.currentUser());
    EXPECT_TRUE(harness.client.hasPendingSignIn()) << "a later return link may still complete the flow";
    EXPECT_EQ(events.count(), 0);
    EXPECT_TRUE(harness.lines.contains(QStringLiteral("⚠️ Sign-in could not reach the backend")));
}

TEST_F(BackendSignInTest, ARestartedClientIsSignedInAndRenewsAnExpiredTokenOnce)
{
    harness.signIn(harness.client);
    const QString firstToken = harness.client.session()->accessToken;

    // Still fresh: the restarted client goes on with the stored tokens.
    auto restarted = harness.restart();
    // The spy is attached before restoreSession, which is where the initialSession event is sent.
    QSignalSpy events(restarted.get(), &BackendClient::authStateChanged);
    runTask(restarted->restoreSession());
    ASSERT_TRUE(restarted->currentUser());
    EXPECT_EQ(restarted->currentUser()->id, QStringLiteral("user-amina"));
    EXPECT_EQ(restarted->session()->accessToken, firstToken);
    // A token that is still valid is reused as it is, so a restart alone costs no refresh request.
    EXPECT_EQ(harness.tokenRequests(QStringLiteral("refresh_token")), 0);
    ASSERT_EQ(events.count(), 1);
    EXPECT_EQ(events.at(0).at(0).value<AuthEvent>(), AuthEvent::initialSession);
    restarted.reset();
    // This drops the session from the first client's memory but not from the secret store, from
    // which the next client restores it. It also keeps the first client from renewing the same
    // tokens when the clock jumps.
    harness.client.setSession(std::nullopt); // the first run is over

    // Started again after the token ran out: renewed once, before the first request.
    harness.time.jump(2h);
    auto late = harness.restart();
    runTask(late->restoreSession());
    readProfiles(*late);
    readProfiles(*late);
    // The second read finds the token already renewed, so two requests cost one refresh.
    EXPECT_EQ(harness.tokenRequests(QStringLiteral("refresh_token")), 1);
    ASSERT_TRUE(late->session());
    EXPECT_NE(late->session()->accessToken, firstToken);
    EXPECT_EQ(harness.lastBearer(), "Bearer " + late->session()->accessToken.toUtf8());
}

TEST_F(BackendSignInTest, TheProtectedStoreKeepsTheSessionAndNoLineHoldsAToken)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("preferences.sqlite"));
    DebugPrintCapture printed;
    {
        // The inner block closes the database before its file is read below, so that the bytes on
        // disk can be examined as a finished run leaves them.
        Preferences preferences(path);
        auto protectedStore = std::make_shared<ProtectedPreferenceStore>(
            &preferences, std::make_shared<FakeProtector>(), QByteArrayLiteral("session"));
        BackendAuthOptions options = harness.client.authOptions();
        options.secrets = protectedStore;
        // The store has to be swapped before the sign-in, or the first tokens would go to the
        // harness's own store.
        harness.client.setAuthOptions(options);
        harness.signIn(harness.client);
        harness.time.jump(2h);
        readProfiles(harness.client); // renews: a second pair of tokens

        // A second client with the same options shows that the store can give the session back, so
        // the search below does not pass merely because nothing was saved.
        BackendClient restarted;
        restarted.initialize(harness.fixture.url(), harness.fixture.anonKey());
        restarted.setAuthOptions(options);
        runTask(restarted.restoreSession());
        ASSERT_TRUE(restarted.currentUser());
    }
    // One token from the sign-in and one from the renewal. A count of two also shows that the
    // restarted client took over the renewed session without asking for a third.
    ASSERT_EQ(harness.fixture.issuedAccessTokens().size(), 2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QStringList lines = harness.lines + printed.lines();
    for (const QString &token : harness.fixture.issuedAccessTokens()) {
        EXPECT_FALSE(bytes.contains(token.toUtf8()));
        // The refresh token is derived from the access token by swapping one word, so this check
        // depends on how the fixture backend names its tokens and has to change along with it.
        EXPECT_FALSE(bytes.contains(QString(token).replace(QStringLiteral("access"), QStringLiteral("refresh")).toUtf8()));
        for (const QString &line : lines)
            EXPECT_FALSE(line.contains(token)) << line.toStdString();
    }
}

TEST_F(BackendSignInTest, WithoutASecretServiceTheSignInLastsThisProcessOnly)
{
    QTemporaryDir home;
    // HOME and XDG_DATA_HOME point to an empty folder before the store is created, so that no
    // keyring of the person running the test can be found.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    // The private bus takes the place of the session bus for this process and has no secret
    // service on it, which is the condition under test.
    PrivateBus bus(PrivateBus::AsThisProcessSessionBus);
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    BackendAuthOptions options = harness.client.authOptions();
    options.secrets = std::make_shared<KeychainSecretStore>(QStringLiteral("MiqveraTest"));
    harness.client.setAuthOptions(options);

    harness.signIn(harness.client);
    EXPECT_TRUE(harness.client.currentUser()) << "signed in for this run";
    // The failed save is reported once and does not undo the sign-in.
    EXPECT_EQ(harness.lines.filter(QStringLiteral("⚠️ No secret service")).size(), 1) << harness.lines.join('\n').toStdString();

    BackendClient restarted;
    restarted.initialize(harness.fixture.url(), harness.fixture.anonKey());
    restarted.setAuthOptions(options);
    runTask(restarted.restoreSession());
    // The same store gives nothing back, so the session lived only in the first client's memory.
    EXPECT_FALSE(restarted.currentUser());
}

TEST_F(BackendSignInTest, RotatedTokensAreStoredBeforeUseAndRefreshedOneAtATime)
{
    harness.signIn(harness.client);
    QSignalSpy events(&harness.client, &BackendClient::authStateChanged);
    // The jump moves the clock past the expiry, so the timer and both requests below all want a
    // new token at about the same time.
    harness.time.jump(2h); // expired: the armed timer starts a refresh as well

    // A QCoro task starts running when it is created, so both requests are under way before either
    // is awaited.
    QCoro::Task<QJsonArray> first = harness.client.from(QStringLiteral("profiles")).select(QStringLiteral("id")).rows();
    QCoro::Task<QJsonArray> second = harness.client.from(QStringLiteral("profiles")).select(QStringLiteral("id")).rows();
    runTask(std::move(first));
    runTask(std::move(second));
    // All of them have to share one refresh. Tokens rotate, so a second refresh would present a
    // refresh token that the first had already replaced.
    EXPECT_EQ(harness.tokenRequests(QStringLiteral("refresh_token")), 1);
    ASSERT_EQ(events.count(), 1);
    EXPECT_EQ(events.at(0).at(0).value<AuthEvent>(), AuthEvent::tokenRefreshed);

    // The secret is decoded from the store itself, to prove that the new pair was saved and not
    // just kept in memory.
    const auto stored = backend_session::decode(harness.secrets->secrets.value(backend_session::secretName()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->accessToken, harness.fixture.issuedAccessTokens().constLast());
    EXPECT_EQ(harness.client.session()->refreshToken, stored->refreshToken);
    EXPECT_EQ(harness.lastBearer(), "Bearer " + stored->accessToken.toUtf8());
}

TEST_F(BackendSignInTest, TheTimerRenewsBeforeExpiryAndARefusalSignsOut)
{
    harness.signIn(harness.client);
    QSignalSpy events(&harness.client, &BackendClient::authStateChanged);
    harness.time.advance(3540s); // a minute before the hour runs out
    // Advancing the fake time only fires the timer; the backend's answer arrives through the real
    // event loop, so the test has to wait for the signal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.count() == 1; }));
    EXPECT_EQ(events.at(0).at(0).value<AuthEvent>(), AuthEvent::tokenRefreshed);

    harness.fixture.setRefreshRefused(true);
    // The renewal armed a new timer for the new token, so the same 3540 seconds, 3600 less 60,
    // reach the next attempt.
    harness.time.advance(3540s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.count() == 2; }));
    // A refusal is a definite answer that the session is over, so the client signs out and deletes
    // the stored secret.
    EXPECT_EQ(events.at(1).at(0).value<AuthEvent>(), AuthEvent::signedOut);
    EXPECT_FALSE(harness.client.currentUser());
    EXPECT_FALSE(harness.secrets->secrets.contains(backend_session::secretName()));
}

TEST_F(BackendSignInTest, ARefreshThatGetsNoAnswerKeepsTheSession)
{
    harness.signIn(harness.client);
    harness.fixture.setUnreachable(true);
    harness.time.jump(2h);
    // The token has expired and cannot be renewed, so the request itself fails.
    EXPECT_ANY_THROW(readProfiles(harness.client));
    // No answer says nothing about the session, unlike a refusal, so a lost connection must not
    // sign the user out.
    EXPECT_TRUE(harness.client.currentUser());
    EXPECT_TRUE(harness.secrets->secrets.contains(backend_session::secretName()));

    harness.fixture.setUnreachable(false);
    readProfiles(harness.client);
    // The kept refresh token still works: the first request after the connection returns renews
    // and carries the newest access token.
    EXPECT_EQ(harness.lastBearer(), "Bearer " + harness.fixture.issuedAccessTokens().constLast().toUtf8());
}

TEST_F(BackendSignInTest, SignOutEndsTheSessionAtTheBackendFirst)
{
    harness.signIn(harness.client);
    // Copied now, because the session is gone by the time the logout request is checked.
    const QString token = harness.client.session()->accessToken;
    QSignalSpy events(&harness.client, &BackendClient::authStateChanged);

    harness.fixture.setUnreachable(true);
    // If the backend cannot be told, the sign-out fails as a whole: user, secret and events stay
    // as they were, and the call can be repeated.
    EXPECT_THROW(runTask(harness.client.signOut()), BackendNetworkError);
    EXPECT_TRUE(harness.client.currentUser());
    EXPECT_TRUE(harness.secrets->secrets.contains(backend_session::secretName()));
    EXPECT_EQ(events.count(), 0);

    harness.fixture.setUnreachable(false);
    runTask(harness.client.signOut());
    const QList<FixtureRequest> logouts = harness.fixture.requestsTo(QStringLiteral("/auth/v1/logout"));
    // Only the second attempt reached the backend, so one logout is recorded, and it must carry
    // the user's own token.
    ASSERT_EQ(logouts.size(), 1);
    EXPECT_EQ(logouts.at(0).header("authorization"), "Bearer " + token.toUtf8());
    EXPECT_FALSE(harness.fixture.isSessionLive(token));
    ASSERT_EQ(events.count(), 1);
    EXPECT_EQ(events.at(0).at(0).value<AuthEvent>(), AuthEvent::signedOut);
    EXPECT_FALSE(harness.client.currentUser());
    EXPECT_TRUE(harness.secrets->secrets.isEmpty());

    readProfiles(harness.client);
    // Without a user, requests go on with the anonymous key as their bearer; the old token must
    // not be sent again.
    EXPECT_EQ(harness.lastBearer(), "Bearer " + harness.fixture.anonKey().toUtf8());
}
