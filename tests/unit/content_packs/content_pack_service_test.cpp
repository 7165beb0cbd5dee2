/*
 * Takes ContentPackService through its life on disk: installing a pack from the asset folder,
 * choosing between the shipped and the installed version, and swapping in a pack published on the
 * fixture backend. ensureReady() has to finish before db() can be used, and it throws on failure.
 * checkForUpdate() instead returns false and prints the reason, so the tests compare the captured
 * lines. Each built pack carries a marker text, which shows which file is really open.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "asset_bundle/asset_bundle.h"
#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "content_pack_builder.h"
#include "data/services/content_pack_service.h"
#include "debug_print_capture.h"
#include "sqlite/sqlite_database.h"
#include "task_wait.h"

namespace {

const ContentPackDescriptor kDuas{"duas", "assets/content_packs/duas.sqlite", "duas.sqlite"};
const ContentPackDescriptor kQuran{"quran", "assets/content_packs/quran.sqlite", "quran.sqlite"};

// toHex() gives lower-case digits. That matters because the service compares checksums with regard
// to letter case.
QString sha256Of(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

// Services get plain pointers to the bundle and the client held here. They are created inside the
// test bodies, so they are gone before these members are destroyed.
class ContentPackServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        assets = std::make_unique<AssetBundle>(dir.filePath("assets"));
        buildContentPack(assets->root() + "/" + kDuas.assetPath, 1, "shipped duas");
        buildContentPack(assets->root() + "/" + kQuran.assetPath, 1, "shipped quran");
        backend.initialize(fixture.url(), fixture.anonKey());
        // The table starts empty, so a test that publishes nothing sees a backend that answers
        // with no row.
        fixture.defineTable("content_pack_versions");
    }

    // Each call builds a new service over the same folders, so calling it again within a test
    // stands for restarting the application. Loopback HTTP has to be allowed because the fixture
    // does not serve https.
    std::unique_ptr<ContentPackService> pack(const ContentPackDescriptor &descriptor = kDuas)
    {
        ContentPackOptions options;
        options.documentsFolder = dir.filePath("documents");
        options.assets = assets.get();
        options.backend = &backend;
        options.allowLoopbackHttp = true;
        return std::make_unique<ContentPackService>(descriptor, options);
    }

    QString installed(const QString &file = "duas.sqlite") const
    {
        return dir.filePath("documents/content_packs/" + file);
    }

    // Publishes a pack of the given version on the fixture; checksum: its
    // SHA-256 unless given.
    void publish(qint64 version, const QString &marker, std::optional<QString> checksum = std::nullopt)
    {
        // The version goes into the file name, the pack itself and the row, and the three have to
        // agree for an update to be a valid one.
        const QString file = dir.filePath(QStringLiteral("published/duas-v%1.sqlite").arg(version));
        buildContentPack(file, int(version), marker);
        fixture.addPublicObject("content-packs", QStringLiteral("duas/v%1.sqlite").arg(version), file);
        // Rows add up: publishing twice leaves two rows for the same pack, which one of the
        // failure cases below relies on.
        fixture.seed("content_pack_versions",
                     QJsonArray{QJsonObject{{"pack_name", "duas"},
                                            {"version", version},
                                            {"storage_path", QStringLiteral("duas/v%1.sqlite").arg(version)},
                                            {"checksum_sha256", checksum.value_or(sha256Of(file))}}});
    }

    // Reads through the service's open handle, so it throws if ensureReady() has not completed.
    QString marker(ContentPackService &service) { return packMarker(*service.db()); }

    QTemporaryDir dir;
    std::unique_ptr<AssetBundle> assets;
    BackendFixture fixture;
    BackendClient backend;
    // A failed update check returns the same false as having nothing to update; the printed text
    // is what tells them apart.
    DebugPrintCapture printed;
};

} // namespace

TEST_F(ContentPackServiceTest, FirstRunCopiesTheAssetAndLaterRunsOpenTheInstalledFile)
{
    auto first = pack();
    runTask(first->ensureReady());
    EXPECT_EQ(marker(*first), "shipped duas");
    EXPECT_EQ(runTask(first->_localVersion()), 1);
    // The exact list also proves that no temporary or journal file stays behind after the copy.
    EXPECT_EQ(QDir(dir.filePath("documents/content_packs")).entryList(QDir::Files), QStringList{"duas.sqlite"});

    // An application update that ships the same version again copies nothing.
    buildContentPack(assets->root() + "/" + kDuas.assetPath, 1, "same version again");
    // The first service is closed so that the second has to read the disk. The asset now has
    // another marker under the same version, so an unwanted copy would show up as "same version
    // again".
    first.reset();
    auto second = pack();
    runTask(second->ensureReady());
    EXPECT_EQ(marker(*second), "shipped duas");

    // The two packs share only the folder.
    auto quran = pack(kQuran);
    runTask(quran->ensureReady());
    EXPECT_EQ(marker(*quran), "shipped quran");
    EXPECT_TRUE(printed.lines().isEmpty()) << printed.lines().join('\n').toStdString();
}

TEST_F(ContentPackServiceTest, AShippedPackNewerThanTheInstalledOneReplacesItAndAnOlderOneDoesNot)
{
    // The temporary service dies at the end of this statement, which releases its handle before
    // the file is replaced.
    runTask(pack()->ensureReady());

    // The application update ships version 2: the installed version 1 goes.
    buildContentPack(assets->root() + "/" + kDuas.assetPath, 2, "shipped v2");
    auto updated = pack();
    runTask(updated->ensureReady());
    EXPECT_EQ(marker(*updated), "shipped v2");
    EXPECT_EQ(runTask(updated->_localVersion()), 2);
    // Only a replacement is announced; the first install at the top of this test printed nothing.
    EXPECT_EQ(printed.lines(),
              QStringList{"📦 [ContentPack:duas] replacing version 1 with the shipped version 2"});
    EXPECT_EQ(QDir(dir.filePath("documents/content_packs")).entryList(QDir::Files), QStringList{"duas.sqlite"});
    // Releases the handle, because the test next writes straight to the installed path.
    updated.reset();

    // A pack downloaded from the backend (version 3) outlives an application
    // that ships version 2.
    buildContentPack(installed(), 3, "downloaded v3");
    auto kept = pack();
    runTask(kept->ensureReady());
    EXPECT_EQ(marker(*kept), "downloaded v3");

    // The installed pack stays when no asset is shipped at all.
    kept.reset();
    QFile::remove(assets->root() + "/" + kDuas.assetPath);
    auto withoutAsset = pack();
    runTask(withoutAsset->ensureReady());
    EXPECT_EQ(marker(*withoutAsset), "downloaded v3");
}

TEST_F(ContentPackServiceTest, TheDatabaseBeforeEnsureReadyFailsNamingThePackAndTheMissingStep)
{
    auto service = pack();
    try {
        service->db();
        FAIL() << "no error";
    } catch (const ContentPackStateError &error) {
        EXPECT_STREQ(error.what(), "ContentPackService(duas).ensureReady() must complete before use.");
    }
    // Before the pack is open the version reads as 0, where db() throws.
    EXPECT_EQ(runTask(service->_localVersion()), 0);
}

TEST_F(ContentPackServiceTest, AMissingAssetOrABrokenFileFailsEnsureReady)
{
    QFile::remove(assets->root() + "/" + kDuas.assetPath);
    auto service = pack();
    EXPECT_THROW(runTask(service->ensureReady()), std::runtime_error);
    // The failed install must not leave an empty or partial file that a later start would take for
    // an installed pack.
    EXPECT_FALSE(QFile::exists(installed()));

    QFile broken(installed());
    // Nothing in the test creates the content_packs folder, so this open depends on the failed
    // ensureReady() having made it.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' have no SQLite header, so the file exists but cannot be read as a
    // database. The asset is gone too, so there is nothing to replace it with.
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    EXPECT_THROW(runTask(service->ensureReady()), SqliteError);
    EXPECT_THROW(service->db(), ContentPackStateError);
}

TEST_F(ContentPackServiceTest, TwoCallsAtOnceInstallOnce)
{
    auto service = pack();
    // A QCoro task starts running when it is called, so both installs are under way before either
    // is awaited.
    QCoro::Task<> a = service->ensureReady();
    QCoro::Task<> b = service->ensureReady();
    runTask(std::move(a));
    runTask(std::move(b));
    EXPECT_EQ(marker(*service), "shipped duas");
}

TEST_F(ContentPackServiceTest, AnEqualVersionDownloadsNothing)
{
    auto service = pack();
    runTask(service->ensureReady());
    publish(1, "same");
    EXPECT_FALSE(runTask(service->checkForUpdate()));
    // The versions are compared before anything is fetched: 1 against 1 ends the check after the
    // single row request below.
    EXPECT_TRUE(fixture.requestsTo("/storage/").isEmpty());
    const QList<FixtureRequest> asked = fixture.requestsTo("/rest/v1/content_pack_versions");
    ASSERT_EQ(asked.size(), 1);
    // The commas between the column names arrive percent-encoded as %2C in the raw query.
    EXPECT_EQ(asked[0].rawQuery, "select=version%2Cstorage_path%2Cchecksum_sha256&pack_name=eq.duas");
    EXPECT_TRUE(printed.lines().isEmpty());
}

TEST_F(ContentPackServiceTest, NoPublishedRowMeansNoUpdate)
{
    auto service = pack();
    runTask(service->ensureReady());
    EXPECT_FALSE(runTask(service->checkForUpdate()));
    EXPECT_TRUE(printed.lines().isEmpty());
}

TEST_F(ContentPackServiceTest, ANewerVerifiedPackReplacesTheInstalledOneAndReadersGetTheNewHandle)
{
    auto service = pack();
    runTask(service->ensureReady());
    // This shared pointer keeps the old database open across the update, to be compared and read
    // again afterwards.
    const std::shared_ptr<SqliteDatabase> before = service->db();
    publish(2, "published v2");

    EXPECT_TRUE(runTask(service->checkForUpdate()));
    EXPECT_EQ(marker(*service), "published v2");
    EXPECT_EQ(runTask(service->_localVersion()), 2);
    // Readers have to ask db() again after an update, since a pointer they kept still leads to the
    // old pack.
    EXPECT_NE(service->db(), before);
    // A handle taken before the swap was never closed under its holder.
    EXPECT_EQ(packMarker(*before), "shipped duas");
    EXPECT_EQ(QDir(dir.filePath("documents/content_packs")).entryList(QDir::Files), QStringList{"duas.sqlite"});
    EXPECT_TRUE(printed.lines().isEmpty()) << printed.lines().join('\n').toStdString();

    // The next start opens the updated pack.
    auto restarted = pack();
    runTask(restarted->ensureReady());
    EXPECT_EQ(marker(*restarted), "published v2");
}

TEST_F(ContentPackServiceTest, AChecksumThatDiffersOnlyInLetterCaseIsAMismatch)
{
    auto service = pack();
    runTask(service->ensureReady());
    const QString file = dir.filePath("published/duas-v2.sqlite");
    // Built here only so that it can be hashed. publish() builds it again from the same version
    // and marker, so the upper-case digest differs from the real one in letter case alone.
    buildContentPack(file, 2, "published v2");
    publish(2, "published v2", sha256Of(file).toUpper());

    EXPECT_FALSE(runTask(service->checkForUpdate()));
    EXPECT_EQ(printed.lines(), QStringList{"❌ [ContentPack:duas] checksum mismatch, aborting update"});
    EXPECT_FALSE(QFile::exists(installed() + ".download"));
    // The one storage request shows that the pack was downloaded and then rejected, and the check
    // above that the temporary .download file was removed.
    EXPECT_EQ(fixture.requestsTo("/storage/").size(), 1);
    EXPECT_EQ(marker(*service), "shipped duas");
}

TEST_F(ContentPackServiceTest, WithoutBackendConfigurationTheCheckFailsAndThePackKeepsWorking)
{
    BackendClient unconfigured;
    // The options are written out because pack() would pass the initialised client.
    ContentPackOptions options;
    options.documentsFolder = dir.filePath("documents");
    options.assets = assets.get();
    options.backend = &unconfigured;
    ContentPackService service(kDuas, options);
    runTask(service.ensureReady());

    // The error is turned into false and a printed line, so a caller need not catch anything and
    // the open pack stays usable.
    EXPECT_FALSE(runTask(service.checkForUpdate()));
    EXPECT_EQ(printed.lines(),
              QStringList{"❌ [ContentPack:duas] update check failed: the backend client is not initialised"});
    EXPECT_EQ(marker(service), "shipped duas");
}

TEST_F(ContentPackServiceTest, FailedChecksPrintTheReasonAndLeaveThePackAsItWas)
{
    auto service = pack();
    runTask(service->ensureReady());

    struct Case {
        const char *name;
        // Kept as a function because the rows may only be seeded after the loop has cleared those
        // of the case before.
        std::function<void()> arrange;
        const char *reason;
    };
    const std::vector<Case> cases{
        {"a version that is not an integer",
         [&] {
             // The version is the JSON string "2". It is refused, not converted, although 2 would
             // be newer than the installed 1.
             fixture.seed("content_pack_versions",
                          QJsonArray{QJsonObject{{"pack_name", "duas"}, {"version", "2"}, {"storage_path", "duas/v2.sqlite"},
                                                 {"checksum_sha256", "00"}}});
         },
         "the published version is not an integer"},
        {"a missing object",
         [&] {
             // Version 3 is newer than 1, so the download is attempted and fails on the absent
             // object; the checksum "00" is never compared.
             fixture.seed("content_pack_versions",
                          QJsonArray{QJsonObject{{"pack_name", "duas"}, {"version", 3}, {"storage_path", "duas/gone.sqlite"},
                                                 {"checksum_sha256", "00"}}});
         },
         "the download failed with HTTP status 400"},
        {"a download over the size cap", [&] { publish(4, "too big"); }, "the download is larger than 2048 bytes"},
        {"two rows for one pack",
         [&] {
             // The row is requested as a single JSON object, so two matches are an error and the
             // higher version is not picked.
             publish(5, "one");
             publish(6, "two");
         },
         "JSON object requested, multiple (or no) rows returned"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A row left from the previous case would turn this one into the two-row failure.
        fixture.clearRows("content_pack_versions");
        c.arrange();
        printed.clear();
        ContentPackOptions options;
        options.documentsFolder = dir.filePath("documents");
        options.assets = assets.get();
        options.backend = &backend;
        options.allowLoopbackHttp = true;
        // Smaller than a built pack, so version 4 exceeds it. The other cases fail before any pack
        // data arrives, so the cap does not affect them.
        options.maxDownloadBytes = 2048;
        ContentPackService capped(kDuas, options);
        runTask(capped.ensureReady());
        EXPECT_FALSE(runTask(capped.checkForUpdate()));
        EXPECT_EQ(printed.lines(), QStringList{QStringLiteral("❌ [ContentPack:duas] update check failed: ") + c.reason});
        EXPECT_FALSE(QFile::exists(installed() + ".download"));
        EXPECT_EQ(marker(capped), "shipped duas");
    }
}

TEST_F(ContentPackServiceTest, DownloadsMustBeHttpsUnlessTheTestSettingAllowsTheFixture)
{
    ContentPackOptions options;
    options.documentsFolder = dir.filePath("documents");
    options.assets = assets.get();
    options.backend = &backend;
    ContentPackService strict(kDuas, options); // allowLoopbackHttp off, as in the application
    runTask(strict.ensureReady());
    // Something newer has to be published, or the check would end quietly before it reached the
    // download.
    publish(2, "published v2");

    EXPECT_FALSE(runTask(strict.checkForUpdate()));
    ASSERT_EQ(printed.lines().size(), 1);
    EXPECT_TRUE(printed.lines()[0].startsWith("❌ [ContentPack:duas] update check failed: refused to connect: only https"))
        << printed.lines()[0].toStdString();
    // The refusal comes before any connection for the file is made, so the fixture sees no storage
    // request.
    EXPECT_TRUE(fixture.requestsTo("/storage/").isEmpty());
    EXPECT_EQ(marker(strict), "shipped duas");
}
