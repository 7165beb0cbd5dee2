/*
 * Checks the values a single-ayah reading view takes from its model: type sizes, text lines,
 * button states and the actions behind them. Each test builds a verse, wraps it in an inputs
 * struct, passes that with a set of callbacks to update, and then reads the getters. Changing the
 * local inputs or actions is always followed by another update before the new state is checked.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ui/features/quran_reader/view_models/quran_focus_view_model.h"

namespace {

// An ayah of so many words and one end marker.
QuranVerse ayahOfWords(int words, std::optional<QString> translation = QStringLiteral("In the name of God"))
{
    // The verse is always 2:3, which is where the 3 in the expected ayah lines comes from.
    QuranVerse verse;
    verse.verseNumber = 3;
    verse.verseKey = QStringLiteral("2:3");
    // Runs one step past the word count, so four words give five entries and zero words give the
    // end marker alone. The marker carries the same text as the words, which lets a test notice if
    // it leaks into the displayed ayah.
    for (int i = 0; i <= words; ++i) {
        QuranWord word;
        word.charTypeName = i == words ? QStringLiteral("end") : QStringLiteral("word");
        word.textQpcHafs = QStringLiteral("كلمة");
        verse.words.append(word);
    }
    verse.translation = std::move(translation);
    return verse;
}

QuranFocusInputs inputsFor(QuranVerse verse)
{
    QuranFocusInputs inputs;
    inputs.verse = std::move(verse);
    inputs.verseCount = 7;
    inputs.surahName = QStringLiteral("Al-Baqarah");
    return inputs;
}

TEST(QuranFocusViewModel, ALongAyahIsSetSmallerInATallerBox)
{
    // Nine words are still short and ten are long. The font scale multiplies the Arabic size and
    // line height, 32 * 1.25 = 40 and 27 * 0.5 = 13.5, but leaves the minimum height and the
    // translation size as they are.
    const struct {
        int words;
        double fontScale;
        qreal size;
        qreal lineHeight;
        qreal minHeight;
        qreal translationSize;
    } cases[] = {{9, 1.0, 32, 68, 112, 17}, {10, 1.0, 27, 58, 136, 15}, {9, 1.25, 40, 85, 112, 17},
                 {10, 0.5, 13.5, 29, 136, 15}};
    QuranFocusViewModel model;
    for (const auto &row : cases) {
        QuranFocusInputs inputs = inputsFor(ayahOfWords(row.words));
        inputs.fontScale = row.fontScale;
        model.update(inputs, {});
        EXPECT_EQ(model.longAyah(), row.words > 9) << row.words;
        EXPECT_DOUBLE_EQ(model.arabicSize(), row.size) << row.words;
        EXPECT_DOUBLE_EQ(model.arabicLineHeight(), row.lineHeight) << row.words;
        EXPECT_EQ(model.arabicMinHeight(), row.minHeight) << row.words;
        EXPECT_EQ(model.translationSize(), row.translationSize) << row.words;
        // Counting the repeated word gives exactly the number of real words; one more would mean
        // the end marker was drawn as text.
        EXPECT_EQ(model.arabicText().count(QStringLiteral("كلمة")), row.words) << "the end marker is not text";
    }
}

TEST(QuranFocusViewModel, TheLinesTellTheAyahTheDayAndTheMissingTranslation)
{
    QuranFocusViewModel model;
    // A missing translation is nullopt here, and the model must put a notice in its place.
    QuranFocusInputs inputs = inputsFor(ayahOfWords(4, std::nullopt));
    inputs.todayCount = 14;
    inputs.dailyGoal = 10;
    inputs.translationLabel = QStringLiteral("English · Sahih International");
    inputs.isBookmarked = true;
    inputs.isRepeating = true;
    model.update(inputs, {});
    EXPECT_EQ(model.ayahLine(), QStringLiteral("AYAH 3 / 7"));
    EXPECT_EQ(model.progressText(), QStringLiteral("Today · 14 of 10 ayahs"));
    // 14 of 10 would be 1.4, so the bar is capped at 1.0 while the text above keeps the true
    // count.
    EXPECT_EQ(model.progressValue(), 1.0);
    EXPECT_EQ(model.translationLabel(), QStringLiteral("ENGLISH · SAHIH INTERNATIONAL"));
    EXPECT_EQ(model.translationText(), QStringLiteral("Translation is unavailable for this ayah."));
    EXPECT_EQ(model.bookmarkTooltip(), QStringLiteral("Edit bookmark"));
    EXPECT_EQ(model.repeatTooltip(), QStringLiteral("Stop repeating ayah"));
    EXPECT_EQ(model.playerSubtitle(), QStringLiteral("Al-Baqarah · Ayah 3"));

    inputs.isBookmarked = false;
    inputs.isRepeating = false;
    inputs.todayCount = 4;
    inputs.verse.translation = QStringLiteral("Who believe in the unseen");
    // The same model is updated again, so the notice, the capped bar and both tooltips must give
    // way to the new values.
    model.update(inputs, {});
    EXPECT_EQ(model.progressValue(), 0.4);
    EXPECT_EQ(model.translationText(), QStringLiteral("Who believe in the unseen"));
    EXPECT_EQ(model.bookmarkTooltip(), QStringLiteral("Bookmark ayah"));
    EXPECT_EQ(model.repeatTooltip(), QStringLiteral("Repeat ayah"));
}

TEST(QuranFocusViewModel, ABusyReaderTakesNoMoveAndOnlyTheMushafTabLeads)
{
    // Records the callbacks in the order they run. The lambdas hold it by reference, so it has to
    // be declared before the model and outlive it.
    QStringList calls;
    QuranFocusActions actions;
    actions.readNext = [&calls]() { calls << QStringLiteral("next"); };
    actions.previous = [&calls]() { calls << QStringLiteral("previous"); };
    actions.finishSession = [&calls]() { calls << QStringLiteral("finish"); };
    actions.openMushaf = [&calls]() { calls << QStringLiteral("mushaf"); };

    QuranFocusViewModel model;
    QuranFocusInputs inputs = inputsFor(ayahOfWords(4));
    inputs.isBusy = true;
    // All four actions are supplied even though the reader is busy, so the disabled buttons can
    // only come from the busy flag.
    model.update(inputs, actions);
    EXPECT_FALSE(model.previousEnabled());
    EXPECT_FALSE(model.finishEnabled());
    EXPECT_TRUE(model.busy());
    // Calls the methods directly, past any disabled button, to show that the model itself drops
    // moves while busy.
    model.readNext();
    model.previous();
    model.finishSession();
    EXPECT_TRUE(calls.isEmpty());

    inputs.isBusy = false;
    model.update(inputs, actions);
    EXPECT_TRUE(model.previousEnabled());
    model.readNext();
    model.previous();
    model.finishSession();
    // Choosing false runs nothing and choosing true opens the mushaf, so the two calls add a
    // single entry to the list.
    model.chooseMode(false);
    model.chooseMode(true);
    EXPECT_EQ(calls, (QStringList{"next", "previous", "finish", "mushaf"}));

    // Without its action (the first ayah of the Quran) the button is off.
    actions.previous = nullptr;
    model.update(inputs, actions);
    EXPECT_FALSE(model.previousEnabled());
}

TEST(QuranFocusViewModel, BelowFiveHundredAndSixtyTheViewScrollsAsOneColumn)
{
    EXPECT_TRUE(QuranFocusViewModel::scrollsAsOneColumn(559));
    // The limit itself is outside: 559 scrolls as one column and 560 does not. An unbounded width
    // counts as wide.
    EXPECT_FALSE(QuranFocusViewModel::scrollsAsOneColumn(560));
    EXPECT_FALSE(QuranFocusViewModel::scrollsAsOneColumn(std::numeric_limits<qreal>::infinity()));
}

} // namespace
