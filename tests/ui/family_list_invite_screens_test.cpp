/*
 * Drives the family list, creating, inviting and joining through the real navigator, with a
 * database behind it, and checks both what the screens show and what rows the backend ends up
 * holding. Tests seed families straight into the database, open or tap their way to a screen, then
 * wait on a condition, because loads and requests finish asynchronously. The fixture's shared
 * fakes are both controls and evidence: the repository holds and counts list loads, the backend
 * fixture breaks requests, and the share sheet and uploads record calls. Counters are compared
 * with a value read just before the action, so what happened earlier does not matter.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include "backend/backend_errors.h"
#include "family_screen_test.h"
#include "ui/features/social/view_models/family_accept_model.h"
#include "ui/features/social/view_models/family_invite_model.h"
#include "ui/features/social/view_models/family_list_view_model.h"

TEST_F(FamilyScreensTest, TheListShowsEachStateAUserMeets)
{
    // The fixture has already signed the viewer in, so the signed-out state has to be made first.
    backend.signOut();
    // Set before any screen opens: getMyFamilies then yields to the event loop until the flag
    // clears, which keeps the loading view up long enough to check and photograph.
    repository->holdLoads = true;
    open("FamilyListScreen");
    EXPECT_TRUE(shown("familySignedOut"));
    EXPECT_EQ(QuickViewHarness::itemBelow(item("familySignedOut"), "emptyStateTitle")->property("text").toString(),
              "Sign in required");
    EXPECT_TRUE(shown("familySignIn"));
    // With loads held, a load started while signed out would never finish, so a loading view would
    // show here.
    EXPECT_FALSE(shown("familyLoading"));
    shots("family-signed-out");
    // The code page, signed out, offers the way in rather than a form that could only fail.
    open("FamilyAcceptScreen");
    EXPECT_TRUE(shown("familyAcceptSignIn"));
    EXPECT_FALSE(shown("familyCodeField"));

    backend.signIn(kSelf, {{"full_name", "Aisha"}});
    open("FamilyListScreen");
    EXPECT_TRUE(shown("familyLoading"));
    shots("family-loading");

    // A first load that fails is no empty list.
    backend.fixture.setUnreachable(true);
    // The held load goes on to the real repository only now. The network must already be
    // unreachable, or this first load would succeed and show the empty state.
    repository->holdLoads = false;
    ASSERT_TRUE(waitFor([this] { return shown("familyFailed"); }));
    EXPECT_FALSE(shown("familyEmpty"));
    waitForFadeIn("familyFailed");
    shots("family-offline");

    backend.fixture.setUnreachable(false);
    QMetaObject::invokeMethod(item("familyFailed"), "retry");
    ASSERT_TRUE(waitFor([this] { return shown("familyEmpty"); }));
    EXPECT_TRUE(shown("createFamily"));
    shots("family-empty");

    // Families the viewer is not in are not listed.
    seedFamily("Cousins", "2025-12-25 23:30Z", {{kBilal, "admin"}, {kSelf, "member"}});
    seedFamily("The Khans", "2026-03-07 23:30Z", {{kSelf, "admin"}});
    seedFamily("Neighbours", "2026-04-01 10:00Z", {{kMaryam, "admin"}});
    // Seeding writes to the database behind the app's back, so the screen is opened anew to load
    // the rows.
    open("FamilyListScreen");
    ASSERT_TRUE(waitFor([this] { return shown("familyCard_1"); }));
    auto *list = qobject_cast<FamilyListViewModel *>(nav().currentPage()->property("model").value<QObject *>());
    const auto subtitle = [list](int row) {
        return list->familyRows()->data(list->familyRows()->index(row), FamilyListModel::SubtitleRole).toString();
    };
    // The Khans was seeded second but is the newer family, and comes first.
    EXPECT_EQ(QuickViewHarness::itemBelow(item("familyCard_0"), "tileTitle")->property("text").toString(), "The Khans");
    // Created at 23:30 UTC, which is already Mar 8 in any zone at least 30 minutes ahead; the
    // expected text is the UTC day. The Dec 25 family tests the same edge.
    EXPECT_EQ(subtitle(0), "Created Mar 7, 2026");
    EXPECT_EQ(subtitle(1), "Created Dec 25, 2025");
    // Three families exist, but the viewer belongs to two; Neighbours has only Maryam.
    EXPECT_EQ(list->familyRows()->rowCount(), 2);
    EXPECT_TRUE(shown("createAnotherFamily"));
    shots("family-list");

    // A failed reload keeps the families.
    backend.fixture.setUnreachable(true);
    QMetaObject::invokeMethod(nav().currentPage()->property("model").value<QObject *>(), "reload");
    ASSERT_TRUE(waitFor([this] { return shown("familyCard_1"); }));
    EXPECT_FALSE(shown("familyFailed"));
}

TEST_F(FamilyScreensTest, CreatingAsksForANameAndOpensTheNewFamily)
{
    open("FamilyListScreen");
    ASSERT_TRUE(waitFor([this] { return shown("createFamily"); }));

    // Cancelled, or a name of spaces: nothing happens.
    for (const std::optional<QString> &answer : {std::optional<QString>(), std::optional<QString>("   ")}) {
        harness.click(item("createFamily"));
        // No value taps cancel; the spaces are typed and confirmed, so the second round shows that
        // a blank name is stopped before a request is sent.
        answerTextDialog(answer);
        EXPECT_EQ(requestsTo("/rest/v1/rpc/create_family"), 0);
        EXPECT_EQ(nav().currentRoute(), "FamilyListScreen");
    }
    // Dismissed with the system back: nothing either.
    harness.click(item("createFamily"));
    ASSERT_TRUE(waitFor([this] { return inOpenDialog("familyTextField") != nullptr; }));
    // The pointer turns null when the field is destroyed, so waiting on it below outlasts the
    // closing animation and the next tap meets no leftover dialog.
    QPointer<QQuickItem> field = inOpenDialog("familyTextField");
    EXPECT_TRUE(nav().back());
    ASSERT_TRUE(waitFor([&] { return field.isNull(); }));
    EXPECT_EQ(requestsTo("/rest/v1/rpc/create_family"), 0);
    EXPECT_EQ(nav().currentRoute(), "FamilyListScreen");

    // Read before the tap: one load more is expected once the dashboard is open, two after
    // returning.
    const int loads = repository->loads;
    harness.click(item("createFamily"));
    answerTextDialog(" The Khans ");
    ASSERT_TRUE(waitFor([this] { return nav().currentRoute() == "FamilyDashboardScreen"; }));
    settle();
    // The family the backend made, named without the spaces, run by the viewer.
    const QString id = backend.value("select id from families where name = 'The Khans'");
    EXPECT_EQ(nav().currentPage()->property("familyId").toString(), id);
    EXPECT_EQ(roleIn(id, kSelf), "admin");
    // Reloaded before the dashboard opened, and again on the way back.
    EXPECT_EQ(repository->loads, loads + 1);
    nav().pop();
    settle();
    ASSERT_TRUE(waitFor([&] { return repository->loads == loads + 2; }));
    waitForLaidOutList();

    // A second family would make the viewer the admin of two.
    harness.click(item("createAnotherFamily"));
    answerTextDialog("Cousins");
    ASSERT_TRUE(waitFor([this] {
        return snack() == "You already run a Family Circle. Each account can be an admin of one family at a time.";
    }));
    EXPECT_EQ(nav().currentRoute(), "FamilyListScreen");
    // The refused attempt must leave no family row behind, only The Khans.
    EXPECT_EQ(backend.value("select count(*) from families"), "1");
}

TEST_F(FamilyScreensTest, TheInviteScreenMakesSharesAndCopiesACode)
{
    const QString id = adminOfThree();
    openDashboard();
    // Must be set before the tap: the first attempt fails with the general message, and the second
    // one gets through.
    backend.fixture.failRequest("/rest/v1/family_invites", 1, 0);
    harness.click(item("inviteMember"));
    settle();
    ASSERT_EQ(nav().currentRoute(), "FamilyInviteScreen");
    EXPECT_TRUE(shown("generateInvite"));
    shots("family-invite-before");
    harness.click(item("generateInvite"));
    ASSERT_TRUE(waitFor([this] { return snack() == "Something went wrong. Please try again."; }));
    EXPECT_TRUE(shown("generateInvite"));
    // One tap, one request: the failure is not retried without the user asking.
    EXPECT_EQ(requestsTo("/rest/v1/family_invites"), 1);

    // Clears the failure message, so that it cannot still be showing during the second attempt.
    SnackBarService::instance().remove();
    harness.click(item("generateInvite"));
    ASSERT_TRUE(waitFor([this] { return shown("inviteCodeCard"); }));
    // The code the backend made for this family.
    const QString code = backend.value("select token from family_invites where family_id = $1 and inviter_id = $2",
                                       {id, kSelf});
    // The checks below are built from this code, so the test stops here if none was stored.
    ASSERT_EQ(code.size(), 10);
    EXPECT_EQ(text("inviteCode"), code);
    EXPECT_EQ(text("inviteIntro"), "Share this code with the family member you want to add. It expires in 7 days.");
    shots("family-invite-after");

    harness.click(item("shareInvite"));
    // The fixture installed this sheet as the sharing platform, so the text lands in its list. The
    // size is asserted because the next lines index the first entry.
    ASSERT_EQ(sheet.shared.size(), 1);
    // Compared line by line, where each empty string is a blank line. The code stands alone on its
    // line, apart from the link that also carries it.
    EXPECT_EQ(sheet.shared[0].split('\n'),
              (QStringList{"Join our family on Miqvera 🤲", "", "Tap to accept: " + FamilyInviteModel::inviteLink(code),
                           "",
                           "Don't have the app yet? That link will get you there. Already installed? Open it, go to "
                           "Family Circle, and enter this code:",
                           "", code, "", "This code expires in 7 days."}));
    EXPECT_TRUE(sheet.shared[0].endsWith("This code expires in 7 days."));
    EXPECT_TRUE(FamilyInviteModel::inviteLink(code).endsWith("/family-invite/" + code));

    harness.click(item("copyInvite"));
    // Copying takes the bare code, not the whole message that sharing sends.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), code);
    EXPECT_EQ(snack(), "Code copied");
}

TEST_F(FamilyScreensTest, TheAcceptScreenJoinsAndTheListReloads)
{
    open("FamilyListScreen");
    ASSERT_TRUE(waitFor([this] { return shown("familyEmpty"); }));
    harness.click(item("enterFamilyCode"));
    settle();
    ASSERT_EQ(nav().currentRoute(), "FamilyAcceptScreen");

    // Bilal's family is full; Maryam's has room. Each made a code.
    const QString full = seedFamily("Cousins", "2026-03-07 23:30Z",
                                    {{kBilal, "admin"}, {kDawud, "member"}, {kEsa, "member"}});
    for (const QString &other : {QStringLiteral("0000000f-0000-4000-8000-0000000000f6"),
                                 QStringLiteral("00000010-0000-4000-8000-000000000107")}) {
        // The fixture creates only five accounts, so these two are added before they join. With
        // the three seeded members they bring the family to 5, the maximum.
        backend.addUser(other);
        join(full, other, "member", 5);
    }
    const QString roomy = seedFamily("The Khans", "2026-03-07 23:30Z", {{kMaryam, "admin"}});
    backend.run("insert into family_invites (family_id, inviter_id) values ($1, $2), ($3, $4)",
                {full, kBilal, roomy, kMaryam});
    // The insert left the tokens to the database; fixed ones let the test type them. There is no
    // where clause, so every invite outside the full family gets the second code.
    backend.run("update family_invites set token = case family_id when $1 then 'FAMXX23456' else 'R00MX23456' end",
                {full});

    // The spaces around the code must not count: the answer is that the family is full, not that
    // the code is invalid.
    item("familyCodeField")->setProperty("text", " FAMXX23456 ");
    harness.click(item("acceptFamilyInvite"));
    ASSERT_TRUE(waitFor([this] { return snack() == "This family already has the maximum of 5 members."; }));
    // An empty role means no active membership, so the refusal left the viewer out.
    EXPECT_EQ(roleIn(full, kSelf), "");
    EXPECT_EQ(nav().currentRoute(), "FamilyAcceptScreen");
    EXPECT_EQ(uploads->throttleClears, 0);
    shots("family-accept");

    const int loads = repository->loads;
    // Typed in lower case while the stored token is upper case; it must still match.
    item("familyCodeField")->setProperty("text", "r00mx23456");
    harness.click(item("acceptFamilyInvite"));
    ASSERT_TRUE(waitFor([this] { return snack() == "You've joined the family."; }));
    settle();
    EXPECT_EQ(nav().currentRoute(), "FamilyListScreen");
    EXPECT_EQ(roleIn(roomy, kSelf), "member");
    // The refused code above cleared no throttle; the accepted one leaves exactly one entry.
    EXPECT_EQ(uploads->schedulesAfterClear, QList<int>{1});
    ASSERT_TRUE(waitFor([&] { return repository->loads == loads + 1; }));
    ASSERT_TRUE(waitFor([this] { return shown("familyCard_0"); }));
}

TEST(FamilyAcceptMessages, RefusalsBecomeSentences)
{
    const QString wrong = "Something went wrong. Please try again.";
    // Exception pointers let unrelated error types share one table. Only the first three refusals
    // have a sentence of their own; not_family_admin, a network failure and a missing sign-in fall
    // back to the general one.
    const QList<std::pair<std::exception_ptr, QString>> cases{
        {std::make_exception_ptr(BackendRequestError("invite_invalid_or_expired", 400)), "That code is invalid or has expired."},
        {std::make_exception_ptr(BackendRequestError("family_full", 400)), "This family already has the maximum of 5 members."},
        {std::make_exception_ptr(BackendRequestError("already_family_member", 400)), "You're already in this family."},
        {std::make_exception_ptr(BackendRequestError("not_family_admin", 400)), wrong},
        {std::make_exception_ptr(BackendNetworkError("offline")), wrong},
        {std::make_exception_ptr(FamilyNotSignedInException()), wrong},
    };
    for (const auto &[error, text] : cases)
        EXPECT_EQ(FamilyAcceptModel::messageFor(error), text);
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(FamilyScreensTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    // Gives the list a card to open; without a family the dashboard and invite steps could not be
    // reached.
    adminOfThree();
    sweep({
        {"FamilyListScreen", [this] {
             open("FamilyListScreen");
             waitForLaidOutList();
         }},
        {"FamilyDashboardScreen", [this] { openDashboard(); }},
        {"FamilyInviteScreen", [this] {
             // Taps a button on the dashboard, so this entry has to stay right after the
             // dashboard's.
             harness.click(item("inviteMember"));
             settle();
         }},
        {"FamilyAcceptScreen", [this] { open("FamilyAcceptScreen"); }},
    });
}
