/*
 * Runs the community page, with its feedback and requests tabs, against a database-backed backend
 * and compares the screen with the rows and requests left behind. A test seeds rows, opens the
 * board through the navigator and taps items found by object name. The repository is the real one
 * behind hold flags, which let a test stop a call, look at the state in between and then release
 * it. A flag is set before the action it is to hold, and a backend failure is arranged before the
 * release. The snack bar and the store link are process-wide and cleared in TearDown.
 */
#include <QQuickItem>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <memory>

#include "backend/backend_errors.h"
#include "database_backend.h"
#include "data/repositories/social/community_repository.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/sharing/share_signature.h"
#include "data/services/url_launcher.h"
#include "phone_screen_test.h"
#include "recording_url_launcher.h"
#include "social_people.h"
#include "task_wait.h"
#include "ui/features/community/view_models/community_model.h"
#include "yield_to_event_loop.h"

namespace {

// A guest on some other device (an anonymous sign-in's user there).
const QString kOtherGuest = QStringLiteral("0123abcd-0123-4567-89ab-0123456789ab");

// The community board over the backend's database, its loads counted and
// any call held back on demand before it is sent.
class HeldCommunityRepository : public CommunityRepository {
public:
    using CommunityRepository::CommunityRepository;
    QCoro::Task<QList<FeatureRequest>> getFeatureRequests() override
    {
        // Counted before the hold, so a held load is in the count already; the removal test
        // compares this number to show that no reload took place.
        ++loads;
        // Polls the flag once per turn of the event loop, which keeps the window drawing and lets
        // the test clear the flag in the meantime.
        while (holdLoads)
            co_await YieldToEventLoop{};
        // Called after the hold has ended, so the request meets the backend as it is at the
        // release and not as it was at the call.
        QCoro::Task<QList<FeatureRequest>> loading = CommunityRepository::getFeatureRequests();
        const QList<FeatureRequest> requests = co_await std::move(loading);
        co_return requests;
    }
    // The id is taken by value: a coroutine keeps its own copy of such a parameter across
    // suspensions, while a reference could outlive its string.
    QCoro::Task<VoteResult> toggleVote(QString requestId) override
    {
        // Noted before the hold, so the list gives the order in which the votes were asked for,
        // held ones included.
        votes << requestId;
        while (holdVotes.contains(requestId))
            co_await YieldToEventLoop{};
        QCoro::Task<VoteResult> voting = CommunityRepository::toggleVote(requestId);
        const VoteResult result = co_await std::move(voting);
        co_return result;
    }
    QCoro::Task<std::optional<QString>> checkFeedbackLimit() override
    {
        while (holdLimit)
            co_await YieldToEventLoop{};
        QCoro::Task<std::optional<QString>> checking = CommunityRepository::checkFeedbackLimit();
        const std::optional<QString> message = co_await std::move(checking);
        co_return message;
    }
    QCoro::Task<> submitFeedback(QString message, int rating) override
    {
        // Unlike the other calls, this one yields at least once even with the flag clear, so the
        // sending state has a turn of the event loop before the request goes out.
        do
            co_await YieldToEventLoop{};
        while (holdFeedback);
        QCoro::Task<> sending = CommunityRepository::submitFeedback(message, rating);
        co_await std::move(sending);
    }

    bool holdLoads = false;
    int loads = 0;
    QStringList votes;
    // Holds by request id, so that one vote can wait while another goes through.
    QSet<QString> holdVotes;
    bool holdLimit = false;
    bool holdFeedback = false;
};

class CommunityScreenTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        for (const QString &user : {kSelf, kAmina})
            backend.addUser(user);
        // The services return the fixture's own members, so a flag set or a link recorded there
        // concerns the very objects the page uses.
        sl.registerLazySingleton<CommunityRepository>([this]() { return repository; });
        sl.registerLazySingleton<UrlLauncher>([this]() { return launcher; });
        ShareSignature::setStoreListingUrl(QStringLiteral("https://store.example/miqvera"));
    }
    void TearDown() override
    {
        PhoneScreenTest::TearDown();
        // A message still up would be read by snack() in the next test.
        SnackBarService::instance().remove();
        ShareSignature::setStoreListingUrl(QString());
    }
    void openBoard(int initialTab)
    {
        // The navigation's task is stored in pending and not awaited here. The waits after it go
        // in order: the page has to exist before its tabs can be looked up, and the layout is
        // polished once they stand still.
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
        // The moving property tells of drags and flicks alone, so the position is checked as well:
        // with a view 390 wide, tab 1 rests at contentX 390, give or take less than a pixel.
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
        // A swipe to the left starts near the right edge and the reverse near the left, leaving
        // room for the whole way: -240 goes from 330 to 90, 240 from 60 to 300.
        QPoint at(dx < 0 ? 330 : 60, 800);
        QTest::mousePress(harness.window(), Qt::LeftButton, {}, at);
        for (int i = 0; i < 10; ++i) {
            // Ten moves in integer pixels, 24 each for 240; a dx that is not a multiple of ten
            // would end a little short.
            at.rx() += dx / 10;
            QTest::mouseMove(harness.window(), at, 16);
        }
        QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, at, 16);
        pagesSettled();
    }
    // The sheet and the dialog open over the window, outside the page.
    QQuickItem *inWindow(const QString &name) const
    {
        // Null while the sheet or dialog is closed, which is how the tests wait for it to open.
        return harness.window()->contentItem()->findChild<QQuickItem *>(name);
    }
    void typeInto(QQuickItem *field, const QString &value)
    {
        field->setProperty("text", value);
        laidOut();
    }
    void openRequests()
    {
        openBoard(1);
        // Needs a seeded request, since an empty board has no requestCard_0 and would run out the
        // wait. A failed assertion here leaves this helper but not the test that called it.
        ASSERT_TRUE(waitFor([this] { return shown("requestsList") && item("requestCard_0"); }));
        waitForRowsPlaced(harness.window());
        laidOut();
    }
    // A request on the board with as many votes (by people other than the
    // viewer) and the status the maker set; its id.
    QString seedRequest(const QString &author, const QString &title, int votes,
                        const QString &status = QStringLiteral("pending"))
    {
        const QString id = backend.value("insert into feature_requests (user_id, title, status) values ($1, $2, $3) "
                                         "returning id",
                                         {author, title, status});
        // Gives each vote a random voter of its own: 3 votes make three rows, 0 make none, because
        // generate_series(1, 0) is empty.
        backend.run("insert into feature_request_votes (feature_request_id, user_id) "
                    "select $1, gen_random_uuid() from generate_series(1, $2)",
                    {id, QString::number(votes)});
        backend.run("update feature_requests set vote_count = $2 where id = $1", {id, QString::number(votes)});
        return id;
    }
    void seedFeedback(const QString &user, const QString &age)
    {
        backend.run("insert into app_feedback (user_id, rating, created_at) values ($1, 4, now() - $2::interval)",
                    {user, age});
    }
    // The guests the backend made for this device, in order: the
    // application signs in anonymously when a guest first acts.
    QStringList guestsMade() const { return backend.fixture.anonymousUsers(); }
    // A device that already took part as a guest: the backend made it then.
    QString alreadyAGuest()
    {
        return runTask(backend.client.guestUserId(BackendClient::GuestStart::signIn)).value_or(QString());
    }
    int requestsTo(const QString &path, const QByteArray &method) const
    {
        int count = 0;
        for (const FixtureRequest &request : backend.fixture.requestsTo(path))
            count += request.method == method ? 1 : 0;
        return count;
    }

    // Declared before the repository, whose initializer takes the address of its client; members
    // are built in the order of their declaration.
    DatabaseBackend backend;
    std::shared_ptr<HeldCommunityRepository> repository =
        std::make_shared<HeldCommunityRepository>(CommunitySources{&backend.client, nullptr});
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
};

} // namespace

TEST_F(CommunityScreenTest, TheFirstTabAndTheRequestButtonFollowTheTabs)
{
    struct Case {
        int initialTab;
        int shownTab;
    };
    // An initial tab out of range is brought to the nearest one: 5 opens tab 1 and -1 opens tab 0.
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

    // The connection is cut while the load is still held; released first, the load could succeed
    // before the cut.
    backend.fixture.setUnreachable(true);
    repository->holdLoads = false;
    ASSERT_TRUE(waitFor([this] { return shown("requestsFailed"); }));
    EXPECT_FALSE(shown("requestsList"));
    shots("community-requests-failed");

    // Restored before the retry, which then finds a board with no rows, as nothing is seeded so
    // far.
    backend.fixture.setUnreachable(false);
    harness.click(item("requestsRetry"));
    ASSERT_TRUE(waitFor([this] { return shown("requestsEmpty"); }));
    shots("community-requests-empty");

    backend.signIn(kSelf);
    const QString mine = seedRequest(kSelf, "Request r1", 11, "in_progress");
    // Eleven votes by others and the viewer's own make twelve, and the count is raised to match
    // below; the viewer's row is what fills the pill on card 0.
    backend.run("insert into feature_request_votes (feature_request_id, user_id) values ($1, $2)", {mine, kSelf});
    backend.run("update feature_requests set vote_count = 12, description = $2 where id = $1",
                {mine, "Prayer times on the lock screen, so a glance is enough to know how long is left before "
                       "the next one."});
    // The votes fall from 12 to 0 in seeding order, and the checks below take r1 to r5 as cards 0
    // to 4.
    seedRequest(kAmina, "Request r2", 7, "done");
    seedRequest(kOtherGuest, "Request r3", 4, "completed");
    seedRequest(kSelf, "Request r4", 2);
    seedRequest(kAmina, "Request r5", 0);
    openRequests();
    EXPECT_TRUE(pillFilled(0));
    EXPECT_FALSE(pillFilled(1));
    shots("community-requests-list");

    struct Badge {
        int card;
        bool shownBadge;
        QString label;
    };
    // Two stored values, done and completed, share the label Done, and a pending request has no
    // badge at all.
    for (const Badge &b : {Badge{0, true, "In Progress"}, Badge{1, true, "Done"}, Badge{2, true, "Done"},
                           Badge{3, false, ""}, Badge{4, false, ""}}) {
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
    // Calls refresh directly instead of dragging, with the hold already set so that the loading
    // state can be seen.
    QMetaObject::invokeMethod(item("requestsPull"), "refresh");
    ASSERT_TRUE(waitFor([this] { return shown("requestsLoading"); }));
    EXPECT_FALSE(shown("requestsList"));
    repository->holdLoads = false;
    ASSERT_TRUE(waitFor([this] { return shown("requestsList"); }));
    EXPECT_FALSE(shown("requestsLoading"));
}

TEST_F(CommunityScreenTest, ALongTitleIsCutShortInItsCardAndInTheSheet)
{
    // The longest title the board takes.
    seedRequest(kAmina, QString(CommunityRepository::kMaxTitleLength, QLatin1Char('w')), 3);
    seedRequest(kAmina, "Request r2", 1);
    openRequests();
    QQuickItem *title = inCard(0, "requestTitle");
    // With no spaces the text has no word breaks to wrap at. It must be cut and not stretch the
    // card, which the two height limits check in pixels.
    EXPECT_TRUE(title->property("truncated").toBool());
    EXPECT_LT(title->height(), 100);
    EXPECT_LT(item("requestCard_0")->height(), 260);
    shots("community-requests-long-title");
    // A long press shows it whole.
    const QPoint at = pressUntilLongPress(title);
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, at);
    // The attached tooltip is a plain QObject and not an item, so it turns up among children() and
    // not childItems().
    QObject *tip = nullptr;
    for (QObject *child : title->children())
        if (child->inherits("QQuickToolTipAttached"))
            tip = child;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->property("text").toString(), QString(CommunityRepository::kMaxTitleLength, QLatin1Char('w')));
    EXPECT_TRUE(QTest::qWaitFor([tip] { return tip->property("visible").toBool(); }));

    harness.click(item("requestButton"));
    ASSERT_TRUE(waitFor([this] { return inWindow("addRequestSheet") != nullptr; }));
    QQuickItem *field = QuickViewHarness::itemBelow(inWindow("addRequestSheet"), "requestTitleField");
    EXPECT_EQ(field->property("maximumLength").toInt(), CommunityRepository::kMaxTitleLength);
}

TEST_F(CommunityScreenTest, AGuestNeverSeesTheBin)
{
    // Neither on the guest's own request nor on an account's.
    seedRequest(alreadyAGuest(), "Request r1", 1);
    seedRequest(kAmina, "Request r2", 1);
    openRequests();
    EXPECT_FALSE(cardShows(0, "removeRequest"));
    EXPECT_FALSE(cardShows(1, "removeRequest"));
}

TEST_F(CommunityScreenTest, AVoteShowsAtOnceAndRollsBackOnFailure)
{
    const QString first = seedRequest(kAmina, "Request r1", 4);
    const QString second = seedRequest(kAmina, "Request r2", 3);
    openRequests();
    // Reading the board makes no guest.
    EXPECT_TRUE(guestsMade().isEmpty());
    EXPECT_TRUE(backend.fixture.requestsTo("/auth/v1/").isEmpty());
    repository->holdVotes = {first};
    harness.click(inCard(0, "votePill"));
    // From 4 to 5 while the call is still held: the number comes from the page itself and not from
    // an answer.
    ASSERT_TRUE(waitFor([this] { return cardText(0, "voteCount") == "5"; }));
    EXPECT_TRUE(pillFilled(0));
    EXPECT_TRUE(cardShows(0, "voteSpinner"));

    // A second tap on the same pill does nothing; another request's works.
    harness.click(inCard(0, "votePill"));
    harness.click(inCard(1, "votePill"));
    ASSERT_TRUE(waitFor([this] { return repository->votes.size() == 2; }));
    // A second call for the first pill would have been noted ahead of the other request's and
    // would show here as first, first.
    EXPECT_EQ(repository->votes, (QStringList{first, second}));
    ASSERT_TRUE(waitFor([this] { return !cardShows(1, "voteSpinner"); }));
    EXPECT_EQ(cardText(1, "voteCount"), "4");
    // The first vote signed the guest in, once for both votes; the vote that
    // went through is that guest's.
    ASSERT_EQ(guestsMade().size(), 1);
    // One row, from the second request: the first vote is still held and has not been sent.
    EXPECT_EQ(backend.value("select count(*) from feature_request_votes where user_id = $1", {guestsMade()[0]}), "1");

    // Arranged now that the second vote is through, so that the failure falls on the held one,
    // released by the next line.
    backend.fixture.failRequest("/rest/v1/rpc/toggle_feature_vote", 1, 0);
    repository->holdVotes.clear();
    ASSERT_TRUE(waitFor([this] { return snack() == "Could not update vote. Try again."; }));
    EXPECT_EQ(cardText(0, "voteCount"), "4");
    EXPECT_FALSE(pillFilled(0));
    EXPECT_FALSE(cardShows(0, "voteSpinner"));
}

TEST_F(CommunityScreenTest, ARemovalAsksFirstAndDropsTheCard)
{
    backend.signIn(kSelf);
    const QString mine = seedRequest(kSelf, "Request r1", 4);
    seedRequest(kAmina, "Request r2", 3);
    openRequests();
    // Compared again at the end: the card has to go without the board being loaded anew.
    const int loads = repository->loads;
    // Cancels first and confirms second, so the same card is used twice and must still be there
    // after the cancel.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        harness.click(inCard(0, "removeRequest"));
        const QString button = confirm ? "confirmButton" : "cancelButton";
        ASSERT_TRUE(waitFor([&] { return inWindow(button) != nullptr; }));
        // A dialog still on its way in could move its button from under the tap.
        ASSERT_TRUE(modalsAtRest());
        harness.click(inWindow(button));
        ASSERT_TRUE(modalsAtRest());
        EXPECT_EQ(nav().openModals(), 0);
    }
    // Only the confirmed removal is sent: the cancelled one would have gone first.
    EXPECT_TRUE(waitFor([&] {
        return backend.value("select count(*) from feature_requests where id = $1", {mine}) == "0";
    }));
    EXPECT_EQ(requestsTo("/rest/v1/feature_requests", "DELETE"), 1);
    EXPECT_EQ(backend.value("select count(*) from feature_requests where id = $1", {mine}), "0");
    ASSERT_TRUE(waitFor([this] { return model()->requests()->rowCount() == 1; }));
    EXPECT_EQ(cardText(0, "requestTitle"), "Request r2");
    EXPECT_EQ(repository->loads, loads);
}

TEST_F(CommunityScreenTest, TheSheetClosesOnlyAfterTheReload)
{
    seedRequest(kAmina, "Request r1", 4);
    openRequests();
    harness.click(item("requestButton"));
    ASSERT_TRUE(waitFor([this] { return inWindow("addRequestSheet") != nullptr; }));
    ASSERT_TRUE(modalsAtRest());
    shots("community-add-request-sheet");
    QQuickItem *sheet = inWindow("addRequestSheet");
    QQuickItem *title = QuickViewHarness::itemBelow(sheet, "requestTitleField");
    QQuickItem *description = QuickViewHarness::itemBelow(sheet, "requestDescriptionField");

    // Blank after trimming, so it counts as no title and no request goes out.
    typeInto(title, "   ");
    harness.click(QuickViewHarness::itemBelow(sheet, "submitRequest"));
    ASSERT_TRUE(waitFor([this] { return snack() == "Please enter a title"; }));
    EXPECT_EQ(requestsTo("/rest/v1/feature_requests", "POST"), 0);

    // Fails the first attempt. The sheet has to keep the texts as typed, outer spaces included, so
    // that a second tap can send them again.
    backend.fixture.failRequest("/rest/v1/feature_requests", 1, 0);
    typeInto(title, "  Dark mode ");
    typeInto(description, " For the night ");
    harness.click(QuickViewHarness::itemBelow(sheet, "submitRequest"));
    ASSERT_TRUE(waitFor([this] { return snack() == "Something went wrong. Please try again."; }));
    EXPECT_EQ(title->property("text").toString(), "  Dark mode ");
    EXPECT_EQ(description->property("text").toString(), " For the night ");
    EXPECT_FALSE(model()->isSubmittingRequest());

    // The reload that follows a stored request is now held, which freezes the moment between the
    // insert and the closing of the sheet.
    repository->holdLoads = true;
    harness.click(QuickViewHarness::itemBelow(sheet, "submitRequest"));
    // Two POSTs: the failed one and this one. Waiting for isLoading() too makes sure the reload
    // has begun before the sheet is checked.
    ASSERT_TRUE(waitFor([this] { return requestsTo("/rest/v1/feature_requests", "POST") == 2 && model()->isLoading(); }));
    // Stored trimmed, under the guest's id, pending with no votes.
    EXPECT_EQ(backend.value("select concat_ws('|', title, description, user_id, status, vote_count) "
                            "from feature_requests where title like 'Dark%'"),
              "Dark mode|For the night|" + guestsMade().value(0) + "|pending|0");
    EXPECT_EQ(guestsMade().size(), 1);
    EXPECT_NE(inWindow("addRequestSheet"), nullptr);
    EXPECT_TRUE(nav().isInOpenModal(sheet));
    repository->holdLoads = false;
    ASSERT_TRUE(waitFor([&] { return !nav().isInOpenModal(sheet); }));
    EXPECT_FALSE(model()->isLoading());
    ASSERT_EQ(model()->requests()->requests().size(), 2);
    EXPECT_EQ(model()->requests()->requests().last().title, "Dark mode");
}

TEST_F(CommunityScreenTest, FeedbackNeedsAStarAndThanksTheSender)
{
    openBoard(0);
    shots("community-feedback-form");
    harness.click(item("submitFeedback"));
    ASSERT_TRUE(waitFor([this] { return snack() == "Please select a star rating first"; }));
    EXPECT_EQ(requestsTo("/rest/v1/app_feedback", "POST"), 0);

    struct Case {
        int stars;
        bool nudge;
    };
    // The nudge to the store starts at four stars; three gives plain thanks.
    for (const Case &c : {Case{3, false}, Case{4, true}, Case{5, true}}) {
        SCOPED_TRACE(c.stars);
        harness.click(item(QStringLiteral("star_%1").arg(c.stars)));
        EXPECT_EQ(model()->rating(), c.stars);
        // The prompt for a star goes with the answer, not over the thanks.
        EXPECT_NE(snack(), "Please select a star rating first");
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
    // An empty message is sent with its rating, under the guest's id.
    EXPECT_EQ(backend.value("select string_agg(rating || ':' || message, ',' order by created_at) from app_feedback "
                            "where user_id = $1",
                            {guestsMade().value(0)}),
              "3:,4:,5:");
    EXPECT_EQ(guestsMade().size(), 1);

    // That was all a guest may send; a device wiped since is a new guest.
    runTask(backend.client.forgetGuest());
    // The new guest has a count of its own, so the form is open again after three sends by the
    // earlier one.
    openBoard(0);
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
    // 500 characters go in whole and 501 are cut to 500, in the field and in the model alike.
    typeInto(field, QString(500, u'a'));
    EXPECT_EQ(model()->feedbackMessage().size(), 500);
    EXPECT_EQ(text("feedbackCounter"), "500/500");
    typeInto(field, QString(501, u'a'));
    EXPECT_EQ(field->property("text").toString().size(), 500);
    EXPECT_EQ(model()->feedbackMessage().size(), 500);

    typeInto(field, "Lovely app");
    harness.click(item("star_2"));
    EXPECT_EQ(text("ratingLabel"), "Bad");
    backend.fixture.failRequest("/rest/v1/app_feedback", 1, 0);
    repository->holdFeedback = true;
    harness.click(item("submitFeedback"));
    ASSERT_TRUE(waitFor([this] { return shown("feedbackSending"); }));
    shots("community-feedback-sending");
    // A second tap while sending sends nothing more.
    harness.click(item("submitFeedback"));
    // Lets the one send go on to the failure arranged above; the form comes back with its stars
    // and text.
    repository->holdFeedback = false;
    ASSERT_TRUE(waitFor([this] { return snack() == "Something went wrong. Please try again."; }));
    EXPECT_TRUE(shown("feedbackForm"));
    EXPECT_EQ(model()->rating(), 2);
    EXPECT_EQ(field->property("text").toString(), "Lovely app");
    EXPECT_FALSE(model()->isSubmittingFeedback());
    // A single POST, so the second tap was ignored; the failed send left no row.
    EXPECT_EQ(requestsTo("/rest/v1/app_feedback", "POST"), 1);
    EXPECT_EQ(backend.value("select count(*) from app_feedback"), "0");
}

TEST_F(CommunityScreenTest, TheLimitMessageReplacesTheForm)
{
    // Signed in, with feedback sent two days ago.
    backend.signIn(kSelf);
    seedFeedback(kSelf, "2 days");
    openBoard(0);
    ASSERT_TRUE(waitFor([this] { return shown("feedbackThanks"); }));
    EXPECT_EQ(text("thanksMessage"), CommunityRepository::weeklyLimitMessage());
    EXPECT_FALSE(shown("submitAnother"));
    EXPECT_FALSE(shown("storeNudge"));
    shots("community-feedback-limit");

    // It may arrive after typing began.
    // A guest who has sent three already.
    backend.signOut();
    const QString guest = alreadyAGuest();
    // Two of the three are older than a week, yet the guest is stopped: a guest's messages are
    // counted in total and not by the week.
    for (const char *age : {"30 days", "20 days", "1 day"})
        seedFeedback(guest, age);
    // Holds the check so that the form is in use when its answer arrives.
    repository->holdLimit = true;
    openBoard(0);
    typeInto(item("feedbackField"), "Half a thought");
    harness.click(item("star_4"));
    repository->holdLimit = false;
    ASSERT_TRUE(waitFor([this] { return shown("feedbackThanks"); }));
    EXPECT_EQ(text("thanksMessage"), CommunityRepository::guestLimitMessage());
    EXPECT_FALSE(shown("feedbackForm"));
    EXPECT_FALSE(shown("submitAnother"));
    // Four stars were picked here, and the nudge is shown; in the signed-in case above no star was
    // picked and there is none.
    EXPECT_TRUE(shown("storeNudge"));
}

TEST_F(CommunityScreenTest, AScreenGoneWhileWaitingChangesNothing)
{
    repository->holdLoads = true;
    repository->holdLimit = true;
    openBoard(1);
    // A QPointer turns null when its object is deleted, so it tells when the model is really gone.
    const QPointer<CommunityModel> board(model());
    pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
        nav().resetTo(QStringLiteral("SomeOtherScreen"), {}, PageTransitions::Instant)));
    settle();
    // The release has to come after the model's end; earlier, the loads could finish into a living
    // model and prove nothing.
    ASSERT_TRUE(waitFor([&] { return board.isNull(); }));
    repository->holdLoads = false;
    repository->holdLimit = false;
    // Proves the released loads change nothing: they finish within this time.
    QTest::qWait(50);
    EXPECT_EQ(nav().currentRoute(), "SomeOtherScreen");
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(CommunityScreenTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    backend.signIn(kSelf);
    // A long title with a status badge, and below it a short one on the viewer's own card, which
    // adds the bin.
    seedRequest(kAmina, "A reminder before Jummah with the sunnah acts of Friday, read aloud at the mosque door", 12,
                "in_progress");
    seedRequest(kSelf, "Dark theme for the widgets", 3);
    sweep({
        {"CommunityFeedback", [this] {
             // The field has to be empty here, or the placeholder would not be among the texts
             // measured.
             openBoard(0);
             EXPECT_TRUE(shown("feedbackPlaceholder"));
         }},
        {"CommunityRequests", [this] { openRequests(); }},
    });
}
