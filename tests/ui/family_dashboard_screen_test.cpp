/*
 * Drives one family's dashboard from the view model and the page down to the rows in a test
 * backend. Most tests seed a family, open its dashboard, choose a menu item and answer the dialog,
 * then compare the snack bar, the route, the requests sent and the stored roles. Rows changed
 * straight in the backend play the part of another member acting meanwhile: until a reload the
 * model still offers what it loaded, and that is how the refusals are reached. The last two tests
 * build their models directly and need no page.
 */
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "data/repositories/social/contact_label_store.h"
#include "fake_time.h"
#include "family_screen_test.h"
#include "task_wait.h"

namespace {

// The dashboard of one family: its menus, its members' cards and what they do.
class FamilyDashboardScreenTest : public FamilyScreensTest {};

} // namespace

// One open dashboard is seen first as an admin and then, after a reload, as a plain member, so the
// menus have to follow the role and not what was true on opening.
TEST_F(FamilyDashboardScreenTest, MenusFollowTheViewersRole)
{
    const QString id = adminOfThree();
    FamilyViewModel *model = openDashboard();
    EXPECT_EQ(model->title(), "The Khans");
    EXPECT_TRUE(shown("inviteMember"));
    EXPECT_EQ(model->familyMenuItems(), (QStringList{"Rename Family", "Delete Family", "Leave Family"}));
    // In card order: the viewer, who gets no menu on their own card, then Bilal, already an admin,
    // and Maryam, a member who can still be made one.
    const QList<QStringList> adminMenus{{}, {"Remove Admin", "Remove from Family"}, {"Make Admin", "Remove from Family"}};
    // The loop below indexes the cards, so a wrong count has to end the test here.
    ASSERT_EQ(model->cardModels().size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(model->cardModels()[i]->menuItems(), adminMenus[i]) << i;
    // A card without menu items hides its menu button too, so no empty menu can be opened.
    EXPECT_FALSE(QuickViewHarness::itemBelow(item("memberCard_0"), "memberMenu")->isVisible());
    EXPECT_TRUE(QuickViewHarness::itemBelow(item("memberCard_1"), "memberMenu")->isVisible());
    // The viewer's own card carries the name the viewer shares.
    EXPECT_EQ(model->cardModels()[0]->title(), "Aisha");
    EXPECT_EQ(model->cardModels()[0]->subtitle(), "Admin · tap to rename");
    EXPECT_EQ(model->cardModels()[2]->subtitle(), "Member · tap to rename");
    shots("family-dashboard-admin");

    // Bilal made the viewer a member again, removed Maryam and let Dawud in.
    backend.run("update family_members set role = 'member' where user_id = $1", {kSelf});
    // A removed member's row stays in the table with another status; the reload has to leave it
    // out by that status.
    backend.run("update family_members set status = 'removed', removed_at = now() where user_id = $1", {kMaryam});
    join(id, kDawud, "member", 3);
    model->reload();
    ASSERT_TRUE(waitFor([model] { return !model->loading(); }));
    // The members and their names arrive separately, so the end of loading does not yet mean that
    // the titles can be compared.
    waitForNames(model);
    EXPECT_FALSE(shown("inviteMember"));
    EXPECT_EQ(model->familyMenuItems(), QStringList{"Leave Family"});
    for (FamilyMemberCardModel *card : model->cardModels())
        EXPECT_TRUE(card->menuItems().isEmpty()) << card->userId().toStdString();
    // Maryam's place has gone to Dawud, so there are three cards again. With no name to show for
    // him, the card falls back to a general title.
    EXPECT_EQ(model->cardModels()[2]->title(), "Family member");
    shots("family-dashboard-member");

    // A member's own card keeps what it loaded across the reload.
    EXPECT_EQ(model->cardModels()[1]->title(), "Bilal");
}

// Three seeded members and two more make the limit of five. The button stays in place when the
// family is full, and the tap is answered with the reason.
TEST_F(FamilyDashboardScreenTest, AFullFamilyInvitesNobodyMore)
{
    const QString id = adminOfThree();
    join(id, kDawud, "member", 3);
    join(id, kEsa, "member", 4);
    FamilyViewModel *model = openDashboard();
    EXPECT_TRUE(model->isFull());
    harness.click(item("inviteMember"));
    settle();
    EXPECT_EQ(snack(), "Family is full (5/5 members).");
    EXPECT_EQ(nav().currentRoute(), "FamilyDashboardScreen");
    // The refusal comes from the app itself, before any invite is asked for.
    EXPECT_EQ(requestsTo("/rest/v1/family_invites"), 0);
}

TEST_F(FamilyDashboardScreenTest, LeavingAndDeletingCloseTheDashboardOnlyOnSuccess)
{
    // The viewer is the family's only admin: leaving is refused.
    const QString id = adminOfThree(QStringLiteral("member"));
    // Opened with Bilal as a plain member, which leaves the viewer as the only admin.
    FamilyViewModel *model = openDashboard();
    model->chooseFamilyMenuItem(nav().currentPage(), "Leave Family");
    answerConfirm(true);
    ASSERT_TRUE(waitFor([this] { return snack() == "Promote another admin before leaving."; }));
    // The request did go out, so it is the backend that refused and the snack bar shows its
    // answer. The role and the route are then checked to be untouched.
    EXPECT_EQ(requestsTo("/rest/v1/rpc/leave_family"), 1);
    EXPECT_EQ(roleIn(id, kSelf), "admin");
    EXPECT_EQ(nav().currentRoute(), "FamilyDashboardScreen");

    // Cancelled: nothing is sent.
    model->chooseFamilyMenuItem(nav().currentPage(), "Delete Family");
    answerConfirm(false);
    // A deletion would go out right after the answer: a fixed short while
    // proves none does.
    QTest::qWait(100);
    // Loading the family uses the same path, so the requests cannot be counted to zero; that each
    // of them is a GET shows that no deletion was among them.
    for (const FixtureRequest &request : backend.fixture.requestsTo("/rest/v1/families"))
        EXPECT_EQ(request.method, "GET");

    // Meanwhile the viewer's admin rights passed to Bilal: the deletion is
    // refused and the dashboard stays.
    SnackBarService::instance().remove();
    // Both roles change in one statement: the viewer becomes a member and Bilal an admin, while
    // Maryam is left out by the condition. The model is not reloaded, so its menu still offers the
    // deletion.
    backend.run("update family_members set role = case user_id when $1 then 'member' else 'admin' end "
                "where family_id = $2 and user_id in ($1, $3)",
                {kSelf, id, kBilal});
    model->chooseFamilyMenuItem(nav().currentPage(), "Delete Family");
    answerConfirm(true);
    ASSERT_TRUE(waitFor([this] { return snack() == "Only an admin can do that."; }));
    EXPECT_EQ(nav().currentRoute(), "FamilyDashboardScreen");
    EXPECT_EQ(backend.value("select count(*) from families"), "1");

    // Given back, they delete it.
    backend.run("update family_members set role = case user_id when $1 then 'admin' else 'member' end "
                "where family_id = $2 and user_id in ($1, $3)",
                {kSelf, id, kBilal});
    // Taken before the deletion, so that the wait further down can tell the list's fresh load from
    // the earlier ones.
    const int loads = repository->loads;
    model->chooseFamilyMenuItem(nav().currentPage(), "Delete Family");
    answerConfirm(true);
    // The dashboard closes only after the backend has accepted the deletion, so the route doubles
    // as the sign that it is done.
    ASSERT_TRUE(waitFor([this] { return nav().currentRoute() == "FamilyListScreen"; }));
    EXPECT_EQ(backend.value("select count(*) from families"), "0");
    ASSERT_TRUE(waitFor([&] { return repository->loads == loads + 1; }));

    // Leaving closes it once the backend has taken it.
    const QString cousins = seedFamily("Cousins", "2026-03-07 23:30Z", {{kBilal, "admin"}, {kSelf, "member"}});
    settle();
    // The earlier pointer came from the dashboard that has just closed and must not be used again.
    model = openDashboard();
    // Bilal is the admin of this family, so the rule that stopped the viewer at the start does not
    // apply.
    model->chooseFamilyMenuItem(nav().currentPage(), "Leave Family");
    answerConfirm(true);
    ASSERT_TRUE(waitFor([this] { return nav().currentRoute() == "FamilyListScreen"; }));
    EXPECT_EQ(roleIn(cousins, kSelf), "");
}

TEST_F(FamilyDashboardScreenTest, ADashboardThatCannotLoadSaysSoAndKeepsWhatItShowed)
{
    // The dashboard is opened by hand here: the list has to load while the backend can be reached,
    // and the connection to drop just before the tap.
    adminOfThree();
    open("FamilyListScreen");
    waitForLaidOutList();
    backend.fixture.setUnreachable(true);
    harness.click(QuickViewHarness::itemBelow(item("familyCard_0"), "familyTile"));
    settle();
    auto *model = qobject_cast<FamilyViewModel *>(nav().currentPage()->property("model").value<QObject *>());
    ASSERT_TRUE(waitFor([this] { return shown("familyDashboardFailed"); }));
    EXPECT_FALSE(shown("memberList"));
    // Nothing has been loaded yet, so the title is the general one and not the family's name.
    EXPECT_EQ(model->title(), "Family");
    waitForFadeIn("familyDashboardFailed");
    shots("family-dashboard-offline");

    backend.fixture.setUnreachable(false);
    // Called by name on the error item, so the page's own link from it to the model is tested, not
    // just the model's reload.
    QMetaObject::invokeMethod(item("familyDashboardFailed"), "retry");
    // The third card is the last of the family, so its showing means the whole list is there.
    ASSERT_TRUE(waitFor([this] { return shown("memberCard_2"); }));
    EXPECT_EQ(model->title(), "The Khans");

    // A failed reload keeps the family and its members.
    backend.fixture.setUnreachable(true);
    // The difference from the first failure is that there is now something to keep: the error does
    // not take the place of a list already on screen.
    model->reload();
    ASSERT_TRUE(waitFor([model] { return !model->loading(); }));
    EXPECT_FALSE(shown("familyDashboardFailed"));
    EXPECT_TRUE(shown("memberCard_2"));
    EXPECT_EQ(model->title(), "The Khans");
}

TEST_F(FamilyDashboardScreenTest, MemberActionsRunAndRefusalsAreShown)
{
    const QString id = adminOfThree();
    FamilyViewModel *model = openDashboard();
    // Through the card's menu: neither tap reaches the row under it, whose
    // tap asks for a nickname.
    harness.click(QuickViewHarness::itemBelow(item("memberCard_2"), "memberMenu"));
    // The open menu lies in the window's overlay.
    QQuickItem *makeAdmin = nullptr;
    ASSERT_TRUE(waitFor([&] {
        makeAdmin = QuickViewHarness::itemBelow(harness.window()->contentItem(), "memberMenuItem0");
        return makeAdmin && makeAdmin->isVisible();
    }));
    // The item was found by its position in the menu, so its label is checked before it is tapped.
    EXPECT_EQ(makeAdmin->property("modelData").toString(), "Make Admin");
    // A popup is a QObject but not an item, so it has to be looked up among the button's children
    // and not in the item tree.
    QObject *menu = QuickViewHarness::itemBelow(item("memberCard_2"), "memberMenu")->findChild<QObject *>("memberMenuPopup");
    ASSERT_TRUE(menu);
    // `opened` turns true only when the opening transition has ended; a tap before that could miss
    // an item still on the move.
    ASSERT_TRUE(waitFor([menu] { return menu->property("opened").toBool(); }));
    // The row's tap would have opened the nickname dialog, so no open modal means the tap stayed
    // with the menu. The same is checked again after the item's tap.
    EXPECT_EQ(nav().openModals(), 0);
    harness.click(makeAdmin);
    ASSERT_TRUE(waitFor([&] { return roleIn(id, kMaryam) == "admin"; }));
    EXPECT_EQ(nav().openModals(), 0);

    // Bilal left meanwhile.
    backend.run("update family_members set status = 'left', removed_at = now() where user_id = $1", {kBilal});
    // The model has not heard that Bilal left, so the item is still offered and the request goes
    // out; the backend's refusal is what the snack bar shows.
    model->chooseMemberMenuItem(nav().currentPage(), kBilal, "Remove from Family");
    ASSERT_TRUE(waitFor([this] { return inOpenDialog("confirmButton") != nullptr; }));
    answerConfirm(true);
    ASSERT_TRUE(waitFor([this] { return snack() == "That member is no longer in this family."; }));
    EXPECT_EQ(requestsTo("/rest/v1/rpc/remove_family_member"), 1);

    // Nothing the card's menu does not offer.
    model->chooseMemberMenuItem(nav().currentPage(), kSelf, "Remove from Family");
    // A removal would be asked for at once: a fixed short while proves none is.
    QTest::qWait(100);
    // Still the one request from Bilal's case. The viewer's own card offers no menu, so the choice
    // is dropped, and it is not turned into leaving the family either.
    EXPECT_EQ(requestsTo("/rest/v1/rpc/remove_family_member"), 1);
    EXPECT_EQ(requestsTo("/rest/v1/rpc/leave_family"), 0);
}

TEST_F(FamilyDashboardScreenTest, RenamingTheFamilyAsksForANonBlankName)
{
    const QString id = adminOfThree();
    FamilyViewModel *model = openDashboard();
    model->chooseFamilyMenuItem(nav().currentPage(), "Rename Family");
    ASSERT_TRUE(waitFor([this] { return inOpenDialog("familyTextField") != nullptr; }));
    // The field opens with the present name, so an admin edits it and does not start from nothing.
    EXPECT_EQ(inOpenDialog("familyTextField")->property("text").toString(), "The Khans");
    // Spaces alone count as no name: nothing but the GETs of loading reaches the backend.
    answerTextDialog("  ");
    for (const FixtureRequest &request : backend.fixture.requestsTo("/rest/v1/families"))
        EXPECT_EQ(request.method, "GET");

    // An admin renames it; one who has since become a member is refused.
    model->chooseFamilyMenuItem(nav().currentPage(), "Rename Family");
    answerTextDialog(" Khan Family ");
    // The name is stored without the spaces typed around it. The query needs no condition, as only
    // one family exists.
    ASSERT_TRUE(waitFor([&] { return backend.value("select name from families") == "Khan Family"; }));
    // Changed behind the model's back, so the menu still offers the renaming and it is the backend
    // that refuses it.
    backend.run("update family_members set role = 'member' where user_id = $1", {kSelf});
    model->chooseFamilyMenuItem(nav().currentPage(), "Rename Family");
    answerTextDialog("Ours");
    ASSERT_TRUE(waitFor([this] { return snack() == "Only an admin can do that."; }));
    EXPECT_EQ(backend.value("select name from families where id = $1", {id}), "Khan Family");
}

TEST_F(FamilyDashboardScreenTest, StatusRowsShowTodaysMarksAndJummahOnFriday)
{
    // 19 June 2026 is a Friday, and one o'clock keeps it well away from a change of date.
    FakeTime friday{QDateTime(QDate(2026, 6, 19), QTime(13, 0))};
    const QString id = adminOfThree(QStringLiteral("admin"), friday.now().date());
    // Marks of another day are not today's.
    backend.run("insert into buddy_prayer_status (user_id, prayer_date, prayer_name, window_end_at, completed_at) "
                "values ($1, '2026-06-18', 'Maghrib', now(), now())",
                {kMaryam});
    // The repository and the model get the same Friday clock. On different clocks they could
    // disagree on which day is today, and so on the marks and on the Jummah label.
    auto onFriday = std::make_shared<FamilyRepository>(FamilySources{&backend.client, &friday});
    FamilyViewModel model(onFriday, picker, &friday);
    model.setFamilyId(id);
    runTask(model.load());
    ASSERT_EQ(model.cardModels().size(), 3);
    const auto cells = [&](int card) {
        QList<std::pair<QString, bool>> out;
        for (const QVariant &cell : model.cardModels()[card]->statusCells())
            out << std::pair{cell.toMap()["label"].toString(), cell.toMap()["done"].toBool()};
        return out;
    };
    // The viewer has no marks, yet the card still has all five cells, with Jummah in Dhuhr's
    // place.
    const QList<std::pair<QString, bool>> empty{
        {"Fajr", false}, {"Jummah", false}, {"Asr", false}, {"Maghrib", false}, {"Isha", false}};
    EXPECT_EQ(cells(0), empty);
    // Maryam's Fajr and Jummah were seeded for this date. Her Maghrib mark of the 18th must not
    // show, so that cell stays false.
    EXPECT_EQ(cells(2), (QList<std::pair<QString, bool>>{
                            {"Fajr", true}, {"Jummah", true}, {"Asr", false}, {"Maghrib", false}, {"Isha", false}}));
    // The next day is a Saturday, and the second cell is Dhuhr again.
    EXPECT_EQ(FamilyMemberCardModel::statusCellsFor({}, QDate(2026, 6, 20))[1].toMap()["label"], "Dhuhr");
}

TEST_F(FamilyDashboardScreenTest, CardsNameTheMemberGreetAndKeepLabels)
{
    const QString id = seedFamily("Neighbours", "2026-03-07 23:30Z", {{kMaryam, "admin"}});
    FamilyMemberCardModel::Facts facts{FamilyMember{QStringLiteral("m-c"), kMaryam, FamilyRole::member}, {}, false,
                                       true, QDate(2026, 6, 20)};
    // The end common to both greetings; only what comes before the exclamation mark depends on
    // whether a name is known.
    const QString tail = "! Just a gentle reminder to catch your prayers today 🤲";
    {
        // Not yet in her family, the viewer may not read her name.
        FamilyMemberCardModel card(id, facts, repository, picker);
        runTask(card.load());
        EXPECT_EQ(card.title(), "Family member");
        // The general title is not used as a name: the greeting is just "Salaam!", and the removal
        // question says "this member".
        EXPECT_EQ(card.messageText(), "Salaam" + tail);
        EXPECT_EQ(card.removalName(), "this member");
    }

    join(id, kSelf, "member", 1);
    // Written straight to the preferences before the card is built, so load() has to pick it up
    // from there.
    preferences.setString(ContactLabelStore::nicknameKey(kMaryam), "Mum");
    FamilyMemberCardModel card(id, facts, repository, picker);
    runTask(card.load());
    // A nickname goes before the display name, which the viewer may read now that they share a
    // family.
    EXPECT_EQ(card.title(), "Mum");
    EXPECT_EQ(card.messageText(), "Salaam Mum" + tail);
    // An empty nickname removes it: the display name is shown again.
    runTask(card.rename("  "));
    EXPECT_EQ(card.title(), "Maryam");
    // The key is gone, not left with a blank value, so a later load finds no nickname at all.
    EXPECT_FALSE(preferences.getString(ContactLabelStore::nicknameKey(kMaryam)).has_value());
    runTask(card.rename(" Mama "));
    EXPECT_EQ(preferences.getString(ContactLabelStore::nicknameKey(kMaryam)), "Mama");

    // Contacts refused: no number, nothing stored.
    EXPECT_EQ(runTask(card.ensurePhoneNumber()), std::nullopt);
    // The permission is settled first; without it the contact picker is never opened.
    EXPECT_EQ(picker->picks, 0);
    EXPECT_FALSE(preferences.getString(ContactLabelStore::phoneKey(kMaryam)).has_value());
    picker->status = PermissionStatus::Granted;
    picker->picked = " 077 123 4567 ";
    // The spaces around the picked number are dropped and those inside it kept, both in the answer
    // and in what is stored.
    EXPECT_EQ(runTask(card.ensurePhoneNumber()), "077 123 4567");
    EXPECT_EQ(preferences.getString(ContactLabelStore::phoneKey(kMaryam)), "077 123 4567");
    // Once known, the number is given at every tap, the picker never asked again.
    for (int tap = 0; tap < 2; ++tap)
        EXPECT_EQ(runTask(card.ensurePhoneNumber()), "077 123 4567") << tap;
    // One pick for three calls: the one that fetched the number and the two taps after it.
    EXPECT_EQ(picker->picks, 1);
}
