/*
 * Runs SQL as the backend's different callers inside one open transaction per test and compares
 * what each gets with what is expected. SetUp opens the transaction and seeds it, as() sends one
 * request under a role and claims in its own savepoint, and owner() and ownerRun() look at or
 * change rows outside those rules. runCases puts a further savepoint around each case, and
 * TearDown rolls everything back. Since all callers share one connection, role and claims must be
 * reset or cleared between steps.
 */
#include "backend_rules_support.h"

#include "test_database.h"

#include <map>

namespace backend_rules {

namespace {

// Signed-in users and guests share one role; what sets a guest apart is the is_anonymous claim
// that as() adds.
const char *roleOf(Who who)
{
    switch (who) {
    case Who::Public:
        return "anon";
    case Who::Service:
        return "service_role";
    default:
        return "authenticated";
    }
}

// The search goes on behind the inserted text, so a replacement that contains the placeholder is
// not expanded again. from must not be empty.
void replaceAll(std::string &text, const std::string &from, const std::string &to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

SqlConnection &database() { return testDatabase(); }

const char *BackendRulesTest::idOf(Who who)
{
    switch (who) {
    case Who::A:
        return Ids::A;
    case Who::B:
        return Ids::B;
    case Who::Stranger:
        return Ids::Stranger;
    case Who::Admin:
        return Ids::Admin;
    case Who::Member:
        return Ids::Member;
    case Who::Guest:
        return Ids::Guest;
    case Who::OtherGuest:
        return Ids::OtherGuest;
    case Who::Public:
    case Who::Service:
        return "";
    }
    return "";
}

// The closing brace is part of each key, so {A} does not match inside {Admin} and the order of
// replacement does not matter. A name that is not in the map stays in the text as it is.
std::string BackendRulesTest::expand(std::string sql)
{
    const std::map<std::string, std::string> names{
        {"{A}", Ids::A},           {"{B}", Ids::B},           {"{Stranger}", Ids::Stranger},
        {"{Admin}", Ids::Admin},   {"{Member}", Ids::Member}, {"{Guest}", Ids::Guest}, {"{OtherGuest}", Ids::OtherGuest},
        {"{Family}", Ids::Family}, {"{Link}", Ids::Link},     {"{Request}", Ids::Request},
        {"{GuestRequest}", Ids::GuestRequest}, {"{BuddyCode}", Ids::BuddyCode}, {"{FamilyCode}", Ids::FamilyCode},
    };
    for (const auto &[name, id] : names)
        replaceAll(sql, name, id);
    return sql;
}

void BackendRulesTest::SetUp()
{
    SqlConnection &db = database();
    db.must("begin");
    // Each invite table holds one row here, so the updates without a where clause give just that
    // row its fixed code. vote_count is set to 2 by hand to agree with the two votes inserted
    // before it. now() stands still within a transaction, so ages measured against it later are
    // exact.
    db.must(expand(R"sql(
        select set_config('request.jwt.claims', '', true);
        insert into auth.users (id, email) values
          ('{A}', 'a@example.org'), ('{B}', 'b@example.org'), ('{Stranger}', 's@example.org'),
          ('{Admin}', 'admin@example.org'), ('{Member}', 'member@example.org');
        insert into auth.users (id, is_anonymous) values ('{Guest}', true), ('{OtherGuest}', true);
        insert into profiles (id, display_name) values
          ('{A}', 'A'), ('{B}', 'B'), ('{Stranger}', 'S'), ('{Admin}', 'Admin'), ('{Member}', 'Member');
        insert into buddy_links (id, user_a_id, user_b_id) values ('{Link}', '{A}', '{B}');
        insert into buddy_prayer_status (user_id, prayer_date, prayer_name, window_end_at)
          select u, current_date, 'Fajr', now() + interval '1 hour'
          from unnest(array['{A}', '{B}', '{Stranger}', '{Admin}', '{Member}']::uuid[]) u;
        insert into families (id, name, created_by) values ('{Family}', 'The Khans', '{Admin}');
        insert into family_members (family_id, user_id, role) values
          ('{Family}', '{Admin}', 'admin'), ('{Family}', '{Member}', 'member');
        insert into buddy_invites (inviter_id) values ('{A}');
        update buddy_invites set token = '{BuddyCode}';
        insert into family_invites (family_id, inviter_id) values ('{Family}', '{Admin}');
        update family_invites set token = '{FamilyCode}';
        insert into feature_requests (id, user_id, title) values
          ('{Request}', '{A}', 'Dark mode'), ('{GuestRequest}', '{Guest}', 'Bigger text');
        insert into feature_request_votes (feature_request_id, user_id) values
          ('{Request}', '{A}'), ('{Request}', '{Guest}');
        update feature_requests set vote_count = 2 where id = '{Request}';
        insert into app_feedback (user_id, rating, message) values
          ('{A}', 5, 'Lovely'), ('{Guest}', 4, 'Guest words');
    )sql"));
}

void BackendRulesTest::TearDown() { database().must("rollback"); }

void BackendRulesTest::beginCase() { database().must("savepoint test_case"); }

// Rolling back to a savepoint leaves it standing, hence the release after it.
void BackendRulesTest::endCase() { database().must("rollback to savepoint test_case; release savepoint test_case"); }

SqlOutcome BackendRulesTest::as(Who who, const std::string &sql,
                                const std::vector<std::optional<std::string>> &parameters)
{
    SqlConnection &db = database();
    std::string claims = std::string("{\"role\":\"") + roleOf(who) + "\"";
    if (who != Who::Public && who != Who::Service)
        claims += std::string(",\"sub\":\"") + idOf(who) + "\"";
    if (who == Who::Guest || who == Who::OtherGuest)
        claims += ",\"is_anonymous\":true";
    claims += "}";
    db.must("savepoint request");
    // Both settings outlast a successful request and stay until the transaction ends. That is why
    // owner() clears the claims, and why response.status is emptied here, so that responseStatus()
    // does not read an earlier request's answer.
    db.exec("select set_config('request.jwt.claims', $1, true), set_config('response.status', '', true)", {claims});
    db.must(std::string("set role ") + roleOf(who));
    SqlOutcome outcome = db.exec(expand(sql), parameters);
    // After an error PostgreSQL refuses further statements until a rollback. This one also brings
    // back the earlier role and settings, so responseStatus() says nothing about a request that
    // failed.
    if (!outcome.ok())
        db.must("rollback to savepoint request");
    db.must("release savepoint request; reset role");
    return outcome;
}

void BackendRulesTest::expectRead(const ReadCase &c)
{
    SCOPED_TRACE(c.sql);
    SCOPED_TRACE(idOf(c.who));
    const SqlOutcome outcome = as(c.who, c.sql);
    if (c.refused)
        EXPECT_TRUE(refusedWith(outcome, c.refused));
    else
        EXPECT_EQ(outcome.value(), c.seen) << outcome.message;
}

void BackendRulesTest::runCases(const std::vector<RequestCase> &cases)
{
    // The checks in this loop are EXPECTs, since an ASSERT would return before endCase and drop
    // the remaining cases.
    for (const RequestCase &c : cases) {
        SCOPED_TRACE(c.name);
        beginCase();
        if (c.before)
            ownerRun(c.before);
        const SqlOutcome outcome = as(c.who, c.sql);
        if (c.refused) {
            EXPECT_TRUE(refusedWith(outcome, c.refused));
        } else {
            EXPECT_TRUE(outcome.ok()) << outcome.sqlState << " " << outcome.message;
            if (c.reached >= 0) {
                EXPECT_EQ(outcome.affected, c.reached);
            }
            if (c.answer) {
                EXPECT_EQ(outcome.value(), c.answer);
            }
        }
        // Asked after a refusal too, to show that the refused request changed nothing.
        if (c.check) {
            EXPECT_EQ(ownerValue(c.check), c.checkValue);
        }
        endCase();
    }
}

std::string BackendRulesTest::responseStatus()
{
    return database().exec("select coalesce(current_setting('response.status', true), '')").value();
}

// No savepoint is taken here, so a failing statement leaves the transaction aborted until an
// enclosing rollback.
SqlOutcome BackendRulesTest::owner(const std::string &sql, const std::vector<std::optional<std::string>> &parameters)
{
    SqlConnection &db = database();
    db.exec("select set_config('request.jwt.claims', '', true)");
    return db.exec(expand(sql), parameters);
}

void BackendRulesTest::ownerRun(const std::string &sql)
{
    SqlConnection &db = database();
    db.exec("select set_config('request.jwt.claims', '', true)");
    db.must(expand(sql));
}

::testing::AssertionResult refusedWith(const SqlOutcome &outcome, const std::string &expected)
{
    if (outcome.ok())
        return ::testing::AssertionFailure() << "accepted (" << outcome.rows.size() << " rows, " << outcome.affected
                                             << " reached), expected " << expected;
    // A code raised by a procedure arrives as the message, which must match in full; a missing
    // permission is matched by its SQLSTATE. A refusal that a procedure returns as JSON counts as
    // accepted.
    if (outcome.sqlState == expected || outcome.message == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "refused with " << outcome.sqlState << " \"" << outcome.message
                                         << "\", expected " << expected;
}

} // namespace backend_rules
