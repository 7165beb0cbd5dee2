/*
 * Checks the path a date takes through HijriCacheService: memory first, then the stored
 * preferences, then the announced rows, with the converter as the last resort. An in-memory source
 * takes the backend's place, so tests can choose the rows, count the queries and cut the
 * connection. Calling resetForTests() in the middle of a test stands for a new run, since memory
 * is dropped while the preferences stay. The service, its source and the shared preferences are
 * process-wide, so the fixture sets them up and clears them around each test.
 */
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../theme/recording_crash_backend.h"
#include "data/services/hijri/hijri_cache_service.h"
#include "data/services/hijri/sri_lanka_hijri_source.h"
#include "data/services/hijri/umm_al_qura_calendar.h"
#include "data/services/refresh_service.h"
#include "preferences/preferences.h"
#include "task_wait.h"

namespace {

// The backend table held in memory; counts queries and can go offline.
class FakeSource : public SriLankaHijriSource {
public:
    // Kept in the order announced, not by date, so the lookups below scan the whole list for the
    // nearest row.
    QList<QVariantMap> rows;
    bool offline = false;
    int queries = 0;

    // Nothing is validated, so a test can announce an impossible day. No Arabic month name is set,
    // which leaves the English one to identify the month.
    void announce(const QDate &date, int day, const QString &month, int year)
    {
        rows << QVariantMap{{"date", date.toString(Qt::ISODate)},
                            {"hijri_day", day},
                            {"hijri_month_en", month},
                            {"hijri_year", year}};
    }

    // When offline, use() throws inside the coroutine, so the failure reaches the caller where it
    // awaits the task. The same holds for the other three queries.
    QCoro::Task<std::optional<QVariantMap>> fetchDay(QDate date) override
    {
        use();
        for (const auto &row : rows) {
            if (dateOf(row) == date)
                co_return row;
        }
        co_return std::nullopt;
    }
    // Both ends are inclusive.
    QCoro::Task<QList<QVariantMap>> fetchRange(QDate first, QDate last) override
    {
        use();
        QList<QVariantMap> found;
        for (const auto &row : rows) {
            if (dateOf(row) >= first && dateOf(row) <= last)
                found << row;
        }
        co_return found;
    }
    // Strictly before the date, so a row on the date itself does not count. The test for an empty
    // best comes first and protects the dereference after it.
    QCoro::Task<std::optional<QVariantMap>> fetchLatestBefore(QDate date) override
    {
        use();
        std::optional<QVariantMap> best;
        for (const auto &row : rows) {
            if (dateOf(row) < date && (!best || dateOf(row) > dateOf(*best)))
                best = row;
        }
        co_return best;
    }
    QCoro::Task<std::optional<QVariantMap>> fetchEarliestAfter(QDate date) override
    {
        use();
        std::optional<QVariantMap> best;
        for (const auto &row : rows) {
            if (dateOf(row) > date && (!best || dateOf(row) < dateOf(*best)))
                best = row;
        }
        co_return best;
    }

private:
    static QDate dateOf(const QVariantMap &row) { return QDate::fromString(row.value("date").toString(), Qt::ISODate); }
    // Counts before it throws, so a failed attempt is a query too.
    void use()
    {
        ++queries;
        if (offline)
            throw std::runtime_error("network unreachable");
    }
};

class HijriCacheServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        preferences = std::make_unique<Preferences>(folder.filePath("preferences.sqlite"));
        Preferences::setShared(preferences.get());
        HijriCacheService::resetForTests();
        HijriCacheService::setSriLankaSource(source);
        QCoreApplication::processEvents(); // signals still queued by an earlier test
        // The receiver is the context of the connection. It dies with the fixture, which ends the
        // connection, so the lambda cannot run on a destroyed test.
        QObject::connect(RefreshService::instance().getRefreshStream("hijri_calendar"), &RefreshStream::refreshed,
                         &receiver, [this] { ++signals_; });
    }
    void TearDown() override
    {
        // Clears the service's memory and the shared pointer before the fixture destroys the
        // preferences.
        HijriCacheService::resetForTests();
        HijriCacheService::setSriLankaSource(nullptr);
        Preferences::setShared(nullptr);
    }

    HijriDateInfo day(const QDate &date, const QString &region = HijriCacheService::kSriLanka)
    {
        return runTask(HijriCacheService::getHijriForDate(date, region));
    }
    QMap<int, HijriDateInfo> month(const QDate &date, const QString &region = HijriCacheService::kSriLanka)
    {
        return runTask(HijriCacheService::getHijriForMonth(date, region));
    }
    QString stored(const QString &key) { return preferences->getString(key).value_or(QString()); }
    // Gives an empty string when the day is not stored or its text is not a JSON object.
    QString storedSource(const QDate &date)
    {
        return QJsonDocument::fromJson(stored("hijri_cache_" + date.toString(Qt::ISODate)).toUtf8())
            .object()
            .value("source")
            .toString();
    }
    // Delivers queued signals first; otherwise a refresh that has just been announced would be
    // missed.
    int signalsRaised()
    {
        QCoreApplication::processEvents();
        return signals_;
    }

    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    QObject receiver;
    int signals_ = 0;
};

const QDate kMarch2025(2025, 3, 1); // 1 Ramadan 1446 by the converter

} // namespace

// With a row for every day the month is marked supabase rather than mixed, and that mark lets the
// later run answer from the store without asking again.
TEST_F(HijriCacheServiceTest, AFullyAnnouncedMonthIsStoredAndNotAskedForAgain)
{
    // Sri Lanka one day behind the converter all month.
    for (int d = 0; d < 31; ++d) {
        const QDate date = kMarch2025.addDays(d);
        // Each date gets the converter's result for the day before, so 2 March is announced as 1
        // Ramadan.
        const HijriDateInfo shifted = HijriCacheService::_libraryInfo(date.addDays(-1), true);
        source->announce(date, shifted.day, shifted.monthName, shifted.year);
    }
    const auto days = month(kMarch2025);
    ASSERT_EQ(days.size(), 31);
    EXPECT_EQ(days.value(2), (HijriDateInfo{1, 9, 1446, "Ramadan"}));
    EXPECT_EQ(stored("hijri_meta_2025-03"), "supabase");
    EXPECT_EQ(storedSource(QDate(2025, 3, 15)), "supabase");
    EXPECT_EQ(signalsRaised(), 1);

    // A new run: everything comes from the store, no query at all.
    HijriCacheService::resetForTests();
    source->queries = 0;
    EXPECT_EQ(day(QDate(2025, 3, 2)), (HijriDateInfo{1, 9, 1446, "Ramadan"}));
    EXPECT_EQ(month(kMarch2025).size(), 31);
    EXPECT_EQ(source->queries, 0);
}

// Two rows place the whole month: 20 March is counted from the 1st, and 31 March is one day past 1
// Shawwal on the 30th. The spelling Ramadhan comes back as Ramadan.
TEST_F(HijriCacheServiceTest, DaysBetweenAnnouncementsAreReckonedAndTheMonthStaysMixed)
{
    source->announce(kMarch2025, 1, "Ramadhan", 1446);
    source->announce(QDate(2025, 3, 30), 1, "Shawwal", 1446);
    const auto days = month(kMarch2025);
    EXPECT_EQ(days.value(20), (HijriDateInfo{20, 9, 1446, "Ramadan"}));
    EXPECT_EQ(days.value(31), (HijriDateInfo{2, 10, 1446, "Shawwal"}));
    // This day has no row of its own, yet it carries the same source mark as an announced one.
    // Only the month's mark tells that some days were reckoned.
    EXPECT_EQ(storedSource(QDate(2025, 3, 20)), "supabase");
    EXPECT_EQ(stored("hijri_meta_2025-03"), "mixed");
}

TEST_F(HijriCacheServiceTest, OfflineAtFirstUseGivesTheConvertersDateWithOurMonthName)
{
    source->offline = true;
    const QDate date(2026, 2, 5);
    const UmmAlQuraDate converter = UmmAlQuraCalendar::fromGregorian(date);
    EXPECT_EQ(day(date), (HijriDateInfo{converter.day, converter.month, converter.year,
                                        HijriCacheService::_sriLankaMonthName(converter.month)}));
    EXPECT_EQ(signalsRaised(), 0); // no signal without a successful fetch
}

// Both directions are tried. A stored Sri Lankan date must not answer a Global read, and a Global
// read must leave nothing behind that would answer a later Sri Lankan one. A region such as Sweden
// gets the converter's date.
TEST_F(HijriCacheServiceTest, TheTwoCalendarsNeverServeEachOther)
{
    const QDate date(2025, 3, 10);
    source->announce(date, 9, "Ramadan", 1446); // one day behind the converter's 10 Ramadan
    EXPECT_EQ(day(date).day, 9);
    EXPECT_EQ(day(date, "Global"), HijriCacheService::_libraryInfo(date, false));
    EXPECT_EQ(day(date, "Sweden").day, 10);

    // A Global read first stores nothing that Sri Lanka would pick up.
    const QDate other(2025, 4, 10);
    day(other, "Global");
    source->announce(other, 11, "Shawwal", 1446);
    EXPECT_EQ(day(other).day, 11);
}

// The first read finds the row for 1 March. The second is served from memory and starts the
// month's refresh, which costs three queries: the range, the latest row before and the earliest
// after. The third starts no other refresh, and 4 March, which has no row, is answered from the
// days that refresh reckoned.
TEST_F(HijriCacheServiceTest, AMonthIsRefreshedInTheBackgroundAtMostOncePerRun)
{
    source->announce(kMarch2025, 1, "Ramadan", 1446);
    day(kMarch2025);      // its own row
    const int afterFirst = source->queries;
    day(kMarch2025);      // memory hit: starts the month's one refresh
    day(kMarch2025);
    day(QDate(2025, 3, 4));
    EXPECT_EQ(source->queries, afterFirst + 3); // one month fetch = three queries
}

// The order of the keys is part of the contract, hence the comparison with a list. Day and year
// are texts, while the month number is an integer.
TEST_F(HijriCacheServiceTest, OverrideMapOfNineRamadan)
{
    const OrderedVariantMap map = QCoro::waitFor(HijriCacheService::getHijriOverrideMap(QDate(2025, 3, 9), "Global"));
    EXPECT_EQ(map.keys(), (QStringList{"date", "format", "day", "weekday", "month", "year", "designation"}));
    EXPECT_EQ(map.value("date").toString(), "9-Ramadan-1446");
    EXPECT_EQ(map.value("day").toString(), "9");
    const auto weekday = map.value("weekday").value<OrderedVariantMap>();
    EXPECT_EQ(weekday.value("en").toString(), "Sunday");
    EXPECT_EQ(weekday.value("ar").toString(), "");
    const auto monthMap = map.value("month").value<OrderedVariantMap>();
    EXPECT_EQ(monthMap.value("number").toInt(), 9);
    EXPECT_EQ(monthMap.value("en").toString(), "Ramadan");
    EXPECT_EQ(map.value("year").toString(), "1446");
}

TEST_F(HijriCacheServiceTest, AMalformedAnnouncedDayIsNeverStored)
{
    // Has to exist before the read, since it collects only what is logged during its lifetime.
    BreadcrumbCapture capture;
    const QDate tenth(2025, 3, 10);
    source->announce(kMarch2025, 1, "Ramadan", 1446);
    source->announce(tenth, 0, "Ramadan", 1446); // day 0 of a month does not exist

    EXPECT_EQ(day(tenth), (HijriDateInfo{10, 9, 1446, "Ramadan"})); // counted from the 1st instead
    // The stored value is the reckoned 10, nine days on from 1 March, and not the 0 from the row.
    EXPECT_EQ(QJsonDocument::fromJson(stored("hijri_cache_2025-03-10").toUtf8()).object().value("day").toInt(), 10);
    EXPECT_EQ(stored("hijri_meta_2025-03"), "mixed"); // the bad row is no announcement: asked again next run
    EXPECT_FALSE(capture.breadcrumbs().filter("malformed").isEmpty());
}

// The row says 9 Ramadan where the converter says 10, so the expected result proves that the day
// was fetched again and not merely converted.
TEST_F(HijriCacheServiceTest, AStoredDayThatDoesNotDecodeIsObtainedAgainAndOverwritten)
{
    const QDate tenth(2025, 3, 10);
    source->announce(tenth, 9, "Ramadan", 1446);
    // In turn: text cut off in the middle, JSON that is no object, a day given as text, and a day
    // and a month of 0. None may be taken as a date, even where the other fields are sound.
    const char *damaged[] = {
        "{\"day\":9,\"month\":9,\"ye",
        "[]",
        "{\"day\":\"9\",\"month\":9,\"year\":1446,\"monthName\":\"Ramadan\",\"source\":\"supabase\"}",
        "{\"day\":0,\"month\":9,\"year\":1446,\"monthName\":\"Ramadan\",\"source\":\"supabase\"}",
        "{\"day\":9,\"month\":0,\"year\":1446,\"monthName\":\"Ramadan\",\"source\":\"supabase\"}",
    };
    for (const char *text : damaged) {
        SCOPED_TRACE(text);
        // A date still held in memory would hide the damaged text from the read.
        HijriCacheService::resetForTests();
        preferences->setString("hijri_cache_2025-03-10", text);

        EXPECT_EQ(day(tenth), (HijriDateInfo{9, 9, 1446, "Ramadan"}));
        EXPECT_EQ(storedSource(tenth), "supabase");
        HijriCacheService::resetForTests();
        EXPECT_EQ(day(tenth), (HijriDateInfo{9, 9, 1446, "Ramadan"})); // now read back from the store
    }
}
