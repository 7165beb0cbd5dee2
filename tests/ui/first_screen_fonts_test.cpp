/*
 * Checks how the typefaces a window lays out are collected, stored as JSON and set up again at the
 * next start. The fixture loads a QML host scene and supplies a path in a temporary folder.
 * facesOf collects from the window, remember stores the result at the path, read parses it back,
 * and warmNext on a fresh object works through the stored set a step at a time. The last test
 * needs no window: it gives bad files to read and warmNext and expects no faces and no work.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QRawFont>
#include <QTemporaryDir>

#include "checkout_path.h"
#include "quick_view_harness.h"
#include "ui/core/first_screen_fonts.h"

namespace {

// Builds the key a face is looked up by, the text form of a QFont. Size and weight are part of
// that text, so one family at two sizes makes two faces.
QString fontString(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font.toString();
}

// The file is closed when it goes out of scope, so a caller can read the path at once. A failed
// ASSERT leaves this helper, not the test that called it.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class FirstScreenFontsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // window without checking it.
        ASSERT_TRUE(m_harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/FirstScreenFontsHost.qml"))))
            << m_harness.errors().join('\n').toStdString();
    }
    // Names a path without creating anything there. The temporary folder removes its contents when
    // the fixture is destroyed.
    QString file() const { return m_folder.filePath(QStringLiteral("fonts.json")); }

    QuickViewHarness m_harness;
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(FirstScreenFontsTest, KeepsEachTypefaceLaidOutWithItsCharactersAndTheGlyphsDrawn)
{
    const FirstScreenFonts::Kept kept = FirstScreenFonts::facesOf(*m_harness.window());
    // Names no family, so it takes the application's default one. The sizes 30, 31 and 32 alone
    // tell the next three keys apart.
    QFont plain;
    plain.setPixelSize(30);
    const QString hidden = plain.toString();
    plain.setPixelSize(31);
    const QString underHiddenParent = plain.toString();
    plain.setPixelSize(32);
    const QString blank = plain.toString();
    QFont points(QStringLiteral("DejaVu Sans"));
    // The fraction keeps this key apart from the 7 point one, so a face that is measured but not
    // drawn is not mistaken for the drawn one.
    points.setPointSizeF(7.125);
    const QString measured = points.toString();
    points.setPointSizeF(7);
    const QString laidOut = points.toString();
    // Hidden and blank texts are laid out, so their typefaces are kept, but
    // they draw nothing; a FontMetrics keeps the face it measures.
    const std::map<QString, std::pair<QString, bool>> expected = {
        {fontString(14), {QStringLiteral("0125:AFajrs"), true}},
        {fontString(16), {QStringLiteral("i"), true}},
        {fontString(18), {QStringLiteral("w"), true}},
        {fontString(20, QFont::Bold), {QStringLiteral("Iahs"), true}},
        {hidden, {QStringLiteral("dehin"), false}},
        {underHiddenParent, {QStringLiteral("adehinprst"), false}},
        {blank, {QString(), false}},
        {laidOut, {QStringLiteral("pt"), true}},
        {measured, {QString(), false}},
    };
    // Each face is reduced to its characters and whether it has DejaVu Sans glyphs. The expected
    // characters are sorted with each listed once, as in "0125:AFajrs".
    std::map<QString, std::pair<QString, bool>> faces;
    for (const FirstScreenFonts::Face &face : kept.faces) {
        faces[face.font] = {face.characters, !face.glyphs.value(QStringLiteral("DejaVu Sans")).isEmpty()};
        // What shows is set up first, the rest last.
        EXPECT_EQ(face.shown, faces[face.font].second) << face.font.toStdString();
    }
    EXPECT_EQ(faces, expected);

    // Each "i" starts a little further into its pixel: each glyph is kept
    // with the quarter its picture is made for, the last 64th apart.
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(16);
    const quint32 i = QRawFont::fromFont(small).glyphIndexesForString(QStringLiteral("i")).value(0);
    // A font that was not kept gives an empty list, which fails the comparison instead of stopping
    // the test.
    const auto glyphsOf = [&kept](const QString &font) {
        for (const FirstScreenFonts::Face &face : kept.faces) {
            if (face.font == font)
                return face.glyphs.value(QStringLiteral("DejaVu Sans"));
        }
        return QList<quint32>();
    };
    // A stored number is the glyph index times 8 plus its position within the pixel, 0 to 4. A
    // glyph index of 76 would give 608, 609, 610, 611 and 612.
    EXPECT_EQ(glyphsOf(fontString(16)),
              (QList<quint32>{i * 8, i * 8 + 1, i * 8 + 2, i * 8 + 3, i * 8 + 4}));
    QFont shadowed = small;
    shadowed.setPixelSize(18);
    const quint32 w = QRawFont::fromFont(shadowed).glyphIndexesForString(QStringLiteral("w")).value(0);
    EXPECT_EQ(glyphsOf(fontString(18)), QList<quint32>{w * 8});

    // Nothing is stored at the path yet, so the file holds this screen alone and must read back
    // equal to the set collected above.
    FirstScreenFonts remembered(file());
    remembered.remember(*m_harness.window());
    EXPECT_EQ(FirstScreenFonts::read(file()), kept);

    // The next start sets up the typefaces that showed with their glyphs at
    // whole pixels, then draws those kept at other quarters, then shapes
    // their characters, a typeface a step; hidden and measured ones wait for
    // the screen.
    FirstScreenFonts next(file());
    int steps = 0;
    // The bound ends the loop even if warmNext kept answering true. The call that answers false is
    // not counted.
    while (steps < 100 && next.warmNext())
        ++steps;
    // The shadow's glyph is drawn at a whole pixel only.
    EXPECT_EQ(steps, 5 + 4 + 5);
}

TEST_F(FirstScreenFontsTest, WhatWasDrawnBeforeStaysAndAnUnchangedSetIsNotWrittenAgain)
{
    // The first stored face is one the scene draws, with characters the scene lacks. Its glyph
    // number 9 is glyph 1 at position 1, since 1 * 8 + 1 = 9. The second face, at 99 pixels, is
    // not in the scene.
    write(file(), QStringLiteral(R"({"version":2,"ratio":1,"faces":[{"font":"%1","characters":"9Z","glyphs":{"DejaVu Sans":[9]}},)"
                                 R"({"font":"%2","characters":"x","glyphs":{}}]})")
                      .arg(fontString(14), fontString(99))
                      .toUtf8());
    FirstScreenFonts fonts(file());
    fonts.remember(*m_harness.window());
    // The typeface no longer drawn goes; the one still drawn keeps its
    // characters and glyphs.
    const QList<FirstScreenFonts::Face> kept = FirstScreenFonts::read(file()).faces;
    // Nine is the number of faces in the scene: the 14 pixel one is merged with its stored entry,
    // not added beside it.
    ASSERT_EQ(kept.size(), 9);
    EXPECT_EQ(kept[0].characters, QStringLiteral("01259:AFZajrs"));
    EXPECT_TRUE(kept[0].glyphs.value(QStringLiteral("DejaVu Sans")).contains(9));
    EXPECT_GT(kept[0].glyphs.value(QStringLiteral("DejaVu Sans")).size(), 1);

    // Remembering the same screen again leaves the file as it is (its
    // layout here differs from what a write would give).
    QFile written(file());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A space after a bracket means nothing in JSON, so the content is the same while the bytes
    // would change with any new write.
    const QByteArray spaced = written.readAll().replace("[{", "[ {");
    written.close();
    write(file(), spaced);
    FirstScreenFonts again(file());
    again.remember(*m_harness.window());
    QFile after(file());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), spaced);
}

TEST(FirstScreenFontsFile, ADamagedForeignOrOversizedFileIsIgnored)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fonts.json"));
    // Sixty-five entries of the same shape, so their number is what has to be refused.
    const QByteArray manyFaces = [] {
        QByteArray faces;
        for (int i = 0; i < 65; ++i)
            faces += QByteArray(i ? "," : "") + R"({"font":"DejaVu Sans,12,-1,5,400,0,0,0,0,0","characters":"a","glyphs":{}})";
        return R"({"version":2,"ratio":1,"faces":[)" + faces + "]}";
    }();
    // The arguments go in as raw JSON, so a caller adds the quotes itself and can also pass a
    // number or a list where text belongs.
    const auto face = [](const QByteArray &font, const QByteArray &characters, const QByteArray &glyphs) {
        return R"({"version":2,"ratio":1,"faces":[{"font":)" + font + R"(,"characters":)" + characters +
               R"(,"glyphs":)" + glyphs + "}]}";
    };
    // Makes 513 entries, 0 and then 8 to 4096. Each is a multiple of 8, a whole pixel position,
    // which leaves the count as the reason to refuse them.
    QByteArray manyGlyphs = "[0";
    for (int i = 1; i <= 512; ++i)
        manyGlyphs += "," + QByteArray::number(i * 8);
    manyGlyphs += "]";
    // Glyph numbers follow the same index times 8 plus position rule: 13 is 1 * 8 + 5, past the
    // last position 4, and 524288 is 65536 * 8, an index that no longer fits 16 bits.
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"not JSON", "{\"version\":2,\"ratio\":1,\"faces\":["},
        {"another version", R"({"version":1,"faces":[{"font":"DejaVu Sans","characters":"a"}]})"},
        {"no ratio", R"({"version":2,"faces":[{"font":"DejaVu Sans","characters":"a","glyphs":{}}]})"},
        {"a ratio no screen has",
         R"({"version":2,"ratio":1000,"faces":[{"font":"DejaVu Sans","characters":"a","glyphs":{}}]})"},
        {"a face that is not text", face("12", R"("a")", "{}")},
        {"too many characters", face(R"("DejaVu Sans")", '"' + QByteArray(600, 'a') + '"', "{}")},
        {"too many faces", manyFaces},
        {"a typeface too large to draw",
         face(R"("DejaVu Sans,-1,100000,5,400,0,0,0,0,0,0,0,0,0,0,1")", R"("a")", "{}")},
        {"a typeface that is not one", face(R"("")", R"("a")", "{}")},
        {"no glyphs", face(R"("DejaVu Sans")", R"("a")", "[]")},
        {"glyphs that are not numbers", face(R"("DejaVu Sans")", R"("a")", R"({"DejaVu Sans":["a"]})")},
        {"a quarter past the pixel", face(R"("DejaVu Sans")", R"("a")", R"({"DejaVu Sans":[13]})")},
        {"a glyph past any face", face(R"("DejaVu Sans")", R"("a")", R"({"DejaVu Sans":[524288]})")},
        {"a glyph in part", face(R"("DejaVu Sans")", R"("a")", R"({"DejaVu Sans":[8.5]})")},
        {"too many glyphs", face(R"("DejaVu Sans")", R"("a")", R"({"DejaVu Sans":)" + manyGlyphs + "}")},
        {"too large", R"({"version":2,"ratio":1,"faces":[],"padding":")" + QByteArray(130 * 1024, ' ') + "\"}"},
    };
    for (const auto &c : cases) {
        // Opening for writing truncates, so nothing of the previous case is left in the shared
        // path.
        write(path, c.bytes);
        EXPECT_TRUE(FirstScreenFonts::read(path).faces.isEmpty()) << c.what;
        FirstScreenFonts fonts(path);
        EXPECT_FALSE(fonts.warmNext()) << c.what;
    }
    // A missing file counts as an empty set, not as an error.
    EXPECT_TRUE(FirstScreenFonts::read(folder.filePath(QStringLiteral("missing.json"))).faces.isEmpty());
}
