/*
 * Checks the preferences group models for this PC and for the account card against small fakes. A
 * model is attached to a PreferencesModel page; an action on the model starts detached work, and
 * settle() runs the event loop until the page is no longer busy, after which the page's status and
 * flags can be read. The host call and the reload of today's times are replaced by recorders,
 * while the preferences are a real database in a temporary folder. The account card needs no
 * settling, because it is worked out from the page's account gateway when it is asked for.
 */
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include <QJsonObject>

#include "backend/backend_client.h"
#include "preferences/preferences.h"
#include "settle_page.h"
#include "ui/features/desktop/services/backend_account_gateway.h"
#include "ui/features/desktop/services/preferences_group_services.h"
#include "ui/features/desktop/view_models/preferences_account_group_model.h"
#include "ui/features/desktop/view_models/preferences_this_pc_group_model.h"

namespace {

// Counts load() so that a test can tell a tray format that was taken from one that was ignored.
// The other overrides return at once and hold no state.
class CountingToday : public PreferencesToday {
public:
    void load() override { ++loads; }
    QCoro::Task<> refreshNotifications() override { co_return; }
    QList<WindowsPrayerAlert> currentAlerts() const override { return {}; }
    int loads = 0;
};

class PreferencesThisPcTest : public testing::Test {
protected:
    void SetUp() override
    {
        Preferences::setShared(&preferences);
        model.setPage(&page);
    }
    void TearDown() override
    {
        // The format is static state that outlives the fixture, so it is put back for the tests
        // that follow. This runs while the shared preferences are still set; the pointer is
        // cleared afterwards, before the member it points to is destroyed.
        MenubarChannel::setFormat(MenubarTitleFormat::nameCountdown);
        Preferences::setShared(nullptr);
    }

    // Declared before the preferences so that the folder exists when the database opens and is
    // removed only after the database object is gone.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    std::shared_ptr<CountingToday> today = std::make_shared<CountingToday>();
    QList<bool> requested;
    bool hostRefuses = false;
    PreferencesModel page{PreferencesModel::Services{}};
    // The callback uses the fixture's own members, which are declared above the model and so
    // outlive it. It records the request before it may throw, so a refused change is listed in
    // requested as well.
    PreferencesThisPcGroupModel model{PreferencesThisPcGroupModel::Services{
        [this](bool on) -> QCoro::Task<> {
            requested << on;
            if (hostRefuses)
                throw std::runtime_error("startup_registry: access denied");
            co_return;
        },
        today}};
};

TEST_F(PreferencesThisPcTest, LaunchAtLoginChangesOnlyWhenTheHostTookIt)
{
    // A message is left on the page first, otherwise an empty banner after the toggle would prove
    // nothing.
    page.status(QStringLiteral("Location updated."));
    model.toggleLaunchAtLogin(true);
    settle(page);
    EXPECT_TRUE(page.launchAtLogin());
    // The action clears the banner when it starts.
    EXPECT_EQ(page.statusMessage(), QString());

    // The first half left the setting on. The refused request to turn it off must leave it on, and
    // the exception's own text is replaced by a sentence for the user.
    hostRefuses = true;
    model.toggleLaunchAtLogin(false);
    settle(page);
    EXPECT_TRUE(page.launchAtLogin());
    EXPECT_EQ(page.statusMessage(), "Could not change the Windows sign-in setting.");
    EXPECT_TRUE(page.statusIsError());
    EXPECT_EQ(requested, QList<bool>({true, false}));
}

TEST_F(PreferencesThisPcTest, TrayFormatIsStoredAndTodayReloads)
{
    model.setTrayFormat("time");
    EXPECT_EQ(MenubarChannel::format(), MenubarTitleFormat::time);
    EXPECT_EQ(preferences.getString(MenubarChannel::kFormatKey), "time");
    EXPECT_EQ(model.traySelection(), "time");
    EXPECT_EQ(today->loads, 1);

    // Neither name is taken: the format stays at time, and the load count stays at 1 because an
    // ignored value causes no reload.
    model.setTrayFormat("ring");
    model.setTrayFormat("bogus");
    EXPECT_EQ(MenubarChannel::format(), MenubarTitleFormat::time);
    EXPECT_EQ(today->loads, 1);
}

// An account whose answers are plain fields, read at each call, so a test can change the user
// while the model is attached. With unreadable set, asking for the user throws as a broken session
// store would.
class FakeAccount : public DesktopAccountGateway {
public:
    QCoro::Task<bool> signIn(SignInProvider) override { co_return true; }
    QCoro::Task<> signOut() override { co_return; }
    bool hasSignedInUser() const override
    {
        if (unreadable)
            throw std::runtime_error("session store unreadable");
        return signedIn;
    }
    QCoro::Task<> refreshProfile() override { co_return; }
    std::optional<QString> email() const override { return mail; }
    std::optional<QString> displayName() const override { return name; }

    bool signedIn = false;
    bool unreadable = false;
    std::optional<QString> mail;
    std::optional<QString> name;
};

TEST(PreferencesAccountGroup, CardFollowsThePagesAccount)
{
    FakeAccount account;
    PreferencesModel page{PreferencesModel::Services{&account, nullptr, nullptr, nullptr, nullptr}};
    PreferencesAccountGroupModel model;
    model.setPage(&page);
    EXPECT_EQ(model.card().title, "Make yourself at home");
    EXPECT_EQ(model.card().actions, QStringList({"google", "apple"}));

    // No signal is sent after these changes, so the new title shows that card() reads the account
    // afresh. The e-mail is still unset, which is why the subtitle is the fixed account text.
    account.signedIn = true;
    account.name = QStringLiteral("Yusuf");
    EXPECT_EQ(model.card().title, "Yusuf");
    EXPECT_EQ(model.card().subtitle, "Your Miqvera account");
    EXPECT_EQ(model.card().actions, QStringList{"signOut"});

    // The exception from hasSignedInUser() must not leave card(). The card falls back to signed
    // out even though signedIn is still true.
    account.unreadable = true;
    EXPECT_FALSE(model.card().signedIn);
    EXPECT_TRUE(model.updatesSubtitle().startsWith("Get new versions from "));
}

} // namespace

namespace {

TEST(BackendAccountGatewayTest, TheCardReadsTheSessionsUser)
{
    BackendClient client;
    // A build with a backend: nothing is asked of it here.
    client.initialize(QStringLiteral("https://backend.invalid"), QStringLiteral("anon-key"));
    BackendAccountGateway account({}, &client);
    PreferencesModel page{PreferencesModel::Services{&account, nullptr, nullptr, nullptr, nullptr}};
    PreferencesAccountGroupModel model;
    model.setPage(&page);
    // The client is set up but has no session yet, and that alone counts as signed out.
    EXPECT_FALSE(model.card().signedIn);

    struct Case {
        const char *name;
        QString email;
        QJsonObject metadata;
        QString title;
        QString subtitle;
    };
    // The title is taken from the metadata name, under full_name or name, then from the part of
    // the e-mail before the @, then from the welcome text. An empty e-mail counts as none, so the
    // subtitle becomes the fixed account text.
    const Case cases[] = {
        {"named", "amina@example.org", {{"full_name", "Amina Perera"}}, "Amina Perera", "amina@example.org"},
        {"no name", "amina@example.org", {}, "amina", "amina@example.org"},
        {"no e-mail", "", {{"name", "Amina"}}, "Amina", "Your Miqvera account"},
        {"nothing", "", {}, "Make yourself at home", "Your Miqvera account"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the session in the same client, under the same gateway and model. A
        // session makes the card signed in even when its user has neither name nor e-mail.
        client.setSession(BackendSession(QStringLiteral("token"), BackendUser{QStringLiteral("u1"), c.email, c.metadata}));
        const PreferencesAccountCard card = model.card();
        EXPECT_TRUE(card.signedIn);
        EXPECT_EQ(card.title, c.title);
        EXPECT_EQ(card.subtitle, c.subtitle);
        EXPECT_EQ(card.actions, QStringList{"signOut"});
    }
}

} // namespace
