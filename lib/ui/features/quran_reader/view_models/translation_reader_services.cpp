/*
 * Reads the stored layout and translation choices key by key, so an absent key falls back to its
 * own default without affecting the others, while an error stops the whole read.
 */
#include "ui/features/quran_reader/view_models/translation_reader_services.h"

#include <algorithm>

#include "preferences/preferences.h"

ReaderLayout ReaderLayout::read(const Preferences *store)
{
    if (!store)
        throw PreferencesError("no preferences store");
    ReaderLayout layout;
    layout.showTranslation = store->getChecked<bool>(QStringLiteral("quran_reading_mode")).value_or(true);
    const std::optional<double> size = store->getChecked<double>(QStringLiteral("quran_arabic_font_size"));
    // A stored 60 comes back as 40 and a stored 10 as 16.
    layout.arabicFontSize = std::clamp(size.value_or(kDefaultFontSize), kMinFontSize, kMaxFontSize);
    layout.wordByWord = store->getChecked<bool>(QStringLiteral("quran_wbw_enabled")).value_or(true);
    return layout;
}

TranslationChoice TranslationChoice::read(const Preferences *store)
{
    if (!store)
        throw PreferencesError("no preferences store");
    TranslationChoice choice;
    // Read as qint64 and narrowed to int; the fallback is the struct's own initial id, 131.
    choice.id = int(store->getChecked<qint64>(QStringLiteral("quran_translation_id")).value_or(choice.id));
    choice.name = store->getChecked<QString>(QStringLiteral("quran_translation_name")).value_or(choice.name);
    choice.language = store->getChecked<QString>(QStringLiteral("quran_translation_language")).value_or(choice.language);
    return choice;
}
