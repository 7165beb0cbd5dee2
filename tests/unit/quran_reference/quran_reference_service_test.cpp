/*
 * Tests the topic tree on small lists made by hand, and then the service that reads rules and
 * topics from fixture assets. The tree list has a missing parent and loops, on which each walk
 * must still end. The service tests change the asset files between calls, which shows what is held
 * in memory, what is read again, and what comes from the copy on disk. A new service over the same
 * assets plays the part of a later start of the app: it holds no loaded data but finds the copies
 * already made.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "qt_printers.h"
#include "asset_bundle/asset_bundle.h"
#include "data/services/quran/reference/quran_bundled_assets.h"
#include "data/services/quran/reference/quran_reference_service.h"
#include "data/services/quran/reference/quran_topic_tree.h"
#include "quran/quran_reference_fixture.h"
#include "sqlite/sqlite_database.h"
#include "task_wait.h"

namespace {

// An empty name becomes "Topic <id>", so only the topics with a given name can match the words
// searched for below.
QuranTopic topicOf(qint64 id, std::optional<qint64> parent, QList<qint64> verses = {}, const QString &name = {})
{
    return QuranTopic{id, name.isEmpty() ? QStringLiteral("Topic %1").arg(id) : name, parent, std::move(verses)};
}

// Keeps the order of the list, so the comparisons check the order as well.
QList<qint64> idsOf(const QList<QuranTopic> &topics)
{
    QList<qint64> ids;
    for (const QuranTopic &topic : topics)
        ids << topic.id;
    return ids;
}

// 1 root; 2 under a missing parent; 3 its own parent; 4 and 5 each other's parent;
// 6 under 1 with [3, 9] beside 1's own [5, 3, 5]; 7 under 6 with ids seen above.
QuranTopicTree edgeTree()
{
    return QuranTopicTree({topicOf(1, std::nullopt, {5, 3, 5}, QStringLiteral("Prayer")), topicOf(2, 42, {20}),
                           topicOf(3, 3, {30, 31}, QStringLiteral("Mercy")), topicOf(4, 5, {40}), topicOf(5, 4, {50}),
                           topicOf(6, 1, {3, 9}, QStringLiteral("Times")),
                           topicOf(7, 6, {9, 5}, QStringLiteral("Sajdah at dawn"))});
}

// Throws on an unknown id, so a mistyped test stops instead of going on with an empty topic.
QuranTopic in(const QuranTopicTree &tree, qint64 id)
{
    for (const QuranTopic &topic : tree.topics())
        if (topic.id == id)
            return topic;
    throw std::logic_error("no such topic");
}

} // namespace

TEST(QuranTopicTreeTest, RootsAreTopicsWithoutAParentInTheList)
{
    QuranTopicTree tree = edgeTree();
    // The parents of 3, 4 and 5 are all in the list, so none of the three is a root, and no walk
    // from the roots reaches them.
    EXPECT_EQ(idsOf(tree.roots()), (QList<qint64>{1, 2})) << "no parent and a missing parent are roots; loops are not";
    EXPECT_EQ(idsOf(tree.childrenOf(in(tree, 1))), (QList<qint64>{6}));
    // A topic can be its own child here, so a walk down the children has to remember where it has
    // been.
    EXPECT_EQ(idsOf(tree.childrenOf(in(tree, 3))), (QList<qint64>{3}));
    EXPECT_TRUE(tree.childrenOf(in(tree, 7)).isEmpty());

    // A later topic with an id already seen replaces it as the parent's topic.
    QuranTopicTree twice({topicOf(1, std::nullopt, {1}), topicOf(1, std::nullopt, {2}), topicOf(2, 1, {3})});
    // Both entries with id 1 are roots.
    EXPECT_EQ(twice.roots().size(), 2);
    // The first entry holds ayah 1, but the lookup by id finds the later entry with ayah 2, and
    // then adds the 3 of its child.
    EXPECT_EQ(twice.verseIdsFor(twice.roots().first()), (QList<qint64>{2, 3}));
}

TEST(QuranTopicTreeTest, BranchVersesComeOnceInWalkOrderAndAreWalkedOnce)
{
    QuranTopicTree tree = edgeTree();
    const QList<qint64> branch = tree.verseIdsFor(in(tree, 1));
    // Topic 1 gives 5 and 3 and drops its second 5; topic 6 adds only 9, as 3 was seen; topic 7
    // adds nothing.
    EXPECT_EQ(branch, (QList<qint64>{5, 3, 9}));
    const QList<qint64> again = tree.verseIdsFor(in(tree, 1));
    // Copies of a QList share one buffer, so equal addresses mean the same list. The first answer
    // is still alive, so a new walk could not have been given its address.
    EXPECT_EQ(again.constData(), branch.constData()) << "the second answer is the memoised list, not a new walk";
    // Starts with 3, although the walk from topic 1 had already seen it: each branch drops only
    // its own repeats.
    EXPECT_EQ(tree.verseIdsFor(in(tree, 6)), (QList<qint64>{3, 9, 5}));
    EXPECT_EQ(tree.verseIdsFor(in(tree, 7)), (QList<qint64>{9, 5}));
    EXPECT_TRUE(tree.verseIdsFor(topicOf(99, std::nullopt)).isEmpty()) << "a topic the tree does not hold";
}

TEST(QuranTopicTreeTest, LoopsInTheParentLinksEndTheWalk)
{
    QuranTopicTree tree = edgeTree();
    EXPECT_EQ(tree.verseIdsFor(in(tree, 3)), (QList<qint64>{30, 31})) << "its own parent: its own ids only";
    // This and the next check depend on their order. Asking for 4 first walks 5 while 4 is still
    // open, so the list of 5 is stored without 40.
    EXPECT_EQ(tree.verseIdsFor(in(tree, 4)), (QList<qint64>{40, 50})) << "first of a loop: its ids, then the other's";
    EXPECT_EQ(tree.verseIdsFor(in(tree, 5)), (QList<qint64>{50})) << "the other, asked after: as memoised in the loop";
    EXPECT_FALSE(tree.branchMatches(in(tree, 3), QStringLiteral("absent")));
    EXPECT_TRUE(tree.branchMatches(in(tree, 3), QStringLiteral("mercy")));
    // A query without a match has to go all the way round the loop before it can answer.
    EXPECT_FALSE(tree.branchMatches(in(tree, 4), QStringLiteral("absent")));

    // A chain far deeper than any call stack would take.
    QList<QuranTopic> chain{topicOf(0, std::nullopt, {0})};
    // Each topic is the child of the one before it, and id % 7 takes only the values 0 to 6, so
    // 100000 topics give 7 different ayahs.
    for (qint64 id = 1; id < 100000; ++id)
        chain << topicOf(id, id - 1, {id % 7});
    QuranTopicTree deep(chain);
    EXPECT_EQ(deep.verseIdsFor(deep.roots().first()).size(), 7);
    EXPECT_FALSE(deep.branchMatches(deep.roots().first(), QStringLiteral("absent")));
}

TEST(QuranTopicTreeTest, BranchMatchesTakesTheQueryAsGiven)
{
    QuranTopicTree tree = edgeTree();
    struct Case {
        qint64 topic;
        QString query;
        bool matches;
    };
    // Names are compared in lower case but the query is not changed, so "prayer" finds "Prayer"
    // and "Prayer" finds nothing. The caller has to lower the query first. An empty query matches,
    // even for a topic in a loop.
    const Case cases[] = {
        {1, QString(), true},          {2, QString(), true},         {4, QString(), true},
        {1, QStringLiteral("prayer"), true}, {1, QStringLiteral("Prayer"), false},
        {1, QStringLiteral("sajdah"), true}, // a grandchild's name
        {6, QStringLiteral("prayer"), false}, // never upwards
        {1, QStringLiteral("zakat"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tree.branchMatches(in(tree, c.topic), c.query), c.matches) << c.topic << " " << c.query.toStdString();
}

TEST(QuranBundledAssetsTest, TajweedAudioStaysInsideItsFolder)
{
    EXPECT_EQ(QuranBundledAssets::tajweedAudio(QStringLiteral("idgham.mp3")),
              QStringLiteral("assets/quran_resources/tajweed_audio/idgham.mp3"));
    // A name with a slash of either kind, a bare "..", or no name at all is refused with an
    // exception, not shortened to its last part.
    for (const QString &name : {QStringLiteral("../core/tajweed_rules.json"), QStringLiteral("sub/idgham.mp3"),
                                QStringLiteral("..\\secret.mp3"), QStringLiteral(".."), QString()})
        EXPECT_THROW(QuranBundledAssets::tajweedAudio(name), QuranAssetNameError) << name.toStdString();
}

class QuranReferenceServiceTest : public testing::Test {
protected:
    // Hidden files are listed too, so a temporary file left behind would show up in the
    // comparisons.
    QStringList copies() const { return QDir(assets.copiesFolder()).entryList(QDir::Files | QDir::Hidden); }

    QuranReferenceAssets assets;
};

TEST_F(QuranReferenceServiceTest, RulesAreReadInFileOrderAndKept)
{
    auto service = assets.service();
    // Asking for the held rules does not start a load.
    EXPECT_FALSE(service->heldTajweedRules());
    EXPECT_EQ(runTask(service->tajweedRules()), QuranReferenceAssets::fixtureRules());
    // With the asset gone, the second answer can only come from memory.
    assets.removeAsset(QuranBundledAssets::tajweedRules());
    EXPECT_EQ(runTask(service->tajweedRules()).size(), 3) << "kept for the process";
}

TEST_F(QuranReferenceServiceTest, AMalformedRulesFileFailsTheLoadAndTheNextCallReadsAgain)
{
    QByteArray missingMember = QuranReferenceAssets::rulesJson(QuranReferenceAssets::fixtureRules());
    // The text must match the fixture's JSON to the space; otherwise nothing is removed and the
    // file stays valid.
    missingMember.replace("\"audioAsset\": \"qalqalah.wav\",", "");
    // The faults go from the outside in: the top level, the rules member, one entry, and the
    // members of an entry.
    const QByteArray malformed[] = {
        "[]", "{}", "{\"rules\": {}}", "{\"rules\": [1]}", "{\"rules\": [{\"id\": 1}]}", "not json", missingMember,
    };
    for (const QByteArray &json : malformed) {
        assets.writeRules(json);
        auto service = assets.service();
        EXPECT_THROW(runTask(service->tajweedRules()), QuranReferenceFormatError) << json.left(60).toStdString();
        EXPECT_FALSE(service->heldTajweedRules());
    }
    // One service for both calls, to show that a failed load is not remembered.
    auto service = assets.service();
    assets.writeRules(missingMember);
    EXPECT_THROW(runTask(service->tajweedRules()), QuranReferenceFormatError);
    assets.writeRules(QuranReferenceAssets::rulesJson(QuranReferenceAssets::fixtureRules()));
    EXPECT_EQ(runTask(service->tajweedRules()).size(), 3);
}

TEST_F(QuranReferenceServiceTest, TopicsComeFromAPrivateCopyNamedByTheDigest)
{
    // An earlier copy that was cut short is overwritten.
    QDir().mkpath(assets.copiesFolder());
    QFile asset(assets.assetFile(QuranBundledAssets::topicsDatabase()));
    ASSERT_TRUE(asset.open(QIODevice::ReadOnly));
    // The service is expected to name its copy after the SHA-256 of the asset's bytes, so the test
    // works out the same name.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(asset.readAll(), QCryptographicHash::Sha256).toHex());
    const QString copy = assets.copiesFolder() + QStringLiteral("/qurantopics-") + digest + QStringLiteral(".db");
    QFile partial(copy + QStringLiteral(".tmp"));
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.write("cut short");
    // Closed so that the short content is on disk before the service writes to the same path.
    partial.close();

    auto service = assets.service();
    EXPECT_EQ(runTask(service->topics()), QuranReferenceAssets::fixtureTopics()) << "by id, ayahs in their order";
    // The finished copy is the only file, so the .tmp file is gone as well.
    EXPECT_EQ(copies(), QStringList{QFileInfo(copy).fileName()});

    // A second start with the same asset uses the copy as it is: swap its
    // content, and the new start reads the swapped topics.
    QuranReferenceAssets::writeTopicsDatabase(copy, {topicOf(77, std::nullopt, {1})});
    auto secondStart = assets.service();
    // Topic 77 exists only in the swapped copy, so reading it proves that the asset was not copied
    // again.
    EXPECT_EQ(idsOf(runTask(secondStart->topics())), (QList<qint64>{77}));

    // An update that ships other topics makes a copy of its own beside.
    assets.writeTopics({topicOf(5, std::nullopt, {2})});
    auto updated = assets.service();
    EXPECT_EQ(idsOf(runTask(updated->topics())), (QList<qint64>{5}));
    // The copy of the earlier topics stays where it is.
    EXPECT_EQ(copies().size(), 2);
}

// Counts the openings of the topics database.
class CountingReferenceService : public QuranReferenceService {
public:
    using QuranReferenceService::QuranReferenceService;
    int opened = 0;
    // Counts the call and passes on the result or the exception of the base class, so the service
    // behaves as it does without the counter.
    QCoro::Task<std::shared_ptr<SqliteDatabase>> _openTopicsDatabase() override
    {
        ++opened;
        QCoro::Task<std::shared_ptr<SqliteDatabase>> opening = QuranReferenceService::_openTopicsDatabase();
        const std::shared_ptr<SqliteDatabase> database = co_await opening;
        co_return database;
    }
};

TEST_F(QuranReferenceServiceTest, OverlappingFirstLoadsShareOneCopy)
{
    CountingReferenceService service(assets.serviceOptions());
    // QCoro tasks start at the call and not at the await, so all three requests are under way
    // before the first is waited for.
    QCoro::Task<std::shared_ptr<QuranTopicTree>> first = service.topicTree();
    QCoro::Task<std::shared_ptr<QuranTopicTree>> second = service.topicTree();
    QCoro::Task<QList<QuranTopic>> third = service.topics();
    const std::shared_ptr<QuranTopicTree> tree = runTask(std::move(first));
    // The same pointer, so the second caller got the tree of the first and not an equal one.
    EXPECT_EQ(runTask(std::move(second)), tree);
    // All topics with their children; the roots alone are the five below.
    EXPECT_EQ(runTask(std::move(third)).size(), 15);
    EXPECT_EQ(service.opened, 1);
    EXPECT_EQ(copies().size(), 1) << "no temporary file left behind";
    EXPECT_EQ(service.heldTopicTree(), tree);
    EXPECT_EQ(idsOf(tree->roots()), (QList<qint64>{1, 5, 8, 11, 15}));
}

TEST_F(QuranReferenceServiceTest, AFailedTopicsLoadKeepsNothingAndTheNextCallTriesAgain)
{
    const QString database = assets.assetFile(QuranBundledAssets::topicsDatabase());
    const QString aside = database + QStringLiteral(".aside");
    ASSERT_TRUE(QFile::rename(database, aside));
    auto service = assets.service();
    // Any error will do here; what counts is that nothing is held after it.
    EXPECT_ANY_THROW(runTask(service->topicTree()));
    EXPECT_FALSE(service->heldTopicTree());

    // Not a database: the copy is made, the open fails.
    QFile broken(database);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Larger than the bundle keeps, so the restored file is read afresh.
    broken.write(QByteArray(AssetBundle::kMaxCachedBytes + 1, 'x'));
    // Closed before the service reads the file, so that all the bytes are on disk.
    broken.close();
    EXPECT_THROW(runTask(service->topics()), SqliteError);

    // QFile::rename() does not overwrite, so the broken file has to go first.
    ASSERT_TRUE(QFile::remove(database));
    ASSERT_TRUE(QFile::rename(aside, database));
    // Still the same service, after two failures. The restored asset has another digest than the
    // broken one, so the bad copy is not picked up.
    EXPECT_EQ(runTask(service->topicTree())->roots().size(), 5);
}
