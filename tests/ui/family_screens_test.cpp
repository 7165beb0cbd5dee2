#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "backend/backend_errors.h"
#include "database_backend.h"
#include "data/repositories/social/buddy_repository.h"
#include "data/repositories/social/contact_label_store.h"
#include "data/repositories/social/family_repository.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/sharing/share_sheet.h"
#include "fake_time.h"
#include "phone_screen_test.h"
#include "task_wait.h"
#include "ui/features/social/services/contact_picker.h"
#include "ui/features/social/view_models/family_accept_model.h"
#include "ui/features/social/view_models/family_invite_model.h"
#include "ui/features/social/view_models/family_list_view_model.h"
#include "ui/features/social/view_models/family_member_card_model.h"
#include "ui/features/social/view_models/family_view_model.h"
#include "yield_to_event_loop.h"

namespace {

// The viewer and the people of the families, as the backend knows them.
const QString kSelf = QStringLiteral("0000000a-0000-4000-8000-0000000000a1");
const QString kBilal = QStringLiteral("0000000b-0000-4000-8000-0000000000b2");
const QString kMaryam = QStringLiteral("0000000c-0000-4000-8000-0000000000c3");
const QString kDawud = QStringLiteral("0000000d-0000-4000-8000-0000000000d4");
const QString kEsa = QStringLiteral("0000000e-0000-4000-8000-0000000000e5");

// Family Circle over the backend's database, its loads of the list counted
// and held back on demand.
class CountedFamilyRepository : public FamilyRepository {
public:
    using FamilyRepository::FamilyRepository;
    QCoro::Task<QList<Family>> getMyFamilies() override
    {
        ++loads;
        while (holdLoads)
            co_await YieldToEventLoop{};
        QCoro::Task<QList<Family>> loading = FamilyRepository::getMyFamilies();
        const QList<Family> families = co_await std::move(loading);
        co_return families;
    }
    int loads = 0;
    bool holdLoads = false;
};

// Only the schedule upload that joining a family starts.
class RecordingUploads : public BuddyRepository {
public:
    QCoro::Task<> clearScheduleSyncThrottle() override
    {
        ++throttleClears;
        co_return;
    }
    QCoro::Task<> syncPrayerSchedule() override
    {
        schedulesAfterClear << throttleClears;
        co_return;
    }
    int throttleClears = 0;
    QList<int> schedulesAfterClear;
};

class FakeContactPicker : public ContactPicker {
public:
    QCoro::Task<PermissionStatus> requestAccess() override { co_return status; }
    QCoro::Task<std::optional<QString>> pickPhone() override
    {
        ++picks;
        co_return picked;
    }
    PermissionStatus status = PermissionStatus::Denied;
    std::optional<QString> picked;
    int picks = 0;
};

class RecordingShareSheet : public ShareSheet {
public:
    void shareText(const QString &text, const std::optional<QRectF> &) override { shared << text; }
    QStringList shared;
};

class FamilyScreensTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        for (const QString &user : {kSelf, kBilal, kMaryam, kDawud, kEsa})
            backend.addUser(user);
        backend.run("insert into profiles (id, display_name) values ($1, 'Aisha'), ($2, 'Bilal'), ($3, 'Maryam')",
                    {kSelf, kBilal, kMaryam});
        backend.signIn(kSelf, {{"full_name", "Aisha"}});
        sl.registerLazySingleton<FamilyRepository>([this]() { return repository; });
        sl.registerLazySingleton<BuddyRepository>([this]() { return uploads; });
        sl.registerLazySingleton<ContactPicker>([this]() { return picker; });
        ShareSheet::setPlatformForTests(&sheet);
    }
    void TearDown() override
    {
        PhoneScreenTest::TearDown();
        ShareSheet::setPlatformForTests(nullptr);
        SnackBarService::instance().remove();
    }
    QString snack() const { return SnackBarService::instance().isVisible() ? SnackBarService::instance().message() : QString(); }
    bool waitFor(const std::function<bool()> &condition) const { return QTest::qWaitFor(condition, 2000); }
    // The item of a dialog that is open now (a confirmation, or one of the
    // navigator's dialogs), never one of a dialog still fading out after an
    // earlier answer.
    QQuickItem *inOpenDialog(const QString &name) const
    {
        for (QQuickItem *found : harness.window()->contentItem()->findChildren<QQuickItem *>(name))
            if (nav().isInOpenModal(found) || !nav().holds(found))
                return found;
        return nullptr;
    }
    // The item, in a dialog that has come all the way in (a tap during the
    // entrance may land where the button is still moving to).
    QQuickItem *inFullyOpenDialog(const QString &name) const
    {
        QQuickItem *found = inOpenDialog(name);
        for (QQuickItem *up = found; up; up = up->parentItem())
            if (up->property("closing").isValid() && up->property("progress").isValid())
                return up->property("progress").toReal() >= 1 && !up->property("closing").toBool() ? found : nullptr;
        return found;
    }
    // Clicks a dialog's button and waits until the dialog has gone. The
    // tap is the button's alone: the row under the dialog (a member's, whose
    // tap asks for a nickname) takes none of it.
    void answerWith(const QString &button)
    {
        QPointer<QQuickItem> clicked = inOpenDialog(button);
        ASSERT_TRUE(clicked);
        const int modalsBefore = nav().openModals();
        harness.click(clicked);
        EXPECT_LE(nav().openModals(), modalsBefore) << button.toStdString();
        ASSERT_TRUE(waitFor([&] { return clicked.isNull(); })) << button.toStdString();
    }
    // Answers the open dialog: a text to confirm, or nothing to cancel.
    void answerTextDialog(const std::optional<QString> &text)
    {
        ASSERT_TRUE(waitFor([this] { return inFullyOpenDialog("familyTextField") != nullptr; }));
        if (text)
            inOpenDialog("familyTextField")->setProperty("text", *text);
        answerWith(text ? "familyTextConfirm" : "familyTextCancel");
    }
    void answerConfirm(bool confirm)
    {
        const QString button = confirm ? "confirmButton" : "cancelButton";
        ASSERT_TRUE(waitFor([&] { return inFullyOpenDialog(button) != nullptr; }));
        answerWith(button);
    }
    // Waits until the failure view's texts and button have grown in, for its shots.
    void waitForFadeIn(const QString &name)
    {
        ASSERT_TRUE(waitFor([&] { return item(name)->property("_fade").toReal() >= 1; }));
    }
    // Waits for the list's first card with the list laid out: until then
    // the button below the cards still lies over the first card.
    void waitForLaidOutList()
    {
        ASSERT_TRUE(waitFor([this] {
            QQuickItem *below = item("createAnotherFamily");
            return shown("familyCard_0") && below->y() >= item("familyCard_0")->height();
        }));
    }
    // The dashboard of the first family of the list, opened from it.
    FamilyViewModel *openDashboard()
    {
        open("FamilyListScreen");
        waitForLaidOutList();
        harness.click(QuickViewHarness::itemBelow(item("familyCard_0"), "familyTile"));
        // The pointer leaves, so the member row now under it is not drawn hovered.
        harness.hover(nullptr);
        settle();
        EXPECT_EQ(nav().currentRoute(), "FamilyDashboardScreen");
        // The tap opened the dashboard and nothing more.
        EXPECT_EQ(nav().openModals(), 0);
        auto *model = qobject_cast<FamilyViewModel *>(nav().currentPage()->property("model").value<QObject *>());
        EXPECT_TRUE(waitFor([model] { return !model->loading(); }));
        waitForNames(model);
        return model;
    }
    // Each card shows a stand-in ("You", "Family member") until the name its
    // member shares has arrived, which comes after the members themselves.
    // Waits until every member who shares a name is shown by it.
    void waitForNames(FamilyViewModel *model)
    {
        const QString shared = backend.value("select string_agg(id::text, ',') from profiles");
        EXPECT_TRUE(waitFor([&] {
            for (FamilyMemberCardModel *card : model->cardModels())
                if (shared.contains(card->userId()) && (card->title() == "You" || card->title() == "Family member"))
                    return false;
            return true;
        }));
    }
    // A family as the backend holds it, made at the moment given (UTC), with
    // its members (user, role) listed newest first, as the dashboard lists them.
    QString seedFamily(const QString &name, const QString &createdAt, const QList<std::pair<QString, QString>> &members)
    {
        const QString id = backend.value("insert into families (name, created_by, created_at) values ($1, $2, $3) "
                                         "returning id",
                                         {name, members.first().first, createdAt});
        for (int i = 0; i < members.size(); ++i)
            join(id, members[i].first, members[i].second, i);
        return id;
    }
    // A member who joined the given number of minutes before the family's first.
    void join(const QString &familyId, const QString &userId, const QString &role, int minutesLater)
    {
        backend.run("insert into family_members (family_id, user_id, role, joined_at) "
                    "values ($1, $2, $3, timestamptz '2026-03-08 10:00Z' - $4 * interval '1 minute')",
                    {familyId, userId, role, QString::number(minutesLater)});
    }
    // The viewer and Bilal run The Khans, Maryam is a member and has marked
    // Fajr and Dhuhr today, not Asr.
    QString adminOfThree(const QString &bilalsRole = QStringLiteral("admin"), QDate today = QDate::currentDate())
    {
        const QString id = seedFamily("The Khans", "2026-03-07 23:30Z",
                                      {{kSelf, "admin"}, {kBilal, bilalsRole}, {kMaryam, "member"}});
        backend.run("insert into buddy_prayer_status (user_id, prayer_date, prayer_name, window_end_at, completed_at) "
                    "values ($1, $2, 'Fajr', now(), now()), ($1, $2, 'Dhuhr', now(), now()), ($1, $2, 'Asr', now(), null)",
                    {kMaryam, today.toString(Qt::ISODate)});
        return id;
    }
    // The role of the user in the family, or empty when not an active member.
    QString roleIn(const QString &familyId, const QString &userId)
    {
        return backend.value("select role from family_members where family_id = $1 and user_id = $2 "
                             "and status = 'active'",
                             {familyId, userId});
    }
    int requestsTo(const QString &path) const { return backend.fixture.requestsTo(path).size(); }

    DatabaseBackend backend;
    std::shared_ptr<CountedFamilyRepository> repository =
        std::make_shared<CountedFamilyRepository>(FamilySources{&backend.client, nullptr});
    std::shared_ptr<RecordingUploads> uploads = std::make_shared<RecordingUploads>();
    std::shared_ptr<FakeContactPicker> picker = std::make_shared<FakeContactPicker>();
    RecordingShareSheet sheet;
};

} // namespace

TEST_F(FamilyScreensTest, TheListShowsEachStateAUserMeets)
{
    backend.signOut();
    repository->holdLoads = true;
    open("FamilyListScreen");
    EXPECT_TRUE(shown("familySignedOut"));
    EXPECT_EQ(QuickViewHarness::itemBelow(item("familySignedOut"), "emptyStateTitle")->property("text").toString(),
              "Sign in required");
    EXPECT_TRUE(shown("familySignIn"));
    EXPECT_FALSE(shown("familyLoading"));
    shots("family-signed-out");

    backend.signIn(kSelf, {{"full_name", "Aisha"}});
    open("FamilyListScreen");
    EXPECT_TRUE(shown("familyLoading"));
    shots("family-loading");

    // A first load that fails is no empty list.
    backend.fixture.setUnreachable(true);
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
    open("FamilyListScreen");
    ASSERT_TRUE(waitFor([this] { return shown("familyCard_1"); }));
    auto *list = qobject_cast<FamilyListViewModel *>(nav().currentPage()->property("model").value<QObject *>());
    const auto subtitle = [list](int row) {
        return list->familyRows()->data(list->familyRows()->index(row), FamilyListModel::SubtitleRole).toString();
    };
    EXPECT_EQ(QuickViewHarness::itemBelow(item("familyCard_0"), "tileTitle")->property("text").toString(), "The Khans");
    EXPECT_EQ(subtitle(0), "Created Mar 7, 2026");
    EXPECT_EQ(subtitle(1), "Created Dec 25, 2025");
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
        answerTextDialog(answer);
        EXPECT_EQ(requestsTo("/rest/v1/rpc/create_family"), 0);
        EXPECT_EQ(nav().currentRoute(), "FamilyListScreen");
    }
    // Dismissed with the system back: nothing either.
    harness.click(item("createFamily"));
    ASSERT_TRUE(waitFor([this] { return inOpenDialog("familyTextField") != nullptr; }));
    QPointer<QQuickItem> field = inOpenDialog("familyTextField");
    EXPECT_TRUE(nav().back());
    ASSERT_TRUE(waitFor([&] { return field.isNull(); }));
    EXPECT_EQ(requestsTo("/rest/v1/rpc/create_family"), 0);
    EXPECT_EQ(nav().currentRoute(), "FamilyListScreen");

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
    EXPECT_EQ(backend.value("select count(*) from families"), "1");
}

TEST_F(FamilyScreensTest, MenusFollowTheViewersRole)
{
    const QString id = adminOfThree();
    FamilyViewModel *model = openDashboard();
    EXPECT_EQ(model->title(), "The Khans");
    EXPECT_TRUE(shown("inviteMember"));
    EXPECT_EQ(model->familyMenuItems(), (QStringList{"Rename Family", "Delete Family", "Leave Family"}));
    const QList<QStringList> adminMenus{{}, {"Remove Admin", "Remove from Family"}, {"Make Admin", "Remove from Family"}};
    ASSERT_EQ(model->cardModels().size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(model->cardModels()[i]->menuItems(), adminMenus[i]) << i;
    EXPECT_FALSE(QuickViewHarness::itemBelow(item("memberCard_0"), "memberMenu")->isVisible());
    EXPECT_TRUE(QuickViewHarness::itemBelow(item("memberCard_1"), "memberMenu")->isVisible());
    // The viewer's own card carries the name the viewer shares.
    EXPECT_EQ(model->cardModels()[0]->title(), "Aisha");
    EXPECT_EQ(model->cardModels()[0]->subtitle(), "Admin · tap to rename");
    EXPECT_EQ(model->cardModels()[2]->subtitle(), "Member · tap to rename");
    shots("family-dashboard-admin");

    // Bilal made the viewer a member again, removed Maryam and let Dawud in.
    backend.run("update family_members set role = 'member' where user_id = $1", {kSelf});
    backend.run("update family_members set status = 'removed', removed_at = now() where user_id = $1", {kMaryam});
    join(id, kDawud, "member", 3);
    model->reload();
    ASSERT_TRUE(waitFor([model] { return !model->loading(); }));
    waitForNames(model);
    EXPECT_FALSE(shown("inviteMember"));
    EXPECT_EQ(model->familyMenuItems(), QStringList{"Leave Family"});
    for (FamilyMemberCardModel *card : model->cardModels())
        EXPECT_TRUE(card->menuItems().isEmpty()) << card->userId().toStdString();
    EXPECT_EQ(model->cardModels()[2]->title(), "Family member");
    shots("family-dashboard-member");

    // A member's own card keeps what it loaded across the reload.
    EXPECT_EQ(model->cardModels()[1]->title(), "Bilal");
}

TEST_F(FamilyScreensTest, AFullFamilyInvitesNobodyMore)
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
    EXPECT_EQ(requestsTo("/rest/v1/family_invites"), 0);
}

TEST_F(FamilyScreensTest, LeavingAndDeletingCloseTheDashboardOnlyOnSuccess)
{
    // The viewer is the family's only admin: leaving is refused.
    const QString id = adminOfThree(QStringLiteral("member"));
    FamilyViewModel *model = openDashboard();
    model->chooseFamilyMenuItem(nav().currentPage(), "Leave Family");
    answerConfirm(true);
    ASSERT_TRUE(waitFor([this] { return snack() == "Promote another admin before leaving."; }));
    EXPECT_EQ(requestsTo("/rest/v1/rpc/leave_family"), 1);
    EXPECT_EQ(roleIn(id, kSelf), "admin");
    EXPECT_EQ(nav().currentRoute(), "FamilyDashboardScreen");

    // Cancelled: nothing is sent.
    model->chooseFamilyMenuItem(nav().currentPage(), "Delete Family");
    answerConfirm(false);
    // A deletion would go out right after the answer: a short while
    // proves none does.
    QTest::qWait(100);
    for (const FixtureRequest &request : backend.fixture.requestsTo("/rest/v1/families"))
        EXPECT_EQ(request.method, "GET");

    // Meanwhile the viewer's admin rights passed to Bilal: the deletion is
    // refused and the dashboard stays.
    SnackBarService::instance().remove();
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
    const int loads = repository->loads;
    model->chooseFamilyMenuItem(nav().currentPage(), "Delete Family");
    answerConfirm(true);
    ASSERT_TRUE(waitFor([this] { return nav().currentRoute() == "FamilyListScreen"; }));
    EXPECT_EQ(backend.value("select count(*) from families"), "0");
    ASSERT_TRUE(waitFor([&] { return repository->loads == loads + 1; }));

    // Leaving closes it once the backend has taken it.
    const QString cousins = seedFamily("Cousins", "2026-03-07 23:30Z", {{kBilal, "admin"}, {kSelf, "member"}});
    settle();
    model = openDashboard();
    model->chooseFamilyMenuItem(nav().currentPage(), "Leave Family");
    answerConfirm(true);
    ASSERT_TRUE(waitFor([this] { return nav().currentRoute() == "FamilyListScreen"; }));
    EXPECT_EQ(roleIn(cousins, kSelf), "");
}

TEST_F(FamilyScreensTest, ADashboardThatCannotLoadSaysSoAndKeepsWhatItShowed)
{
    adminOfThree();
    open("FamilyListScreen");
    waitForLaidOutList();
    backend.fixture.setUnreachable(true);
    harness.click(QuickViewHarness::itemBelow(item("familyCard_0"), "familyTile"));
    settle();
    auto *model = qobject_cast<FamilyViewModel *>(nav().currentPage()->property("model").value<QObject *>());
    ASSERT_TRUE(waitFor([this] { return shown("familyDashboardFailed"); }));
    EXPECT_FALSE(shown("memberList"));
    EXPECT_EQ(model->title(), "Family");
    waitForFadeIn("familyDashboardFailed");
    shots("family-dashboard-offline");

    backend.fixture.setUnreachable(false);
    QMetaObject::invokeMethod(item("familyDashboardFailed"), "retry");
    ASSERT_TRUE(waitFor([this] { return shown("memberCard_2"); }));
    EXPECT_EQ(model->title(), "The Khans");

    // A failed reload keeps the family and its members.
    backend.fixture.setUnreachable(true);
    model->reload();
    ASSERT_TRUE(waitFor([model] { return !model->loading(); }));
    EXPECT_FALSE(shown("familyDashboardFailed"));
    EXPECT_TRUE(shown("memberCard_2"));
    EXPECT_EQ(model->title(), "The Khans");
}

TEST_F(FamilyScreensTest, MemberActionsRunAndRefusalsAreShown)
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
    EXPECT_EQ(makeAdmin->property("modelData").toString(), "Make Admin");
    QObject *menu = QuickViewHarness::itemBelow(item("memberCard_2"), "memberMenu")->findChild<QObject *>("memberMenuPopup");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(waitFor([menu] { return menu->property("opened").toBool(); }));
    EXPECT_EQ(nav().openModals(), 0);
    harness.click(makeAdmin);
    ASSERT_TRUE(waitFor([&] { return roleIn(id, kMaryam) == "admin"; }));
    EXPECT_EQ(nav().openModals(), 0);

    // Bilal left meanwhile.
    backend.run("update family_members set status = 'left', removed_at = now() where user_id = $1", {kBilal});
    model->chooseMemberMenuItem(nav().currentPage(), kBilal, "Remove from Family");
    ASSERT_TRUE(waitFor([this] { return inOpenDialog("confirmButton") != nullptr; }));
    answerConfirm(true);
    ASSERT_TRUE(waitFor([this] { return snack() == "That member is no longer in this family."; }));
    EXPECT_EQ(requestsTo("/rest/v1/rpc/remove_family_member"), 1);

    // Nothing the card's menu does not offer.
    model->chooseMemberMenuItem(nav().currentPage(), kSelf, "Remove from Family");
    // A removal would be asked for at once: a short while proves none is.
    QTest::qWait(100);
    EXPECT_EQ(requestsTo("/rest/v1/rpc/remove_family_member"), 1);
    EXPECT_EQ(requestsTo("/rest/v1/rpc/leave_family"), 0);
}

TEST_F(FamilyScreensTest, RenamingTheFamilyAsksForANonBlankName)
{
    const QString id = adminOfThree();
    FamilyViewModel *model = openDashboard();
    model->chooseFamilyMenuItem(nav().currentPage(), "Rename Family");
    ASSERT_TRUE(waitFor([this] { return inOpenDialog("familyTextField") != nullptr; }));
    EXPECT_EQ(inOpenDialog("familyTextField")->property("text").toString(), "The Khans");
    answerTextDialog("  ");
    for (const FixtureRequest &request : backend.fixture.requestsTo("/rest/v1/families"))
        EXPECT_EQ(request.method, "GET");

    // An admin renames it; one who has since become a member is refused.
    model->chooseFamilyMenuItem(nav().currentPage(), "Rename Family");
    answerTextDialog(" Khan Family ");
    ASSERT_TRUE(waitFor([&] { return backend.value("select name from families") == "Khan Family"; }));
    backend.run("update family_members set role = 'member' where user_id = $1", {kSelf});
    model->chooseFamilyMenuItem(nav().currentPage(), "Rename Family");
    answerTextDialog("Ours");
    ASSERT_TRUE(waitFor([this] { return snack() == "Only an admin can do that."; }));
    EXPECT_EQ(backend.value("select name from families where id = $1", {id}), "Khan Family");
}

TEST_F(FamilyScreensTest, StatusRowsShowTodaysMarksAndJummahOnFriday)
{
    FakeTime friday{QDateTime(QDate(2026, 6, 19), QTime(13, 0))};
    const QString id = adminOfThree(QStringLiteral("admin"), friday.now().date());
    // Marks of another day are not today's.
    backend.run("insert into buddy_prayer_status (user_id, prayer_date, prayer_name, window_end_at, completed_at) "
                "values ($1, '2026-06-18', 'Maghrib', now(), now())",
                {kMaryam});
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
    const QList<std::pair<QString, bool>> empty{
        {"Fajr", false}, {"Jummah", false}, {"Asr", false}, {"Maghrib", false}, {"Isha", false}};
    EXPECT_EQ(cells(0), empty);
    EXPECT_EQ(cells(2), (QList<std::pair<QString, bool>>{
                            {"Fajr", true}, {"Jummah", true}, {"Asr", false}, {"Maghrib", false}, {"Isha", false}}));
    EXPECT_EQ(FamilyMemberCardModel::statusCellsFor({}, QDate(2026, 6, 20))[1].toMap()["label"], "Dhuhr");
}

TEST_F(FamilyScreensTest, CardsNameTheMemberGreetAndKeepLabels)
{
    const QString id = seedFamily("Neighbours", "2026-03-07 23:30Z", {{kMaryam, "admin"}});
    FamilyMemberCardModel::Facts facts{FamilyMember{QStringLiteral("m-c"), kMaryam, FamilyRole::member}, {}, false,
                                       true, QDate(2026, 6, 20)};
    const QString tail = "! Just a gentle reminder to catch your prayers today 🤲";
    {
        // Not yet in her family, the viewer may not read her name.
        FamilyMemberCardModel card(id, facts, repository, picker);
        runTask(card.load());
        EXPECT_EQ(card.title(), "Family member");
        EXPECT_EQ(card.messageText(), "Salaam" + tail);
        EXPECT_EQ(card.removalName(), "this member");
    }

    join(id, kSelf, "member", 1);
    preferences.setString(ContactLabelStore::nicknameKey(kMaryam), "Mum");
    FamilyMemberCardModel card(id, facts, repository, picker);
    runTask(card.load());
    EXPECT_EQ(card.title(), "Mum");
    EXPECT_EQ(card.messageText(), "Salaam Mum" + tail);
    // An empty nickname removes it: the display name is shown again.
    runTask(card.rename("  "));
    EXPECT_EQ(card.title(), "Maryam");
    EXPECT_FALSE(preferences.getString(ContactLabelStore::nicknameKey(kMaryam)).has_value());
    runTask(card.rename(" Mama "));
    EXPECT_EQ(preferences.getString(ContactLabelStore::nicknameKey(kMaryam)), "Mama");

    // Contacts refused: no number, nothing stored.
    EXPECT_EQ(runTask(card.ensurePhoneNumber()), std::nullopt);
    EXPECT_EQ(picker->picks, 0);
    EXPECT_FALSE(preferences.getString(ContactLabelStore::phoneKey(kMaryam)).has_value());
    picker->status = PermissionStatus::Granted;
    picker->picked = " 077 123 4567 ";
    EXPECT_EQ(runTask(card.ensurePhoneNumber()), "077 123 4567");
    EXPECT_EQ(preferences.getString(ContactLabelStore::phoneKey(kMaryam)), "077 123 4567");
    // Once known, the number is given at every tap, the picker never asked again.
    for (int tap = 0; tap < 2; ++tap)
        EXPECT_EQ(runTask(card.ensurePhoneNumber()), "077 123 4567") << tap;
    EXPECT_EQ(picker->picks, 1);
}

TEST_F(FamilyScreensTest, TheInviteScreenMakesSharesAndCopiesACode)
{
    const QString id = adminOfThree();
    openDashboard();
    backend.fixture.failRequest("/rest/v1/family_invites", 1, 0);
    harness.click(item("inviteMember"));
    settle();
    ASSERT_EQ(nav().currentRoute(), "FamilyInviteScreen");
    EXPECT_TRUE(shown("generateInvite"));
    shots("family-invite-before");
    harness.click(item("generateInvite"));
    ASSERT_TRUE(waitFor([this] { return snack() == "Something went wrong. Please try again."; }));
    EXPECT_TRUE(shown("generateInvite"));
    EXPECT_EQ(requestsTo("/rest/v1/family_invites"), 1);

    SnackBarService::instance().remove();
    harness.click(item("generateInvite"));
    ASSERT_TRUE(waitFor([this] { return shown("inviteCodeCard"); }));
    // The code the backend made for this family.
    const QString code = backend.value("select token from family_invites where family_id = $1 and inviter_id = $2",
                                       {id, kSelf});
    ASSERT_EQ(code.size(), 10);
    EXPECT_EQ(text("inviteCode"), code);
    EXPECT_EQ(text("inviteIntro"), "Share this code with the family member you want to add. It expires in 7 days.");
    shots("family-invite-after");

    harness.click(item("shareInvite"));
    ASSERT_EQ(sheet.shared.size(), 1);
    EXPECT_EQ(sheet.shared[0].split('\n'),
              (QStringList{"Join our family on Miqvera 🤲", "", "Tap to accept: " + FamilyInviteModel::inviteLink(code),
                           "",
                           "Don't have the app yet? That link will get you there. Already installed? Open it, go to "
                           "Family Circle, and enter this code:",
                           "", code, "", "This code expires in 7 days."}));
    EXPECT_TRUE(sheet.shared[0].endsWith("This code expires in 7 days."));
    EXPECT_TRUE(FamilyInviteModel::inviteLink(code).endsWith("/family-invite/" + code));

    harness.click(item("copyInvite"));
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
        backend.addUser(other);
        join(full, other, "member", 5);
    }
    const QString roomy = seedFamily("The Khans", "2026-03-07 23:30Z", {{kMaryam, "admin"}});
    backend.run("insert into family_invites (family_id, inviter_id) values ($1, $2), ($3, $4)",
                {full, kBilal, roomy, kMaryam});
    backend.run("update family_invites set token = case family_id when $1 then 'FAMXX23456' else 'R00MX23456' end",
                {full});

    item("familyCodeField")->setProperty("text", " FAMXX23456 ");
    harness.click(item("acceptFamilyInvite"));
    ASSERT_TRUE(waitFor([this] { return snack() == "This family already has the maximum of 5 members."; }));
    EXPECT_EQ(roleIn(full, kSelf), "");
    EXPECT_EQ(nav().currentRoute(), "FamilyAcceptScreen");
    EXPECT_EQ(uploads->throttleClears, 0);
    shots("family-accept");

    const int loads = repository->loads;
    item("familyCodeField")->setProperty("text", "r00mx23456");
    harness.click(item("acceptFamilyInvite"));
    ASSERT_TRUE(waitFor([this] { return snack() == "You've joined the family."; }));
    settle();
    EXPECT_EQ(nav().currentRoute(), "FamilyListScreen");
    EXPECT_EQ(roleIn(roomy, kSelf), "member");
    EXPECT_EQ(uploads->schedulesAfterClear, QList<int>{1});
    ASSERT_TRUE(waitFor([&] { return repository->loads == loads + 1; }));
    ASSERT_TRUE(waitFor([this] { return shown("familyCard_0"); }));
}

TEST(FamilyAcceptMessages, RefusalsBecomeSentences)
{
    const QString wrong = "Something went wrong. Please try again.";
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
    adminOfThree();
    sweep({
        {"FamilyListScreen", [this] {
             open("FamilyListScreen");
             waitForLaidOutList();
         }},
        {"FamilyDashboardScreen", [this] { openDashboard(); }},
        {"FamilyInviteScreen", [this] {
             harness.click(item("inviteMember"));
             settle();
         }},
        {"FamilyAcceptScreen", [this] { open("FamilyAcceptScreen"); }},
    });
}
