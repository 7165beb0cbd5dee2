/*
 * Checks the family records, the sentences shown for failures, and FamilyRepository working
 * against a fixture backend. The record and sentence tests need no backend: they change one field
 * of a well-formed row, or wrap an error by hand. The repository tests seed families and members,
 * switch between users with signIn, and compare the outcome with the tables and the request bodies
 * the fixture recorded. Refusals are mostly checked through the sentence a user would read, so the
 * backend's codes and their wording are tested together.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "data/repositories/social/contact_label_store.h"
#include "data/repositories/social/family_repository.h"
#include "social_test_support.h"

namespace {

QJsonObject familyRow()
{
    // 23:30 at +05:30 is 18:00 UTC, so the date is 7 March whether the time is read as written or
    // in UTC.
    return {{"id", "f1"}, {"name", "The Khans"}, {"created_by", "user-a"}, {"created_at", "2026-03-07T23:30:00+05:30"}};
}
QJsonObject memberRow()
{
    return {{"id", "m1"}, {"user_id", "user-b"}, {"family_id", "f1"}, {"role", "admin"},
            {"status", "active"}, {"joined_at", "2026-03-07T10:00:00Z"}, {"removed_at", QJsonValue::Null}};
}
QJsonObject inviteRow()
{
    return {{"token", "K7P2QX"}, {"family_id", "f1"}, {"inviter_id", "user-a"}, {"inviter_display_name", "Amina"},
            {"created_at", "2026-03-07T10:00:00Z"}, {"expires_at", "2026-03-14T10:00:00Z"},
            {"consumed_at", QJsonValue::Null}};
}
// Works on a copy, so each case starts again from a good row. An Undefined value removes the key;
// a default QJsonValue() is null and is inserted as such.
QJsonObject with(QJsonObject row, const QString &key, const QJsonValue &value)
{
    if (value.isUndefined())
        row.remove(key);
    else
        row.insert(key, value);
    return row;
}

class FamilyRepositoryTest : public SocialBackendTest {
protected:
    // The sentence a user reads for the failure of a task, or empty when it went through.
    template <typename T>
    QString sentenceOf(QCoro::Task<T> task)
    {
        try {
            runTask(std::move(task));
        } catch (...) {
            // The exception is only current inside the handler, so it has to be turned into text
            // here and not after the block.
            return friendlyFamilyError(std::current_exception());
        }
        return {};
    }
    // An empty object means there is no such family, which is how the tests recognise a deleted
    // one.
    QJsonObject familyById(const QString &id) const
    {
        for (const QJsonValue &row : fixture.rows("families"))
            if (row[QStringLiteral("id")].toString() == id)
                return row.toObject();
        return {};
    }
    QJsonObject lastRpcBody(const QString &name) const
    {
        // Reads the most recent call of that function, so it has to follow directly on the call
        // being checked, and at least one such call must have been made.
        return QJsonDocument::fromJson(fixture.requestsTo("/rest/v1/rpc/" + name).last().body).object();
    }

    FamilyRepository repository{FamilySources{&client, &time}};
};

} // namespace

TEST(FamilyRecords, ReadersTakeWellFormedRowsAndRefuseTheRest)
{
    EXPECT_EQ(Family::fromMap(familyRow()).createdAt.date(), QDate(2026, 3, 7));
    EXPECT_EQ(FamilyMember::fromMap(memberRow()).role, FamilyRole::admin);
    // The role is matched exactly: "Admin" with a capital is not an admin, and unknown text falls
    // back to the lesser role. A role that is not text at all is refused further down.
    EXPECT_EQ(FamilyMember::fromMap(with(memberRow(), "role", "Admin")).role, FamilyRole::member);
    // A removal date does not make the row unreadable; it only has to be null or a real date.
    EXPECT_EQ(FamilyMember::fromMap(with(memberRow(), "removed_at", "2026-03-08T10:00:00Z")).userId, "user-b");
    EXPECT_EQ(FamilyInvite::fromMap(inviteRow()).token, "K7P2QX");
    EXPECT_EQ(FamilyInvite::fromMap(with(inviteRow(), "inviter_display_name", QJsonValue::Null)).token, "K7P2QX");
    EXPECT_EQ(familyRoleText(FamilyRole::admin), "FamilyRole.admin");
    EXPECT_EQ(familyRoleText(FamilyRole::member), "FamilyRole.member");

    // Kept as functions so that each reader runs, and throws, inside EXPECT_THROW in the loop
    // below. Building the records here would end the test at the first one.
    const QList<std::function<void()>> refused{
        [] { Family::fromMap(with(familyRow(), "created_by", QJsonValue::Null)); },
        [] { Family::fromMap(with(familyRow(), "created_at", "yesterday")); },
        [] { FamilyMember::fromMap(with(memberRow(), "removed_at", "not a date")); },
        [] { FamilyMember::fromMap(with(memberRow(), "status", QJsonValue())); },
        [] { FamilyMember::fromMap(with(memberRow(), "role", 1)); },
        [] { FamilyInvite::fromMap(with(inviteRow(), "inviter_display_name", 7)); },
        [] { FamilyInvite::fromMap(with(inviteRow(), "consumed_at", "soon")); },
    };
    for (qsizetype i = 0; i < refused.size(); ++i)
        EXPECT_THROW(refused[i](), std::invalid_argument) << "case " << i;
}

TEST(FamilyRecords, FailuresBecomeSentences)
{
    const QString wrong = "Something went wrong. Please try again.";
    // The last pair shows the limit of the general wording: already_family_admin has a sentence of
    // its own only when a family is being created, so here it falls back to the common one.
    const QList<std::pair<QString, QString>> codes{
        {"not_family_admin", "Only an admin can do that."},
        {"cannot_demote_last_admin", "This is the only admin - promote someone else first."},
        {"cannot_remove_last_admin", "This is the only admin - promote someone else first."},
        {"cannot_leave_as_last_admin", "Promote another admin before leaving."},
        {"not_family_member", "That member is no longer in this family."},
        {"use_leave_family_instead", "Use \"Leave Family\" to remove yourself."},
        {"family_full", "This family already has the maximum of 5 members."},
        {"target_already_family_admin",
         "They're already an admin of another family. Each person can be an admin of one family at a time."},
        {"already_family_admin", wrong},
    };
    for (const auto &[code, sentence] : codes)
        EXPECT_EQ(friendlyFamilyError(std::make_exception_ptr(BackendRequestError(code, 400))), sentence) << code.toStdString();
    // The type counts as well as the text: a network failure that happens to carry a known code is
    // still an unknown failure.
    EXPECT_EQ(friendlyFamilyError(std::make_exception_ptr(BackendNetworkError("not_family_admin"))), wrong);
    EXPECT_EQ(friendlyFamilyError(std::make_exception_ptr(FamilyNotSignedInException())), wrong);

    EXPECT_EQ(createFamilyErrorMessage(std::make_exception_ptr(BackendRequestError("already_family_admin", 400))),
              "You already run a Family Circle. Each account can be an admin of one family at a time.");
    // The reverse of the last pair above: the creation message knows its own code alone and does
    // not hand others on to the general table.
    EXPECT_EQ(createFamilyErrorMessage(std::make_exception_ptr(BackendRequestError("family_full", 400))), wrong);
    EXPECT_EQ(createFamilyErrorMessage(std::make_exception_ptr(std::runtime_error("x"))), wrong);
}

TEST_F(FamilyRepositoryTest, SignedOutFailsBeforeAnyRequest)
{
    signOut();
    fixture.clearRequests();
    // Written out once to check the wording of the error; the calls that follow only check its
    // type.
    try {
        runTask(repository.getMyFamilies());
        FAIL() << "no sign-in was required";
    } catch (const FamilyNotSignedInException &error) {
        EXPECT_STREQ(error.what(), "Family Circle requires a signed-in account.");
    }
    const QString f = "family-1";
    EXPECT_THROW(runTask(repository.getFamily(f)), FamilyNotSignedInException);
    EXPECT_THROW(runTask(repository.getFamilyMembers(f)), FamilyNotSignedInException);
    EXPECT_THROW(runTask(repository.createFamily("Khans")), FamilyNotSignedInException);
    EXPECT_THROW(runTask(repository.renameFamily(f, "X")), FamilyNotSignedInException);
    EXPECT_THROW(runTask(repository.deleteFamily(f)), FamilyNotSignedInException);
    EXPECT_THROW(runTask(repository.leaveFamily(f)), FamilyNotSignedInException);
    EXPECT_THROW(runTask(repository.removeMember(f, kB)), FamilyNotSignedInException);
    EXPECT_THROW(runTask(repository.promoteMember(f, kB)), FamilyNotSignedInException);
    EXPECT_THROW(runTask(repository.demoteAdmin(f, kB)), FamilyNotSignedInException);
    EXPECT_THROW(runTask(repository.createInvite(f)), FamilyNotSignedInException);
    EXPECT_THROW(runTask(repository.acceptInvite("CODE")), FamilyNotSignedInException);
    // The one call here that neither throws nor sends anything when signed out, so it can be run
    // without a check for a sign-in first.
    runTask(repository.syncOwnDisplayName());
    EXPECT_TRUE(fixture.requests().isEmpty());

    // Still answers, without the sign-in error.
    social.seedProfile(kA, "Amina");
    EXPECT_EQ(runTask(repository.getDisplayName(kA)), std::nullopt);
}

TEST_F(FamilyRepositoryTest, FamiliesAndMembersAreTheCallersNewestFirst)
{
    const QString older = social.seedFamily(kA, "Older", "2026-01-01T10:00:00.000Z");
    const QString newer = social.seedFamily(kB, "Newer", "2026-03-07T10:00:00.000Z");
    // kA is a plain member of the newer family and founder of the older one, so the list has to
    // cover both kinds of membership. The third family has no tie to kA and must not appear.
    social.seedMember(newer, kA, "member", "2026-03-08T10:00:00.000Z");
    social.seedMember(older, kB, "member", "2026-02-01T10:00:00.000Z");
    const QString strangers = social.seedFamily(kC, "Strangers", "2026-03-09T10:00:00.000Z");

    signIn(kA);
    const QList<Family> families = runTask(repository.getMyFamilies());
    ASSERT_EQ(families.size(), 2);
    EXPECT_EQ(families[0].id, newer);
    EXPECT_EQ(families[1].name, "Older");
    // A family the caller does not belong to looks the same as one that does not exist: nullopt
    // here, and an empty member list below.
    EXPECT_EQ(runTask(repository.getFamily(strangers)), std::nullopt);
    EXPECT_EQ(runTask(repository.getFamily(older))->name, "Older");
    // A name made to read backwards shows as it was typed.
    const QString reversed = social.seedFamily(kA, QString(QChar(0x202E)) + "evil", "2026-03-10T10:00:00.000Z");
    EXPECT_EQ(runTask(repository.getFamily(reversed))->name, "evil");

    const QList<FamilyMember> members = runTask(repository.getFamilyMembers(older));
    ASSERT_EQ(members.size(), 2);
    // Newest first by joining date: kB joined on 1 February, after the founder.
    EXPECT_EQ(members[0].userId, kB);
    EXPECT_EQ(members[0].role, FamilyRole::member);
    EXPECT_EQ(members[1].userId, kA);
    EXPECT_EQ(members[1].role, FamilyRole::admin);
    EXPECT_TRUE(runTask(repository.getFamilyMembers(strangers)).isEmpty());

    // One unreadable row fails the whole list.
    fixture.seed("families", QJsonArray{with(familyRow(), "created_by", QJsonValue::Null)});
    // Without this membership kA would not be shown the broken family, and the list would load
    // without ever reading it.
    social.seedMember("f1", kA);
    EXPECT_THROW(runTask(repository.getMyFamilies()), std::invalid_argument);
}

TEST_F(FamilyRepositoryTest, CreatingTrimsTheNameAndAllowsOneAdministeredFamily)
{
    signIn(kA);
    const QString id = runTask(repository.createFamily("  The Khans "));
    // The name is the whole request. No user id is sent, so the founder has to come from the
    // session, and the check on the admins below confirms it.
    EXPECT_EQ(lastRpcBody("create_family"), (QJsonObject{{"p_name", "The Khans"}}));
    EXPECT_EQ(familyById(id)["name"].toString(), "The Khans");
    EXPECT_EQ(social.activeMembers(id, "admin"), QStringList{kA});

    try {
        runTask(repository.createFamily("Second"));
        FAIL() << "a second administered family was made";
    } catch (...) {
        EXPECT_EQ(createFamilyErrorMessage(std::current_exception()),
                  "You already run a Family Circle. Each account can be an admin of one family at a time.");
    }

    runTask(repository.renameFamily(id, "  Khan Family "));
    EXPECT_EQ(familyById(id)["name"].toString(), "Khan Family");
}

TEST_F(FamilyRepositoryTest, OnlyAdminsChangeAFamilyAndItsMembers)
{
    const QString family = social.seedFamily(kA, "The Khans", "2026-03-07T10:00:00.000Z");
    social.seedMember(family, kB);
    // Kept to compare with after all the refused attempts, which shows that none of them changed
    // any field.
    const QJsonObject before = familyById(family);
    const QString onlyAdmin = "Only an admin can do that.";

    // kB belongs to the family without being an admin and kC does not belong at all; both get the
    // same answer.
    for (const QString &user : {kB, kC}) {
        SCOPED_TRACE(user.toStdString());
        signIn(user);
        EXPECT_EQ(sentenceOf(repository.renameFamily(family, "Mine")), onlyAdmin);
        EXPECT_EQ(sentenceOf(repository.deleteFamily(family)), onlyAdmin);
    }
    signIn(kA);
    // A family that does not exist gives the same sentence as one run by somebody else, even to a
    // user who is an admin elsewhere.
    EXPECT_EQ(sentenceOf(repository.renameFamily("forged", "Mine")), onlyAdmin);
    EXPECT_EQ(sentenceOf(repository.deleteFamily("forged")), onlyAdmin);
    signIn(kC);
    EXPECT_EQ(sentenceOf(repository.promoteMember(family, kC)), onlyAdmin);
    EXPECT_EQ(sentenceOf(repository.removeMember(family, kB)), onlyAdmin);
    EXPECT_EQ(familyById(family), before);
    EXPECT_EQ(social.activeMembers(family, "member"), QStringList{kB});

    signIn(kA);
    // A sole admin cannot end up outside the role by any route: leaving, removing oneself and
    // stepping down are each refused, with a sentence of their own.
    EXPECT_EQ(sentenceOf(repository.leaveFamily(family)), "Promote another admin before leaving.");
    EXPECT_EQ(sentenceOf(repository.removeMember(family, kA)), "Use \"Leave Family\" to remove yourself.");
    EXPECT_EQ(sentenceOf(repository.demoteAdmin(family, kA)), "This is the only admin - promote someone else first.");
    // Founding a family makes kC an admin there, so kC can join this one as a member but cannot be
    // promoted in it.
    const QString other = social.seedFamily(kC, "Other", "2026-03-08T10:00:00.000Z");
    social.seedMember(family, kC);
    EXPECT_EQ(sentenceOf(repository.promoteMember(family, kC)),
              "They're already an admin of another family. Each person can be an admin of one family at a time.");
    EXPECT_EQ(lastRpcBody("promote_family_member"), (QJsonObject{{"p_family_id", family}, {"p_target_user_id", kC}}));

    // With a second admin the first may leave.
    EXPECT_EQ(sentenceOf(repository.promoteMember(family, kB)), QString());
    EXPECT_EQ(sentenceOf(repository.removeMember(family, kC)), QString());
    EXPECT_EQ(sentenceOf(repository.leaveFamily(family)), QString());
    EXPECT_EQ(social.activeMembers(family), QStringList{kB});
    EXPECT_EQ(lastRpcBody("leave_family"), (QJsonObject{{"p_family_id", family}}));
    signIn(kB);
    EXPECT_EQ(sentenceOf(repository.deleteFamily(family)), QString());
    EXPECT_TRUE(familyById(family).isEmpty());
    // Deleting one family leaves the other alone, so the delete was limited to the id it was
    // given.
    EXPECT_FALSE(familyById(other).isEmpty());
}

TEST_F(FamilyRepositoryTest, InvitesAreMadeByAdminsAndJoinAFamilyOfAtMostFive)
{
    const QString family = social.seedFamily(kA, "The Khans", "2026-03-07T10:00:00.000Z");
    social.seedMember(family, kB);

    signIn(kB);
    // Being a member is not enough to invite, and the check below shows that no invite row was
    // left behind.
    EXPECT_THROW(runTask(repository.createInvite(family)), BackendRequestError);
    EXPECT_TRUE(fixture.rows("family_invites").isEmpty());

    signIn(kA, {{"full_name", "Amina"}});
    const FamilyInvite invite = runTask(repository.createInvite(family));
    const QJsonObject sent = QJsonDocument::fromJson(fixture.requestsTo("/rest/v1/family_invites").last().body).object();
    // The body holds no token, so the code is the backend's to make, and the repository returns
    // the one that was stored. The inviter's name is taken from the full_name given at sign-in.
    EXPECT_EQ(sent, (QJsonObject{{"family_id", family}, {"inviter_id", kA}, {"inviter_display_name", "Amina"}}));
    EXPECT_FALSE(invite.token.isEmpty());
    EXPECT_EQ(fixture.rows("family_invites").first()["token"].toString(), invite.token);

    signIn(kC);
    EXPECT_EQ(runTask(repository.acceptInvite(invite.token)), family);
    EXPECT_EQ(lastRpcBody("accept_family_invite"), (QJsonObject{{"p_token", invite.token}}));
    EXPECT_EQ(runTask(repository.getMyFamilies()).first().id, family);
    EXPECT_EQ(social.activeMembers(family, "member"), (QStringList{kB, kC}));

    // Gives the backend's code for the refusal, or an empty text if the invite was accepted. Other
    // kinds of error are not caught and fail the test.
    const auto refusal = [this](const QString &code) {
        try {
            runTask(repository.acceptInvite(code));
        } catch (const BackendRequestError &error) {
            return error.message();
        }
        return QString();
    };
    // kC has just used this code. Being a member already is reported ahead of the code being
    // spent, while a newcomer with the same code is told that it is invalid.
    EXPECT_EQ(refusal(invite.token), "already_family_member");
    // These expiry times are set from the real clock, one a minute past and one a week ahead, so
    // neither changes sides while the test runs.
    social.seedFamilyInvite(family, kA, "OLD", QDateTime::currentDateTimeUtc().addSecs(-60));
    social.seedFamilyInvite(family, kA, "FRESH", QDateTime::currentDateTimeUtc().addDays(7));
    const QString kD = "user-d";
    social.addUser(kD);
    signIn(kD);
    EXPECT_EQ(refusal("OLD"), "invite_invalid_or_expired");
    EXPECT_EQ(refusal(invite.token), "invite_invalid_or_expired");

    // With kA, kB and kC these two make five, so kD would be the sixth. The invite itself is still
    // good, which leaves the size of the family as the only ground for refusal.
    social.seedMember(family, "user-e");
    social.seedMember(family, "user-f");
    EXPECT_EQ(sentenceOf(repository.acceptInvite("FRESH")), "This family already has the maximum of 5 members.");
    EXPECT_EQ(social.activeMembers(family).size(), 5);
}

TEST_F(FamilyRepositoryTest, TodaysStatusIsReadForCoMembersOnly)
{
    const QString family = social.seedFamily(kA, "The Khans", "2026-03-07T10:00:00.000Z");
    social.seedMember(family, kB);
    const auto status = [](const QString &user, const QString &prayer, const QString &date, const QJsonValue &done) {
        return QJsonObject{{"user_id", user}, {"prayer_date", date}, {"prayer_name", prayer},
                           {"window_end_at", "2026-06-20T12:00:00.000Z"}, {"completed_at", done}};
    };
    // Two rows should come back, one done and one still open. The third is left out for its date,
    // and the fourth because kC is not in the family, although kC is asked for below.
    fixture.seed("buddy_prayer_status",
                 QJsonArray{status(kB, "Fajr", "2026-06-20", "2026-06-20T04:10:00.000Z"),
                            status(kB, "Dhuhr", "2026-06-20", QJsonValue::Null),
                            status(kB, "Asr", "2026-06-19", "2026-06-19T15:00:00.000Z"),
                            status(kC, "Fajr", "2026-06-20", "2026-06-20T04:00:00.000Z")});

    signIn(kA);
    fixture.clearRequests();
    // No members means no question to ask: the answer is empty and nothing is sent.
    EXPECT_TRUE(runTask(repository.getTodayStatus({})).isEmpty());
    EXPECT_TRUE(fixture.requests().isEmpty());

    const FamilyTodayStatus today = runTask(repository.getTodayStatus({kA, kB, kC}));
    // kA has no rows and kC's are withheld, and neither gets an empty entry, so a caller has to
    // treat a missing user as unknown.
    EXPECT_EQ(today, (FamilyTodayStatus{{kB, {{"Fajr", true}, {"Dhuhr", false}}}}));
    EXPECT_TRUE(QString::fromUtf8(fixture.requests().last().rawQuery).contains("prayer_date=eq.2026-06-20"));

    // A backend that cannot be reached gives an empty status instead of an error, so an empty
    // answer does not prove that nobody has prayed.
    fixture.setUnreachable(true);
    EXPECT_TRUE(runTask(repository.getTodayStatus({kB})).isEmpty());
}

TEST_F(FamilyRepositoryTest, TheOwnNameIsSharedAndOthersNamesRead)
{
    const QString family = social.seedFamily(kA, "The Khans", "2026-03-07T10:00:00.000Z");
    social.seedMember(family, kB);
    signIn(kB);
    // The sharing has to be done by kB while signed in as kB. What kA reads afterwards is the name
    // this call left on the backend, and kC, who shares no family with kA, has none to show.
    runTask(repository.syncOwnDisplayName());
    signIn(kA);
    EXPECT_EQ(runTask(repository.getDisplayName(kB)), "A Miqvera user");
    EXPECT_EQ(runTask(repository.getDisplayName(kC)), std::nullopt);
}

TEST_F(FamilyRepositoryTest, LabelsMoveFromTheFamilyKeysToThePersonsKeys)
{
    // Stored under the key made from family and member. Reading it once is enough to copy it to
    // the person's own key.
    prefs.store->setString("family_nickname_" + FamilyRepository::memberKey("f1", kB), "Dad");
    EXPECT_EQ(runTask(repository.getMemberNickname("f1", kB)), "Dad");
    EXPECT_EQ(prefs.store->getString(ContactLabelStore::nicknameKey(kB)), "Dad");
    // Nothing was stored for "f2", yet the phone is found, because the key depends on the person
    // alone and is shared by all of their families.
    prefs.store->setString(ContactLabelStore::phoneKey(kB), "0771234567");
    EXPECT_EQ(runTask(repository.getMemberPhone("f2", kB)), "0771234567");
}

TEST_F(FamilyRepositoryTest, DeletingOnesDataEndsOnesMemberships)
{
    const QString family = social.seedFamily(kA, "The Khans", "2026-03-07T10:00:00.000Z");
    social.seedMember(family, kB);
    signIn(kB);
    BuddyRepository buddies(sources());
    // The call belongs to the buddy repository, yet it has to end family memberships too. The
    // family itself stays, with its founder as the only active member.
    runTask(buddies.deleteAllMyData());
    EXPECT_EQ(social.activeMembers(family), QStringList{kA});
}
