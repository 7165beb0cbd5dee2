/*
 * Tests the milestone dialog shown some days after install: once started, the model waits out a
 * pause, then calls show with the days and the highest tier reached, unless that tier was already
 * answered or a dialog was shown in this run. The answered milestone is kept in preferences, while
 * the shown flag belongs to the process, so the fixture resets it around each test.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "fake_time.h"
#include "preferences/preferences.h"
#include "ui/features/tracking/view_models/milestone_model.h"
#include "ui/features/tracking/view_models/milestone_tiers.h"

namespace {

struct Shown {
    int days = 0;
    int milestone = 0;
};

class MilestoneTest : public testing::Test {
protected:
    void SetUp() override { MilestoneModel::resetForTests(); }
    void TearDown() override { MilestoneModel::resetForTests(); }

    // Starts a model whose show callback records instead of opening a dialog. The caller must hold
    // the returned pointer, as a model destroyed during the pause shows nothing. The day count is
    // fixed per model, but failRead is read when the install date is asked for.
    std::unique_ptr<MilestoneModel> celebrate(int days)
    {
        MilestoneModel::Services services;
        services.daysSinceInstall = [this, days]() {
            if (failRead)
                throw std::runtime_error("the install date cannot be read");
            return days;
        };
        services.preferences = &preferences;
        services.timers = &time;
        services.show = [this](int d, int m) { shown.push_back({d, m}); };
        auto model = std::make_unique<MilestoneModel>(std::move(services));
        model->start();
        return model;
    }

    // Must stay above preferences: members are built in order and destroyed in reverse, so the
    // folder exists before the database opens and outlives it.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    FakeTime time;
    std::vector<Shown> shown;
    bool failRead = false;
};

} // namespace

TEST_F(MilestoneTest, TheDialogByDaysAndTheAnsweredMilestone)
{
    struct Case {
        int days;
        int dismissed; // -1: absent
        int milestone; // 0: no dialog
        const char *title;
    };
    // With 16 days and 7 answered the highest tier reached is 14, so it shows. With 20 and 14
    // nothing new is due until 21. With 40 and 3 the tiers in between are skipped and 30 shows at
    // once.
    const Case cases[] = {
        {2, -1, 0, ""},
        {3, -1, 3, "First Steps"},
        {16, 7, 14, "Two Weeks In"},
        {20, 14, 0, ""},
        {21, 14, 21, "Three Weeks Steady"},
        {40, 3, 30, "A Month, Mashallah"},
        {5000, 1000, 0, ""},
        {-1, -1, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.days);
        // Without this, the first case that shows a dialog would silence the cases after it.
        MilestoneModel::resetForTests();
        shown.clear();
        preferences.remove(MilestoneModel::kDismissedKey);
        if (c.dismissed >= 0)
            preferences.setInt(MilestoneModel::kDismissedKey, c.dismissed);
        auto model = celebrate(c.days);
        // One millisecond short of the 1400 ms pause, so the next step must be the one that shows
        // the dialog.
        time.advance(std::chrono::milliseconds(1399));
        EXPECT_TRUE(shown.empty());
        time.advance(std::chrono::milliseconds(1));
        if (c.milestone == 0) {
            EXPECT_TRUE(shown.empty());
            EXPECT_FALSE(MilestoneModel::shownThisRun());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].days, c.days);
        EXPECT_EQ(shown[0].milestone, c.milestone);
        EXPECT_EQ(milestones::tier(c.milestone).title, c.title);
        EXPECT_TRUE(MilestoneModel::shownThisRun());
    }
}

TEST_F(MilestoneTest, AnsweringStoresTheMilestoneAndOnlyTheButtonDoes)
{
    auto model = celebrate(16);
    time.advance(MilestoneModel::kPause);
    ASSERT_EQ(shown.size(), 1u);
    // A barrier tap answers nothing, so nothing is stored.
    EXPECT_FALSE(preferences.containsKey(MilestoneModel::kDismissedKey));

    MilestoneDialogModel dialog;
    dialog.setDays(16);
    dialog.setMilestone(14);
    EXPECT_EQ(dialog.title(), "Two Weeks In");
    EXPECT_EQ(dialog.sky().first().value<QColor>(), QColor(0xFF161B49));
    EXPECT_TRUE(MilestoneModel::remember(preferences, 14));
    EXPECT_EQ(preferences.getInt(MilestoneModel::kDismissedKey), 14);
}

TEST_F(MilestoneTest, OneDialogPerRunAndNoneForAnElementGoneDuringThePause)
{
    auto gone = celebrate(3);
    // Halfway through the pause the model is destroyed; letting the rest of the time pass must
    // neither reach it nor use up the run's one dialog.
    time.advance(std::chrono::milliseconds(700));
    gone.reset();
    time.advance(MilestoneModel::kPause);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(MilestoneModel::shownThisRun());

    // A failing install date must end quietly, and the run's one dialog stays available, as the
    // next model proves.
    failRead = true;
    auto failing = celebrate(3);
    time.advance(MilestoneModel::kPause);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(MilestoneModel::shownThisRun());
    failRead = false;

    // Two elements close together: only the first shows.
    auto first = celebrate(3);
    auto second = celebrate(3);
    // Both pauses end within this one step. A check of the shown flag at start alone would let
    // both through, so the second model has to look again when its pause is over.
    time.advance(MilestoneModel::kPause);
    EXPECT_EQ(shown.size(), 1u);
    auto later = celebrate(3);
    time.advance(MilestoneModel::kPause);
    EXPECT_EQ(shown.size(), 1u);
}

TEST(MilestoneStarsTest, FortyStarsTheSameEveryTime)
{
    const QList<milestones::Star> stars = milestones::stars(QSizeF(300, 190));
    ASSERT_EQ(stars.size(), 40);
    EXPECT_NEAR(stars[0].x, 229.03, 0.005);
    EXPECT_NEAR(stars[0].y, 83.04, 0.005);
    EXPECT_NEAR(stars[0].radius, 0.78, 0.005);
    EXPECT_NEAR(stars[0].opacity, 0.20, 0.005);
    const QList<milestones::Star> again = milestones::stars(QSizeF(300, 190));
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(stars[i].x, again[i].x);
        EXPECT_EQ(stars[i].opacity, again[i].opacity);
        // Stars keep to the upper 80% of the sky: above 152 for a height of 190.
        EXPECT_LT(stars[i].y, 190 * 0.8);
        EXPECT_GE(stars[i].radius, 0.4);
        EXPECT_LE(stars[i].radius, 1.4);
    }
}

TEST_F(MilestoneTest, TheDialogStaysUntilItsAnswerIsStored)
{
    // The dialog closes only on a true answer: without a store to write to it must say false.
    MilestoneDialogModel dialog;
    dialog.setMilestone(30);
    Preferences::setShared(nullptr);
    EXPECT_FALSE(dialog.remember());

    Preferences::setShared(&preferences);
    EXPECT_TRUE(dialog.remember());
    EXPECT_EQ(preferences.getInt(MilestoneModel::kDismissedKey), 30);
    // The shared pointer refers to a fixture member, so it would dangle in later tests if it were
    // left set.
    Preferences::setShared(nullptr);
}
