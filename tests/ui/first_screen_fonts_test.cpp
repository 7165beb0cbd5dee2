#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QTemporaryDir>

#include "checkout_path.h"
#include "quick_view_harness.h"
#include "ui/core/first_screen_fonts.h"

namespace {

QString fontString(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font.toString();
}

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
        ASSERT_TRUE(m_harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/FirstScreenFontsHost.qml"))))
            << m_harness.errors().join('\n').toStdString();
    }
    QString file() const { return m_folder.filePath(QStringLiteral("fonts.json")); }

    QuickViewHarness m_harness;
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(FirstScreenFontsTest, KeepsEachVisibleTypefaceWithTheCharactersDrawnInIt)
{
    const QList<FirstScreenFonts::Face> faces = FirstScreenFonts::facesOf(*m_harness.window());
    // Hidden texts, texts under a hidden parent and blank texts draw nothing.
    const QList<FirstScreenFonts::Face> expected = {
        {fontString(14), QStringLiteral("0125:AFajrs")},
        {fontString(20, QFont::Bold), QStringLiteral("Iahs")},
    };
    EXPECT_EQ(faces, expected);

    FirstScreenFonts remembered(file());
    remembered.remember(*m_harness.window());
    EXPECT_EQ(FirstScreenFonts::read(file()), expected);

    // The next start sets up exactly what was kept, then draws each again
    // at the three other quarters of a pixel.
    FirstScreenFonts next(file());
    int steps = 0;
    while (steps < 100 && next.warmNext())
        ++steps;
    EXPECT_EQ(steps, 2 * 4);
}

TEST_F(FirstScreenFontsTest, CharactersSeenBeforeStayAndAnUnchangedSetIsNotWrittenAgain)
{
    write(file(), QStringLiteral(R"({"version":1,"faces":[{"font":"%1","characters":"9Z"},{"font":"%2","characters":"x"}]})")
                      .arg(fontString(14), fontString(99))
                      .toUtf8());
    FirstScreenFonts fonts(file());
    fonts.remember(*m_harness.window());
    // The typeface no longer drawn goes; the one still drawn keeps its characters.
    const QList<FirstScreenFonts::Face> kept = FirstScreenFonts::read(file());
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0], (FirstScreenFonts::Face{fontString(14), QStringLiteral("01259:AFZajrs")}));

    // Remembering the same screen again leaves the file as it is (its
    // layout here differs from what a write would give).
    QFile written(file());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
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
    const QByteArray manyFaces = [] {
        QByteArray faces;
        for (int i = 0; i < 65; ++i)
            faces += QByteArray(i ? "," : "") + R"({"font":"DejaVu Sans,12,-1,5,400,0,0,0,0,0","characters":"a"})";
        return R"({"version":1,"faces":[)" + faces + "]}";
    }();
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"not JSON", "{\"version\":1,\"faces\":["},
        {"another version", R"({"version":2,"faces":[{"font":"DejaVu Sans","characters":"a"}]})"},
        {"a face that is not text", R"({"version":1,"faces":[{"font":12,"characters":"a"}]})"},
        {"too many characters", R"({"version":1,"faces":[{"font":"DejaVu Sans","characters":")" +
                                    QByteArray(600, 'a') + "\"}]}"},
        {"too many faces", manyFaces},
        {"a typeface too large to draw",
         R"({"version":1,"faces":[{"font":"DejaVu Sans,-1,100000,5,400,0,0,0,0,0,0,0,0,0,0,1","characters":"a"}]})"},
        {"a typeface that is not one", R"({"version":1,"faces":[{"font":"","characters":"a"}]})"},
        {"too large", R"({"version":1,"faces":[],"padding":")" + QByteArray(70 * 1024, ' ') + "\"}"},
    };
    for (const auto &c : cases) {
        write(path, c.bytes);
        EXPECT_TRUE(FirstScreenFonts::read(path).isEmpty()) << c.what;
        FirstScreenFonts fonts(path);
        EXPECT_FALSE(fonts.warmNext()) << c.what;
    }
    EXPECT_TRUE(FirstScreenFonts::read(folder.filePath(QStringLiteral("missing.json"))).isEmpty());
}
