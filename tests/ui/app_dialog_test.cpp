/*
 * Shows pages through AppDialog::show in a real window and checks what the awaiting caller gets
 * back. Each test starts an OpenDialog, waits until the page can be found and is fully shown,
 * closes it, then waits for the answer. A page that closes itself gives a value, while a dismissal
 * or a page that cannot be made gives none. The work goes on inside the event loop, so the tests
 * wait on conditions instead of reading results straight after a call.
 */
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include <QCoroTask>

#include <functional>
#include <optional>

#include "checkout_path.h"
#include "page_dialog.h"
#include "quick_view_harness.h"
#include "widgets/app_dialog.h"

namespace {

const QString kProbePage = QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/DialogProbePage.qml")).toString();

// Starts a dialog and keeps its answer once it comes.
struct OpenDialog {
    // Needed beside value, because an empty value alone cannot tell a dialog still open from one
    // that was dismissed.
    bool answered = false;
    std::optional<QVariant> value;

    // The arguments are taken by value because the coroutine outlives the call that starts it. It
    // runs at once up to its first wait, and goes on even though the callers drop the returned
    // task. It writes to this object when it resumes, so the object must live until answered is
    // true.
    QCoro::Task<> run(QQuickItem *context, QString page, QSize size, QVariantMap properties)
    {
        auto showing = AppDialog::show(context, page, size, properties);
        value = co_await std::move(showing);
        answered = true;
    }
};

class AppDialogShow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // At 900 by 760 the window is larger than the dialogs opened in it, which leaves a margin
        // to click outside them.
        ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/EmptyHost.qml")), {}, QSize(900, 760)));
    }
    QQuickItem *dialogItem(const QString &name) const
    {
        // Searches from the window's content item, so it also finds a dialog that is not below the
        // loaded root. It gives null when nothing has that name, which the tests use to see that a
        // dialog is gone.
        return harness.window()->contentItem()->findChild<QQuickItem *>(name);
    }
public:
    // Public because the dismissal lambdas use an AppDialogShow reference, and C++ does not let a
    // derived test class reach protected members through a reference to its base.
    void clickAt(QPoint at) { QTest::mouseClick(harness.window(), Qt::LeftButton, {}, at); }

    QuickViewHarness harness;
    OpenDialog dialog;
};

} // namespace

TEST_F(AppDialogShow, ThePageClosesItWithItsValue)
{
    // The false case matters beside the true one: false must arrive as a value and not look like a
    // dismissal.
    const struct {
        const char *button;
        QVariant expected;
    } cases[] = {
        {"trueButton", true},
        {"falseButton", false},
        {"mapButton", QVariantMap{{"city", "Kandy"}, {"days", 35}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        OpenDialog open;
        open.run(harness.rootItem(), kProbePage, QSize(640, 620), {{"greeting", "Salaam"}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogItem("greeting") != nullptr; }));
        QQuickItem *greeting = dialogItem("greeting");
        EXPECT_EQ(greeting->property("text").toString(), "Salaam");
        QQuickItem *box = dialogItem("pageDialogBox");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->size(), QSizeF(640, 620));

        QQuickItem *button = dialogItem(c.button);
        ASSERT_TRUE(button);
        // Wait for the opening fade so the click lands on the page.
        ASSERT_TRUE(QTest::qWaitFor([this] { return pageDialogShown(harness.window()); }));
        harness.click(button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return open.answered; }));
        ASSERT_TRUE(open.value.has_value());
        EXPECT_EQ(*open.value, c.expected);
        // The next round looks for the same object names, so the closing dialog must be gone first
        // or its items would be found instead.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogItem("pageDialog") && !dialogItem("greeting"); }));
    }
}

TEST_F(AppDialogShow, DismissingGivesNoValue)
{
    // Escape, and a click near the window's corner, outside the 400 by 300 page.
    const std::function<void(AppDialogShow &)> dismissals[] = {
        [](AppDialogShow &t) { QTest::keyClick(t.harness.window(), Qt::Key_Escape); },
        [](AppDialogShow &t) { t.clickAt(QPoint(10, 10)); },
    };
    for (const auto &dismiss : dismissals) {
        OpenDialog open;
        open.run(harness.rootItem(), kProbePage, QSize(400, 300), {{"greeting", "Salaam"}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogItem("greeting") && pageDialogShown(harness.window()); }));
        // A click on the page itself keeps the dialog open.
        harness.click(dialogItem("greeting"));
        // A fixed while on purpose: it proves that no answer comes.
        QTest::qWait(50);
        EXPECT_FALSE(open.answered);
        dismiss(*this);
        ASSERT_TRUE(QTest::qWaitFor([&] { return open.answered; }));
        EXPECT_FALSE(open.value.has_value());
    }
}

TEST(AppDialogFocus, TheFocusGoesBackToTheControlThatOpenedTheDialog)
{
    QuickViewHarness harness;
    ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/FocusHost.qml")), {}, QSize(900, 760)));
    QQuickWindow *window = harness.window();
    // Keyboard focus is only settled in an active window, so the focus checks below depend on
    // this.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QQuickItem *opener = harness.find("opener");
    ASSERT_TRUE(opener);
    const auto dialogItem = [window](const char *name) {
        return window->contentItem()->findChild<QQuickItem *>(QString::fromLatin1(name));
    };
    // Closed by Escape, and by the page with a value.
    const std::function<void()> closings[] = {
        [window] { QTest::keyClick(window, Qt::Key_Escape); },
        [&harness, &dialogItem] { harness.click(dialogItem("trueButton")); },
    };
    for (const auto &close : closings) {
        opener->forceActiveFocus(Qt::TabFocusReason);
        OpenDialog open;
        open.run(harness.rootItem(), kProbePage, QSize(400, 300), {{"greeting", "Salaam"}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogItem("greeting") != nullptr && pageDialogShown(window); }));
        // The focus must first leave the opener, or the last check of the round would pass with
        // nothing handed back.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->activeFocusItem() != opener; }));
        close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return open.answered; }));
        // The answer alone does not show that the dialog has gone, so the focus is read only after
        // its item has disappeared.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogItem("pageDialog"); }));
        EXPECT_EQ(window->activeFocusItem(), opener);
    }
}

TEST_F(AppDialogShow, TypeNamesAndPagesThatCannotBeShown)
{
    // A module type by name, sized from its implicit height when asked for 0.
    OpenDialog byName;
    byName.run(harness.rootItem(), "AppSpinner", QSize(120, 0), {{"objectName", "namedPage"}, {"color", "red"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogItem("namedPage") != nullptr; }));
    QQuickItem *page = dialogItem("namedPage");
    // The engine adds a suffix to the class name of a QML type, so "AppSpinner_QMLTYPE_7" is cut
    // at the first underscore to "AppSpinner".
    EXPECT_EQ(QString(page->metaObject()->className()).section('_', 0, 0), "AppSpinner");
    EXPECT_EQ(dialogItem("pageDialogBox")->height(), page->implicitHeight());
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return byName.answered; }));

    // An unknown type name, text that is no type name and a file that does not exist. Each must
    // still answer, or the caller would wait forever.
    for (const QString &bad : {QStringLiteral("NoSuchScreen"), QStringLiteral("Item {} Rectangle"),
                               QStringLiteral("file:///nowhere/Missing.qml")}) {
        SCOPED_TRACE(bad.toStdString());
        OpenDialog open;
        open.run(harness.rootItem(), bad, QSize(100, 100), {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return open.answered; }));
        EXPECT_FALSE(open.value.has_value());
    }
    // A missing required property is a page that cannot be made.
    OpenDialog unset;
    // The same probe page as before, but without its greeting. The caller gets an empty answer and
    // no dialog is left in the window.
    unset.run(harness.rootItem(), kProbePage, QSize(100, 100), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return unset.answered; }));
    EXPECT_FALSE(unset.value.has_value());
    EXPECT_FALSE(dialogItem("pageDialog"));
}
