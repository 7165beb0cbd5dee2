/*
 * Calls the backend's procedures as each kind of caller and checks the refusal or the rows they
 * leave behind. Most of it is tables of cases, each starting afresh from the seeded rows, while
 * the longer tests send requests that build on one another. Some refusals are raised as errors and
 * undo the request; a bad invite code is instead returned as JSON with a status, so that request
 * counts as accepted and its message is read out of the answer. Expected counts start from the
 * seeds, so a change to those changes the numbers here.
 */
#include "backend_rules_support.h"
#include "test_database.h"

// The procedures: each takes the caller from the session and refuses with
// the code the application turns into a sentence.

namespace backend_rules {
namespace {

class ProcedureRulesTest : public BackendRulesTest {};

// The seeded users have an email or are anonymous, so the condition picks just the three users
// made here. With Admin and Member they bring the family to five active members.
const char *kThreeMore = "insert into auth.users (id) select gen_random_uuid() from generate_series(1, 3); "
                         "insert into family_members (family_id, user_id) "
                         "select '{Family}', id from auth.users where email is null and not is_anonymous";

// The refused requests come first, and many of them look at the rows afterwards to show that
// nothing moved. Guests and the public key are stopped with SQLSTATE 42501, whereas registered
// users get a code that names the broken rule. No row count is checked in this table, since each
// request is a select of a procedure; the change shows in the check query instead.
TEST_F(ProcedureRulesTest, FamilyProceduresKeepTheFamilysRules)
{
    // Some checks join two facts into one value: "removedtrue" is the status removed followed by
    // whether removed_at is set, and "member" followed by an id is the new role and who used the
    // code. In the case of the sixth member, the two seeded members and three more make five, so
    // Stranger is refused and the count stays at 5. The person who runs another family is first
    // made a plain member of this one, so it is the other family that stops the promotion.
    runCases({
        {"a member removes the admin", Who::Member, "select remove_family_member('{Family}', '{Admin}')",
         "not_family_admin", -1, "select role from family_members where user_id = '{Admin}' and status = 'active'",
         "admin"},
        {"a member promotes itself", Who::Member, "select promote_family_member('{Family}', '{Member}')",
         "not_family_admin", -1, "select role from family_members where user_id = '{Member}'", "member"},
        {"a member demotes the admin", Who::Member, "select demote_family_admin('{Family}', '{Admin}')",
         "not_family_admin"},
        {"a stranger removes a member", Who::Stranger, "select remove_family_member('{Family}', '{Member}')",
         "not_family_admin", -1, "select status from family_members where user_id = '{Member}'", "active"},
        {"the admin removes itself", Who::Admin, "select remove_family_member('{Family}', '{Admin}')",
         "use_leave_family_instead"},
        {"the last admin leaves", Who::Admin, "select leave_family('{Family}')", "cannot_leave_as_last_admin", -1,
         "select status from family_members where user_id = '{Admin}'", "active"},
        {"the last admin is demoted", Who::Admin, "select demote_family_admin('{Family}', '{Admin}')",
         "cannot_demote_last_admin"},
        {"an admin removes someone outside the family", Who::Admin,
         "select remove_family_member('{Family}', '{Stranger}')", "not_family_member"},
        {"an outsider leaves", Who::Stranger, "select leave_family('{Family}')", "not_family_member"},
        {"an admin of one family makes another", Who::Admin, "select create_family('Second')",
         "already_family_admin", -1, "select count(*) from families", "1"},
        {"a blank family name", Who::Stranger, "select create_family('   ')", "family_name_required"},
        {"promoting someone who runs another family", Who::Admin, "select promote_family_member('{Family}', '{A}')",
         "target_already_family_admin", -1, nullptr, nullptr,
         "insert into families (id, name, created_by) values ('00000000-0000-4000-8000-0000000000ff', 'A''s', '{A}'); "
         "insert into family_members (family_id, user_id, role) values "
         "('00000000-0000-4000-8000-0000000000ff', '{A}', 'admin'), ('{Family}', '{A}', 'member')"},
        {"a guest calls a family procedure", Who::Guest, "select create_family('Guests')", "42501"},
        {"the public key calls a family procedure", Who::Public, "select create_family('Guests')", "42501"},
        {"a guest joins a family", Who::Guest, "select accept_family_invite('{FamilyCode}')", "42501", -1,
         "select count(*) from family_members", "2"},
        {"a sixth member joins", Who::Stranger, "select accept_family_invite('{FamilyCode}')", "family_full", -1,
         "select count(*) from family_members where status = 'active'", "5", kThreeMore},
        {"a member joins twice", Who::Member, "select accept_family_invite('{FamilyCode}')", "already_family_member"},
        // The paths the application takes.
        {"a name with blanks around it", Who::Stranger, "select create_family('  The Ahmeds  ')", nullptr, -1,
         "select name || ':' || (select role from family_members m where m.family_id = f.id) from families f "
         "where created_by = '{Stranger}'",
         "The Ahmeds:admin"},
        {"the admin promotes a member", Who::Admin,
         "select promote_family_member('{Family}', '{Member}')", nullptr, -1,
         "select count(*) from family_members where role = 'admin' and status = 'active'", "2"},
        {"an admin removes a member", Who::Admin, "select remove_family_member('{Family}', '{Member}')", nullptr, -1,
         "select status || (removed_at is not null)::text from family_members where user_id = '{Member}'",
         "removedtrue"},
        {"a member leaves", Who::Member, "select leave_family('{Family}')", nullptr, -1,
         "select status from family_members where user_id = '{Member}'", "left"},
        {"an invite code, typed in lower case with blanks, joins", Who::Stranger,
         "select accept_family_invite('  famc0de234 ')", nullptr, -1,
         "select role || (select consumed_by::text from family_invites) from family_members "
         "where user_id = '{Stranger}'",
         "member0000000c-0000-4000-8000-000000000003"},
    });
}

// No case savepoints are used: each request works on what the one before it left. Admin ends up
// outside the family and Member alone in it.
TEST_F(ProcedureRulesTest, AdminHandoverAndDemotionWork)
{
    ASSERT_TRUE(as(Who::Admin, "select promote_family_member('{Family}', '{Member}')").ok());
    ASSERT_TRUE(as(Who::Member, "select demote_family_admin('{Family}', '{Admin}')").ok());
    // Admin is a plain member by now, and the rights he had when the family was made count for
    // nothing.
    EXPECT_TRUE(
        refusedWith(as(Who::Admin, "select promote_family_member('{Family}', '{Member}')"), "not_family_admin"));
    // This is allowed only because Member has become an admin; with Admin as the only one it would
    // be refused.
    ASSERT_TRUE(as(Who::Admin, "select leave_family('{Family}')").ok());
    EXPECT_EQ(as(Who::Admin, "select count(*) from families").value(), "0");
    EXPECT_EQ(as(Who::Member, "select count(*) from family_members where status = 'active'").value(), "1");
}

// Member becomes a co-admin and makes two codes, one for himself and one for
// a stranger, then loses his admin rights one way or another: neither code
// opens the family any more, and the admin can see and withdraw the codes
// while they are open.
TEST_F(ProcedureRulesTest, FamilyCodesDieWithTheirMakersAdminRights)
{
    struct Loss {
        const char *name;
        Who who;
        const char *sql;
    };
    // The three ways to lose the rights differ in who asks and in whether Member stays in the
    // family: after a demotion he does, after the other two he does not.
    const Loss losses[] = {
        {"removed by the admin", Who::Admin, "select remove_family_member('{Family}', '{Member}')"},
        {"leaving", Who::Member, "select leave_family('{Family}')"},
        {"demoted", Who::Admin, "select demote_family_admin('{Family}', '{Member}')"},
    };
    const std::string dead = "invite_invalid_or_expired";
    for (const Loss &loss : losses) {
        SCOPED_TRACE(loss.name);
        beginCase();
        // If an ASSERT stops the test here, endCase is not reached; TearDown's rollback of the
        // whole transaction still undoes the case.
        ASSERT_TRUE(as(Who::Admin, "select promote_family_member('{Family}', '{Member}')").ok());
        // Makes a code as Member, so it must be called while he is an admin. The check is an
        // EXPECT because an ASSERT cannot be used in a function that returns a value.
        const auto makeCode = [this] {
            const SqlOutcome made = as(Who::Member, "insert into family_invites (family_id, inviter_id) "
                                                    "values ('{Family}', '{Member}') returning token");
            EXPECT_TRUE(made.ok()) << made.message;
            return made.value();
        };
        const std::string own = makeCode();
        const std::string forStranger = makeCode();
        // Admin sees the seeded code as well as the two that Member made, hence 3.
        EXPECT_EQ(as(Who::Admin, "select count(*) from family_invites where consumed_at is null").value(), "3");

        const SqlOutcome lost = as(loss.who, loss.sql);
        ASSERT_TRUE(lost.ok()) << lost.message;
        // The codes are deleted, not marked as used.
        EXPECT_EQ(ownerValue("select count(*) from family_invites where inviter_id = '{Member}'"), "0");
        // A dead code is no SQL error: the procedure returns JSON, and the message is taken from
        // it. After the demotion Member still belongs to the family, yet he too hears that the
        // code is invalid and not that he is already a member.
        const SqlOutcome back = as(Who::Member, "select accept_family_invite($1)::json ->> 'message'", {own});
        EXPECT_EQ(back.value(), dead) << back.message;
        EXPECT_EQ(as(Who::Stranger, "select accept_family_invite($1)::json ->> 'message'", {forStranger}).value(), dead);
        EXPECT_EQ(ownerValue("select count(*) from family_members where status = 'active' and role = 'admin'"), "1");
        // Only a demoted Member is still in the family. The name is compared through std::string,
        // since comparing two char pointers would compare addresses.
        EXPECT_EQ(ownerValue("select count(*) from family_members where status = 'active' and user_id <> '{Admin}'"),
                  loss.name == std::string("demoted") ? "1" : "0");
        // The admin's own code still works.
        EXPECT_EQ(as(Who::Stranger, "select accept_family_invite('{FamilyCode}')").value(),
                  std::string("\"") + Ids::Family + "\"");
        // This also undoes Stranger's joining, so the next loss finds FamilyCode unused and
        // Stranger outside again.
        endCase();
    }

    // A code that outlived its maker's rights (made while he was being
    // demoted) is refused all the same.
    ownerRun("insert into family_invites (family_id, inviter_id) values ('{Family}', '{Member}'); "
             "update family_invites set token = 'STALEC0DE1' where inviter_id = '{Member}'");
    // The rollback of the last case has left Member a plain member. His code exists and is unused,
    // so the refusal shows that the maker's rights are looked at again when a code is accepted.
    EXPECT_EQ(as(Who::Stranger, "select accept_family_invite('STALEC0DE1')::json ->> 'message'").value(), dead);
    EXPECT_EQ(ownerValue("select count(*) from family_members where user_id = '{Stranger}'"), "0");
}

// Three codes are set up: the seeded one and Member's are open, and a second one by Admin is used.
TEST_F(ProcedureRulesTest, AnAdminSeesAndWithdrawsTheFamilysOpenCodes)
{
    ASSERT_TRUE(as(Who::Admin, "select promote_family_member('{Family}', '{Member}')").ok());
    ASSERT_TRUE(as(Who::Member, "insert into family_invites (family_id, inviter_id) values ('{Family}', '{Member}')").ok());
    // The update passes over FamilyCode and marks just the code inserted here as used.
    ownerRun("insert into family_invites (family_id, inviter_id) values ('{Family}', '{Admin}'); "
             "update family_invites set consumed_at = now(), consumed_by = '{A}' "
             "where token <> '{FamilyCode}' and inviter_id = '{Admin}'");
    // Must outlive the array below, which keeps a pointer to its characters.
    const std::string open = "select count(*) from family_invites where consumed_at is null";
    // Wrapping a delete in a with clause turns the number of deleted rows into a value that
    // expectRead can compare. Both deletes give "0" without an error, because the rows are out of
    // the caller's reach. Stranger's has no condition at all, and still the codes have to be there
    // for the steps that follow.
    const ReadCase reads[] = {
        {Who::Admin, "select count(*) from family_invites", "3"},
        {Who::Member, open.c_str(), "2"},
        {Who::Stranger, "select count(*) from family_invites", "0"},
        // Neither a stranger nor a used code is withdrawn.
        {Who::Stranger, "with gone as (delete from family_invites returning 1) select count(*) from gone", "0"},
        {Who::Admin, "with gone as (delete from family_invites where consumed_at is not null returning 1) "
                     "select count(*) from gone", "0"},
    };
    for (const ReadCase &c : reads)
        expectRead(c);
    // The first admin withdraws the co-admin's code, and after him no plain
    // member sees or withdraws any.
    EXPECT_EQ(as(Who::Admin, "delete from family_invites where inviter_id = '{Member}'").affected, 1);
    ASSERT_TRUE(as(Who::Admin, "select demote_family_admin('{Family}', '{Member}')").ok());
    EXPECT_EQ(as(Who::Member, "select count(*) from family_invites").value(), "0");
    // Without admin rights the delete succeeds and reaches nothing, so the row count is what has
    // to be checked.
    EXPECT_EQ(as(Who::Member, "delete from family_invites").affected, 0);
    // Of the two open codes Member's was withdrawn, which leaves FamilyCode.
    EXPECT_EQ(ownerValue(open), "1");
}

// Refusals come in two forms here. Own codes, existing links and foreign ids raise an error and go
// in the refused column; expired, used and outdated codes return JSON, so their refused column is
// nullptr and the message is expected as the answer.
TEST_F(ProcedureRulesTest, BuddyInvitesAreAcceptedOnceBySomeoneElse)
{
    // The relink cases turn on whether the code is younger than the end of the link. now() does
    // not move within the test, so a code made since is dated one second ahead and one from before
    // a minute back. B cannot use the older code to restore the link, but Stranger can use it for
    // a link of his own. For the fresh code, the expected value is the count 1 followed directly
    // by Stranger's id, and the code is typed in lower case with a leading blank to show that
    // neither matters.
    runCases({
        {"one's own code", Who::A, "select accept_buddy_invite('{A}', '{BuddyCode}')", "cannot_accept_own_invite"},
        {"a code of a buddy one already has", Who::B, "select accept_buddy_invite('{B}', '{BuddyCode}')",
         "already_linked_to_this_buddy"},
        {"another user's id as the accepting user", Who::Stranger,
         "select accept_buddy_invite('{Member}', '{BuddyCode}')", "42501", -1, "select count(*) from buddy_links", "1"},
        {"a guest", Who::Guest, "select accept_buddy_invite('{Guest}', '{BuddyCode}')", "42501"},
        {"a code past its expiry", Who::Stranger,
         "select accept_buddy_invite('{Stranger}', '{BuddyCode}')::json ->> 'message'", nullptr, -1,
         "select count(*) from buddy_links", "1", "update buddy_invites set expires_at = now() - interval '1 second'",
         "invite_invalid_or_expired"},
        {"a used code", Who::Stranger, "select accept_buddy_invite('{Stranger}', '{BuddyCode}')::json ->> 'message'",
         nullptr, -1, "select count(*) from buddy_links", "1", "update buddy_invites set consumed_at = now()",
         "invite_invalid_or_expired"},
        {"a fresh code", Who::Stranger, "select accept_buddy_invite('{Stranger}', ' buddyc0de1')", nullptr, -1,
         "select count(*) || (select consumed_by::text from buddy_invites) from buddy_links "
         "where status = 'active' and user_a_id = '{A}' and user_b_id = '{Stranger}'",
         "10000000c-0000-4000-8000-000000000003"},
        {"a relink after revoking, with a code made since", Who::B, "select accept_buddy_invite('{B}', '{BuddyCode}')",
         nullptr, -1, "select count(*) from buddy_links where status = 'active'", "1",
         "update buddy_links set status = 'revoked'; "
         "update buddy_invites set created_at = now() + interval '1 second'"},
        // Either side may have kept a code from before: it does not bring
        // the link back, and a stranger may still use it.
        {"a relink after revoking, with a code from before", Who::B,
         "select accept_buddy_invite('{B}', '{BuddyCode}')::json ->> 'message'", nullptr, -1,
         "select count(*) from buddy_links where status = 'active'", "0",
         "update buddy_links set status = 'revoked'; "
         "update buddy_invites set created_at = now() - interval '1 minute'",
         "invite_invalid_or_expired"},
        {"a stranger with a code from before someone else's link ended", Who::Stranger,
         "select accept_buddy_invite('{Stranger}', '{BuddyCode}')", nullptr, -1,
         "select count(*) from buddy_links where status = 'active'", "1",
         "update buddy_links set status = 'revoked'; "
         "update buddy_invites set created_at = now() - interval '1 minute'"},
    });

    // The same kind of refusal in full: the statement succeeds, the body has the shape of an
    // error, and the HTTP status is passed on through response.status.
    const SqlOutcome refused = as(Who::Stranger, "select accept_buddy_invite('{Stranger}', 'NOSUCHCODE')");
    ASSERT_TRUE(refused.ok()) << refused.message;
    EXPECT_EQ(refused.value(),
              R"({"code" : "P0001", "message" : "invite_invalid_or_expired", "details" : null, "hint" : null})");
    EXPECT_EQ(responseStatus(), "400");
    const std::string linkId = as(Who::Stranger, "select accept_buddy_invite('{Stranger}', '{BuddyCode}')").value();
    // The procedure answers a JSON string, so the id arrives in double quotes and they are added
    // to the expected value.
    EXPECT_EQ(linkId, "\"" + ownerValue("select id from buddy_links where user_b_id = '{Stranger}'") + "\"");
    // as() empties the setting before each request, so the 400 from the refusal before must not
    // show up here.
    EXPECT_EQ(responseStatus(), "");
    // Stranger has just used the code. Member has no link that could be reported, so he is told
    // that the code is invalid.
    EXPECT_EQ(as(Who::Member, "select accept_buddy_invite('{Member}', '{BuddyCode}')::json ->> 'message'").value(),
              "invite_invalid_or_expired");
}

// Explains why a wrong code is returned and not raised: an error would roll back the request, and
// the record of the attempt with it, so the attempts could never add up.
TEST_F(ProcedureRulesTest, WrongInviteCodesAreLimitedPerCaller)
{
    // Odd attempts go to the buddy procedure and even ones to the family procedure, five each.
    // Neither reaches ten alone, so the refusals that follow show that both share one count.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const SqlOutcome wrong = as(Who::Stranger, attempt % 2 ? "select accept_buddy_invite('{Stranger}', $1)"
                                                               : "select accept_family_invite($1)",
                                    {"GUESS" + std::to_string(attempt)});
        // These must be accepted statements with status 400; an SQL error would mean that the
        // attempt was undone.
        ASSERT_TRUE(wrong.ok()) << wrong.message;
        ASSERT_EQ(responseStatus(), "400");
    }
    // Even the right code is refused now, and for either kind of invite.
    EXPECT_TRUE(refusedWith(as(Who::Stranger, "select accept_buddy_invite('{Stranger}', '{BuddyCode}')"),
                            "too_many_attempts"));
    // This refusal leaves FamilyCode unused, which the last step of the test depends on.
    EXPECT_TRUE(refusedWith(as(Who::Stranger, "select accept_family_invite('{FamilyCode}')"), "too_many_attempts"));
    // Other callers are not held back, and the count lapses after an hour.
    EXPECT_TRUE(as(Who::Member, "select accept_buddy_invite('{Member}', '{BuddyCode}')").ok());
    // The recorded attempts are moved back because now() stands still in this transaction, so
    // waiting would not age them.
    ownerRun("update invite_attempts set attempted_at = attempted_at - interval '61 minutes'");
    // Member has used BuddyCode in the meantime, so the family code is the one left to show that
    // Stranger is let in again.
    EXPECT_EQ(as(Who::Stranger, "select accept_family_invite('{FamilyCode}')").value(),
              std::string("\"") + Ids::Family + "\"");
}

// Starts from the seeds: Request has 2 votes, by A and Guest, and GuestRequest has none.
TEST_F(ProcedureRulesTest, VotesAreToggledByTheServerUnderTheCallersId)
{
    // Each of the first four cases reads the votes afterwards, since a refusal that still moved
    // the count would be worse than none. The id passed in has to be the caller's own: a
    // registered user's, another guest's and a newly made one are all turned down in the same way.
    runCases({
        {"a guest votes as a registered user", Who::Guest, "select toggle_feature_vote('{A}', '{GuestRequest}')",
         "42501", -1, "select vote_count from feature_requests where id = '{GuestRequest}'", "0"},
        // One client, one vote: a fresh id of its own making is no voter.
        {"a guest votes again under an id of its choosing", Who::Guest,
         "select toggle_feature_vote(gen_random_uuid(), '{Request}')", "42501", -1,
         "select vote_count from feature_requests where id = '{Request}'", "2"},
        {"the public key votes", Who::Public, "select toggle_feature_vote(gen_random_uuid(), '{Request}')", "42501",
         -1, "select vote_count from feature_requests where id = '{Request}'", "2"},
        {"a guest withdraws another guest's vote", Who::OtherGuest, "select toggle_feature_vote('{Guest}', '{Request}')",
         "42501", -1, "select count(*) from feature_request_votes where user_id = '{Guest}'", "1"},
        {"a user votes as another", Who::A, "select toggle_feature_vote('{B}', '{GuestRequest}')", "42501"},
        {"a vote for no request", Who::A, "select toggle_feature_vote('{A}', gen_random_uuid())",
         "feature_request_not_found"},
    });
    // The calls from here on are not separated by savepoints, so the count runs on from the seeded
    // 2: B's vote makes it 3.
    EXPECT_EQ(as(Who::B, "select toggle_feature_vote('{B}', '{Request}')").value(),
              R"({"voted" : true, "vote_count" : 3})");
    // Guest already has a seeded vote, so his first toggle withdraws it and the count falls to 2.
    EXPECT_EQ(as(Who::Guest, "select toggle_feature_vote('{Guest}', '{Request}')").value(),
              R"({"voted" : false, "vote_count" : 2})");
    EXPECT_EQ(as(Who::B, "select toggle_feature_vote('{B}', '{Request}')").value(),
              R"({"voted" : false, "vote_count" : 1})");
    // The two guests are separate voters: OtherGuest's toggle adds a vote of its own and does not
    // touch Guest's.
    EXPECT_EQ(as(Who::OtherGuest, "select toggle_feature_vote('{OtherGuest}', '{Request}')").value(),
              R"({"voted" : true, "vote_count" : 2})");
    EXPECT_EQ(as(Who::OtherGuest, "select toggle_feature_vote('{OtherGuest}', '{Request}')").value(),
              R"({"voted" : false, "vote_count" : 1})");
    // What is left is A's seeded vote. The stored count is read as well, as the procedure's
    // answers alone would not prove that it was saved.
    EXPECT_EQ(ownerValue("select vote_count from feature_requests where id = '{Request}'"), "1");
}

// Follows a notice from the vote that creates it, through a withdrawal, to the server taking it
// for sending. The steps share one state, so each count depends on the votes before it.
TEST_F(ProcedureRulesTest, UpVoteNoticesAreRecordedByTheServerForTheAuthorAlone)
{
    // Gives all notices and the sent ones as one value; count(sent_at) leaves out nulls, so "1:0"
    // would be one notice still waiting.
    const auto notices = [this] { return ownerValue("select count(*) || ':' || count(sent_at) from feature_upvote_notices"); };
    // The seeded votes are the author's own and a guest's: nobody to tell.
    EXPECT_EQ(notices(), "0:0");
    as(Who::A, "select toggle_feature_vote('{A}', '{GuestRequest}')");
    EXPECT_EQ(notices(), "0:0") << "a guest's request has nobody to tell";
    as(Who::OtherGuest, "select toggle_feature_vote('{OtherGuest}', '{Request}')");
    EXPECT_EQ(notices(), "0:0") << "a guest's vote names nobody";

    as(Who::B, "select toggle_feature_vote('{B}', '{Request}')");
    // The first registered user to vote on A's request leaves a notice with A as recipient and B
    // as voter.
    EXPECT_EQ(ownerValue("select recipient_id::text || voter_id::text from feature_upvote_notices"),
              std::string(Ids::A) + Ids::B);
    // The same table answers in two ways. Rows meant for somebody else are filtered out, which
    // gives a count of 0, while a column or an action the caller has no right to is refused with
    // 42501. So A may count the notices but not read voter_id from them. Guest gets 0 and not a
    // refusal because a guest calls under the same role as a signed-in user.
    const ReadCase reads[] = {
        {Who::A, "select count(*) from feature_upvote_notices", "1"},
        {Who::B, "select count(*) from feature_upvote_notices", "0"},
        {Who::Stranger, "select count(*) from feature_upvote_notices", "0"},
        {Who::Public, "select count(*) from feature_upvote_notices", nullptr, "42501"},
        {Who::Guest, "select count(*) from feature_upvote_notices", "0"},
        // Who voted stays the voter's business.
        {Who::A, "select voter_id from feature_upvote_notices", nullptr, "42501"},
        // Only the server writes them and sends them.
        {Who::A, "insert into feature_upvote_notices (recipient_id, feature_request_id, voter_id) "
                 "values ('{A}', '{Request}', '{Stranger}')", nullptr, "42501"},
        {Who::A, "update feature_upvote_notices set sent_at = now()", nullptr, "42501"},
        {Who::A, "delete from feature_upvote_notices", nullptr, "42501"},
        {Who::A, "select take_feature_upvote_notices()", nullptr, "42501"},
    };
    for (const ReadCase &c : reads)
        expectRead(c);

    // A vote withdrawn before its notice went out takes the notice with it.
    as(Who::B, "select toggle_feature_vote('{B}', '{Request}')");
    EXPECT_EQ(notices(), "0:0");
    // Votes once more so that there is an unsent notice for the service to take.
    as(Who::B, "select toggle_feature_vote('{B}', '{Request}')");
    const SqlOutcome taken = as(Who::Service, "select recipient_id, request_title from take_feature_upvote_notices()");
    // Must be an ASSERT: the lines below read the first row.
    ASSERT_EQ(taken.rows.size(), 1u) << taken.message;
    EXPECT_EQ(taken.rows[0][0], std::optional<std::string>(Ids::A));
    EXPECT_EQ(taken.rows[0][1], std::optional<std::string>("Dark mode"));
    // Taking the notices also marks them as sent, so a second call finds none and nobody is told
    // twice.
    EXPECT_TRUE(as(Who::Service, "select * from take_feature_upvote_notices()").rows.empty());
    // Voting again after the notice went out tells the author nothing new.
    as(Who::B, "select toggle_feature_vote('{B}', '{Request}')");
    // B's vote stood, so the toggle before this one withdrew it and this one casts it again.
    as(Who::B, "select toggle_feature_vote('{B}', '{Request}')");
    // The sent notice stays when the vote is withdrawn, unlike the unsent one earlier. That it is
    // still there is what keeps the new vote from making another.
    EXPECT_EQ(notices(), "1:1");
}

// Two limits are at work: an account may send once in a week, and a guest three times in all. The
// seeds give A and Guest one feedback each. Which limit applies follows from the session, and the
// flag passed to check_feedback_limit does not change it.
TEST_F(ProcedureRulesTest, FeedbackLimitsHoldOnTheServer)
{
    // The edge of the week can be tested to the second because now() is the same for the update
    // and the request: 7 days are 604800 seconds, which still counts, and 604801 does not. Guest's
    // seeded feedback plus one more makes two, so a third goes through and the count is 3; with
    // two more there are three already, and even an age of a year does not free a place. After the
    // try under a fresh id the table holds 4 rows, Guest's three and A's one.
    runCases({
        {"a signed-in user with feedback this week", Who::A, "select check_feedback_limit('{A}', true)",
         "feedback_limit_reached"},
        {"the same, claiming to be a guest", Who::A, "select check_feedback_limit('{A}', false)",
         "feedback_limit_reached"},
        {"the same, inserting anyway", Who::A, "insert into app_feedback (user_id, rating) values ('{A}', 5)",
         "feedback_limit_reached", -1, "select count(*) from app_feedback where user_id = '{A}'", "1"},
        {"feedback exactly 7 days old still counts", Who::A, "select check_feedback_limit('{A}', true)",
         "feedback_limit_reached", -1, nullptr, nullptr,
         "update app_feedback set created_at = now() - interval '604800 seconds' where user_id = '{A}'"},
        {"feedback a second older does not", Who::A, "insert into app_feedback (user_id, rating) values ('{A}', 5)",
         nullptr, -1, "select count(*) from app_feedback where user_id = '{A}'", "2",
         "update app_feedback set created_at = now() - interval '604801 seconds' where user_id = '{A}'"},
        {"a guest with two may send a third", Who::Guest,
         "insert into app_feedback (user_id, rating, message) values ('{Guest}', 3, '')", nullptr, -1,
         "select count(*) from app_feedback where user_id = '{Guest}'", "3",
         "insert into app_feedback (user_id, rating) values ('{Guest}', 1)"},
        {"a guest with three is refused, however old", Who::Guest,
         "insert into app_feedback (user_id, rating) values ('{Guest}', 3)", "feedback_limit_reached", -1,
         "select count(*) from app_feedback where user_id = '{Guest}'", "3",
         "insert into app_feedback (user_id, rating) values ('{Guest}', 1), ('{Guest}', 1); "
         "update app_feedback set created_at = now() - interval '1 year'"},
        {"a guest checks under a registered user's id", Who::Guest, "select check_feedback_limit('{B}', false)",
         "42501"},
        {"a guest with three, claiming to be signed in", Who::Guest, "select check_feedback_limit('{Guest}', true)",
         "feedback_limit_reached", -1, nullptr, nullptr,
         "insert into app_feedback (user_id, rating) values ('{Guest}', 1), ('{Guest}', 1)"},
        // The limit is not passed by changing ids.
        {"a guest with three sends under a fresh id", Who::Guest,
         "insert into app_feedback (user_id, rating) values (gen_random_uuid(), 3)", "42501", -1,
         "select count(*) from app_feedback", "4",
         "insert into app_feedback (user_id, rating) values ('{Guest}', 1), ('{Guest}', 1)"},
        {"a guest checks under another guest's id", Who::OtherGuest, "select check_feedback_limit('{Guest}', false)",
         "42501"},
        {"the public key sends feedback", Who::Public,
         "insert into app_feedback (user_id, rating) values (gen_random_uuid(), 3)", "42501"},
        {"a signed-in user checks another's", Who::B, "select check_feedback_limit('{A}', true)", "42501"},
        {"a user without recent feedback", Who::B, "select check_feedback_limit('{B}', true)", nullptr},
    });
}

// Runs the deletion in its two steps: A removes the buddy and family data himself, then the
// service works off the deletion request. The rows are written by the owner, because many of them,
// such as a used invite, take other users' actions to come about.
TEST_F(ProcedureRulesTest, DeletingAnAccountLeavesNoRowOfTheUser)
{
    // A is in every table: a buddy, a family member and its only admin, a
    // voter, an author, with feedback, a used invite and up-vote notices
    // both ways.
    ownerRun(R"sql(
        insert into family_members (family_id, user_id) values ('{Family}', '{A}');
        insert into families (id, name, created_by) values ('00000000-0000-4000-8000-0000000000aa', 'A''s', '{A}');
        insert into family_members (family_id, user_id, role, joined_at) values
          ('00000000-0000-4000-8000-0000000000aa', '{A}', 'admin', now() - interval '2 days'),
          ('00000000-0000-4000-8000-0000000000aa', '{Stranger}', 'member', now() - interval '1 day');
        insert into family_invites (family_id, inviter_id) values ('00000000-0000-4000-8000-0000000000aa', '{A}');
        insert into invite_attempts (user_id) values ('{A}');
        update family_invites set consumed_by = '{A}' where token = '{FamilyCode}';
        insert into feature_request_votes (feature_request_id, user_id) values ('{GuestRequest}', '{A}');
        update feature_requests set vote_count = 1 where id = '{GuestRequest}';
        insert into feature_requests (id, user_id, title) values ('00000000-0000-4000-8000-0000000000ab', '{B}', 'B''s');
        insert into feature_request_votes (feature_request_id, user_id) values
          ('{Request}', '{B}'), ('00000000-0000-4000-8000-0000000000ab', '{A}');
    )sql");
    // One notice is for A, from B's vote on Request, and one is from A to B. A's vote on the
    // guest's request makes none. The votes were inserted without the voting procedure, so the
    // notices come with the rows themselves.
    ASSERT_EQ(ownerValue("select count(*) from feature_upvote_notices"), "2");
    ASSERT_TRUE(as(Who::A, "insert into deletion_requests (user_id, email, requested_at) "
                           "values ('{A}', 'a@example.org', '2026-03-05T16:02:00.000')")
                    .ok());
    ASSERT_TRUE(as(Who::A, "select delete_my_buddy_family_data()").ok());
    // A may file a request but not have the requests processed; that is left to the service.
    EXPECT_TRUE(refusedWith(as(Who::A, "select process_deletion_requests()"), "42501"));
    EXPECT_TRUE(refusedWith(as(Who::Guest, "select delete_my_buddy_family_data()"), "42501"));
    EXPECT_TRUE(refusedWith(as(Who::Public, "select delete_my_buddy_family_data()"), "42501"));
    // The family A ran passes to its member; nobody else's rows change.
    EXPECT_EQ(ownerValue("select role || created_by::text from family_members m join families f on f.id = m.family_id "
                         "where f.name = 'A''s' and m.status = 'active'"),
              std::string("admin") + Ids::Stranger);
    // The seeds hold five prayer rows, one for each registered user. A's is gone after the first
    // step already, before the service has run.
    EXPECT_EQ(ownerValue("select count(*) from buddy_prayer_status"), "4");

    // The answer is the number of requests worked off.
    EXPECT_EQ(as(Who::Service, "select process_deletion_requests()").value(), "1");

    // Every column of every table, searched for A's id and address.
    for (const std::string value : {Ids::A, "a@example.org"})
        EXPECT_EQ(columnsHolding(database(), value), std::vector<std::string>()) << value;
    // The request holds A's id and address itself, so it has to disappear along with what it asked
    // to delete.
    EXPECT_EQ(ownerValue("select count(*) from deletion_requests"), "0");
    // The row was given a count of 1 for A's vote, and deleting the vote has to take it off again.
    EXPECT_EQ(ownerValue("select vote_count from feature_requests where id = '{GuestRequest}'"), "0");
    EXPECT_EQ(ownerValue("select count(*) from profiles"), "4");
    // Guest's feedback is the one that remains; A's is deleted, not just cut loose from its
    // author.
    EXPECT_EQ(ownerValue("select count(*) from app_feedback"), "1");
    EXPECT_EQ(ownerValue("select count(*) from buddy_links"), "0");
    // A had joined this family too, and Member's place in it must not be touched by his going.
    EXPECT_EQ(ownerValue("select count(*) from family_members where user_id = '{Member}' and status = 'active'"), "1");
}

} // namespace
} // namespace backend_rules
