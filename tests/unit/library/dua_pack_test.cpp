/*
 * Checks the du'a content pack from its source data to the screen: the shipped SQLite file, the
 * table that copies du'a into feelings, and the repository that reads an installed pack. Tests of
 * the shipped data install it into a temporary folder through the content pack service, while the
 * repository tests use a small fixture pack with known rows. The service must finish ensureReady
 * before a read, so a test that wants an older or damaged pack in place writes the file first and
 * readies the service afterwards.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "asset_bundle/asset_bundle.h"
#include "checkout_path.h"
#include "data/repositories/dua_repository.h"
#include "dua_pack_fixture.h"
#include "dua_pack_source.h"
#include "sqlite/sqlite_database.h"
#include "task_wait.h"
#include "fake_library_navigator.h"
#include "ui/features/content/view_models/duas_screen_model.h"
#include "ui/features/content/view_models/feelings_model.h"

#include <QRandomGenerator>

namespace {

// A du'a without an id shows as -1, so it turns up as a mismatch in the compared list instead of
// being left out.
QList<qint64> idsOf(const QList<Dua> &duas)
{
    QList<qint64> ids;
    for (const Dua &dua : duas)
        ids << dua.id.value_or(-1);
    return ids;
}

QStringList namesOf(const QList<DuaCategory> &categories)
{
    QStringList names;
    for (const DuaCategory &category : categories)
        names << category.name;
    return names;
}

// Gives the first column of the first row, or -1 when there is no row, which none of the expected
// counts and ids equals.
qint64 scalar(SqliteDatabase &db, const char *sql)
{
    auto statement = db.prepare(sql);
    return statement.next() ? statement.columnInt(0) : -1;
}

// Every du'a of a pack as "id category title", in id order.
QStringList duaIdentities(const QString &path)
{
    SqliteDatabase db(path, SqliteDatabase::OpenMode::ReadOnly);
    auto statement = db.prepare("SELECT id, category, title FROM duas ORDER BY id");
    QStringList identities;
    // Category and title go in through a single arg call, so a percent sign with a digit inside
    // the category is not taken for the placeholder of the title.
    while (statement.next())
        identities << QStringLiteral("%1 %2 %3").arg(statement.columnInt(0)).arg(statement.columnText(1), statement.columnText(2));
    return identities;
}

} // namespace

// The shipped pack as the application reads it.
class ShippedPack {
public:
    // installed: a pack that the application shipped earlier, put in place
    // before this one is readied.
    explicit ShippedPack(const std::function<void(const QString &path)> &installed = {})
    {
        // The service has not run yet, so the folder does not exist, and SQLite does not create
        // missing directories. The earlier pack must lie at the very path the service installs to.
        if (installed) {
            QDir().mkpath(folder.filePath("content_packs"));
            installed(folder.filePath("content_packs/duas.sqlite"));
        }
        ContentPackOptions options;
        options.documentsFolder = folder.path();
        options.assets = &assets;
        pack = std::make_shared<ContentPackService>(
            ContentPackDescriptor{"duas", "assets/content_packs/duas.sqlite", "duas.sqlite"}, options);
        // Readied inside the constructor, after any earlier pack was written, so a repository can
        // be read as soon as the object exists.
        runTask(pack->ensureReady());
    }
    // The repository shares the service, which works on this object's folder and assets. Keep this
    // object alive for as long as the repository is in use.
    DuaRepository repository() const { return DuaRepository(pack); }

private:
    // Folder and assets come before the service so that they are destroyed after it.
    QTemporaryDir folder;
    AssetBundle assets{AssetBundle::defaultRoot()};
    std::shared_ptr<ContentPackService> pack;
};

TEST(ShippedDuaPack, HoldsTheDataInFiveNumberedCategoriesWithStableIds)
{
    const QString shipped = AssetBundle::defaultRoot() + "/assets/content_packs/duas.sqlite";
    ASSERT_TRUE(QFile::exists(shipped)) << shipped.toStdString();
    {
        // Opened read-only, and in a scope of its own, so that the check neither changes the
        // shipped file nor keeps it open.
        SqliteDatabase db(shipped, SqliteDatabase::OpenMode::ReadOnly);
        // Must be above the version of a pack already installed, or that pack would stay in place;
        // the first version is finished with 1 further down.
        EXPECT_EQ(scalar(db, "PRAGMA user_version"), 2);
        // The join leaves out the copies kept under feelings, which sit in the same table. The
        // five collections add up to 19 + 19 + 13 + 38 + 8 = 97.
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM duas d JOIN categories c ON c.name = d.category "
                             "WHERE c.kind = 'dua'"),
                  97);
        EXPECT_EQ(scalar(db, "SELECT MIN(id) FROM duas"), 1001);
        // WAL mode is stored in the file itself, and a database in that mode needs companion files
        // beside it even for reading. A pack that ships as one file must therefore report
        // "delete".
        auto mode = db.prepare("PRAGMA journal_mode");
        ASSERT_TRUE(mode.next());
        EXPECT_EQ(mode.columnText(0), "delete");
    }
    // The data's licence travels with the pack.
    QFile licence(AssetBundle::defaultRoot() + "/assets/content_packs/duas-LICENSE.txt");
    QFile source(checkoutPath(MIQVERA_DUA_PACK_DATA "/LICENSE"));
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(licence.readAll(), source.readAll());

    // Read as the application reads it.
    QTemporaryDir folder;
    ShippedPack shippedPack;
    DuaRepository repository = shippedPack.repository();
    EXPECT_EQ(namesOf(runTask(repository.fetchDuaCategories())),
              (QStringList{"1. Morning Dhikr", "2. Evening Dhikr", "3. Dhikr After Salah", "4. Daily Dua",
                           "5. Selected Dua"}));
    // The first and last id of each collection, both included. The thousands give the collection's
    // number, so 4038 is the 38th du'a of the fourth.
    const QList<std::pair<QString, QList<qint64>>> ranges = {
        {"1. Morning Dhikr", {1001, 1019}}, {"2. Evening Dhikr", {2001, 2019}}, {"3. Dhikr After Salah", {3001, 3013}},
        {"4. Daily Dua", {4001, 4038}},     {"5. Selected Dua", {5001, 5008}},
    };
    for (const auto &[category, range] : ranges) {
        QList<qint64> expected;
        for (qint64 id = range[0]; id <= range[1]; ++id)
            expected << id;
        EXPECT_EQ(idsOf(runTask(repository.fetchDuasByCategory(category))), expected) << category.toStdString();
    }
    // The list is a temporary that ends with this statement, so the du'a is copied out of it.
    const Dua first = runTask(repository.fetchDuasByCategory("1. Morning Dhikr")).first();
    EXPECT_EQ(first.title, "Ayatul Kursi");
    EXPECT_EQ(first.reference, "HR. at-Tirmidzi: 2879");
    EXPECT_EQ(first.explanation, "Recite 1x");
    EXPECT_TRUE(first.virtue->startsWith("Whoever reads this verse in the morning"));
    EXPECT_TRUE(first.transliteration->startsWith("allahu la ilaha illa huwa"));
    EXPECT_FALSE(first.hadithArabic.has_value());

    // A second build gives every du'a the same id.
    const QString rebuilt = folder.filePath("rebuilt.sqlite");
    buildDuaPack(checkoutPath(MIQVERA_DUA_PACK_DATA), checkoutPath(MIQVERA_DUA_PACK_SCHEMA), rebuilt);
    // Compares id, category and title instead of bytes, since stored references to a du'a depend
    // on its id and not on how the file is laid out.
    EXPECT_EQ(duaIdentities(rebuilt), duaIdentities(shipped));
}

TEST(ShippedDuaPack, EveryFeelingOfThePickerOpensCopiesOfTheCollectionsDua)
{
    ShippedPack shippedPack;
    DuaRepository repository = shippedPack.repository();
    // The collections' du'a by id, to look up the original of each copy. Feelings are not among
    // the listed categories, so no copy gets in here.
    QHash<qint64, Dua> collected;
    for (const DuaCategory &category : runTask(repository.fetchDuaCategories())) {
        for (const Dua &dua : runTask(repository.fetchDuasByCategory(category.name)))
            collected.insert(*dua.id, dua);
    }
    // Shared by all the feelings: a copy's id must be unique in the whole pack, even where two
    // feelings copy the same du'a.
    QSet<qint64> ids;
    int feelings = 0;
    for (const FeelingGroup &group : FeelingsModel::catalogue()) {
        for (const QString &feeling : group.feelings) {
            ++feelings;
            // A feeling is stored as a category whose name is this prefix and the picker's label,
            // so a label changed on one side alone would come back empty here.
            const QList<FeelingDua> duas = runTask(repository.fetchFeelingDuasByCategory("Feeling " + feeling));
            ASSERT_FALSE(duas.isEmpty()) << feeling.toStdString();
            for (const FeelingDua &dua : duas) {
                EXPECT_FALSE(ids.contains(dua.id)) << dua.id;
                ids.insert(dua.id);
                // A copy: the same texts as the collection's du'a it names.
                const Dua source = collected.value(dua.id % 10000);
                // A text missing from the source reads as "-" in a feeling's du'a, so the expected
                // value gets the same replacement.
                EXPECT_EQ(dua.translation, source.translation.value_or("-")) << feeling.toStdString() << dua.id;
                EXPECT_EQ(dua.arabic, source.arabic.value_or("-")) << dua.id;
                EXPECT_FALSE(dua.title.isEmpty()) << dua.id;
            }
        }
    }
    // Guards against a catalogue that lost entries, which the loop alone would pass without
    // notice.
    EXPECT_EQ(feelings, 51);
    // A feeling's copy never turns up as a search result of its own.
    const QList<Dua> found = runTask(repository.searchDuas("grief"));
    EXPECT_FALSE(found.isEmpty());
    for (const Dua &dua : found)
        EXPECT_FALSE(dua.category.startsWith("Feeling")) << *dua.id;

    // Despair and self-harm open on the du'a for distress, then for anxiety
    // and grief.
    for (const QString feeling : {"Suicidal", "Desperate", "Depressed"}) {
        QList<qint64> sources;
        for (const FeelingDua &dua : runTask(repository.fetchFeelingDuasByCategory("Feeling " + feeling)))
            sources << dua.id % 10000;
        // Only the first two are fixed, and in this order; what follows them may change. A list
        // shorter than two fails as well.
        EXPECT_EQ(sources.mid(0, 2), (QList<qint64>{1013, 4031})) << feeling.toStdString();
    }
}

TEST(ShippedDuaPack, ReplacesAnInstalledFirstVersionThatHadNoFeelings)
{
    // The first shipped pack: the collections without a feeling category.
    ShippedPack shippedPack([](const QString &path) {
        // Runs inside the constructor of ShippedPack, before the service is readied, so the
        // service finds this file already installed.
        DuaPackWriter writer(path, checkoutPath(MIQVERA_DUA_PACK_SCHEMA));
        for (const DuaPackCollection &collection : readDuaPackSource(checkoutPath(MIQVERA_DUA_PACK_DATA))) {
            writer.addCategory(collection.name, QStringLiteral("dua"), collection.number);
            for (const DuaPackRow &row : collection.rows)
                writer.addDua(row);
        }
        // Finished with 1, below the 2 of the shipped pack. This makes it an older pack to
        // replace, although its tables and rows are intact.
        writer.finish(1);
    });
    DuaRepository repository = shippedPack.repository();
    // The pack written above has no feeling category, so rows here can only come from the shipped
    // one.
    EXPECT_FALSE(runTask(repository.fetchFeelingDuasByCategory("Feeling Sad")).isEmpty());
    EXPECT_FALSE(runTask(repository.fetchFeelingDuasByCategory("Feeling Suicidal")).isEmpty());
}

TEST(DuaPackFeelings, TheTableMayNameOnlyCompleteDuaTheCollectionsHold)
{
    const QList<DuaPackCollection> collections = readDuaPackSource(checkoutPath(MIQVERA_DUA_PACK_DATA));
    const QList<DuaPackCollection> shipped = feelingCollections(collections, feelingDuaTable());
    // One collection comes out for each entry of the table, in the table's order.
    ASSERT_EQ(shipped.size(), feelingDuaTable().size());
    EXPECT_EQ(shipped.first().name, "Feeling Sad");
    // 101 * 10000 + 4031: the last four digits keep the source du'a readable in the copy's id.
    EXPECT_EQ(shipped.first().rows.first().id, 1'014'031);

    // A title of blanks counts as missing. The change is made to a copy, so the other cases still
    // see the complete collections, and the du'a it touches is 1001, the one the last case names.
    QList<DuaPackCollection> untitled = collections;
    untitled[0].rows[0].title = QString(" ");
    // Each case breaks one rule, and the message must name the feeling and, where there is one,
    // the du'a at fault. 4099 lies past the last id of its collection, 4038.
    const struct {
        QList<FeelingDuas> table;
        QList<DuaPackCollection> collections;
        const char *error;
    } cases[] = {
        {{{"Sad", {4031, 4099}}}, collections, "feeling \"Sad\": names du'a 4099, which no collection holds"},
        {{{"Sad", {4031, 4031}}}, collections, "feeling \"Sad\": names du'a 4031 twice"},
        {{{"Sad", {}}}, collections, "feeling \"Sad\": names no du'a"},
        {{{"Sad", {4031}}, {"Sad", {4029}}}, collections, "feeling \"Sad\": is empty, padded or named twice"},
        {{{"Sad", {1001}}}, untitled, "feeling \"Sad\": names du'a 1001, which lacks a title, Arabic or translation"},
    };
    for (const auto &c : cases) {
        try {
            feelingCollections(c.collections, c.table);
            // Reached only when the table was accepted. It records a failure without ending the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.error;
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}

// The members build on one another in this order: the pack needs the folder, and the repository
// needs the pack's service. The pack is ready by the time a test body starts.
class DuaRepositoryTest : public testing::Test {
protected:
    QTemporaryDir folder;
    DuaFixturePack pack{folder.path()};
    DuaRepository repository{pack.service()};

    QList<qint64> search(const QString &query) { return idsOf(runTask(repository.searchDuas(query))); }
};

TEST_F(DuaRepositoryTest, CategoriesWithoutDuaAndFeelingsAreNotListed)
{
    EXPECT_EQ(namesOf(runTask(repository.fetchDuaCategories())), dua_fixture::duaCategoriesWithDuas());
    // A category that is in the pack but has no du'a reads as an empty list and not as an error.
    EXPECT_TRUE(runTask(repository.fetchDuasByCategory(dua_fixture::kEmptyCategory)).isEmpty());
}

TEST_F(DuaRepositoryTest, ACategoryReadsInOrderWithAbsentAndEmptyFieldsKept)
{
    const QList<Dua> duas = runTask(repository.fetchDuasByCategory(dua_fixture::kSevenCategory));
    EXPECT_EQ(idsOf(duas), (QList<qint64>{101, 102, 103, 104, 105, 106, 107}));
    // A missing field must stay distinct from an empty one: this row has no title, translation or
    // virtue at all, while the next has them as empty texts.
    const Dua &absent = duas[1];
    EXPECT_EQ(absent.category, dua_fixture::kSevenCategory);
    EXPECT_FALSE(absent.title.has_value());
    EXPECT_FALSE(absent.translation.has_value());
    EXPECT_FALSE(absent.virtue.has_value());
    const Dua &empty = duas[2];
    // An optional without a value is not equal to an empty QString, so this also proves that the
    // field is present.
    EXPECT_EQ(empty.title, QString());
    EXPECT_EQ(empty.translation, QString());
    EXPECT_EQ(duas[3].arabic, dua_fixture::multiLineArabic());
    EXPECT_EQ(runTask(repository.fetchDuasByCategory(dua_fixture::kOneCategory)).size(), 1);
    EXPECT_TRUE(runTask(repository.fetchDuasByCategory(" 2. Evening")).isEmpty()); // du'a names match exactly
}

TEST_F(DuaRepositoryTest, FeelingsAreFoundByTheTrimmedName)
{
    // Spaces and tabs around a feeling's name are ignored, unlike those around a du'a category.
    // Letter case still counts, as the lower-case name below shows.
    for (const QString name : {"Feeling Sad", " Feeling Sad ", "Feeling Sad\t"}) {
        const QList<FeelingDua> duas = runTask(repository.fetchFeelingDuasByCategory(name));
        ASSERT_EQ(duas.size(), 2) << name.toStdString();
        EXPECT_EQ(duas[0].id, dua_fixture::kFirstSadId);
        EXPECT_EQ(duas[0].title, QString());
        EXPECT_FALSE(duas[0].transliteration.has_value());
        EXPECT_EQ(duas[1].id, dua_fixture::kFirstSadId + 1);
    }
    EXPECT_EQ(runTask(repository.fetchFeelingDuasByCategory("Feeling Urge to Sin")).size(), 1);
    EXPECT_TRUE(runTask(repository.fetchFeelingDuasByCategory(dua_fixture::kEmptyFeeling)).isEmpty());
    EXPECT_TRUE(runTask(repository.fetchFeelingDuasByCategory("feeling sad")).isEmpty());
}

TEST_F(DuaRepositoryTest, SearchMatchesTheFoldedQueryLiterallyInTheDuaCategoriesOnly)
{
    // Queries are plain text: "%" and "_" find only the du'a that contains those characters, and
    // "d_e" finds nothing although "due" is there. ASCII case is folded, and so are Arabic
    // diacritics, tatweel and letter variants, so a query typed without marks finds a text written
    // with them.
    const QList<std::pair<QString, QList<qint64>>> cases = {
        {"ameen", {201}},                       // anywhere, in any case of ASCII letters
        {"rabbi zidni", {103}},                 // the transliteration
        {"الرَّحْمَنِ", {104}},                  // the Arabic
        {"dua 105", {105}},                     // the title
        {"'", {103, 107}},
        {"\"ameen\";", {201}},
        {"-- in silence --", {201}},
        {"%", {107}},
        {"_", {107}},
        {"due_to", {107}},
        {"due%to", {}},                         // wildcards match only themselves
        {"d_e", {}},
        {"\\", {}},
        {"'; DROP TABLE duas; --", {}},
        {"dua 9002", {}},                       // a feeling's du'a is not a search result
        {"forgive me (30", {301, 302}},
        // Arabic with and without its diacritics, tatweel and letter forms.
        {"الحمد لله", {104}},
        {"الْحَمْدُ لِلَّهِ", {104}},
        {"الحمـــد", {104}},
        {"امين", {104}},
        {"آمِين", {104}},
        {"واتوب", {105}},
        {"وَأَتُوبُ", {105}},
    };
    for (const auto &[query, expected] : cases)
        EXPECT_EQ(search(query), expected) << query.toStdString();
    // One of the queries spells out a DROP TABLE. A category without du'a is not listed, so the
    // full number of categories shows that the rows are still there.
    EXPECT_EQ(runTask(repository.fetchDuaCategories()).size(), dua_fixture::duaCategoriesWithDuas().size());
}

TEST(DuaRepository, ADamagedInstalledPackIsPutBackFromTheShippedCopy)
{
    // The assertion returns from this lambda only, so a file that cannot be opened is reported
    // while the test goes on.
    const auto writeBytes = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // The four fail at different points. Random bytes are no database, and the halved file keeps a
    // valid header but lacks pages. A file of zero bytes opens as an empty database, and the last
    // one has the right tables without rows, so those two show as damaged only when their content
    // is looked at.
    const std::pair<const char *, std::function<void(const QString &)>> damages[] = {
        {"random bytes",
         [&](const QString &path) {
             QByteArray bytes(16384, '\0');
             // A fixed seed gives the same bytes on each run, so a failure can be repeated.
             QRandomGenerator noise(92);
             for (char &byte : bytes)
                 byte = char(noise.bounded(256));
             writeBytes(path, bytes);
         }},
        {"cut short",
         [](const QString &path) {
             dua_fixture::build(path);
             QFile file(path);
             ASSERT_TRUE(file.resize(file.size() / 2));
         }},
        {"zero bytes", [&](const QString &path) { writeBytes(path, {}); }},
        {"empty tables",
         [](const QString &path) { DuaPackWriter(path, checkoutPath(MIQVERA_DUA_PACK_SCHEMA)).finish(1); }},
    };
    for (const auto &[damage, make] : damages) {
        QTemporaryDir folder;
        // Left unready so that the damaged file can be put in place before the service first looks
        // for an installed pack.
        DuaFixturePack pack(folder.path(), /*makeReady=*/false);
        ASSERT_TRUE(QDir().mkpath(folder.filePath("documents/content_packs")));
        make(folder.filePath("documents/content_packs/duas.sqlite"));
        runTask(pack.service()->ensureReady());
        const auto repository = std::make_shared<DuaRepository>(pack.service());
        EXPECT_EQ(namesOf(runTask(repository->fetchDuaCategories())), dua_fixture::duaCategoriesWithDuas()) << damage;
        // The du'a library lists its categories rather than its offline view.
        DuasScreenModel screen(repository, std::make_shared<FakeLibraryNavigator>());
        runTask(screen.load());
        EXPECT_EQ(screen.state(), DuasScreenModel::Loaded) << damage;
    }
}

TEST(DuaRepository, APackThatIsNotReadyFailsEveryRead)
{
    QTemporaryDir folder;
    DuaFixturePack pack(folder.path(), /*makeReady=*/false);
    DuaRepository repository(pack.service());
    // A std::string, so that the comparison with what() is by content and not by pointer.
    const std::string message = "ContentPackService(duas).ensureReady() must complete before use.";
    const std::vector<std::function<void()>> reads = {
        [&] { runTask(repository.fetchDuaCategories()); },
        [&] { runTask(repository.fetchDuasByCategory(dua_fixture::kSevenCategory)); },
        [&] { runTask(repository.fetchFeelingDuasByCategory("Feeling Sad")); },
        [&] { runTask(repository.searchDuas("a")); },
    };
    for (const auto &read : reads) {
        try {
            read();
            ADD_FAILURE() << "a read succeeded";
        } catch (const ContentPackStateError &error) {
            // Only this exception type is caught; any other escapes the loop and fails the test.
            EXPECT_EQ(error.what(), message);
        }
    }
}
