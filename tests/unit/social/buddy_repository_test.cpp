/*
 * Exercises BuddyRepository against the backend fixture: links, invites, display names, deletion
 * and the labels kept on the device. A test seeds rows, signs in as one of three users, runs
 * repository calls to their end and then checks either the returned values or the fixture's rows.
 * Calls act for whoever is signed in at that moment, so the order of signIn and the calls is part
 * of each scenario. Some tests go straight to the client to see what the backend itself refuses or
 * hides.
 */
#include <gtest/gtest.h>

#include "social_test_support.h"
#include "utils/shown_name.h"

namespace {

// Adds a repository built on the base fixture's sources, and two helpers: one turns a refusal into
// a comparable string, the other reads a stored link whoever is signed in.
class BuddyRepositoryTest : public SocialBackendTest {
protected:
    // The backend's refusal message of a failed call, or empty when it went through.
    template <typename T>
    QString refusalOf(QCoro::Task<T> task)
    {
        // The task's result is dropped, so one template serves calls of different result types.
        // Only BackendRequestError is turned into text; another exception, such as
        // BuddyNotSignedInException, passes through and fails the test.
        try {
            runTask(std::move(task));
        } catch (const BackendRequestError &error) {
            return error.message();
        }
        return {};
    }

    QJsonObject linkRow(const QString &id)
    {
        // Reads the fixture's table directly rather than through the client, so the row can be
        // inspected even while a user who may not see it is signed in. An unknown id gives an
        // empty object.
        for (const QJsonValue &row : fixture.rows(QStringLiteral("buddy_links"))) {
            if (row.toObject().value(QStringLiteral("id")).toString() == id)
                return row.toObject();
        }
        return {};
    }

    BuddyRepository repository{sources()};
};

} // namespace

TEST_F(BuddyRepositoryTest, ListsOnlyTheCallersActiveLinks)
{
    // Of the three links, the second names A but is revoked and the third is active but joins B
    // and C, so A is left with this one.
    const QString ab = social.seedLink(kA, kB, QStringLiteral("2026-03-05T23:30:00.000Z"));
    social.seedLink(kC, kA, QStringLiteral("2026-03-06T10:00:00.000Z"), QStringLiteral("revoked"));
    social.seedLink(kB, kC, QStringLiteral("2026-03-07T10:00:00.000Z"));

    signIn(kA);
    const QList<BuddyLink> links = runTask(repository.getActiveLinks());
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].id, ab);
    // buddyIdFor returns the other side of the link: asked for A it gives B, asked for B it gives
    // A.
    EXPECT_EQ(links[0].buddyIdFor(kA), kB);
    EXPECT_EQ(links[0].buddyIdFor(kB), kA);
    // The seeded time is half an hour before midnight UTC, so a conversion to a zone further ahead
    // than that would turn the date into 6 March.
    EXPECT_EQ(links[0].createdAt.date(), QDate(2026, 3, 5));

    signIn(kB);
    // B is a party to two active links, once as the second user and once as the first, so both
    // columns have to be matched.
    EXPECT_EQ(runTask(repository.getActiveLinks()).size(), 2);
}

TEST_F(BuddyRepositoryTest, OnlyLinksJoiningTheUserToSomeoneElseAreTheUsersAndNamesKeepTheirOrder)
{
    // A row that names the user on both sides passes the backend's filter
    // but links the user to no one.
    social.seedLink(kA, kA, QStringLiteral("2026-03-04T10:00:00.000Z"));
    const QString ab = social.seedLink(kA, kB, QStringLiteral("2026-03-05T23:30:00.000Z"));
    // Typed as "evil" after a right-to-left override, it would read "live".
    social.seedProfile(kB, QString(QChar(0x202E)) + QStringLiteral("evil") + QChar(0x202C));
    signIn(kA);
    const QList<BuddyLink> links = runTask(repository.getActiveLinks());
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].id, ab);
    EXPECT_EQ(runTask(repository.getBuddyDisplayName(links[0])), QStringLiteral("evil"));

    // Embeddings, overrides, isolates and the single direction marks are removed, closed or not:
    // the third name loses five of them and becomes "abcd". Letters that are themselves
    // right-to-left stay as they are, as the last name shows.
    const struct {
        QString name;
        QString shown;
    } names[] = {
        {QStringLiteral("Amina"), QStringLiteral("Amina")},
        {QString::fromUtf8("\u2067\u202Dlive\u2069 \u200Fx\u200E"), QStringLiteral("live x")},
        {QString::fromUtf8("\u202Aa\u202Bb\u2066c\u2068d\u061C"), QStringLiteral("abcd")},
        {QString::fromUtf8("\u0639\u0627\u0626\u0634\u0629"), QString::fromUtf8("\u0639\u0627\u0626\u0634\u0629")},
    };
    for (const auto &c : names)
        EXPECT_EQ(withoutDirectionControls(c.name), c.shown) << c.name.toStdString();
}

TEST_F(BuddyRepositoryTest, SignedOutFailsBeforeAnyRequest)
{
    signOut();
    // Requests made before this point must not count, because the last check expects an empty
    // list.
    fixture.clearRequests();
    // Only this call is checked for its message; the four after it are checked for the exception
    // type.
    try {
        runTask(repository.getActiveLinks());
        FAIL() << "no sign-in was required";
    } catch (const BuddyNotSignedInException &error) {
        EXPECT_STREQ(error.what(), "Buddy features require a signed-in account.");
    }
    EXPECT_THROW(runTask(repository.createInvite()), BuddyNotSignedInException);
    EXPECT_THROW(runTask(repository.acceptInvite(QStringLiteral("CODE"))), BuddyNotSignedInException);
    EXPECT_THROW(runTask(repository.revokeLink(QStringLiteral("link-1"))), BuddyNotSignedInException);
    EXPECT_THROW(runTask(repository.deleteAllMyData()), BuddyNotSignedInException);
    EXPECT_TRUE(fixture.requests().isEmpty());
}

TEST_F(BuddyRepositoryTest, InvitesAreAcceptedOnceByAnotherUser)
{
    signIn(kA);
    const BuddyInvite invite = runTask(repository.createInvite());
    const QJsonObject stored = fixture.rows(QStringLiteral("buddy_invites")).first().toObject();
    EXPECT_EQ(stored.value(QStringLiteral("token")).toString(), invite.token);
    // This user signed in without metadata, so the invite carries the fallback name.
    EXPECT_EQ(stored.value(QStringLiteral("inviter_display_name")).toString(), QStringLiteral("A Miqvera user"));

    // The refused attempt does not use up the invite: B accepts the same token further down.
    EXPECT_EQ(refusalOf(repository.acceptInvite(invite.token)), QStringLiteral("cannot_accept_own_invite"));
    // This invite ran out a minute ago, so its expiry alone is enough for the refusal.
    social.seedInvite(kC, QStringLiteral("OLD"), QDateTime::currentDateTimeUtc().addSecs(-60));
    signIn(kB);
    EXPECT_EQ(refusalOf(repository.acceptInvite(QStringLiteral("OLD"))), QStringLiteral("invite_invalid_or_expired"));
    // An empty string from refusalOf means that the call went through. The repeat below is then
    // refused because the link already exists, and it adds no second link.
    EXPECT_EQ(refusalOf(repository.acceptInvite(invite.token)), QString());
    EXPECT_EQ(refusalOf(repository.acceptInvite(invite.token)), QStringLiteral("already_linked_to_this_buddy"));
    ASSERT_EQ(runTask(repository.getActiveLinks()).size(), 1);
    EXPECT_EQ(runTask(repository.getActiveLinks()).first().buddyIdFor(kB), kA);
}

TEST_F(BuddyRepositoryTest, TheInviterNameComesFromTheMetadata)
{
    // full_name holds a number here, which must neither become the name nor keep the usable one
    // under "name" from being found.
    signIn(kA, {{QStringLiteral("name"), QStringLiteral("Amina")}, {QStringLiteral("full_name"), 3}});
    runTask(repository.createInvite());
    EXPECT_EQ(fixture.rows(QStringLiteral("buddy_invites")).first()[QStringLiteral("inviter_display_name")].toString(),
              QStringLiteral("Amina"));
}

TEST_F(BuddyRepositoryTest, OnlyAPartyRevokesALink)
{
    const QString ab = social.seedLink(kA, kB, QStringLiteral("2026-03-05T23:30:00.000Z"));
    // A copy of the whole row, so that the comparison after the refused calls catches a change in
    // any of its fields.
    const QJsonObject before = linkRow(ab);

    signIn(kC);
    EXPECT_THROW(runTask(repository.revokeLink(ab)), BackendRequestError);
    // An id that matches no link has to fail as well, rather than pass as a revocation of nothing.
    EXPECT_THROW(runTask(repository.revokeLink(QStringLiteral("forged"))), BackendRequestError);
    EXPECT_EQ(linkRow(ab), before);

    signIn(kB);
    runTask(repository.revokeLink(ab));
    EXPECT_EQ(linkRow(ab)[QStringLiteral("status")].toString(), QStringLiteral("revoked"));
    // The trailing Z marks the stored time as UTC.
    EXPECT_TRUE(linkRow(ab)[QStringLiteral("revoked_at")].toString().endsWith(QLatin1Char('Z')));
    // B revoked the link, yet it leaves A's list too: one party is enough to end it for both.
    signIn(kA);
    EXPECT_TRUE(runTask(repository.getActiveLinks()).isEmpty());
}

TEST_F(BuddyRepositoryTest, TheBackendTakesTheCallerFromTheSession)
{
    signIn(kA);
    // The call skips the repository and names B as the user while the session belongs to A.
    const QString refusedAcceptance = refusalOf(
        client.rpc(QStringLiteral("accept_buddy_invite"), {{QStringLiteral("p_user_id"), kB}, {QStringLiteral("p_token"), QStringLiteral("X")}}));
    EXPECT_FALSE(refusedAcceptance.isEmpty());

    // The first three rows claim to be B's. The last one names A truthfully but would create an
    // active link to C with no invite accepted.
    const QList<std::pair<QString, QJsonObject>> forged{
        {QStringLiteral("buddy_invites"), {{QStringLiteral("inviter_id"), kB}, {QStringLiteral("inviter_display_name"), QStringLiteral("B")}}},
        {QStringLiteral("profiles"), {{QStringLiteral("id"), kB}, {QStringLiteral("display_name"), QStringLiteral("Forged")}}},
        {QStringLiteral("buddy_prayer_status"),
         {{QStringLiteral("user_id"), kB}, {QStringLiteral("prayer_date"), QStringLiteral("2026-06-20")},
          {QStringLiteral("prayer_name"), QStringLiteral("Fajr")}, {QStringLiteral("window_end_at"), QStringLiteral("2026-06-20T00:30:00.000Z")}}},
        {QStringLiteral("buddy_links"),
         {{QStringLiteral("id"), QStringLiteral("made-up")}, {QStringLiteral("user_a_id"), kA}, {QStringLiteral("user_b_id"), kC},
          {QStringLiteral("status"), QStringLiteral("active")}, {QStringLiteral("created_at"), QStringLiteral("2026-03-05T00:00:00.000Z")}}},
    };
    for (const auto &[table, row] : forged) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_FALSE(refusalOf(client.from(table).insert(row).execute()).isEmpty());
        // Nothing was seeded in these tables, so an empty table shows that the refused insert left
        // no row behind.
        EXPECT_TRUE(fixture.rows(table).isEmpty());
    }
}

TEST_F(BuddyRepositoryTest, AStrangerSeesNoneOfTheUsersRows)
{
    social.seedLink(kA, kB, QStringLiteral("2026-03-05T23:30:00.000Z"));
    // From here to the invite, A puts a row into each of the other three tables, so an empty
    // answer for C below means hidden rows and not missing ones.
    signIn(kA, {{QStringLiteral("full_name"), QStringLiteral("Amina")}});
    runTask(repository.syncOwnDisplayName());
    runTask(client.from(QStringLiteral("buddy_prayer_status"))
                .insert(QJsonObject{{QStringLiteral("user_id"), kA}, {QStringLiteral("prayer_date"), QStringLiteral("2026-06-20")},
                                    {QStringLiteral("prayer_name"), QStringLiteral("Fajr")},
                                    {QStringLiteral("window_end_at"), QStringLiteral("2026-06-20T00:30:00.000Z")}})
                .execute());
    runTask(repository.createInvite());

    const QStringList tables{QStringLiteral("buddy_links"), QStringLiteral("buddy_invites"),
                             QStringLiteral("buddy_prayer_status"), QStringLiteral("profiles")};
    signIn(kC);
    for (const QString &table : tables)
        EXPECT_TRUE(runTask(client.from(table).select().rows()).isEmpty()) << table.toStdString();

    // The buddy sees the name and the status, not the invite.
    signIn(kB);
    const BuddyLink link = runTask(repository.getActiveLinks()).first();
    EXPECT_EQ(runTask(repository.getBuddyDisplayName(link)), QStringLiteral("Amina"));
    EXPECT_EQ(runTask(client.from(QStringLiteral("buddy_prayer_status")).select().rows()).size(), 1);
    EXPECT_TRUE(runTask(client.from(QStringLiteral("buddy_invites")).select().rows()).isEmpty());
}

TEST_F(BuddyRepositoryTest, DeletingTouchesOnlyTheCallersData)
{
    social.seedLink(kA, kB, QStringLiteral("2026-03-05T23:30:00.000Z"));
    social.seedLink(kB, kC, QStringLiteral("2026-03-05T23:30:00.000Z"));
    social.seedInvite(kC, QStringLiteral("C-CODE"), QDateTime::currentDateTimeUtc().addDays(3));
    signIn(kA);
    runTask(repository.createInvite());
    runTask(repository.deleteAllMyData());
    // A's link to B is gone although B shares it, while the link between B and C remains.
    EXPECT_EQ(fixture.rows(QStringLiteral("buddy_links")).size(), 1);
    EXPECT_EQ(fixture.rows(QStringLiteral("buddy_invites")).size(), 1);
    // The count alone would not tell whose invite survived; the token shows that it is C's.
    EXPECT_EQ(fixture.rows(QStringLiteral("buddy_invites")).first()[QStringLiteral("token")].toString(),
              QStringLiteral("C-CODE"));
}

TEST_F(BuddyRepositoryTest, LabelsFollowTheBuddyAndMoveFromTheLinkKeys)
{
    const QString ab = social.seedLink(kA, kB, QStringLiteral("2026-03-05T23:30:00.000Z"));
    Preferences &store = *prefs.store;
    // The old key ends in the id of the link, the new contact_ keys in the id of the buddy.
    store.setString(QStringLiteral("buddy_nickname_") + ab, QStringLiteral("Sister"));
    const BuddyLink link{ab, kA, kB, QDateTime(QDate(2026, 3, 5), QTime(23, 30), Qt::UTC)};

    // Signed out: the old key is read, nothing is written.
    EXPECT_EQ(runTask(repository.getNickname(link)), QStringLiteral("Sister"));
    runTask(repository.setPhoneNumber(link, QStringLiteral("+94 77")));
    EXPECT_FALSE(store.containsKey(QStringLiteral("contact_phone_") + kB));

    signIn(kA);
    // The first read while signed in moves the label: it is written under the buddy's key and the
    // link's key is removed.
    EXPECT_EQ(runTask(repository.getNickname(link)), QStringLiteral("Sister"));
    EXPECT_EQ(store.getString(QStringLiteral("contact_nickname_") + kB), QStringLiteral("Sister"));
    EXPECT_FALSE(store.containsKey(QStringLiteral("buddy_nickname_") + ab));
    // Blanks around the number are trimmed before it is returned, while the one inside stays.
    runTask(repository.setPhoneNumber(link, QStringLiteral(" +94 77 ")));
    EXPECT_EQ(runTask(repository.getPhoneNumber(link)), QStringLiteral("+94 77"));
}
