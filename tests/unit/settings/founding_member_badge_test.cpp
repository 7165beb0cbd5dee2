/*
 * Checks the badge's state on its own: compact, a tap switches between the star and the words;
 * full, the words stay and taps do nothing.
 */
#include <gtest/gtest.h>

#include "ui/features/settings/view_models/founding_member_badge_state.h"

// Each badge as a screen builds it: the form and the size set once the
// object exists, as QML assigns them.
TEST(FoundingMemberBadgeState, TheCompactFormTogglesAndTheFullFormKeepsItsWords)
{
    FoundingMemberBadgeState compact;
    compact.setCompact(true);
    compact.setFontSize(9);
    // The star is three larger than the font: 9 gives 12 here, and 10 gives 13 below.
    EXPECT_EQ(compact.starSize(), 12);
    QList<bool> shown{compact.expanded()};
    for (int tap = 0; tap < 2; ++tap) {
        compact.tap();
        shown << compact.expanded();
    }
    EXPECT_EQ(shown, (QList<bool>{false, true, false})) << "star, words, star";

    FoundingMemberBadgeState full;
    full.setFontSize(10);
    EXPECT_EQ(full.starSize(), 13);
    EXPECT_TRUE(full.expanded());
    full.tap();
    EXPECT_TRUE(full.expanded()) << "the full form takes no taps";
}

TEST(FoundingMemberBadgeState, ARebuildKeepsWhatWasOpenedAndAnotherFormStartsOver)
{
    FoundingMemberBadgeState badge;
    badge.setCompact(true);
    badge.tap();
    ASSERT_TRUE(badge.expanded());
    // Setting the form it already has must not count as a change, or a rebuild would close an
    // opened badge.
    badge.setCompact(true);
    EXPECT_TRUE(badge.expanded()) << "rebuilt compact, still open";

    badge.tap();
    ASSERT_FALSE(badge.expanded());
    badge.setCompact(false);
    EXPECT_TRUE(badge.expanded()) << "the full form shows the words";
    badge.tap();
    EXPECT_TRUE(badge.expanded());
    // The words were showing in the full form, but that does not carry over: a real change of form
    // discards the opened state.
    badge.setCompact(true);
    EXPECT_FALSE(badge.expanded()) << "compact again starts as the star";
}
