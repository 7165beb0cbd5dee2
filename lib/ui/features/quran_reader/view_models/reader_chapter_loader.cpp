/*
 * Fills the shared reader state for one chapter at a time, at start-up and again whenever a move
 * lands in another surah. Start-up lets its three preparatory reads overlap and then goes through
 * fetchData, which takes the chapter and the requested ayah from the state, so callers set both
 * beforehand. Each member coroutine creates a ReaderMount before it first suspends and tests it
 * before writing to the state after a wait, because the screen may have closed meanwhile. Chapter
 * failures end up in state.error, while failed preferences, translation or notes are only logged.
 */
#include "ui/features/quran_reader/view_models/reader_chapter_loader.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

#include "data/repositories/quran/quran_repository.h"
#include "ui/features/quran/view_models/quran_reading_view_model.h"
#include "ui/features/quran_reader/view_models/reader_recitation.h"
#include "ui/features/quran_reader/view_models/reader_translations.h"
#include "utils/guarded.h"
#include "utils/settled_task.h"

const QString ReaderChapterLoader::kLoadFailed = QStringLiteral("Could not load this surah. Tap to retry.");

namespace {

QCoro::Task<> pauseTiming(QuranReadingViewModel *reading)
{
    QCoro::Task<> pausing = reading->pause();
    co_await std::move(pausing);
}

// Turns a failed task into a logged, normal completion, so awaiting it cannot cut the caller
// short.
QCoro::Task<> settledVoid(QCoro::Task<> task, const char *what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        qWarning().noquote() << "⚠️ Quran reader" << what << "failed:" << error.what();
    }
}

} // namespace

QCoro::Task<> ReaderChapterLoader::initializeReading()
{
    const ReaderMount mount(m_context);
    TranslationReaderContext &context = m_context;
    // All three start before any is awaited.
    QCoro::Task<> session = context.state.reading->load();
    QCoro::Task<> layout = loadPreferences();
    QCoro::Task<> translation =
        settledVoid(m_translations.loadSavedTranslationPreference(), "translation preference");
    // The layout and translation tasks absorb their own standard exceptions, so the chapter still
    // loads after either fails. An exception from the session load leaves this method before
    // fetchData.
    co_await std::move(session);
    co_await std::move(layout);
    co_await std::move(translation);
    if (!mount)
        co_return;
    QCoro::Task<> fetching = fetchData();
    co_await std::move(fetching);
}

QCoro::Task<> ReaderChapterLoader::loadPreferences()
{
    const ReaderMount mount(m_context);
    ReaderLayout layout;
    try {
        QCoro::Task<ReaderLayout> reading = m_context.services.loadLayout();
        layout = co_await std::move(reading);
    } catch (const std::exception &error) {
        qWarning().noquote() << "⚠️ Quran reader preferences unreadable, using the defaults:" << error.what();
        layout = ReaderLayout{};
    }
    if (!mount)
        co_return;
    TranslationReaderState &state = m_context.state;
    state.showTranslation = layout.showTranslation;
    state.arabicFontSize = layout.arabicFontSize;
    state.wordByWord = layout.wordByWord;
    m_context.rebuild();
}

QCoro::Task<> ReaderChapterLoader::fetchData()
{
    const ReaderMount mount(m_context);
    if (!mount)
        co_return;
    TranslationReaderContext &context = m_context;
    TranslationReaderState &state = context.state;
    // While this flag is set, lifecycleChanged pauses the timing instead of resuming it, even when
    // the application comes to the front.
    state.isLoading = true;
    state.error.reset();
    context.rebuild();
    QuranReadingViewModel *reading = state.reading.get();
    spawnGuarded(QStringLiteral("quran reader pause"), pauseTiming(reading));

    const std::shared_ptr<QuranRepository> repository = state.repository;
    try {
        // Both loads share this slot and both are awaited before it is examined. The two optionals
        // are dereferenced only once no failure is known to be stored.
        std::exception_ptr failure;
        QCoro::Task<std::optional<QList<QuranVerse>>> versesLoad =
            settledTask(repository->fetchSurahWithTranslation(state.chapter), &failure);
        QCoro::Task<std::optional<QList<Surah>>> surahsLoad = settledTask(repository->fetchSurahList(), &failure);
        const std::optional<QList<QuranVerse>> verses = co_await std::move(versesLoad);
        const std::optional<QList<Surah>> surahs = co_await std::move(surahsLoad);
        if (!mount)
            co_return;
        if (failure)
            std::rethrow_exception(failure);
        state.verses = *verses;
        state.surahs = *surahs;
        if (state.verses.isEmpty())
            throw std::runtime_error("Empty chapter");

        // The ayah is matched by its number, not its place in the list. With ayahs 1 to 7, a
        // request for 5 gives index 4, and a request for 9 matches nothing and stays at index 0.
        state.index = 0;
        for (qsizetype i = 0; i < state.verses.size(); ++i) {
            if (state.verses.at(i).verseNumber == state.requestedAyah) {
                state.index = int(i);
                break;
            }
        }
        // Cached translations belong to the chapter that was open before, so they are dropped and
        // the cache restarts with the verses just read.
        state.translationCache.clear();
        state.translationCache.insert(TranslationReaderState::kBaseTranslationId, state.verses);

        if (state.translationId != TranslationReaderState::kBaseTranslationId) {
            // Shown as the base one until the switch applies it, so that a
            // failed switch leaves the screen telling the truth.
            const QVariantMap chosen =
                ReaderTranslations::descriptor(state.translationId, state.translationName, state.translationLanguage, {});
            const TranslationChoice base;
            state.translationId = base.id;
            state.translationName = base.name;
            state.translationLanguage = base.language;
            QCoro::Task<> switching = m_translations.changeTranslation(chosen);
            co_await std::move(switching);
            if (!mount)
                co_return;
        }

        state.isLoading = false;
        context.rebuild();

        QCoro::Task<> saving = reading->savePosition(TranslationReaderState::position(state.verse(), state.surahName));
        co_await std::move(saving);
        if (!mount)
            co_return;
        // When another page is on top, the code that opened it restarts the timing on return.
        if (!state.away)
            reading->resume();
        // Runs detached, so the chapter is readable before any audio arrives. loadReciters goes on
        // to load the recitation of the current chapter.
        spawnGuarded(QStringLiteral("quran reader reciters"), m_recitation.loadReciters());
    } catch (const std::exception &error) {
        // The mount is tested before the chapter is read, so a reader that has closed logs 0.
        qWarning().noquote() << "❌ Quran reader chapter" << (mount ? state.chapter : 0) << "load:" << error.what();
        if (mount) {
            state.isLoading = false;
            state.error = kLoadFailed;
            context.rebuild();
        }
    }
}

QCoro::Task<> ReaderChapterLoader::loadNotes()
{
    const ReaderMount mount(m_context);
    TranslationReaderContext &context = m_context;
    QMap<QString, QString> notes;
    try {
        QCoro::Task<QMap<QString, QString>> reading = context.state.reading->loadNotesForChapter(context.state.chapter);
        notes = co_await std::move(reading);
    } catch (const std::exception &error) {
        qWarning().noquote() << "⚠️ Quran reader notes:" << error.what();
        co_return;
    }
    if (!mount)
        co_return;
    context.state.notes = notes;
    context.rebuild();
}
