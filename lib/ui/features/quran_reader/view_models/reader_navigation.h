#pragma once

#include <QString>

#include <QCoroTask>

#include "ui/features/quran_reader/view_models/translation_reader_context.h"

class ReaderChapterLoader;

// Moving through the Quran and the reading session: "Read & next" marks the
// ayah and moves on across surahs to the end of the Quran, the previous
// ayah, finishing with the summary, the hand-off to the mushaf and back, the
// application going to the background and back, and the reader's close.
// While a move or a finish runs, further taps are ignored, not queued.
class ReaderNavigation {
public:
    static const QString kNextFailed;
    static const QString kFinishFailed;

    ReaderNavigation(TranslationReaderContext &context, ReaderChapterLoader &loader)
        : m_context(context), m_loader(loader)
    {
    }

    QCoro::Task<> readNext();
    QCoro::Task<> previous();
    QCoro::Task<> finishSession();
    QCoro::Task<> openMushaf();
    // The application came to the front (true) or left it.
    void lifecycleChanged(bool resumed);
    // Stops listening, stores the session's time and lets both players go.
    void dispose();

private:
    // Opens another surah on an ayah and reloads everything of the chapter.
    QCoro::Task<> switchSurah(int chapter, QString surahName, int ayah);
    QCoro::Task<> pausePlayer();
    void stopListening();
    void announceFocusMoved();

    TranslationReaderContext &m_context;
    ReaderChapterLoader &m_loader;
};
