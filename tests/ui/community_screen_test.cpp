#include <QQuickItem>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <memory>

#include "backend/backend_errors.h"
#include "data/repositories/social/community_repository.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/sharing/share_signature.h"
#include "data/services/url_launcher.h"
#include "phone_screen_test.h"
#include "recording_url_launcher.h"
#include "ui/features/community/view_models/community_model.h"
#include "yield_to_event_loop.h"

namespace {

FeatureRequest request(const QString &id, int votes, const QString &status = QStringLiteral("pending"),
                       const QString &author = QStringLiteral("someone"), bool voted = false)
{
    FeatureRequest r;
    r.id = id;
    r.userId = author;
    r.title = QStringLiteral("Request ") + id;
    r.description = id == QLatin1String("r1") ? QStringLiteral("Prayer times on the lock screen, so a glance is enough "
                                                               "to know how long is left before the next one.")
                                              : QString();
    r.voteCount = votes;
    r.status = status;
    r.hasVoted = voted;
    return r;
}

// The community backend as the screen sees it: everything held here, each
// call recorded, any of them held open or failed on demand.
class FakeCommunityRepository : public CommunityRepository {
public:
    std::optional<QString> signedInUserId() const override { return userId; }
    QCoro::Task<QList<FeatureRequest>> getFeatureRequests() override
    {
        ++loads;
        while (holdLoads)
            co_await YieldToEventLoop{};
        if (loadFails)
            throw BackendNetworkError(QStringLiteral("offline"));
        const QList<FeatureRequest> copy = list;
        co_return copy;
    }
    QCoro::Task<VoteResult> toggleVote(QString requestId) override
    {
        votes << requestId;
        while (holdVotes.contains(requestId))
            co_await YieldToEventLoop{};
        if (voteFails)
            throw BackendNetworkError(QStringLiteral("offline"));
        const VoteResult copy = voteAnswer;
        co_return copy;
    }
    QCoro::Task<> submitFeatureRequest(QString title, QString description) override
    {
        submitted << QStringList{title, description};
        co_await YieldToEventLoop{};
        if (submitFails)
            throw BackendNetworkError(QStringLiteral("offline"));
        list.prepend(request(QStringLiteral("new"), 9));
        list.first().title = title;
    }
    QCoro::Task<> deleteFeatureRequest(QString requestId) override
    {
        removed << requestId;
        co_return;
    }
    QCoro::Task<std::optional<QString>> checkFeedbackLimit() override
    {
        while (holdLimit)
            co_await YieldToEventLoop{};
        const std::optional<QString> copy = limitMessage;
        co_return copy;
    }
    QCoro::Task<> submitFeedback(QString message, int rating) override
    {
        feedback << QStringLiteral("%1:%2").arg(rating).arg(message);
        do
            co_await YieldToEventLoop{};
        while (holdFeedback);
        if (feedbackFails)
            throw BackendNetworkError(QStringLiteral("offline"));
    }

    std::optional<QString> userId;
    QList<FeatureRequest> list;
    bool holdLoads = false;
    bool loadFails = false;
    int loads = 0;
    QStringList votes;
    QSet<QString> holdVotes;
    bool voteFails = false;
    VoteResult voteAnswer{5, true};
    QList<QStringList> submitted;
    bool submitFails = false;
    QStringList removed;
    bool holdLimit = false;
    std::optional<QString> limitMessage;
    QStringList feedback;
    bool feedbackFails = false;
    bool holdFeedback = false;
};

class CommunityScreenTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        sl.registerLazySingleton<CommunityRepository>([this]() { return repository; });
        sl.registerLazySingleton<UrlLauncher>([this]() { return launcher; });
        ShareSignature::setStoreListingUrl(QStringLiteral("https://store.example/miqvera"));
    }
    void TearDown() override
    {
        PhoneScreenTest::TearDown();
        SnackBarService::instance().remove();
        ShareSignature::setStoreListingUrl(QString());
    }
    void openBoard(int initialTab)
    {
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            nav().resetTo(QStringLiteral("CommunityScreen"), {{QStringLiteral("initialTab"), initialTab}},
                          PageTransitions::Instant)));
        settle();
        pagesSettled();
        laidOut();
    }
    // Every layout of the window placed, so that a tap lands where the item is
    // drawn (a loaded machine may run a tap before the layouts' polish).
    void laidOut() const { EXPECT_TRUE(QQuickTest::qWaitForPolish(harness.window())); }
    // The tab pages stand still at the selected one.
    void pagesSettled() const
    {
        QQuickItem *pages = item(QStringLiteral("communityPages"));
        auto *view = pages->property("contentItem").value<QQuickItem *>();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return !view->property("moving").toBool()
                   && qAbs(view->property("contentX").toReal() - pages->property("currentIndex").toInt() * view->width()) < 1;
        }));
    }
    CommunityModel *model() const { return nav().currentPage()->property("model").value<CommunityModel *>(); }
    QString snack() const
    {
        return SnackBarService::instance().isVisible() ? SnackBarService::instance().message() : QString();
    }
    bool waitFor(const std::function<bool()> &condition) const { return QTest::qWaitFor(condition, 2000); }
    QQuickItem *inCard(int index, const QString &name) const
    {
        return QuickViewHarness::itemBelow(item(QStringLiteral("requestCard_%1").arg(index)), name);
    }
    QString cardText(int index, const QString &name) const { return inCard(index, name)->property("text").toString(); }
    bool cardShows(int index, const QString &name) const
    {
        for (QQuickItem *at = inCard(index, name); at; at = at->parentItem())
            if (!at->isVisible())
                return false;
        return true;
    }
    bool pillFilled(int index) const
    {
        return item(QStringLiteral("requestCard_%1").arg(index))->property("hasVoted").toBool();
    }
    // A horizontal swipe across the lower part of the pages.
    void swipe(int dx)
    {
        QPoint at(dx < 0 ? 330 : 60, 800);
        QTest::mousePress(harness.window(), Qt::LeftButton, {}, at);
        for (int i = 0; i < 10; ++i) {
            at.rx() += dx / 10;
            QTest::mouseMove(harness.window(), at, 16);
        }
        QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, at, 16);
        pagesSettled();
    }
    // The sheet and the dialog open over the window, outside the page.
    QQuickItem *inWindow(const QString &name) const
    {
        return harness.window()->contentItem()->findChild<QQuickItem *>(name);
    }
    void typeInto(QQuickItem *field, const QString &value)
    {
        field->setProperty("text", value);
        QTest::qWait(10);
    }
    void openRequestsWith(QList<FeatureRequest> list)
    {
        repository->list = std::move(list);
        openBoard(1);
        ASSERT_TRUE(waitFor([this] { return shown("requestsList") && item("requestCard_0"); }));
        QTest::qWait(50);
    }

    std::shared_ptr<FakeCommunityRepository> repository = std::make_shared<FakeCommunityRepository>();
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
};

} // namespace

TEST_F(CommunityScreenTest, TheFirstTabAndTheRequestButtonFollowTheTabs)
{
    struct Case {
        int initialTab;
        int shownTab;
    };
    for (const Case &c : {Case{0, 0}, Case{1, 1}, Case{5, 1}, Case{-1, 0}}) {
        SCOPED_TRACE(c.initialTab);
        openBoard(c.initialTab);
        EXPECT_EQ(model()->currentTab(), c.shownTab);
        EXPECT_EQ(item("communityPages")->property("currentIndex").toInt(), c.shownTab);
        EXPECT_EQ(shown("requestButton"), c.shownTab == 1);
    }

    openBoard(0);
    swipe(-240);
    EXPECT_EQ(model()->currentTab(), 1);
    EXPECT_TRUE(shown("requestButton"));
    swipe(240);
    EXPECT_EQ(model()->currentTab(), 0);
    EXPECT_FALSE(shown("requestButton"));
}

TEST_F(CommunityScreenTest, TheRequestsTabShowsEachState)
{
    repository->holdLoads = true;
    openBoard(1);
    EXPECT_TRUE(shown("requestsLoading"));
    shots("community-requests-loading");

    repository->loadFails = true;
    repository->holdLoads = false;
    ASSERT_TRUE(waitFor([this] { return shown("requestsFailed"); }));
    EXPECT_FALSE(shown("requestsList"));
    shots("community-requests-failed");

    repository->loadFails = false;
    harness.click(item("requestsRetry"));
    ASSERT_TRUE(waitFor([this] { return shown("requestsEmpty"); }));
    shots("community-requests-empty");

    repository->userId = QStringLiteral("me");
    openRequestsWith({request("r1", 12, "in_progress", "me", true), request("r2", 7, "done"),
                      request("r3", 4, "completed"), request("r4", 2, "pending", "me"), request("r5", 0, "later")});
    shots("community-requests-list");

    struct Badge {
        int card;
        bool shownBadge;
        QString label;
    };
    for (const Badge &b : {Badge{0, true, "In Progress"}, Badge{1, true, "Done"}, Badge{2, true, "Done"},
                           Badge{3, false, ""}, Badge{4, true, "Pending"}}) {
        SCOPED_TRACE(b.card);
        EXPECT_EQ(cardShows(b.card, "statusBadge"), b.shownBadge);
        if (b.shownBadge) {
            EXPECT_EQ(cardText(b.card, "statusBadgeLabel"), b.label);
        }
    }
    // The bin is on the signed-in author's own cards only.
    EXPECT_TRUE(cardShows(0, "removeRequest"));
    EXPECT_FALSE(cardShows(1, "removeRequest"));
    EXPECT_TRUE(cardShows(3, "removeRequest"));

    // Pulling down brings the central spinner back until the load ends.
    repository->holdLoads = true;
    QMetaObject::invokeMethod(item("requestsPull"), "refresh");
    ASSERT_TRUE(waitFor([this] { return shown("requestsLoading"); }));
    EXPECT_FALSE(shown("requestsList"));
    repository->holdLoads = false;
    ASSERT_TRUE(waitFor([this] { return shown("requestsList"); }));
    EXPECT_FALSE(shown("requestsLoading"));
}

TEST_F(CommunityScreenTest, ALongTitleIsCutShortInItsCardAndInTheSheet)
{
    FeatureRequest huge = request("r1", 3);
    huge.title = QString(3000, QLatin1Char('w'));
    openRequestsWith({huge, request("r2", 1)});
    QQuickItem *title = inCard(0, "requestTitle");
    EXPECT_TRUE(title->property("truncated").toBool());
    EXPECT_LT(title->height(), 100);
    EXPECT_LT(item("requestCard_0")->height(), 260);
    shots("community-requests-long-title");

    harness.click(item("requestButton"));
    ASSERT_TRUE(waitFor([this] { return inWindow("addRequestSheet") != nullptr; }));
    QQuickItem *field = QuickViewHarness::itemBelow(inWindow("addRequestSheet"), "requestTitleField");
    EXPECT_EQ(field->property("maximumLength").toInt(), CommunityRepository::kMaxTitleLength);
}

TEST_F(CommunityScreenTest, AGuestNeverSeesTheBin)
{
    const QString guestId = QStringLiteral("0123abcd-0123-4567-89ab-0123456789ab");
    openRequestsWith({request("r1", 1, "pending", guestId), request("r2", 1, "pending", QString())});
    EXPECT_FALSE(cardShows(0, "removeRequest"));
    EXPECT_FALSE(cardShows(1, "removeRequest"));
}

TEST_F(CommunityScreenTest, AVoteShowsAtOnceAndRollsBackOnFailure)
{
    openRequestsWith({request("r1", 4), request("r2", 3)});
    repository->holdVotes = {QStringLiteral("r1")};
    harness.click(inCard(0, "votePill"));
    ASSERT_TRUE(waitFor([this] { return cardText(0, "voteCount") == "5"; }));
    EXPECT_TRUE(pillFilled(0));
    EXPECT_TRUE(cardShows(0, "voteSpinner"));

    // A second tap on the same pill does nothing; another request's works.
    harness.click(inCard(0, "votePill"));
    repository->voteAnswer = VoteResult{4, true};
    harness.click(inCard(1, "votePill"));
    ASSERT_TRUE(waitFor([this] { return repository->votes.size() == 2; }));
    EXPECT_EQ(repository->votes, (QStringList{"r1", "r2"}));
    ASSERT_TRUE(waitFor([this] { return !cardShows(1, "voteSpinner"); }));
    EXPECT_EQ(cardText(1, "voteCount"), "4");

    repository->voteFails = true;
    repository->holdVotes.clear();
    ASSERT_TRUE(waitFor([this] { return snack() == "Could not update vote. Try again."; }));
    EXPECT_EQ(cardText(0, "voteCount"), "4");
    EXPECT_FALSE(pillFilled(0));
    EXPECT_FALSE(cardShows(0, "voteSpinner"));
}

TEST_F(CommunityScreenTest, ARemovalAsksFirstAndDropsTheCard)
{
    repository->userId = QStringLiteral("me");
    openRequestsWith({request("r1", 4, "pending", "me"), request("r2", 3)});
    const int loads = repository->loads;
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        harness.click(inCard(0, "removeRequest"));
        const QString button = confirm ? "confirmButton" : "cancelButton";
        ASSERT_TRUE(waitFor([&] { return inWindow(button) != nullptr; }));
        QTest::qWait(300);
        harness.click(inWindow(button));
        QTest::qWait(300);
    }
    EXPECT_EQ(repository->removed, QStringList{"r1"});
    ASSERT_TRUE(waitFor([this] { return model()->requests()->rowCount() == 1; }));
    EXPECT_EQ(cardText(0, "requestTitle"), "Request r2");
    EXPECT_EQ(repository->loads, loads);
}

TEST_F(CommunityScreenTest, TheSheetClosesOnlyAfterTheReload)
{
    openRequestsWith({request("r1", 4)});
    harness.click(item("requestButton"));
    ASSERT_TRUE(waitFor([this] { return inWindow("addRequestSheet") != nullptr; }));
    QTest::qWait(300);
    shots("community-add-request-sheet");
    QQuickItem *sheet = inWindow("addRequestSheet");
    QQuickItem *title = QuickViewHarness::itemBelow(sheet, "requestTitleField");
    QQuickItem *description = QuickViewHarness::itemBelow(sheet, "requestDescriptionField");

    typeInto(title, "   ");
    harness.click(QuickViewHarness::itemBelow(sheet, "submitRequest"));
    ASSERT_TRUE(waitFor([this] { return snack() == "Please enter a title"; }));
    EXPECT_TRUE(repository->submitted.isEmpty());

    repository->submitFails = true;
    typeInto(title, "  Dark mode ");
    typeInto(description, " For the night ");
    harness.click(QuickViewHarness::itemBelow(sheet, "submitRequest"));
    ASSERT_TRUE(waitFor([this] { return snack() == "Something went wrong. Please try again."; }));
    EXPECT_EQ(title->property("text").toString(), "  Dark mode ");
    EXPECT_EQ(description->property("text").toString(), " For the night ");
    EXPECT_FALSE(model()->isSubmittingRequest());

    repository->submitFails = false;
    repository->holdLoads = true;
    harness.click(QuickViewHarness::itemBelow(sheet, "submitRequest"));
    ASSERT_TRUE(waitFor([this] { return repository->submitted.size() == 2 && model()->isLoading(); }));
    EXPECT_EQ(repository->submitted.last(), (QStringList{"Dark mode", " For the night "}));
    EXPECT_NE(inWindow("addRequestSheet"), nullptr);
    EXPECT_TRUE(nav().isInOpenModal(sheet));
    repository->holdLoads = false;
    ASSERT_TRUE(waitFor([&] { return !nav().isInOpenModal(sheet); }));
    EXPECT_FALSE(model()->isLoading());
    EXPECT_EQ(model()->requests()->requests().first().title, "Dark mode");
}

TEST_F(CommunityScreenTest, FeedbackNeedsAStarAndThanksTheSender)
{
    openBoard(0);
    shots("community-feedback-form");
    harness.click(item("submitFeedback"));
    ASSERT_TRUE(waitFor([this] { return snack() == "Please select a star rating first"; }));
    EXPECT_TRUE(repository->feedback.isEmpty());

    struct Case {
        int stars;
        bool nudge;
    };
    for (const Case &c : {Case{3, false}, Case{4, true}, Case{5, true}}) {
        SCOPED_TRACE(c.stars);
        harness.click(item(QStringLiteral("star_%1").arg(c.stars)));
        EXPECT_EQ(model()->rating(), c.stars);
        harness.click(item("submitFeedback"));
        ASSERT_TRUE(waitFor([this] { return shown("feedbackThanks"); }));
        EXPECT_FALSE(shown("feedbackForm"));
        EXPECT_EQ(shown("storeNudge"), c.nudge);
        EXPECT_TRUE(shown("submitAnother"));
        if (c.stars != 5)
            shots(c.nudge ? "community-feedback-thanks-nudge" : "community-feedback-thanks");
        harness.click(item("submitAnother"));
        ASSERT_TRUE(waitFor([this] { return shown("feedbackForm"); }));
        laidOut();
        EXPECT_EQ(model()->rating(), 0);
        EXPECT_FALSE(shown("ratingLabel"));
        EXPECT_EQ(item("feedbackField")->property("text").toString(), "");
    }
    // An empty message is sent with its rating.
    EXPECT_EQ(repository->feedback, (QStringList{"3:", "4:", "5:"}));

    harness.click(item("star_5"));
    harness.click(item("submitFeedback"));
    ASSERT_TRUE(waitFor([this] { return shown("storeNudge"); }));
    laidOut();
    EXPECT_TRUE(launcher->opened.isEmpty());
    harness.click(item("storeNudge"));
    ASSERT_TRUE(waitFor([this] { return launcher->opened.size() == 1; }));
    EXPECT_EQ(launcher->opened[0], QUrl("https://store.example/miqvera"));

    // Without a store page in the build there is no nudge.
    ShareSignature::setStoreListingUrl(QString());
    openBoard(0);
    harness.click(item("star_5"));
    harness.click(item("submitFeedback"));
    ASSERT_TRUE(waitFor([this] { return shown("feedbackThanks"); }));
    EXPECT_FALSE(shown("storeNudge"));
}

TEST_F(CommunityScreenTest, AFailedSendKeepsTheFormAndTheFieldStopsAt500)
{
    openBoard(0);
    QQuickItem *field = item("feedbackField");
    typeInto(field, QString(500, u'a'));
    EXPECT_EQ(model()->feedbackMessage().size(), 500);
    EXPECT_EQ(text("feedbackCounter"), "500/500");
    typeInto(field, QString(501, u'a'));
    EXPECT_EQ(field->property("text").toString().size(), 500);
    EXPECT_EQ(model()->feedbackMessage().size(), 500);

    typeInto(field, "Lovely app");
    harness.click(item("star_2"));
    EXPECT_EQ(text("ratingLabel"), "Bad");
    repository->feedbackFails = true;
    repository->holdFeedback = true;
    harness.click(item("submitFeedback"));
    ASSERT_TRUE(waitFor([this] { return shown("feedbackSending"); }));
    shots("community-feedback-sending");
    // A second tap while sending sends nothing more.
    harness.click(item("submitFeedback"));
    repository->holdFeedback = false;
    ASSERT_TRUE(waitFor([this] { return snack() == "Something went wrong. Please try again."; }));
    EXPECT_TRUE(shown("feedbackForm"));
    EXPECT_EQ(model()->rating(), 2);
    EXPECT_EQ(field->property("text").toString(), "Lovely app");
    EXPECT_FALSE(model()->isSubmittingFeedback());
    EXPECT_EQ(repository->feedback, QStringList{"2:Lovely app"});
}

TEST_F(CommunityScreenTest, TheLimitMessageReplacesTheForm)
{
    repository->limitMessage = CommunityRepository::weeklyLimitMessage();
    openBoard(0);
    ASSERT_TRUE(waitFor([this] { return shown("feedbackThanks"); }));
    EXPECT_EQ(text("thanksMessage"), CommunityRepository::weeklyLimitMessage());
    EXPECT_FALSE(shown("submitAnother"));
    EXPECT_FALSE(shown("storeNudge"));
    shots("community-feedback-limit");

    // It may arrive after typing began.
    repository->limitMessage = CommunityRepository::guestLimitMessage();
    repository->holdLimit = true;
    openBoard(0);
    typeInto(item("feedbackField"), "Half a thought");
    harness.click(item("star_4"));
    repository->holdLimit = false;
    ASSERT_TRUE(waitFor([this] { return shown("feedbackThanks"); }));
    EXPECT_EQ(text("thanksMessage"), CommunityRepository::guestLimitMessage());
    EXPECT_FALSE(shown("feedbackForm"));
    EXPECT_FALSE(shown("submitAnother"));
    EXPECT_TRUE(shown("storeNudge"));
}

TEST_F(CommunityScreenTest, AScreenGoneWhileWaitingChangesNothing)
{
    repository->holdLoads = true;
    repository->holdLimit = true;
    openBoard(1);
    const QPointer<CommunityModel> board(model());
    pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
        nav().resetTo(QStringLiteral("SomeOtherScreen"), {}, PageTransitions::Instant)));
    settle();
    ASSERT_TRUE(waitFor([&] { return board.isNull(); }));
    repository->holdLoads = false;
    repository->holdLimit = false;
    QTest::qWait(50);
    EXPECT_EQ(nav().currentRoute(), "SomeOtherScreen");
}
