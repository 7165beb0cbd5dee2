/*
 * Works out which word study features are usable and words the note for those that are not.
 */
#include "ui/features/quran_reader/view_models/word_study_support.h"

#include "data/services/quran/quran_sources.h"
#include "ui/features/quran_reader/view_models/quran_word_audio.h"

namespace word_study_support {

bool hasMeanings(const QList<QuranVerse> &verses)
{
    for (const QuranVerse &verse : verses) {
        for (const QuranWord &word : verse.words) {
            // One real word with a non-blank meaning settles it; whitespace alone does not count.
            if (word.isWord() && word.translation && !word.translation->trimmed().isEmpty())
                return true;
        }
    }
    return false;
}

bool canPronounce(const QuranSources &sources)
{
    // The answer is whether a URL comes back for one sample, word 1 of 1:1.
    return wordAudioUrl(sources.wordAudioHost, QStringLiteral("1:1"), 1, sources.allowLoopbackHttp).has_value();
}

QString missingNote(bool meanings, bool pronunciations)
{
    // Tested first, since each single test below would match this case too.
    if (!meanings && !pronunciations)
        return QStringLiteral("Word meanings and pronunciations are not available.");
    if (!meanings)
        return QStringLiteral("Word meanings are not available.");
    if (!pronunciations)
        return QStringLiteral("Word pronunciations are not available.");
    return QString();
}

} // namespace word_study_support
