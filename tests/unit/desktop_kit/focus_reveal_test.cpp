#include <gtest/gtest.h>

#include "ui/features/desktop/views/kit/focus_reveal.h"

// A view 400 high over 1000 of content, margin 24: where the page scrolls to
// for a focused item spanning [top, bottom), from where it was.
TEST(FocusRevealTest, ScrollsTheLeastThatShowsTheFocusedItemWhole)
{
    const struct {
        const char *what;
        qreal current, top, bottom, expected;
    } cases[] = {
        {"already seen: stays", 100, 200, 260, 100},
        {"below the view: its bottom comes up to the margin", 0, 500, 560, 184},
        {"above the view: its top comes down to the margin", 300, 250, 290, 226},
        {"near the top: not past the content's start", 300, 10, 40, 0},
        {"near the end: not past the content's end", 0, 960, 1000, 600},
        {"taller than the view: its top first", 0, 500, 1000, 476},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(FocusReveal::revealedY(c.current, c.top, c.bottom, 400, 1000, 24), c.expected) << c.what;
}

TEST(FocusRevealTest, ContentShorterThanTheViewNeverScrolls)
{
    EXPECT_DOUBLE_EQ(FocusReveal::revealedY(0, 250, 300, 400, 300, 24), 0);
}
