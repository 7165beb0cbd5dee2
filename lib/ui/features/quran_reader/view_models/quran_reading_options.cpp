/*
 * Applies the options sheet's choices to the state it shares with the reader. A change is written
 * to the context first, then rebuild() is called, and last the value goes to the preference
 * writer. The getters read the same context, so the sheet keeps no copy that could drift from the
 * reader.
 */
#include "ui/features/quran_reader/view_models/quran_reading_options.h"

#include <algorithm>

#include "data/repositories/quran/quran_repository.h"
#include "data/services/phone/haptics.h"
#include "ui/features/quran_reader/view_models/word_study_support.h"

// These keys name the stored preferences; renaming one would leave the value saved under the old
// key unread.
const QString QuranReadingOptions::kModeKey = QStringLiteral("quran_reading_mode");
const QString QuranReadingOptions::kWordByWordKey = QStringLiteral("quran_wbw_enabled");
const QString QuranReadingOptions::kFontSizeKey = QStringLiteral("quran_arabic_font_size");

// The context is held by reference and must outlive this object.
QuranReadingOptions::QuranReadingOptions(TranslationReaderContext &context, std::function<void()> openTranslations,
                                         QObject *parent)
    : QObject(parent), m_context(context), m_openTranslations(std::move(openTranslations))
{
}

void QuranReadingOptions::lightTap()
{
    // Haptics are optional; the local shared_ptr keeps the service alive for the call.
    if (const std::shared_ptr<Haptics> haptics = m_context.services.haptics)
        haptics->lightImpact();
}

void QuranReadingOptions::store(const QString &key, const QVariant &value)
{
    if (m_context.services.writePreference)
        m_context.services.writePreference(key, value);
}

void QuranReadingOptions::chooseMode(bool translation)
{
    lightTap();
    // Tapping the segment already in use gives the tap feedback but neither rebuilds nor stores.
    if (translation == m_context.state.showTranslation)
        return;
    m_context.state.showTranslation = translation;
    m_context.rebuild();
    store(kModeKey, translation);
}

void QuranReadingOptions::setWordByWord(bool on)
{
    m_context.state.wordByWord = on;
    m_context.rebuild();
    store(kWordByWordKey, on);
}

QString QuranReadingOptions::wordByWordNote() const
{
    const std::shared_ptr<QuranRepository> &repository = m_context.state.repository;
    // Without a repository, pronunciations count as missing and the note is still built.
    const bool pronunciations = repository && word_study_support::canPronounce(repository->sources());
    return word_study_support::missingNote(word_study_support::hasMeanings(m_context.state.verses), pronunciations);
}

void QuranReadingOptions::stepFontSize(double step)
{
    // A step past a bound stops at it: with a maximum of 40, 39 plus 2 gives 40.
    const double size =
        std::clamp(m_context.state.arabicFontSize + step, ReaderLayout::kMinFontSize, ReaderLayout::kMaxFontSize);
    m_context.state.arabicFontSize = size;
    m_context.rebuild();
    // Stores the clamped size, not the requested one.
    store(kFontSizeKey, size);
}

void QuranReadingOptions::openTranslations()
{
    if (m_openTranslations)
        m_openTranslations();
}

#include "moc_quran_reading_options.cpp"
