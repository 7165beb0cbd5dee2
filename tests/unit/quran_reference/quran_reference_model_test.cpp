/*
 * Tests the model of the reference screen over a service that reads fixture assets and an audio
 * backend whose loads can be held. Building a tab starts a load that ends later, so a test waits
 * for the ready flag before it reads rows or rules. The topic tests search, toggle and open rows
 * by their place in the list shown at that moment. The audio tests follow one card at a time
 * through loading, playing and idle, and compare the calls that the backend logged. Opened topics
 * and messages come back through callbacks into fields of the fixture.
 */
#include <QAbstractItemModelTester>
#include <QTest>

#include <gtest/gtest.h>

#include "qt_printers.h"
#include "data/services/quran/reference/quran_bundled_assets.h"
#include "data/services/quran/reference/quran_reference_service.h"
#include "quran/held_audio_backend.h"
#include "quran/quran_fixture_pack.h"
#include "quran/quran_reference_fixture.h"
#include "ui/features/quran_reference/view_models/quran_reference_model.h"

namespace {

class QuranReferenceModelTest : public testing::Test {
protected:
    // The callbacks write into the fixture, so the model must not outlive it.
    std::unique_ptr<QuranReferenceModel> makeModel()
    {
        QuranReferenceModel::Dependencies dependencies;
        dependencies.service = service;
        dependencies.player = player;
        dependencies.openTopic = [this](const QString &title, const QList<qint64> &ids) { opened << title; openedIds = ids; };
        dependencies.showMessage = [this](const QString &message) { messages << message; };
        return std::make_unique<QuranReferenceModel>(dependencies);
    }
    void SetUp() override
    {
        model = makeModel();
        // Watches the signals of the topic rows through the whole test and aborts on a change that
        // breaks the rules for Qt item models.
        tester = std::make_unique<QAbstractItemModelTester>(model->topicRows(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    // Starts the load and runs the event loop until the rows are there, or returns false on a
    // timeout. Callers assert the result, since a row lookup in an empty list would only give -1.
    bool topicsShown()
    {
        model->buildTopicsTab();
        return QTest::qWaitFor([this] { return model->topicsReady(); });
    }
    bool rulesShown()
    {
        model->buildTajweedTab();
        return QTest::qWaitFor([this] { return model->rulesReady(); });
    }
    // Each visible row as "<indent>name <state> <count>[ off]", where the
    // state is v (expanded), > (collapsed) or - (plain).
    QStringList rows() const
    {
        QStringList shown;
        // For example "  Prostration v 3" is a row at depth 1, expanded, with 3 ayahs in its
        // branch.
        for (const QuranTopicRow &row : model->topicRows()->rows())
            shown << QString(row.depth * 2, QLatin1Char(' ')) + row.topic.name + QLatin1Char(' ')
                         + (row.expandable ? (row.expanded ? QStringLiteral("v") : QStringLiteral(">")) : QStringLiteral("-"))
                         + QStringLiteral(" %1").arg(row.verseIds.size()) + (row.enabled() ? QString() : QStringLiteral(" off"));
        return shown;
    }
    // Finds the first visible row of that name, or -1 when it is hidden. Toggling and searching
    // move the rows, so look the index up again after each.
    int rowOf(const QString &name) const
    {
        const QList<QuranTopicRow> &all = model->topicRows()->rows();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].topic.name == name)
                return i;
        return -1;
    }
    // Several rounds, so that events posted by one round get their turn in the next. It does not
    // wait for work that takes time; tests add a qWait() for that.
    static void flush()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    QuranReferenceAssets assets;
    std::shared_ptr<QuranReferenceService> service = assets.service();
    std::shared_ptr<HeldAudioBackend> player = std::make_shared<HeldAudioBackend>();
    QStringList opened;
    QList<qint64> openedIds;
    QStringList messages;
    // Declared after the lists its callbacks write to, so it is destroyed before them. The tester
    // comes last and goes first, while the rows it watches still exist.
    std::unique_ptr<QuranReferenceModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(QuranReferenceModelTest, TheVisibleRowsFollowTheSearchText)
{
    ASSERT_TRUE(topicsShown());
    struct Case {
        QString search;
        QStringList rows;
    };
    // Without a search the roots are collapsed. A search opens the branches that hold a match and
    // drops the siblings that do not: "humility" keeps Prostration but not Times of prayer. The
    // count stays that of the full branch, so Prayer shows 5 in each case.
    const Case cases[] = {
        {QString(), {"Prayer > 5", "Charity > 2", "Belief > 6", "Guidance - 3", "Forgiveness - 0 off"}},
        {QStringLiteral("humility"), {"Prayer v 5", "  Prostration v 3", "    Humility in prayer - 2"}},
        // A topic matching by its name shows its whole branch.
        {QStringLiteral("prayer"),
         {"Prayer v 5", "  Times of prayer - 2", "  Prostration v 3", "    Humility in prayer - 2"}},
        {QStringLiteral("  PRAYER "),
         {"Prayer v 5", "  Times of prayer - 2", "  Prostration v 3", "    Humility in prayer - 2"}},
        {QStringLiteral("charity"), {"Charity v 2", "  Zakat - 1", "  Giving in secret - 0 off"}},
        {QStringLiteral("refuge"), {"Belief v 6", "  Seeking refuge - 2"}},
        {QStringLiteral("mercy"), {}},
        {QStringLiteral("patience"), {}},
    };
    // One model runs through the cases in order, so each case also shows that the search before it
    // left nothing behind.
    for (const Case &c : cases) {
        model->setSearchText(c.search);
        EXPECT_EQ(rows(), c.rows) << c.search.toStdString();
    }
}

TEST_F(QuranReferenceModelTest, ExpandAndCollapseAreKeptPerQueryForTheScreensLife)
{
    ASSERT_TRUE(topicsShown());
    // Opens one level only: Prostration appears but stays collapsed.
    model->toggleRow(rowOf(QStringLiteral("Prayer")));
    EXPECT_EQ(rows().mid(0, 4), (QStringList{"Prayer v 5", "  Times of prayer - 2", "  Prostration > 3", "Charity > 2"}));
    model->toggleRow(rowOf(QStringLiteral("Prostration")));
    EXPECT_EQ(rows().mid(2, 2), (QStringList{"  Prostration v 3", "    Humility in prayer - 2"}));

    model->setSearchText(QStringLiteral("humility"));
    // A search shows this row expanded from the start, so the first toggle collapses it.
    model->toggleRow(rowOf(QStringLiteral("Prostration")));
    EXPECT_EQ(rows(), (QStringList{"Prayer v 5", "  Prostration > 3"}));

    // The empty query has a state of its own: Prostration is still open here, although it was
    // collapsed under "humility".
    model->setSearchText(QString());
    EXPECT_EQ(rows().mid(0, 4),
              (QStringList{"Prayer v 5", "  Times of prayer - 2", "  Prostration v 3", "    Humility in prayer - 2"}));
    model->setSearchText(QStringLiteral("humility "));
    EXPECT_EQ(rows(), (QStringList{"Prayer v 5", "  Prostration > 3"})) << "the same query after trimming";
    model->setSearchText(QStringLiteral("humil"));
    EXPECT_EQ(rows(), (QStringList{"Prayer v 5", "  Prostration v 3", "    Humility in prayer - 2"}))
        << "another query starts from the default";

    model->toggleRow(rowOf(QStringLiteral("Humility in prayer")));
    model->toggleRow(99);
    EXPECT_EQ(rows().size(), 3) << "a plain row or a row that is not there does not toggle";
}

TEST_F(QuranReferenceModelTest, OnlyPlainRowsWithAyahsOpenTheirBranchsAyahs)
{
    ASSERT_TRUE(topicsShown());
    model->setSearchText(QStringLiteral("prayer"));
    // Prayer has children, so openRow() ignores it and only the next call reaches openTopic.
    model->openRow(rowOf(QStringLiteral("Prayer")));
    model->openRow(rowOf(QStringLiteral("Humility in prayer")));
    EXPECT_EQ(opened, QStringList{"Humility in prayer"});
    // The ids keep the order of the topic, with 2:6 before 1:5, and are not sorted.
    EXPECT_EQ(openedIds, (QList<qint64>{quranVerseId(2, 6), quranVerseId(1, 5)}));

    model->setSearchText(QString());
    // Forgiveness has no ayahs and -1 is no row, so neither call adds to the list.
    model->openRow(rowOf(QStringLiteral("Forgiveness")));
    model->openRow(-1);
    model->openRow(rowOf(QStringLiteral("Guidance")));
    EXPECT_EQ(opened, (QStringList{"Humility in prayer", "Guidance"}));
    EXPECT_EQ(openedIds, (QList<qint64>{quranVerseId(1, 6), quranVerseId(1, 7), quranVerseId(2, 2)}));
}

TEST_F(QuranReferenceModelTest, ATabWhoseDataCannotBeReadKeepsItsSpinnerAndAsksAgainWhenBuilt)
{
    const QString topics = assets.assetFile(QuranBundledAssets::topicsDatabase());
    // Moved aside and not deleted, because the same file is put back below.
    ASSERT_TRUE(QFile::rename(topics, topics + QStringLiteral(".aside")));
    // Readable JSON, but the rules are a number where a list is needed.
    assets.writeRules("{\"rules\": 3}");
    model->buildTopicsTab();
    model->buildTajweedTab();
    flush();
    // A failed load changes nothing that could be waited for, so this gives a load that wrongly
    // succeeds the time to show itself.
    QTest::qWait(50);
    EXPECT_FALSE(model->topicsReady());
    EXPECT_FALSE(model->rulesReady());

    ASSERT_TRUE(QFile::rename(topics + QStringLiteral(".aside"), topics));
    assets.writeRules(QuranReferenceAssets::rulesJson(QuranReferenceAssets::fixtureRules()));
    // Builds the tab a second time on the same model; that call is what starts the new load.
    EXPECT_TRUE(topicsShown());
    EXPECT_EQ(rows().size(), 5);
    EXPECT_TRUE(rulesShown());
    EXPECT_EQ(model->rules()->rowCount(), 3);
}

TEST_F(QuranReferenceModelTest, OneExamplePlaysAtATime)
{
    ASSERT_TRUE(rulesShown());
    const QString ghunna = QuranBundledAssets::tajweedAudio(QStringLiteral("ghunna.wav"));
    model->playRule(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->playingRuleId() == QStringLiteral("ghunna"); }));
    // Each start sends a stop first, even when nothing was playing.
    EXPECT_EQ(player->calls, (QStringList{"stop", "asset " + ghunna, "play"}));
    EXPECT_EQ(model->rules()->data(model->rules()->index(0), QuranTajweedRulesModel::ButtonTooltipRole),
              QStringLiteral("Stop example audio"));

    // A second rule stops the first, loads, then plays.
    player->holdLoads = true;
    // With the load held, the model stays between the two examples: the first no longer counts as
    // playing, and the card of the second still offers to play.
    model->playRule(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->loadingRuleId() == QStringLiteral("madd"); }));
    EXPECT_EQ(model->playingRuleId(), std::nullopt);
    EXPECT_EQ(model->rules()->data(model->rules()->index(1), QuranTajweedRulesModel::ButtonTooltipRole),
              QStringLiteral("Play example audio"));
    player->holdLoads = false;
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->playingRuleId() == QStringLiteral("madd"); }));
    // Skips the three calls of the first example.
    EXPECT_EQ(player->calls.mid(3), (QStringList{"stop", "asset " + QuranBundledAssets::tajweedAudio("madd.wav"), "play"}));

    // The end of the recording leaves the card idle.
    player->finish();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !model->playingRuleId(); }));
    EXPECT_TRUE(messages.isEmpty());

    // Tapping the playing card stops it.
    model->playRule(2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->playingRuleId() == QStringLiteral("qalqalah"); }));
    // The same call that starts an idle card stops it while it plays.
    model->playRule(2);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !model->playingRuleId(); }));
    EXPECT_EQ(player->calls.last(), QStringLiteral("stop"));
}

TEST_F(QuranReferenceModelTest, TappingALoadingExampleStopsIt)
{
    ASSERT_TRUE(rulesShown());
    player->holdLoads = true;
    model->playRule(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->loadingRuleId() == QStringLiteral("ghunna"); }));
    // The second tap comes while the backend still holds the load, so the first start is left
    // suspended halfway.
    model->playRule(0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !model->loadingRuleId(); }));
    // Released only after the stop, so the first start goes on when its card is no longer loading
    // and has to give up before it plays.
    player->holdLoads = false;
    flush();
    // That something does not happen cannot be waited for; the pause gives a late play the time to
    // appear.
    QTest::qWait(20);
    EXPECT_FALSE(model->playingRuleId());
    EXPECT_FALSE(player->calls.contains(QStringLiteral("play"))) << "the overtaken start gave up";
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(QuranReferenceModelTest, ClosingWhileAnExampleLoadsShowsNothing)
{
    ASSERT_TRUE(rulesShown());
    player->holdLoads = true;
    model->playRule(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->loadingRuleId().has_value(); }));
    // The tester watches rows that belong to the model, so it has to go first.
    tester.reset();
    model.reset();
    // Set before the load is released. A model still open answers a failed load with a message, so
    // an empty list shows that the closed one stays silent.
    player->failNextLoad = QStringLiteral("no such file");
    player->holdLoads = false;
    flush();
    QTest::qWait(20);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(player->calls.contains(QStringLiteral("play")));
}

TEST_F(QuranReferenceModelTest, AnExampleThatCannotPlaySaysSo)
{
    QList<TajweedRule> rules = QuranReferenceAssets::fixtureRules();
    // Changed before the rules are first loaded, because the service keeps them after that.
    rules[2].audioAsset = QStringLiteral("../core/tajweed_rules.json");
    assets.writeRules(QuranReferenceAssets::rulesJson(rules));
    ASSERT_TRUE(rulesShown());

    // The three failures come at different stages: while loading, while playing, and on the file
    // name before any load. All end in the same message.
    player->failNextLoad = QStringLiteral("cannot open the file");
    model->playRule(0);
    // Waiting for each message before the next step ties each failure to the rule it was set for.
    ASSERT_TRUE(QTest::qWaitFor([this] { return messages.size() == 1; }));

    player->failWhilePlaying = QStringLiteral("decoder error");
    model->playRule(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return messages.size() == 2; }));

    model->playRule(2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return messages.size() == 3; }));
    EXPECT_FALSE(player->calls.contains("asset " + rules[2].audioAsset)) << "a name leaving the folder is never loaded";

    EXPECT_EQ(messages, QStringList(3, QStringLiteral("Unable to play this offline Tajweed example.")));
    // After a failure no card is left loading or playing.
    EXPECT_FALSE(model->loadingRuleId());
    EXPECT_FALSE(model->playingRuleId());
}
