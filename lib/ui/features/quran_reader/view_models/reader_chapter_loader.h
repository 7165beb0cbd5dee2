#pragma once

#include <QString>

#include <QCoroTask>

#include "ui/features/quran_reader/view_models/translation_reader_context.h"

// The reader's start and its chapter load: the session, the layout and the
// stored translation are read together before the first chapter opens; each
// chapter load pauses the session's timing, reads the ayahs and the surah
// list, focuses the requested ayah, re-applies the chosen translation,
// saves the place, resumes timing unless another page is on top and loads
// the recitation. The chapter's notes load beside it.
class ReaderRecitation;
class ReaderTranslations;

class ReaderChapterLoader {
public:
    static const QString kLoadFailed;

    ReaderChapterLoader(TranslationReaderContext &context, ReaderTranslations &translations,
                        ReaderRecitation &recitation)
        : m_context(context), m_translations(translations), m_recitation(recitation)
    {
    }

    QCoro::Task<> initializeReading();
    // Unreadable preferences give the defaults rather than keeping the
    // first chapter load waiting.
    QCoro::Task<> loadPreferences();
    QCoro::Task<> fetchData();
    QCoro::Task<> loadNotes();

private:
    TranslationReaderContext &m_context;
    ReaderTranslations &m_translations;
    ReaderRecitation &m_recitation;
};
