#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "backend/backend_errors.h"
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

const QString kSelf = QStringLiteral("me");

// Family Circle as the screens see it: families, members and labels held
// here, each call recorded.
class FakeFamilyRepository : public FamilyRepository {
public:
    std::optional<QString> currentUserId() const override
    {
        return signedIn ? std::optional<QString>(kSelf) : std::nullopt;
    }
    QCoro::Task<QList<Family>> getMyFamilies() override
    {
        ++loads;
        while (holdLoads)
            co_await YieldToEventLoop{};
        if (!signedIn)
            throw FamilyNotSignedInException();
        if (!families)
            throw BackendNetworkError(QStringLiteral("offline"));
        // Answered as copies: QCoro moves from a non-const lvalue that is
        // co_returned, which would empty the fake for the next call.
        const QList<Family> answer = *families;
        co_return answer;
    }
    QCoro::Task<std::optional<Family>> getFamily(QString familyId) override
    {
        co_await YieldToEventLoop{};
        if (!families)
            throw BackendNetworkError(QStringLiteral("offline"));
        std::optional<Family> found;
        for (const Family &row : *families)
            if (row.id == familyId)
                found = row;
        const std::optional<Family> answer = found;
        co_return answer;
    }
    QCoro::Task<QList<FamilyMember>> getFamilyMembers(QString) override
    {
        const QList<FamilyMember> answer = members;
        co_return answer;
    }
    QCoro::Task<FamilyTodayStatus> getTodayStatus(QStringList) override
    {
        const FamilyTodayStatus answer = today;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> getDisplayName(QString userId) override
    {
        co_return names.contains(userId) ? std::optional<QString>(names.value(userId)) : std::nullopt;
    }
    QCoro::Task<> syncOwnDisplayName() override { co_return; }
    QCoro::Task<std::optional<QString>> getMemberNickname(QString, QString userId) override
    {
        co_return nicknames.contains(userId) ? std::optional<QString>(nicknames.value(userId)) : std::nullopt;
    }
    QCoro::Task<std::optional<QString>> getMemberPhone(QString, QString) override { co_return std::nullopt; }
    QCoro::Task<QString> createFamily(QString name) override
    {
        created << name;
        co_await YieldToEventLoop{};
        if (!refusal.isEmpty())
            throw BackendRequestError(refusal, 400);
        families->prepend(Family{QStringLiteral("new"), name.trimmed(), QDateTime::currentDateTimeUtc()});
        co_return QStringLiteral("new");
    }
    QCoro::Task<> renameFamily(QString, QString name) override { co_await act(QStringLiteral("rename ") + name); }
    QCoro::Task<> deleteFamily(QString) override { co_await act(QStringLiteral("delete")); }
    QCoro::Task<> leaveFamily(QString) override { co_await act(QStringLiteral("leave")); }
    QCoro::Task<> removeMember(QString, QString userId) override { co_await act(QStringLiteral("remove ") + userId); }
    QCoro::Task<> promoteMember(QString, QString userId) override { co_await act(QStringLiteral("promote ") + userId); }
    QCoro::Task<> demoteAdmin(QString, QString userId) override { co_await act(QStringLiteral("demote ") + userId); }
    QCoro::Task<FamilyInvite> createInvite(QString familyId) override
    {
        invitedFamilies << familyId;
        co_await YieldToEventLoop{};
        if (!refusal.isEmpty())
            throw BackendNetworkError(QStringLiteral("offline"));
        co_return FamilyInvite{QStringLiteral("K7P2QX")};
    }
    QCoro::Task<QString> acceptInvite(QString code) override
    {
        accepted << code;
        co_await YieldToEventLoop{};
        if (!refusal.isEmpty())
            throw BackendRequestError(refusal, 400);
        co_return QStringLiteral("f1");
    }

    QCoro::Task<> act(QString what)
    {
        actions << what;
        co_await YieldToEventLoop{};
        if (!refusal.isEmpty())
            throw BackendRequestError(refusal, 400);
    }

    bool signedIn = true;
    bool holdLoads = false;
    std::optional<QList<Family>> families = QList<Family>{};
    QList<FamilyMember> members;
    FamilyTodayStatus today;
    QHash<QString, QString> names;
    QHash<QString, QString> nicknames;
    int loads = 0;
    QString refusal;
    QStringList created;
    QStringList actions;
    QStringList invitedFamilies;
    QStringList accepted;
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

Family family(const QString &id, const QString &name, QDate created = QDate(2026, 3, 7))
{
    return Family{id, name, QDateTime(created, QTime(23, 30), Qt::UTC)};
}
FamilyMember member(const QString &userId, FamilyRole role = FamilyRole::member)
{
    return FamilyMember{QStringLiteral("m-") + userId, userId, role};
}

class FamilyScreensTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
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
        ASSERT_TRUE(waitFor([this] { return inOpenDialog("familyTextField") != nullptr; }));
        QTest::qWait(250);
        if (text)
            inOpenDialog("familyTextField")->setProperty("text", *text);
        answerWith(text ? "familyTextConfirm" : "familyTextCancel");
    }
    void answerConfirm(bool confirm)
    {
        const QString button = confirm ? "confirmButton" : "cancelButton";
        ASSERT_TRUE(waitFor([&] { return inOpenDialog(button) != nullptr; }));
        QTest::qWait(300);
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
    // The dashboard of family "f1", opened from the list.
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
        QTest::qWait(50);
        return model;
    }
    void adminOfThree()
    {
        repository->families = QList<Family>{family("f1", "The Khans")};
        repository->members = {member(kSelf, FamilyRole::admin), member("b", FamilyRole::admin), member("c")};
        repository->names = {{"b", "Bilal"}, {"c", "Maryam"}};
        repository->today = {{"c", {{"Fajr", true}, {"Dhuhr", true}, {"Asr", false}}}};
    }

    std::shared_ptr<FakeFamilyRepository> repository = std::make_shared<FakeFamilyRepository>();
    std::shared_ptr<RecordingUploads> uploads = std::make_shared<RecordingUploads>();
    std::shared_ptr<FakeContactPicker> picker = std::make_shared<FakeContactPicker>();
    RecordingShareSheet sheet;
};

} // namespace

TEST_F(FamilyScreensTest, TheListShowsEachStateAUserMeets)
{
    repository->signedIn = false;
    repository->holdLoads = true;
    open("FamilyListScreen");
    EXPECT_TRUE(shown("familySignedOut"));
    EXPECT_EQ(QuickViewHarness::itemBelow(item("familySignedOut"), "emptyStateTitle")->property("text").toString(),
              "Sign in required");
    EXPECT_FALSE(shown("familyLoading"));
    shots("family-signed-out");

    repository->signedIn = true;
    open("FamilyListScreen");
    EXPECT_TRUE(shown("familyLoading"));
    shots("family-loading");

    // A first load that fails is no empty list.
    repository->families.reset();
    repository->holdLoads = false;
    ASSERT_TRUE(waitFor([this] { return shown("familyFailed"); }));
    EXPECT_FALSE(shown("familyEmpty"));
    waitForFadeIn("familyFailed");
    shots("family-offline");

    repository->families = QList<Family>{};
    QMetaObject::invokeMethod(item("familyFailed"), "retry");
    ASSERT_TRUE(waitFor([this] { return shown("familyEmpty"); }));
    EXPECT_TRUE(shown("createFamily"));
    shots("family-empty");

    repository->families = QList<Family>{family("f1", "The Khans"), family("f2", "Cousins", QDate(2025, 12, 25))};
    open("FamilyListScreen");
    ASSERT_TRUE(waitFor([this] { return shown("familyCard_1"); }));
    auto *list = qobject_cast<FamilyListViewModel *>(nav().currentPage()->property("model").value<QObject *>());
    const auto subtitle = [list](int row) {
        return list->familyRows()->data(list->familyRows()->index(row), FamilyListModel::SubtitleRole).toString();
    };
    EXPECT_EQ(QuickViewHarness::itemBelow(item("familyCard_0"), "tileTitle")->property("text").toString(), "The Khans");
    EXPECT_EQ(subtitle(0), "Created Mar 7, 2026");
    EXPECT_EQ(subtitle(1), "Created Dec 25, 2025");
    EXPECT_TRUE(shown("createAnotherFamily"));
    shots("family-list");

    // A failed reload keeps the families.
    repository->families.reset();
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
        EXPECT_TRUE(repository->created.isEmpty());
        EXPECT_EQ(nav().currentRoute(), "FamilyListScreen");
    }
    // Dismissed with the system back: nothing either.
    harness.click(item("createFamily"));
    ASSERT_TRUE(waitFor([this] { return inOpenDialog("familyTextField") != nullptr; }));
    QPointer<QQuickItem> field = inOpenDialog("familyTextField");
    EXPECT_TRUE(nav().back());
    ASSERT_TRUE(waitFor([&] { return field.isNull(); }));
    EXPECT_TRUE(repository->created.isEmpty());
    EXPECT_EQ(nav().currentRoute(), "FamilyListScreen");

    repository->refusal = "already_family_admin";
    harness.click(item("createFamily"));
    answerTextDialog(" The Khans ");
    ASSERT_TRUE(waitFor([this] {
        return snack() == "You already run a Family Circle. Each account can be an admin of one family at a time.";
    }));
    EXPECT_EQ(nav().currentRoute(), "FamilyListScreen");

    repository->refusal.clear();
    const int loads = repository->loads;
    harness.click(item("createFamily"));
    answerTextDialog(" The Khans ");
    ASSERT_TRUE(waitFor([this] { return nav().currentRoute() == "FamilyDashboardScreen"; }));
    settle();
    EXPECT_EQ(nav().currentPage()->property("familyId").toString(), "new");
    // Reloaded before the dashboard opened, and again on the way back.
    EXPECT_EQ(repository->loads, loads + 1);
    nav().pop();
    settle();
    ASSERT_TRUE(waitFor([&] { return repository->loads == loads + 2; }));
    ASSERT_TRUE(waitFor([this] { return shown("familyCard_0"); }));
}

TEST_F(FamilyScreensTest, MenusFollowTheViewersRole)
{
    adminOfThree();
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
    EXPECT_EQ(model->cardModels()[0]->title(), "You");
    EXPECT_EQ(model->cardModels()[0]->subtitle(), "Admin · tap to rename");
    EXPECT_EQ(model->cardModels()[2]->subtitle(), "Member · tap to rename");
    shots("family-dashboard-admin");

    repository->members = {member(kSelf), member("b", FamilyRole::admin), member("d")};
    model->reload();
    ASSERT_TRUE(waitFor([model] { return !model->loading(); }));
    QTest::qWait(50);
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
    adminOfThree();
    repository->members << member("d") << member("e");
    FamilyViewModel *model = openDashboard();
    EXPECT_TRUE(model->isFull());
    harness.click(item("inviteMember"));
    settle();
    EXPECT_EQ(snack(), "Family is full (5/5 members).");
    EXPECT_EQ(nav().currentRoute(), "FamilyDashboardScreen");
    EXPECT_TRUE(repository->invitedFamilies.isEmpty());
}

TEST_F(FamilyScreensTest, LeavingAndDeletingCloseTheDashboardOnlyOnSuccess)
{
    adminOfThree();
    FamilyViewModel *model = openDashboard();
    repository->refusal = "cannot_leave_as_last_admin";
    model->chooseFamilyMenuItem(nav().currentPage(), "Leave Family");
    answerConfirm(true);
    ASSERT_TRUE(waitFor([this] { return snack() == "Promote another admin before leaving."; }));
    EXPECT_EQ(repository->actions, QStringList{"leave"});
    EXPECT_EQ(nav().currentRoute(), "FamilyDashboardScreen");

    // Cancelled: nothing is sent.
    model->chooseFamilyMenuItem(nav().currentPage(), "Delete Family");
    answerConfirm(false);
    QTest::qWait(100);
    EXPECT_EQ(repository->actions, QStringList{"leave"});

    // A refused deletion keeps the dashboard as well.
    SnackBarService::instance().remove();
    repository->refusal = "not_family_admin";
    model->chooseFamilyMenuItem(nav().currentPage(), "Delete Family");
    answerConfirm(true);
    ASSERT_TRUE(waitFor([this] { return snack() == "Only an admin can do that."; }));
    EXPECT_EQ(nav().currentRoute(), "FamilyDashboardScreen");

    repository->refusal.clear();
    const int loads = repository->loads;
    model->chooseFamilyMenuItem(nav().currentPage(), "Delete Family");
    answerConfirm(true);
    ASSERT_TRUE(waitFor([this] { return nav().currentRoute() == "FamilyListScreen"; }));
    EXPECT_EQ(repository->actions, (QStringList{"leave", "delete", "delete"}));
    ASSERT_TRUE(waitFor([&] { return repository->loads == loads + 1; }));

    // Leaving closes it once the backend has taken it.
    settle();
    model = openDashboard();
    model->chooseFamilyMenuItem(nav().currentPage(), "Leave Family");
    answerConfirm(true);
    ASSERT_TRUE(waitFor([this] { return nav().currentRoute() == "FamilyListScreen"; }));
    EXPECT_EQ(repository->actions.last(), "leave");
}

TEST_F(FamilyScreensTest, ADashboardThatCannotLoadSaysSoAndKeepsWhatItShowed)
{
    adminOfThree();
    open("FamilyListScreen");
    waitForLaidOutList();
    repository->families.reset();
    harness.click(QuickViewHarness::itemBelow(item("familyCard_0"), "familyTile"));
    settle();
    auto *model = qobject_cast<FamilyViewModel *>(nav().currentPage()->property("model").value<QObject *>());
    ASSERT_TRUE(waitFor([this] { return shown("familyDashboardFailed"); }));
    EXPECT_FALSE(shown("memberList"));
    EXPECT_EQ(model->title(), "Family");
    waitForFadeIn("familyDashboardFailed");
    shots("family-dashboard-offline");

    repository->families = QList<Family>{family("f1", "The Khans")};
    QMetaObject::invokeMethod(item("familyDashboardFailed"), "retry");
    ASSERT_TRUE(waitFor([this] { return shown("memberCard_2"); }));
    EXPECT_EQ(model->title(), "The Khans");

    // A failed reload keeps the family and its members.
    repository->families.reset();
    model->reload();
    ASSERT_TRUE(waitFor([model] { return !model->loading(); }));
    EXPECT_FALSE(shown("familyDashboardFailed"));
    EXPECT_TRUE(shown("memberCard_2"));
    EXPECT_EQ(model->title(), "The Khans");
}

TEST_F(FamilyScreensTest, MemberActionsRunAndRefusalsAreShown)
{
    adminOfThree();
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
    QTest::qWait(100);
    EXPECT_EQ(nav().openModals(), 0);
    harness.click(makeAdmin);
    ASSERT_TRUE(waitFor([this] { return repository->actions == QStringList{"promote c"}; }));
    EXPECT_EQ(nav().openModals(), 0);

    repository->refusal = "not_family_member";
    model->chooseMemberMenuItem(nav().currentPage(), "b", "Remove from Family");
    ASSERT_TRUE(waitFor([this] { return inOpenDialog("confirmButton") != nullptr; }));
    answerConfirm(true);
    ASSERT_TRUE(waitFor([this] { return snack() == "That member is no longer in this family."; }));
    EXPECT_EQ(repository->actions.last(), "remove b");

    // Nothing the card's menu does not offer.
    model->chooseMemberMenuItem(nav().currentPage(), kSelf, "Remove from Family");
    QTest::qWait(100);
    EXPECT_EQ(repository->actions.size(), 2);
}

TEST_F(FamilyScreensTest, RenamingTheFamilyAsksForANonBlankName)
{
    adminOfThree();
    FamilyViewModel *model = openDashboard();
    model->chooseFamilyMenuItem(nav().currentPage(), "Rename Family");
    ASSERT_TRUE(waitFor([this] { return inOpenDialog("familyTextField") != nullptr; }));
    EXPECT_EQ(inOpenDialog("familyTextField")->property("text").toString(), "The Khans");
    answerTextDialog("  ");
    EXPECT_TRUE(repository->actions.isEmpty());
    repository->refusal = "not_family_admin";
    model->chooseFamilyMenuItem(nav().currentPage(), "Rename Family");
    answerTextDialog("Khan Family");
    ASSERT_TRUE(waitFor([this] { return snack() == "Only an admin can do that."; }));
    EXPECT_EQ(repository->actions, QStringList{"rename Khan Family"});
}

TEST_F(FamilyScreensTest, StatusRowsShowTodaysMarksAndJummahOnFriday)
{
    adminOfThree();
    FakeTime friday{QDateTime(QDate(2026, 6, 19), QTime(13, 0))};
    FamilyViewModel model(repository, picker, &friday);
    model.setFamilyId("f1");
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
    FamilyMemberCardModel::Facts facts{member("c"), {}, false, true, QDate(2026, 6, 20)};
    const QString tail = "! Just a gentle reminder to catch your prayers today 🤲";
    {
        FamilyMemberCardModel card("f1", facts, repository, picker);
        runTask(card.load());
        EXPECT_EQ(card.title(), "Family member");
        EXPECT_EQ(card.messageText(), "Salaam" + tail);
        EXPECT_EQ(card.removalName(), "this member");
    }

    repository->names.insert("c", "Maryam");
    repository->nicknames.insert("c", "Mum");
    FamilyMemberCardModel card("f1", facts, repository, picker);
    runTask(card.load());
    EXPECT_EQ(card.title(), "Mum");
    EXPECT_EQ(card.messageText(), "Salaam Mum" + tail);
    // An empty nickname removes it: the display name is shown again.
    runTask(card.rename("  "));
    EXPECT_EQ(card.title(), "Maryam");
    EXPECT_FALSE(preferences.getString(ContactLabelStore::nicknameKey("c")).has_value());
    runTask(card.rename(" Mama "));
    EXPECT_EQ(preferences.getString(ContactLabelStore::nicknameKey("c")), "Mama");

    // Contacts refused: no number, nothing stored.
    EXPECT_EQ(runTask(card.ensurePhoneNumber()), std::nullopt);
    EXPECT_EQ(picker->picks, 0);
    EXPECT_FALSE(preferences.getString(ContactLabelStore::phoneKey("c")).has_value());
    picker->status = PermissionStatus::Granted;
    picker->picked = " 077 123 4567 ";
    EXPECT_EQ(runTask(card.ensurePhoneNumber()), "077 123 4567");
    EXPECT_EQ(preferences.getString(ContactLabelStore::phoneKey("c")), "077 123 4567");
    // Once known, the number is given at every tap, the picker never asked again.
    for (int tap = 0; tap < 2; ++tap)
        EXPECT_EQ(runTask(card.ensurePhoneNumber()), "077 123 4567") << tap;
    EXPECT_EQ(picker->picks, 1);
}

TEST_F(FamilyScreensTest, TheInviteScreenMakesSharesAndCopiesACode)
{
    adminOfThree();
    openDashboard();
    repository->refusal = "offline";
    harness.click(item("inviteMember"));
    settle();
    ASSERT_EQ(nav().currentRoute(), "FamilyInviteScreen");
    EXPECT_TRUE(shown("generateInvite"));
    shots("family-invite-before");
    harness.click(item("generateInvite"));
    ASSERT_TRUE(waitFor([this] { return snack() == "Something went wrong. Please try again."; }));
    EXPECT_TRUE(shown("generateInvite"));
    EXPECT_EQ(repository->invitedFamilies, QStringList{"f1"});

    repository->refusal.clear();
    SnackBarService::instance().remove();
    harness.click(item("generateInvite"));
    ASSERT_TRUE(waitFor([this] { return shown("inviteCodeCard"); }));
    EXPECT_EQ(text("inviteCode"), "K7P2QX");
    EXPECT_EQ(text("inviteIntro"), "Share this code with the family member you want to add. It expires in 7 days.");
    shots("family-invite-after");

    harness.click(item("shareInvite"));
    ASSERT_EQ(sheet.shared.size(), 1);
    EXPECT_EQ(sheet.shared[0].split('\n'),
              (QStringList{"Join our family on Miqvera 🤲", "", "Tap to accept: " + FamilyInviteModel::inviteLink("K7P2QX"),
                           "",
                           "Don't have the app yet? That link will get you there. Already installed? Open it, go to "
                           "Family Circle, and enter this code:",
                           "", "K7P2QX", "", "This code expires in 7 days."}));
    EXPECT_TRUE(sheet.shared[0].endsWith("This code expires in 7 days."));
    EXPECT_TRUE(FamilyInviteModel::inviteLink("K7P2QX").endsWith("/family-invite/K7P2QX"));

    harness.click(item("copyInvite"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "K7P2QX");
    EXPECT_EQ(snack(), "Code copied");
}

TEST_F(FamilyScreensTest, TheAcceptScreenJoinsAndTheListReloads)
{
    open("FamilyListScreen");
    ASSERT_TRUE(waitFor([this] { return shown("familyEmpty"); }));
    harness.click(item("enterFamilyCode"));
    settle();
    ASSERT_EQ(nav().currentRoute(), "FamilyAcceptScreen");

    repository->refusal = "family_full";
    item("familyCodeField")->setProperty("text", " K7P2QX ");
    harness.click(item("acceptFamilyInvite"));
    ASSERT_TRUE(waitFor([this] { return snack() == "This family already has the maximum of 5 members."; }));
    EXPECT_EQ(repository->accepted, QStringList{"K7P2QX"});
    EXPECT_EQ(nav().currentRoute(), "FamilyAcceptScreen");
    EXPECT_EQ(uploads->throttleClears, 0);
    shots("family-accept");

    const int loads = repository->loads;
    repository->refusal.clear();
    harness.click(item("acceptFamilyInvite"));
    ASSERT_TRUE(waitFor([this] { return snack() == "You've joined the family."; }));
    settle();
    EXPECT_EQ(nav().currentRoute(), "FamilyListScreen");
    EXPECT_EQ(uploads->schedulesAfterClear, QList<int>{1});
    ASSERT_TRUE(waitFor([&] { return repository->loads == loads + 1; }));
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
