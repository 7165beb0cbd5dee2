/*
 * Runs the text fit check over a QML probe page in a 400 by 760 window and compares the texts it
 * names with a fixed list, so that a missed problem and a false alarm both fail.
 */
#include <QSet>
#include <gtest/gtest.h>

#include "checkout_path.h"
#include "quick_view_harness.h"
#include "text_fit_check.h"

// Each kind of unreadable text is named, once; whole texts, texts a
// scroller can reach and texts a reader cannot see are left alone.
TEST(TextFitCheck, NamesEveryTextThatDoesNotShowWhole)
{
    QuickViewHarness harness;
    ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/TextFitProbe.qml")), {}, {400, 760}))
        << harness.errors().join('\n').toStdString();
    TextFitOptions options;
    options.skip = [](const QQuickItem *text) { return text->objectName() == "skipped"; };
    const QList<TextFitProblem> problems = textFitProblems(harness.rootItem(), options);

    // A multi hash keeps a text that is reported twice as two entries.
    QMultiHash<QString, QString> found;
    for (const TextFitProblem &problem : problems) {
        ASSERT_TRUE(problem.text);
        const QString name = problem.text->objectName();
        EXPECT_TRUE(problem.description.startsWith(name + " \"")) << problem.description.toStdString();
        found.insert(name, problem.other ? problem.other->objectName() : QString());
    }
    const QSet<QString> expected{"tooWide",          "elidedBare",   "tooLow",   "longWord",
                                 "dropsLines",       "cutByClip",    "overlapA", "beyondWindow",
                                 "inFixedFlickable", "spillsOutOfCard", "stuckUnderFloating"};
    EXPECT_EQ(QSet<QString>(found.keyBegin(), found.keyEnd()), expected)
        << describeTextFitProblems(problems).toStdString();
    // The set above folds duplicates and this size does not, so equal sizes mean one report for
    // each text.
    EXPECT_EQ(found.size(), expected.size()) << describeTextFitProblems(problems).toStdString();
    // An overlap is filed under one of the two texts, with its partner as the other item.
    EXPECT_EQ(found.value("overlapA"), "overlapB");
    EXPECT_EQ(found.value("stuckUnderFloating"), "floatingOverStuck");
}
