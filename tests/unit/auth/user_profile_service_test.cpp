/*
 * Checks the user profile service against a real preferences file in a temporary folder and a
 * fixture backend. The getters are read for their defaults, for exact matching and for values
 * stored under the wrong type. The founding member fetch is taken through signed-out, signed-in
 * and unreachable states, comparing what it returns with what it leaves in the preferences.
 */
#include <QJsonArray>
#include <QTemporaryDir>

#include "data/services/user_profile_service.h"
#include "debug_print_capture.h"
#include "preferences/preferences.h"
#include "sign_in_harness.h"

namespace {

// Member order matters: the preferences open a file inside the folder, and the profile service
// holds a pointer to the harness's client. The shared preferences pointer is reset in TearDown,
// before the object it refers to is destroyed.
class UserProfileServiceTest : public testing::Test {
protected:
    void SetUp() override { Preferences::setShared(&preferences); }
    void TearDown() override { Preferences::setShared(nullptr); }

    void signIn()
    {
        // Both ends need the token: the client to send it, and the fixture to recognise whose it
        // is.
        harness.client.setSession(BackendSession{QStringLiteral("token-amina"), BackendUser{"user-amina", {}, {}}});
        harness.fixture.addSession(QStringLiteral("token-amina"), QStringLiteral("user-amina"));
    }

    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("preferences.sqlite"))};
    SignInHarness harness;
    UserProfileService profile{&harness.client};
};

} // namespace

TEST_F(UserProfileServiceTest, AFreshInstallReadsTheDefaults)
{
    EXPECT_EQ(profile.getOnboardingStep(), 0);
    EXPECT_EQ(profile.getGender(), std::nullopt);
    EXPECT_FALSE(profile.isFemale());
    EXPECT_FALSE(profile.isCycleTrackingEnabled());
    // Streak tracking is the one switch here that is on by default, so clearing the store has to
    // turn it back on.
    EXPECT_TRUE(profile.isStreakTrackingEnabled());
    EXPECT_FALSE(profile.isFoundingMember());

    profile.setOnboardingStep(6);
    profile.setStreakTrackingEnabled(false);
    EXPECT_EQ(profile.getOnboardingStep(), 6);
    EXPECT_FALSE(profile.isStreakTrackingEnabled());
    // The account deletion clears the store: back to the defaults.
    preferences.clear();
    EXPECT_EQ(profile.getOnboardingStep(), 0);
    EXPECT_TRUE(profile.isStreakTrackingEnabled());
}

TEST_F(UserProfileServiceTest, AKeyHoldingAnotherTypeIsAnErrorNotTheDefault)
{
    // Each case writes a value that looks convertible, such as the text "6" for a step or 1 for a
    // switch, and then calls a getter that reads that key. No conversion may happen.
    const struct {
        const char *key;
        std::function<void(Preferences &)> store;
        std::function<void(const UserProfileService &)> read;
    } cases[] = {
        {"onboarding_step", [](Preferences &p) { p.setString("onboarding_step", "6"); },
         [](const UserProfileService &s) { s.getOnboardingStep(); }},
        {"user_gender", [](Preferences &p) { p.setBool("user_gender", true); },
         [](const UserProfileService &s) { s.isFemale(); }},
        {"cycle_tracking_enabled", [](Preferences &p) { p.setInt("cycle_tracking_enabled", 1); },
         [](const UserProfileService &s) { s.isCycleTrackingEnabled(); }},
        {"streak_tracking_enabled", [](Preferences &p) { p.setString("streak_tracking_enabled", "false"); },
         [](const UserProfileService &s) { s.isStreakTrackingEnabled(); }},
        {"is_founding_member", [](Preferences &p) { p.setInt("is_founding_member", 1); },
         [](const UserProfileService &s) { s.isFoundingMember(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // Removes the previous case's value, so that only the key under test can cause the error.
        preferences.clear();
        c.store(preferences);
        EXPECT_THROW(c.read(profile), PreferenceTypeError);
    }
}

TEST_F(UserProfileServiceTest, OnlyExactlyFemaleIsFemale)
{
    // The comparison is case-sensitive and trims nothing.
    for (const auto &[stored, female] : {std::pair{"female", true}, std::pair{"Female", false},
                                         std::pair{" female", false}, std::pair{"female ", false},
                                         std::pair{"male", false}}) {
        profile.setGender(QString::fromUtf8(stored));
        EXPECT_EQ(profile.isFemale(), female) << stored;
    }
}

TEST_F(UserProfileServiceTest, FoundingMemberStatus)
{
    // Signed out: false, and the cached true stays.
    preferences.setBool(QStringLiteral("is_founding_member"), true);
    // Without a user the fetch answers false by itself, sends no request and leaves the
    // preferences alone, so the return value and the cached value differ here.
    EXPECT_FALSE(runTask(profile.fetchFoundingMemberStatus()));
    EXPECT_TRUE(profile.isFoundingMember());
    EXPECT_TRUE(harness.fixture.requestsTo(QStringLiteral("/rest/v1/profiles")).isEmpty());

    // Signed in without a profiles row: false is stored.
    signIn();
    // An existing but empty table makes the request succeed with no row, which is different from a
    // failed request.
    harness.fixture.defineTable(QStringLiteral("profiles"));
    EXPECT_FALSE(runTask(profile.fetchFoundingMemberStatus()));
    EXPECT_FALSE(profile.isFoundingMember());

    struct Case {
        QJsonValue flag;
        bool founding;
    };
    // The first case caches true, so the second shows that a fetched false overwrites it. Null and
    // the text "true" both count as false.
    for (const Case &c : {Case{true, true}, Case{false, false}, Case{QJsonValue(), false}, Case{"true", false}}) {
        harness.fixture.clearRows(QStringLiteral("profiles"));
        harness.fixture.seed(QStringLiteral("profiles"),
                             QJsonArray{QJsonObject{{"id", "user-amina"}, {"is_founding_member", c.flag}},
                                        QJsonObject{{"id", "user-other"}, {"is_founding_member", true}}});
        EXPECT_EQ(runTask(profile.fetchFoundingMemberStatus()), c.founding);
        EXPECT_EQ(profile.isFoundingMember(), c.founding);
    }

    // The backend out of reach: the cached value and the error line.
    DebugPrintCapture printed;
    harness.fixture.setUnreachable(true);
    // The loop ended with false in the cache, so false comes back; once true is stored by hand,
    // the same failing fetch returns true. Each failure prints one line, hence two.
    EXPECT_FALSE(runTask(profile.fetchFoundingMemberStatus()));
    preferences.setBool(QStringLiteral("is_founding_member"), true);
    EXPECT_TRUE(runTask(profile.fetchFoundingMemberStatus()));
    EXPECT_EQ(printed.count(QStringLiteral("Error fetching founding member status: ")), 2);
}
