#pragma once

#include "throwaway_postgres.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// The backend's migrated database of this test process (testDatabase());
// each test works in a transaction that is rolled back at its end, each
// request in a savepoint under the caller's role and token claims, as
// PostgREST runs one request in one transaction.
namespace backend_rules {

enum class Who { Public, Guest, OtherGuest, A, B, Stranger, Admin, Member, Service };

// The seeded world: A and B are active buddies; Admin runs family F with
// Member in it; Stranger knows nobody. Guest and OtherGuest are users that
// anonymous sign-ins made, each calling with its own session; Public calls
// with the public key alone.
struct Ids {
    static constexpr const char *A = "0000000a-0000-4000-8000-000000000001";
    static constexpr const char *B = "0000000b-0000-4000-8000-000000000002";
    static constexpr const char *Stranger = "0000000c-0000-4000-8000-000000000003";
    static constexpr const char *Admin = "0000000d-0000-4000-8000-000000000004";
    static constexpr const char *Member = "0000000e-0000-4000-8000-000000000005";
    static constexpr const char *Guest = "0000000f-0000-4000-8000-000000000006";
    static constexpr const char *OtherGuest = "0000001f-0000-4000-8000-00000000000b";
    static constexpr const char *Family = "000000f1-0000-4000-8000-000000000007";
    static constexpr const char *Link = "000000f2-0000-4000-8000-000000000008";
    static constexpr const char *Request = "000000f3-0000-4000-8000-000000000009";
    static constexpr const char *GuestRequest = "000000f4-0000-4000-8000-00000000000a";
    static constexpr const char *BuddyCode = "BUDDYC0DE1";
    static constexpr const char *FamilyCode = "FAMC0DE234";
};

// A request and what the caller gets: the first value it answers (a count,
// say), or a refusal when refused is set.
struct ReadCase {
    Who who;
    const char *sql;
    const char *seen;
    const char *refused = nullptr;
};

// A request in a table of cases (BackendRulesTest::runCases): what it is,
// who sends it, and what must come of it.
struct RequestCase {
    const char *name;
    Who who;
    const char *sql;
    // A refusal (SQLSTATE or code), or nullptr for an accepted request...
    const char *refused;
    // ...that reaches this many rows (-1: not checked).
    long reached = -1;
    // Afterwards, as the owner: this query answers this value (nullptr: none).
    const char *check = nullptr;
    const char *checkValue = nullptr;
    // Run as the owner before the request.
    const char *before = nullptr;
    // What an accepted request answers first (nullptr: not checked).
    const char *answer = nullptr;
};

// The process's database.
SqlConnection &database();

class BackendRulesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one request as the caller; "{A}", "{Family}", ... in the text are
    // replaced by the seeded ids.
    SqlOutcome as(Who who, const std::string &sql, const std::vector<std::optional<std::string>> &parameters = {});
    // The status PostgREST would answer the last request with ("" = its own).
    std::string responseStatus();
    // Runs a statement as the database's owner (seeding, checking).
    SqlOutcome owner(const std::string &sql, const std::vector<std::optional<std::string>> &parameters = {});
    std::string ownerValue(const std::string &sql) { return owner(sql).value(); }
    // Runs statements as the owner that must succeed.
    void ownerRun(const std::string &sql);

    void expectRead(const ReadCase &c);
    // Runs each case between beginCase and endCase, so none sees another's
    // changes.
    void runCases(const std::vector<RequestCase> &cases);

    // A case runs between these two: its changes are undone after it.
    void beginCase();
    void endCase();

    static std::string expand(std::string sql);
    static const char *idOf(Who who);
};

// Whether an outcome is the expected refusal: an SQLSTATE ("42501") or a
// procedure's code ("not_family_admin"); the text says what arrived.
::testing::AssertionResult refusedWith(const SqlOutcome &outcome, const std::string &expected);

} // namespace backend_rules
