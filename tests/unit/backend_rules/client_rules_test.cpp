/*
 * Plays through whole stories of several users with the application's client: buddies linking, a
 * family changing hands, a guest on the feature board, and an account being deleted. One client
 * serves all the users, and signIn and signOut decide in whose name the next request goes out, so
 * the order of the steps is part of each test. Ids and codes that the server answers to one user
 * are carried over to the next. Refusals are compared as text with their HTTP status, while rows a
 * caller may not see or change show up as empty answers.
 */
#include <gtest/gtest.h>

#include "account_deletion_check.h"
#include "backend/backend_client.h"
#include "task_wait.h"
#include "test_database.h"
#include "three_users_test.h"

// The application's backend client against the backend's migrations over
// HTTP: the fixture server answers the social, community and account tables
// and procedures from PostgreSQL under each caller's role and token. The
// requests are the ones the application's repositories make, so what the
// client sends and reads back meets the real schema and rules.

namespace {

// An id a client makes up for itself: never taken for a guest.
const QString kMadeUpId = QStringLiteral("5d1e2f3a-4b5c-6d7e-8f90-a1b2c3d4e5f6");

class ClientRulesTest : public ThreeUsersTest {
protected:
    // "code status": the client is held to the status it gets as well.
    QString describeRefusal(const BackendRequestError &error) override
    {
        // For example, a procedure's refusal becomes "not_authorized 403", the form the
        // expectations below are written in.
        return error.message() + QLatin1Char(' ') + QString::number(error.status());
    }

    // A link stores its two users in separate columns, so the user is looked for on either side.
    // The answer also depends on who is signed in, since the server leaves out rows the caller may
    // not read.
    QJsonArray activeLinksOf(const QString &userId)
    {
        return runTask(client.from(QStringLiteral("buddy_links"))
                           .select()
                           .eq(QStringLiteral("status"), "active")
                           .anyOf({BackendFilter::eq(QStringLiteral("user_a_id"), userId),
                                   BackendFilter::eq(QStringLiteral("user_b_id"), userId)})
                           .rows());
    }

    // A profile the caller may not read looks the same as one that does not exist: both give
    // nullopt.
    std::optional<QJsonObject> profileOf(const QString &userId)
    {
        return runTask(client.from(QStringLiteral("profiles"))
                           .select(QStringLiteral("display_name"))
                           .eq(QStringLiteral("id"), userId)
                           .maybeSingle());
    }
};

// The code passes from A to B, who uses it up, and then to C, who gets nothing from it. The
// helpers below take a user id but ask as whoever is signed in, which is how the same question
// gets different answers for B and C.
TEST_F(ClientRulesTest, BuddiesLinkByTheServersCodeAndSeeOnlyEachOther)
{
    signIn(kA);
    runTask(client.from(QStringLiteral("profiles"))
                .upsert(QJsonObject{{"id", kA}, {"display_name", "Aisha"}})
                .execute());
    // The insert names no token; the server makes it and select() brings the stored row back.
    const QJsonObject invite = runTask(client.from(QStringLiteral("buddy_invites"))
                                           .insert(QJsonObject{{"inviter_id", kA}, {"inviter_display_name", "Aisha"}})
                                           .select()
                                           .single());
    const QString code = invite.value(QStringLiteral("token")).toString();
    EXPECT_EQ(code.size(), 10);
    EXPECT_TRUE(invite.value(QStringLiteral("consumed_at")).isNull());
    // daysTo answers 0 if either date cannot be read, so a missing or malformed timestamp fails
    // the check for 7 days instead of passing it.
    const auto momentOf = [&](const char *key) {
        return QDateTime::fromString(invite.value(QLatin1String(key)).toString(), Qt::ISODateWithMs);
    };
    EXPECT_EQ(momentOf("created_at").daysTo(momentOf("expires_at")), 7);
    // The insert above passed for the same user and table. Naming the token column is what gets
    // this one refused, so a client cannot pick its own code.
    EXPECT_EQ(refusalOf(client.from(QStringLiteral("buddy_invites"))
                            .insert(QJsonObject{{"inviter_id", kA}, {"token", "MINE"}})
                            .execute()),
              "permission denied for table buddy_invites 403");

    signIn(kB);
    const auto accept = [&](const QString &user, const QString &token) {
        return client.rpc(QStringLiteral("accept_buddy_invite"), {{"p_user_id", user}, {"p_token", token}});
    };
    EXPECT_EQ(refusalOf(accept(kB, QStringLiteral("WRONGCODE1"))), "invite_invalid_or_expired 400");
    // B is signed in but names A as the accepting user. The refusal must leave the code unused,
    // because the next line accepts it.
    EXPECT_EQ(refusalOf(accept(kA, code)), "not_authorized 403");
    EXPECT_TRUE(runTask(accept(kB, code)).isString());
    // The code is used by now, yet B hears that the link exists. C, who has no link to A, is told
    // below that the same code is invalid.
    EXPECT_EQ(refusalOf(accept(kB, code)), "already_linked_to_this_buddy 400");
    const QJsonArray links = activeLinksOf(kB);
    ASSERT_EQ(links.size(), 1);
    // The inviter is stored on the user_a side, and the one who accepts on the other.
    EXPECT_EQ(links[0].toObject().value(QStringLiteral("user_a_id")).toString(), kA);
    EXPECT_EQ(profileOf(kA)->value(QStringLiteral("display_name")).toString(), "Aisha");

    signIn(kC);
    EXPECT_EQ(refusalOf(accept(kC, code)), "invite_invalid_or_expired 400");
    EXPECT_TRUE(activeLinksOf(kC).isEmpty());
    EXPECT_EQ(profileOf(kA), std::nullopt);

    // A marks a prayer; the buddy reads it, a stranger does not.
    signIn(kA);
    // The date is fixed, so the result does not depend on the day the test runs. The three columns
    // given to upsert as the conflict key make a repeated write hit the same row.
    const QJsonObject status{{"user_id", kA},
                             {"prayer_date", "2026-06-20"},
                             {"prayer_name", "Asr"},
                             {"window_end_at", "2026-06-20T15:02:00.000Z"},
                             {"completed_at", "2026-06-20T14:02:00.000Z"}};
    runTask(client.from(QStringLiteral("buddy_prayer_status"))
                .upsert(QJsonArray{status}, QStringLiteral("user_id,prayer_date,prayer_name"))
                .execute());
    const auto todayOf = [&](const QString &user) {
        return runTask(client.from(QStringLiteral("buddy_prayer_status"))
                           .select(QStringLiteral("user_id, prayer_name, completed_at"))
                           .eq(QStringLiteral("prayer_date"), "2026-06-20")
                           .in(QStringLiteral("user_id"), {user})
                           .rows());
    };
    signIn(kB);
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(todayOf(kA).size(), 1);
    EXPECT_FALSE(todayOf(kA)[0].toObject().value(QStringLiteral("completed_at")).isNull());
    // B may read A's row but not write it: this upsert would clear A's completed_at, as
    // QJsonValue() is sent as null.
    EXPECT_EQ(refusalOf(client.from(QStringLiteral("buddy_prayer_status"))
                            .upsert(QJsonObject{{"user_id", kA},
                                                {"prayer_date", "2026-06-20"},
                                                {"prayer_name", "Asr"},
                                                {"window_end_at", "2026-06-20T15:02:00.000Z"},
                                                {"completed_at", QJsonValue()}},
                                    QStringLiteral("user_id,prayer_date,prayer_name"))
                            .execute()),
              "new row violates row-level security policy for table \"buddy_prayer_status\" 403");
    signIn(kC);
    EXPECT_TRUE(todayOf(kA).isEmpty());

    // B ends the link; A cannot bring it back.
    signIn(kB);
    // The id comes from the links B read earlier, so A can be made to aim at the same row after it
    // has been revoked.
    const QString linkId = links[0].toObject().value(QStringLiteral("id")).toString();
    runTask(client.from(QStringLiteral("buddy_links"))
                .update(QJsonObject{{"status", "revoked"}, {"revoked_at", "2026-06-20T16:30:00.000Z"}})
                .eq(QStringLiteral("id"), linkId)
                .execute());
    signIn(kA);
    // A row that the rules keep from being updated raises no error; the update just matches
    // nothing. select() returns the changed rows, so an empty list means that A changed none.
    EXPECT_TRUE(runTask(client.from(QStringLiteral("buddy_links"))
                            .update(QJsonObject{{"status", "active"}})
                            .eq(QStringLiteral("id"), linkId)
                            .select()
                            .rows())
                    .isEmpty());
    EXPECT_TRUE(activeLinksOf(kA).isEmpty());
}

// A founds the family, B joins as a plain member and C stays outside. Each tries what the role
// does not allow, until A hands the family to B and leaves.
TEST_F(ClientRulesTest, FamiliesKeepTheirRulesOnTheServer)
{
    signIn(kA);
    // The blanks around the name are there to be trimmed by the server; the name is compared
    // without them further down.
    const QString id = runTask(client.rpc(QStringLiteral("create_family"), {{"p_name", "  The Khans "}})).toString();
    EXPECT_EQ(refusalOf(client.rpc(QStringLiteral("create_family"), {{"p_name", "Another"}})),
              "already_family_admin 400");
    // A null display name is sent on purpose and has to be accepted.
    const QJsonObject invite = runTask(
        client.from(QStringLiteral("family_invites"))
            .insert(QJsonObject{{"family_id", id}, {"inviter_id", kA}, {"inviter_display_name", QJsonValue()}})
            .select()
            .single());
    const QJsonArray mine = runTask(client.from(QStringLiteral("families"))
                                        .select()
                                        .order(QStringLiteral("created_at"), SortOrder::Descending)
                                        .rows());
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine[0].toObject().value(QStringLiteral("name")).toString(), "The Khans");
    EXPECT_EQ(mine[0].toObject().value(QStringLiteral("created_by")).toString(), kA);

    signIn(kB);
    // Accepting answers the id of the family joined, not that of a membership.
    EXPECT_EQ(runTask(client.rpc(QStringLiteral("accept_family_invite"),
                                 {{"p_token", invite.value(QStringLiteral("token")).toString()}}))
                  .toString(),
              id);
    EXPECT_EQ(runTask(client.from(QStringLiteral("family_members"))
                          .select()
                          .eq(QStringLiteral("family_id"), id)
                          .eq(QStringLiteral("status"), "active")
                          .rows())
                  .size(),
              2);
    // B is only a member at this point, so removing A and making an invite are both refused with
    // the same code.
    const QJsonObject target{{"p_family_id", id}, {"p_target_user_id", kA}};
    EXPECT_EQ(refusalOf(client.rpc(QStringLiteral("remove_family_member"), target)), "not_family_admin 400");
    EXPECT_EQ(refusalOf(client.from(QStringLiteral("family_invites"))
                            .insert(QJsonObject{{"family_id", id}, {"inviter_id", kB}})
                            .execute()),
              "not_family_admin 400");
    // Unlike the two refusals above, a forbidden rename is no error: it matches no row and returns
    // an empty list.
    EXPECT_TRUE(runTask(client.from(QStringLiteral("families"))
                            .update(QJsonObject{{"name", "Mine"}})
                            .eq(QStringLiteral("id"), id)
                            .select()
                            .rows())
                    .isEmpty());

    signIn(kC);
    EXPECT_EQ(runTask(client.from(QStringLiteral("families")).select().eq(QStringLiteral("id"), id).maybeSingle()),
              std::nullopt);
    EXPECT_EQ(refusalOf(client.rpc(QStringLiteral("leave_family"), {{"p_family_id", id}})),
              "not_family_member 400");

    signIn(kA);
    // The order matters: A is the only admin and cannot leave until B has been promoted.
    EXPECT_EQ(refusalOf(client.rpc(QStringLiteral("leave_family"), {{"p_family_id", id}})),
              "cannot_leave_as_last_admin 400");
    runTask(client.rpc(QStringLiteral("promote_family_member"), {{"p_family_id", id}, {"p_target_user_id", kB}}));
    runTask(client.rpc(QStringLiteral("leave_family"), {{"p_family_id", id}}));
    EXPECT_TRUE(runTask(client.from(QStringLiteral("families")).select().rows()).isEmpty());
    // Asked of the database directly, since A no longer sees the family through the client. It has
    // to outlive its founder's leaving.
    EXPECT_EQ(value("select name from families"), "The Khans");
}

// The same requests are sent first with the public key, then as a guest, and at the end as A. What
// changes in the refusals is the status: 401 without a session, 403 with one that lacks the right.
TEST_F(ClientRulesTest, TheBoardCountsVotesAndLimitsFeedbackOnTheServer)
{
    signOut();
    // With GuestUse::ifHeld the request goes out under the guest's session once there is one and
    // under the public key before that, so this one helper covers both situations.
    const auto post = [&](const QString &user) {
        return client.from(QStringLiteral("feature_requests"), GuestUse::ifHeld)
            .insert(QJsonObject{{"user_id", user}, {"title", "Qibla on the lock screen"}, {"description", ""}})
            .execute();
    };
    // The public key reads the board and does nothing on it.
    EXPECT_EQ(refusalOf(post(kMadeUpId)), "permission denied for table feature_requests 401");
    // Asking with ifHeld must not sign anybody in, so there is still no guest after it.
    EXPECT_EQ(runTask(client.guestUserId(BackendClient::GuestStart::ifHeld)), std::nullopt);

    // A guest is who the anonymous sign-in made.
    const QString guest = runTask(client.guestUserId(BackendClient::GuestStart::signIn)).value_or(QString());
    EXPECT_EQ(value("select is_anonymous::text from auth.users where id = $1", {guest}), "true");
    // Having a guest session does not let the caller post under another id: the row's user_id must
    // be the session's own.
    EXPECT_EQ(refusalOf(post(kMadeUpId)), "new row violates row-level security policy for table \"feature_requests\" 403");
    runTask(post(guest));
    const QJsonArray requests = runTask(client.from(QStringLiteral("feature_requests"))
                                            .select()
                                            .order(QStringLiteral("vote_count"), SortOrder::Descending)
                                            .rows());
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject request = requests[0].toObject();
    EXPECT_EQ(request.value(QStringLiteral("status")).toString(), "pending");
    // The default of -1 keeps a missing or non-numeric count from passing as 0.
    EXPECT_EQ(request.value(QStringLiteral("vote_count")).toInt(-1), 0);
    EXPECT_FALSE(request.value(QStringLiteral("created_at")).toString().isEmpty());
    const QString requestId = request.value(QStringLiteral("id")).toString();
    const auto vote = [&](const QString &user) {
        return client.rpc(QStringLiteral("toggle_feature_vote"), {{"p_user_id", user}, {"p_request_id", requestId}},
                          GuestUse::ifHeld);
    };
    // The count goes from 0 to 1, and the caller learns its own new state along with it.
    EXPECT_EQ(runTask(vote(guest)).toObject(), (QJsonObject{{"voted", true}, {"vote_count", 1}}));
    // The count changes through the voting procedure and not by a direct write, not even from the
    // request's author.
    EXPECT_EQ(refusalOf(client.from(QStringLiteral("feature_requests"), GuestUse::ifHeld)
                            .update(QJsonObject{{"vote_count", 100000}})
                            .eq(QStringLiteral("id"), requestId)
                            .execute()),
              "permission denied for table feature_requests 403");
    // One id belongs to a registered user and the other to nobody; the guest is refused under both
    // alike.
    for (const QString &other : {kA, kMadeUpId})
        EXPECT_EQ(refusalOf(vote(other)), "not_authorized 403");
    // Nobody else reads who voted.
    EXPECT_EQ(refusalOf(client.from(QStringLiteral("feature_request_votes")).select().rows()),
              "permission denied for table feature_request_votes 401");

    const auto feedback = [&](const QString &user) {
        return client.from(QStringLiteral("app_feedback"), GuestUse::ifHeld)
            .insert(QJsonObject{{"user_id", user}, {"rating", 5}, {"message", ""}})
            .execute();
    };
    // The guest claims to be signed in. Were the claim believed, the weekly limit for accounts
    // would stop it after its first feedback; the loop below gets to three, so the server goes by
    // the session.
    const auto check = [&] {
        return client.rpc(QStringLiteral("check_feedback_limit"), {{"p_user_id", guest}, {"p_is_signed_in", true}},
                          GuestUse::ifHeld);
    };
    // The check is asked before each insert, as it has to pass with 0, 1 and 2 rows stored. With 3
    // stored, the check and the insert itself are both refused.
    for (int i = 0; i < 3; ++i) {
        runTask(check());
        runTask(feedback(guest));
    }
    EXPECT_EQ(refusalOf(check()), "feedback_limit_reached 400");
    EXPECT_EQ(refusalOf(feedback(guest)), "feedback_limit_reached 400");
    EXPECT_EQ(refusalOf(feedback(kMadeUpId)),
              "new row violates row-level security policy for table \"app_feedback\" 403");
    // A guest may read its own feedback, and the three rows show that the refused inserts stored
    // nothing.
    EXPECT_EQ(runTask(client.from(QStringLiteral("app_feedback"), GuestUse::ifHeld)
                          .select(QStringLiteral("id"))
                          .eq(QStringLiteral("user_id"), guest)
                          .rows())
                  .size(),
              3);
    // A guest is no account: nothing social is open to it.
    EXPECT_EQ(refusalOf(client.rpc(QStringLiteral("create_family"), {{"p_name", "Guests"}}, GuestUse::ifHeld)),
              "not_authorized 403");

    signIn(kA);
    // Another user's request is not deleted, but this raises no error either, so only the count on
    // the next line tells.
    runTask(client.from(QStringLiteral("feature_requests")).remove().eq(QStringLiteral("id"), requestId).execute());
    EXPECT_EQ(runTask(client.from(QStringLiteral("feature_requests")).select().rows()).size(), 1);
    runTask(feedback(kA));
    // The opposite claim to the guest's: A says it is not signed in and is still held to the limit
    // for accounts, which its single feedback has reached.
    EXPECT_EQ(refusalOf(client.rpc(QStringLiteral("check_feedback_limit"),
                                   {{"p_user_id", kA}, {"p_is_signed_in", false}})),
              "feedback_limit_reached 400");
}

// A is first given rows in many places: a buddy link, a profile, a family with another member, a
// feature request and feedback. The deletion then has something to miss in each of them.
TEST_F(ClientRulesTest, AnAccountsDeletionLeavesNoRowOfIt)
{
    signIn(kB);
    // B makes this invite and A accepts it, so A also appears in rows that belong to someone else.
    const QString code = runTask(client.from(QStringLiteral("buddy_invites"))
                                     .insert(QJsonObject{{"inviter_id", kB}})
                                     .select()
                                     .single())
                             .value(QStringLiteral("token"))
                             .toString();
    signIn(kA);
    runTask(client.from(QStringLiteral("profiles")).upsert(QJsonObject{{"id", kA}, {"display_name", "A"}}).execute());
    runTask(client.rpc(QStringLiteral("accept_buddy_invite"), {{"p_user_id", kA}, {"p_token", code}}));
    const QString family = runTask(client.rpc(QStringLiteral("create_family"), {{"p_name", "Khans"}})).toString();
    const QString familyCode = runTask(client.from(QStringLiteral("family_invites"))
                                           .insert(QJsonObject{{"family_id", family}, {"inviter_id", kA}})
                                           .select()
                                           .single())
                                   .value(QStringLiteral("token"))
                                   .toString();
    signIn(kC);
    // C joins as a plain member, which leaves A the only admin when the account goes.
    runTask(client.rpc(QStringLiteral("accept_family_invite"), {{"p_token", familyCode}}));
    signIn(kA);
    runTask(client.from(QStringLiteral("feature_requests"))
                .insert(QJsonObject{{"user_id", kA}, {"title", "Hijri widget"}, {"description", ""}})
                .execute());
    runTask(client.from(QStringLiteral("app_feedback"))
                .insert(QJsonObject{{"user_id", kA}, {"rating", 5}, {"message", "Good"}})
                .execute());

    // The procedure takes no user id and works on its caller, so A has to be signed in when the
    // callback runs.
    expectDeletionLeavesNoRow(testDatabase(), client, kA,
                              [this]() { runTask(client.rpc(QStringLiteral("delete_my_buddy_family_data"))); });
    // The family passes to its remaining member.
    signIn(kC);
    // No family id is given: the query returns the active memberships C can see, and C belongs to
    // this family alone.
    const QJsonArray members =
        runTask(client.from(QStringLiteral("family_members")).select().eq(QStringLiteral("status"), "active").rows());
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members[0].toObject().value(QStringLiteral("role")).toString(), "admin");
}

} // namespace
