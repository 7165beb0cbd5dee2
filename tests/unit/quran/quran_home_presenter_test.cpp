/*
 * Drives the presenter of the Quran home against the installed fixture pack and checks where it
 * sends the navigator and what it shows. open() readies the pack, builds the presenter and waits
 * out its first load; a test then calls the presenter and reads what the recording navigator kept.
 * The navigator's answers have to be set before the call that asks for them. Saves travel from the
 * reading record to the presenter through the event loop, so settle() comes between a save and a
 * check that depends on it.
 */
#include "quran_home_fixture.h"
#include "sqlite/sqlite_database.h"
#include "ui/features/quran/view_models/quran_home_presenter.h"
#include "ui/features/quran/view_models/quran_home_view_model.h"

namespace {

class QuranHomePresenterTest : public QuranHomeTest {
protected:
    // The presenter once its first load has ended.
    QuranHomePresenter &open()
    {
        fixture.ready();
        // Nothing calls a load here: the presenter starts its first one by itself, and the wait
        // below turns the event loop until it has ended, well or badly.
        presenter = std::make_unique<QuranHomePresenter>(quran, reading, time, navigator);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !presenter->loading(); }));
        return *presenter;
    }
    // The pack without chapter 1, as a damaged or changed pack could be.
    void dropFirstChapter()
    {
        // The pack has to be installed before its database can be edited. open() readies the
        // fixture again later, and the deletion has to outlast that.
        fixture.ready();
        SqliteDatabase database(fixture.installedPath());
        database.exec("DELETE FROM chapters WHERE id = 1");
    }

    std::shared_ptr<RecordingQuranHomeNavigator> navigator = std::make_shared<RecordingQuranHomeNavigator>();
    std::unique_ptr<QuranHomePresenter> presenter;
};

TEST_F(QuranHomePresenterTest, ASurahOpensAtTheAyahAfterTheSearchTextsColonClampedToTheSurah)
{
    QuranHomePresenter &home = open();
    // Surah 2 has 286 ayahs, so 300 comes down to 286 and 0 goes up to 1. Text after the colon
    // that is no number, or no colon at all, gives 1.
    const struct {
        const char *query;
        int ayah;
    } cases[] = {{"2:300", 286}, {"2:abc", 1}, {"2:40", 40}, {"baqarah", 1}, {"2:0", 1}};
    for (const auto &row : cases) {
        home.search(QString::fromUtf8(row.query));
        home.openSurah(2);
        EXPECT_EQ(navigator->lastPlace(), std::make_pair(2, row.ayah)) << row.query;
    }
    EXPECT_EQ(navigator->pushes.back().route, QStringLiteral("QuranTranslationScreen"));
    EXPECT_EQ(navigator->pushes.back().args.value(QStringLiteral("surahName")), QStringLiteral("Al-Baqarah"));
}

TEST_F(QuranHomePresenterTest, AJuzOpensItsFirstChapterAtTheStartOfItsRange)
{
    QuranHomePresenter &home = open();
    home.openJuz(2);
    EXPECT_EQ(navigator->lastPlace(), std::make_pair(2, 142));
    home.openJuz(1);
    EXPECT_EQ(navigator->lastPlace(), std::make_pair(1, 1)) << "the smallest chapter, though stored second";
    // Emptied so that the pushes of juz 2 and 1 cannot hide one made for juz 31, which does not
    // exist.
    navigator->pushes.clear();
    home.openJuz(31);
    EXPECT_TRUE(navigator->pushes.empty());

    // The range is keyed by the chapter number as text. Its start "x" is no number, so the juz
    // falls back to ayah 1.
    const Juz unreadable{4, {{QStringLiteral("3"), QStringLiteral("x-92")}}};
    EXPECT_EQ(QuranHomePresenter::juzStartAyah(unreadable, 3), 1);
    EXPECT_EQ(QuranHomePresenter::juzStartAyah(unreadable, 4), 1) << "no entry for the chapter";
}

TEST_F(QuranHomePresenterTest, WithoutItsFirstChapterAJuzOpensNothingAndContinueReadingTakesTheFirstSurah)
{
    dropFirstChapter();
    // Saved before the presenter exists, so its first load already finds a place in the chapter
    // that is gone.
    runTask(reading->savePosition(QuranReadingPosition{1, 300, 1, QStringLiteral("Al-Fatihah")}));
    QuranHomePresenter &home = open();
    ASSERT_EQ(home.viewModel().surahs().constFirst().number, 2);
    // Chapter 2 also belongs to juz 1 and is still in the pack, yet the juz does not move on to
    // it: its smallest chapter decides.
    home.openJuz(1);
    EXPECT_TRUE(navigator->pushes.empty());
    home.continueReading();
    EXPECT_EQ(navigator->lastPlace(), std::make_pair(2, 286)) << "the saved ayah, clamped";
}

TEST_F(QuranHomePresenterTest, ContinueReadingWithoutAPlaceStartsAtTheOpening)
{
    QuranHomePresenter &home = open();
    home.continueReading();
    EXPECT_EQ(navigator->lastPlace(), std::make_pair(1, 1));
    runTask(reading->savePosition(QuranReadingPosition{18, 10, 293, QStringLiteral("Al-Kahf")}));
    // Without this the presenter could still hold the progress from before the save and open 1:1
    // again.
    settle();
    home.continueReading();
    EXPECT_EQ(navigator->lastPlace(), std::make_pair(18, 10));
}

TEST_F(QuranHomePresenterTest, APageOpensItsFirstAyahAndOneThatCannotBeReadSaysSo)
{
    QuranHomePresenter &home = open();
    runTask(home.openPageAt(1));
    EXPECT_EQ(navigator->lastPlace(), std::make_pair(1, 1));
    runTask(home.openPageAt(3));
    EXPECT_EQ(navigator->lastPlace(), std::make_pair(2, 5)) << "the ayah running over from page 2";
    EXPECT_TRUE(navigator->snackBars.isEmpty());

    navigator->pushes.clear();
    // Page 50 cannot be read from the fixture pack: the failure ends in one message and no push,
    // not in an exception.
    runTask(home.openPageAt(50));
    EXPECT_TRUE(navigator->pushes.empty());
    EXPECT_EQ(navigator->snackBars, QStringList{QStringLiteral("Could not open this page. Please retry.")});
}

TEST_F(QuranHomePresenterTest, AGoalIsAWholeNumberFromOneToAHundred)
{
    // Both ends of the range count and spaces around the number are dropped. A fraction is
    // refused, not rounded: "2.5" gives no goal.
    const struct {
        const char *text;
        std::optional<int> goal;
    } cases[] = {{"25", 25}, {"1", 1}, {"100", 100}, {" 7 ", 7}, {"0", std::nullopt}, {"101", std::nullopt},
                 {"", std::nullopt}, {"ten", std::nullopt}, {"2.5", std::nullopt}, {"-3", std::nullopt}};
    for (const auto &row : cases)
        EXPECT_EQ(QuranHomePresenter::goalFromText(QString::fromUtf8(row.text)), row.goal) << row.text;
}

TEST_F(QuranHomePresenterTest, TheGoalDialogSavesTheAnswerAndSaysWhenItCannot)
{
    QuranHomePresenter &home = open();
    navigator->goalAnswer = 25;
    runTask(home.askGoal());
    settle();
    // The dialog is offered the goal in force, which is the default of 10 while none has been
    // saved.
    EXPECT_EQ(navigator->askedWith, 10);
    EXPECT_EQ(home.dailyCard().goalLine, QStringLiteral("of 25 ayahs")) << "through the progress stream";

    // An empty answer stands for a cancelled dialog and must leave the stored 25 alone.
    navigator->goalAnswer.reset();
    runTask(home.askGoal());
    EXPECT_EQ(stored().dailyGoal, 25) << "cancelled";

    storage->failWrites = true;
    navigator->goalAnswer = 40;
    runTask(home.askGoal());
    EXPECT_EQ(navigator->snackBars, QStringList{QStringLiteral("Could not save your goal. Please retry.")});
    EXPECT_EQ(stored().dailyGoal, 25);
}

TEST_F(QuranHomePresenterTest, TheChooserListsEverySurahWhateverTheSearchHides)
{
    QuranHomePresenter &home = open();
    home.search(QStringLiteral("kahf"));
    // One row left by the filter makes the 114 rows below meaningful: the chooser's list is built
    // from all surahs.
    ASSERT_EQ(home.surahRows().size(), 1);
    navigator->chooserAnswer = 18;
    runTask(home.chooseSurahToRecite());
    ASSERT_EQ(navigator->chooserRows.size(), 114);
    EXPECT_EQ(navigator->chooserRows[1], (QuranSurahRow{2, QStringLiteral("Al-Baqarah"),
                                                        QStringLiteral("The Cow · 286 ayahs"), QStringLiteral("البقرة")}));
    ASSERT_EQ(navigator->pushes.size(), 1u);
    EXPECT_EQ(navigator->pushes.back().route, QStringLiteral("QuranFreeRecitationScreen"));
    EXPECT_EQ(navigator->lastPlace(), std::make_pair(18, 1));
}

TEST_F(QuranHomePresenterTest, TheEmptyNoticeFollowsTheSelectedTabsList)
{
    QuranHomePresenter &home = open();
    EXPECT_FALSE(home.showEmptyNotice());
    // This text matches surah 7 but no page, so the same search gives a notice on one tab and none
    // on the other.
    home.search(QStringLiteral("7:116"));
    home.selectTab(QuranHomeViewModel::kPageTab);
    EXPECT_TRUE(home.showEmptyNotice());
    home.selectTab(QuranHomeViewModel::kSurahTab);
    EXPECT_FALSE(home.showEmptyNotice()) << "the search text stays with the other tab";
    home.selectTab(7);
    EXPECT_EQ(home.tab(), QuranHomeViewModel::kSurahTab) << "no such tab";
    EXPECT_EQ(home.juzRows().size(), 0);
    home.search(QString());
    EXPECT_EQ(home.pageRows().constLast(), (QuranListRow{604, QStringLiteral("Page 604"), QStringLiteral("Juz 30")}));
}

} // namespace
