#include <gtest/gtest.h>

#include "qt_printers.h"
#include "ui/features/mushaf/mushaf_text_layout.h"

namespace {

using namespace mushaf_text_layout;

QuranWord textWord(qint64 line, const QString &key = QStringLiteral("5:1"), qint64 position = 1)
{
    QuranWord word;
    word.lineNumber = line;
    word.verseKey = key;
    word.position = position;
    word.textUthmani = QStringLiteral("كَلِمَة");
    word.textQpcHafs = QStringLiteral("كَلِمَةٌ");
    return word;
}

QMap<qint64, QList<QuranWord>> linesFrom(int first, int last)
{
    QMap<qint64, QList<QuranWord>> lines;
    for (int line = first; line <= last; ++line)
        lines.insert(line, {textWord(line)});
    return lines;
}

TEST(MushafLinePlan, SurahStartsTakeTheirBannerAndBasmala)
{
    struct Case {
        const char *name;
        int surah;
        int start;
        QMap<qint64, QList<QuranWord>> words;
        QList<Slot> expectedTop;
    };
    const Case cases[] = {
        {"line 3", 5, 3, linesFrom(3, 15),
         {{1, SlotKind::banner, 5}, {2, SlotKind::basmala}, {3, SlotKind::words}}},
        {"line 2", 5, 2, linesFrom(2, 15), {{1, SlotKind::basmala}, {2, SlotKind::words}}},
        {"line 1", 5, 1, linesFrom(1, 15), {{1, SlotKind::words}}},
        {"surah 9 on line 4", 9, 4, linesFrom(4, 15),
         {{1, SlotKind::empty}, {2, SlotKind::empty}, {3, SlotKind::banner, 9}, {4, SlotKind::words}}},
        {"words win", 5, 3, linesFrom(1, 15), {{1, SlotKind::words}, {2, SlotKind::words}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LinePlan plan = linePlan(50, c.words, {{c.surah, c.start}});
        ASSERT_EQ(plan.lineSlots.size(), 15);
        EXPECT_EQ(plan.lineSlots.mid(0, c.expectedTop.size()), c.expectedTop);
    }
}

// The opening pages stand in a few lines: page 1 its words', page 2 its
// banner, basmala and words'; every later page has its 15 slots.
TEST(MushafLinePlan, TheOpeningPagesRunOverTheirOwnLinesOnly)
{
    const LinePlan first = linePlan(1, linesFrom(1, 7), {{1, 1}});
    EXPECT_EQ(first.firstLine, 1);
    EXPECT_EQ(first.lastLine, 7);
    EXPECT_EQ(first.lineSlots.size(), 7);
    const LinePlan second = linePlan(2, linesFrom(3, 8), {{2, 3}});
    EXPECT_EQ(second.firstLine, 1);
    EXPECT_EQ(second.lastLine, 8);
    ASSERT_EQ(second.lineSlots.size(), 8);
    EXPECT_EQ(second.lineSlots[0], (Slot{1, SlotKind::banner, 2}));
    EXPECT_EQ(second.lineSlots[1], (Slot{2, SlotKind::basmala}));
    EXPECT_EQ(second.lineSlots[2].kind, SlotKind::words);
    EXPECT_EQ(linePlan(3, linesFrom(3, 8), {{2, 3}}).lineSlots.size(), 15);
    EXPECT_TRUE(linePlan(1, {}, {}).isEmpty());
}

TEST(MushafFontSize, TheSlotsAndTheWidthBoundTheSize)
{
    struct Case {
        int page;
        int slotCount;
        double width;
        double height;
        double expected;
    };
    // Sizes inside the margins (24 left and right, 8 above, 6 below).
    const Case cases[] = {
        {2, 15, 360, 700, 360.0 / 13},
        {2, 15, 1000, 2000, 40},
        {2, 15, 150, 700, 16},
        // The opening pages take a full page's size, whatever their slots.
        {1, 7, 360, 600, 600.0 / (15 * 1.6)},
        {1, 7, 360, 2000, 360.0 / 13},
        {2, 8, 360, 700, 360.0 / 13},
        {3, 15, 360, 700, 360.0 / 13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_NEAR(pagerFontSize(c.page, c.slotCount, c.width + 48, c.height + 14), c.expected, 1e-9);
    }
    EXPECT_NEAR(pagerFontSize(2, 15, 408, 714), 27.6923, 1e-4);
    EXPECT_DOUBLE_EQ(continuousSlotHeight(20), 39);
    EXPECT_DOUBLE_EQ(continuousFontSize(2, 13 * 20 + 48), 20);
    EXPECT_DOUBLE_EQ(continuousFontSize(1, 13 * 20 + 48), 20);
    // Pager slots share the height inside the margins and the bottom gap;
    // the opening pages' as a full page's 15 do.
    EXPECT_DOUBLE_EQ(pagerSlotHeight(3, 15, 300 + 18), 20);
    EXPECT_DOUBLE_EQ(pagerSlotHeight(1, 7, 300 + 18), 20);
    EXPECT_DOUBLE_EQ(pagerSlotHeight(2, 8, 300 + 18), 20);
}

TEST(MushafWordLook, FormAndColourFollowTheFontAndTheRecitation)
{
    QuranWord word = textWord(3, QStringLiteral("2:255"), 3);
    word.codeV2 = QString(QChar(0xE123));
    QuranWord marker = textWord(3, QStringLiteral("2:255"), 9);
    marker.charTypeName = QStringLiteral("end");
    marker.textUthmani = QStringLiteral("٢٥٥");
    QuranWord plain = textWord(3, QStringLiteral("2:255"), 4);
    plain.textQpcHafs.clear();

    EXPECT_EQ(wordLook(word, true, {}, 0), (WordLook{QString(QChar(0xE123)) + " ", true, ColorRole::ink}));
    EXPECT_EQ(wordLook(word, false, {}, 0).text, QStringLiteral("كَلِمَةٌ "));
    EXPECT_EQ(wordLook(marker, true, {}, 0).text, QStringLiteral("﴿٢٥٥﴾ "));
    EXPECT_EQ(wordLook(plain, false, {}, 0).text, QStringLiteral("كَلِمَة "));

    EXPECT_EQ(wordLook(word, true, "2:255", 3).role, ColorRole::gold);
    EXPECT_EQ(wordLook(plain, true, "2:255", 3).role, ColorRole::recited);
    EXPECT_EQ(wordLook(textWord(3, "2:256", 3), true, "2:255", 3).role, ColorRole::ink);
}

} // namespace
