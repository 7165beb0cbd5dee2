#include <gtest/gtest.h>

#include <cmath>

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

// A page is set at the largest whole pixel size at which its widest line
// fits the column (the width less 24 each side), whatever its height; the
// opening pages at a full page's size; never above 40.
TEST(MushafFontSize, TheWidestLineFillsTheColumn)
{
    struct Case {
        int page;
        double column;
        double widestEm;
        double expected;
    };
    const Case cases[] = {
        {42, 312, 18.68, 312 / 18.68},
        {589, 312, 23.5, 312 / 23.5},
        {42, 342, 18.68, 342 / 18.68},
        {42, 2000, 18.68, 40},
        // Not had yet: a full page's widest.
        {42, 312, 0, 312 / kFullPageEm},
        // The opening pages' short lines stand at a full page's size.
        {1, 312, 11.9, 312 / kFullPageEm},
        {2, 312, 14.8, 312 / kFullPageEm},
        {2, 312, 25, 312 / 25.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(pageFontSize(c.page, c.column + 48, c.widestEm), std::floor(c.expected));
    }
}

// A slot is never lower than a line of the face; in the pager the slots
// share the height inside the margins and the bottom gap when it is more,
// the opening pages' as a full page's 15 do.
TEST(MushafFontSize, ASlotHoldsALineOfTheFace)
{
    EXPECT_DOUBLE_EQ(pagerSlotHeight(3, 15, 300 + 18, 16), 20);
    EXPECT_DOUBLE_EQ(pagerSlotHeight(3, 15, 300 + 18, 41), 41);
    EXPECT_DOUBLE_EQ(pagerSlotHeight(1, 7, 300 + 18, 16), 20);
    EXPECT_DOUBLE_EQ(pagerSlotHeight(2, 8, 300 + 18, 16), 20);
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
    EXPECT_EQ(wordLook(marker, true, {}, 0).text, QStringLiteral("\u200F﴿٢٥٥﴾ "));
    // Each word is a text of its own, set in the direction its first strong
    // character gives: the marker too reads right to left, so its space
    // stands before the next ayah and not against its own ayah's last word.
    EXPECT_TRUE(wordLook(marker, false, {}, 0).text.isRightToLeft());
    EXPECT_TRUE(wordLook(word, false, {}, 0).text.isRightToLeft());
    EXPECT_EQ(wordLook(plain, false, {}, 0).text, QStringLiteral("كَلِمَة "));

    EXPECT_EQ(wordLook(word, true, "2:255", 3).role, ColorRole::gold);
    EXPECT_EQ(wordLook(plain, true, "2:255", 3).role, ColorRole::recited);
    EXPECT_EQ(wordLook(textWord(3, "2:256", 3), true, "2:255", 3).role, ColorRole::ink);
}

} // namespace
