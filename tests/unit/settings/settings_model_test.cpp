/*
 * Tests the settings hub: its profile row, location row, navigation rows, permission card and
 * back-to-top button. The model reaches the outside through a SettingsServices bundle whose
 * callbacks here record pages, sheets, refreshes and toasts and return answers set by the test.
 * Sessions come from a sign-in harness, permissions from a scripted facility, and delays pass only
 * as the fake clock is advanced. Changing a session and announcing it are separate steps, which
 * lets a test show when the model reloads by itself.
 */
#include <QAbstractItemModelTester>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "data/repositories/permission_repository.h"
#include "fake_time.h"
#include "location_fakes.h"
#include "preferences/preferences.h"
#include "scripted_permission_facility.h"
#include "sign_in_harness.h"
#include "data/services/user_profile_service.h"
#include "ui/features/settings/view_models/settings_model.h"

namespace {

using namespace std::chrono_literals;

// One call to push or showSheet, in the order the model made them.
struct Opened {
    QString route;
    QVariantMap args;
};

// Keeps a snapshot of the profile row along with the message, so a test can prove that the reload
// came before the toast and not after it.
struct Toast {
    QString message;
    QColor color;
    qint64 codePoint;
    // What the profile row read when the toast came.
    QString nameLine;
};

// The hub over a backend fixture, a scripted permission facility and a
// hand-moved clock; pages and sheets answer what the test sets.
class SettingsModelTest : public testing::Test {
protected:
    void SetUp() override { Preferences::setShared(&preferences); }
    void TearDown() override
    {
        // The model goes while the preferences are still shared and while the harness, clock and
        // repository it works with are alive.
        model.reset();
        Preferences::setShared(nullptr);
    }

    // May be called again within a test to replace the model. A backend passed in is held by
    // pointer, so it has to outlive the model.
    void makeModel(BackendClient *backend = nullptr)
    {
        SettingsServices services;
        services.backend = backend ? backend : &harness.client;
        services.fetchFoundingMemberStatus = [this]() { return profile.fetchFoundingMemberStatus(); };
        services.permissions = repository;
        services.push = [this](QString route, QVariantMap args) -> QCoro::Task<SettingsServices::Answer> {
            pushed.push_back({route, args});
            // Plays what the user does on the opened page. It runs before the answer is returned,
            // so the model resumes with those changes already made.
            if (onPush)
                onPush(route);
            co_return pageAnswer;
        };
        services.showSheet = [this](QString route, QVariantMap args) -> QCoro::Task<SettingsServices::Answer> {
            sheets.push_back({route, args});
            // Only a true answer signs in, and no event is announced, so the hub has to reload the
            // account itself once the sheet has closed.
            if (sheetAnswer && sheetAnswer->toBool())
                signIn("Bilal Hassan");
            co_return sheetAnswer;
        };
        services.triggerRefresh = [this](const QString &name) { refreshes << name; };
        services.toast = [this](const QString &message, const QColor &color, const IconData &icon) {
            // During the first makeModel the model pointer is still null while the constructor
            // runs, so a toast from there must not read it.
            toasts.push_back({message, color, icon.codePoint, model ? model->nameLine() : QString()});
        };
        services.timers = &time;
        model = std::make_unique<SettingsModel>(std::move(services));
    }

    // Sets the session on the client and registers its token with the fixture, but sends no event.
    // An empty name leaves the metadata as given, so a test can supply full_name itself or leave
    // it out.
    void signIn(const QString &fullName, QJsonObject metadata = {}, const QString &email = "bilal@example.org")
    {
        if (!fullName.isEmpty())
            metadata.insert("full_name", fullName);
        harness.client.setSession(BackendSession{"token-bilal", BackendUser{"user-bilal", email, metadata}});
        harness.fixture.addSession("token-bilal", "user-bilal");
    }
    void announce(BackendClient::AuthEvent event) { emit harness.client.authStateChanged(event); }

    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    SignInHarness harness;
    UserProfileService profile{&harness.client};
    FakeTime time;
    std::shared_ptr<FakePositionSource> geolocation = std::make_shared<FakePositionSource>();
    std::shared_ptr<ScriptedPermissionFacility> facility = std::make_shared<ScriptedPermissionFacility>();
    int exactAlarmRequests = 0;
    // Its initializer uses geolocation, facility and time and counts into exactAlarmRequests, so
    // those members have to be declared before it.
    std::shared_ptr<PermissionRepository> repository = std::make_shared<PermissionRepository>(
        geolocation, facility,
        [this]() -> QCoro::Task<> {
            ++exactAlarmRequests;
            co_return;
        },
        time);

    std::vector<Opened> pushed;
    std::vector<Opened> sheets;
    std::function<void(const QString &route)> onPush;
    SettingsServices::Answer pageAnswer;
    SettingsServices::Answer sheetAnswer;
    QStringList refreshes;
    std::vector<Toast> toasts;
    std::unique_ptr<SettingsModel> model;
};

} // namespace

TEST_F(SettingsModelTest, TheProfileRowReadsTheAccountAndFollowsItsEvents)
{
    harness.fixture.defineTable("profiles");
    makeModel();
    EXPECT_FALSE(model->signedIn());
    EXPECT_EQ(model->nameLine(), "Sign In");
    EXPECT_EQ(model->avatarIcon(), "login");
    EXPECT_EQ(model->secondLine(), "Sign in to sync your data");

    // The name is full_name, then name, then the fallback, and avatar_url wins over picture. A
    // value that is not a string counts as absent, so 42 gives the fallback and 7 gives no avatar.
    const struct {
        const char *name;
        QJsonObject metadata;
        QString email;
        QString nameLine;
        QString avatar;
    } cases[] = {
        {"full name first", {{"full_name", "Amina Perera"}, {"name", "amina"}}, "a@x.org", "Amina Perera", ""},
        {"then name", {{"name", "amina"}, {"picture", "https://img.example/p.png"}}, "a@x.org", "amina",
         "https://img.example/p.png"},
        {"neither", {{"avatar_url", "https://img.example/a.png"}, {"picture", "https://img.example/p.png"}}, "",
         "Miqvera User", "https://img.example/a.png"},
        {"a number is no name", {{"full_name", 42}, {"avatar_url", 7}}, "a@x.org", "Miqvera User", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        signIn({}, c.metadata, c.email);
        // The session alone changes nothing on the row; the event is what the hub follows.
        announce(BackendClient::AuthEvent::signedIn);
        EXPECT_TRUE(model->signedIn());
        EXPECT_EQ(model->nameLine(), c.nameLine);
        EXPECT_EQ(model->secondLine(), c.email);
        EXPECT_EQ(model->avatarUrl(), c.avatar);
        EXPECT_EQ(model->avatarIcon(), "person");
    }

    harness.client.setSession(std::nullopt);
    announce(BackendClient::AuthEvent::signedOut);
    EXPECT_EQ(model->nameLine(), "Sign In");
    EXPECT_EQ(model->avatarUrl(), "");
}

// A build without a backend: the row does not invite a sign-in that cannot
// happen, but says that accounts are not available.
TEST_F(SettingsModelTest, WithoutABackendTheRowSaysAccountsAreNotAvailable)
{
    BackendClient none;
    makeModel(&none);
    EXPECT_FALSE(model->signedIn());
    EXPECT_EQ(model->nameLine(), "Not signed in");
    EXPECT_EQ(model->secondLine(), "Accounts are not available in this build.");
    EXPECT_EQ(model->avatarIcon(), "person");
    // The backend is local to this test and would be gone before TearDown runs, so the model using
    // it is destroyed first.
    model.reset();
}

TEST_F(SettingsModelTest, SignedOutTheRowOpensTheSheetAndASignInReloadsBeforeTheToast)
{
    makeModel();
    sheetAnswer = false;
    // A false answer means no sign-in took place, so there is neither a toast nor a change of the
    // row.
    runTask(model->showSignInSheet());
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].route, "SignInSheet");
    EXPECT_EQ(sheets[0].args.value("message"), "Sign in to sync your data and access all features.");
    EXPECT_TRUE(toasts.empty());

    sheetAnswer = true;
    // No task is awaited here: the fake sheet answers without suspending, so the whole flow has
    // finished when the call returns.
    model->openProfile();
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_TRUE(pushed.empty()) << "signed out, the account screen is not opened";
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].message, "Signed in successfully!");
    EXPECT_EQ(toasts[0].color, QColor(0xFF2E7D32));
    EXPECT_EQ(toasts[0].codePoint, 0xE86C);
    // Read at the moment of the toast. "Sign In" here would mean that the toast came before the
    // reload.
    EXPECT_EQ(toasts[0].nameLine, "Bilal Hassan");

    // Signed in, the account screen opens; a plain back or true reloads,
    // false does not.
    for (const auto &[answer, reloads] : {std::pair{SettingsServices::Answer(), true},
                                          std::pair{SettingsServices::Answer(true), true},
                                          std::pair{SettingsServices::Answer(false), false}}) {
        pageAnswer = answer;
        // The page changes the name without an event, so the row shows the new name only if the
        // hub reloads after the page closes.
        onPush = [this](const QString &) { signIn("Changed There"); };
        model->openProfile();
        EXPECT_EQ(pushed.back().route, "UserScreen");
        EXPECT_EQ(model->nameLine() == "Changed There", reloads);
        // Puts the old name back and announces it, so the next case again starts from a name other
        // than "Changed There".
        signIn("Bilal Hassan");
        announce(BackendClient::AuthEvent::tokenRefreshed);
    }
}

TEST_F(SettingsModelTest, TheFoundingMarkFollowsTheFetchedFlagAndAFailureKeepsTheCachedOne)
{
    makeModel();
    EXPECT_FALSE(model->foundingMember()) << "signed out";

    signIn("Amina");
    harness.fixture.seed("profiles", QJsonArray{QJsonObject{{"id", "user-bilal"}, {"is_founding_member", true}}});
    // A new model is built because signIn sends no event. It fetches the flag on its own, with no
    // task to wait on, hence the polling.
    makeModel();
    EXPECT_TRUE(QTest::qWaitFor([this] { return model->foundingMember(); }));

    // The old row is removed first so that the user has a single profile with one answer.
    harness.fixture.clearRows("profiles");
    harness.fixture.seed("profiles", QJsonArray{QJsonObject{{"id", "user-bilal"}, {"is_founding_member", false}}});
    runTask(model->loadFoundingMemberStatus());
    EXPECT_FALSE(model->foundingMember());

    // The fetch before this returned false, so the cached flag is set to true by hand. With the
    // backend unreachable, true can then come only from the cache.
    preferences.setBool("is_founding_member", true);
    harness.fixture.setUnreachable(true);
    runTask(model->loadFoundingMemberStatus());
    EXPECT_TRUE(model->foundingMember());
    EXPECT_TRUE(toasts.empty());
}

TEST_F(SettingsModelTest, TheLocationRowReloadsAndRaisesHomeOnlyWhenThePickerSaysTrue)
{
    makeModel();
    // Nothing is stored yet, so this is the default place.
    EXPECT_EQ(model->locationText(), "Colombo, Sri Lanka");
    const QVariantMap prayer = model->sections().at(1).toMap();
    EXPECT_EQ(prayer.value("rows").toList().at(0).toMap().value("subtitle"), "Colombo, Sri Lanka");

    onPush = [this](const QString &) {
        preferences.setString("user_city", "London");
        preferences.setString("user_country", "United Kingdom");
    };
    // The page has already written London to the preferences in both cases, yet the row keeps its
    // text: without a true answer the hub does not read them again.
    for (const SettingsServices::Answer &answer : {SettingsServices::Answer(), SettingsServices::Answer(false)}) {
        pageAnswer = answer;
        model->openRow("location");
        EXPECT_EQ(pushed.back().route, "CitySelectionScreen");
        EXPECT_EQ(pushed.back().args, (QVariantMap{{"isFromSettings", true}}));
        EXPECT_EQ(model->locationText(), "Colombo, Sri Lanka");
        EXPECT_TRUE(refreshes.isEmpty());
    }
    pageAnswer = true;
    model->openRow("location");
    EXPECT_EQ(model->locationText(), "London, United Kingdom");
    EXPECT_EQ(refreshes, QStringList{"home"});
}

TEST_F(SettingsModelTest, EachRowOpensTheScreenThatOwnsItsSetting)
{
    makeModel();
    const std::pair<const char *, const char *> rows[] = {
        {"widgets", "WidgetDisplayScreen"},     {"notifications", "NotificationSettingsScreen"},
        {"streak", "StreakSettingsScreen"},     {"iqamah", "IqamahSettingsScreen"},
        {"appearance", "AppearanceSettingsScreen"}, {"about", "AboutScreen"},
    };
    for (const auto &[key, route] : rows) {
        model->openRow(key);
        EXPECT_EQ(pushed.back().route, route) << key;
        EXPECT_TRUE(pushed.back().args.isEmpty());
    }
    const size_t count = pushed.size();
    // An unknown key is ignored rather than opened as a route.
    model->openRow("nothing");
    EXPECT_EQ(pushed.size(), count);
}

TEST_F(SettingsModelTest, ContinueAsksOnlyTheMissingPermissionsInOrderThreeHundredMillisecondsApart)
{
    // Leaves four of the six to ask for: exact alarm, battery exemption, autostart and background
    // refresh.
    facility->statuses = {{AppPermission::Location, PermissionStatus::Granted},
                          {AppPermission::Notification, PermissionStatus::Granted}};
    facility->answers = {{AppPermission::BatteryOptimizationExemption, PermissionStatus::Granted}};
    makeModel();
    PermissionStatusListModel *card = model->permissions();
    // Watches the list for the whole walk and aborts the test on a breach of the item model rules,
    // such as a wrong row or a missing change signal.
    QAbstractItemModelTester tester(card, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(card->summary(), "2 of 6 permissions granted");
    EXPECT_FALSE(card->allGranted());

    // The task is kept so that the walk stays alive between clock steps. It runs up to its first
    // wait inside this call, so the alarm has been requested by the next line.
    auto walk = model->requestAllMissing();
    // The alarm first: asked, then checked again half a second later.
    EXPECT_EQ(exactAlarmRequests, 1);
    time.advance(500ms);
    EXPECT_EQ(card->grantedCount(), 2) << "a refusal changes nothing";
    EXPECT_TRUE(toasts.empty()) << "and shows nothing";
    // 299 ms and then 1 ms pin the pause at exactly 300 ms after the alarm's second check.
    time.advance(299ms);
    EXPECT_TRUE(facility->requests.isEmpty()) << "the battery waits for the pause";
    time.advance(1ms);
    EXPECT_EQ(facility->requests, QList<AppPermission>{AppPermission::BatteryOptimizationExemption});
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].message, "Permission granted");
    EXPECT_EQ(toasts[0].color, QColor(0xFF2E7D32));
    EXPECT_EQ(card->grantedCount(), 3);
    // The exemption that autostart depends on is granted already, but its own row changes only
    // when the walk reaches it, one pause later.
    EXPECT_FALSE(card->isGranted("background_autostart"));
    time.advance(300ms);
    EXPECT_TRUE(card->isGranted("background_autostart")) << "the exemption answers for autostart";
    EXPECT_EQ(toasts.size(), 2u);
    EXPECT_EQ(geolocation->permissionRequests, 0) << "granted ones are skipped";
    EXPECT_EQ(card->summary(), "4 of 6 permissions granted");
    // Background refresh cannot be asked: the app's settings open, and it
    // is checked again half a second later.
    time.advance(300ms);
    EXPECT_EQ(facility->opened.last(), "app");
    // Granted while the user is in the app's settings, before the check that comes 500 ms after
    // they were opened.
    facility->statuses.insert(AppPermission::BackgroundRefresh, PermissionStatus::Granted);
    time.advance(500ms);
    EXPECT_TRUE(card->isGranted("background_refresh"));
    EXPECT_EQ(card->summary(), "5 of 6 permissions granted");
    time.advance(300ms);
    EXPECT_TRUE(walk.isReady());
}

TEST_F(SettingsModelTest, TheCardColoursAndTapsFollowTheStatus)
{
    // Before the first check answers: nothing is granted.
    PermissionStatusListModel empty;
    // A list without any status still has its six rows, each shown as missing.
    EXPECT_EQ(empty.summary(), "0 of 6 permissions granted");
    for (int row = 0; row < 6; ++row) {
        const QModelIndex index = empty.index(row);
        EXPECT_TRUE(index.data(PermissionStatusListModel::TappableRole).toBool());
        EXPECT_EQ(index.data(PermissionStatusListModel::StateColorRole).value<QColor>(), QColor(0xFFF57F17));
    }
    EXPECT_EQ(empty.index(0).data(PermissionStatusListModel::KeyRole), "location");
    EXPECT_EQ(empty.index(4).data(PermissionStatusListModel::KeyRole), "background_autostart");
    EXPECT_EQ(empty.index(5).data(PermissionStatusListModel::KeyRole), "background_refresh");

    // Five statuses cover six rows: autostart has none of its own and follows the battery
    // exemption.
    for (AppPermission permission : {AppPermission::Location, AppPermission::Notification, AppPermission::ExactAlarm,
                                     AppPermission::BatteryOptimizationExemption, AppPermission::BackgroundRefresh})
        facility->statuses.insert(permission, PermissionStatus::Granted);
    makeModel();
    PermissionStatusListModel *card = model->permissions();
    EXPECT_TRUE(card->allGranted());
    EXPECT_EQ(card->summary(), "All permissions granted");
    for (int row = 0; row < 6; ++row) {
        const QModelIndex index = card->index(row);
        EXPECT_FALSE(index.data(PermissionStatusListModel::TappableRole).toBool());
        EXPECT_EQ(index.data(PermissionStatusListModel::StateColorRole).value<QColor>(), QColor(0xFF2E7D32));
    }
    // Asking for something already granted is dropped before it reaches the position source or the
    // facility, and no toast appears.
    model->requestPermission("location");
    model->requestAllMissingPermissions();
    EXPECT_EQ(geolocation->permissionRequests, 0);
    EXPECT_TRUE(facility->requests.isEmpty());
    EXPECT_TRUE(toasts.empty());
}

TEST_F(SettingsModelTest, BackToTopShowsOnlyPastTwoHundred)
{
    makeModel();
    // The limit itself does not count: 200.0 stays hidden and 200.5 shows. The last step, from
    // 1200 back to 40, checks that the button disappears again.
    for (const auto &[offset, visible] : {std::pair{0.0, false}, std::pair{200.0, false}, std::pair{200.5, true},
                                          std::pair{1200.0, true}, std::pair{40.0, false}}) {
        model->setScrollOffset(offset);
        EXPECT_EQ(model->backToTopVisible(), visible) << offset;
    }
}
