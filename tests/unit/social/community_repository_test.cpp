/*
 * Runs CommunityRepository against a fixture backend and checks both what each call returns and
 * what the backend recorded: rows, requests and function calls. Tests seed rows, start coroutine
 * tasks, finish them with runTask and then read the fixture back. One test clock drives the
 * client's sessions and the seeded tables, and one secret store holds the guest's session, so a
 * second client given that store carries on as the same guest. Some tests skip the repository and
 * use the client directly, to show that the refusal comes from the backend.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "backend/backend_session.h"
#include "community_backend.h"
#include "data/repositories/social/community_repository.h"
#include "memory_secret_store.h"
#include "social_test_support.h"

namespace {

class CommunityRepositoryTest : public SocialBackendTest {
protected:
    // The tables and the client's sign-in code read the same test clock, in UTC, so a single
    // time.advance ages sessions and rows together. With separate clocks the expiry and limit
    // tests would not agree on what is now.
    void SetUp() override
    {
        SocialBackendTest::SetUp();
        community.now = [this] { return time.now().toUTC(); };
        BackendAuthOptions options;
        options.secrets = secrets;
        options.now = [this] { return time.now().toUTC(); };
        client.setAuthOptions(options);
    }

    // The guest's session as the secret store keeps it: its user's id.
    QString storedGuest() const
    {
        // A store without the guest's secret hands decode an empty value, which gives no session
        // and so an empty id. Tests rely on that to assert that no guest is kept.
        const auto session = backend_session::decode(secrets->secrets.value(backend_session::guestSecretName()));
        return session ? session->user.id : QString();
    }
    int anonymousSignIns() const
    {
        // Counts from the last fixture.clearRequests, not from the start of the test, so a test
        // that clears in between has to expect a fresh count.
        int count = 0;
        for (const FixtureRequest &request : fixture.requestsTo(QStringLiteral("/auth/v1/signup")))
            count += request.method == "POST" ? 1 : 0;
        return count;
    }
    // Whether the call went through (false when the backend or the client refused it).
    template <typename T>
    static bool succeeds(QCoro::Task<T> task)
    {
        // The task's result is dropped, so this suits calls where only acceptance matters.
        // Anything thrown that is not a std::exception still escapes and fails the test.
        try {
            runTask(std::move(task));
            return true;
        } catch (const std::exception &) {
            return false;
        }
    }
    QJsonArray rowsOf(const char *table) const { return fixture.rows(QString::fromLatin1(table)); }
    // The user_id filters sent to a table, in order.
    QStringList userFilters(const QString &table) const
    {
        QStringList filters;
        for (const FixtureRequest &request : fixture.requestsTo(QStringLiteral("/rest/v1/") + table)) {
            for (const QString &part : QString::fromUtf8(request.rawQuery).split(u'&')) {
                // The prefix is 11 characters long, so mid(11) leaves just the value, still
                // percent-encoded. A request without such a filter adds nothing, which lets an
                // exact list comparison also prove how many filtered reads were made.
                if (part.startsWith(QStringLiteral("user_id=eq.")))
                    filters << QUrl::fromPercentEncoding(part.mid(11).toUtf8());
            }
        }
        return filters;
    }
    QList<FixtureFunctionCall> notices() const
    {
        // Calls the function refused are listed as well, so a failed notice still raises the
        // count.
        return fixture.functionCalls(QStringLiteral("notify-feature-upvote"));
    }

    CommunityBackend community{fixture};
    // Shared ownership lets a test hand the same store to a second client and so play an app
    // restart.
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    // The repository works through pointers to the client and the clock, so changes a test makes
    // to either, such as signing in or advancing time, reach it without rebuilding it.
    CommunityRepository repository{CommunitySources{&client, &time}};
};

TEST_F(CommunityRepositoryTest, AGuestIsMadeByTheBackendWhenItFirstActsAndKeptInTheSecretStore)
{
    const QString request = community.seedRequest(kB, QStringLiteral("Widgets"), 0);
    // The board's load and the limit check start together as the screen
    // opens: reading makes no guest, and a guest who never acted has no
    // votes and no feedback to ask for.
    QCoro::Task<QList<FeatureRequest>> listing = repository.getFeatureRequests();
    QCoro::Task<std::optional<QString>> limit = repository.checkFeedbackLimit();
    EXPECT_FALSE(runTask(std::move(listing)).first().hasVoted);
    EXPECT_EQ(runTask(std::move(limit)), std::nullopt);
    // Zero sign-ins here matter for the later count: the single sign-in expected after the two
    // acts can then only have come from them.
    EXPECT_EQ(anonymousSignIns(), 0);
    EXPECT_TRUE(fixture.requestsTo(QStringLiteral("/rest/v1/feature_request_votes")).isEmpty());
    EXPECT_TRUE(fixture.requestsTo(QStringLiteral("/rest/v1/app_feedback")).isEmpty());

    // Two first acts at once sign in once, and both go as that guest.
    QCoro::Task<VoteResult> voting = repository.toggleVote(request);
    QCoro::Task<> posting = repository.submitFeatureRequest(QStringLiteral("Qibla"), QString());
    EXPECT_TRUE(runTask(std::move(voting)).voted);
    runTask(std::move(posting));
    EXPECT_EQ(anonymousSignIns(), 1);
    ASSERT_EQ(fixture.anonymousUsers().size(), 1);
    const QString guest = fixture.anonymousUsers().first();
    // The stored session, the vote and the new request must all carry the one id the backend
    // issued. A second guest made by either act would show up as a mismatch here.
    EXPECT_EQ(storedGuest(), guest);
    EXPECT_EQ(rowsOf("feature_request_votes").last().toObject().value("user_id"), guest);
    EXPECT_EQ(rowsOf("feature_requests").last().toObject().value("user_id"), guest);
    EXPECT_TRUE(runTask(repository.getFeatureRequests()).first().hasVoted);
    // One filter in total: the listing at the top ran before a guest existed and asked for no
    // votes, so only the listing just above contributes.
    EXPECT_EQ(userFilters(QStringLiteral("feature_request_votes")), QStringList{guest});

    // An account takes part as itself; after signing out the same guest is
    // back, and after a restart too, without signing in again.
    fixture.clearRequests();
    // The requests were cleared just before, so the later expectation of zero anonymous sign-ins
    // covers signing in, signing out and the restart together.
    signIn(kA);
    EXPECT_FALSE(runTask(repository.getFeatureRequests()).first().hasVoted);
    EXPECT_EQ(userFilters(QStringLiteral("feature_request_votes")), QStringList{kA});
    signOut();
    // A new client has nothing in memory. It can only know the guest through the secret store
    // passed in below.
    BackendClient restarted;
    restarted.initialize(fixture.url(), fixture.anonKey());
    BackendAuthOptions options;
    options.secrets = secrets;
    options.now = [this] { return time.now().toUTC(); };
    restarted.setAuthOptions(options);
    CommunityRepository again{CommunitySources{&restarted, &time}};
    // The guest voted for this request earlier, so toggling takes the vote away. A new guest would
    // have got true here, which makes false the proof that the identity survived.
    EXPECT_FALSE(runTask(again.toggleVote(request)).voted);
    EXPECT_EQ(anonymousSignIns(), 0);
    EXPECT_EQ(rowsOf("feature_request_votes").size(), 0);

    // A guest whose session the backend no longer renews is gone: the next
    // act makes a new one.
    time.advance(std::chrono::hours(2));
    fixture.setRefreshRefused(true);
    runTask(again.toggleVote(request));
    EXPECT_EQ(anonymousSignIns(), 1);
    ASSERT_EQ(fixture.anonymousUsers().size(), 2);
    // The last row belongs to the second anonymous user, so the act was carried out under the new
    // identity and not lost with the old one.
    EXPECT_EQ(rowsOf("feature_request_votes").last().toObject().value("user_id"), fixture.anonymousUsers().last());
}

TEST_F(CommunityRepositoryTest, AnExpiringGuestIsRenewedAndAProjectWithoutGuestsRefusesTheAct)
{
    const QString request = community.seedRequest(kB, QStringLiteral("Widgets"), 0);
    runTask(repository.toggleVote(request));
    const QString guest = storedGuest();
    const QStringList tokensBefore = fixture.issuedAccessTokens();
    // At 59 minutes 30 seconds the guest's token counts as expiring, so the next act fetches
    // exactly one more token. The user id stays the same, and so the second toggle removes the
    // first vote instead of adding another.
    time.advance(std::chrono::minutes(59) + std::chrono::seconds(30));
    EXPECT_FALSE(runTask(repository.toggleVote(request)).voted);
    EXPECT_EQ(fixture.issuedAccessTokens().size(), tokensBefore.size() + 1);
    EXPECT_EQ(storedGuest(), guest);
    EXPECT_EQ(fixture.anonymousUsers().size(), 1);

    // Anonymous sign-ins switched off: the act fails and nothing is kept.
    runTask(client.forgetGuest());
    EXPECT_TRUE(storedGuest().isEmpty());
    fixture.setAnonymousSignInsRefused(true);
    EXPECT_FALSE(succeeds(repository.submitFeedback(QStringLiteral("Lovely"), 5)));
    EXPECT_TRUE(storedGuest().isEmpty());
    EXPECT_EQ(rowsOf("app_feedback").size(), 0);
}

TEST_F(CommunityRepositoryTest, RowsAreReadStrictlyAndOrderedByVotes)
{
    const QString low = community.seedRequest(kB, QStringLiteral("Low"), 3);
    // A null count reads as 0 and sorts below the counted requests: 7, 3, then none.
    const QString none = community.seedRequest(kB, QStringLiteral("Uncounted"), QJsonValue::Null);
    const QString high = community.seedRequest(kA, QStringLiteral("High"), 7);
    community.seedVote(high, kA);
    community.seedVote(low, kB);
    signIn(kA);
    const QList<FeatureRequest> list = runTask(repository.getFeatureRequests());
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].id, high);
    EXPECT_EQ(list[1].id, low);
    EXPECT_EQ(list[2].id, none);
    EXPECT_EQ(list[2].voteCount, 0);
    // Only the caller's own votes count, never another's on the same board.
    EXPECT_TRUE(list[0].hasVoted);
    EXPECT_FALSE(list[1].hasVoted);
    EXPECT_FALSE(list[2].hasVoted);

    // The smallest row the reader accepts: null description and status become an empty text and
    // "pending", a null count becomes 0, and an absent user_id becomes empty.
    const QJsonObject sparse{{"id", "r1"},          {"title", "Sparse"},     {"description", QJsonValue::Null},
                             {"vote_count", QJsonValue::Null}, {"status", QJsonValue::Null},
                             {"created_at", "2026-06-01T10:00:00.000Z"}};
    const FeatureRequest parsed = FeatureRequest::fromMap(sparse);
    EXPECT_EQ(parsed.description, "");
    EXPECT_EQ(parsed.voteCount, 0);
    EXPECT_EQ(parsed.status, "pending");
    EXPECT_EQ(parsed.userId, "");

    // Each case makes one change to the sparse row above, so a throw can only come from that
    // field. Undefined means the key is taken out, while Null leaves it present with a null value.
    struct Broken {
        const char *why;
        const char *key;
        QJsonValue value;
    };
    const QList<Broken> broken{
        {"null title", "title", QJsonValue::Null},
        {"missing created_at", "created_at", QJsonValue::Undefined},
        {"unreadable created_at", "created_at", "last week"},
        {"number as title", "title", 42},
        {"number as status", "status", 1},
        {"text as vote_count", "vote_count", "7"},
        {"fraction as vote_count", "vote_count", 1.5},
    };
    for (const Broken &c : broken) {
        SCOPED_TRACE(c.why);
        QJsonObject row = sparse;
        if (c.value.isUndefined())
            row.remove(QLatin1String(c.key));
        else
            row.insert(QLatin1String(c.key), c.value);
        EXPECT_THROW(FeatureRequest::fromMap(row), CommunityDataError);
        // One such row on the backend fails the whole list (the backend
        // itself fills a missing creation time).
        if (c.value.isUndefined())
            continue;
        // Seeded and cleared within one pass, so the next case is not failed by the row of the one
        // before.
        fixture.seed(QStringLiteral("feature_requests"), QJsonArray{row});
        EXPECT_THROW(runTask(repository.getFeatureRequests()), CommunityDataError);
        fixture.clearRows(QStringLiteral("feature_requests"));
    }
    // With the table cleared, the result is an empty list and not an error, so the failures above
    // came from the rows.
    EXPECT_TRUE(runTask(repository.getFeatureRequests()).isEmpty());
}

TEST_F(CommunityRepositoryTest, VotesNotifyTheAuthorOnlyForASignedInUpvote)
{
    const QString request = community.seedRequest(kB, QStringLiteral("Widgets"), 0);

    // A guest's up-vote: counted, nobody told.
    const VoteResult guestVote = runTask(repository.toggleVote(request));
    EXPECT_EQ(guestVote.voteCount, 1);
    EXPECT_TRUE(guestVote.voted);

    signIn(kA);
    const VoteResult up = runTask(repository.toggleVote(request));
    EXPECT_EQ(up.voteCount, 2);
    EXPECT_TRUE(up.voted);
    // The vote may return before its notice has reached the backend, so the test keeps the event
    // loop running until the call is recorded. Checking the count at once could fail by timing
    // alone.
    ASSERT_TRUE(QTest::qWaitFor([this] { return notices().size() == 1; }));
    EXPECT_EQ(notices()[0].body.toObject(),
              (QJsonObject{{"request_id", request}, {"voter_user_id", kA}}));
    EXPECT_EQ(notices()[0].caller.userId, kA);

    // Taking the vote back brings the count from 2 to 1, because the guest's earlier vote is
    // separate and stays.
    const VoteResult down = runTask(repository.toggleVote(request));
    EXPECT_EQ(down.voteCount, 1);
    EXPECT_FALSE(down.voted);

    // A failing notice leaves the vote's result.
    fixture.onFunction(QStringLiteral("notify-feature-upvote"),
                       [](const FixtureFunctionCall &) -> QJsonValue { throw FixtureRefusal("push_failed", 500); });
    const VoteResult again = runTask(repository.toggleVote(request));
    EXPECT_EQ(again.voteCount, 2);
    EXPECT_TRUE(again.voted);
    ASSERT_TRUE(QTest::qWaitFor([this] { return notices().size() == 2; }));

    // Everything sent after the votes has been answered: none of the others
    // started a notice.
    runTask(repository.getFeatureRequests());
    // Four votes have been cast and two notices recorded, both for kA's up-votes. The guest's vote
    // and kA's withdrawal account for the other two.
    EXPECT_EQ(notices().size(), 2);

    // Replies that do not have the agreed shape, an object with a true or false "voted" and a
    // "vote_count". Each has to raise an error instead of being read as some default result.
    struct Answer {
        const char *why;
        QJsonValue value;
    };
    for (const Answer &c : {Answer{"voted as text", QJsonObject{{"voted", "yes"}, {"vote_count", 1}}},
                            Answer{"no voted", QJsonObject{{"vote_count", 1}}},
                            Answer{"no count", QJsonObject{{"voted", false}}}, Answer{"not an object", 3}}) {
        SCOPED_TRACE(c.why);
        // Setting the handler again replaces the one from the previous case. It holds c by
        // reference, so the vote has to run to its end within the same pass, as runTask makes it
        // do.
        fixture.onRpc(QStringLiteral("toggle_feature_vote"), [&c](const FixtureCall &) { return c.value; });
        EXPECT_THROW(runTask(repository.toggleVote(request)), CommunityDataError);
    }
}

TEST_F(CommunityRepositoryTest, TheBackendTakesIdentityFromTheSession)
{
    const QString request = community.seedRequest(kB, QStringLiteral("Widgets"), 0);
    // kB's vote exists before anyone else asks, so an empty answer to a later read means the row
    // was withheld, not that there was none.
    community.seedVote(request, kB);
    signIn(kA);
    // Writes straight to the table, past the repository, so a false from succeeds shows the
    // backend's own check on user_id and not a courtesy of the repository.
    const auto insert = [this](const char *table, QJsonObject row) {
        return client.from(QString::fromLatin1(table)).insert(row).execute();
    };
    EXPECT_FALSE(succeeds(insert("feature_request_votes", {{"feature_request_id", request}, {"user_id", kB}})));
    EXPECT_FALSE(succeeds(insert("feature_requests", {{"user_id", kB}, {"title", "As B"}})));
    EXPECT_FALSE(succeeds(insert("app_feedback", {{"user_id", kB}, {"rating", 5}, {"message", ""}})));
    // The functions take a user id as an argument too. Naming someone other than the caller is
    // refused, for reading a limit as well as for casting a vote.
    EXPECT_FALSE(succeeds(client.rpc("toggle_feature_vote", {{"p_user_id", kB}, {"p_request_id", request}})));
    EXPECT_FALSE(succeeds(client.rpc("check_feedback_limit", {{"p_user_id", kB}, {"p_is_signed_in", true}})));
    // Reading another user's votes is not an error: the rows are left out and the list is empty.
    EXPECT_TRUE(runTask(client.from("feature_request_votes").select().eq("user_id", kB).rows()).isEmpty());

    // Nor may a guest, nor the public key alone.
    signOut();
    EXPECT_FALSE(succeeds(insert("feature_requests", {{"user_id", kB}, {"title", "Made up"}})));
    // Signs a guest in ahead of time, so that the calls below can be tried both with and without
    // that guest's session.
    runTask(client.guestUserId(BackendClient::GuestStart::signIn));
    // GuestUse::ifHeld sends the call under the guest's session. The plain insert above does not
    // ask for it, so both ways of being signed out are tried.
    const auto asGuest = [this](const char *table, QJsonObject row) {
        return client.from(QString::fromLatin1(table), GuestUse::ifHeld).insert(row).execute();
    };
    EXPECT_FALSE(succeeds(asGuest("feature_requests", {{"user_id", kB}, {"title", "As B"}})));
    EXPECT_FALSE(succeeds(client.rpc("toggle_feature_vote", {{"p_user_id", kA}, {"p_request_id", request}},
                                     GuestUse::ifHeld)));
    EXPECT_FALSE(succeeds(client.rpc("toggle_feature_vote", {{"p_user_id", kA}, {"p_request_id", request}})));
    EXPECT_FALSE(succeeds(insert("app_feedback", {{"user_id", kA}, {"rating", 5}, {"message", ""}})));
    EXPECT_FALSE(succeeds(insert("feature_requests", {{"user_id", kA}, {"title", "As A"}})));
    EXPECT_FALSE(succeeds(client.invokeFunction("notify-feature-upvote",
                                                QJsonObject{{"request_id", request}, {"voter_user_id", kA}})));
    EXPECT_TRUE(runTask(client.from("feature_request_votes").select().eq("user_id", kB).rows()).isEmpty());
    // One request and one vote are what the test seeded itself, so none of the refused attempts
    // left a row behind.
    EXPECT_EQ(rowsOf("feature_requests").size(), 1);
    EXPECT_EQ(rowsOf("app_feedback").size(), 0);
    EXPECT_EQ(rowsOf("feature_request_votes").size(), 1);
}

TEST_F(CommunityRepositoryTest, FeedbackLimitsFollowTheClock)
{
    const QDateTime now = time.now();
    // The ages are seconds before now, one feedback row for each. The message is the refusal
    // expected, or nullopt when another feedback may be sent.
    struct Case {
        const char *why;
        bool signedIn;
        QList<qint64> ageSeconds;
        std::optional<QString> message;
    };
    // 604800 seconds are 7 x 86400, exactly a week, and still within the limit; one second more is
    // free again. For guests the age does not count: 40000000 seconds are over a year, yet that
    // row is the third and blocks the guest.
    const QList<Case> cases{
        {"a week to the second", true, {604800}, CommunityRepository::weeklyLimitMessage()},
        {"a second older", true, {604801}, std::nullopt},
        {"a guest with two", false, {10, 20}, std::nullopt},
        {"a guest with three", false, {10, 20, 40000000}, CommunityRepository::guestLimitMessage()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        fixture.clearRows(QStringLiteral("app_feedback"));
        c.signedIn ? signIn(kA) : signOut();
        // Signing out does not drop the guest, so the rows have to be seeded under the id the
        // client really holds. That id is asked for here, and a guest is signed in if there is
        // none yet.
        const QString id =
            c.signedIn ? kA : runTask(client.guestUserId(BackendClient::GuestStart::signIn)).value_or(QString());
        for (qint64 age : c.ageSeconds)
            community.seedFeedback(id, now.addSecs(-age));
        EXPECT_EQ(runTask(repository.checkFeedbackLimit()), c.message);
        // The backend refuses the send in the same cases, before any row.
        const qsizetype before = rowsOf("app_feedback").size();
        EXPECT_EQ(succeeds(repository.submitFeedback(QStringLiteral("  Lovely  "), 5)), !c.message.has_value());
        EXPECT_EQ(rowsOf("app_feedback").size(), before + (c.message ? 0 : 1));
    }
}

TEST_F(CommunityRepositoryTest, TextsAreStoredTrimmed)
{
    signIn(kA);
    // Trimming takes newlines and tabs as well as spaces, and a text of blanks alone is stored as
    // an empty text instead of being refused.
    runTask(repository.submitFeatureRequest(QStringLiteral("  Dark mode \n"), QStringLiteral("   ")));
    runTask(repository.submitFeedback(QStringLiteral("  \t "), 4));
    const QJsonObject request = rowsOf("feature_requests").first().toObject();
    EXPECT_EQ(request.value("title"), "Dark mode");
    EXPECT_EQ(request.value("description"), "");
    EXPECT_EQ(request.value("user_id"), kA);
    const QJsonObject feedback = rowsOf("app_feedback").first().toObject();
    EXPECT_EQ(feedback.value("message"), "");
    EXPECT_EQ(feedback.value("rating"), 4);
    // The backend's own: a new request starts pending with no votes.
    const QList<FeatureRequest> list = runTask(repository.getFeatureRequests());
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].status, "pending");
    EXPECT_EQ(list[0].voteCount, 0);
}

TEST_F(CommunityRepositoryTest, ATitleLongerThanTheBoardTakesIsRefusedBeforeItIsSent)
{
    signIn(kA);
    // Counted in characters (an emoji is one), after trimming.
    const QString longest = QStringLiteral("  ") + QString(149, QLatin1Char('a')) + QStringLiteral("🕌  ");
    runTask(repository.submitFeatureRequest(longest, QString()));
    // One character over the limit is enough for a refusal, so 150 is the last length accepted.
    EXPECT_FALSE(succeeds(repository.submitFeatureRequest(QString(151, QLatin1Char('a')), QString())));
    EXPECT_FALSE(succeeds(repository.submitFeatureRequest(QString(3000, QLatin1Char('a')), QString())));
    EXPECT_EQ(rowsOf("feature_requests").size(), 1);
}

TEST_F(CommunityRepositoryTest, OnlyTheSignedInAuthorRemovesARequest)
{
    const QString mine = community.seedRequest(kA, QStringLiteral("Mine"), 0);
    // A request whose author is an id no test user has. It has to outlast every attempt below,
    // including the successful removal of the other one.
    const QString guests = community.seedRequest(QStringLiteral("0123abcd-0123-4567-89ab-0123456789ab"),
                                                 QStringLiteral("A guest's"), 0);
    signIn(kB);
    EXPECT_FALSE(succeeds(repository.deleteFeatureRequest(mine)));
    signOut();
    EXPECT_FALSE(succeeds(repository.deleteFeatureRequest(mine)));
    EXPECT_FALSE(succeeds(repository.deleteFeatureRequest(guests)));
    EXPECT_EQ(rowsOf("feature_requests").size(), 2);

    signIn(kA);
    // An id that matches no request is reported as a failure, so a caller never takes a removal
    // that did nothing for a success.
    EXPECT_FALSE(succeeds(repository.deleteFeatureRequest(QStringLiteral("forged"))));
    EXPECT_TRUE(succeeds(repository.deleteFeatureRequest(mine)));
    ASSERT_EQ(rowsOf("feature_requests").size(), 1);
    EXPECT_EQ(rowsOf("feature_requests").first().toObject().value("id"), guests);
}

TEST_F(CommunityRepositoryTest, AnUnsetBackendFailsAtOnce)
{
    client.resetForTests();
    EXPECT_THROW(runTask(repository.getFeatureRequests()), BackendNotInitializedError);
    EXPECT_THROW(runTask(repository.checkFeedbackLimit()), BackendNotInitializedError);
    EXPECT_THROW(runTask(repository.toggleVote(QStringLiteral("r1"))), BackendNotInitializedError);
    // The error comes before any traffic, including an anonymous sign-in, so toggling a vote on an
    // unset backend also leaves no guest behind.
    EXPECT_TRUE(fixture.requests().isEmpty());
    EXPECT_TRUE(storedGuest().isEmpty());
}

} // namespace
