/*
 * Drives the support page and the support milestone dialog with the site check and the browser
 * launch replaced by the fixture's own coroutines. Plain members decide what those answer, whether
 * the launch throws and whether they wait at a gate; SetUp makes them the defaults, so a page
 * loaded from QML uses them too. A closed gate leaves a request half done, which is how the
 * spinner, a late refusal and answers out of order are reached. The site is asked as soon as a
 * model is made, so a test sets the members before it loads a page or builds a model.
 */
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <coroutine>
#include <stdexcept>

#include "data/services/messages/snack_bar_service.h"
#include "checkout_path.h"
#include "desktop_view_assets.h"
#include "non_fatal_capture.h"
#include "providers/desktop_theme_provider.h"
#include "keyboard_focus.h"
#include "page_dialog.h"
#include "quick_view_harness.h"
#include "ui/core/root_providers.h"
#include "ui/features/desktop/services/desktop_dialogs.h"
#include "ui/features/desktop/view_models/support_model.h"

namespace {

// Holds a coroutine until the test lets it go on. (The awaiter is a copy,
// so it hands the handle back to the gate.)
struct InlineGate {
    struct Awaiter {
        InlineGate *gate;
        // An open() with nobody waiting is not remembered, so a coroutine that comes to the gate
        // later still stops here.
        bool await_ready() const noexcept { return false; }
        // There is room for one handle: a second waiter would replace the first, so a test that
        // needs two takes the first one out beforehand.
        void await_suspend(std::coroutine_handle<> handle) { gate->waiting = handle; }
        void await_resume() const noexcept {}
    };
    Awaiter wait() { return Awaiter{this}; }

    std::coroutine_handle<> waiting;
    void open()
    {
        // The slot is emptied before the coroutine goes on, because it may run straight into
        // another wait() on this gate; clearing it afterwards would lose the new handle.
        auto handle = std::exchange(waiting, {});
        if (handle)
            handle.resume();
    }
};

class SupportScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        RootProviders::setCurrent(&providers);
        useDesktopAssets(*harness.window()->engine());
        // The snack bar is one instance for the whole process, so a message left by an earlier
        // test would make isVisible() true here.
        SnackBarService::instance().remove();
        SupportModel::setDefaultDependencies(dependencies());
    }
    void TearDown() override
    {
        // The default dependencies hold lambdas over this fixture and would outlive it if not
        // dropped here.
        SupportModel::setDefaultDependencies(std::nullopt);
        SnackBarService::instance().remove();
        RootProviders::setCurrent(nullptr);
    }

    // The model keeps its dependencies and may be gone before a held answer
    // comes: the coroutines are the fixture's own, since a lambda coroutine
    // reads its captures from the lambda, which goes with the model.
    SupportModel::Dependencies dependencies()
    {
        return {
            [this]() { return checkout(); },
            [this](QUrl url) { return launch(url); },
            QUrl("https://maker.example/support"),
        };
    }
    QCoro::Task<bool> checkout()
    {
        ++asked;
        if (holdCheckout)
            co_await checkoutGate.wait();
        // Read after the gate, so the answer is what available says when the coroutine goes on,
        // not when it was asked.
        co_return available;
    }
    QCoro::Task<bool> launch(QUrl url)
    {
        // Noted first, so a launch that is refused, held or throws is still in the list.
        opened << url;
        // Inside a coroutine the exception is kept in the task and comes out where the model
        // awaits it, not at the call.
        if (launcherThrows)
            throw std::runtime_error("no browser");
        if (holdLauncher)
            co_await launcherGate.wait();
        co_return launched;
    }

    void load(const char *file, QVariantMap properties = {}, QSize size = {1000, 760})
    {
        // A failed ASSERT leaves only this helper, which is why the tests look at
        // HasFatalFailure() after calling it.
        ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/") + file), properties, size))
            << harness.errors().join('\n').toStdString();
    }
    bool shown(const char *name)
    {
        QQuickItem *item = harness.find(name);
        return item && item->isVisible();
    }
    // An item of a dialog the host shows, from the window's content.
    QQuickItem *dialogItem(const char *name) const
    {
        return harness.window()->contentItem()->findChild<QQuickItem *>(QString::fromLatin1(name));
    }
    // The milestone dialog for 35 days through the host; its answer lands in
    // `answer` once it closes.
    static QCoro::Task<> askMilestone(AppDesktopDialogs &dialogs, std::optional<std::optional<bool>> &answer)
    {
        // The outer optional tells whether the dialog has closed, the inner one what was chosen:
        // set but empty inside means closed without a choice. Both parameters are references kept
        // across the wait, so the caller's variables must last until the dialog closes.
        auto showing = dialogs.showSupportMilestoneDialog(35);
        answer = co_await std::move(showing);
    }
    QStringList shots(const QString &name)
    {
        return harness.saveThemeShots(name, [this](bool dark) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        });
    }

    // Declared before the harness so that it is destroyed after the window whose screens use it.
    RootProviders providers;
    QuickViewHarness harness;
    int asked = 0;
    bool available = true;
    bool holdCheckout = false;
    InlineGate checkoutGate;
    QList<QUrl> opened;
    bool launched = true;
    bool launcherThrows = false;
    bool holdLauncher = false;
    InlineGate launcherGate;
};

} // namespace

TEST_F(SupportScreenTest, WhileTheSiteIsAskedASpinner)
{
    holdCheckout = true;
    load("SupportScreenProbe.qml");
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(shown("supportSpinner"));
    EXPECT_FALSE(shown("supportButton"));
    EXPECT_FALSE(shown("checkAgainButton"));
    // The model's continuation runs inside open(), so the button is checked straight away, with no
    // wait.
    checkoutGate.open();
    EXPECT_TRUE(shown("supportButton"));
}

TEST_F(SupportScreenTest, AvailableOpensTheSupportPageEachTime)
{
    load("SupportScreenProbe.qml");
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(shown("supportSpinner"));
    ASSERT_TRUE(shown("supportButton"));
    EXPECT_EQ(shots("support-available").size(), 2);

    harness.click(harness.find("supportButton"));
    harness.click(harness.find("supportButton"));
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://maker.example/support"), QUrl("https://maker.example/support")}));
    EXPECT_FALSE(SnackBarService::instance().isVisible());

    // A refusal says so in the snack bar.
    launched = false;
    harness.click(harness.find("supportButton"));
    EXPECT_TRUE(SnackBarService::instance().isVisible());
    EXPECT_EQ(SnackBarService::instance().message(), "Could not open the support page. Please try again.");
}

TEST_F(SupportScreenTest, NotAvailableOffersCheckAgain)
{
    available = false;
    load("SupportScreenProbe.qml");
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(shown("supportPreparing"));
    EXPECT_FALSE(shown("supportButton"));
    EXPECT_EQ(shots("support-unavailable").size(), 2);

    available = true;
    harness.click(harness.find("checkAgainButton"));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(shown("supportButton"));
    EXPECT_FALSE(shown("supportPreparing"));
}

TEST_F(SupportScreenTest, ARefusalAfterThePageClosedShowsNothing)
{
    launched = false;
    holdLauncher = true;
    auto model = std::make_unique<SupportModel>(dependencies());
    model->openSupportPage();
    // Makes sure the launch really is held at the gate; otherwise the model would be gone only
    // after its answer.
    ASSERT_TRUE(launcherGate.waiting);
    model.reset();
    // The launcher goes on with its model gone and touches only the fixture's members.
    launcherGate.open();
    EXPECT_FALSE(SnackBarService::instance().isVisible());
}

TEST_F(SupportScreenTest, ALauncherThatThrowsIsRecordedAndChangesNothing)
{
    NonFatalCapture failures;
    launcherThrows = true;
    SupportModel model(dependencies());
    model.openSupportPage();
    EXPECT_EQ(failures.reasons(), QStringList{"Could not open the support page"});
    EXPECT_FALSE(SnackBarService::instance().isVisible());
    EXPECT_EQ(model.checkout(), SupportModel::Available);
}

TEST_F(SupportScreenTest, AnOlderAnswerDoesNotOverwriteANewerOne)
{
    holdCheckout = true;
    available = false;
    SupportModel model(dependencies());
    // Takes the first question's handle away and leaves the gate empty, so first.open() later
    // releases just that question.
    InlineGate first = std::exchange(checkoutGate, InlineGate{});
    holdCheckout = false;
    available = true;
    model.refresh();
    EXPECT_EQ(model.checkout(), SupportModel::Available);
    // The first question reads this when it goes on and answers false; if its answer counted, the
    // state would leave Available.
    available = false;
    first.open();
    EXPECT_EQ(model.checkout(), SupportModel::Available);
}

TEST_F(SupportScreenTest, MilestoneDialogShowsTheDaysAndAnswers)
{
    load("MilestoneDialogProbe.qml", {{"days", 35}});
    if (HasFatalFailure())
        return;
    EXPECT_EQ(harness.find("milestoneDays")->property("text").toString(), "35");
    EXPECT_EQ(shots("support-milestone").size(), 2);

    QObject *dialog = harness.rootItem()->property("dialog").value<QObject *>();
    ASSERT_NE(dialog, nullptr);
    QSignalSpy answers(dialog, SIGNAL(closeDialog(QVariant)));
    harness.click(harness.find("milestoneSupport"));
    harness.click(harness.find("milestoneRemember"));
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers[0][0].toBool(), true);
    // Compared as a QVariant, since toBool() would also turn an empty answer into false.
    EXPECT_EQ(answers[1][0], QVariant(false));
}

TEST_F(SupportScreenTest, MilestoneDialogThroughTheDialogHost)
{
    load("EmptyHost.qml", {}, {900, 760});
    if (HasFatalFailure())
        return;
    AppDesktopDialogs dialogs(harness.rootItem());
    for (const auto &[button, expected] : {std::pair{"milestoneSupport", true}, std::pair{"milestoneRemember", false}}) {
        std::optional<std::optional<bool>> answer;
        auto task = askMilestone(dialogs, answer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogItem("milestoneDays") != nullptr; }));
        EXPECT_EQ(dialogItem("milestoneDays")->property("text").toString(), "35");
        // The items exist before the dialog can take a click, so its being shown is waited for
        // separately.
        ASSERT_TRUE(QTest::qWaitFor([this] { return pageDialogShown(harness.window()); }));
        harness.click(dialogItem(button));
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, std::optional<bool>(expected)) << button;
        // The old dialog must be gone before the next pass, or the lookup by name could find its
        // items instead of the new ones.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogItem("pageDialog"); }));
    }
}

TEST_F(SupportScreenTest, TheMilestoneDialogByKeyboard)
{
    using namespace keyboard_focus;
    load("EmptyHost.qml", {}, {900, 760});
    if (HasFatalFailure())
        return;
    QQuickWindow *window = harness.window();
    window->requestActivate();
    // Key focus, and with it the ring, needs the window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    AppDesktopDialogs dialogs(harness.rootItem());
    // Tab and Return answer yes; Shift+Tab, Space no; Escape closes it without an answer.
    const struct {
        std::vector<Qt::Key> keys;
        std::optional<bool> expected;
    } cases[] = {
        {{Qt::Key_Tab, Qt::Key_Return}, true},
        {{Qt::Key_Backtab, Qt::Key_Space}, false},
        {{Qt::Key_Tab, Qt::Key_Escape}, std::nullopt},
    };
    for (const auto &c : cases) {
        std::optional<std::optional<bool>> answer;
        auto task = askMilestone(dialogs, answer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogItem("milestoneDays") != nullptr; }));
        ASSERT_TRUE(QTest::qWaitFor([window] { return pageDialogShown(window); }));
        for (Qt::Key key : c.keys) {
            const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
            pressKey(window, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            // Only the tab keys move the focus; the other keys close the dialog, which leaves no
            // ring to check.
            if (tab) {
                EXPECT_TRUE(ringShown(focused(window))) << nameOf(focused(window)).toStdString();
            }
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.expected);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogItem("pageDialog"); }));
    }
}

TEST_F(SupportScreenTest, ThePageByKeyboard)
{
    using namespace keyboard_focus;
    load("SupportScreenProbe.qml");
    if (HasFatalFailure())
        return;
    QQuickWindow *window = harness.window();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    pressKey(window, Qt::Key_Tab);
    EXPECT_EQ(nameOf(focused(window)), "supportButton");
    EXPECT_TRUE(ringShown(focused(window)));
    EXPECT_EQ(spokenName(focused(window)), "Choose an amount on our website");
    EXPECT_EQ(shots("support-focus").size(), 2);
    pressKey(window, Qt::Key_Return);
    QTRY_COMPARE(opened.size(), 1);
}
