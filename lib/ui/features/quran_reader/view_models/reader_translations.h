#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <QCoroTask>

#include "ui/features/quran_reader/view_models/translation_reader_context.h"

struct QuranSources;

// The translation under each ayah: the base one comes with the chapter,
// every other is fetched for the whole chapter at once, cleaned of markup,
// required to cover every ayah and kept for the chapter's life. The choice
// is stored and re-applied at every chapter load; the offered list starts
// built in and is replaced once by the service's own.
class ReaderTranslations {
public:
    static const QString kUnavailable;
    static const QString kNotSaved;
    static const QString kIdKey;
    static const QString kNameKey;
    static const QString kLanguageKey;

    explicit ReaderTranslations(TranslationReaderContext &context) : m_context(context) {}

    // The 19 translations offered before the service answers; the
    // translators' names come from the sources, neutral ones stand in.
    static QVariantList builtIn(const QuranSources &sources);
    // Markup removed, the common entities decoded, blank runs shortened, trimmed.
    static QString stripHtml(const QString &text);
    // A descriptor {id, name, language, author}.
    static QVariantMap descriptor(int id, const QString &name, const QString &language, const QString &author);

    QCoro::Task<> loadSavedTranslationPreference();
    // Stores the translation in use; false when a write failed.
    bool saveTranslationPreference();
    QCoro::Task<> changeTranslation(QVariantMap descriptor);
    QCoro::Task<> fetchAvailableTranslations();

private:
    QCoro::Task<QList<QuranVerse>> fetchChapter(int chapter, int id, QList<QuranVerse> base);

    TranslationReaderContext &m_context;
};
