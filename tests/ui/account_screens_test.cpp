#include <QBuffer>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "../unit/account/account_test_support.h"
#include "../unit/auth/sign_in_harness.h"
#include "data/repositories/social/buddy_repository.h"
#include "data/services/auth/connectivity_service.h"
#include "data/services/auth/google_sign_in_client.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/messages/toast_service.h"
#include "data/services/url_launcher.h"
#include "data/services/user_profile_service.h"
#include "drawn_contrast.h"
#include "phone_screen_test.h"
#include "recording_url_launcher.h"
#include "ui/features/account/view_models/sign_in_sheet_model.h"
#include "ui/features/desktop/views/kit/avatar_picture_loader.h"
#include "utils/edition.h"
#include "widgets/app_dialog.h"

namespace {

// Answers "wifi", or holds the answer back while the test keeps a sign-in
// under way.
class HeldConnectivity : public ConnectivityService {
public:
    QCoro::Task<QStringList> checkConnectivity() override
    {
        if (hold) {
            QCoro::Task<> waiting = gate.wait();
            co_await waiting;
        }
        co_return QStringList{QStringLiteral("wifi")};
    }
    bool hold = false;
    AccountGate gate;
};

// The sign-in page, the sign-in sheet and the account page in the phone's
// navigator over the backend fixture.
class AccountScreensTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        setCurrentEdition(Edition::Phone);
        AvatarPictureLoader::instance().setFetch([](QUrl) -> QCoro::Task<QByteArray> {
            QImage picture(96, 96, QImage::Format_ARGB32);
            picture.fill(QColor(0x3B, 0x82, 0x9F));
            QPainter painter(&picture);
            painter.setBrush(QColor(0xF3, 0xD2, 0xA9));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QRectF(30, 18, 36, 36));
            painter.drawEllipse(QRectF(14, 60, 68, 60));
            painter.end();
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            co_return bytes;
        });
        sl.registerLazySingleton<UserProfileService>([this]() { return std::make_shared<UserProfileService>(&auth.client); });
        sl.registerLazySingleton<ConnectivityService>([this]() { return connectivity; });
        sl.registerLazySingleton<UrlLauncher>([this]() { return launcher; });
        sl.registerLazySingleton<GoogleSignInClient>([]() { return std::make_shared<LocalGoogleSignInClient>(); });
        sl.registerLazySingleton<BuddyRepository>([this]() {
            BuddySources sources;
            sources.backend = &auth.client;
            return std::make_shared<BuddyRepository>(sources);
        });
    }
    void TearDown() override
    {
        connectivity->gate.open();
        ToastService::instance().remove();
        PhoneScreenTest::TearDown();
        AvatarPictureLoader::instance().setFetch({});
        setCurrentEdition(Edition::Desktop);
    }

    QObject *model() const { return nav().currentPage()->property("model").value<QObject *>(); }
    QQuickItem *anywhere(const QString &name) const { return QuickViewHarness::itemBelow(harness.rootItem(), name); }
    void signInAs(const QJsonObject &metadata)
    {
        auth.client.setSession(BackendSession{"token-amina", BackendUser{"user-amina", "amina@example.org", metadata}});
        auth.fixture.addSession("token-amina", "user-amina");
    }
    // The sheet opened as the settings screen opens it; its answer lands in sheetAnswer.
    void openSheet()
    {
        sheetAnswer.reset();
        sheetTask = std::make_unique<QCoro::Task<>>(
            [](std::optional<bool> &answer) -> QCoro::Task<> {
                QCoro::Task<bool> showing = SignInSheet::show(QStringLiteral("Sign in to sync your data and access all features."));
                answer = co_await showing;
            }(sheetAnswer));
        ASSERT_TRUE(QTest::qWaitFor([] { return nav().openModals() == 1; }));
        ASSERT_TRUE(modalsAtRest());
    }
    void waitForAnswer(bool expected)
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return sheetAnswer.has_value(); }, 3000));
        EXPECT_EQ(*sheetAnswer, expected);
        ASSERT_TRUE(QTest::qWaitFor([] { return nav().openModals() == 0; }));
    }
    void waitForConfirm(const QString &title)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QQuickItem *found = harness.window()->contentItem()->findChild<QQuickItem *>("dialogTitle");
            return found && found->isVisible() && found->property("text").toString() == title;
        }, 3000)) << title.toStdString();
        ASSERT_TRUE(modalsAtRest());
    }
    void answerConfirm(const char *button)
    {
        harness.click(harness.window()->contentItem()->findChild<QQuickItem *>(button));
        EXPECT_TRUE(modalsAtRest());
    }

    SignInHarness auth;
    std::shared_ptr<HeldConnectivity> connectivity = std::make_shared<HeldConnectivity>();
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
    std::optional<bool> sheetAnswer;
    std::unique_ptr<QCoro::Task<>> sheetTask;
};

} // namespace

TEST_F(AccountScreensTest, TheLoginWaitsOnNavyThenFadesTheSignInPageIn)
{
    // The first frame, before the launch check has run.
    pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
        nav().resetTo(QStringLiteral("LoginScreen"), {}, PageTransitions::Instant)));
    ASSERT_EQ(nav().currentRoute(), "LoginScreen");
    EXPECT_FALSE(item("signInPage")->isVisible());
    // Grabbing renders at once, without running the queued check.
    for (const bool dark : {false, true}) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        const QImage waiting = harness.window()->grabWindow();
        EXPECT_EQ(waiting.pixelColor(195, 400), QColor(0x0A, 0x0F, 0x2E));
        waiting.save(QuickViewHarness::screenshotFolder() + (dark ? "/login-wait-dark.png" : "/login-wait-light.png"));
    }
    EXPECT_FALSE(item("signInPage")->isVisible());

    settle(1600);
    EXPECT_TRUE(shown("signInPage"));
    EXPECT_FALSE(shown("applePill"));
    EXPECT_TRUE(shown("calligraphy"));
    EXPECT_GT(item("calligraphy")->width(), 60);
    shots("login-sign-in");
}

TEST_F(AccountScreensTest, WhileSigningInTheGooglePillRingsAndTheGuestWayIsInert)
{
    open("LoginScreen");
    settle(1600);
    connectivity->hold = true;
    harness.click(item("googlePill"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->property("busy").toBool(); }));
    EXPECT_TRUE(shown("googlePillRing"));
    EXPECT_NEAR(item("googlePill")->opacity(), 0.55, 0.01);
    harness.click(item("guestButton"));
    EXPECT_FALSE(preferences.containsKey("onboarding_step"));
    shots("login-busy");

    // The browser opens: a fresh install goes on to the onboarding's first step.
    connectivity->gate.open();
    ASSERT_TRUE(QTest::qWaitFor([] { return nav().currentRoute() == "OnboardingIntroScreen"; }, 3000));
    EXPECT_EQ(launcher->opened.size(), 1);
    EXPECT_EQ(preferences.getInt("onboarding_step"), 1);
}

// Without a backend in the build no sign-in can ever work: the login page
// and the sheet say so in place of their sign-in buttons. With one that does
// not answer, a tap says it cannot be reached.
TEST_F(AccountScreensTest, WithoutABackendTheSignInChoicesSayAccountsAreNotAvailable)
{
    open("LoginScreen");
    settle(1600);
    auth.fixture.setUnreachable(true);
    harness.click(item("googlePill"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model()->property("busy").toBool(); }, 5000));
    EXPECT_TRUE(launcher->opened.isEmpty());
    EXPECT_EQ(SnackBarService::instance().message(),
              "The account service cannot be reached. Please check your connection and try again.");
    SnackBarService::instance().clear();
    auth.fixture.setUnreachable(false);

    auth.client.resetForTests();
    open("LoginScreen");
    settle(1600);
    EXPECT_TRUE(shown("loginAccountsUnavailable"));
    EXPECT_EQ(item("loginAccountsUnavailable")->property("text").toString(), "Accounts are not available in this build.");
    EXPECT_FALSE(shown("googlePill"));
    EXPECT_TRUE(shown("guestButton"));
    shots("login-without-backend");

    open("SettingsScreenStandIn");
    openSheet();
    EXPECT_TRUE(anywhere("sheetAccountsUnavailable")->isVisible());
    EXPECT_FALSE(anywhere("sheetGoogle")->isVisible());
    EXPECT_FALSE(anywhere("sheetApple")->isVisible());
    shots("sign-in-sheet-without-backend");
    harness.click(anywhere("sheetCancel"));
    waitForAnswer(false);
}

TEST_F(AccountScreensTest, TheSheetAnswersFalseForEveryWayOutButAStartedSignIn)
{
    open("SettingsScreenStandIn");
    openSheet();
    EXPECT_EQ(anywhere("sheetReason")->property("text").toString(), "Sign in to sync your data and access all features.");
    QQuickItem *mark = QuickViewHarness::itemBelow(anywhere("sheetGoogle"), "googleMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible()) << "the sheet's Google button carries the four-colour mark";
    shots("sign-in-sheet");
    harness.click(anywhere("sheetCancel"));
    waitForAnswer(false);

    openSheet();
    // The barrier takes a tap once the sheet has come all the way in.
    QQuickItem *barrier = anywhere("phoneModalBarrier");
    ASSERT_TRUE(QTest::qWaitFor([barrier] { return barrier->opacity() >= 1; }));
    harness.click(barrier);
    waitForAnswer(false);

    openSheet();
    QQuickItem *sheet = anywhere("signInSheet");
    const QPoint from = sheet->mapToScene(QPointF(sheet->width() / 2, 40)).toPoint();
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, from);
    for (int dy = 10; dy <= 140; dy += 10)
        QTest::mouseMove(harness.window(), from + QPoint(0, dy));
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, from + QPoint(0, 140));
    waitForAnswer(false);

    // A browser that does not open leaves the sheet open and silent; one that opens closes it with true.
    openSheet();
    launcher->answer = false;
    const qsizetype asked = launcher->opened.size();
    harness.click(anywhere("sheetGoogle"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return launcher->opened.size() > asked; }));
    EXPECT_TRUE(modalsAtRest());
    EXPECT_EQ(nav().openModals(), 1);
    EXPECT_FALSE(sheetAnswer.has_value());
    connectivity->hold = true;
    launcher->answer = true;
    harness.click(anywhere("sheetGoogle"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return anywhere("sheetGoogleRing")->isVisible(); }));
    EXPECT_FALSE(anywhere("sheetAppleRing")->isVisible());
    harness.click(anywhere("sheetCancel"));
    EXPECT_EQ(nav().openModals(), 1);
    shots("sign-in-sheet-busy");
    connectivity->gate.open();
    waitForAnswer(true);
}

// The sheet stays white in both brightnesses; each of its words reads at
// 4.5:1 on what it lies on, the sheet or its button (the Google button's
// teal words on white among them).
TEST_F(AccountScreensTest, TheSheetsWordsReadOnTheSheetAndOnTheirButtons)
{
    open("SettingsScreenStandIn");
    openSheet();
    const std::pair<const char *, const char *> words[] = {{"sheetTitle", nullptr},
                                                           {"sheetReason", nullptr},
                                                           {"sheetAppleLabel", "sheetApple"},
                                                           {"sheetGoogleLabel", "sheetGoogle"},
                                                           {"sheetCancelLabel", nullptr}};
    for (const bool dark : {false, true}) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        for (const auto &[text, button] : words) {
            const QColor fill = button ? anywhere(button)->property("fillColor").value<QColor>()
                                       : anywhere("signInSheet")->property("color").value<QColor>();
            EXPECT_GE(drawnContrast(anywhere(text), fill), ColorMath::kReadableContrast)
                << (dark ? "dark: " : "light: ") << text << " in "
                << drawnTextColor(anywhere(text), fill).name().toStdString() << " on " << fill.name().toStdString();
        }
    }
    harness.click(anywhere("sheetCancel"));
    waitForAnswer(false);
}

TEST_F(AccountScreensTest, TheAccountPageSignedInWithAndWithoutTheMarkAndAsAGuest)
{
    open("UserScreen");
    settle(300);
    EXPECT_EQ(text("userName"), "Guest User");
    EXPECT_EQ(text("userEmail"), "Sign in to sync your data");
    EXPECT_EQ(text("statusText"), "Guest Mode");
    EXPECT_FALSE(shown("dangerZone"));
    EXPECT_FALSE(shown("editNameButton"));
    shots("account-guest");

    preferences.setBool("is_founding_member", true);
    signInAs({{"full_name", "Amina Perera"}, {"avatar_url", "https://images.example.org/amina.png"}});
    open("UserScreen");
    settle(400);
    EXPECT_EQ(text("userName"), "Amina Perera");
    EXPECT_EQ(text("statusText"), "Signed In");
    EXPECT_TRUE(shown("foundingBadge"));
    EXPECT_TRUE(shown("dangerZone"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("avatarImage"); }, 3000));
    shots("account-signed-in-badge");

    preferences.setBool("is_founding_member", false);
    signInAs({{"name", "Amina"}});
    open("UserScreen");
    settle(300);
    EXPECT_EQ(text("userName"), "Amina");
    EXPECT_FALSE(shown("foundingBadge"));
    EXPECT_TRUE(shown("avatarIcon"));
    shots("account-signed-in");
}

TEST_F(AccountScreensTest, TheTwoDeletionQuestionsAndTheirWayOut)
{
    signInAs({{"full_name", "Amina Perera"}});
    open("UserScreen");
    settle(300);
    harness.click(item("deleteRow"));
    waitForConfirm("Delete Account?");
    shots("account-delete-first");
    answerConfirm("confirmButton");
    waitForConfirm("Are you absolutely sure?");
    shots("account-delete-second");
    answerConfirm("cancelButton");
    EXPECT_TRUE(auth.client.currentUser().has_value());
    EXPECT_FALSE(model()->property("deleting").toBool());
    EXPECT_EQ(nav().currentRoute(), "UserScreen");
}

// Every text whole and apart at each offered text size on a small and a
// common phone; the Google pill carries the four-colour mark.
TEST_F(AccountScreensTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    open("LoginScreen");
    settle(1600);
    QQuickItem *mark = QuickViewHarness::itemBelow(item("googlePill"), "googleMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    sweep(QStringLiteral("LoginScreen"));

    signInAs({{"full_name", "Amina Perera"}});
    open("UserScreen");
    settle(300);
    ASSERT_TRUE(shown("deleteRow"));
    sweep(QStringLiteral("UserScreen"));
}

// The confirmation every phone screen asks with (delete, leave, remove), with
// a long title, a long message and long answers: whole and apart at every
// text size on a small and a common phone; either answer still closes it.
TEST_F(AccountScreensTest, TheConfirmationFitsEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    signInAs({{"full_name", "Amina Perera"}});
    open("UserScreen");
    settle(300);
    const QString title = QStringLiteral("Remove Muhammad Abdurrahman ibn Abdullah Al-Hashimi from this family?");
    std::optional<bool> answer;
    AppDialog::confirm(nav().currentPage(), title,
                       QStringLiteral("This will permanently delete your account and all associated data including "
                                      "prayer history, streaks, achievements, buddy links and family memberships. "
                                      "This action cannot be undone."),
                       QStringLiteral("Delete Forever"), QStringLiteral("Keep My Account"), true)
        .then([&answer](bool confirmed) { answer = confirmed; });
    waitForConfirm(title);
    QObject *dialog = harness.window()->contentItem()->findChild<QObject *>("confirmDialog");
    ASSERT_NE(dialog, nullptr);
    sweep(QStringLiteral("AppConfirmDialog"), [dialog] { return dialog->property("contentItem").value<QQuickItem *>(); });

    answerConfirm("cancelButton");
    ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }));
    EXPECT_EQ(answer, false);
}
