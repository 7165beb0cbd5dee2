#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "database_backend.h"
#include "data/repositories/social/buddy_repository.h"
#include "data/repositories/social/family_repository.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/sharing/share_sheet.h"
#include "phone_screen_test.h"
#include "social_people.h"
#include "social_screen_fakes.h"
#include "ui/features/social/services/contact_picker.h"
#include "ui/features/social/view_models/family_member_card_model.h"
#include "ui/features/social/view_models/family_view_model.h"
#include "yield_to_event_loop.h"

// The people of the families besides the viewer (social_people.h), as the
// backend knows them.
inline const QString kBilal = QStringLiteral("0000000b-0000-4000-8000-0000000000b2");
inline const QString kMaryam = QStringLiteral("0000000c-0000-4000-8000-0000000000c3");
inline const QString kDawud = QStringLiteral("0000000d-0000-4000-8000-0000000000d4");
inline const QString kEsa = QStringLiteral("0000000e-0000-4000-8000-0000000000e5");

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

// Family Circle's screens in the phone's navigator, over the backend's
// database with the viewer signed in, the contacts and the share sheet faked.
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
