/*
 * Checks the desktop icons from the files on disk to the pixels handed out. The names and style
 * folders must match the shipped files, and an image id built from them must be drawn by the
 * provider in the requested colour and size, with a blank picture for ids it does not know. The
 * later tests cover the two marks, pictures drawn before they are asked for, and the list of
 * requests kept in a file between runs. Most tests read the real assets, so they need the asset
 * folder in place.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "asset_bundle/asset_bundle.h"
#include "ui/features/desktop/views/kit/desktop_glyphs.h"
#include "ui/features/desktop/views/kit/glyph_image_provider.h"

namespace {

QString assetRoot() { return AssetBundle::defaultRoot(); }

// Stops at the first pixel that is not fully transparent. A null image has no rows, so it counts
// as unpainted, just like a blank one.
bool hasPaint(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

TEST(Glyphs, EveryNameHasAFileInEachStyleFolderAndNothingElseIsThere)
{
    EXPECT_EQ(DesktopGlyphs::names().size(), 43);
    for (const QString &style : DesktopGlyphs::styles()) {
        SCOPED_TRACE(style.toStdString());
        const QDir folder(QDir(assetRoot()).filePath(QStringLiteral("assets/icons/desktop/") + style));
        QStringList files = folder.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
        QStringList expected;
        for (const QString &name : DesktopGlyphs::names())
            expected << name + QStringLiteral(".svg");
        // Both lists are in name order, so comparing them catches a missing file as well as a
        // stray one.
        expected.sort();
        EXPECT_EQ(files, expected);
        for (const QString &name : DesktopGlyphs::names()) {
            // Rendering each file also catches one that exists but cannot be read as SVG or draws
            // nothing.
            const QImage image = GlyphImageProvider::renderSvg(
                QDir(assetRoot()).filePath(DesktopGlyphs::assetPath(style, name)), QSize(24, 24));
            EXPECT_TRUE(hasPaint(image)) << name.toStdString();
        }
    }
}

TEST(Glyphs, FillWinsOverDuotone)
{
    EXPECT_EQ(DesktopGlyphs::styleFolder(false, false), "regular");
    EXPECT_EQ(DesktopGlyphs::styleFolder(true, false), "duotone");
    EXPECT_EQ(DesktopGlyphs::styleFolder(false, true), "fill");
    EXPECT_EQ(DesktopGlyphs::styleFolder(true, true), "fill");
    // The colour closes the id as eight hex digits with alpha first, and fill is chosen although
    // duotone is set too.
    EXPECT_EQ(DesktopGlyphs::source("heart", true, true, QColor(0xFF112233u)), "image://glyph/fill/heart/ff112233");
    EXPECT_EQ(DesktopGlyphs::source("not-a-glyph", false, false, Qt::red), QString());
}

TEST(Glyphs, TheRecolourGivesEveryPixelTheColourAndKeepsItsAlpha)
{
    // The duotone file has a translucent layer, so partial alphas are covered.
    const QString file = QDir(assetRoot()).filePath(DesktopGlyphs::assetPath("duotone", "heart"));
    const QImage drawn = GlyphImageProvider::renderSvg(file, QSize(48, 48));
    ASSERT_FALSE(drawn.isNull());
    const QColor gold(0xFFE3C07Eu);
    const QImage tinted = GlyphImageProvider::recolored(drawn, gold);
    int partial = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const int alpha = qAlpha(drawn.pixel(x, y));
            const QColor out = tinted.pixelColor(x, y);
            ASSERT_EQ(out.alpha(), alpha) << x << "," << y;
            // Premultiplied storage rounds faint pixels, so the colour is
            // checked where there is enough alpha to carry it.
            if (alpha > 120) {
                // At an alpha just above 120, one stored step is worth about two colour levels
                // (255 / 121 ≈ 2.1), so rounding stays within the tolerance of 3.
                EXPECT_NEAR(out.red(), gold.red(), 3);
                EXPECT_NEAR(out.green(), gold.green(), 3);
                EXPECT_NEAR(out.blue(), gold.blue(), 3);
            }
            // Counts the translucent pixels, so that the test cannot pass on a picture that is
            // merely opaque or clear.
            partial += alpha > 0 && alpha < 255;
        }
    }
    EXPECT_GT(partial, 0);
}

TEST(Glyphs, TheProviderDrawsKnownGlyphsAndTheMarkAndNothingElse)
{
    GlyphImageProvider provider(assetRoot());
    QSize size;
    const QImage glyph = provider.requestImage("regular/bell/ffeef2ec", &size, QSize(40, 40));
    EXPECT_EQ(size, QSize(40, 40));
    EXPECT_TRUE(hasPaint(glyph));
    // The mark has no style folder: its id is just the word and the colour, here white at alpha
    // 0xEB.
    const QImage mark = provider.requestImage("logo/ebffffff", &size, QSize(120, 120));
    EXPECT_EQ(size, QSize(120, 120));
    EXPECT_TRUE(hasPaint(mark));
    // Every painted pixel of the mark is white at no more than the colour's alpha.
    for (int y = 0; y < mark.height(); y += 7)
        for (int x = 0; x < mark.width(); x += 7)
            EXPECT_LE(qAlpha(mark.pixel(x, y)), 0xEB);

    // Each id breaks the expected form somewhere: an unknown glyph or folder, extra path parts, or
    // a colour that is missing or not hex. A refusal must still report the requested size and
    // return a picture with nothing painted.
    for (const char *id : {"regular/not-a-glyph/ffffffff", "../../etc/passwd/ffffffff", "regular/../fill/bell/ffffffff",
                           "bold/bell/ffffffff", "regular/bell/red", "regular/bell", "logo/xyz", "google/ffffffff", ""}) {
        SCOPED_TRACE(id);
        const QImage refused = provider.requestImage(QString::fromUtf8(id), &size, QSize(16, 16));
        EXPECT_EQ(size, QSize(16, 16));
        EXPECT_FALSE(hasPaint(refused));
    }
}

// The sidebar's and onboarding's mark (54 and 56 pixels, twice that at a
// device pixel ratio of 2), the start-up wait's (120) and larger.
TEST(Glyphs, TheMarkIsReadFromTheSmallestShippedFileThatCoversItsSize)
{
    struct Case {
        int side;
        int fileSide;
    };
    GlyphImageProvider provider(assetRoot());
    // An exact fit counts as covered (128 uses the 128 file), one pixel more moves up to 256, and
    // a size beyond the largest file, such as 700, settles for 512.
    for (const Case &c : {Case{54, 128}, Case{112, 128}, Case{128, 128}, Case{129, 256}, Case{240, 256},
                          Case{300, 512}, Case{700, 512}}) {
        SCOPED_TRACE(c.side);
        const QSize pixels(c.side, c.side);
        const QString file = QDir(assetRoot()).filePath(GlyphImageProvider::markAsset(assetRoot(), pixels));
        // Reads the dimensions from the chosen file itself, so the choice is checked apart from
        // the drawing below.
        EXPECT_EQ(QImageReader(file).size(), QSize(c.fileSide, c.fileSide));
        QSize size;
        const QImage mark = provider.requestImage(QStringLiteral("logo/ff112233"), &size, pixels);
        EXPECT_EQ(size, pixels);
        // Drawn in the colour, with the mark's soft edges.
        int painted = 0;
        int edge = 0;
        for (int y = 0; y < mark.height(); ++y) {
            for (int x = 0; x < mark.width(); ++x) {
                const QColor pixel = mark.pixelColor(x, y);
                if (pixel.alpha() == 0)
                    continue;
                ++painted;
                edge += pixel.alpha() < 255;
                // Only opaque pixels are compared exactly, because translucent ones may be rounded
                // in storage.
                if (pixel.alpha() == 255) {
                    EXPECT_EQ(pixel.rgb(), qRgb(0x11, 0x22, 0x33));
                }
            }
        }
        // At least a twentieth of the square must be painted: more than 145 pixels for a side of
        // 54.
        EXPECT_GT(painted, c.side * c.side / 20);
        EXPECT_GT(edge, 0);
    }
}

TEST(Glyphs, TheGoogleMarkIsDrawnInItsOwnFourColours)
{
    GlyphImageProvider provider(assetRoot());
    QSize size;
    // The provider is called directly here, so the scheme and provider name, which the QML engine
    // would strip, are cut off first.
    const QImage mark = provider.requestImage(DesktopGlyphs::googleMark().mid(QStringLiteral("image://glyph/").size()),
                                              &size, QSize(96, 96));
    ASSERT_EQ(size, QSize(96, 96));
    struct Spot {
        const char *where;
        QPoint at;
        QRgb colour;
    };
    // The ring's middle line is 30 px from the centre at this size.
    const Spot spots[] = {
        {"top", {48, 18}, 0xFFEA4335},    {"left", {18, 48}, 0xFFFBBC05}, {"bottom", {48, 78}, 0xFF34A853},
        {"bar", {66, 48}, 0xFF4285F4},    {"lower right", {76, 59}, 0xFF4285F4},
    };
    // The spots lie on the ring or the bar: "lower right" is 28 across and 11 down from the centre
    // at (48, 48), about 30 away.
    for (const Spot &spot : spots) {
        SCOPED_TRACE(spot.where);
        const QColor drawn = mark.pixelColor(spot.at);
        EXPECT_EQ(drawn.alpha(), 255);
        EXPECT_NEAR(drawn.red(), qRed(spot.colour), 4);
        EXPECT_NEAR(drawn.green(), qGreen(spot.colour), 4);
        EXPECT_NEAR(drawn.blue(), qBlue(spot.colour), 4);
    }
    // The opening above the bar and the hole in the middle stay clear.
    EXPECT_EQ(qAlpha(mark.pixel(80, 30)), 0);
    EXPECT_EQ(qAlpha(mark.pixel(40, 40)), 0);
}

TEST(Glyphs, APictureDrawnAheadIsTheOneDrawnOnRequestAndTheRequestsAreKeptInOrder)
{
    using Request = GlyphImageProvider::Request;
    // The last request names an unknown glyph, so its blank picture must also match the one made
    // on request.
    const QList<Request> requests{{"regular/bell/ff112233", QSize(20, 20)},
                                  {"duotone/moon-stars/ff8a6528", QSize(14, 14)},
                                  {"logo/ff16201b", QSize(54, 54)},
                                  {"regular/not-a-glyph/ff112233", QSize(16, 16)}};
    GlyphImageProvider ahead(assetRoot());
    ahead.drawAhead(requests);
    // This provider draws nothing ahead and serves as the reference for each picture.
    GlyphImageProvider plain(assetRoot());
    // Asked for out of the order drawn, twice, and once at a size not drawn ahead.
    for (const Request &request : {requests[2], requests[0], requests[1], requests[3], requests[0],
                                   Request{"regular/bell/ff112233", QSize(24, 24)}}) {
        SCOPED_TRACE(request.id.toStdString());
        QSize size;
        const QImage taken = ahead.requestImage(request.id, &size, request.size);
        EXPECT_EQ(size, request.size);
        EXPECT_EQ(taken, plain.requestImage(request.id, nullptr, request.size));
    }
    // The list follows the order of first asking, not the order of drawing ahead. The repeated
    // request appears once, and the new size counts as a separate request.
    EXPECT_EQ(ahead.asked(), (QList<Request>{requests[2], requests[0], requests[1], requests[3],
                                             Request{"regular/bell/ff112233", QSize(24, 24)}}));
}

TEST(Glyphs, KeptRequestsReadBackAndADamagedOrForeignFileKeepsNone)
{
    using Request = GlyphImageProvider::Request;
    QTemporaryDir folder;
    const QString file = folder.filePath("glyphs.json");
    const QList<Request> requests{{"regular/bell/ff112233", QSize(20, 20)}, {"logo/ff16201b", QSize(54, 54)}};
    GlyphImageProvider::write(file, requests);
    EXPECT_EQ(GlyphImageProvider::read(file), requests);

    // The loop includes its upper bound, so the list holds one picture more than may be kept.
    const QByteArray many = [] {
        QByteArray list;
        for (int i = 0; i <= GlyphImageProvider::kMaxKept; ++i)
            list += QByteArray(i ? "," : "") + R"({"id":"a","width":1,"height":1})";
        return R"({"version":1,"pictures":[)" + list + "]}";
    }();
    // Each picture within bounds, together more pixels than a start may draw.
    const QByteArray large = [] {
        // Five pictures of 512 × 512 come to 1,310,720 pixels.
        QByteArray list;
        for (int i = 0; i < 5; ++i)
            list += QByteArray(i ? "," : "") + R"({"id":"a","width":512,"height":512})";
        return R"({"version":1,"pictures":[)" + list + "]}";
    }();
    // One bad entry or a wrong version must empty the whole result, not just drop the entry.
    for (const QByteArray &content : {QByteArray("not json"), QByteArray(R"({"version":2,"pictures":[]})"),
                                      QByteArray(R"({"version":1,"pictures":[{"id":"a","width":-1,"height":1}]})"),
                                      QByteArray(R"({"version":1,"pictures":[{"id":"a","width":1.5,"height":1}]})"),
                                      QByteArray(R"({"version":1,"pictures":[{"id":"a","width":513,"height":1}]})"),
                                      QByteArray(R"({"version":1,"pictures":[{"id":7,"width":1,"height":1}]})"),
                                      many, large, QByteArray(64 * 1024, ' ')}) {
        // The trace is cut to 80 bytes because some of these contents are very long.
        SCOPED_TRACE(content.left(80).toStdString());
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(content);
        // Closing flushes the bytes to disk before the file is read back.
        damaged.close();
        EXPECT_TRUE(GlyphImageProvider::read(file).isEmpty());
    }
    EXPECT_TRUE(GlyphImageProvider::read(folder.filePath("missing.json")).isEmpty());
}
