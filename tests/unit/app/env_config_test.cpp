/*
 * Checks how the environment file is parsed and loaded through the asset bundle, then the two
 * rules of the bundle itself: it reads nothing outside its folder, and it caches files up to a
 * size limit only. The tests put real files into temporary folders, so loading takes its normal
 * path.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "utils/env_config.h"
#include "asset_bundle/asset_bundle.h"

TEST(EnvConfig, ReadsKeyValueLines)
{
    // Each line tries one rule: comment, plain pair, blank line, spaces with quotes and a carriage
    // return, empty value, and a line without an equals sign. The value abc=def shows that only
    // the first equals sign splits.
    const EnvConfig config = EnvConfig::parse("# backend\n"
                                              "SUPABASE_URL=https://example.supabase.co\n"
                                              "\n"
                                              "  SUPABASE_ANON_KEY = \"abc=def\"  \r\n"
                                              "GOOGLE_PLACES_API_KEY=\n"
                                              "not a line\n");
    EXPECT_TRUE(config.isLoaded());
    EXPECT_EQ(config.get("SUPABASE_URL"), "https://example.supabase.co");
    EXPECT_EQ(config.get("SUPABASE_ANON_KEY"), "abc=def");
    EXPECT_FALSE(config.get("GOOGLE_PLACES_API_KEY").has_value()); // empty counts as absent
    EXPECT_FALSE(config.get("MISSING").has_value());
}

TEST(EnvConfig, MissingAssetIsAnError)
{
    QTemporaryDir folder;
    AssetBundle assets(folder.path());
    EXPECT_THROW(EnvConfig::load(assets), EnvConfigError);

    QFile file(folder.filePath(".env"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SUPABASE_URL=https://x.example\n");
    // Closing flushes the bytes to disk before the bundle reads them.
    file.close();
    EXPECT_EQ(EnvConfig::load(assets).get("SUPABASE_URL"), "https://x.example");
}

TEST(AssetBundle, NeverReadsOutsideItsFolder)
{
    QTemporaryDir folder;
    // The bundle's root lies one level below the secret, so both relative paths really lead to an
    // existing file; a refusal is not just a missing file.
    QDir(folder.path()).mkpath("bundle/assets");
    QFile secret(folder.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("x");
    secret.close();

    AssetBundle assets(folder.filePath("bundle"));
    EXPECT_FALSE(assets.loadBytes("../secret.txt").has_value());
    EXPECT_FALSE(assets.loadBytes("assets/../../secret.txt").has_value());
    // An absolute path to an existing file must not replace the bundle's folder.
    EXPECT_FALSE(assets.loadBytes(folder.filePath("secret.txt")).has_value());
    EXPECT_FALSE(assets.loadBytes("assets/missing.png").has_value());
}

// Rewriting the files on disk shows which reads came from the cache.
TEST(AssetBundle, KeepsSmallFilesButNeverALargeOne)
{
    QTemporaryDir folder;
    // The file closes when the lambda ends, so its bytes are on disk before the next read. A
    // failed ASSERT_TRUE leaves only the lambda, not the test.
    auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    // The limit is inclusive: exactly kMaxCachedBytes is kept, one byte more is read from disk
    // each time.
    const QByteArray small(AssetBundle::kMaxCachedBytes, 'a');
    const QByteArray large(AssetBundle::kMaxCachedBytes + 1, 'b');
    write("small.txt", small);
    write("large.json", large);

    AssetBundle assets(folder.path());
    EXPECT_EQ(assets.loadBytes("small.txt"), small);
    EXPECT_EQ(assets.loadBytes("large.json"), large);
    write("small.txt", "changed");
    write("large.json", "changed");
    EXPECT_EQ(assets.loadBytes("small.txt"), small);
    EXPECT_EQ(assets.loadBytes("large.json"), QByteArray("changed"));
}
