/*
 * Answers what the reader's state implies: the ayah in focus, its position, and whether an action
 * is running.
 */
#include "ui/features/quran_reader/view_models/translation_reader_state.h"

#include <algorithm>

#include "ui/features/quran/view_models/quran_reading_view_model.h"

const QuranVerse &TranslationReaderState::verse() const
{
    // With three verses, an index of 5 gives the last one.
    return verses.at(std::clamp(index, 0, int(verses.size()) - 1));
}

QuranReadingPosition TranslationReaderState::position(const QuranVerse &verse, const QString &surahName)
{
    return QuranReadingPosition{verse.chapterNumber(), int(verse.verseNumber), int(verse.pageNumber), surahName};
}

bool TranslationReaderState::busy() const { return (reading && reading->saving()) || navigating || finishing; }
