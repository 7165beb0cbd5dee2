/*
 * Checks the account page's model for guests and signed-in users: the header, editing the name,
 * signing out and deleting the account. The fixture joins three things the model acts on: a
 * backend answered from a real test database, the device's stores filled with a few known values,
 * and recorded outward calls. Tests script the dialog and confirmation answers, run an action to
 * its end, then compare the database, the stores and the recorded calls. Much of it is about
 * order: the device may be emptied only after the backend steps have succeeded.
 */
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include "../auth/sign_in_harness.h"
#include "account_test_support.h"
#include "box_store/box_store.h"
#include "data/app_stores.h"
#include "data/repositories/bookmark_local_storage.h"
#include "data/repositories/bookmark_repository.h"
#include "data/repositories/social/buddy_repository.h"
#include "data/services/auth/google_sign_in_client.h"
#include "fake_widget_storage.h"
#include "recording_notification_client.h"
#include "test_database.h"
#include "ui/features/account/view_models/device_wipe.h"
#include "ui/features/account/view_models/user_screen_model.h"

namespace {

// The account under test. The second id is a different user, needed for the rows the two share and
// for a request made in someone else's name.
const QString kAmina = QStringLiteral("0000000a-0000-4000-8000-0000000000a1");
const QString kBilal = QStringLiteral("0000000b-0000-4000-8000-0000000000b2");

// The account page's model over the backend fixture, which signs Amina in
// and answers her requests from the backend's database under her session;
// the device's real stores in a folder of the test's own, and the Google
// client and notifications recorded.
class UserScreenModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, as the inserts below need a database without rows from an earlier test.
        resetTestDatabase();
        owner("insert into auth.users (id, email) values ($1, 'amina@example.org'), ($2, 'bilal@example.org')",
              {kAmina, kBilal});
        // The metadata carries the full name that the header shows and that the name dialog opens
        // with.
        auth.fixture.setAuthorizingUser(kAmina, QStringLiteral("amina@example.org"),
                                        QJsonObject{{"full_name", "Amina Perera"}});
        auth.fixture.answerFromDatabase(testDatabase());
        boxes = app_stores::openBoxStore(recorder.folder.path());
        BoxStore::setShared(boxes.get());
        // One entry in each of two boxes, and further down two widget values.
        // expectDeviceUntouched() relies on these counts, so a change here needs one there.
        boxes->box("prayer_history").put(QStringLiteral("2026-03-01"), QVariantMap{{"Fajr", true}});
        boxes->box("activity_tracker").put(QStringLiteral("app_opens"), 4);
        recorder.preferences->setString("user_city", "Colombo");
        // Set to false on purpose: after a wipe the profile reads true again, which shows that the
        // stored value is gone and not just unread.
        recorder.preferences->setBool("streak_tracking_enabled", false);
        recorder.preferences->setInt("onboarding_step", 6);
        widgets->values = {{"user_name", "Amina"}, {"streak_count", 12}};
    }
    // Done here because the box store itself lives until the fixture's members are destroyed, and
    // the shared pointer must not outlast it.
    void TearDown() override { BoxStore::setShared(nullptr); }

    // Starts from the recorder's services and adds what the account page needs. The callbacks keep
    // a pointer to the fixture, so changes to kinds, dialogAnswer or confirmAnswers also reach a
    // model that already exists.
    AccountServices services()
    {
        AccountServices s = recorder.services();
        s.backend = &auth.client;
        s.connectivity = [this]() -> QCoro::Task<QStringList> {
            // The flag is read when a check starts. One that is already waiting stays held if the
            // flag is dropped later, while new checks pass straight through.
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
            // Counted before the real call, so the number tells how often sharing was started, not
            // how often it succeeded.
            ++nameSyncs;
            QCoro::Task<> sharing = buddies.syncOwnDisplayName();
            co_await std::move(sharing);
        };
        s.clearDevice = [this]() {
            // Filled anew for each wipe with pointers to the fixture's own stores, so the tests
            // can look into the same stores afterwards. The wipe takes the struct by move, but the
            // preferences and boxes remain owned by the fixture.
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
            // An empty answer stands for a dialog closed without a name, and is what a test gets
            // if it sets nothing.
            const AccountServices::Answer answer = dialogAnswer;
            co_return answer;
        };
        s.confirm = [this](QQuickItem *, AccountConfirmation question) -> QCoro::Task<bool> {
            asked << question;
            // The nth question gets the nth answer, and a question beyond the list gets false.
            // With answers {true}, the first has size 1 <= 1 and reads index 0; the second has 2
            // <= 1, which fails, so it is declined.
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
        // Together with the empty notification calls and widget redraws, this shows that no part
        // of the device clean-up ran, not even one that leaves the stores as they were.
        EXPECT_EQ(google.signOuts(), 0);
        EXPECT_EQ(widgets->values.size(), 2);
        EXPECT_TRUE(widgets->redraws.isEmpty());
    }
    QString lastSnack() const { return recorder.snacks.isEmpty() ? QString() : recorder.snacks.constLast().text; }
    // A statement run as the database's owner, which must succeed; its first value.
    std::string owner(const std::string &sql, const std::vector<QString> &parameters = {})
    {
        std::vector<std::optional<std::string>> values;
        for (const QString &parameter : parameters)
            values.emplace_back(parameter.toStdString());
        const SqlOutcome outcome = testDatabase().exec(sql, values);
        // A non-fatal check, because the fatal kind of GoogleTest can only be used in functions
        // that return void. The value is returned even after a failure.
        EXPECT_TRUE(outcome.ok()) << sql << ": " << outcome.message;
        return outcome.value();
    }

    SignInHarness auth;
    AccountServicesRecorder recorder;
    // Declared after the recorder, so the boxes are destroyed before the recorder's folder, in
    // which they are stored, is removed.
    std::unique_ptr<BoxStore> boxes;
    // Static, because it runs while the members are still being initialised. It needs the backend
    // client, so auth has to stay declared above buddies.
    static BuddySources buddySources(BackendClient *backend)
    {
        BuddySources sources;
        sources.backend = backend;
        return sources;
    }
    BuddyRepository buddies{buddySources(&auth.client)};
    BookmarkRepository bookmarks{std::make_shared<BookmarkLocalStorage>()};
    RecordingNotificationClient notifications;
    // Shared with the wipe through its callback, so the values and redraws can still be read here
    // once the wipe is over.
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
    // The first row has both variants of each key and fixes which wins: full_name over name,
    // avatar_url over picture. Empty metadata gives the stock name and no avatar.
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
    // Made before the sign-in and used on both sides of it, so the header has to follow the
    // session within a living model.
    auto model = makeModel();
    EXPECT_FALSE(model->signedIn());
    EXPECT_EQ(model->nameLine(), "Guest User");
    EXPECT_EQ(model->emailLine(), "Sign in to sync your data");
    EXPECT_EQ(model->statusText(), "Guest Mode");
    EXPECT_FALSE(model->foundingMember());

    // The badge is driven by a flag in the device's preferences, not by the account's metadata.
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
    // Counts afresh at each call, so it covers the requests made up to that moment.
    const auto updates = [this]() { return auth.fixture.requestsTo("/auth/v1/user").size(); };

    // Only spaces, which count as empty once trimmed: a toast and no request.
    dialogAnswer = QVariant(QStringLiteral("   "));
    runTask(model->runEditName());
    EXPECT_EQ(dialogs, QStringList({"EditNameDialog"}));
    EXPECT_EQ(dialogArgs.value("name").toString(), "Amina Perera");
    ASSERT_EQ(recorder.toasts.size(), 1);
    EXPECT_EQ(recorder.toasts[0].text, "Name can't be empty.");

    // Trimmed, this equals the current name, so there is nothing to save. The closed dialog after
    // it is just as silent, which is why the toast count stays at the one from the empty name.
    dialogAnswer = QVariant(QStringLiteral(" Amina Perera "));
    runTask(model->runEditName());
    dialogAnswer = std::nullopt;
    runTask(model->runEditName());
    EXPECT_EQ(updates(), 0);
    EXPECT_EQ(recorder.toasts.size(), 1);

    // A refused update must leave the old name in the header and must not start the sharing with
    // buddies, which would otherwise spread a name the account does not have.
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
    // Her buddies and family see the new name in her profile.
    const auto profileName = [this] { return owner("select display_name from profiles where id = $1", {kAmina}); };
    // Polled, since the profile row may be written after runEditName() has finished. The name is
    // read as the owner, straight from the table.
    EXPECT_TRUE(QTest::qWaitFor([&] { return profileName() == "Amina Rahman"; })) << profileName();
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
    // With "none" as the only kind the model stops at its own connectivity check and shows the
    // no-internet text.
    kinds = {QStringLiteral("none")};
    runTask(model->runSignOut());
    EXPECT_EQ(lastSnack(), kAccountNoInternet);
    EXPECT_TRUE(signedIn());

    kinds = {QStringLiteral("wifi")};
    // The device reports wifi but the backend does not answer, so the check passes and the
    // sign-out request itself fails. The session has to survive that, or the user would be signed
    // out here while the backend still holds the session.
    auth.fixture.setUnreachable(true);
    runTask(model->runSignOut());
    EXPECT_EQ(lastSnack(), "Error signing out");
    EXPECT_TRUE(signedIn());
    EXPECT_TRUE(recorder.went.isEmpty());
    // Has to drop after a failure, as the third attempt below is made on the same model.
    EXPECT_FALSE(model->signingOut());

    auth.fixture.setUnreachable(false);
    runTask(model->runSignOut());
    EXPECT_FALSE(signedIn());
    // One call over three attempts, so the two failed ones did not touch the Google session.
    EXPECT_EQ(google.signOuts(), 1);
    ASSERT_EQ(recorder.went.size(), 1);
    EXPECT_EQ(recorder.went[0].route, "LoginScreen");
    // Reset, unlike the Replace used by the login page's own moves.
    EXPECT_EQ(recorder.went[0].placement, AccountServices::Placement::Reset);
}

TEST_F(UserScreenModelTest, DecliningEitherQuestionChangesNothing)
{
    signIn();
    auto model = makeModel();
    // The first round declines at once and must see one question; the second accepts the first and
    // declines the second, so it must see two.
    for (const QList<bool> &answers : {QList<bool>{false}, QList<bool>{true, false}}) {
        asked.clear();
        confirmAnswers = answers;
        runTask(model->runDeleteAccount());
        EXPECT_EQ(asked.size(), answers.size());
    }
    // Both questions are still in the list because the last round was the one that reached the
    // second.
    EXPECT_EQ(asked[0].title, "Delete Account?");
    EXPECT_EQ(asked[1].title, "Are you absolutely sure?");
    EXPECT_EQ(asked[1].confirmLabel, "Delete Forever");
    EXPECT_EQ(asked[1].cancelLabel, "Keep Account");
    EXPECT_TRUE(asked[1].destructive);
    // Asked of the database itself, so a request filed before the second answer would show up
    // here.
    EXPECT_EQ(owner("select count(*) from deletion_requests"), "0");
    EXPECT_TRUE(signedIn());
    expectDeviceUntouched();
}

TEST_F(UserScreenModelTest, AnyFailedBackendStepStopsBeforeTheDevice)
{
    signIn();
    auto model = makeModel();
    // Both questions are accepted in each round, so whatever stops the deletion is the failure
    // arranged for that row.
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
    // The rows share one model and one session, so each failure must leave the user signed in and
    // the model idle for the next row to mean anything.
    for (const Case &c : cases) {
        // Put back before arrange(), because the offline row changes it and the later rows have to
        // get past the connectivity check.
        kinds = {QStringLiteral("wifi")};
        c.arrange();
        asked.clear();
        recorder.snacks.clear();
        runTask(model->runDeleteAccount());
        ASSERT_EQ(recorder.snacks.size(), 1) << c.name;
        // Only the offline row gives its full text. For the others the prefix is enough, as what
        // follows depends on the error that came back.
        EXPECT_TRUE(recorder.snacks[0].text.startsWith(c.error)) << c.name << ": " << recorder.snacks[0].text.toStdString();
        EXPECT_EQ(recorder.snacks[0].color, QColor(0xFFE53935u));
        EXPECT_TRUE(signedIn()) << c.name;
        EXPECT_FALSE(model->deleting());
        EXPECT_TRUE(recorder.went.isEmpty());
        // The point of the test: the wipe comes last, so a user whose deletion failed still has
        // their data on the device.
        expectDeviceUntouched();
    }
}

TEST_F(UserScreenModelTest, TheBackendRefusesARequestForSomeoneElse)
{
    signIn();
    // Sent under Amina's session but with Bilal's id. It goes through the client directly and not
    // through the model, so the refusal has to come from the backend.
    const QJsonObject forged{{"user_id", kBilal}, {"email", "b@example.org"}, {"requested_at", "2026-03-01T09:00:00.000Z"}};
    EXPECT_THROW(runTask(auth.client.from("deletion_requests").insert(forged).execute()), BackendRequestError);
    // Counted as the database's owner, to tell a row that was refused from one that was stored but
    // reported as an error.
    EXPECT_EQ(owner("select count(*) from deletion_requests"), "0");
}

TEST_F(UserScreenModelTest, ADeletionEmptiesTheBackendThenTheDevice)
{
    signIn();
    // Amina in every part of the backend: a buddy, a family's admin, on the board.
    const std::pair<const char *, std::vector<QString>> rows[] = {
        {"insert into profiles (id, display_name) values ($1, 'Amina'), ($2, 'Bilal')", {kAmina, kBilal}},
        {"insert into buddy_links (user_a_id, user_b_id) values ($1, $2)", {kAmina, kBilal}},
        {"insert into buddy_prayer_status (user_id, prayer_date, prayer_name, window_end_at) "
         "values ($1, current_date, 'Fajr', now() + interval '1 hour')",
         {kAmina}},
        {"with family as (insert into families (name, created_by) values ('Pereras', $1) returning id) "
         "insert into family_members (family_id, user_id, role) select id, $1, 'admin' from family",
         {kAmina}},
        {"with asked as (insert into feature_requests (user_id, title, vote_count) values ($2, 'Hijri widget', 1) "
         "returning id) insert into feature_request_votes (feature_request_id, user_id) select id, $1 from asked",
         {kAmina, kBilal}},
        {"insert into app_feedback (user_id, rating, message) values ($1, 5, 'Lovely')", {kAmina}},
    };
    // Run in the order listed. The statements that begin with "with" insert a parent row and use
    // its returned id for the child row, so no id has to be known beforehand.
    for (const auto &[sql, parameters] : rows)
        owner(sql, parameters);
    auto model = makeModel();
    confirmAnswers = {true, true};
    runTask(model->runDeleteAccount());
    // Each failure on the way would leave a snack, so an empty list means the deletion ran
    // through; the text is printed if it did not.
    EXPECT_TRUE(recorder.snacks.isEmpty()) << lastSnack().toStdString();

    // The request is filed under her session with the account's address.
    EXPECT_EQ(owner("select user_id::text || ' ' || email || ' ' || (requested_at is not null) from deletion_requests"),
              kAmina.toStdString() + " amina@example.org true");
    const auto filed = auth.fixture.requestsTo("/rest/v1/deletion_requests");
    ASSERT_EQ(filed.size(), 1);
    // The trailing Z marks the time as UTC. Without it the moment would depend on the time zone of
    // whoever reads it.
    EXPECT_TRUE(QJsonDocument::fromJson(filed[0].body).object().value("requested_at").toString().endsWith('Z'));
    // Her buddy and family data went at once; the rest waits for the owner's job.
    EXPECT_EQ(owner("select (select count(*) from buddy_links) + (select count(*) from families) "
                    "+ (select count(*) from buddy_prayer_status)"),
              "0");
    EXPECT_EQ(owner("select count(*) from app_feedback"), "1");
    const auto cleanup = auth.fixture.requestsTo("/rest/v1/rpc/delete_my_buddy_family_data");
    ASSERT_EQ(cleanup.size(), 1);
    // The cleanup still ran as Amina, so it came before the sign-out that ended her session.
    EXPECT_EQ(cleanup[0].caller.userId, kAmina);
    EXPECT_FALSE(signedIn());
    // Plays the owner's job under the role it needs and then resets the role, as the queries after
    // it are meant to run as the owner again.
    testDatabase().must("set role service_role; select process_deletion_requests(); reset role");
    // Both the id and the address are looked for, because a row can hold either; the deletion
    // request itself held both.
    for (const std::string &value : {kAmina.toStdString(), std::string("amina@example.org")})
        EXPECT_EQ(columnsHolding(testDatabase(), value), std::vector<std::string>()) << value;
    // Bilal's request started with a count of 1, which was Amina's vote. His request stays, and
    // its count falls to 0 when her vote goes.
    EXPECT_EQ(owner("select vote_count from feature_requests"), "0");

    EXPECT_TRUE(recorder.preferences->keys().isEmpty());
    EXPECT_TRUE(recorder.profile->isStreakTrackingEnabled());
    // SetUp stored step 6, so 0 is the value of an empty store, and the login page starts from the
    // beginning.
    EXPECT_EQ(recorder.profile->getOnboardingStep(), 0);
    // Bookmarks are the exception because the wipe seeds the defaults again through
    // reseedBookmarks, which leaves two entries; the other wiped boxes stay empty.
    for (const QString &name : wipedBoxes())
        EXPECT_EQ(boxes->box(name).length(), name == "bookmarks" ? 2 : 0) << name.toStdString();
    EXPECT_EQ(notifications.calls, QStringList({"cancelAll"}));
    EXPECT_TRUE(widgets->values.isEmpty());
    EXPECT_EQ(widgets->redraws, WidgetStorage::providerNames());
    // The comparison above would still hold if the list of providers itself lost a name, so the
    // number is fixed as well.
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
    // Holds the deletion at its connectivity check, after both questions have been answered and
    // before the backend is asked for anything.
    gateConnectivity = true;
    model->deleteAccount();
    accountSettle();
    EXPECT_TRUE(model->deleting());
    model->deleteAccount();
    accountSettle();
    // Still the two questions of the first tap. A second deletion would have asked at least one
    // more, even though no answer is left for it.
    EXPECT_EQ(asked.size(), 2);

    // Lets the sign-out's own connectivity check through, while the deletion that is already
    // waiting stays at the gate.
    gateConnectivity = false;
    runTask(model->runSignOut());
    EXPECT_FALSE(signedIn());
    EXPECT_EQ(recorder.went.size(), 1);
    // The held deletion resumes after the session has ended. Whatever it makes of that, it must
    // finish and drop its flag while the model still exists.
    connectivityGate.open();
    accountSettle();
    // Polled, as the resumed deletion may need more turns of the event loop than accountSettle()
    // gives it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->deleting(); }));
}
