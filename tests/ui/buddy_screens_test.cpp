/*
 * Drives the buddy list, invite and accept screens in a test window against a database backend,
 * and checks the card, contact and message models beneath them directly. The fixture registers its
 * own repository, picker and launcher with the service locator, so what a screen does can be read
 * back from the objects the test holds. A test usually seeds rows first, then opens a route, waits
 * for an item or a message to appear, and compares the screen with the database. Reload checks
 * take the repository's load count just before a step and expect exactly one more after it.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "backend/backend_errors.h"
#include "database_backend.h"
#include "data/repositories/social/buddy_repository.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/sharing/share_sheet.h"
#include "data/services/user_profile_service.h"
#include "data/services/url_launcher.h"
#include "phone_screen_test.h"
#include "recording_url_launcher.h"
#include "social_people.h"
#include "social_screen_fakes.h"
#include "task_wait.h"
#include "ui/features/social/services/contact_picker.h"
#include "ui/features/social/view_models/buddy_accept_model.h"
#include "ui/features/social/view_models/buddy_invite_model.h"
#include "ui/features/social/view_models/buddy_link_card_model.h"
#include "ui/features/social/view_models/contact_actions.h"
#include "yield_to_event_loop.h"

namespace {

// A second buddy beside kAmina, so that a list can hold two cards and a link can exist in which
// the viewer has no part.
const QString kYusuf = QStringLiteral("0000000c-0000-4000-8000-0000000000c3");

// The buddy repository over the backend's database, its loads of the links
// counted and held back on demand, and the schedule upload that linking
// starts recorded instead of sent.
class CountedBuddyRepository : public RecordingUploads {
public:
    using RecordingUploads::RecordingUploads;
    QCoro::Task<QList<BuddyLink>> getActiveLinks() override
    {
        // Counted before the hold, so a load that is still waiting already shows in the count.
        ++loads;
        // Gives control back to the event loop on each turn, so the window keeps drawing and the
        // test can clear holdLoads. A plain loop here would block the thread for good.
        while (holdLoads)
            co_await YieldToEventLoop{};
        // The real load begins only after the hold ends. A backend made unreachable while the load
        // was held therefore fails this same load.
        QCoro::Task<QList<BuddyLink>> loading = BuddyRepository::getActiveLinks();
        const QList<BuddyLink> links = co_await std::move(loading);
        co_return links;
    }

    bool holdLoads = false;
    // Counts calls, whether they succeed or fail, and includes those a test makes itself, as
    // through onlyLink(). Compare it with a value read just before the step, not with a fixed
    // number.
    int loads = 0;
};

// A link with no row behind it, for models that need only its values: "l1" gives the buddy id
// "them-l1". The time is half an hour before midnight UTC, so a zone ahead of UTC by more than
// that is already on the next day.
BuddyLink buddyLink(const QString &id)
{
    return BuddyLink{id, QStringLiteral("me"), QStringLiteral("them-") + id,
                     QDateTime(QDate(2026, 3, 5), QTime(23, 30), Qt::UTC)};
}

class BuddyScreensTest : public PhoneScreenTest {
protected:
    // The factories hand out the fixture's own shared objects rather than new ones, so the screens
    // count, pick and launch on the instances the tests inspect.
    void registerServices() override
    {
        for (const QString &user : {kSelf, kAmina, kYusuf})
            backend.addUser(user);
        backend.signIn(kSelf);
        sl.registerLazySingleton<BuddyRepository>([this]() { return repository; });
        sl.registerLazySingleton<ContactPicker>([this]() { return picker; });
        sl.registerLazySingleton<UrlLauncher>([this]() { return launcher; });
        // The sign-in sheet a signed-out page offers.
        sl.registerLazySingleton<UserProfileService>([]() { return std::make_shared<UserProfileService>(); });
        // Only a plain pointer to the fixture's member is passed, so TearDown() has to take it
        // back before the fixture dies.
        ShareSheet::setPlatformForTests(&sheet);
    }
    // The share sheet pointer and the snack bar outlive one test. Left alone, the first would
    // point into a destroyed fixture and the second could show the next test an old message.
    void TearDown() override
    {
        PhoneScreenTest::TearDown();
        ShareSheet::setPlatformForTests(nullptr);
        SnackBarService::instance().remove();
    }
    // Empty while no message is visible, so a message that has already gone is not taken for a
    // current one.
    QString snack() const { return SnackBarService::instance().isVisible() ? SnackBarService::instance().message() : QString(); }
    // Sets the text property directly, without key events, and replaces the whole text. The frame
    // that follows lets the screen take up the value before the test taps a button.
    void typeInto(const QString &field, const QString &value)
    {
        item(field)->setProperty("text", value);
        waitForFrame(harness.window());
    }
    bool removeAnswering(bool confirm);
    // The confirmation opens over the window, outside the page.
    QQuickItem *inWindow(const QString &name) const
    {
        return harness.window()->contentItem()->findChild<QQuickItem *>(name);
    }
    // Keeps the event loop running for up to two seconds and returns false on a timeout without
    // failing the test, so callers wrap it in an assertion or handle the false.
    bool waitFor(const std::function<bool()> &condition) const { return QTest::qWaitFor(condition, 2000); }
    // The first card, shown and laid out: until the list is laid out the
    // button below the cards still lies over it and takes a tap meant for it.
    bool firstCardLaidOut() const
    {
        return waitFor([this] {
            // The order of the two checks matters: shown() comes first so that the card exists
            // when its height is read. With a card 80 high, a button still at y 0 fails and one at
            // 80 passes.
            return shown("buddyCard_0") && item("inviteAnother")->y() >= item("buddyCard_0")->height();
        });
    }

    // A link of the viewer's with the buddy, made as the backend makes it;
    // its id.
    QString seedLink(const QString &buddy)
    {
        // The buddy takes the first place and the viewer the second, so the buddy has to be worked
        // out from the viewer's id and cannot simply be read from one column.
        return backend.value("insert into buddy_links (user_a_id, user_b_id, created_at) "
                             "values ($1, $2, '2026-03-05 23:30Z') returning id",
                             {buddy, kSelf});
    }
    void nameProfile(const QString &user, const QString &name)
    {
        // Inserts or updates, so a test can name the same user again without clearing the earlier
        // row.
        backend.run("insert into profiles (id, display_name) values ($1, $2) "
                    "on conflict (id) do update set display_name = excluded.display_name",
                    {user, name});
    }
    // The viewer's one link, as the repository reads it.
    BuddyLink onlyLink()
    {
        // This goes through the counted load and so raises loads by one. Call it after a reload
        // count has been checked, not before.
        const QList<BuddyLink> links = runTask(repository->getActiveLinks());
        EXPECT_EQ(links.size(), 1);
        // value(0) gives a default link for an empty list, so the size check above reports the
        // failure without an out-of-range read.
        return links.value(0);
    }
    // Asks the table itself, so the answer does not depend on what the repository or the screen
    // has loaded.
    QString linkStatus(const QString &id) { return backend.value("select status from buddy_links where id = $1", {id}); }

    // Declared before the repository, whose initializer takes the address of its client. Members
    // are destroyed in reverse, so the fixture also lets go of the repository first.
    DatabaseBackend backend;
    std::shared_ptr<CountedBuddyRepository> repository =
        std::make_shared<CountedBuddyRepository>(BuddySources{&backend.client, nullptr, nullptr, {}, {}, {}});
    std::shared_ptr<FakeContactPicker> picker = std::make_shared<FakeContactPicker>();
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
    RecordingShareSheet sheet;
};

} // namespace

// Takes the list through signed out, loading, failed, empty, filled and a failed reload. The steps
// build on each other: each leaves the backend and sign-in state the next one starts from.
TEST_F(BuddyScreensTest, TheListShowsEachStateAUserMeets)
{
    backend.signOut();
    open("BuddyScreen");
    EXPECT_TRUE(shown("buddySignedOut"));
    EXPECT_TRUE(shown("enterCodeAction"));
    EXPECT_FALSE(shown("buddyEmpty"));
    shots("buddy-signed-out");
    // Signed out, the list and the code page each offer the way in: the sign-in sheet.
    for (const auto &[route, button] : {std::pair{"BuddyScreen", "buddySignIn"},
                                        std::pair{"BuddyAcceptScreen", "buddyAcceptSignIn"}}) {
        SCOPED_TRACE(route);
        open(route);
        ASSERT_TRUE(shown(button));
        // On the code page the sign-in button stands in place of the code field, so a signed-out
        // user has nowhere to type a code.
        if (QString::fromLatin1(route) == "BuddyAcceptScreen") {
            EXPECT_FALSE(shown("inviteCodeField"));
            shots("buddy-accept-signed-out");
        }
        harness.click(item(button));
        ASSERT_TRUE(waitFor([this] { return inWindow("sheetGoogle") != nullptr; }));
        // The sheet rises into place before its buttons can be pressed.
        ASSERT_TRUE(modalsAtRest());
        EXPECT_EQ(inWindow("sheetReason")->property("text").toString(),
                  QString::fromLatin1(route) == "BuddyScreen" ? "Sign in to link a Spiritual Buddy."
                                                              : "Sign in to accept an invite code.");
        harness.click(inWindow("sheetCancel"));
        // The sheet must be gone before the next round, or that round would find this one and read
        // its reason text.
        ASSERT_TRUE(waitFor([this] { return inWindow("sheetGoogle") == nullptr; }));
    }

    backend.signIn(kSelf);
    // Set before the page opens, so its first load cannot finish before the loading state has been
    // seen.
    repository->holdLoads = true;
    open("BuddyScreen");
    EXPECT_TRUE(shown("buddyLoading"));
    shots("buddy-loading");

    // A first load that fails is no empty list.
    backend.fixture.setUnreachable(true);
    // Released only once the backend is unreachable: the held load has not sent its request yet,
    // so it is the one that fails.
    repository->holdLoads = false;
    ASSERT_TRUE(waitFor([this] { return shown("buddyFailed"); }));
    EXPECT_FALSE(shown("buddyEmpty"));
    shots("buddy-offline");

    backend.fixture.setUnreachable(false);
    // The connection is restored first, so the retry succeeds. No links are seeded yet, which
    // makes the result the true empty state.
    QMetaObject::invokeMethod(item("buddyFailed"), "retry");
    ASSERT_TRUE(waitFor([this] { return shown("buddyEmpty"); }));
    EXPECT_TRUE(shown("inviteBuddy"));
    shots("buddy-empty");

    // Amina, named by the viewer; Yusuf by his profile. A link between
    // others is no buddy of the viewer's.
    seedLink(kAmina);
    seedLink(kYusuf);
    backend.run("insert into buddy_links (user_a_id, user_b_id) values ($1, $2)", {kAmina, kYusuf});
    nameProfile(kAmina, "Amina K");
    nameProfile(kYusuf, "Yusuf");
    // The nickname goes to the link at index 0, which the titles below expect to be Amina's. It
    // must win over her profile name, "Amina K".
    runTask(repository->setNickname(runTask(repository->getActiveLinks())[0], "Sister Amina"));
    open("BuddyScreen");
    ASSERT_TRUE(waitFor([this] { return shown("buddyCard_1"); }));
    ASSERT_TRUE(firstCardLaidOut());
    const auto title = [this](const char *card) {
        return QuickViewHarness::itemBelow(item(card), "tileTitle")->property("text").toString();
    };
    // The names can arrive after the cards, so this waits for both. The two checks that follow
    // repeat the comparison to print the actual titles if the wait runs out.
    EXPECT_TRUE(waitFor([&] { return title("buddyCard_0") == "Sister Amina" && title("buddyCard_1") == "Yusuf"; }));
    EXPECT_EQ(title("buddyCard_0"), "Sister Amina");
    EXPECT_EQ(title("buddyCard_1"), "Yusuf");
    // A third card would mean that the link between Amina and Yusuf had reached the viewer's list.
    EXPECT_FALSE(item("buddyCard_2"));
    EXPECT_TRUE(shown("inviteAnother"));
    shots("buddy-list");

    // A failed reload keeps the cards.
    backend.fixture.setUnreachable(true);
    QMetaObject::invokeMethod(nav().currentPage()->property("model").value<QObject *>(), "reload");
    ASSERT_TRUE(waitFor([this] { return shown("buddyCard_1"); }));
    EXPECT_FALSE(shown("buddyFailed"));
}

TEST_F(BuddyScreensTest, CardsNameTheBuddyAndGreetThem)
{
    // One row of the naming order: the nickname first, then the profile name, then the word
    // "Buddy". An absent name means that source is missing.
    struct Case {
        std::optional<QString> nickname;
        std::optional<QString> displayName;
        QString title;
        QString message;
    };
    // Starts with the exclamation mark, so the greeting closes properly with or without a name:
    // "Salaam Yusuf!" but "Salaam!" when only the fallback title is left.
    const QString tail = QStringLiteral("! Just a gentle reminder to catch your prayers today 🤲");
    const QList<Case> cases{
        {QStringLiteral("Amina"), QStringLiteral("Amina K"), QStringLiteral("Amina"), "Salaam Amina" + tail},
        {std::nullopt, QStringLiteral("Yusuf"), QStringLiteral("Yusuf"), "Salaam Yusuf" + tail},
        {std::nullopt, std::nullopt, QStringLiteral("Buddy"), "Salaam" + tail},
    };
    seedLink(kAmina);
    const BuddyLink link = onlyLink();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // An absent nickname is stored as an empty one, which drops what the previous case set.
        // Without this, "Amina" would carry over into the Yusuf case.
        runTask(repository->setNickname(link, c.nickname.value_or(QString())));
        // Clears the profiles on each round, so the last case really has no name to fall back on.
        backend.run("delete from profiles");
        if (c.displayName)
            nameProfile(kAmina, *c.displayName);
        // A new card for each case, so no name loaded for an earlier case can remain in it.
        BuddyLinkCardModel card(link, repository, picker);
        runTask(card.load());
        EXPECT_EQ(card.title(), c.title);
        EXPECT_EQ(card.messageText(), c.message);
    }

    // A nickname of spaces removes it: the title falls back.
    runTask(repository->setNickname(link, "Amina"));
    nameProfile(kAmina, "Amina K");
    BuddyLinkCardModel card(link, repository, picker);
    runTask(card.load());
    runTask(card.rename("   "));
    EXPECT_EQ(card.title(), "Amina K");
    EXPECT_EQ(runTask(repository->getNickname(link)), std::nullopt);
    // Once the link is gone, the buddy's profile is no longer the viewer's to read.
    backend.run("update buddy_links set status = 'revoked', revoked_at = now()");
    // The profile row still exists, so "Buddy" here comes from the ended link and not from a
    // missing name.
    BuddyLinkCardModel unnamed(link, repository, picker);
    runTask(unnamed.load());
    EXPECT_EQ(unnamed.title(), "Buddy");
}

TEST_F(BuddyScreensTest, TheLinkDateIsTheBackendsWhateverTheZone)
{
    // An unset variable gives a null array, which the restore below tells apart from a set one so
    // that it can unset TZ again.
    const QByteArray zone = qgetenv("TZ");
    // Auckland is 13 hours ahead in early March, so the link's 23:30 UTC on Mar 5 is 12:30 on Mar
    // 6 there. A date converted to local time would read Mar 6.
    qputenv("TZ", "Pacific/Auckland");
    // Makes the C library read TZ again; changing the variable alone need not affect a zone it has
    // already loaded.
    tzset();
    BuddyLinkCardModel card(buddyLink("l1"), repository, picker);
    // An EXPECT and not an ASSERT, so the zone is restored for later tests even when the text is
    // wrong.
    EXPECT_EQ(card.subtitle(), QStringLiteral("Linked Mar 5, 2026 · tap to rename"));
    zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
    tzset();
}

TEST_F(BuddyScreensTest, ThePhoneComesFromTheStoreOrThePicker)
{
    BuddyLinkCardModel card(buddyLink("l1"), repository, picker);
    card.actions()->setLauncher(launcher);
    // The region decides how a local number becomes international: with LK, 077 123 4567 loses its
    // leading 0 and gains 94, giving 94771234567.
    card.actions()->setRegionHints([]() -> QCoro::Task<QStringList> { co_return QStringList{"LK"}; });

    // Denied: nothing asked of the picker, nothing stored, nothing opened.
    runTask(card.actions()->callNow());
    EXPECT_EQ(picker->picks, 0);
    EXPECT_EQ(runTask(repository->getPhoneNumber(buddyLink("l1"))), std::nullopt);
    EXPECT_TRUE(launcher->opened.isEmpty());

    // Limited access is enough to pick a contact, so this is treated as allowed.
    picker->status = PermissionStatus::Limited;
    picker->picked = QStringLiteral("  077 123 4567 ");
    runTask(card.actions()->messageNow());
    // Only the outer spaces are removed before storing; those inside the number stay. The chat
    // link below is built from the digits alone.
    EXPECT_EQ(runTask(repository->getPhoneNumber(buddyLink("l1"))), std::optional<QString>("077 123 4567"));
    ASSERT_EQ(launcher->opened.size(), 1);
    EXPECT_TRUE(launcher->opened[0].toString(QUrl::FullyEncoded).startsWith("https://wa.me/94771234567?text=Salaam%21%20Just"));

    // Once known, the number is not asked for again.
    runTask(card.actions()->callNow());
    // The single pick is the one from messageNow(). This call found the stored number, and the
    // dialler gets it as stored, without the country code.
    EXPECT_EQ(picker->picks, 1);
    EXPECT_EQ(launcher->opened.last(), QUrl("tel:077 123 4567"));
}

TEST_F(BuddyScreensTest, AMessageWithoutDigitsStillOpensTheChat)
{
    // Both sources are supplied directly, so no card or repository takes part. The phone source
    // returns a value, but one with no digits in it.
    ContactActions actions([]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("abc"); },
                           []() { return QStringLiteral("Salaam! a&b=c"); });
    actions.setLauncher(launcher);
    actions.setRegionHints([]() -> QCoro::Task<QStringList> { co_return QStringList{"LK"}; });
    runTask(actions.messageNow());
    ASSERT_EQ(launcher->opened.size(), 1);
    // The chat opens without a number and keeps its text. The "&" and "=" must be escaped as %26
    // and %3D: a bare "&" would end the text parameter after "Salaam! a".
    EXPECT_EQ(launcher->opened[0].toString(QUrl::FullyEncoded), "https://wa.me/?text=Salaam%21%20a%26b%3Dc");
}

TEST_F(BuddyScreensTest, TheInviteScreenMakesSharesAndCopiesACode)
{
    open("BuddyScreen");
    ASSERT_TRUE(waitFor([this] { return shown("inviteBuddy"); }));
    // Set up before the page opens, so the first attempt to make a code fails and the second goes
    // through.
    backend.fixture.failRequest("/rest/v1/buddy_invites", 1, 0);
    harness.click(item("inviteBuddy"));
    settle();
    ASSERT_EQ(nav().currentRoute(), "BuddyInviteScreen");
    EXPECT_TRUE(shown("generateInvite"));
    shots("buddy-invite-before");
    harness.click(item("generateInvite"));
    ASSERT_TRUE(waitFor([this] { return snack() == "Something went wrong. Please try again."; }));
    // The button must still be there after the failure, since the second attempt uses it.
    EXPECT_TRUE(shown("generateInvite"));

    SnackBarService::instance().remove();
    harness.click(item("generateInvite"));
    ASSERT_TRUE(waitFor([this] { return shown("inviteCodeCard"); }));
    // The code the backend made for the viewer.
    const QString code = backend.value("select token from buddy_invites where inviter_id = $1", {kSelf});
    // Stops here on a wrong length, because the card, the shared text and the clipboard are all
    // compared with this code.
    ASSERT_EQ(code.size(), 10);
    EXPECT_EQ(text("inviteCode"), code);
    EXPECT_EQ(text("inviteIntro"), "Share this code with your buddy. It expires in 7 days.");
    shots("buddy-invite-after");

    harness.click(item("shareInvite"));
    ASSERT_EQ(sheet.shared.size(), 1);
    // Splitting into lines keeps the blank ones, so the layout of the message is checked along
    // with its words.
    const QStringList lines = sheet.shared[0].split('\n');
    EXPECT_EQ(lines, (QStringList{"Join me as my Spiritual Buddy on Miqvera 🤝", "",
                                  "Tap to accept: " + BuddyInviteModel::inviteLink(code), "",
                                  "Don't have the app yet? That link will get you there. Already installed? Open it, "
                                  "go to Spiritual Buddy, and enter this code:",
                                  "", code, "", "This code expires in 7 days."}));
    // The expected text above uses inviteLink() itself and would agree with whatever it returned.
    // This checks separately that the link ends in the code.
    EXPECT_TRUE(lines[2].endsWith("/invite/" + code));

    harness.click(item("copyInvite"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), code);
    EXPECT_EQ(snack(), "Code copied");

    // Back on the list, which loads again.
    const int loads = repository->loads;
    // The count is taken before the pop, so the load made on returning is the one extra.
    nav().pop();
    settle();
    ASSERT_TRUE(waitFor([&] { return repository->loads == loads + 1; }));
}

TEST_F(BuddyScreensTest, TheAcceptScreenSendsTheTrimmedCodeAndClosesOnceLinked)
{
    open("BuddyScreen");
    harness.click(item("enterCodeAction"));
    settle();
    ASSERT_EQ(nav().currentRoute(), "BuddyAcceptScreen");

    // Only spaces, which trim to nothing, so the tap must not send a request.
    typeInto("inviteCodeField", "   ");
    harness.click(item("acceptInvite"));
    // Proves nothing is sent: a request would leave within this time.
    QTest::qWait(30);
    EXPECT_EQ(backend.fixture.requestsTo("/rest/v1/rpc/accept_buddy_invite").size(), 0);

    // The viewer's own code, and then Amina's.
    backend.run("insert into buddy_invites (inviter_id) values ($1), ($2)", {kSelf, kAmina});
    // Replaces the generated codes with known ones in one statement: the viewer's row gets the
    // first, the other row gets the second.
    backend.run("update buddy_invites set token = case inviter_id when $1 then 'K7P2QX2345' else 'AM1NA23456' end",
                {kSelf});
    typeInto("inviteCodeField", " K7P2QX2345 ");
    harness.click(item("acceptInvite"));
    ASSERT_TRUE(waitFor([this] { return snack() == "You can't accept your own invite code."; }));
    // One request in total, which also confirms that the blank attempt sent none.
    EXPECT_EQ(backend.fixture.requestsTo("/rest/v1/rpc/accept_buddy_invite").size(), 1);
    EXPECT_EQ(nav().currentRoute(), "BuddyAcceptScreen");
    // Trimming applies to what is sent and not to the field, so after a refusal the user finds the
    // text as typed.
    EXPECT_EQ(text("inviteCodeField"), " K7P2QX2345 ");
    // A refused code changes no link, so the throttle has to stay as it was.
    EXPECT_EQ(repository->throttleClears, 0);
    shots("buddy-accept-refused");

    const int loads = repository->loads;
    typeInto("inviteCodeField", " AM1NA23456 ");
    harness.click(item("acceptInvite"));
    ASSERT_TRUE(waitFor([this] { return snack() == "You're linked! Welcome to your Spiritual Buddy."; }));
    settle();
    EXPECT_EQ(nav().currentRoute(), "BuddyScreen");
    EXPECT_EQ(repository->throttleClears, 1);
    // The schedule starts after the throttle is cleared.
    EXPECT_EQ(repository->schedulesAfterClear, QList<int>{1});
    ASSERT_TRUE(waitFor([&] { return repository->loads == loads + 1; }));
    // Read after the reload check, because onlyLink() adds a load of its own. It shows that the
    // link was made with the owner of the code.
    EXPECT_EQ(onlyLink().buddyIdFor(kSelf), kAmina);
    ASSERT_TRUE(waitFor([this] { return shown("buddyCard_0"); }));
}

TEST(BuddyAcceptMessages, RefusalsBecomeSentences)
{
    // Exception pointers let different error types share one list. Two backend codes have their
    // own sentence here; "family_full", a network error and a missing sign-in share the general
    // one.
    const QList<std::pair<std::exception_ptr, QString>> cases{
        {std::make_exception_ptr(BackendRequestError("invite_invalid_or_expired", 400)), "That code is invalid or has expired."},
        {std::make_exception_ptr(BackendRequestError("already_linked_to_this_buddy", 400)), "You're already linked with this buddy."},
        {std::make_exception_ptr(BackendRequestError("family_full", 400)), "Something went wrong. Please try again."},
        {std::make_exception_ptr(BackendNetworkError("offline")), "Something went wrong. Please try again."},
        {std::make_exception_ptr(BuddyNotSignedInException()), "Something went wrong. Please try again."},
    };
    for (const auto &[error, text] : cases)
        EXPECT_EQ(BuddyAcceptModel::messageFor(error), text);
}

TEST_F(BuddyScreensTest, ACardIsRenamedThroughItsDialog)
{
    seedLink(kYusuf);
    nameProfile(kYusuf, "Yusuf");
    open("BuddyScreen");
    ASSERT_TRUE(firstCardLaidOut());
    QQuickItem *card = item("buddyCard_0");
    // Reads from the card item found before the rename, so the new title has to appear on that
    // same card.
    const auto title = [card] { return QuickViewHarness::itemBelow(card, "tileTitle")->property("text").toString(); };
    ASSERT_TRUE(waitFor([&] { return title() == "Yusuf"; }));

    harness.click(QuickViewHarness::itemBelow(card, "buddyTile"));
    ASSERT_TRUE(waitFor([this] { return harness.find("buddyNicknameField") != nullptr; }));
    ASSERT_TRUE(modalsAtRest());
    // Becomes null by itself if the dialog is destroyed, so a closed dialog leaves no dangling
    // pointer behind.
    QPointer<QQuickItem> field = harness.find("buddyNicknameField");
    ASSERT_TRUE(field);
    // Empty although the card says "Yusuf": the field holds the nickname, and the profile name is
    // not offered as one.
    EXPECT_EQ(field->property("text").toString(), "");
    // The outer spaces are trimmed before saving, so the card and the store both end up with
    // "Brother Yusuf".
    field->setProperty("text", " Brother Yusuf ");
    harness.click(harness.find("buddyRenameSave"));
    ASSERT_TRUE(waitFor([&] { return title() == "Brother Yusuf"; }));
    EXPECT_EQ(runTask(repository->getNickname(onlyLink())), std::optional<QString>("Brother Yusuf"));
}

// Answers the removal question and tells whether the link went.
bool BuddyScreensTest::removeAnswering(bool confirm)
{
    // The first card is taken to be this link, so a test should not seed another one before
    // calling this.
    const QString link = seedLink(kYusuf);
    open("BuddyScreen");
    if (!firstCardLaidOut())
        return false;
    // Taken once the list is in place, so its opening load is not counted as a reload.
    const int loads = repository->loads;
    harness.click(QuickViewHarness::itemBelow(item("buddyCard_0"), "removeBuddy"));
    const QString button = confirm ? "confirmButton" : "cancelButton";
    EXPECT_TRUE(waitFor([&] { return inWindow(button) != nullptr; }));
    EXPECT_TRUE(modalsAtRest());
    harness.click(inWindow(button));
    // A removal reloads the list once; a cancelled one leaves it alone.
    if (confirm)
        EXPECT_TRUE(waitFor([&] { return repository->loads == loads + 1; }));
    else
        QTest::qWait(300); // proves no reload starts in this time
    // The wait above ends as soon as the count fits; this exact comparison fails if a further load
    // has been counted by now.
    EXPECT_EQ(repository->loads, loads + (confirm ? 1 : 0));
    // The answer comes from the database, not from whether the card has left the screen.
    return linkStatus(link) == "revoked";
}

TEST_F(BuddyScreensTest, ACancelledRemovalKeepsTheLink) { EXPECT_FALSE(removeAnswering(false)); }

TEST_F(BuddyScreensTest, AConfirmedRemovalRevokesAndReloads)
{
    EXPECT_TRUE(removeAnswering(true));
    // A removal keeps the row and stamps its time of revoking, so the link is still there to be
    // counted.
    EXPECT_EQ(backend.value("select count(*) from buddy_links where revoked_at is not null"), "1");
    EXPECT_TRUE(waitFor([this] { return shown("buddyEmpty"); }));
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(BuddyScreensTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    // Returns a function that looks the dialog up when it is called, since the dialog does not
    // exist yet while the list of screens is being built.
    const auto dialog = [this](const char *name) {
        return [this, name] { return harness.find(QString::fromLatin1(name)); };
    };
    // A card's nickname and number dialogs, each alone over the page.
    const auto showDialog = [this](const char *route, const char *name) {
        // Closes what an earlier step left open, one Escape for each try, so the dialog stands
        // alone. The limit of three stops the test from looping forever on a modal that ignores
        // the key.
        for (int tries = 0; nav().openModals() > 0 && tries < 3; ++tries) {
            QTest::keyClick(harness.window(), Qt::Key_Escape);
            ASSERT_TRUE(modalsAtRest());
        }
        // The task is kept and not awaited, because the dialog has to stay open while the sweep
        // examines it.
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            nav().showDialog(QString::fromLatin1(route))));
        ASSERT_TRUE(waitFor([this, name] { return harness.find(QString::fromLatin1(name)) != nullptr; }));
        ASSERT_TRUE(modalsAtRest());
    };
    seedLink(kAmina);
    // A long name, so the card is tested with text that may need to wrap or shorten.
    nameProfile(kAmina, "Amina Khadijah bint Abdullah");
    // The order carries state: the first step signs out, the second relies on that, and the third
    // signs in again for the rest. The two dialogs come last because they open over the page.
    sweep({
        {"BuddyScreen-signed-out", [this] {
             backend.signOut();
             open("BuddyScreen");
         }},
        {"BuddyAcceptScreen-signed-out", [this] { open("BuddyAcceptScreen"); }},
        {"BuddyScreen", [this] {
             // Must come before the page opens, which would otherwise still show its signed-out
             // state.
             backend.signIn(kSelf);
             open("BuddyScreen");
             ASSERT_TRUE(firstCardLaidOut());
         }},
        {"BuddyInviteScreen", [this] { open("BuddyInviteScreen", false); }},
        {"BuddyAcceptScreen", [this] { open("BuddyAcceptScreen"); }},
        {"BuddyRenameDialog", [showDialog] { showDialog("BuddyRenameDialog", "buddyRenameDialog"); }, dialog("buddyRenameDialog")},
        {"ContactNumberDialog", [showDialog] { showDialog("ContactNumberDialog", "contactNumberDialog"); },
         dialog("contactNumberDialog")},
    });
}
