/*
 * Exercises the support repository against a loopback HTTP server, from picking a milestone to
 * reading the site's availability answer and remembering a dismissal. The fixture builds
 * repositories whose day count comes from a callback over a field of the test, so a test moves
 * time by setting that field. A canned answer is set on the server, a coroutine is run to its end
 * with runTask, and then the result, the number of requests or the stored preference is compared.
 */
#include "ui/features/desktop/services/desktop_support_repository.h"
#include "maker_site_test_support.h"
#include "task_wait.h"

namespace {

using Framing = MakerSiteFixture::Framing;
const QString kStatus = DesktopSupportRepository::kStatusPath;

class SupportRepositoryTest : public MakerSiteTest {
protected:
    DesktopSupportRepository repository()
    {
        // The callback reads `days` when it is called, so a repository built earlier sees a later
        // change of the field.
        return DesktopSupportRepository(loopbackClient(), {site(), [this]() { return days; }, std::chrono::milliseconds(5000)});
    }
    int days = 0;
};

TEST(SupportDueMilestone, TheLargestReachedAboveTheDismissedOne)
{
    // With 45 days and 7 dismissed the answer is 30, the largest one reached. With 6 days and 3
    // dismissed, the one reached is not above the dismissed one, so nothing is due.
    const struct {
        int days;
        int dismissed;
        std::optional<int> due;
    } cases[] = {
        {2, 0, std::nullopt}, {3, 0, 3},    {6, 3, std::nullopt}, {7, 3, 7},
        {45, 7, 30},          {1200, 0, 1000}, {1200, 1000, std::nullopt}, {-5, 0, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.days) + "/" + std::to_string(c.dismissed));
        EXPECT_EQ(DesktopSupportRepository::dueMilestone(c.days, c.dismissed), c.due);
    }
}

TEST_F(SupportRepositoryTest, OnlyTheBooleanTrueMeansAvailable)
{
    // The server error row carries a valid body, so only its status can turn it down. The too
    // large row is valid JSON padded with 20000 spaces, and chunked framing announces no total
    // length.
    const struct {
        const char *name;
        int status;
        QByteArray body;
        Framing framing;
        bool available;
    } cases[] = {
        {"true", 200, "{\"available\":true}", Framing::contentLength, true},
        {"chunked", 200, "{\"available\":true}", Framing::chunked, true},
        {"text true", 200, "{\"available\":\"true\"}", Framing::contentLength, false},
        {"false", 200, "{\"available\":false}", Framing::contentLength, false},
        {"array", 200, "[true]", Framing::contentLength, false},
        {"malformed", 200, "{\"available\":tr", Framing::contentLength, false},
        {"server error", 500, "{\"available\":true}", Framing::contentLength, false},
        {"too large", 200, "{\"available\":true}" + QByteArray(20000, ' '), Framing::chunked, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.setAnswer(kStatus, {c.status, c.body, c.framing});
        EXPECT_EQ(runTask(repository().checkoutAvailable()), c.available);
    }
}

TEST_F(SupportRepositoryTest, AnUnreachableOrSilentSiteIsNotAvailable)
{
    HttpClient::Options options;
    options.allowLoopbackHttp = true;
    QUrl closed = server.baseUrl();
    closed.setPort(1); // nothing listens there
    DesktopSupportRepository unreachable(loopbackClient(), {MakerSite(closed), []() { return 3; }, std::chrono::milliseconds(5000)});
    EXPECT_FALSE(runTask(unreachable.checkoutAvailable()));

    server.setAnswer(kStatus, {200, {}, Framing::silent});
    DesktopSupportRepository silent(loopbackClient(), {site(), []() { return 3; }, std::chrono::milliseconds(200)});
    EXPECT_FALSE(runTask(silent.checkoutAvailable()));
}

TEST_F(SupportRepositoryTest, StatusIsAskedOnlyWhenAMilestoneIsDue)
{
    server.setAnswer(kStatus, {200, "{\"available\":true}", Framing::contentLength});
    days = 2;
    EXPECT_FALSE(runTask(repository().promptMilestone()).has_value());
    EXPECT_EQ(server.requests(kStatus), 0);

    days = 45;
    preferences->setInt(DesktopSupportRepository::kDismissedKey, 7);
    // The pair is the day count, then the milestone.
    EXPECT_EQ(runTask(repository().promptMilestone()), std::make_optional(std::make_pair(45, 30)));
    EXPECT_EQ(server.requests(kStatus), 1);

    // Not available: no prompt, and the milestone stays due for next time.
    server.setAnswer(kStatus, {500, {}, Framing::contentLength});
    EXPECT_FALSE(runTask(repository().promptMilestone()).has_value());
    EXPECT_EQ(preferences->getInt(DesktopSupportRepository::kDismissedKey), 7);
}

TEST_F(SupportRepositoryTest, DismissedOnlyGrows)
{
    auto support = repository();
    runTask(support.dismiss(30));
    // A smaller value must not replace 30, or that milestone would come due again.
    runTask(support.dismiss(7));
    EXPECT_EQ(preferences->getInt(DesktopSupportRepository::kDismissedKey), 30);
    days = 1200;
    runTask(support.dismiss(1000));
    EXPECT_FALSE(runTask(support.promptMilestone()).has_value());
    EXPECT_EQ(support.supportPageUrl().path(), "/support");
}

} // namespace
