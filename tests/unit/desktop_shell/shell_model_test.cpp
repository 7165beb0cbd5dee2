/*
 * Drives ShellModel with a fake clock and recording services, so that startup order, section
 * selection, update checks and the milestone prompt can be tested without a window or a network.
 * The lambdas from services() write to started, opened and dismissed, and read updateFails,
 * nextRelease and due when they are called, so a test changes an answer by setting a field between
 * steps. Tests build a shell, call start() or firstFrameShown(), and then move time with
 * advance(). The Hijri card test needs no shell and checks a static function alone.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <stdexcept>

#include "fake_time.h"
#include "non_fatal_capture.h"
#include "recording_desktop_dialogs.h"
#include "task_wait.h"
#include "ui/features/desktop/services/desktop_window_events.h"
#include "ui/features/desktop/view_models/shell_model.h"

using namespace std::chrono_literals;

namespace {

// Completes without suspending, so a startup step that awaits it carries straight on and the order
// in started is the order of the calls.
QCoro::Task<> done() { co_return; }

// A shell over recording services: what it started, in order, and the
// answers of the update check and the milestone question.
class ShellModelTest : public testing::Test {
protected:
    // The lambdas capture the fixture, so a shell built from them must not outlive it. The tests
    // keep each shell as a local, which is destroyed first.
    ShellModel::Services services()
    {
        ShellModel::Services s;
        // Delays run on the fake clock and pass only when a test calls advance().
        s.timers = &time;
        s.checkForUpdate = [this]() -> QCoro::Task<std::optional<WindowsRelease>> {
            // Noted before the possible throw, so a failing check is counted as well.
            started << "update";
            if (updateFails)
                throw std::runtime_error("offline");
            co_return nextRelease;
        };
        s.openInstaller = [this](WindowsRelease release) -> QCoro::Task<bool> {
            opened << release.version;
            co_return true;
        };
        // The first number of the pair reaches the dialog as its argument and the second comes
        // back through dismissMilestone: {35, 30} shows 35 and dismisses 30.
        s.promptMilestone = [this]() -> QCoro::Task<std::optional<std::pair<int, int>>> { co_return due; };
        s.dismissMilestone = [this](int milestone) -> QCoro::Task<> {
            dismissed << milestone;
            co_return;
        };
        s.restoreWidgets = [this]() -> QCoro::Task<> {
            started << "widgets";
            throw std::runtime_error("no host");
            // Never reached, but it makes the lambda a coroutine. Without it the exception would
            // leave the call itself instead of travelling in the task to whoever awaits it.
            co_return;
        };
        s.loadTitleFormat = [this]() { started << "titleFormat"; return done(); };
        s.loadClock = [this]() { started << "clock"; return done(); };
        s.pruneDayCache = [this]() { started << "prune"; return done(); };
        s.listenToWindowEvents = [this]() { started << "listen"; };
        // The shared instance, so signals that a test emits on it reach the shell.
        s.windowEvents = &DesktopWindowEvents::instance();
        s.dialogs = dialogs;
        s.currentDate = []() { return QDate(2026, 3, 6); };
        return s;
    }

    FakeTime time;
    NonFatalCapture nonFatals;
    // Shared with the shell, so a test can change the answer and read the recorded calls while the
    // shell holds the same object.
    std::shared_ptr<RecordingDesktopDialogs> dialogs = std::make_shared<RecordingDesktopDialogs>();
    QStringList started;
    QStringList opened;
    QList<int> dismissed;
    bool updateFails = false;
    std::optional<WindowsRelease> nextRelease;
    std::optional<std::pair<int, int>> due;
};

WindowsRelease release(const QString &version) { return {version, 40, QUrl("https://miqvera.app/setup.exe"), {}}; }

} // namespace

TEST_F(ShellModelTest, StartsItsWorkInOrderAndRecordsTheWidgetFailure)
{
    ShellModel shell(services());
    shell.start();
    shell.start(); // a second start changes nothing
    // The widget step throws, yet the three steps after it are still listed: one failed step is
    // recorded and does not stop the rest.
    EXPECT_EQ(started, QStringList({"listen", "widgets", "titleFormat", "clock", "prune"}));
    EXPECT_EQ(nonFatals.reasons(), QStringList({"Could not restore Windows floating widget"}));
    // The update check waits for the first frame, and comes once.
    shell.firstFrameShown();
    shell.firstFrameShown();
    EXPECT_EQ(started, QStringList({"listen", "widgets", "titleFormat", "clock", "prune", "update"}));
}

TEST_F(ShellModelTest, SelectionCountsPreferencesVisitsAndTheAccountFlag)
{
    ShellModel shell(services());
    EXPECT_EQ(shell.contentKey(), "today");
    // The steps run on one shell, so their order matters. The number in the key counts visits to
    // Settings: the account row gives settings#1 and the Preferences item settings#2, so a
    // repeated visit is a new key. Calendar keeps one key however often it is chosen, and section
    // 7 leaves the selection as it was.
    const struct {
        const char *step;
        int section;
        bool atAccount;
        QString key;
        bool focusAccount;
    } steps[] = {
        {"account row", ShellModel::Settings, true, "settings#1", true},
        {"Preferences item", ShellModel::Settings, false, "settings#2", false},
        {"Calendar", ShellModel::HijriCalendar, false, "hijriCalendar", false},
        {"Calendar again", ShellModel::HijriCalendar, false, "hijriCalendar", false},
        {"out of range", 7, false, "hijriCalendar", false},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        shell.select(s.section, s.atAccount);
        EXPECT_EQ(shell.contentKey(), s.key);
        // The flag follows the latest selection: it is true for the account row and must fall back
        // to false at the next step, although that is Settings too.
        EXPECT_EQ(shell.focusAccount(), s.focusAccount);
    }
}

TEST_F(ShellModelTest, ShortcutsPickTheirSections)
{
    ShellModel shell(services());
    // One shell serves all the cases, so Ctrl+3 makes the first Settings visit and Ctrl+, the
    // second. Ctrl+1 comes last to leave the shell on Today for the check below.
    const struct {
        const char *keys;
        QString key;
    } cases[] = {
        {"Ctrl+2", "hijriCalendar"}, {"Ctrl+3", "settings#1"}, {"Ctrl+,", "settings#2"},
        {"Ctrl+4", "support"},       {"Ctrl+1", "today"},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(shell.activateShortcut(c.keys)) << c.keys;
        EXPECT_EQ(shell.contentKey(), c.key) << c.keys;
    }
    // An unknown shortcut is reported as not handled and leaves the selection alone.
    EXPECT_FALSE(shell.activateShortcut("Ctrl+5"));
    EXPECT_EQ(shell.contentKey(), "today");
}

TEST_F(ShellModelTest, HostWindowEventsSelectTodayAndPreferences)
{
    ShellModel shell(services());
    shell.start();
    // Moves off the initial section first, or the check for Today would pass without the signal
    // doing anything.
    shell.select(ShellModel::Settings);
    emit DesktopWindowEvents::instance().closedChanged();
    EXPECT_EQ(shell.section(), ShellModel::Today);
    emit DesktopWindowEvents::instance().preferencesRequestedChanged();
    EXPECT_EQ(shell.section(), ShellModel::Settings);
}

TEST_F(ShellModelTest, UpdateChecksKeepTheKnownReleaseAndRepeatEverySixHours)
{
    // Has to be set before firstFrameShown(), because the first check runs inside that call.
    nextRelease = release("1.4.0");
    ShellModel shell(services());
    shell.start();
    shell.firstFrameShown();
    ASSERT_TRUE(shell.hasRelease());
    EXPECT_EQ(shell.releaseText(), "Miqvera 1.4.0 is available");

    // A later check that finds nothing keeps the release; a failing one is recorded.
    nextRelease.reset();
    // Six hours exactly is enough to start the next check, giving the second one here and the
    // third after another six.
    time.advance(6h);
    EXPECT_EQ(started.count("update"), 2);
    EXPECT_TRUE(shell.hasRelease());
    updateFails = true;
    time.advance(6h);
    EXPECT_EQ(started.count("update"), 3);
    EXPECT_TRUE(shell.hasRelease());
    EXPECT_TRUE(nonFatals.reasons().contains("Windows update check failed"));

    // nextRelease is empty by now, so the version handed to the installer can only be the one kept
    // from the first check.
    shell.openInstaller();
    EXPECT_EQ(opened, QStringList({"1.4.0"}));
    shell.dismissRelease();
    EXPECT_FALSE(shell.hasRelease());
    // The next check brings the notice back while the release is offered.
    updateFails = false;
    nextRelease = release("1.4.0");
    time.advance(6h);
    EXPECT_TRUE(shell.hasRelease());
}

TEST_F(ShellModelTest, MilestonePromptAnswers)
{
    // Only a yes leads to Support; a no and a closed dialog both stay on Today. All three dismiss
    // milestone 30, so even closing the dialog counts as an answer. In the last case no dialog
    // appears and nothing is dismissed.
    const struct {
        const char *name;
        std::optional<bool> answer;
        int sectionBeforeDelay;
        bool dialogShown;
        QList<int> dismissed;
        int section;
    } cases[] = {
        {"support", true, ShellModel::Today, true, {30}, ShellModel::Support},
        {"remember us", false, ShellModel::Today, true, {30}, ShellModel::Today},
        {"dismissed", std::nullopt, ShellModel::Today, true, {30}, ShellModel::Today},
        {"on Calendar at the mark", true, ShellModel::HijriCalendar, false, {}, ShellModel::HijriCalendar},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->calls.clear();
        dialogs->milestoneAnswer = c.answer;
        // Emptied to no storage rather than cleared: Qt 6.4 compares an empty
        // list that kept its storage with one that has none by memcmp on a
        // null pointer, which the undefined-behaviour sanitizer stops on.
        dismissed = {};
        due = std::pair{35, 30};
        ShellModel shell(services());
        shell.firstFrameShown();
        // Chosen after the first frame but before the delay ends, so the Calendar case shows that
        // leaving Today during the wait is enough to hold the prompt back.
        shell.select(c.sectionBeforeDelay);
        // Together with the 1ms step below this pins the delay at 1400 ms: nothing at 1399, the
        // dialog at 1400.
        time.advance(1399ms);
        EXPECT_EQ(dialogs->count("milestone"), 0);
        time.advance(1ms);
        // Must stop the test on a mismatch, since calls.front() below needs a recorded call.
        ASSERT_EQ(dialogs->count("milestone"), c.dialogShown ? 1 : 0);
        if (c.dialogShown) {
            EXPECT_EQ(dialogs->calls.front().arguments, QVariantList({35}));
        }
        EXPECT_EQ(dismissed, c.dismissed);
        EXPECT_EQ(shell.section(), c.section);
        shell.firstFrameShown(); // once per shell
        time.advance(2s);
        EXPECT_EQ(dialogs->count("milestone"), c.dialogShown ? 1 : 0);
    }
}

TEST(ShellHijriCard, Texts)
{
    // The weekday comes from the Gregorian date: 6 March 2026 is a Friday. The Arabic line writes
    // day, month and year in Arabic script, and for month 13, beyond the twelve Hijri months, it
    // is empty.
    const struct {
        HijriDateInfo info;
        QDate today;
        HijriCardTexts texts;
    } cases[] = {
        {{17, 9, 1447, "Ramadan"}, QDate(2026, 3, 6),
         {"17", "Ramadan", "1447 AH · Friday", QString::fromUtf8("١٧ رمضان ١٤٤٧")}},
        {{1, 13, 1447, "Intercalary"}, QDate(2026, 3, 8), {"1", "Intercalary", "1447 AH · Sunday", ""}},
    };
    for (const auto &c : cases) {
        const HijriCardTexts texts = ShellModel::hijriCardTexts(c.info, c.today);
        EXPECT_EQ(texts.day, c.texts.day);
        EXPECT_EQ(texts.monthName, c.texts.monthName);
        EXPECT_EQ(texts.yearLine, c.texts.yearLine);
        EXPECT_EQ(texts.arabicLine, c.texts.arabicLine);
    }
}
