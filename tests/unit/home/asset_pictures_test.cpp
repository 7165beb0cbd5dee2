/*
 * Checks that pictures come back at the size asked for and that paths leading nowhere or out of
 * the folder give a null picture. The tests go through one shared store, first with decodeAside()
 * and then with picture(), and at the end through a provider over the same folder. Because the
 * store outlives a test, it is emptied before and after.
 */
#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ui/core/asset_picture_provider.h"

namespace {

// An asset folder with one 100 × 100 picture, and one beside the folder
// that no path may reach.
class AssetPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AssetPictures::shared().clear();
        ASSERT_TRUE(QDir(folder.path()).mkpath("assets/assets/icons"));
        root = folder.filePath("assets");
        QImage red(100, 100, QImage::Format_ARGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(root + "/assets/icons/red.png", "PNG"));
        // A real, readable picture, so a null result for it means the path was refused and not
        // that the file was missing.
        ASSERT_TRUE(red.save(folder.filePath("outside.png"), "PNG"));
    }
    void TearDown() override { AssetPictures::shared().clear(); }

    QTemporaryDir folder;
    QString root;
};

} // namespace

TEST_F(AssetPicturesTest, APictureDecodedAsideIsTheOneAskedForAtItsSize)
{
    AssetPictures::shared().decodeAside(root, {"assets/icons/red.png"}, QSize(52, 52));
    const struct {
        QSize asked;
        // Decoded at 52, asked for at 26, the picture must come back as 26 × 26; without a size it
        // keeps its own 100 × 100.
        QSize given;
    } cases[] = {{{52, 52}, {52, 52}}, {{}, {100, 100}}, {{26, 26}, {26, 26}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked.width());
        const QImage picture = AssetPictures::shared().picture(root, "assets/icons/red.png", c.asked);
        ASSERT_EQ(picture.size(), c.given);
        EXPECT_EQ(QColor(picture.pixel(c.given.width() / 2, c.given.height() / 2)), QColor(Qt::red));
    }
    // Asked again, the same picture.
    EXPECT_EQ(AssetPictures::shared().picture(root, "assets/icons/red.png", QSize(52, 52)).cacheKey(),
              AssetPictures::shared().picture(root, "assets/icons/red.png", QSize(52, 52)).cacheKey());
}

TEST_F(AssetPicturesTest, AMissingPictureOrOneOutsideTheFolderIsNull)
{
    AssetPictures::shared().decodeAside(root, {"assets/icons/missing.png"}, QSize(52, 52));
    EXPECT_TRUE(AssetPictures::shared().picture(root, "assets/icons/missing.png", QSize(52, 52)).isNull());
    // Tried through decodeAside() first, so a picture let in there would show up in the loop
    // below.
    AssetPictures::shared().decodeAside(root, {"assets/../../outside.png"}, QSize());
    for (const QString &outside : {QStringLiteral("../outside.png"), QStringLiteral("assets/../../outside.png"),
                                   folder.filePath("outside.png")})
        EXPECT_TRUE(AssetPictures::shared().picture(root, outside, QSize()).isNull()) << outside.toStdString();

    AssetPictureProvider provider(root);
    QSize size;
    EXPECT_TRUE(provider.requestImage("assets/icons/missing.png", &size, QSize()).isNull());
    EXPECT_EQ(provider.requestImage("assets/icons/red.png", &size, QSize(20, 20)).size(), QSize(20, 20));
    EXPECT_EQ(size, QSize(20, 20));
}
