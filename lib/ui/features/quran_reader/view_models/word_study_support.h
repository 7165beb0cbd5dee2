#pragma once

#include <QList>
#include <QString>

#include "domain/models/quran/quran_verse.h"

struct QuranSources;

// What word study can offer with what is installed: word meanings come with
// the Quran pack's words (the shipped pack has none), pronunciations from the
// word-audio host (a setting). A control that cannot work says so.
namespace word_study_support {

// Whether any word of the verses carries a meaning.
bool hasMeanings(const QList<QuranVerse> &verses);
// Whether a word's pronunciation can be fetched at all.
bool canPronounce(const QuranSources &sources);
// The line that says what is missing; empty when nothing is.
QString missingNote(bool meanings, bool pronunciations);

} // namespace word_study_support
