/*
 * Tests the signed-in user's profile and the account row that shows it, over a fake profile source
 * installed for the length of each test. A test sets the source's user and table name, then
 * refreshes the profile directly or raises a sign-in event that makes the row refresh and read
 * again. The source logs its lookups, which shows when the profiles table was consulted. An event
 * does not itself change who is signed in, so the source's user must be set or cleared before it
 * is raised.
 */
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTest>

#include "../desktop_services/gate.h"
#include "backend/backend_client.h"
#include "fake_profile_source.h"
#include "qt_printers.h"
#include "task_wait.h"
#include "ui/features/desktop/view_models/account_row_model.h"

namespace {

DesktopAccountUser amina(QJsonObject metadata = {}, QString email = QStringLiteral("amina.p@example.org"))
{
    return {QStringLiteral("u1"), std::move(email), std::move(metadata)};
}

// Raised on the one shared client, so a row without its own gateway hears it.
void announce(BackendClient::AuthEvent event) { emit BackendClient::instance().authStateChanged(event); }

} // namespace

// The name is the first usable one of full_name, name, the table's name and the part of the e-mail
// before the @, with "Signed in" as the last resort. Blank or non-text values are passed over and
// the rest trimmed: full_name 7 leads to the table, where " Amina P. " becomes "Amina P.".
TEST(DesktopProfileRefresh, TheProfilesTableIsReadOnlyWithoutAName)
{
    const struct {
        const char *name;
        DesktopAccountUser user;
        std::optional<QString> profilesName;
        // What current() shows before any refresh, from the user's own data; "after" adds the
        // table's answer. A name taken from the e-mail does not count as hasName.
        QString before;
        QString after;
        bool hasName;
        QStringList asked;
    } cases[] = {
        {"full name", amina({{"full_name", "  Amina Perera "}, {"name", "Ami"}}), "Table Name", "Amina Perera",
         "Amina Perera", true, {"user"}},
        {"name only", amina({{"full_name", "  "}, {"name", "Ami"}}), "Table Name", "Ami", "Ami", true, {"user"}},
        {"no name: the table's", amina({{"full_name", 7}, {"picture", "https://p.example/a.png"}}), " Amina P. ",
         "amina.p", "Amina P.", true, {"user", "profiles u1"}},
        {"no name anywhere", amina(), "   ", "amina.p", "amina.p", false, {"user", "profiles u1"}},
        {"no name, no e-mail", amina({}, {}), std::nullopt, "Signed in", "Signed in", false, {"user", "profiles u1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeProfileSource::Installed source;
        source->user = c.user;
        source->profilesName = c.profilesName;
        ASSERT_TRUE(DesktopProfile::current());
        EXPECT_EQ(DesktopProfile::current()->displayName, c.before);

        const std::optional<DesktopProfile> fresh = runTask(DesktopProfile::refresh());
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->displayName, c.after);
        EXPECT_EQ(fresh->hasName, c.hasName);
        EXPECT_EQ(fresh->email, c.user.email.isEmpty() ? std::nullopt : std::optional(c.user.email));
        // The picture still comes from the metadata; reading the table does not change it.
        EXPECT_EQ(fresh->avatarUrl, DesktopProfile::of(c.user.metadata, c.user.email).avatarUrl);
        // current() was called twice before the refresh, yet "user" is logged once, so reading the
        // current profile asks nothing.
        EXPECT_EQ(source->asked, c.asked);
        // The refreshed profile is what the row reads next for this user, not for another.
        EXPECT_EQ(DesktopProfile::current(), fresh);
        // The refreshed name belongs to u1. For u2 the third row, for example, drops from "Amina
        // P." back to "amina.p".
        source->user->id = QStringLiteral("u2");
        EXPECT_EQ(DesktopProfile::current()->displayName, c.before);
    }
}

TEST(AccountRow, NobodySignedInAsksTheBackendNothing)
{
    FakeProfileSource::Installed source;
    AccountRowModel row;
    EXPECT_FALSE(row.signedIn());
    EXPECT_EQ(row.displayName(), "Not signed in");
    EXPECT_EQ(runTask(DesktopProfile::refresh()), std::nullopt);
    EXPECT_TRUE(source->asked.isEmpty());
}

TEST(AccountRow, FollowsTheBackendsSignInAndSignOut)
{
    FakeProfileSource::Installed source;
    source->profilesName = QStringLiteral("Amina P.");
    AccountRowModel row;
    ASSERT_FALSE(row.signedIn());

    source->user = amina();
    announce(BackendClient::AuthEvent::signedIn);
    EXPECT_TRUE(row.signedIn());
    // No wait is needed: the fake answers without suspending, so the refresh has finished when the
    // event returns.
    EXPECT_EQ(row.displayName(), "Amina P.");

    source->user.reset();
    announce(BackendClient::AuthEvent::signedOut);
    EXPECT_FALSE(row.signedIn());
    EXPECT_EQ(row.displayName(), "Not signed in");
}

TEST(AccountRow, ARefreshAnsweredAfterASignOutIsNotShown)
{
    FakeProfileSource::Installed source;
    Gate slowTable;
    bool answered = false;
    // Holds the table's answer until the gate opens, and notes when it has been let through.
    source->beforeProfilesAnswer = [&slowTable, &answered]() -> QCoro::Task<> {
        auto waiting = slowTable.wait();
        co_await std::move(waiting);
        answered = true;
    };
    source->profilesName = QStringLiteral("Amina P.");
    source->user = amina();
    // The user is already set, so building the row starts the refresh that now hangs at the gate.
    AccountRowModel row;
    EXPECT_EQ(row.displayName(), "amina.p"); // the table has not answered yet

    // The user must be gone before the gate opens, so that the late answer for u1 arrives with
    // nobody signed in.
    source->user.reset();
    announce(BackendClient::AuthEvent::signedOut);
    slowTable.open();
    // Without this wait the checks below could pass merely because the answer had not come yet.
    ASSERT_TRUE(QTest::qWaitFor([&answered]() { return answered; }));
    EXPECT_FALSE(row.signedIn());
    EXPECT_EQ(row.displayName(), "Not signed in");
}

namespace {

// Sign-in events and whether the build has a backend at all.
class AccountRowGateway : public DesktopAccountGateway {
public:
    QCoro::Task<bool> signIn(SignInProvider) override { co_return false; }
    QCoro::Task<> signOut() override { co_return; }
    // Stays false even where a test signs a user in: the row takes its user from the profile
    // source, not from here.
    bool hasSignedInUser() const override { return false; }
    bool accountsAvailable() const override { return available; }
    QCoro::Task<> refreshProfile() override { co_return; }
    bool available = true;
};

} // namespace

// Signed out, the row says where to sign in, unless the build has no backend:
// then it says so rather than sending the user to buttons that are not there.
TEST(AccountRow, SignedOutItSaysWhereToSignInOrThatThisBuildHasNoAccounts)
{
    FakeProfileSource::Installed source;
    AccountRowGateway withBackend;
    AccountRowModel offered(&withBackend, nullptr);
    EXPECT_EQ(offered.hint(), "Sign in from Preferences");
    EXPECT_EQ(offered.spokenName(), "Not signed in. Sign in from Preferences");

    AccountRowGateway withoutBackend;
    withoutBackend.available = false;
    AccountRowModel unavailable(&withoutBackend, nullptr);
    EXPECT_EQ(unavailable.displayName(), "Not signed in");
    EXPECT_EQ(unavailable.hint(), "No accounts in this build");
    EXPECT_EQ(unavailable.spokenName(), "Not signed in. Accounts are not available in this build.");

    source->user = amina();
    // This row was given a gateway, so the event is raised there instead of on the shared client.
    withBackend.authStateChanged(DesktopAccountGateway::AuthEvent::signedIn);
    EXPECT_TRUE(offered.signedIn());
    EXPECT_EQ(offered.hint(), "");
    EXPECT_EQ(offered.spokenName(), offered.displayName() + ", account in Preferences");
}
