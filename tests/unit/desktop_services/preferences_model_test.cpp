/*
 * Runs PreferencesModel against fakes and a local test server, checking what the page shows after
 * loading, after account actions and after a manual update check. The fixture owns the account,
 * sign-in setting reader, dialog, launcher and update service, and model() lends them to a new
 * page on each call. A test arranges stored preferences, flags on the fakes or the manifest answer
 * first, then builds the page and drives its coroutines with runTask or processEvents. The fakes
 * live as long as the test, so what one page leaves in them is still there for the next.
 */
#include <QCoreApplication>

#include <memory>
#include <stdexcept>
#include <string>

#include "fake_time.h"
#include "gate.h"
#include "maker_site_test_support.h"
#include "recording_url_launcher.h"
#include "data/services/host_channels/host_channels.h"
#include "task_wait.h"
#include "ui/features/desktop/services/windows_update_service.h"
#include "ui/features/desktop/view_models/preferences_model.h"

namespace {

using Framing = MakerSiteFixture::Framing;

// The throws sit inside coroutines, so the exception is kept in the task and reaches whoever
// awaits it. signIn leaves signedIn alone: its result tells whether a browser was opened, and a
// test sets signedIn itself before it emits an auth event.
class FakeAccount : public DesktopAccountGateway {
public:
    QCoro::Task<bool> signIn(SignInProvider provider) override
    {
        providers.append(provider);
        // offline is looked at first, so it wins when both failures are set; an empty
        // signInFailure means no failure. The provider has been recorded by now, so failed
        // attempts are listed too.
        if (offline)
            throw std::runtime_error("No internet connection. Please check your network.");
        if (!signInFailure.empty())
            throw std::runtime_error(signInFailure);
        co_return browserOpened;
    }
    QCoro::Task<> signOut() override
    {
        if (signOutFails)
            throw std::runtime_error("backend refused");
        signedIn = false;
        // This statement is what makes the function a coroutine. Without it the throw above would
        // leave at the call itself and not through the task.
        co_return;
    }
    bool hasSignedInUser() const override { return signedIn; }
    QCoro::Task<> refreshProfile() override
    {
        ++refreshes;
        if (refreshFails)
            throw std::runtime_error("offline");
        co_return;
    }

    QList<SignInProvider> providers;
    bool offline = false;
    std::string signInFailure;
    bool browserOpened = true;
    bool signOutFails = false;
    bool refreshFails = false;
    bool signedIn = false;
    int refreshes = 0;
};

class FakeLaunchAtLogin : public LaunchAtLoginReader {
public:
    QCoro::Task<bool> isEnabled() override
    {
        if (fails)
            throw std::runtime_error("host error");
        co_return enabled;
    }
    bool enabled = false;
    bool fails = false;
};

class FakeSound : public AlertSoundReader {
public:
    QCoro::Task<QString> savedSound() override { co_return QStringLiteral("short_azan"); }
};

struct Offer {
    QString title;
    QString body;
};

// openDownload plays the user's answer: true accepts the download, false stands for "Later". The
// offer is recorded either way.
class RecordingDialog : public ReleaseDialog {
public:
    QCoro::Task<bool> offer(QString title, QString body) override
    {
        offers.append({title, body});
        co_return openDownload;
    }
    QList<Offer> offers;
    bool openDownload = true;
};

class PreferencesModelTest : public MakerSiteTest {
protected:
    void SetUp() override
    {
        MakerSiteTest::SetUp();
        WindowsUpdateService::Options options{site(), []() { return InstalledVersion{1, QStringLiteral("1.4.2")}; },
                                              std::chrono::milliseconds(8000)};
        updates = std::make_unique<WindowsUpdateService>(loopbackClient(), launcher, time, options);
    }
    // The page gets plain pointers to account and updates, so it must not outlive the fixture, and
    // a test that replaces updates has to do so before calling this.
    std::unique_ptr<PreferencesModel> model()
    {
        return std::make_unique<PreferencesModel>(
            PreferencesModel::Services{&account, launchAtLogin, std::make_shared<FakeSound>(), dialog, updates.get()});
    }
    void serveManifest(int status, const QByteArray &body = {}, Framing framing = Framing::contentLength)
    {
        server.setAnswer(WindowsUpdateService::kManifestPath, {status, body, framing});
    }

    FakeTime time;
    FakeAccount account;
    std::shared_ptr<FakeLaunchAtLogin> launchAtLogin = std::make_shared<FakeLaunchAtLogin>();
    std::shared_ptr<RecordingDialog> dialog = std::make_shared<RecordingDialog>();
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
    // Declared last so that it is destroyed first, while the clock and the launcher handed to it
    // still exist.
    std::unique_ptr<WindowsUpdateService> updates;
};

TEST_F(PreferencesModelTest, AnEmptyStoreGivesTheDefaults)
{
    launchAtLogin->enabled = true;
    auto page = model();
    runTask(page->loadState());
    EXPECT_EQ(page->city(), "");
    EXPECT_FALSE(page->alertsOn());
    for (const auto &on : page->reminderSwitches())
        EXPECT_TRUE(on.toBool());
    // The loop above would pass on an empty map, so the size proves that there were switches to
    // look at. The five prayer alerts are checked in the same way.
    EXPECT_EQ(page->reminderSwitches().size(), 4);
    EXPECT_EQ(page->prayerAlerts().size(), 5);
    for (const auto &on : page->prayerAlerts())
        EXPECT_TRUE(on.toBool());
    // No method chosen and no country: the Muslim World League's.
    EXPECT_EQ(page->calculationMethod(), 3);
    EXPECT_FALSE(page->hanafiAsr());
    EXPECT_EQ(page->offsets().value("isha").toInt(), 0);
    // A missing key also reads as 0 through toInt, so the zero for isha means little until the
    // number of entries is checked as well.
    EXPECT_EQ(page->offsets().size(), 5);
    EXPECT_EQ(page->alertSound(), "short_azan");
    EXPECT_TRUE(page->launchAtLogin());
    EXPECT_EQ(page->statusMessage(), "");
}

TEST_F(PreferencesModelTest, StoredValuesAndAFailedLaunchAtLoginRead)
{
    preferences->setString(QStringLiteral("user_city"), QStringLiteral("Doha"));
    // The reminder map uses the whole preference key, while the alert map drops the prefix:
    // windows_alert_Asr is looked up as "Asr" below.
    preferences->setBool(QStringLiteral("notif_qadha_10m_enabled"), false);
    preferences->setBool(QStringLiteral("windows_alert_Asr"), false);
    preferences->setInt(QStringLiteral("prayer_calculation_method"), 4);
    preferences->setInt(QStringLiteral("prayer_offset_fajr"), -3);
    // Makes isEnabled throw during loadState. The stored values must still arrive, so one failed
    // read may cost the page no more than the launch setting and a status message.
    launchAtLogin->fails = true;
    auto page = model();
    runTask(page->loadState());
    EXPECT_EQ(page->city(), "Doha");
    EXPECT_FALSE(page->reminderSwitches().value("notif_qadha_10m_enabled").toBool());
    EXPECT_FALSE(page->prayerAlerts().value("Asr").toBool());
    EXPECT_EQ(page->calculationMethod(), 4);
    EXPECT_EQ(page->offsets().value("fajr").toInt(), -3);
    EXPECT_FALSE(page->launchAtLogin());
    EXPECT_EQ(page->statusMessage(), "Could not read the Windows sign-in setting.");
    EXPECT_TRUE(page->statusIsError());
    EXPECT_TRUE(page->launchAtLoginAvailable()) << "a host that answers with an error is there";
}

TEST_F(PreferencesModelTest, WithoutTheWindowsHostLaunchAtLoginIsUnavailableNotAFailure)
{
    // The test rests on there being no shared host channels. If another test left some behind, the
    // reader would find a host and the checks below would mean nothing, hence ASSERT.
    ASSERT_EQ(HostChannels::shared(), nullptr);
    // Declared before the page so that it is destroyed after it, since the reader comes from
    // services created with this owner.
    QObject owner;
    auto page = std::make_unique<PreferencesModel>(PreferencesModel::Services{
        &account, PreferencesPageServices::process(&owner).launchAtLogin, std::make_shared<FakeSound>(), dialog,
        updates.get()});
    runTask(page->loadState());
    EXPECT_FALSE(page->launchAtLoginAvailable());
    EXPECT_FALSE(page->launchAtLogin());
    EXPECT_EQ(page->statusMessage(), "");
}

TEST_F(PreferencesModelTest, AccountActionsTellTheUserWhatHappened)
{
    // Each row sets one flag on the account and names the status it must lead to. Failure texts
    // are sorted by content: the two connection messages are shown word for word, the
    // uninitialised client gets a text of its own, and a raw "invalid_grant" is replaced by a
    // general message.
    const struct {
        const char *name;
        std::function<void(FakeAccount &)> arrange;
        bool signOut;
        const char *status;
        bool isError;
    } cases[] = {
        {"browser opened", [](FakeAccount &) {}, false, "Finish signing in with your browser.", false},
        {"browser not opened", [](FakeAccount &a) { a.browserOpened = false; }, false, "Could not open sign-in.", true},
        {"offline", [](FakeAccount &a) { a.offline = true; }, false, "No internet connection. Please check your network.", true},
        {"no backend in the build", [](FakeAccount &a) { a.signInFailure = "the backend client is not initialised"; },
         false, "Accounts are not available in this build.", true},
        {"backend unreachable",
         [](FakeAccount &a) {
             a.signInFailure = "The account service cannot be reached. Please check your connection and try again.";
         },
         false, "The account service cannot be reached. Please check your connection and try again.", true},
        {"sign-in refused", [](FakeAccount &a) { a.signInFailure = "invalid_grant"; }, false,
         "Sign-in did not complete. Please try again.", true},
        {"signed out", [](FakeAccount &) {}, true, "Signed out.", false},
        {"sign-out refused", [](FakeAccount &a) { a.signOutFails = true; }, true, "Could not sign out. Please try again.", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The account is shared by the rows and arrange changes just its own flag, so every flag
        // goes back to success first. Otherwise browserOpened = false from the second row would
        // leak into later ones.
        account.offline = false;
        account.signInFailure.clear();
        account.browserOpened = true;
        account.signOutFails = false;
        c.arrange(account);
        auto page = model();
        runTask(c.signOut ? page->_signOut() : page->signIn(SignInProvider::apple));
        EXPECT_EQ(page->statusMessage(), c.status);
        EXPECT_EQ(page->statusIsError(), c.isError);
        // Holds for the failing rows too: an exception must not leave the page busy.
        EXPECT_FALSE(page->busy());
    }
}

TEST_F(PreferencesModelTest, AuthEventsAnnounceAndAFailedSyncSaysSo)
{
    auto page = model();
    page->open();
    QCoreApplication::processEvents();
    EXPECT_EQ(account.refreshes, 1);
    EXPECT_EQ(page->statusMessage(), ""); // the quiet refresh announces nothing

    // Set before the event goes out, so that a listener asking hasSignedInUser gets an answer that
    // fits the event.
    account.signedIn = true;
    emit account.authStateChanged(DesktopAccountGateway::AuthEvent::signedIn);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->statusMessage(), "Signed in.");

    emit account.authStateChanged(DesktopAccountGateway::AuthEvent::other);
    QCoreApplication::processEvents();
    // open() accounts for the first refresh, and the signedIn and other events together add just
    // one more, which makes 2.
    EXPECT_EQ(account.refreshes, 2);

    // With the refresh failing, the sync error is what the user reads after signing out, in place
    // of an announcement of the event.
    account.refreshFails = true;
    account.signedIn = false;
    emit account.authStateChanged(DesktopAccountGateway::AuthEvent::signedOut);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->statusMessage(), "Could not sync your account. Check your connection.");
    EXPECT_TRUE(page->statusIsError());
}

TEST_F(PreferencesModelTest, ManualUpdateCheckOutcomes)
{
    // The notes hold two spaces and nothing else. They count as no notes, so the dialog body falls
    // back to the general download sentence checked below.
    const QByteArray release = "{\"version\":\"1.5.0\",\"build\":1,\"installer_url\":\"https://127.0.0.1/s.exe\","
                               "\"notes\":\"  \"}";
    // A 404 means that no release has been published and is not an error, while a 500 is. The
    // installed version is 1.4.2, so 1.5.0 leads to an offer.
    const struct {
        const char *name;
        int status;
        QByteArray body;
        const char *message;
        bool isError;
        int offers;
    } cases[] = {
        {"no manifest", 404, {}, "No newer Windows release is available on the Miqvera website.", false, 0},
        {"newer release", 200, release, "Miqvera 1.5.0 is available.", false, 1},
        {"site failure", 500, {}, "Could not check for updates. Check your connection.", true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialog->offers.clear();
        launcher->opened.clear();
        serveManifest(c.status, c.body);
        auto page = model();
        runTask(page->checkWindowsUpdate());
        EXPECT_EQ(page->updateMessage(), c.message);
        EXPECT_EQ(page->updateIsError(), c.isError);
        EXPECT_FALSE(page->busy());
        // ASSERT and not EXPECT, because offers[0] is read next and must exist.
        ASSERT_EQ(dialog->offers.size(), c.offers);
        if (c.offers) {
            EXPECT_EQ(dialog->offers[0].title, "Miqvera 1.5.0 is available");
            EXPECT_EQ(dialog->offers[0].body, "Download the installer from the Miqvera website.");
            EXPECT_EQ(launcher->opened, QList<QUrl>({QUrl(QStringLiteral("https://127.0.0.1/s.exe"))}));
        }
    }

    // "Later" opens nothing.
    dialog->openDownload = false;
    launcher->opened.clear();
    // The last row left the server answering 500, so the release has to be served again.
    serveManifest(200, release);
    // The temporary page lives until the end of the whole statement, so it is still there while
    // runTask finishes the check.
    runTask(model()->checkWindowsUpdate());
    EXPECT_TRUE(launcher->opened.isEmpty());
}

TEST_F(PreferencesModelTest, ClosingThePageMidCheckShowsNothing)
{
    WindowsUpdateService::Options options{site(), []() { return InstalledVersion{1, QStringLiteral("1.4.2")}; },
                                          std::chrono::milliseconds(300)};
    // Replaced before model() is called, because the page keeps the pointer it is given and would
    // otherwise point to the destroyed service.
    updates = std::make_unique<WindowsUpdateService>(loopbackClient(), launcher, time, options);
    serveManifest(200, {}, Framing::silent);
    auto page = model();
    // The task starts running at the call and stops at its first real wait, so the message and the
    // busy flag can be checked before runTask.
    auto checking = page->checkWindowsUpdate();
    EXPECT_EQ(page->updateMessage(), "Checking for updates…");
    EXPECT_TRUE(page->busy());
    // Destroys the page while its check is still waiting. The task is held separately and is then
    // run to its end, where it must neither use the page nor show a dialog.
    page.reset();
    runTask(std::move(checking));
    EXPECT_TRUE(dialog->offers.isEmpty());
    EXPECT_TRUE(launcher->opened.isEmpty());
}

} // namespace
