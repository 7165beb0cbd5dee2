// Runs with TZ=Europe/London (see CMakeLists.txt): 30 March 2025 is the day
// the clocks go forward.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "data/services/library/daily_content_service.h"
#include "data/services/library/supabase_daily_content_service.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "task_wait.h"
#include "utils/crash_reporter.h"

namespace {

// The moment is in the process's local time zone, so the hour that the clocks skip counts in date
// arithmetic. The hour defaults to 09:00 for cases that depend on the date alone.
QDateTime local(int year, int month, int day, int hour = 9, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Keeps the logged messages in order and drops recorded errors. The tests read the messages to
// tell which failure path ran, since different paths can return the same content.
class Breadcrumbs : public CrashReportingBackend {
public:
    void log(const QString &message) override { lines << message; }
    void recordError(const QString &, const QString &, const QString &, bool) override {}
    QStringList lines;
};

class DailyContentTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The services take neither a store nor a reporter as an argument, so both are put in
        // place globally before each test.
        Preferences::setShared(preferences.get());
        CrashReporter::setBackend(breadcrumbs);
    }
    void TearDown() override
    {
        // The shared store is a raw pointer to a member of this fixture, so it is cleared before
        // that member is destroyed.
        Preferences::setShared(nullptr);
        CrashReporter::setBackend(nullptr);
    }

    // Runs one call with the clock fixed at the given moment. The clock is a local object, which
    // works because runTask returns only once the task has its result.
    QString builtIn(const QDateTime &moment)
    {
        FakeTime time(moment);
        return runTask(DailyContentService::getDailyContent(time));
    }

    SupabaseDailyContentService::Entry fromBackend(const QDateTime &moment, BackendClient *client)
    {
        FakeTime time(moment);
        return runTask(SupabaseDailyContentService::getDailyContent(time, client));
    }

    // Declared before the store because members are destroyed in reverse order: the database
    // inside the folder goes first, then the folder.
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences = std::make_unique<Preferences>(folder.filePath("preferences.sqlite"));
    std::shared_ptr<Breadcrumbs> breadcrumbs = std::make_shared<Breadcrumbs>();
};

// The backend fixture with a "hadiths" table and a client of it.
class BackendDailyContentTest : public DailyContentTest {
protected:
    // The rows answer offsets 0, 1 and 2. The first lacks a category and a source and so shows the
    // defaults, the second has both, and the third has a null text, which counts as no row.
    void SetUp() override
    {
        DailyContentTest::SetUp();
        client.initialize(fixture.url(), fixture.anonKey());
        fixture.seed("hadiths", QJsonArray{
                                    QJsonObject{{"id", "a"}, {"text", "First row"}},
                                    QJsonObject{{"id", "b"}, {"text", "Second row"}, {"category", "Patience"},
                                                {"source", "Sahih al-Bukhari 1"}},
                                    QJsonObject{{"id", "c"}, {"text", QJsonValue::Null}, {"category", "Empty"}},
                                });
    }

    // A running total over the whole test: a call answered from the cache leaves it unchanged.
    qsizetype hadithRequests() const { return fixture.requestsTo("/rest/v1/hadiths").size(); }

    BackendFixture fixture;
    BackendClient client;
};

SupabaseDailyContentService::Entry entry(const QString &category, const QString &arabic, const QString &english,
                                         const QString &source)
{
    return {{"category", category}, {"arabic", arabic}, {"english", english}, {"source", source}};
}

} // namespace

TEST_F(DailyContentTest, TheBuiltInTextFollowsTheCalendarDayOfTheYear)
{
    struct Case {
        QDateTime moment;
        QString text;
    };
    const QString first = "Trust in Allah\n\"And whoever relies upon Allah - then He is sufficient for him.\"\nQuran 65:3";
    const QString fifteenth = "Recognition of Allah\n\"O Allah, You are my Lord, there is no deity except You. You "
                              "created me and I am Your servant.\"\nHadith";
    // The index counts from zero and the texts repeat after fifteen: 1 January is index 0, 15
    // January 14, and 16 January 15, which is the first text again. 31 March is day 90, so 89 mod
    // 15 = 14. The last case is day 366 of a leap year, index 365.
    const QList<Case> cases = {
        {local(2025, 1, 1, 0, 0), first},
        {local(2025, 1, 15), fifteenth},
        {local(2025, 1, 16, 23, 59), first},
        // The day after the clocks go forward starts an hour short of 89
        // whole days after 1 January; it is still day 89 at 00:30.
        {local(2025, 3, 31, 0, 30), fifteenth},
        {local(2025, 3, 31, 12, 0), fifteenth},
        {local(2024, 12, 31), DailyContentService::_getDailyContent(365)},
    };
    for (const Case &c : cases) {
        // Two of the cases share a date, so without this the second would be answered from the
        // cache of the first.
        preferences->clear();
        EXPECT_EQ(builtIn(c.moment), c.text) << c.moment.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(preferences->getString("daily_hadith_cache"), c.text);
        EXPECT_EQ(preferences->getString("daily_content_date"), c.moment.date().toString("yyyy-MM-dd"));
    }
}

TEST_F(DailyContentTest, TheBuiltInTextIsCachedForTheDayUnlessTheCacheIsEmpty)
{
    const QString second = DailyContentService::_getDailyContent(1);
    preferences->setString("daily_content_date", "2025-01-02");
    // No day has this text, so getting it back proves that the cache was read.
    preferences->setString("daily_hadith_cache", "kept");
    EXPECT_EQ(builtIn(local(2025, 1, 2)), "kept");

    // The stored date still matches here, yet an empty text counts as no cache and the day's text
    // is worked out again.
    preferences->setString("daily_hadith_cache", "");
    EXPECT_EQ(builtIn(local(2025, 1, 2)), second);

    // The stored date is still 2 January, so on the 3rd this text is stale and must be replaced
    // together with its date.
    preferences->setString("daily_hadith_cache", "yesterday's");
    EXPECT_EQ(builtIn(local(2025, 1, 3)), DailyContentService::_getDailyContent(2));
    EXPECT_EQ(preferences->getString("daily_content_date"), "2025-01-03");
}

TEST_F(BackendDailyContentTest, TheRowAtTheDayOfTheYearModHundredIsTheDaysContent)
{
    // 11 April is day 101: offset 0.
    EXPECT_EQ(fromBackend(local(2025, 4, 11), &client), entry("Islamic Teaching", "", "First row", "Hadith"));
    ASSERT_EQ(hadithRequests(), 1);
    // The day index is 101 - 1 = 100, and 100 mod 100 = 0.
    const QByteArray query = fixture.requestsTo("/rest/v1/hadiths")[0].rawQuery;
    EXPECT_TRUE(query.contains("offset=0")) << query.toStdString();
    EXPECT_TRUE(query.contains("limit=1")) << query.toStdString();

    // Cached for the day: no second request.
    EXPECT_EQ(fromBackend(local(2025, 4, 11, 22), &client), entry("Islamic Teaching", "", "First row", "Hadith"));
    EXPECT_EQ(hadithRequests(), 1);
    EXPECT_EQ(preferences->getString("supabase_daily_content_date"), "2025-04-11");

    // With one cached value gone the backend is asked again.
    preferences->remove("supabase_daily_content_cache_arabic");
    EXPECT_EQ(fromBackend(local(2025, 4, 11, 23), &client), entry("Islamic Teaching", "", "First row", "Hadith"));
    EXPECT_EQ(hadithRequests(), 2);

    // 2 January: offset 1.
    EXPECT_EQ(fromBackend(local(2025, 1, 2), &client), entry("Patience", "", "Second row", "Sahih al-Bukhari 1"));
}

// An answer without a usable row is a valid answer, so its fallback is cached for the day, unlike
// the one given after a failed request. 20 February is index 50 and 3 January index 2; both leave
// 2 when divided by 3, hence the same category.
TEST_F(BackendDailyContentTest, AnAnswerWithoutTheRowGivesTheFallbackForTheWholeDay)
{
    struct Case {
        QDate date;
        QString category; // of the fallback (day index mod 3)
    };
    // Day index 50 is past the three rows; day index 2 is the row without a text.
    for (const Case &c : {Case{QDate(2025, 2, 20), "Divine Mercy"}, Case{QDate(2025, 1, 3), "Divine Mercy"}}) {
        const auto fallback = SupabaseDailyContentService::_getFallbackContent(c.date.dayOfYear() - 1);
        EXPECT_EQ(fallback.value("category"), c.category);
        EXPECT_EQ(fromBackend(QDateTime(c.date, QTime(8, 0)), &client), fallback);
        fixture.setUnreachable(true);
        EXPECT_EQ(fromBackend(QDateTime(c.date, QTime(20, 0)), &client), fallback); // from the cache
        fixture.setUnreachable(false);
        EXPECT_EQ(preferences->getString("supabase_daily_content_cache_arabic"), fallback.value("arabic"));
    }
    EXPECT_EQ(SupabaseDailyContentService::_getFallbackContent(0),
              entry("Trust in Allah", "وَمَن يَتَوَكَّلْ عَلَى اللَّهِ فَهُوَ حَسْبُهُ",
                    "And whoever relies upon Allah - then He is sufficient for him.", "Quran 65:3"));
    // A failed request would return the same fallback, so the equality above does not show that
    // the evening read used the cache. The missing breadcrumb does.
    EXPECT_TRUE(breadcrumbs->lines.isEmpty());
}

TEST_F(BackendDailyContentTest, AFailedRequestGivesTheFallbackWithoutCachingIt)
{
    const QDateTime day = local(2025, 4, 11); // offset 0, fallback 100 mod 3 = 1
    const auto fallback = SupabaseDailyContentService::_getFallbackContent(100);

    fixture.failRequest("/rest/v1/hadiths", 1, 500);
    EXPECT_EQ(fromBackend(day, &client), fallback);
    // Without a stored date the next call has no cache to use and asks the backend again.
    EXPECT_FALSE(preferences->containsKey("supabase_daily_content_date"));
    ASSERT_EQ(breadcrumbs->lines.size(), 1);
    EXPECT_TRUE(breadcrumbs->lines[0].startsWith("Error fetching from Supabase: ")) << breadcrumbs->lines[0].toStdString();

    // The second kind of failure: no connection at all, where the first was an error status sent
    // by the server.
    fixture.setUnreachable(true);
    EXPECT_EQ(fromBackend(day, &client), fallback);
    EXPECT_FALSE(preferences->containsKey("supabase_daily_content_date"));
    fixture.setUnreachable(false);

    // The next call asks again and gets the day's row.
    EXPECT_EQ(fromBackend(day, &client).value("english"), "First row");
    EXPECT_EQ(hadithRequests(), 2); // the fixture records no dropped connection
}

// The message here differs from the one for a failed request, which is how the test knows that the
// call stopped earlier. The fallback still follows the day (1 January is index 0), and it is not
// cached.
TEST_F(DailyContentTest, WithoutABackendClientTheFallbackComesWithTheCallsOwnError)
{
    BackendClient uninitialised;
    EXPECT_EQ(fromBackend(local(2025, 1, 1), &uninitialised), SupabaseDailyContentService::_getFallbackContent(0));
    ASSERT_EQ(breadcrumbs->lines.size(), 1);
    EXPECT_TRUE(breadcrumbs->lines[0].startsWith("Error fetching daily content from Supabase: "))
        << breadcrumbs->lines[0].toStdString();
    EXPECT_FALSE(preferences->containsKey("supabase_daily_content_date"));
}
