#include <QJsonArray>

#include <gtest/gtest.h>

#include "../auth/sign_in_harness.h"
#include "account_test_support.h"
#include "box_store/box_store.h"
#include "data/app_stores.h"
#include "data/repositories/bookmark_local_storage.h"
#include "data/repositories/bookmark_repository.h"
#include "data/repositories/social/buddy_repository.h"
#include "data/services/auth/google_sign_in_client.h"
#include "deletion_requests_rule.h"
#include "fake_widget_storage.h"
#include "recording_notification_client.h"
#include "social_backend.h"
#include "ui/features/account/view_models/device_wipe.h"
#include "ui/features/account/view_models/user_screen_model.h"

namespace {

const QString kAmina = QStringLiteral("user-amina");

// The account page's model over the backend fixture with the social rules
// and the deletion-request rule, the device's real stores in a folder of
// the test's own, and the Google client and notifications recorded.
class UserScreenModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        social.addUser(QStringLiteral("user-bilal"));
        defineDeletionRequests(auth.fixture);
        boxes = app_stores::openBoxStore(recorder.folder.path());
        BoxStore::setShared(boxes.get());
        boxes->box("prayer_history").put(QStringLiteral("2026-03-01"), QVariantMap{{"Fajr", true}});
        boxes->box("activity_tracker").put(QStringLiteral("app_opens"), 4);
        recorder.preferences->setString("user_city", "Colombo");
        recorder.preferences->setBool("streak_tracking_enabled", false);
        recorder.preferences->setInt("onboarding_step", 6);
        widgets->values = {{"user_name", "Amina"}, {"streak_count", 12}};
    }
    void TearDown() override { BoxStore::setShared(nullptr); }

    AccountServices services()
    {
        AccountServices s = recorder.services();
        s.backend = &auth.client;
        s.connectivity = [this]() -> QCoro::Task<QStringList> {
            if (gateConnectivity) {
                QCoro::Task<> waiting = connectivityGate.wait();
                co_await waiting;
            }
            const QStringList answer = kinds;
            co_return answer;
        };
        s.googleSignOut = [this]() { return google.signOut(); };
        s.deleteAllMyData = [this]() { return buddies.deleteAllMyData(); };
        s.syncOwnDisplayName = [this]() -> QCoro::Task<> {
            ++nameSyncs;
            co_return;
        };
        s.clearDevice = [this]() {
            DeviceStores stores;
            stores.preferences = recorder.preferences.get();
            stores.boxes = boxes.get();
            stores.reseedBookmarks = [this]() { return bookmarks.seedDefaultsIfNeeded(); };
            stores.cancelNotifications = [this]() { notifications.cancelAll(); };
            stores.widgets = [this]() -> std::shared_ptr<WidgetStorage> { return widgets; };
            return wipeDevice(std::move(stores));
        };
        s.showDialog = [this](QString route, QVariantMap args) -> QCoro::Task<AccountServices::Answer> {
            dialogs << route;
            dialogArgs = args;
            const AccountServices::Answer answer = dialogAnswer;
            co_return answer;
        };
        s.confirm = [this](QQuickItem *, AccountConfirmation question) -> QCoro::Task<bool> {
            asked << question;
            const bool answer = asked.size() <= confirmAnswers.size() && confirmAnswers[asked.size() - 1];
            co_return answer;
        };
        return s;
    }
    std::unique_ptr<UserScreenModel> makeModel()
    {
        auto model = std::make_unique<UserScreenModel>(services());
        model->setView(&recorder.view);
        return model;
    }
    void signIn() { auth.signIn(auth.client); }
    bool signedIn() const { return auth.client.currentUser().has_value(); }
    // The device as the test set it up.
    void expectDeviceUntouched()
    {
        EXPECT_EQ(recorder.preferences->getString("user_city"), QStringLiteral("Colombo"));
        EXPECT_EQ(boxes->box("prayer_history").length(), 1);
        EXPECT_EQ(boxes->box("activity_tracker").length(), 1);
        EXPECT_TRUE(notifications.calls.isEmpty());
        EXPECT_EQ(google.signOuts(), 0);
        EXPECT_EQ(widgets->values.size(), 2);
        EXPECT_TRUE(widgets->redraws.isEmpty());
    }
    QString lastSnack() const { return recorder.snacks.isEmpty() ? QString() : recorder.snacks.constLast().text; }

    SignInHarness auth;
    SocialBackend social{auth.fixture};
    AccountServicesRecorder recorder;
    std::unique_ptr<BoxStore> boxes;
    static BuddySources buddySources(BackendClient *backend)
    {
        BuddySources sources;
        sources.backend = backend;
        return sources;
    }
    BuddyRepository buddies{buddySources(&auth.client)};
    BookmarkRepository bookmarks{std::make_shared<BookmarkLocalStorage>()};
    RecordingNotificationClient notifications;
    std::shared_ptr<FakeWidgetStorage> widgets = std::make_shared<FakeWidgetStorage>();
    LocalGoogleSignInClient google;
    QStringList kinds{QStringLiteral("wifi")};
    bool gateConnectivity = false;
    AccountGate connectivityGate;
    int nameSyncs = 0;
    QStringList dialogs;
    QVariantMap dialogArgs;
    AccountServices::Answer dialogAnswer;
    QList<AccountConfirmation> asked;
    QList<bool> confirmAnswers;
};

} // namespace

TEST(UserScreenNames, FromTheMetadata)
{
    struct Case {
        QJsonObject metadata;
        QString name;
        QString avatar;
    };
    const Case cases[] = {
        {{{"full_name", "Amina Perera"}, {"name", "Amina"}, {"avatar_url", "https://a/1.png"}, {"picture", "https://p/2.png"}},
         "Amina Perera", "https://a/1.png"},
        {{{"name", "Amina"}, {"picture", "https://p/2.png"}}, "Amina", "https://p/2.png"},
        {{}, "Miqvera User", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(UserScreenModel::displayNameOf(c.metadata), c.name);
        EXPECT_EQ(UserScreenModel::avatarOf(c.metadata), c.avatar);
    }
}

TEST_F(UserScreenModelTest, AGuestSeesTheGuestHeaderAndASignInFillsItWithTheBadge)
{
    auto model = makeModel();
    EXPECT_FALSE(model->signedIn());
    EXPECT_EQ(model->nameLine(), "Guest User");
    EXPECT_EQ(model->emailLine(), "Sign in to sync your data");
    EXPECT_EQ(model->statusText(), "Guest Mode");
    EXPECT_FALSE(model->foundingMember());

    recorder.preferences->setBool("is_founding_member", true);
    signIn();
    EXPECT_TRUE(model->signedIn());
    EXPECT_EQ(model->nameLine(), "Amina Perera");
    EXPECT_EQ(model->emailLine(), "amina@example.org");
    EXPECT_EQ(model->statusText(), "Signed In");
    EXPECT_TRUE(model->foundingMember());
}

TEST_F(UserScreenModelTest, TheNameIsCheckedThenSavedAtTheBackend)
{
    signIn();
    auto model = makeModel();
    const auto updates = [this]() { return auth.fixture.requestsTo("/auth/v1/user").size(); };

    dialogAnswer = QVariant(QStringLiteral("   "));
    runTask(model->runEditName());
    EXPECT_EQ(dialogs, QStringList({"EditNameDialog"}));
    EXPECT_EQ(dialogArgs.value("name").toString(), "Amina Perera");
    ASSERT_EQ(recorder.toasts.size(), 1);
    EXPECT_EQ(recorder.toasts[0].text, "Name can't be empty.");

    dialogAnswer = QVariant(QStringLiteral(" Amina Perera "));
    runTask(model->runEditName());
    dialogAnswer = std::nullopt;
    runTask(model->runEditName());
    EXPECT_EQ(updates(), 0);
    EXPECT_EQ(recorder.toasts.size(), 1);

    auth.fixture.failRequest("/auth/v1/user", 1, 500);
    dialogAnswer = QVariant(QStringLiteral("Amina P."));
    runTask(model->runEditName());
    EXPECT_EQ(recorder.toasts.constLast().text, "Could not update your name. Please try again.");
    EXPECT_EQ(model->nameLine(), "Amina Perera");
    EXPECT_EQ(nameSyncs, 0);

    dialogAnswer = QVariant(QStringLiteral("Amina Rahman"));
    runTask(model->runEditName());
    EXPECT_EQ(auth.fixture.userMetadata(kAmina).value("full_name").toString(), "Amina Rahman");
    EXPECT_EQ(model->nameLine(), "Amina Rahman");
    EXPECT_EQ(nameSyncs, 1);
    // The stored session carries the new name into the next start.
    auto restarted = auth.restart();
    runTask(restarted->restoreSession());
    ASSERT_TRUE(restarted->currentUser());
    EXPECT_EQ(restarted->currentUser()->userMetadata.value("full_name").toString(), "Amina Rahman");
}

TEST_F(UserScreenModelTest, SignOutOfflineUnreachableAndThenForReal)
{
    signIn();
    auto model = makeModel();
    kinds = {QStringLiteral("none")};
    runTask(model->runSignOut());
    EXPECT_EQ(lastSnack(), kAccountNoInternet);
    EXPECT_TRUE(signedIn());

    kinds = {QStringLiteral("wifi")};
    auth.fixture.setUnreachable(true);
    runTask(model->runSignOut());
    EXPECT_EQ(lastSnack(), "Error signing out");
    EXPECT_TRUE(signedIn());
    EXPECT_TRUE(recorder.went.isEmpty());
    EXPECT_FALSE(model->signingOut());

    auth.fixture.setUnreachable(false);
    runTask(model->runSignOut());
    EXPECT_FALSE(signedIn());
    EXPECT_EQ(google.signOuts(), 1);
    ASSERT_EQ(recorder.went.size(), 1);
    EXPECT_EQ(recorder.went[0].route, "LoginScreen");
    EXPECT_EQ(recorder.went[0].placement, AccountServices::Placement::Reset);
}

TEST_F(UserScreenModelTest, DecliningEitherQuestionChangesNothing)
{
    signIn();
    auto model = makeModel();
    for (const QList<bool> &answers : {QList<bool>{false}, QList<bool>{true, false}}) {
        asked.clear();
        confirmAnswers = answers;
        runTask(model->runDeleteAccount());
        EXPECT_EQ(asked.size(), answers.size());
    }
    EXPECT_EQ(asked[0].title, "Delete Account?");
    EXPECT_EQ(asked[1].title, "Are you absolutely sure?");
    EXPECT_EQ(asked[1].confirmLabel, "Delete Forever");
    EXPECT_EQ(asked[1].cancelLabel, "Keep Account");
    EXPECT_TRUE(asked[1].destructive);
    EXPECT_TRUE(auth.fixture.rows("deletion_requests").isEmpty());
    EXPECT_TRUE(signedIn());
    expectDeviceUntouched();
}

TEST_F(UserScreenModelTest, AnyFailedBackendStepStopsBeforeTheDevice)
{
    signIn();
    auto model = makeModel();
    confirmAnswers = {true, true};
    struct Case {
        const char *name;
        std::function<void()> arrange;
        QString error;
    };
    const Case cases[] = {
        {"offline", [this]() { kinds = {QStringLiteral("none")}; },
         "Failed to delete account: No internet connection. Cannot delete account securely."},
        {"request refused", [this]() { auth.fixture.failRequest("/rest/v1/deletion_requests", 1, 403); },
         "Failed to delete account: "},
        {"cleanup refused", [this]() { auth.fixture.failRequest("/rest/v1/rpc/delete_my_buddy_family_data", 1, 400); },
         "Failed to delete account: "},
        {"sign-out failing", [this]() { auth.fixture.failRequest("/auth/v1/logout", 1, 503); },
         "Failed to delete account: "},
    };
    for (const Case &c : cases) {
        kinds = {QStringLiteral("wifi")};
        c.arrange();
        asked.clear();
        recorder.snacks.clear();
        runTask(model->runDeleteAccount());
        ASSERT_EQ(recorder.snacks.size(), 1) << c.name;
        EXPECT_TRUE(recorder.snacks[0].text.startsWith(c.error)) << c.name << ": " << recorder.snacks[0].text.toStdString();
        EXPECT_EQ(recorder.snacks[0].color, QColor(0xFFE53935u));
        EXPECT_TRUE(signedIn()) << c.name;
        EXPECT_FALSE(model->deleting());
        EXPECT_TRUE(recorder.went.isEmpty());
        expectDeviceUntouched();
    }
}

TEST_F(UserScreenModelTest, TheFixtureRefusesARequestForSomeoneElse)
{
    signIn();
    const QJsonObject forged{{"user_id", "user-bilal"}, {"email", "b@example.org"}, {"requested_at", "2026-03-01T09:00:00.000Z"}};
    EXPECT_THROW(runTask(auth.client.from("deletion_requests").insert(forged).execute()), BackendRequestError);
    EXPECT_TRUE(auth.fixture.rows("deletion_requests").isEmpty());
}

TEST_F(UserScreenModelTest, ADeletionEmptiesTheBackendThenTheDevice)
{
    signIn();
    social.seedLink(kAmina, QStringLiteral("user-bilal"), QStringLiteral("2026-02-01T10:00:00.000Z"));
    auto model = makeModel();
    confirmAnswers = {true, true};
    runTask(model->runDeleteAccount());
    EXPECT_TRUE(recorder.snacks.isEmpty()) << lastSnack().toStdString();

    const QJsonArray requests = auth.fixture.rows("deletion_requests");
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject request = requests[0].toObject();
    EXPECT_EQ(request.value("user_id").toString(), kAmina);
    EXPECT_EQ(request.value("email").toString(), "amina@example.org");
    EXPECT_TRUE(request.value("requested_at").toString().endsWith('Z'));
    EXPECT_TRUE(auth.fixture.rows("buddy_links").isEmpty());
    const auto cleanup = auth.fixture.requestsTo("/rest/v1/rpc/delete_my_buddy_family_data");
    ASSERT_EQ(cleanup.size(), 1);
    EXPECT_EQ(cleanup[0].caller.userId, kAmina);
    EXPECT_FALSE(signedIn());

    EXPECT_TRUE(recorder.preferences->keys().isEmpty());
    EXPECT_TRUE(recorder.profile->isStreakTrackingEnabled());
    EXPECT_EQ(recorder.profile->getOnboardingStep(), 0);
    for (const QString &name : wipedBoxes())
        EXPECT_EQ(boxes->box(name).length(), name == "bookmarks" ? 2 : 0) << name.toStdString();
    EXPECT_EQ(notifications.calls, QStringList({"cancelAll"}));
    EXPECT_TRUE(widgets->values.isEmpty());
    EXPECT_EQ(widgets->redraws, WidgetStorage::providerNames());
    EXPECT_EQ(widgets->redraws.size(), 8);
    EXPECT_EQ(google.signOuts(), 1);
    ASSERT_EQ(recorder.went.size(), 1);
    EXPECT_EQ(recorder.went[0].route, "LoginScreen");
    EXPECT_EQ(recorder.went[0].placement, AccountServices::Placement::Reset);
}

TEST_F(UserScreenModelTest, WhileDeletingTheDeleteRowIsInertAndSignOutStillWorks)
{
    signIn();
    auto model = makeModel();
    confirmAnswers = {true, true};
    gateConnectivity = true;
    model->deleteAccount();
    accountSettle();
    EXPECT_TRUE(model->deleting());
    model->deleteAccount();
    accountSettle();
    EXPECT_EQ(asked.size(), 2);

    gateConnectivity = false;
    runTask(model->runSignOut());
    EXPECT_FALSE(signedIn());
    EXPECT_EQ(recorder.went.size(), 1);
    connectivityGate.open();
    accountSettle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->deleting(); }));
}
