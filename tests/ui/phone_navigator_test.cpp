/*
 * Drives the process-wide PhoneNavigator through a real window and checks what it does with pages,
 * dialogs and sheets: answers, order of closing, focus, taps and clean-up. The fixture registers
 * the test routes, loads the host scene and resets to one page, so a test body begins at depth 1.
 * A test opens a route and keeps the task it gets, closes the route by pop, back, key or tap, then
 * runs the task to read the answer. Page moves and modal moves are waited for separately.
 * Navigator, routes, toast and service locator outlive a single test, so what a test changes there
 * matters to the next.
 */
#include <QImage>
#include <QPointer>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "../unit/prayer_windows/iqamah_test_support.h"
#include "app/register_dependencies.h"
#include "checkout_path.h"
#include "data/repositories/tasbih_repository.h"
#include "data/services/phone/haptics.h"
#include "data/services/messages/toast_service.h"
#include "desktop_view_assets.h"
#include "fake_app_lifecycle.h"
#include "fake_push_messaging.h"
#include "preferences/preferences.h"
#include "providers/desktop_theme_provider.h"
#include "phone_modals.h"
#include "phone_text_sweep.h"
#include "quick_view_harness.h"
#include "task_wait.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/root_providers.h"
#include "ui/core/theme_scope.h"
#include "ui/features/bookmarks/view_models/bookmarks_view_model.h"
#include "ui/features/tasbih/view_models/tasbih_category_form.h"
#include "ui/features/tasbih/view_models/tasbih_item_form.h"
#include "utils/route_observer.h"
#include "utils/service_locator.h"
#include "navigator_detach.h"

namespace {

// The macro has to expand to a string literal, since it is joined to "/" at compile time before
// the file name is appended.
QUrl dataUrl(const char *file) { return QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/") + file); }

using Result = PhoneNavigator::Result;

// Hears the pops above one stack entry.
struct PopRecorder : RouteAware {
    int heard = 0;
    // No other route event is overridden, so being covered or being popped itself leaves the count
    // as it was.
    void didPopNext() override { ++heard; }
};

// A model that awaits the page it opened and then writes its answer, as
// long as it still exists.
class Opener : public QObject {
public:
    // A QCoro task starts running at the call, so the page is already pushed when the caller gets
    // the task back. What written points at has to outlive that task.
    QCoro::Task<> openAndKeep(QVariant *written)
    {
        // Taken before the wait, while the object surely exists. It lives in the coroutine's frame
        // and not in the object, so it can still be read after the object has been deleted.
        QPointer<Opener> self(this);
        const Result answer = co_await PhoneNavigator::instance().push(QStringLiteral("NavTestPage"));
        // Past this check the object is alive; before it, no member may be touched. Leaving here
        // keeps written as it was, which differs from an empty answer: that one is written as
        // "none".
        if (!self)
            co_return;
        *written = answer.value_or(QVariant(QStringLiteral("none")));
    }
};

// The QML warnings raised while it lives.
class QmlWarnings {
public:
    // The lines are static, so a new instance starts by emptying them. Two alive at once would
    // share one list; keep their lifetimes apart.
    QmlWarnings() { s_lines.clear(); m_previous = qInstallMessageHandler(&QmlWarnings::handle); }
    ~QmlWarnings() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    // Static because Qt takes a plain function pointer, which is also why the lines are static.
    // Messages are not handed on to the previous handler, so they stay out of the usual output
    // meanwhile.
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        // Debug and info messages are dropped first. Of the rest, a line is kept when it mentions
        // a .qml file or begins with the navigator's name; a warning from elsewhere does not fail
        // a test.
        if (type != QtDebugMsg && type != QtInfoMsg
            && (message.contains(QLatin1String(".qml")) || message.startsWith(QLatin1String("PhoneNavigator"))))
            s_lines << message;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

// The process's services, as the screens built so far make their models
// from them, with fakes for the phone's platform.
struct ProcessServices {
    // Preferences and providers are made current before the dependencies are registered, and the
    // locator is emptied first so nothing from an earlier test remains.
    explicit ProcessServices(QuickViewHarness &harness)
    {
        Preferences::setShared(&preferences);
        RootProviders::setCurrent(&providers);
        useDesktopAssets(*harness.window()->engine());
        sl.reset();
        // Run to its end before the fakes go in: they have to come after the application's own
        // registrations to take their place.
        runTask(registerDependencies(sl));
        // The two platform services are already registered by now, so registering them again has
        // to be allowed first.
        sl.setAllowReassignment(true);
        sl.registerLazySingleton<AppLifecycle>([]() { return std::make_shared<FakeAppLifecycle>(); });
        sl.registerLazySingleton<PushMessaging>([]() { return std::make_shared<FakePushMessaging>(); });
    }
    ~ProcessServices()
    {
        // The harness belongs to the fixture and outlives this object, so the navigator is
        // detached while the services still stand. The shared pointers are cleared last, before
        // the members they point at are destroyed.
        detachPhoneNavigator();
        sl.reset();
        RootProviders::setCurrent(nullptr);
        Preferences::setShared(nullptr);
    }

    // Declared ahead of the preferences, whose file lies in it: members are built in this order
    // and destroyed in reverse, so the database goes before its folder is removed.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("preferences.sqlite"))};
    IqamahBoxes boxes;
    RootProviders providers;
};

class PhoneNavigatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        PhoneRoutes::add(PhoneRoutes::Page, QStringLiteral("NavTestPage"), dataUrl("NavTestPage.qml"));
        PhoneRoutes::add(PhoneRoutes::Dialog, QStringLiteral("NavTestDialog"), dataUrl("NavTestDialog.qml"));
        // The same QML as the dialog under another kind, so a difference between the two comes
        // from the navigator and not from the content.
        PhoneRoutes::add(PhoneRoutes::Sheet, QStringLiteral("NavTestSheet"), dataUrl("NavTestDialog.qml"));
        PhoneRoutes::add(PhoneRoutes::Dialog, QStringLiteral("NavTapDialog"), dataUrl("NavTapDialog.qml"));
        PhoneRoutes::add(PhoneRoutes::Sheet, QStringLiteral("NavTapSheet"), dataUrl("NavTapDialog.qml"));
        // One file that cannot be made, registered as a page here and as a dialog below, to reach
        // both ways of failing.
        PhoneRoutes::add(PhoneRoutes::Page, QStringLiteral("NavTestBrokenPage"), dataUrl("NavBrokenPage.qml"));
        PhoneRoutes::add(PhoneRoutes::Dialog, QStringLiteral("NavTestBrokenDialog"), dataUrl("NavBrokenPage.qml"));
        PhoneRoutes::add(PhoneRoutes::Page, QStringLiteral("NavTestMenuPage"), dataUrl("NavMenuPage.qml"));
        // An assertion that fails in SetUp keeps the test body from running. The size matters to
        // the fixed tap points below: the centre of 390 by 844 is (195, 422).
        ASSERT_TRUE(harness.load(dataUrl("NavigatorHost.qml"), {}, {390, 844})) << harness.errors().join('\n').toStdString();
        ASSERT_TRUE(nav().isAttached());
        // Instant, so there is no move to wait for before the depth is checked. The task is kept
        // because the page's answer is read later, when a reset takes the page away.
        first = std::make_unique<QCoro::Task<Result>>(
            nav().resetTo(QStringLiteral("NavTestPage"), {{"label", "first"}}, PageTransitions::Instant));
        ASSERT_EQ(nav().depth(), 1);
    }

    static PhoneNavigator &nav() { return PhoneNavigator::instance(); }
    QQuickItem *stack() const { return harness.find(QStringLiteral("phoneStack")); }
    // Every transition has run.
    void settle() const
    {
        // The stack's busy flag tells of page moves. A dialog's or sheet's own exit can still be
        // running afterwards, and needs waitForPhoneModalsAtRest. A timeout is recorded as a
        // failure, but the test goes on.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !stack()->property("busy").toBool(); }));
    }
    // The key goes to the window, which hands it to the item in focus, so a test that presses a
    // key also relies on the focus being in the right place.
    void press(Qt::Key key) const { QTest::keyClick(harness.window(), key); }

    QuickViewHarness harness;
    std::unique_ptr<QCoro::Task<Result>> first;
};

} // namespace

TEST_F(PhoneNavigatorTest, APageAnswersItsOpenerWithThePoppedValueAndNoneOtherwise)
{
    auto valued = nav().push(QStringLiteral("NavTestPage"), {{"label", "second"}});
    settle();
    EXPECT_EQ(nav().currentPage()->property("label").toString(), "second");
    EXPECT_TRUE(nav().pop(QVariant(42)));
    // A result holding 42 and an empty result are different answers: pop with a value gives the
    // first, while back, replacement and reset give the second.
    EXPECT_EQ(runTask(std::move(valued)), Result(QVariant(42)));

    auto plain = nav().push(QStringLiteral("NavTestPage"));
    settle();
    EXPECT_TRUE(nav().back());
    EXPECT_EQ(runTask(std::move(plain)), Result());

    // Pages taken away by a replacement or a reset hear none.
    auto replaced = nav().push(QStringLiteral("NavTestPage"));
    // The stack goes from first and replaced to first and MoreScreen, then gets one more page on
    // top. The reset below takes all three away at once, and each of their tasks has to finish
    // with none.
    auto replacing = nav().replace(QStringLiteral("MoreScreen"));
    EXPECT_EQ(runTask(std::move(replaced)), Result());
    auto under = nav().push(QStringLiteral("NavTestPage"));
    auto reset = nav().resetTo(QStringLiteral("MainScreenStandIn"));
    EXPECT_EQ(runTask(std::move(under)), Result());
    EXPECT_EQ(runTask(std::move(replacing)), Result());
    EXPECT_EQ(runTask(std::move(*first)), Result());
    EXPECT_EQ(nav().routes(), QStringList{"MainScreenStandIn"});

    // On the first page there is nothing to go back to.
    settle();
    EXPECT_FALSE(nav().canPop());
    EXPECT_FALSE(nav().pop(QVariant(1)));
    EXPECT_FALSE(nav().back());
    press(Qt::Key_Escape);
    EXPECT_EQ(nav().depth(), 1);
    // Gives an answer that was merely queued the chance to arrive, so the next check shows that
    // the remaining page's task is truly still waiting.
    QCoreApplication::processEvents();
    EXPECT_FALSE(reset.isReady());
}

TEST_F(PhoneNavigatorTest, OnlyThePageShownAgainHearsThePopEvenAmongPagesOfOneRoute)
{
    QQuickItem *firstPage = nav().currentPage();
    std::vector<QQuickItem *> more;
    for (int i = 0; i < 2; ++i) {
        nav().push(QStringLiteral("MoreScreen"));
        settle();
        more.push_back(nav().currentPage());
    }
    // Both pages have the same route name, so the observer can tell them apart by a key of the
    // entry alone.
    const QString keyA = PhoneNavigator::routeKeyOf(more[0]);
    const QString keyB = PhoneNavigator::routeKeyOf(more[1]);
    ASSERT_FALSE(keyA.isEmpty());
    ASSERT_NE(keyA, keyB);
    PopRecorder a, b;
    appRouteObserver().subscribe(&a, keyA);
    appRouteObserver().subscribe(&b, keyB);

    // Takes away the page of keyB and uncovers that of keyA: a hears one pop, b none, and the
    // first page, still covered, none.
    nav().pop();
    EXPECT_EQ(a.heard, 1);
    EXPECT_EQ(b.heard, 0);
    EXPECT_EQ(firstPage->property("shownAgain").toInt(), 0);

    settle();
    // Now the page of keyA goes. Its count stays at 1, since it was popped and not shown again,
    // and the first page's rises from 0 to 1.
    nav().pop();
    EXPECT_EQ(a.heard, 1);
    EXPECT_EQ(firstPage->property("shownAgain").toInt(), 1);

    // A dialog closing is no page popping.
    nav().showDialog(QStringLiteral("NavTestDialog"));
    nav().pop();
    EXPECT_EQ(firstPage->property("shownAgain").toInt(), 1);
    // The observer was given the addresses of two locals, so they are taken out before the locals
    // go.
    appRouteObserver().unsubscribe(&a);
    appRouteObserver().unsubscribe(&b);
}

TEST_F(PhoneNavigatorTest, APoppedPageAndItsModelGoOnlyOnceItsExitHasRun)
{
    nav().push(QStringLiteral("NavTestPage"));
    settle();
    // These pointers turn null when their objects are deleted, which is how the test sees the
    // moment of deletion without touching a dead object.
    QPointer<QQuickItem> page = nav().currentPage();
    QPointer<QObject> model = page->property("model").value<QObject *>();
    ASSERT_TRUE(model);
    nav().pop();
    // Checked before events run again, when the exit cannot have finished. A page deleted at once
    // would vanish in the middle of its animation.
    EXPECT_TRUE(page && model) << "gone before its exit";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page && !model; }));
}

// A covered page draws nothing once the page above it is in, and shows
// again as soon as that page starts to go; a page opened or closed while
// another is still moving finds that one at the end of its move.
TEST_F(PhoneNavigatorTest, ACoveredPageIsHiddenOnceThePageAboveIsInAndTheTopPageHasTheFocus)
{
    // The progress and opacity of a move belong to the item the page is placed in, not to the
    // page.
    const auto route = [](QQuickItem *page) { return page->parentItem(); };
    // Focus may rest on that outer item or on anything inside it, so both are accepted. With no
    // focused item at all the answer is false.
    const auto holdsFocus = [this](QQuickItem *page) {
        QQuickItem *focused = harness.window()->activeFocusItem();
        return focused && (focused == page->parentItem() || page->parentItem()->isAncestorOf(focused));
    };
    QPointer<QQuickItem> firstPage = nav().currentPage();
    nav().push(QStringLiteral("NavTestPage"));
    QPointer<QQuickItem> second = nav().currentPage();
    EXPECT_TRUE(firstPage->isVisible()) << "hidden while the page above is still coming in";
    EXPECT_LT(route(second)->property("progress").toReal(), 1.0);
    // Pushed without settling, so the second page is still below 1.0. The push has to bring it to
    // 1.0 at once, and that in turn hides the first page.
    nav().push(QStringLiteral("NavTestPage"));
    QPointer<QQuickItem> third = nav().currentPage();
    EXPECT_EQ(route(second)->property("progress").toReal(), 1.0);
    EXPECT_FALSE(firstPage->isVisible());
    settle();
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(third->isVisible());
    EXPECT_EQ(route(third)->property("progress").toReal(), 1.0);
    EXPECT_TRUE(holdsFocus(third));

    nav().pop();
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(holdsFocus(second));
    // Again without settling: the third page is still leaving when the second starts to go. Both
    // have to be deleted in the end, and neither may keep the first page hidden.
    nav().pop();
    EXPECT_TRUE(firstPage->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !third; })) << "the page closed first stays";
    settle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !second; }));
    EXPECT_TRUE(firstPage->isVisible());
    EXPECT_TRUE(holdsFocus(firstPage));
    EXPECT_EQ(route(firstPage)->property("opacity").toReal(), 1.0);
}

TEST_F(PhoneNavigatorTest, EscapeClosesTheTopDialogOrSheetThenPops)
{
    nav().push(QStringLiteral("NavTestPage"));
    settle();
    // Opened before the sheet, so it lies beneath it. The three presses of Escape below then take
    // the sheet, the dialog and the second page, in that order, and the depth falls from 2 to 1 on
    // the last.
    auto dialog = nav().showDialog(QStringLiteral("NavTestDialog"), {{"label", "Are you sure?"}});
    auto sheet = nav().showBottomSheet(QStringLiteral("NavTestSheet"));
    EXPECT_EQ(nav().openModals(), 2);

    press(Qt::Key_Escape);
    EXPECT_EQ(runTask(std::move(sheet)), Result());
    EXPECT_EQ(nav().openModals(), 1);
    press(Qt::Key_Escape);
    EXPECT_EQ(runTask(std::move(dialog)), Result());
    EXPECT_EQ(nav().depth(), 2);
    press(Qt::Key_Escape);
    EXPECT_EQ(nav().depth(), 1);

    // A dialog answers what it is closed with; a sheet not built yet answers none at once.
    auto answered = nav().showDialog(QStringLiteral("NavTestDialog"));
    // With a dialog open, pop closes the dialog and hands it the value; the page below stays.
    nav().pop(QVariant(true));
    EXPECT_EQ(runTask(std::move(answered)), Result(QVariant(true)));
    EXPECT_EQ(runTask(nav().showBottomSheet(QStringLiteral("NavTestUnbuiltSheet"), {{"message", "Sign in"}})), Result());
    EXPECT_EQ(nav().openModals(), 0);
}

TEST_F(PhoneNavigatorTest, APagePushedWhileADialogIsOpenComesAboveItAndGoesFirst)
{
    PhoneModalOptions options;
    // Without a duration, no opening animation stands between showing the dialog and checking it.
    options.transitionDuration = std::chrono::milliseconds(0);
    auto dialog = nav().showDialog(QStringLiteral("NavTestDialog"), {}, options);
    QQuickItem *modal = QuickViewHarness::itemBelow(harness.rootItem(), QStringLiteral("NavTestDialog"));
    ASSERT_TRUE(modal);
    nav().push(QStringLiteral("NavTestPage"), {{"label", "over the dialog"}});
    settle();
    QQuickItem *page = nav().currentPage();
    EXPECT_FALSE(modal->isVisible()) << "the dialog would cover the page pushed after it";
    EXPECT_TRUE(page->hasActiveFocus());
    // A point low on the screen, in the middle of its width. The tap count shows that the hidden
    // dialog no longer takes input meant for the page above it.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(195, 780));
    EXPECT_EQ(page->property("taps").toInt(), 1);

    // The first Escape takes the page, which was opened last, and leaves the dialog open and in
    // focus. The second one closes the dialog.
    press(Qt::Key_Escape);
    settle();
    EXPECT_EQ(nav().depth(), 1);
    EXPECT_EQ(nav().openModals(), 1);
    EXPECT_TRUE(modal->isVisible());
    EXPECT_TRUE(modal->hasActiveFocus());
    press(Qt::Key_Escape);
    EXPECT_EQ(runTask(std::move(dialog)), Result());
    EXPECT_TRUE(nav().currentPage()->hasActiveFocus());
}

TEST_F(PhoneNavigatorTest, BackStillWorksAfterADialogAndThePageBelowItCloseTogether)
{
    // As a picker that answers its opener: its dialog closes, then its page.
    nav().push(QStringLiteral("NavTestPage"), {{"label", "second"}});
    settle();
    auto third = nav().push(QStringLiteral("NavTestPage"), {{"label", "third"}});
    settle();
    auto dialog = nav().showDialog(QStringLiteral("NavTestDialog"));
    // The first pop answers the dialog and the second the third page, before the dialog's exit has
    // run. The depth goes from 3 to 2.
    nav().pop(QVariant(true));
    nav().pop(QVariant(true));
    EXPECT_EQ(runTask(std::move(dialog)), Result(QVariant(true)));
    EXPECT_EQ(runTask(std::move(third)), Result(QVariant(true)));
    settle();
    ASSERT_TRUE(waitForPhoneModalsAtRest(harness.window())); // the dialog's own exit
    ASSERT_EQ(nav().depth(), 2);
    // Without an item in focus the key presses below would reach nobody, so this is told apart
    // from a navigator that ignores them.
    ASSERT_TRUE(harness.window()->activeFocusItem());
    for (const Qt::Key key : {Qt::Key_Back, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        const int before = nav().depth();
        press(key);
        settle();
        EXPECT_EQ(nav().depth(), std::max(1, before - 1));
        // Restores the depth for the next key: Back takes it from 2 to 1, this push brings it to 2
        // again, and Escape then starts from the same place.
        if (before == 2) {
            nav().push(QStringLiteral("NavTestPage"));
            settle();
        }
    }
}

TEST_F(PhoneNavigatorTest, APageOrDialogThatCannotBeMadeIsToldAndNotOpened)
{
    QmlWarnings warnings;
    auto page = nav().push(QStringLiteral("NavTestBrokenPage"));
    // Nobody closes this page, so the task has to finish by itself; otherwise an opener would wait
    // forever for a page that never came.
    EXPECT_EQ(runTask(std::move(page)), Result());
    EXPECT_EQ(nav().depth(), 1);
    EXPECT_EQ(ToastService::instance().message(), PhoneNavigator::kCannotOpen);
    // The toast is shared and would keep its text, so it is removed before the dialog's turn.
    // Otherwise the second check could pass on the first message.
    ToastService::instance().remove();

    auto dialog = nav().showDialog(QStringLiteral("NavTestBrokenDialog"));
    EXPECT_EQ(runTask(std::move(dialog)), Result());
    EXPECT_EQ(nav().openModals(), 0);
    EXPECT_EQ(ToastService::instance().message(), PhoneNavigator::kCannotOpen);
    ToastService::instance().remove();
    EXPECT_FALSE(warnings.lines().isEmpty()) << "the log says why";
}

TEST_F(PhoneNavigatorTest, BackClosesAnOverlayMenuThatDoesNotHoldTheKeyboardBeforeThePage)
{
    nav().push(QStringLiteral("NavTestMenuPage"));
    settle();
    QObject *menu = harness.window()->findChild<QObject *>(QStringLiteral("navTestMenu"));
    ASSERT_TRUE(menu);
    for (const Qt::Key key : {Qt::Key_Back, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        QMetaObject::invokeMethod(menu, "open");
        // The key is pressed once the menu is seen to be open; pressed earlier, it could go to the
        // page and pop it.
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->property("visible").toBool(); }));
        press(key);
        EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->property("visible").toBool(); }));
        settle();
        EXPECT_EQ(nav().currentRoute(), "NavTestMenuPage");
    }
    // With the menu closed, the same key now reaches the page and takes the depth from 2 to 1.
    press(Qt::Key_Back);
    settle();
    EXPECT_EQ(nav().depth(), 1);
}

TEST_F(PhoneNavigatorTest, ABarrierTapClosesOnlyADismissibleDialog)
{
    // Near the window's edge, outside the dialog, where the barrier lies bare. The other point is
    // the window's centre, on the dialog.
    const QPoint corner(8, 8);
    const QPoint middle(195, 422);
    for (const bool dismissible : {false, true}) {
        SCOPED_TRACE(dismissible);
        PhoneModalOptions options;
        options.barrierDismissible = dismissible;
        options.barrierColor = QColor(0, 0, 0, 153);
        options.barrierLabel = QStringLiteral("Immersive Home");
        options.transitionDuration = std::chrono::milliseconds(0);
        auto dialog = nav().showDialog(QStringLiteral("NavTestDialog"), {}, options);
        QQuickItem *barrier = QuickViewHarness::itemBelow(harness.rootItem(), QStringLiteral("phoneModalBarrier"));
        ASSERT_NE(barrier, nullptr);
        EXPECT_EQ(barrier->property("color").value<QColor>(), options.barrierColor);
        // A tap on the dialog itself closes nothing.
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, middle);
        EXPECT_EQ(nav().openModals(), 1);
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, corner);
        EXPECT_EQ(nav().openModals(), dismissible ? 0 : 1);
        // Closes the dialog that ignored the barrier tap. If the tap has closed it already, this
        // finds just the first page and changes nothing, so both rounds end with an answer of
        // none.
        nav().back();
        EXPECT_EQ(runTask(std::move(dialog)), Result());
    }
}

TEST_F(PhoneNavigatorTest, ThePageBeneathADialogOrSheetTakesNoTapAndHasTheFocusBackOnceItCloses)
{
    QQuickItem *page = nav().currentPage();
    // Proves first that this point does reach the page. Without it, a count that never rises would
    // say nothing about the dialog.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(195, 780));
    ASSERT_EQ(page->property("taps").toInt(), 1);
    PhoneModalOptions options;
    options.transitionDuration = std::chrono::milliseconds(0);
    for (const char *route : {"NavTestDialog", "NavTestSheet"}) {
        SCOPED_TRACE(route);
        auto shown = QString::fromLatin1(route) == QLatin1String("NavTestSheet")
                         ? nav().showBottomSheet(QString::fromLatin1(route), {}, options)
                         : nav().showDialog(QString::fromLatin1(route), {}, options);
        QQuickItem *card = nullptr;
        // The lookup is repeated until the card exists, and the lambda stores it on the way, so
        // card is set once the wait succeeds.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (card = QuickViewHarness::itemBelow(harness.rootItem(), QStringLiteral("navTestCard"))); }));
        ASSERT_TRUE(waitForPhoneModalsAtRest(harness.window()));
        waitForFrame(harness.window());
        harness.click(card);
        EXPECT_EQ(nav().openModals(), 1);
        EXPECT_EQ(page->property("taps").toInt(), 1) << "the tap on the card reached the page";
        nav().back();
        runTask(std::move(shown));
        EXPECT_TRUE(page->hasActiveFocus());
    }
    // The same point as at the start. Going from 1 to 2 shows that the page takes taps again and
    // that none got through in between.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(195, 780));
    EXPECT_EQ(page->property("taps").toInt(), 2);
}

TEST_F(PhoneNavigatorTest, NoTapOnADialogOrSheetReachesThePageBelow)
{
    QQuickItem *page = nav().currentPage();
    ASSERT_NE(page, nullptr);
    harness.click(page);
    ASSERT_EQ(page->property("taps").toInt(), 1) << "the page takes a tap of its own";
    for (const bool sheet : {false, true}) {
        SCOPED_TRACE(sheet ? "sheet" : "dialog");
        // The sheet keeps its own defaults apart from the duration, since the options passed in
        // are given as a whole.
        PhoneModalOptions options = sheet ? PhoneNavigator::sheetDefaults() : PhoneModalOptions();
        options.transitionDuration = std::chrono::milliseconds(0);
        auto shown = sheet ? nav().showBottomSheet(QStringLiteral("NavTapSheet"), {}, options)
                           : nav().showDialog(QStringLiteral("NavTapDialog"), {}, options);
        QQuickItem *card = QuickViewHarness::itemBelow(harness.rootItem(), QStringLiteral("navTapDialog"));
        ASSERT_NE(card, nullptr);
        // On the card itself, then on its button, which closes it.
        harness.click(card);
        EXPECT_EQ(nav().openModals(), 1);
        EXPECT_EQ(page->property("taps").toInt(), 1);
        // This tap closes the modal as it lands. The page's count, still 1 afterwards, shows that
        // the tap is not handed on to what it uncovers.
        harness.click(QuickViewHarness::itemBelow(card, QStringLiteral("navTapClose")));
        EXPECT_EQ(nav().openModals(), 0);
        EXPECT_EQ(runTask(std::move(shown)), Result(true));
        EXPECT_EQ(page->property("taps").toInt(), 1);
    }
}

TEST_F(PhoneNavigatorTest, AModelAwaitingAPageAfterItsOwnPageWentChangesNothing)
{
    QVariant written;
    auto kept = std::make_unique<Opener>();
    // The push has happened by the time this returns, so the pop on the next line closes the
    // opened page and not the first one.
    auto keeping = kept->openAndKeep(&written);
    nav().pop(QVariant(7));
    runTask(std::move(keeping));
    EXPECT_EQ(written, QVariant(7));

    written = QVariant();
    auto gone = std::make_unique<Opener>();
    auto waiting = gone->openAndKeep(&written);
    // The model goes while its coroutine is waiting. The task is held apart from it and still has
    // to run to its end, so that the check after the wait is the one being tried.
    gone.reset();
    nav().pop(QVariant(8));
    runTask(std::move(waiting));
    // Neither 8 nor the text "none" was written: the coroutine left before its assignment.
    EXPECT_FALSE(written.isValid());
}

TEST_F(PhoneNavigatorTest, EveryRouteNameOpensWithoutAQmlError)
{
    // Declared before the forms and the bookmarks model, so that it is destroyed after them, as
    // they use what it provides.
    ProcessServices services(harness);
    // The tasbih dialogs show the form their opener gives them.
    TasbihItemForm itemForm(sl.get<TasbihRepository>(), sl.get<Haptics>(), SystemClock::instance(), {});
    TasbihCategoryForm categoryForm(sl.get<TasbihRepository>(), sl.get<Haptics>(), SystemClock::instance());
    // The bookmark dialogs act on the screen's model and row they are given.
    BookmarksViewModel bookmarks;

    const QStringList named{
        "LoginScreen", "OnboardingIntroScreen", "PermissionScreen", "GenderSelectionScreen",
        "OnboardingSummaryScreenV2", "SplashScreen", "MainScreen", "MoreScreen", "WhatsNewScreen", "AboutScreen",
        "PrivacyPolicyScreen", "TermsScreen", "SettingsScreen", "AppearanceSettingsScreen", "ThemeSelectorScreen",
        "WidgetDisplayScreen", "WidgetConfigurationScreen", "TasbihScreen", "QiblaScreen", "PrayerCalendarScreen",
        "HijriCalendarScreen", "TravelModeScreen", "NearbyMasjidsScreen", "FeelingsScreen", "LibraryHomeScreen",
        "StreakDashboardScreen", "AchievementsScreen", "StreakSettingsScreen", "CycleManagementScreen", "UserScreen",
        "CommunityScreen", "BuddyScreen", "FamilyListScreen", "NotificationSettingsScreen", "CitySelectionScreen",
        "CalculationMethodSelectionScreen", "IqamahSettingsScreen"};
    const QHash<QString, QVariantMap> args{
        {"CalculationMethodSelectionScreen", {{"city", "Makkah"}, {"country", "Saudi Arabia"}}},
        {"WidgetConfigurationScreen", {{"configKey", "prayer_large"}}},
        {"CommunityScreen", {{"initialTab", 0}}},
        {"CitySelectionScreen", {{"isFromSettings", false}}},
        {"TasbihConfirmDialog", {{"title", "Delete Morning"}, {"message", "Are you sure?"}}},
        {"TasbihItemDialog", {{"form", QVariant::fromValue<QObject *>(&itemForm)}}},
        {"TasbihCategoryDialog", {{"form", QVariant::fromValue<QObject *>(&categoryForm)}}},
        {"BookmarkAddCategoryDialog", {{"viewModel", QVariant::fromValue<QObject *>(&bookmarks)}}},
        {"BookmarkDeleteCategoryDialog",
         {{"viewModel", QVariant::fromValue<QObject *>(&bookmarks)}, {"row", 0}}}};
    QStringList all = named;
    // Adds the registered routes the list does not name, so a new route is covered without a
    // change here. The test's own routes are left out, since the broken ones among them warn on
    // purpose.
    for (const QString &name : PhoneRoutes::names()) {
        if (!all.contains(name) && !name.startsWith(QLatin1String("NavTest")))
            all << name;
    }

    QmlWarnings warnings;
    for (const QString &name : all) {
        SCOPED_TRACE(name.toStdString());
        // Empty for a name that is not registered. Such a name is still pushed below, and a
        // placeholder page is expected in its place.
        const std::optional<PhoneRoutes::Entry> entry = PhoneRoutes::find(name);
        // Neither a page nor a dialog nor a sheet, so there is nothing to open by this name.
        if (entry && entry->kind == PhoneRoutes::Component)
            continue;
        if (entry && entry->kind != PhoneRoutes::Page) {
            auto modal = entry->kind == PhoneRoutes::Dialog ? nav().showDialog(name, args.value(name))
                                                            : nav().showBottomSheet(name, args.value(name));
            EXPECT_EQ(nav().openModals(), 1);
            nav().back();
            runTask(std::move(modal));
            continue;
        }
        // A name without an entry in args gets an empty map.
        nav().push(name, args.value(name), PageTransitions::Instant);
        settle();
        ASSERT_NE(nav().currentPage(), nullptr);
        // A page not built yet names the route it stands for.
        if (!entry) {
            EXPECT_EQ(nav().currentPage()->property("routeName").toString(), name);
        }
        // Whatever the page makes after it opens, made and drawn once.
        waitForRowsPlaced(harness.window());
        nav().back();
        settle();
    }
    // Checked once at the end, with the collected lines in the failure text: a failing run shows
    // all the warnings together and not just the first.
    EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join('\n').toStdString();
}

TEST_F(PhoneNavigatorTest, APlaceholderAndTheMainScreenRenderInBothBrightnesses)
{
    ProcessServices services(harness);
    ThemeProvider *theme = services.providers.themeProvider();
    const auto shots = [&](const char *name) {
        settle();
        // The callback switches the theme between pictures. Two files are expected, and the pixel
        // check below reads them as light first, then dark.
        const QStringList files = harness.saveThemeShots(QString::fromLatin1(name), [theme](bool dark) {
            theme->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        });
        EXPECT_EQ(files.size(), 2);
        return files;
    };
    nav().resetTo(QStringLiteral("NavTestUnbuiltScreen"), {}, PageTransitions::Instant);
    shots("phone-placeholder");

    nav().resetTo(QStringLiteral("MainScreen"), {}, PageTransitions::Instant);
    const QStringList main = shots("phone-main-screen");
    ASSERT_EQ(main.size(), 2);
    // The body is the home, on the theme's background.
    EXPECT_TRUE(QuickViewHarness::itemBelow(nav().currentPage(), QStringLiteral("homeScreen")));
    for (int i = 0; i < 2; ++i) {
        // The colours are read from the live page, so the theme is set again to match the picture
        // being compared: index 0 with light, 1 with dark.
        theme->setThemeMode(i == 1 ? ThemeProvider::Dark : ThemeProvider::Light);
        EXPECT_EQ(QImage(main[i]).pixelColor(20, 20), ThemeScope::colorsAt(nav().currentPage()).background) << i;
    }
}
