/*
 * Runs SQL against a PostgreSQL database as different callers and compares the answer with what
 * the access rules should give. The fixture behind BackendRulesTest supplies the starting rows,
 * and the expected counts and names below are counted from them, so a change to those rows changes
 * the numbers here. Requests go through as(), which plays one Who. ownerRun, ownerValue and owner
 * work as the database owner, to seed rows, to look at what a client's write really left behind
 * and to read the catalogue. Reads and writes on tables come first, then invites, text limits and
 * feedback refusals, with the catalogue's privileges checked alongside.
 */
#include "backend_rules_support.h"

#include <set>

// Who reads and writes which rows of each table, straight against the
// policies and privileges: a refused request carries its SQLSTATE or code,
// a request the rules narrow reaches no row.

namespace backend_rules {
namespace {

// Tells apart two ways of being kept out. SQLSTATE 42501 is PostgreSQL's insufficient_privilege:
// the caller's role may not select from the table, so the statement fails. A count of "0" means
// the role may select but row-level security hides the rows. Who::Public mostly meets the first
// and Who::Guest the second, so moving a rule from a grant to a policy, or back, changes the
// expected result even when no row leaks.
TEST_F(BackendRulesTest, EachCallerReadsOnlyTheRowsTheRulesGiveIt)
{
    // A case holds the caller, the query and the expected first value as text; a refused query has
    // nullptr there and its code after it. Names in braces stand for the fixture's ids. The counts
    // follow from who is linked to whom: A reads 2 profiles, its own and its buddy B's, while a
    // filter on Admin's id gives 0 because the two share nothing. Member also reads 2, its own and
    // Admin's, through the family. Stranger has neither buddy nor family and reads 1.
    const ReadCase cases[] = {
        // profiles: own, active buddies', co-members'.
        {Who::A, "select count(*) from profiles", "2"},
        {Who::A, "select count(*) from profiles where id = '{Admin}'", "0"},
        {Who::Member, "select count(*) from profiles", "2"},
        {Who::Stranger, "select count(*) from profiles", "1"},
        {Who::Public, "select count(*) from profiles", nullptr, "42501"},
        {Who::Guest, "select count(*) from profiles", "0"},
        // prayer status: the same audience.
        {Who::B, "select count(*) from buddy_prayer_status", "2"},
        {Who::Admin, "select count(*) from buddy_prayer_status where user_id = '{Member}'", "1"},
        {Who::Stranger, "select count(*) from buddy_prayer_status", "1"},
        {Who::Public, "select count(*) from buddy_prayer_status", nullptr, "42501"},
        {Who::Guest, "select count(*) from buddy_prayer_status", "0"},
        // links: their two parties.
        {Who::A, "select count(*) from buddy_links", "1"},
        {Who::B, "select count(*) from buddy_links", "1"},
        {Who::Stranger, "select count(*) from buddy_links", "0"},
        {Who::Public, "select count(*) from buddy_links", nullptr, "42501"},
        {Who::Guest, "select count(*) from buddy_links", "0"},
        // invites: their inviter.
        {Who::A, "select count(*) from buddy_invites", "1"},
        {Who::B, "select count(*) from buddy_invites", "0"},
        {Who::Admin, "select count(*) from family_invites", "1"},
        {Who::Member, "select count(*) from family_invites", "0"},
        // families and memberships: active members.
        {Who::Admin, "select count(*) from families", "1"},
        {Who::Member, "select count(*) from family_members", "2"},
        {Who::Stranger, "select count(*) from families", "0"},
        {Who::Stranger, "select count(*) from family_members", "0"},
        {Who::A, "select count(*) from family_members", "0"},
        {Who::Public, "select count(*) from families", nullptr, "42501"},
        {Who::Guest, "select count(*) from families", "0"},
        {Who::Guest, "select count(*) from family_invites", "0"},
        // the board: everyone reads requests; votes and feedback by their owner
        // alone, so no voter's id reaches anyone else.
        {Who::Public, "select count(*) from feature_requests", "2"},
        {Who::Guest, "select count(*) from feature_requests", "2"},
        {Who::Stranger, "select count(*) from feature_requests", "2"},
        {Who::A, "select count(*) from feature_request_votes", "1"},
        {Who::Stranger, "select count(*) from feature_request_votes", "0"},
        {Who::Guest, "select count(*) from feature_request_votes where user_id = '{A}'", "0"},
        {Who::Guest, "select user_id from feature_request_votes", Ids::Guest},
        {Who::OtherGuest, "select count(*) from feature_request_votes", "0"},
        {Who::Public, "select count(*) from feature_request_votes", nullptr, "42501"},
        {Who::A, "select count(*) from app_feedback", "1"},
        {Who::Stranger, "select count(*) from app_feedback", "0"},
        {Who::Guest, "select count(id) from app_feedback where user_id = '{Guest}'", "1"},
        {Who::Guest, "select count(id) from app_feedback where user_id = '{A}'", "0"},
        {Who::Guest, "select message from app_feedback", "Guest words"},
        {Who::OtherGuest, "select count(*) from app_feedback", "0"},
        {Who::Public, "select count(id) from app_feedback", nullptr, "42501"},
        {Who::Public, "select message from app_feedback", nullptr, "42501"},
        // server-side bookkeeping is nobody's to read.
        {Who::Stranger, "select count(*) from invite_attempts", nullptr, "42501"},
        {Who::Public, "select count(*) from deletion_requests", nullptr, "42501"},
        {Who::Guest, "select count(*) from deletion_requests", "0"},
        {Who::A, "select count(*) from auth.users", nullptr, "42501"},
    };
    // The queries change nothing, so their order is free and a new case can go next to the others
    // of its table.
    for (const ReadCase &c : cases)
        expectRead(c);
}

// Content tables are open to read for the three callers tried, signed in or not, while their
// changes are refused by privilege. The rows are put in by the owner because no client could
// insert them.
TEST_F(BackendRulesTest, PublicContentIsReadByEveryoneAndWrittenByNoClient)
{
    // One row goes into each of the seven tables looped over below, since the loop expects a count
    // of "1" from each; a second row here, or one left by a migration, would break it. The two
    // storage objects lie in different buckets so that each bucket can be counted by itself, and
    // the single hadiths_detailed row makes its collection the one answer of the procedure called
    // further down.
    ownerRun(R"sql(
        insert into content_pack_versions values ('duas', 3, 'duas/v3.sqlite', repeat('a', 64));
        insert into city_zone_map values ('Colombo District', 1);
        insert into prayer_times (zone_id, city, date, fajr, sunrise, dhuhr, asr, maghrib, isha)
          values (1, 'Colombo District', '2026-03-05', now(), now(), now(), now(), now(), now());
        insert into sri_lanka_hijri values ('2026-03-05', 15, 'Ramadan', null, 1447);
        insert into storage.objects (bucket_id, name) values
          ('content-packs', 'duas/v3.sqlite'), ('quran-pages-ligature', 'madani/001.svg');
        insert into hadiths_detailed (collection, hadith_number) values ('sahih muslim', 1);
        insert into hadiths (text) values ('The hadith of the day');
        insert into books (category, volume_number, file_url) values ('tafsir', 1, 'https://files.example.org/1.pdf');
    )sql");
    // The second text is a SET clause for an update. It has to name a real column with a value of
    // a fitting type: PostgreSQL resolves columns and types before it checks privileges, so a
    // misspelt column would fail with another SQLSTATE than 42501 and hide what is being tested.
    const std::pair<const char *, const char *> tables[] = {
        {"content_pack_versions", "version = 9"},
        {"city_zone_map", "zone_id = 9"},
        {"prayer_times", "fajr = now()"},
        {"sri_lanka_hijri", "hijri_day = 1"},
        {"hadiths_detailed", "status = 'Sahih'"},
        {"hadiths", "source = 'x'"},
        {"books", "file_url = 'https://evil.example.org/1.pdf'"},
    };
    // Neither the delete nor the update has a where clause, and a row already exists. If the role
    // held the privilege and a policy merely hid the row, both would succeed with zero rows; the
    // 42501 expected here shows that the privilege itself is absent.
    for (const auto &[table, change] : tables) {
        SCOPED_TRACE(table);
        for (Who who : {Who::Public, Who::Guest, Who::Stranger}) {
            EXPECT_EQ(as(who, std::string("select count(*) from ") + table).value(), "1");
            EXPECT_TRUE(refusedWith(as(who, std::string("delete from ") + table), "42501"));
            EXPECT_TRUE(refusedWith(as(who, std::string("update ") + table + " set " + change), "42501"));
        }
    }
    // Inserts need a privilege of their own, which the deletes and updates above say nothing
    // about, so two of the tables are tried separately.
    EXPECT_TRUE(refusedWith(as(Who::Guest, "insert into content_pack_versions values ('x', 9, 'x', repeat('b', 64))"),
                            "42501"));
    EXPECT_TRUE(refusedWith(as(Who::A, "insert into hadiths_detailed (collection) values ('made up')"), "42501"));
    // The procedure is a second way to the same content, and it must work for a caller that has no
    // profile. With one row seeded it returns that row's collection.
    EXPECT_EQ(as(Who::Guest, "select collection from get_distinct_collections_from_detailed()").value(), "sahih muslim");
    EXPECT_EQ(as(Who::Guest, "select count(*) from storage.objects where bucket_id = 'content-packs'").value(), "1");
    // Being able to read a bucket's objects must not bring the right to add one, even for a
    // registered user.
    EXPECT_TRUE(refusedWith(
        as(Who::A, "insert into storage.objects (bucket_id, name) values ('content-packs', 'evil')"), "42501"));
    // A delete without a filter reaches no object, which is checked by the number of rows and not
    // by a refusal. Writes made through as() stay visible to later statements of the test, so the
    // count that follows would drop to 0 if the ligature object had gone.
    EXPECT_EQ(as(Who::A, "delete from storage.objects").affected, 0);
    EXPECT_EQ(as(Who::Guest, "select count(*) from storage.objects where bucket_id = 'quran-pages-ligature'").value(),
              "1");
    EXPECT_TRUE(refusedWith(
        as(Who::Guest, "insert into storage.objects (bucket_id, name) values ('quran-pages-ligature', 'madani/002.svg')"),
        "42501"));
    // Compares the complete list of public buckets, sorted by id so that the text is stable. A
    // further bucket made public fails here until it is added to the expected list.
    EXPECT_EQ(ownerValue("select string_agg(id, ',' order by id) from storage.buckets where public"),
              "content-packs,quran-pages-ligature");
}

// A write can be stopped in two ways, and the cases state which. With 42501 the statement fails,
// because the role lacks the privilege on the table or column or because the new row breaks a
// policy's check. With nullptr and 0 it runs but the policy shows it no row to change, as when B
// renames A. Either way a query afterwards looks at the stored data, so that a write which reports
// failure and still changes something is caught.
TEST_F(BackendRulesTest, WritesReachOnlyTheCallersOwnRows)
{
    // A case gives a title, the caller, the statement, the expected code or nullptr, the affected
    // rows (-1 when refused), a checking query and its answer, and optionally a statement that
    // runs first. Cases start from the fixture's rows again: one revokes the link beforehand, and
    // the next but one expects it active. Some results show the server overruling the client: a
    // revoked_at in 2999 is stored as an earlier time, and a deletion request keeps the account's
    // own address. The profile upsert also sets id, so clients need the update privilege on that
    // column too.
    runCases({
        // The attacks that the fixture's rules let through.
        {"a member deletes the admin's membership", Who::Member,
         "delete from family_members where user_id = '{Admin}'", "42501", -1,
         "select role from family_members where user_id = '{Admin}' and status = 'active'", "admin"},
        {"a member makes itself admin", Who::Member, "update family_members set role = 'admin'", "42501", -1,
         "select role from family_members where user_id = '{Member}'", "member"},
        {"a buddy deletes the other's status rows", Who::B, "delete from buddy_prayer_status where user_id = '{A}'",
         "42501", -1, "select count(*) from buddy_prayer_status where user_id = '{A}'", "1"},
        {"a buddy re-owns the other's status rows", Who::B,
         "update buddy_prayer_status set user_id = '{B}' where user_id = '{A}'", nullptr, 0,
         "select count(*) from buddy_prayer_status where user_id = '{A}'", "1"},
        {"a buddy marks the other's prayer", Who::B,
         "update buddy_prayer_status set completed_at = now() where user_id = '{A}'", nullptr, 0,
         "select count(*) from buddy_prayer_status where completed_at is not null", "0"},
        {"a buddy writes a status row as the other", Who::B,
         "insert into buddy_prayer_status (user_id, prayer_date, prayer_name, window_end_at) "
         "values ('{A}', current_date, 'Isha', now())",
         "42501", -1, "select count(*) from buddy_prayer_status where user_id = '{A}'", "1"},
        {"a buddy deletes the other's profile", Who::B, "delete from profiles where id = '{A}'", "42501", -1,
         "select display_name from profiles where id = '{A}'", "A"},
        {"a buddy renames the other", Who::B, "update profiles set display_name = 'x' where id = '{A}'", nullptr, 0,
         "select display_name from profiles where id = '{A}'", "A"},
        {"a user makes itself a founding member", Who::A, "update profiles set is_founding_member = true", "42501", -1,
         "select count(*) from profiles where is_founding_member", "0"},
        {"a profile is made for someone else", Who::Stranger,
         "insert into profiles (id, display_name) values ('{Member}', 'x') "
         "on conflict (id) do update set display_name = excluded.display_name",
         "42501", -1, "select display_name from profiles where id = '{Member}'", "Member"},
        {"a revoked link is patched back to active", Who::B,
         "update buddy_links set status = 'active', revoked_at = null", nullptr, 0,
         "select status from buddy_links", "revoked", "update buddy_links set status = 'revoked'"},
        {"a party swaps the link's other side", Who::B, "update buddy_links set user_a_id = '{Stranger}'", "42501", -1,
         "select user_a_id::text from buddy_links", Ids::A},
        {"a stranger revokes someone's link", Who::Stranger, "update buddy_links set status = 'revoked'", nullptr, 0,
         "select status from buddy_links", "active"},
        {"a party deletes the link", Who::A, "delete from buddy_links", "42501", -1, "select count(*) from buddy_links",
         "1"},
        {"a user makes a link directly", Who::Stranger,
         "insert into buddy_links (user_a_id, user_b_id) values ('{Stranger}', '{A}')", "42501", -1,
         "select count(*) from buddy_links", "1"},
        {"a guest rewrites a request's title", Who::Guest, "update feature_requests set title = 'pwned'", "42501", -1,
         "select title from feature_requests where id = '{Request}'", "Dark mode"},
        {"a user sets a request's vote count", Who::A, "update feature_requests set vote_count = 100000", "42501", -1,
         "select vote_count from feature_requests where id = '{Request}'", "2"},
        {"a user sets a request's status", Who::A, "update feature_requests set status = 'done'", "42501", -1,
         "select status from feature_requests where id = '{Request}'", "pending"},
        {"a user re-authors a request", Who::Stranger, "update feature_requests set user_id = '{Stranger}'", "42501",
         -1, "select user_id::text from feature_requests where id = '{Request}'", Ids::A},
        {"a request is posted with its own count", Who::Guest,
         "insert into feature_requests (user_id, title, vote_count) values ('{Guest}', 't', 100000)", "42501", -1,
         "select count(*) from feature_requests", "2"},
        {"a request is posted with its own status", Who::A,
         "insert into feature_requests (user_id, title, status) values ('{A}', 't', 'done')", "42501", -1,
         "select count(*) from feature_requests", "2"},
        {"a guest posts under a registered user's id", Who::Guest,
         "insert into feature_requests (user_id, title) values ('{A}', 't')", "42501", -1,
         "select count(*) from feature_requests", "2"},
        {"a user posts under another's id", Who::A,
         "insert into feature_requests (user_id, title) values ('{B}', 't')", "42501", -1,
         "select count(*) from feature_requests", "2"},
        {"the public key deletes a request", Who::Public, "delete from feature_requests", "42501", -1,
         "select count(*) from feature_requests", "2"},
        {"a guest deletes its own request", Who::Guest, "delete from feature_requests", nullptr, 0,
         "select count(*) from feature_requests", "2"},
        {"the public key posts a request", Who::Public,
         "insert into feature_requests (user_id, title) values ('{Guest}', 't')", "42501", -1,
         "select count(*) from feature_requests", "2"},
        {"a guest posts under an id of its choosing", Who::Guest,
         "insert into feature_requests (user_id, title) values (gen_random_uuid(), 't')", "42501", -1,
         "select count(*) from feature_requests", "2"},
        {"a guest posts under another guest's id", Who::OtherGuest,
         "insert into feature_requests (user_id, title) values ('{Guest}', 't')", "42501", -1,
         "select count(*) from feature_requests", "2"},
        {"a guest makes itself a profile", Who::Guest, "insert into profiles (id, display_name) values ('{Guest}', 'G')",
         "42501", -1, "select count(*) from profiles", "5"},
        {"a guest makes a buddy code", Who::Guest, "insert into buddy_invites (inviter_id) values ('{Guest}')", "42501",
         -1, "select count(*) from buddy_invites", "1"},
        {"a guest writes a prayer status row", Who::Guest,
         "insert into buddy_prayer_status (user_id, prayer_date, prayer_name, window_end_at) "
         "values ('{Guest}', current_date, 'Isha', now())",
         "42501", -1, "select count(*) from buddy_prayer_status", "5"},
        {"a stranger deletes another's request", Who::Stranger, "delete from feature_requests", nullptr, 0,
         "select count(*) from feature_requests", "2"},
        {"a user votes by inserting", Who::Stranger,
         "insert into feature_request_votes (feature_request_id, user_id) values ('{Request}', '{Stranger}')", "42501",
         -1, "select vote_count from feature_requests where id = '{Request}'", "2"},
        {"a user deletes another's vote", Who::A, "delete from feature_request_votes", "42501", -1,
         "select count(*) from feature_request_votes", "2"},
        {"feedback under another's id", Who::Stranger,
         "insert into app_feedback (user_id, rating) values ('{B}', 1)", "42501", -1,
         "select count(*) from app_feedback", "2"},
        {"feedback with its own time", Who::Stranger,
         "insert into app_feedback (user_id, rating, created_at) values ('{Stranger}', 1, now() - interval '1 year')",
         "42501", -1, "select count(*) from app_feedback", "2"},
        {"feedback rewritten", Who::A, "update app_feedback set rating = 1", "42501", -1,
         "select rating from app_feedback where user_id = '{A}'", "5"},
        {"feedback deleted", Who::A, "delete from app_feedback", "42501", -1, "select count(*) from app_feedback", "2"},
        {"a member renames the family", Who::Member, "update families set name = 'Mine'", nullptr, 0,
         "select name from families", "The Khans"},
        {"a stranger deletes the family", Who::Stranger, "delete from families", nullptr, 0,
         "select count(*) from families", "1"},
        {"a member deletes the family", Who::Member, "delete from families", nullptr, 0,
         "select count(*) from families", "1"},
        {"an admin hands the family to another maker", Who::Admin, "update families set created_by = '{A}'", "42501",
         -1, "select created_by::text from families", Ids::Admin},
        {"a member adds a membership", Who::Member,
         "insert into family_members (family_id, user_id, role) values ('{Family}', '{Stranger}', 'admin')", "42501",
         -1, "select count(*) from family_members", "2"},
        {"a deletion request for another user", Who::Stranger,
         "insert into deletion_requests (user_id) values ('{A}')", "42501", -1,
         "select count(*) from deletion_requests", "0"},
        {"a guest files a deletion request", Who::Guest,
         "insert into deletion_requests (user_id) values ('{Guest}')", "42501", -1,
         "select count(*) from deletion_requests", "0"},
        // The paths the application takes.
        {"a buddy revokes the link", Who::B,
         "update buddy_links set status = 'revoked', revoked_at = '2999-01-01T00:00:00Z' where id = '{Link}'", nullptr,
         1, "select revoked_at < '2999-01-01' and status = 'revoked' from buddy_links", "t"},
        {"the owner upserts its profile", Who::Stranger,
         "insert into profiles (id, display_name) values ('{Stranger}', 'New') "
         "on conflict (id) do update set id = excluded.id, display_name = excluded.display_name",
         nullptr, 1, "select display_name from profiles where id = '{Stranger}'", "New"},
        {"the owner upserts a schedule row keeping its completion", Who::A,
         "insert into buddy_prayer_status (user_id, prayer_date, prayer_name, window_end_at) "
         "values ('{A}', current_date, 'Fajr', now()) on conflict (user_id, prayer_date, prayer_name) "
         "do update set window_end_at = excluded.window_end_at",
         nullptr, 1, "select count(*) from buddy_prayer_status where user_id = '{A}'", "1"},
        {"the owner marks a prayer", Who::A,
         "update buddy_prayer_status set completed_at = now() where user_id = '{A}'", nullptr, 1,
         "select count(*) from buddy_prayer_status where completed_at is not null", "1"},
        {"an admin renames the family, trimmed", Who::Admin, "update families set name = '  Mine  '", nullptr, 1,
         "select name from families", "Mine"},
        {"an admin deletes the family with its memberships", Who::Admin, "delete from families", nullptr, 1,
         "select count(*) from family_members", "0"},
        {"a guest posts a request under its id", Who::Guest,
         "insert into feature_requests (user_id, title, description) values ('{Guest}', 'Qibla', '')", nullptr, 1,
         "select vote_count || status from feature_requests where title = 'Qibla'", "0pending"},
        {"an author removes its request and the votes go with it", Who::A,
         "delete from feature_requests where id = '{Request}'", nullptr, 1,
         "select count(*) from feature_request_votes", "0"},
        {"a user files its own deletion request; the address is the account's", Who::A,
         "insert into deletion_requests (user_id, email, requested_at) "
         "values ('{A}', 'someone@else.org', '2026-03-05T16:02:00.000')",
         nullptr, 1, "select email from deletion_requests", "a@example.org"},
    });
}

// An invite's code, expiry and consumption are set by the database, so a client cannot pick a
// guessable code, prolong an invite or make a used one fresh. The test first shows that these
// columns are closed to clients, then makes invites the permitted way and inspects what the server
// filled in.
TEST_F(BackendRulesTest, InviteCodesAndTheirExpiryAreTheServers)
{
    // The client names only the inviter; everything else of an invite is refused.
    for (const char *sql : {
             "insert into buddy_invites (inviter_id, token) values ('{A}', 'MINE')",
             "insert into buddy_invites (inviter_id, expires_at) values ('{A}', '2999-01-01')",
             "insert into buddy_invites (inviter_id, consumed_at) values ('{A}', null)",
             "update buddy_invites set consumed_at = null",
             "update buddy_invites set expires_at = '2999-01-01'",
             "delete from buddy_invites",
         }) {
        // Names the failing statement in the test output, since the six share one expectation.
        SCOPED_TRACE(sql);
        // A is the rightful inviter in the inserts, so the refusal comes from the additional
        // column and not from the row. Even consumed_at = null is refused, though it is the value
        // a new invite has anyway: the privilege goes by the column named, not by what is written
        // to it.
        EXPECT_TRUE(refusedWith(as(Who::A, sql), "42501"));
    }
    // Here just the permitted column is named, but with B's id, so the statement gets past the
    // column privileges and the rule on whose row it is must stop it.
    EXPECT_TRUE(refusedWith(as(Who::A, "insert into buddy_invites (inviter_id) values ('{B}')"), "42501"));
    // Being the family's admin does not open the token column; the family invites keep the same
    // column rule as the buddy invites.
    EXPECT_TRUE(refusedWith(
        as(Who::Admin, "insert into family_invites (family_id, inviter_id, token) values ('{Family}', '{Admin}', 'X')"),
        "42501"));
    // Member belongs to the family and names permitted columns, so what fails is its role. The
    // database reports that with a code of its own, and refusedWith has to match that code instead
    // of an SQLSTATE.
    EXPECT_TRUE(refusedWith(
        as(Who::Member, "insert into family_invites (family_id, inviter_id) values ('{Family}', '{Member}')"),
        "not_family_admin"));

    // A set drops duplicates, so its size at the end equals the number of invites made only if no
    // code came up twice.
    std::set<std::string> codes;
    // Fifty invites from one inviter must all be accepted; a cap on open invites per user below
    // that number would stop this loop at its first assertion.
    for (int i = 0; i < 50; ++i) {
        // The returning clause reads the new row back under the caller's own rights, so this also
        // needs the inviter to be allowed to select its invite.
        const SqlOutcome made = as(Who::Stranger,
                                   "insert into buddy_invites (inviter_id, inviter_display_name) "
                                   "values ('{Stranger}', 'S') returning token, expires_at - created_at, consumed_at");
        // Stops the test at a refused insert, because the lines below read the first row, which a
        // failed statement does not have.
        ASSERT_TRUE(made.ok()) << made.message;
        const std::string code = made.value();
        // Ten digits and 22 letters make 32 symbols, which is 5 bits each, so the ten symbols
        // checked below carry 10 x 5 = 50 bits. I, L, O and U are absent, and a lower-case letter
        // would fail as well.
        const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
        EXPECT_EQ(code.find_first_not_of(alphabet), std::string::npos) << code;
        EXPECT_EQ(code.size(), 10u); // 50 bits
        // The text is exactly "7 days" only when both times are taken from the same instant; two
        // separate clock readings would add a fraction of a second to the interval.
        EXPECT_EQ(made.rows[0][1], std::optional<std::string>("7 days"));
        // An SQL null arrives as an empty optional, which is different from an empty text: the new
        // invite is not consumed.
        EXPECT_EQ(made.rows[0][2], std::nullopt);
        codes.insert(code);
    }
    // Fifty codes form 1225 pairs. Drawn evenly from 2^50 possible codes, two would coincide about
    // once in 10^12 runs, so a failure here points at the generator and not at chance.
    EXPECT_EQ(codes.size(), 50u);
    // Family invites live in a table of their own, so the code's length and the expiry are checked
    // again for them; one invite is enough for that.
    const SqlOutcome familyInvite = as(
        Who::Admin,
        "insert into family_invites (family_id, inviter_id, inviter_display_name) "
        "values ('{Family}', '{Admin}', 'Admin') "
        "returning length(token), expires_at - created_at");
    // Guards the two reads of the first row below, as in the loop above.
    ASSERT_TRUE(familyInvite.ok()) << familyInvite.message;
    EXPECT_EQ(familyInvite.rows[0][0], std::optional<std::string>("10"));
    EXPECT_EQ(familyInvite.rows[0][1], std::optional<std::string>("7 days"));
}

// Text from a client is tested for length first, at the exact limit and one character beyond it,
// and then for content, with a text that would do damage if it were pasted into a statement. Both
// go through the bound parameter $1.
TEST_F(BackendRulesTest, OversizedTextIsRefusedAndSqlInTextIsKeptAsText)
{
    // Limits: display names and invite names 100, family names 60, request
    // titles 150 and descriptions 2000, feedback 500, e-mail 320 characters.
    struct Limit {
        Who who;
        const char *sqlWithValue; // $1 is the text
        // The longest length still accepted; one more must be refused.
        std::size_t limit;
    };
    // The callers are ones who may make the write, so that a refusal can come from the length
    // alone. The description is tried with a short valid title, for the same reason.
    const Limit limits[] = {
        {Who::Stranger, "insert into profiles (id, display_name) values ('{Stranger}', $1) on conflict (id) do update "
                        "set display_name = excluded.display_name",
         100},
        {Who::Stranger, "insert into buddy_invites (inviter_id, inviter_display_name) values ('{Stranger}', $1)", 100},
        {Who::Admin, "update families set name = $1", 60},
        {Who::Guest, "insert into feature_requests (user_id, title) values ('{Guest}', $1)", 150},
        {Who::Guest, "insert into feature_requests (user_id, title, description) values ('{Guest}', 't', $1)", 2000},
        {Who::Stranger, "insert into app_feedback (user_id, rating, message) values ('{Stranger}', 3, $1)", 500},
    };
    for (const Limit &limit : limits) {
        SCOPED_TRACE(limit.sqlWithValue);
        // Each limit gets a case of its own because the accepted text is really written. It must
        // not stay: further down Stranger's invite and feedback are read back by inviter and user
        // alone, and a leftover row of x's would match those queries too.
        beginCase();
        // 23514 is PostgreSQL's check_violation, so the limit sits in a constraint on the table
        // and holds for whoever writes. For a display name this sends 101 characters, and the next
        // line sends 100.
        EXPECT_TRUE(refusedWith(as(limit.who, limit.sqlWithValue, {std::string(limit.limit + 1, 'x')}), "23514"));
        // Without this half a limit that is too strict, or a statement refused for some other
        // reason, would pass unnoticed.
        EXPECT_TRUE(as(limit.who, limit.sqlWithValue, {std::string(limit.limit, 'x')}).ok());
        endCase();
    }
    // The procedure answers an overlong name, here 60 + 1 characters, with its own code in place
    // of the constraint's 23514, so callers can tell the reason.
    EXPECT_TRUE(
        refusedWith(as(Who::Stranger, "select create_family($1)", {std::string(61, 'x')}), "family_name_too_long"));
    // Three spaces are not an empty string, so a check for emptiness alone would let them in; the
    // constraint has to look at the title without its blanks.
    EXPECT_TRUE(refusedWith(as(Who::Guest, "insert into feature_requests (user_id, title) values ('{Guest}', '   ')"),
                            "23514"));
    // Values just outside the scale on either side: the fixture holds a rating of 5, and 2 and 3
    // are accepted elsewhere in this test. They are passed as text and converted by the server to
    // the column's type.
    for (const char *rating : {"0", "6"})
        EXPECT_TRUE(refusedWith(
            as(Who::Stranger, "insert into app_feedback (user_id, rating) values ('{Stranger}', $1)", {rating}),
            "23514"));

    // The quote and bracket would close a values list, and the rest would then run as statements.
    // It is 65 characters long, which is why the family names below are cut to 60. The 60th
    // character is a quote and not a blank, so the trimming of family names leaves the cut text as
    // it is.
    const std::string hostile = "Robert'); drop table profiles; delete from families where ('1'='1";
    // Pairs a client's write with the query that finds the same text again. The query is run by
    // the owner, so no policy can hide the stored row.
    struct Stored {
        Who who;
        const char *write; // $1 is the text
        const char *read;
    };
    // The queries pick out the newly written row without knowing its id. The feature request
    // stores the text as both title and description and is found by the two being equal, which
    // checks both fields at once.
    const Stored fields[] = {
        {Who::Stranger, "update profiles set display_name = $1 where id = '{Stranger}'",
         "select display_name from profiles where id = '{Stranger}'"},
        {Who::Admin, "update families set name = left($1, 60)", "select name from families"},
        {Who::Stranger, "insert into buddy_invites (inviter_id, inviter_display_name) values ('{Stranger}', $1)",
         "select inviter_display_name from buddy_invites where inviter_id = '{Stranger}'"},
        {Who::Guest, "insert into feature_requests (user_id, title, description) values ('{Guest}', $1, $1)",
         "select title from feature_requests where description = title"},
        {Who::Stranger, "insert into app_feedback (user_id, rating, message) values ('{Stranger}', 2, $1)",
         "select message from app_feedback where user_id = '{Stranger}'"},
        {Who::Stranger, "select create_family(left($1, 60))",
         "select name from families where created_by = '{Stranger}'"},
    };
    // These writes are not wrapped in a case and stay until the test ends; the counts after the
    // loop depend on that.
    for (const Stored &field : fields) {
        SCOPED_TRACE(field.write);
        const SqlOutcome written = as(field.who, field.write, {hostile});
        // Ends the test here if the write is refused, since reading back would then compare an
        // older row and mislead.
        ASSERT_TRUE(written.ok()) << written.message;
        // The expected text is chosen from the statement itself: if it contains "left(", the
        // server stored the first 60 characters, otherwise all 65. A new entry that shortens the
        // text in some other way needs its own expectation here.
        EXPECT_EQ(ownerValue(field.read), std::string(field.write).find("left(") != std::string::npos
                                               ? hostile.substr(0, 60)
                                               : hostile);
    }
    // Five profiles are the fixture's number, so the table was neither dropped nor emptied by the
    // stored text.
    EXPECT_EQ(ownerValue("select count(*) from profiles"), "5");
    // One family comes from the fixture and one from Stranger's create_family above, 1 + 1 = 2.
    // Had the delete inside the text been executed, fewer would be left.
    EXPECT_EQ(ownerValue("select count(*) from families"), "2");
}

} // namespace
} // namespace backend_rules

namespace backend_rules {
namespace {

// The API exposes the public schema: the procedures there that a client may
// run are the application's, nothing else.
TEST_F(BackendRulesTest, ClientsCanCallOnlyTheApplicationsProcedures)
{
    // Asks for the effective right of the role in $1, which includes what it gets through PUBLIC
    // and not just direct grants. The names are sorted so that the joined text is stable, and an
    // overloaded procedure would appear once per overload.
    const std::string callable = "select string_agg(proname, ',' order by proname) from pg_proc "
                                 "where pronamespace = 'public'::regnamespace and has_function_privilege($1, oid, "
                                 "'execute')";
    // The list is compared as a whole, so a procedure that gains or loses the execute right fails
    // here. Adding one for clients means granting it in a migration and adding its name at its
    // alphabetical place.
    EXPECT_EQ(owner(callable, {"authenticated"}).value(),
              "accept_buddy_invite,accept_family_invite,check_feedback_limit,create_family,delete_my_buddy_family_data,"
              "demote_family_admin,get_distinct_collections_from_detailed,leave_family,promote_family_member,"
              "remove_family_member,toggle_feature_vote");
    // Without signing in there is one procedure left, the one that lists public content; those
    // that act on a user's data are out of reach.
    EXPECT_EQ(owner(callable, {"anon"}).value(), "get_distinct_collections_from_detailed");
}

// A refusal tells nothing of another user's rows: feedback under the id of
// A (who sent some this week) and of B (who sent none) is refused alike.
TEST_F(BackendRulesTest, FeedbackUnderAnothersIdIsRefusedAlikeWhateverThatUserSent)
{
    // The three callers are stopped at different points: some may insert feedback, but under their
    // own id, while Public may not insert at all. The two refusals have to match for each of them.
    for (Who who : {Who::Stranger, Who::Guest, Who::Public}) {
        SCOPED_TRACE(idOf(who));
        const SqlOutcome underA = as(who, "insert into app_feedback (user_id, rating) values ('{A}', 1)");
        const SqlOutcome underB = as(who, "insert into app_feedback (user_id, rating) values ('{B}', 1)");
        EXPECT_TRUE(refusedWith(underA, "42501"));
        // The message is compared along with the code, because a different wording would already
        // reveal whether A had sent feedback. PostgreSQL fires before-insert row triggers ahead of
        // the policy check, so an error raised there because of A's earlier feedback would surface
        // here as a difference.
        EXPECT_EQ(underA.sqlState + " " + underA.message, underB.sqlState + " " + underB.message);
    }
}

// The catalogue: no client role holds anything on a sequence, neither on
// those the migrations made nor on those the owner makes later, nor on later
// tables and functions until a migration grants them.
TEST_F(BackendRulesTest, NoClientRoleHoldsAPrivilegeItDoesNotUse)
{
    // Crosses the sequences with the two client roles and lists the pairs that hold one of the
    // three sequence privileges, so a failure names the role and the sequence. coalesce turns the
    // null that string_agg gives for no rows into an empty text, which can be compared.
    const std::string onSequences =
        "select coalesce(string_agg(r.rolname || ' ' || c.oid::regclass::text, ', '), '') "
        "from pg_class c cross join (values ('anon'), ('authenticated')) as r (rolname) "
        "where c.relkind = 'S' and (has_sequence_privilege(r.rolname, c.oid, 'USAGE') "
        "or has_sequence_privilege(r.rolname, c.oid, 'SELECT') or has_sequence_privilege(r.rolname, c.oid, 'UPDATE'))";
    // Makes sure there is something to examine: without sequences the next check would pass for
    // nothing. A migration that adds or drops one has to change this number.
    ASSERT_EQ(ownerValue("select count(*) from pg_class where relkind = 'S'"), "3");
    EXPECT_EQ(ownerValue(onSequences), "");
    // Tries the same rule through real calls. setval needs UPDATE on the sequence and nextval
    // needs USAGE or UPDATE, so between them they would notice either grant.
    for (Who who : {Who::Public, Who::Guest, Who::Stranger}) {
        EXPECT_TRUE(refusedWith(as(who, "select setval('public.books_id_seq', 999999)"), "42501"));
        EXPECT_TRUE(refusedWith(as(who, "select nextval('public.hadiths_id_seq')"), "42501"));
    }

    // Must be run by the owner, because default privileges in PostgreSQL apply to objects made by
    // the role they were set for. The identity column brings a sequence with it, so this one
    // statement pair yields a new table, sequence and function.
    ownerRun("create table public.made_later (id bigint generated by default as identity primary key); "
             "create function public.made_later() returns integer language sql as 'select 1'");
    // The same query now also covers the sequence just made, 3 + 1 = 4 in total, and must still
    // find no pair.
    EXPECT_EQ(ownerValue(onSequences), "");
    // Two roles times seven table privileges give 14 combinations, and bool_or becomes true if a
    // single one is held. The function matters most: PostgreSQL lets PUBLIC execute new functions
    // unless the defaults are changed, so "f", its text for false, depends on the migrations
    // having taken that default away.
    EXPECT_EQ(ownerValue("select bool_or(has_table_privilege(r, 'public.made_later', p)) "
                         "or bool_or(has_function_privilege(r, 'public.made_later()', 'execute')) "
                         "from unnest(array['anon', 'authenticated']) r, "
                         "unnest(array['select', 'insert', 'update', 'delete', 'truncate', 'references', 'trigger']) p"),
              "f");
}

} // namespace
} // namespace backend_rules
