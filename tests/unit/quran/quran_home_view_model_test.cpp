/*
 * Checks the model behind the Quran home: its loading, its search, how it follows the reading
 * record and how it notices a new day. loaded() readies the pack before it runs the load, and the
 * search helpers set the model's one search text and then read a filtered list. A spy counts the
 * change notifications, which must come once for a save or a new day and stop after disposal. The
 * clock moves only when a test advances it, so hours pass without waiting.
 */
#include "quran_home_fixture.h"
#include "ui/features/quran/view_models/quran_home_view_model.h"

namespace {

class QuranHomeViewModelTest : public QuranHomeTest {
protected:
    using QuranHomeTest::QuranHomeTest;

    QuranHomeViewModel &loaded()
    {
        fixture.ready();
        runTask(model.load());
        return model;
    }
    QList<int> surahsFor(const QString &text)
    {
        // The text stays set after the helper returns, so a list read straight from the model
        // afterwards is filtered by it too.
        model.search(text);
        QList<int> numbers;
        for (const Surah &surah : model.filteredSurahs())
            numbers.append(surah.number);
        return numbers;
    }
    QList<int> juzsFor(const QString &text)
    {
        model.search(text);
        QList<int> numbers;
        for (const Juz &juz : model.filteredJuzs())
            numbers.append(juz.number);
        return numbers;
    }
    QList<int> pagesFor(const QString &text)
    {
        model.search(text);
        return model.filteredPages();
    }

    // Declared before the spy, which needs a living model to connect to. The model arms its
    // midnight timer when it is built, without waiting for a load.
    QuranHomeViewModel model{quran, reading, time};
    QSignalSpy notified{&model, &QuranHomeViewModel::changed};
};

TEST_F(QuranHomeViewModelTest, StartsLoadingWithEmptyListsAndTheDefaultGoal)
{
    // Loading is already true before load() has been called, so empty lists are not taken for a
    // finished result.
    EXPECT_TRUE(model.loading());
    EXPECT_TRUE(model.surahs().isEmpty());
    EXPECT_TRUE(model.juzs().isEmpty());
    EXPECT_EQ(model.progress().dailyGoal, 10);
    EXPECT_TRUE(model.progress().days.isEmpty());
    EXPECT_FALSE(model.progress().position);
    // The pages do not come from the pack: all 604 are there before any load.
    EXPECT_EQ(model.filteredPages().size(), 604);
}

TEST_F(QuranHomeViewModelTest, TheJuzListKeepsTheFirstOfEachNumberAndDropsNumbersBelowOne)
{
    Juz first{5, {{QStringLiteral("4"), QStringLiteral("24-147")}}};
    Juz repeated{5, {{QStringLiteral("9"), QStringLiteral("1-5")}}};
    Juz zero{0, {}};
    Juz three{3, {}};
    // The result is also sorted: 5, 0, 5, 3 becomes 3, 5, and the 5 that stays is the one with
    // chapter 4.
    const QList<Juz> cleaned = QuranHomeViewModel::cleanJuzList({first, zero, repeated, three});
    EXPECT_EQ(cleaned, (QList<Juz>{three, first}));
}

TEST_F(QuranHomeViewModelTest, OneSearchTextFiltersTheSurahsJuzAndPages)
{
    loaded();
    ASSERT_EQ(model.surahs().size(), 114);
    ASSERT_EQ(model.juzs().size(), 30);

    // Spaces around the text and its case do not count, as the stored query below shows.
    EXPECT_EQ(surahsFor(QStringLiteral(" Al-Kahf ")), QList<int>{18});
    EXPECT_EQ(model.query(), QStringLiteral("al-kahf"));
    // The part before the colon picks the surah. No page matches such a text, so the page list is
    // empty.
    EXPECT_EQ(surahsFor(QStringLiteral("7:116")), QList<int>{7});
    EXPECT_TRUE(model.filteredPages().isEmpty());
    EXPECT_EQ(surahsFor(QStringLiteral("cow")), QList<int>{2}) << "by its meaning";
    // A number has to match whole: 12 does not bring up 112.
    EXPECT_EQ(surahsFor(QStringLiteral("12")), QList<int>{12});
    EXPECT_EQ(surahsFor(QStringLiteral("الكهف")), QList<int>{18}) << "by its Arabic name";

    EXPECT_EQ(juzsFor(QStringLiteral("juz 30")), QList<int>{30});
    EXPECT_TRUE(juzsFor(QStringLiteral("30")).contains(30));
    // Juz 1 is stored from chapter 2 back to 1, so it opens in al-Baqarah too.
    EXPECT_EQ(juzsFor(QStringLiteral("baqarah")), (QList<int>{1, 2, 3}));

    EXPECT_EQ(pagesFor(QStringLiteral("PAGE 604")), QList<int>{604});
    // Page numbers match whole as well, so neither 150 nor 500 appears.
    EXPECT_EQ(pagesFor(QStringLiteral("50")), QList<int>{50});
    EXPECT_TRUE(pagesFor(QStringLiteral("605")).isEmpty());

    EXPECT_EQ(surahsFor(QString()).size(), 114);
    EXPECT_EQ(model.filteredJuzs().size(), 30);
    EXPECT_EQ(model.filteredPages().size(), 604);
    EXPECT_EQ(model.filteredPages().constFirst(), 1);
}

TEST_F(QuranHomeViewModelTest, AFailedLoadKeepsWhatWasLoadedAndALaterSuccessClearsTheError)
{
    // Run before the fixture is ready: the failure is kept as the model's error and does not leave
    // the task as an exception.
    runTask(model.load());
    EXPECT_EQ(model.error(), QuranHomeViewModel::kLoadFailed) << "the pack is not ready yet";
    EXPECT_FALSE(model.loading());
    EXPECT_TRUE(model.surahs().isEmpty());

    loaded();
    EXPECT_EQ(model.error(), QString());
    EXPECT_EQ(model.surahs().size(), 114);

    runTask(reading->setGoal(20));
    // The pack can still be read, but a failing record is enough to fail the whole load. The lists
    // of the earlier load stay.
    reading->failLoads = true;
    runTask(model.load());
    EXPECT_EQ(model.error(), QuranHomeViewModel::kLoadFailed);
    EXPECT_EQ(model.surahs().size(), 114);
    EXPECT_EQ(model.juzs().size(), 30);

    reading->failLoads = false;
    runTask(model.load());
    EXPECT_EQ(model.error(), QString());
    EXPECT_EQ(model.progress().dailyGoal, 20);
}

TEST_F(QuranHomeViewModelTest, EverySavedProgressReplacesTheProgressWithOneNotificationUntilDisposed)
{
    loaded();
    // The load notified too; only what the save causes is to be counted.
    notified.clear();
    runTask(reading->setGoal(25));
    settle();
    EXPECT_EQ(model.progress().dailyGoal, 25);
    EXPECT_EQ(notified.size(), 1);

    model.dispose();
    runTask(reading->setGoal(30));
    settle();
    EXPECT_EQ(notified.size(), 1);
}

TEST_F(QuranHomeViewModelTest, MidnightNotifiesOnceAndArmsTheNextMidnightUntilDisposed)
{
    using namespace std::chrono_literals;
    // 9:00 on 10 March: fifteen hours to midnight.
    time.advance(15h - 1ms);
    EXPECT_EQ(notified.size(), 0);
    time.advance(1ms);
    EXPECT_EQ(notified.size(), 1);
    // One timer, not two: the one that fired is gone and the next midnight's has taken its place.
    EXPECT_EQ(time.pendingTimers(), 1);
    time.advance(24h);
    EXPECT_EQ(notified.size(), 2);

    model.dispose();
    EXPECT_EQ(time.pendingTimers(), 0);
    time.advance(48h);
    EXPECT_EQ(notified.size(), 2);
}

// São Paulo moved its clocks from 00:00 to 01:00 on 4 November 2018: that
// day had no midnight (the tests run in that zone).
TEST(QuranHomeMidnight, ADayWithoutAMidnightStartsAtItsFirstInstant)
{
    const QDateTime evening(QDate(2018, 11, 3), QTime(22, 0));
    // In a zone where that day has a midnight the checks below would test nothing, so the test
    // stops here.
    ASSERT_EQ(evening.offsetFromUtc(), -3 * 3600) << "the tests run in America/Sao_Paulo";
    const QDateTime start = QuranHomeViewModel::nextDayStart(evening);
    EXPECT_EQ(start.date(), QDate(2018, 11, 4));
    EXPECT_EQ(start.time(), QTime(1, 0));
    // The clock shows three hours from 22:00 to 01:00, but the hour after midnight was skipped, so
    // only two pass.
    EXPECT_EQ(evening.secsTo(start), 2 * 3600);
    EXPECT_EQ(QuranHomeViewModel::nextDayStart(start), QDateTime(QDate(2018, 11, 5), QTime(0, 0)));
}

// Starts the clock on the evening before the day without a midnight, so that the model's first
// timer has to cross the change.
class QuranHomeSaoPauloTest : public QuranHomeTest {
protected:
    QuranHomeSaoPauloTest() : QuranHomeTest(QDateTime(QDate(2018, 11, 3), QTime(22, 0))) {}
};

TEST_F(QuranHomeSaoPauloTest, TheHomeMovesOnAtTheFirstInstantOfADayWithoutAMidnight)
{
    using namespace std::chrono_literals;
    QuranHomeViewModel model(quran, reading, time);
    QSignalSpy notified(&model, &QuranHomeViewModel::changed);
    time.advance(2h - 1ms);
    EXPECT_EQ(notified.size(), 0);
    time.advance(1ms);
    ASSERT_EQ(notified.size(), 1);
    // A timer that fired early would find the date still on the 3rd and the home would keep
    // showing the old day.
    EXPECT_EQ(model.now().date(), QDate(2018, 11, 4)) << "fired on the new day, not on the old one";
    EXPECT_EQ(time.pendingTimers(), 1);
    // From 01:00 on the 4th to midnight on the 5th: 23 hours.
    time.advance(23h - 1ms);
    EXPECT_EQ(notified.size(), 1);
    time.advance(1ms);
    EXPECT_EQ(notified.size(), 2);
}

} // namespace
