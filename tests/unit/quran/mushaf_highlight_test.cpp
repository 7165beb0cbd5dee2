/*
 * Checks the text rewriting that colours one verse in a page's SVG, and the limits of the page's
 * zoom. Highlighting takes the raw drawing and a verse key, finds the groups whose surah and aya
 * attributes match, and changes fills up to the end of each group. It returns a new string, so the
 * highlight moves by starting from the raw drawing again. The zoom test covers scale, panning and
 * when a swipe is left to the pager.
 */
#include <gtest/gtest.h>

#include "qt_printers.h"
#include "quran/quran_fixture_drawings.h"
#include "ui/features/mushaf/mushaf_highlight.h"
#include "ui/features/mushaf/mushaf_zoom.h"

namespace {

using mushaf_highlight::applyHighlight;
using mushaf_highlight::findGroupEnd;

// Every group gets the same id, so these tests can only pass if words are matched by data-surah
// and data-aya. The three-argument arg() substitutes in one pass, so a percent sign in content is
// left alone.
QString word(const char *surah, const char *aya, const QString &content)
{
    return QStringLiteral("<g id=\"md-word-1\" data-surah=\"%1\" data-aya=\"%2\">%3</g>")
        .arg(QLatin1String(surah), QLatin1String(aya), content);
}

TEST(MushafHighlight, OnlyTheWordsOfTheVerseAreColoured)
{
    const QString paths = QStringLiteral("<path fill=\"#1A2C29\" d=\"M0 0\"/>");
    const QString coloured = QStringLiteral("<path fill=\"#00C853\" d=\"M0 0\"/>");
    // The neighbours are near misses for 2:5: aya 050 contains a 5 and surah 020 contains a 2.
    // Matching by substring, or dropping zeros at both ends, would colour them too.
    const QString page = word("002", "005", paths) + word("002", "050", paths) + word("020", "005", paths);
    struct Case {
        const char *key;
        QString expected;
    };
    // Keys are compared as numbers, so 2:5 and 002:005 pick the same words. A key without a colon,
    // with three parts or empty returns the page unchanged, and so does a well-formed key for a
    // verse that is not on the page.
    const Case cases[] = {
        {"2:5", word("002", "005", coloured) + word("002", "050", paths) + word("020", "005", paths)},
        {"002:005", word("002", "005", coloured) + word("002", "050", paths) + word("020", "005", paths)},
        {"20:5", word("002", "005", paths) + word("002", "050", paths) + word("020", "005", coloured)},
        {"25", page},
        {"2:5:1", page},
        {"", page},
        {"3:5", page},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(applyHighlight(page, QString::fromLatin1(c.key)), c.expected);
    }
}

TEST(MushafHighlight, FillsAreRewrittenByTheirForm)
{
    struct Case {
        const char *name;
        QString path;
        QString expected;
    };
    // An existing fill is replaced with or without the # sign, but none must survive, or outlines
    // would turn into solid shapes. A path without a fill gains the attribute, unless it carries a
    // style with its own fill.
    const Case cases[] = {
        {"six digits", "<path fill=\"#1a2c29\" d=\"M0\"/>", "<path fill=\"#00C853\" d=\"M0\"/>"},
        {"three digits without #", "<path fill=\"222\" d=\"M0\"/>", "<path fill=\"#00C853\" d=\"M0\"/>"},
        {"none stays", "<path fill=\"none\" d=\"M0\"/>", "<path fill=\"none\" d=\"M0\"/>"},
        {"no fill gains one", "<path d=\"M0\"/>", "<path fill=\"#00C853\" d=\"M0\"/>"},
        {"a style alone is left", "<path style=\"fill:#333\" d=\"M0\"/>", "<path style=\"fill:#333\" d=\"M0\"/>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(applyHighlight(word("002", "005", c.path), "2:5"), word("002", "005", c.expected));
    }
}

TEST(MushafHighlight, ANestedGroupIsColouredToTheWordsOwnEnd)
{
    // The inner group closes first, so stopping at the first closing tag would leave path B
    // uncoloured. Path C lies outside the word and must keep its look.
    const QString svg = word("002", "005", "<g><path d=\"A\"/></g><path d=\"B\"/>") + "<path d=\"C\"/>";
    // Just past the word's own opening tag. The search starts one level deep, so the inner group
    // raises the depth to two and its closing tag brings it back to one.
    const qsizetype contentStart = svg.indexOf('>') + 1;
    EXPECT_EQ(findGroupEnd(svg, contentStart), svg.lastIndexOf("</g>"));
    // The group opened here is never closed, so there is no end to report and the result is -1.
    EXPECT_EQ(findGroupEnd(QStringLiteral("<path/><g>"), 0), -1);
    EXPECT_EQ(applyHighlight(svg, "2:5"),
              word("002", "005", "<g><path fill=\"#00C853\" d=\"A\"/></g><path fill=\"#00C853\" d=\"B\"/>") +
                  "<path d=\"C\"/>");
}

TEST(MushafHighlight, MovingTheHighlightGivesTheOldVerseItsColoursBack)
{
    const QString raw = quran_drawings::pageDrawing(2, 24, 4);
    const QString onFive = applyHighlight(raw, "2:5");
    const QString onSix = applyHighlight(raw, "2:6");
    EXPECT_NE(onFive, raw);
    // Verse 5's words are words 17-20; on verse 6 they read as loaded.
    const auto verseFive = [](const QString &svg) {
        // With four words to a verse, verse 5 starts at word (5 - 1) * 4 + 1 = 17 and verse 6 at
        // word 21. The slice runs from one id to the other.
        const qsizetype from = svg.indexOf("id=\"md-word-17\"");
        return svg.mid(from, svg.indexOf("id=\"md-word-21\"") - from);
    };
    EXPECT_EQ(verseFive(onSix), verseFive(raw));
    EXPECT_TRUE(verseFive(onFive).contains("#00C853"));
    EXPECT_FALSE(verseFive(raw).contains("#00C853"));
}

TEST(MushafZoomRules, ZoomedAboveTheThresholdKeepsSwipesForThePage)
{
    struct Case {
        double scale;
        bool zoomed;
    };
    // The threshold itself does not count as zoomed: 1.05 is still at rest and 1.06 is not. The
    // request for 9.0 shows that the scale is capped.
    for (const Case &c : {Case{1.0, false}, Case{1.05, false}, Case{1.06, true}, Case{2.0, true}, Case{9.0, true}}) {
        SCOPED_TRACE(c.scale);
        MushafZoom zoom;
        zoom.zoomTo(c.scale);
        EXPECT_EQ(zoom.zoomed(), c.zoomed);
        EXPECT_LE(zoom.scale(), MushafZoom::kMaxScale);
        EXPECT_EQ(zoom.swipeAtEnd(false), !c.zoomed);
    }
    EXPECT_FALSE(MushafZoom::swipeAtStart(true, 2));
    EXPECT_TRUE(MushafZoom::swipeAtStart(true, 1));

    MushafZoom zoom;
    zoom.zoomTo(0.5);
    EXPECT_EQ(zoom.scale(), MushafZoom::kMinScale);
    // At the smallest scale the page has no hidden part to move to, so the pan has no effect.
    zoom.panBy({50, 0}, {400, 600});
    EXPECT_TRUE(zoom.isIdentity());
    zoom.zoomTo(2.0, {100, 100});
    // At scale 2 a 400 by 600 page overhangs by 200 on each side and 300 at top and bottom. The
    // pan asks for far more in both directions and is held at (200, -300), whatever offset the
    // zoom about a point had left.
    zoom.panBy({1000, -1000}, {400, 600});
    EXPECT_EQ(zoom.offset(), QPointF(200, -300));
    zoom.reset();
    EXPECT_TRUE(zoom.isIdentity());
}

} // namespace
