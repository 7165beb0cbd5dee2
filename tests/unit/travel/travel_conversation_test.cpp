/*
 * Checks the question tree, the text formatter and the chat model that joins them on screen. The
 * tree tests walk the nodes as plain data: ids, order, titles and where the options lead. The
 * formatter test compares the runs made from marked text. The model tests then play a conversation
 * by row and option number, with rows growing by a question and an answer for an accepted choice.
 * Time is a FakeTime that moves when a test advances it, so the delayed scroll can be checked to
 * the millisecond.
 */
#include <QAbstractItemModelTester>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "fake_time.h"
#include "ui/features/travel/formatted_runs.h"
#include "ui/features/travel/travel_conversation_model.h"
#include "ui/features/travel/travel_questions.h"

namespace {

using Style = TextRun::Style;

// Position in the list matters here as well as content: node i is compared with expected[i], so a
// node added in the middle shifts the ones after it and fails them too.
TEST(TravelQuestionTree, EighteenNodesInOrderWithTheirTitles)
{
    const QList<std::pair<QString, QString>> expected{
        {"start", ""},
        {"distance_check", "Minimum Travel Distance 📍"},
        {"distance_diff", "Differences on Travel Distance 📍"},
        {"qasr_rules", "Qasr (Shortening Prayers) ✂️"},
        {"qasr_obligation", "Is Qasr Obligatory or Optional? ⚖️"},
        {"sunnah", "Sunnah Prayers While Traveling 🤲"},
        {"jamu_rules", "Jam'u (Combining Prayers) 🔗"},
        {"jamu_conditions", "Conditions for Valid Jam'u 📋"},
        {"hanafi_jamu", "The Hanafi Position on Jam'u 🟢"},
        {"duration", "How Long Can I Shorten? ⏰"},
        {"unsure_duration", "Unsure About Duration? 🤔"},
        {"faq", "Common Questions ❓"},
        {"faq_transport", "Does Method of Travel Matter? 🚗"},
        {"faq_own_city", "Can I Do Qasr in My Own City? 🏠"},
        {"faq_imam", "Praying Behind a Resident Imam 🕌"},
        {"faq_plane", "Praying on a Plane ✈️"},
        {"faq_niyyah", "Do I Need to Make Niyyah for Qasr? 🎯"},
        {"faq_jumuah", "Jumu'ah (Friday Prayer) During Travel 🕋"},
    };
    const auto tree = travelQuestionTree();
    // This has to be an ASSERT, because the loop indexes expected by the tree's own size and would
    // run past its end if the tree were longer.
    ASSERT_EQ(tree.size(), size_t(expected.size()));
    QSet<QString> ids;
    for (size_t i = 0; i < tree.size(); ++i) {
        const QANode &node = tree[i];
        SCOPED_TRACE(node.id.toStdString());
        EXPECT_EQ(node.id, expected[int(i)].first);
        ids.insert(node.id);
        EXPECT_FALSE(node.options.empty());
        // The start node has no title, so its pair holds an empty string; checked like the others
        // it would have to begin with "****". Its full text is compared after the loop instead.
        if (i > 0) {
            EXPECT_TRUE(node.text.startsWith("**" + expected[int(i)].second + "**\n\n"));
        }
        // An option is a label plus the id of the node it opens, so an id that findTravelQuestion
        // cannot resolve would be a dead end in the chat.
        for (const QAOption &option : node.options)
            EXPECT_NE(findTravelQuestion(option.target), nullptr) << option.target.toStdString();
    }
    EXPECT_EQ(ids.size(), 18);

    EXPECT_EQ(findTravelQuestion("start")->text,
              "Assalamu Alaikum! 👋\n\nI can help you understand the rules of **Qasr** (shortening) and **Jam'u** "
              "(combining) prayers while traveling, based on the Quran, Sunnah, and the four schools of "
              "jurisprudence.\n\nWhat would you like to know?");
    EXPECT_EQ(findTravelQuestion("faq")->text, "**Common Questions ❓**\n\nSelect a question:");
    EXPECT_EQ(findTravelQuestion("nowhere"), nullptr);
}

TEST(TravelQuestionTree, WaysBackFromEveryLeaf)
{
    // Flattens a node's options to "label → target" strings, so one comparison covers wording,
    // destination and order.
    const auto labels = [](const QANode &node) {
        QStringList out;
        for (const QAOption &option : node.options)
            out << option.label + " → " + option.target;
        return out;
    };
    for (const QANode &node : travelQuestionTree()) {
        SCOPED_TRACE(node.id.toStdString());
        // The underscore matters: "faq_plane" is a leaf that may lead back to the question list
        // and nowhere else, while "faq" itself falls to the next branch and must end with the way
        // back to the main menu.
        if (node.id.startsWith("faq_")) {
            EXPECT_EQ(labels(node), QStringList{"⬅️ More questions → faq"});
        } else if (node.id != "start") {
            EXPECT_EQ(labels(node).last(), "⬅️ Back to main menu → start");
        }
    }
    EXPECT_EQ(labels(*findTravelQuestion("distance_check")),
              (QStringList{"🤔 Is 81 km agreed upon by all? → distance_diff", "⬅️ Back to main menu → start"}));
    EXPECT_EQ(findTravelQuestion("start")->options.size(), 6u);
    // Six questions and the way back to the main menu, which the loop above has already found to
    // be last.
    EXPECT_EQ(findTravelQuestion("faq")->options.size(), 7u);
}

TEST(FormatRuns, MarksBecomeRunsAndEverythingElseStaysLiteral)
{
    struct Case {
        QString text;
        QList<TextRun> runs;
    };
    // A pair needs content on a single line, so "**a\nb**" and "****" stay literal. In "**x*" no
    // bold pair closes, so the first star is plain text and the remaining "*x*" becomes italic.
    // Neighbouring literal characters share one run, and an empty text gives no runs instead of
    // one empty run.
    const QList<Case> cases{
        {"**Qasr**", {{"Qasr", Style::Bold}}},
        {"*ijma'*", {{"ijma'", Style::Italic}}},
        {"**a\nb**", {{"**a\nb**", Style::Plain}}},
        {"a * b", {{"a * b", Style::Plain}}},
        {"<b>x</b>", {{"<b>x</b>", Style::Plain}}},
        {"rules of **Qasr** (x) and *y* end",
         {{"rules of ", Style::Plain}, {"Qasr", Style::Bold}, {" (x) and ", Style::Plain}, {"y", Style::Italic},
          {" end", Style::Plain}}},
        // The shortest pair wins, and bold is tried before italic.
        {"**a** b **c**", {{"a", Style::Bold}, {" b ", Style::Plain}, {"c", Style::Bold}}},
        {"**x*", {{"*", Style::Plain}, {"x", Style::Italic}}},
        {"****", {{"****", Style::Plain}}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(formatRuns(c.text), c.runs);
    }
}

class TravelConversationTest : public testing::Test {
protected:
    QStringList labelsAt(int row) const
    {
        return model.data(model.index(row), TravelConversationModel::OptionLabelsRole).toStringList();
    }
    QString textAt(int row) const { return model.data(model.index(row), TravelConversationModel::TextRole).toString(); }
    bool fromGuideAt(int row) const
    {
        return model.data(model.index(row), TravelConversationModel::FromGuideRole).toBool();
    }

    // Declared before the model, which holds a pointer to it; members are destroyed in reverse
    // order, so the timers outlive the model.
    FakeTime time;
    TravelConversationModel model{&time};
    // Watches the model's signals during each test; in Warning mode an inconsistency is logged and
    // does not fail the test.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(TravelConversationTest, AQuestionAppendsItAndTheAnswerAndOnlyTheNewestOffersOptions)
{
    EXPECT_EQ(model.rowCount(), 0);
    model.resetToGreeting();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(labelsAt(0).size(), 6);

    QSignalSpy scrolls(&model, &TravelConversationModel::scrollToEndRequested);
    // Option 5 of the greeting at row 0 appends two rows: its label as the user's question at row
    // 1 and the answer at row 2.
    model.chooseOption(0, 5);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(labelsAt(0).isEmpty());
    EXPECT_EQ(textAt(1), "❓ Common questions");
    EXPECT_FALSE(fromGuideAt(1));
    EXPECT_TRUE(labelsAt(1).isEmpty());
    EXPECT_TRUE(textAt(2).startsWith("**Common Questions ❓**"));
    EXPECT_TRUE(fromGuideAt(2));
    EXPECT_EQ(labelsAt(2).size(), 7);

    // The scroll comes 100 ms after the choice: nothing at 99 ms, one signal for both new rows at
    // 100 ms.
    time.advance(std::chrono::milliseconds(99));
    EXPECT_EQ(scrolls.size(), 0);
    time.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(scrolls.size(), 1);
}

TEST_F(TravelConversationTest, TheSameQuestionTwiceKeepsBothAnswers)
{
    model.resetToGreeting();
    // Each choice adds two rows, so the newest answer sits at 0, 2, 4 and finally 6, which makes
    // seven rows in all.
    model.chooseOption(0, 1); // Rules of shortening
    model.chooseOption(2, 2); // Back to main menu
    model.chooseOption(4, 1); // Rules of shortening again
    ASSERT_EQ(model.rowCount(), 7);
    EXPECT_EQ(textAt(2), findTravelQuestion("qasr_rules")->text);
    EXPECT_EQ(textAt(6), textAt(2));
    EXPECT_EQ(textAt(4), findTravelQuestion("start")->text);

    model.resetToGreeting();
    EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(TravelConversationTest, OnlyTheNewestMessagesOptionsCanBeChosen)
{
    model.resetToGreeting();
    model.chooseOption(0, 0);
    // In turn: an answered message, the user's own question, an option number past the end of the
    // newest answer, a negative option, and two rows that do not exist.
    for (const auto &[row, option] : {std::pair{0, 0}, {1, 0}, {2, 2}, {2, -1}, {-1, 0}, {9, 0}})
        model.chooseOption(row, option);
    EXPECT_EQ(model.rowCount(), 3);
    // The one timer belongs to the accepted choice; refused ones must not schedule a scroll.
    EXPECT_EQ(time.pendingTimers(), 1);
}

} // namespace
