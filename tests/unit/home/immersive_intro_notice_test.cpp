/*
 * Checks the one-time notice about the immersive view: when it opens its dialog, what keeps it
 * from opening, and how an answer is stored. A notice waits 900 ms of fake time after start() and
 * then asks the host to open the dialog, unless the stored flag says it was answered or one was
 * already shown in this run. The dialog model then writes that flag and closes the dialog through
 * the same host. The shown-this-run state belongs to the class and not to one notice, so it
 * outlives the models.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "fake_time.h"
#include "preferences/preferences.h"
#include "sqlite/sqlite_database.h"
#include "ui/features/home/view_models/immersive_intro_notice_model.h"

namespace {

// Stands in for the window: it counts the calls and keeps the open state, so a test can tell a
// closed dialog from one that never opened.
class RecordingHost : public ImmersiveIntroHost {
public:
    void openDialog() override
    {
        ++opened;
        shown = true;
    }
    bool dialogShown() const override { return shown; }
    void closeDialog() override { shown = false; }
    void openAppearance() override { ++appearance; }

    int opened = 0;
    int appearance = 0;
    bool shown = false;
};

class ImmersiveNoticeTest : public testing::Test {
protected:
    // Cleared on both sides of a test, as a flag left set would keep later notices from opening.
    void SetUp() override { ImmersiveIntroNoticeModel::resetRunForTests(); }
    void TearDown() override { ImmersiveIntroNoticeModel::resetRunForTests(); }

    std::unique_ptr<ImmersiveIntroNoticeModel> notice()
    {
        auto model = std::make_unique<ImmersiveIntroNoticeModel>(
            ImmersiveIntroNoticeModel::Dependencies{&preferences, &time, host});
        model->start();
        return model;
    }
    void wait(int ms) { time.advance(std::chrono::milliseconds(ms)); }
    bool seen() const { return preferences.getBool("seen_immersive_intro_v1").value_or(false); }

    // The folder is declared first because the preferences open a file in it, and members are
    // destroyed in reverse order.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    FakeTime time{QDateTime(QDate(2025, 3, 12), QTime(9, 0))};
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
};

} // namespace

TEST_F(ImmersiveNoticeTest, ItOpensOnce900MsAfterHomeAndNeverTwiceInARun)
{
    auto first = notice();
    auto second = notice();
    wait(899);
    EXPECT_EQ(host->opened, 0);
    wait(1);
    EXPECT_EQ(host->opened, 1) << "two notices that both waited open one dialog";
    EXPECT_TRUE(ImmersiveIntroNoticeModel::shownThisRun());

    // A rebuilt home in the same run, unanswered: nothing more.
    auto third = notice();
    wait(2000);
    EXPECT_EQ(host->opened, 1);
}

TEST_F(ImmersiveNoticeTest, AnAnsweredNoticeOrALeftHomeOpensNothing)
{
    preferences.setBool("seen_immersive_intro_v1", true);
    auto answered = notice();
    EXPECT_EQ(time.pendingTimers(), 0) << "no wait at all";
    wait(2000);
    EXPECT_EQ(host->opened, 0);

    preferences.remove("seen_immersive_intro_v1");
    auto left = notice();
    wait(500);
    // Home is left 400 ms before the dialog was due. Destroying the notice has to end its wait
    // too.
    left.reset();
    wait(2000);
    EXPECT_EQ(host->opened, 0);
    EXPECT_FALSE(ImmersiveIntroNoticeModel::shownThisRun()) << "tried again on the next home";
}

TEST_F(ImmersiveNoticeTest, EachAnswerIsStoredBeforeTheDialogCloses)
{
    auto model = notice();
    wait(900);
    ASSERT_TRUE(host->shown);
    ImmersiveIntroDialogModel dialog(&preferences, host);
    EXPECT_TRUE(dialog.acknowledge());
    EXPECT_TRUE(seen());
    EXPECT_FALSE(host->shown);
    EXPECT_EQ(host->appearance, 0);

    preferences.remove("seen_immersive_intro_v1");
    // Set by hand, as the first answer has closed the dialog and this one needs it open again.
    host->shown = true;
    EXPECT_TRUE(dialog.openAppearance());
    EXPECT_TRUE(seen());
    EXPECT_FALSE(host->shown);
    EXPECT_EQ(host->appearance, 1);
}

TEST_F(ImmersiveNoticeTest, AFailedWriteLeavesTheDialogOpen)
{
    host->shown = true;
    // Dropping the table through a second connection makes the flag impossible to write. Both
    // answers then return false and neither closes the dialog nor opens the appearance page.
    SqliteDatabase(folder.filePath("preferences.sqlite")).exec("DROP TABLE preferences");
    ImmersiveIntroDialogModel dialog(&preferences, host);
    EXPECT_FALSE(dialog.acknowledge());
    EXPECT_FALSE(dialog.openAppearance());
    EXPECT_TRUE(host->shown);
    EXPECT_EQ(host->appearance, 0);
}
