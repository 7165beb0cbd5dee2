/*
 * Changes which ayah has the focus and guides the reading session through its end, through visits
 * to other pages and through closing. Inside a chapter a move only changes state.index; across
 * surahs it goes through switchSurah, which has the chapter loader refill the state. Three shared
 * flags coordinate this: navigating covers a move, finishing covers the end of a session, and away
 * says another page is on top, so timing must stay paused. The coroutines test their ReaderMount
 * after waiting, and whichever one raised a flag lowers it again if the reader stays open.
 */
#include "ui/features/quran_reader/view_models/reader_navigation.h"

#include <QDebug>

#include <algorithm>
#include <stdexcept>

#include "data/repositories/quran/quran_repository.h"
#include "data/services/phone/app_lifecycle.h"
#include "data/services/quran/audio/audio_backend.h"
#include "data/services/quran/quran_audio_player.h"
#include "ui/features/quran/view_models/quran_reading_view_model.h"
#include "ui/features/quran_reader/view_models/reader_chapter_loader.h"
#include "utils/guarded.h"

const QString ReaderNavigation::kNextFailed = QStringLiteral("Could not open the next ayah. Please retry.");
const QString ReaderNavigation::kFinishFailed = QStringLiteral("Could not finish the session. Please retry.");

namespace {

// The Quran has 114 surahs, so after the last ayah of this one readNext ends the session instead
// of looking for a surah 115.
constexpr int kLastSurah = 114;

// The players outlive the reader until they have stopped.
QCoro::Task<> disposePlayer(std::shared_ptr<QuranAudioPlayer> player)
{
    QCoro::Task<> disposing = player->dispose();
    co_await std::move(disposing);
}

QCoro::Task<> stopWordPlayer(std::shared_ptr<AudioBackend> player)
{
    QCoro::Task<> stopping = player->stop();
    co_await std::move(stopping);
}

QCoro::Task<> pauseTimingOnMove(QuranReadingViewModel *reading)
{
    QCoro::Task<> pausing = reading->pause();
    co_await std::move(pausing);
}

// Returns null when the number is not listed. The pointer refers into the given list, so it must
// not be used after that list is replaced, as fetchData does with state.surahs.
const Surah *surahNumbered(const QList<Surah> &surahs, int number)
{
    const auto found =
        std::find_if(surahs.begin(), surahs.end(), [number](const Surah &surah) { return surah.number == number; });
    return found == surahs.end() ? nullptr : &*found;
}

} // namespace

QCoro::Task<> ReaderNavigation::pausePlayer()
{
    if (const std::shared_ptr<QuranAudioPlayer> player = m_context.state.player) {
        QCoro::Task<> pausing = player->pause();
        co_await std::move(pausing);
    }
}

// A clip left in place would make onPosition end playback at the old ayah's last timestamp after
// the focus has moved on.
void ReaderNavigation::stopListening()
{
    m_context.state.listenClip.reset();
    m_context.state.repeatAyah = false;
}

void ReaderNavigation::announceFocusMoved()
{
    if (m_context.focusMoved)
        m_context.focusMoved();
}

// The chapter and requested ayah must be set before fetchData, which reads them from the state.
// Raising audioGeneration makes a recitation load still running for the old surah discard its
// result. The name is taken by value because callers may pass one from state.surahs, which the
// load replaces.
QCoro::Task<> ReaderNavigation::switchSurah(int chapter, QString surahName, int ayah)
{
    const ReaderMount mount(m_context);
    TranslationReaderState &state = m_context.state;
    ++state.audioGeneration;
    state.chapter = chapter;
    state.surahName = surahName;
    state.requestedAyah = ayah;
    state.audioFile.reset();
    QCoro::Task<> loading = m_loader.fetchData();
    co_await std::move(loading);
    if (mount)
        spawnGuarded(QStringLiteral("quran reader notes"), m_loader.loadNotes());
}

// Works out the next place first, then records the current ayah as read, and only then moves. If
// the next surah cannot be found or fetched, nothing has been recorded and the focus has not
// changed.
QCoro::Task<> ReaderNavigation::readNext()
{
    TranslationReaderContext &context = m_context;
    TranslationReaderState &state = context.state;
    QuranReadingViewModel *reading = state.reading.get();
    if (state.navigating || reading->saving() || state.finishing || !state.hasVerse())
        co_return;
    const ReaderMount mount(context);
    if (!reading->loaded()) {
        QCoro::Task<> loading = reading->load();
        co_await std::move(loading);
        if (!mount || !reading->loaded())
            co_return;
    }
    state.navigating = true;
    context.rebuild();

    enum class Next { SameSurah, EndOfQuran, NextSurah };
    try {
        // Copied, because the index and the verses may change while the steps below are suspended.
        const QuranVerse current = state.verse();
        QString title = state.surahName;
        QuranVerse next;
        Next kind = Next::SameSurah;
        // With 7 verses, index 5 leads to index 6 in the same surah. At index 6 the test is 7 < 7,
        // so the branches below choose between the next surah and the end.
        if (state.index + 1 < state.verses.size()) {
            next = state.verses.at(state.index + 1);
        } else if (state.chapter >= kLastSurah) {
            // There is nothing further to read, so the place stored with the last ayah is that
            // ayah itself.
            next = current;
            kind = Next::EndOfQuran;
        } else {
            const Surah *surah = surahNumbered(state.surahs, state.chapter + 1);
            if (!surah)
                throw std::runtime_error("the next surah is not in the list");
            // The title is copied before the fetch suspends, and surah is not used after it. The
            // fetch is needed here because the position to record names the next surah's first
            // ayah; switchSurah later loads the chapter into the state.
            title = surah->name;
            const std::shared_ptr<QuranRepository> repository = state.repository;
            QCoro::Task<QList<QuranVerse>> fetching = repository->fetchSurahWithTranslation(surah->number);
            const QList<QuranVerse> verses = co_await std::move(fetching);
            if (!mount)
                co_return;
            if (verses.isEmpty())
                throw std::runtime_error("the next surah has no ayahs");
            next = verses.first();
            kind = Next::NextSurah;
        }

        QCoro::Task<bool> recording =
            reading->read(current.verseKey, TranslationReaderState::position(next, title));
        const bool recorded = co_await std::move(recording);
        if (!mount)
            co_return;
        // Without a confirmed record the reader stays on the ayah, and playback is left as it was.
        if (recorded) {
            QCoro::Task<> pausing = pausePlayer();
            co_await std::move(pausing);
            if (!mount)
                co_return;
            stopListening();
            switch (kind) {
            case Next::EndOfQuran: {
                // finishSession does not test navigating, so it can run inside this move while the
                // flag still holds off other moves.
                QCoro::Task<> finishing = finishSession();
                co_await std::move(finishing);
                break;
            }
            case Next::SameSurah:
                ++state.index;
                context.rebuild();
                announceFocusMoved();
                break;
            case Next::NextSurah: {
                QCoro::Task<> switching = switchSurah(next.chapterNumber(), title, int(next.verseNumber));
                co_await std::move(switching);
                if (mount)
                    announceFocusMoved();
                break;
            }
            }
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "❌ Quran reader next ayah:" << error.what();
        if (mount)
            context.services.navigator->showMessage(kNextFailed);
    }
    // Reached after a move, after an unconfirmed record and after a caught error. The early
    // returns since the flag was raised happen only when the reader is gone, so the flag cannot
    // stay set on an open screen.
    if (mount) {
        state.navigating = false;
        context.rebuild();
    }
}

// Stops playback and steps back without marking anything as read. On the first ayah of surah 1
// there is nowhere to go, so only the playback and the clip are affected.
QCoro::Task<> ReaderNavigation::previous()
{
    TranslationReaderContext &context = m_context;
    TranslationReaderState &state = context.state;
    if (state.navigating || state.reading->saving() || !state.hasVerse())
        co_return;
    const ReaderMount mount(context);
    state.navigating = true;
    context.rebuild();
    try {
        QCoro::Task<> pausing = pausePlayer();
        co_await std::move(pausing);
        if (!mount)
            co_return;
        stopListening();
        if (state.index == 0) {
            // From the first ayah of surah 3 this finds surah 2 with its 286 ayahs. Ayah 286 is
            // requested, and fetchData turns that into index 285.
            const Surah *surah = state.chapter > 1 ? surahNumbered(state.surahs, state.chapter - 1) : nullptr;
            if (surah) {
                // The reader lands on the previous surah's last ayah.
                QCoro::Task<> switching = switchSurah(surah->number, surah->name, surah->ayahCount);
                co_await std::move(switching);
                if (mount)
                    announceFocusMoved();
            }
        } else {
            // The focus moves before the place is saved, so a failed save is logged and the reader
            // stays on the earlier ayah.
            --state.index;
            context.rebuild();
            QCoro::Task<> saving =
                state.reading->savePosition(TranslationReaderState::position(state.verse(), state.surahName));
            co_await std::move(saving);
            if (mount)
                announceFocusMoved();
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "❌ Quran reader previous ayah:" << error.what();
    }
    if (mount) {
        state.navigating = false;
        context.rebuild();
    }
}

// Keeps finishing set from the first pause until the summary has been answered, which shuts out
// readNext, openMushaf and a second finish for that time.
QCoro::Task<> ReaderNavigation::finishSession()
{
    TranslationReaderContext &context = m_context;
    TranslationReaderState &state = context.state;
    QuranReadingViewModel *reading = state.reading.get();
    if (state.finishing || reading->saving())
        co_return;
    const ReaderMount mount(context);
    state.finishing = true;
    context.rebuild();

    QuranSessionSummary summary;
    try {
        QCoro::Task<> pausing = pausePlayer();
        co_await std::move(pausing);
        QCoro::Task<QuranSessionSummary> finishing = reading->finish();
        summary = co_await std::move(finishing);
    } catch (const std::exception &error) {
        // Left set, the flag would keep every movement dead for the life of
        // the screen: the session goes on and the user may try again.
        qWarning().noquote() << "❌ Quran reader finish:" << error.what();
        if (mount) {
            state.finishing = false;
            reading->resume();
            context.services.navigator->showMessage(kFinishFailed);
            context.rebuild();
        }
        co_return;
    }
    if (!mount)
        co_return;

    // finish can also report failure through the view model's message instead of throwing. The
    // session then goes on and no summary opens.
    if (!reading->errorMessage().isEmpty()) {
        state.finishing = false;
        context.rebuild();
        reading->resume();
        co_return;
    }
    // Keeps lifecycleChanged from restarting the timing, and onPosition from moving the focus,
    // while the summary is on top.
    state.away = true;
    QCoro::Task<std::optional<QVariant>> showing = context.services.navigator->openSummary(summary);
    const std::optional<QVariant> answer = co_await std::move(showing);
    if (!mount)
        co_return;
    state.away = false;
    // The type is tested first because toBool also converts other values, such as a non-empty
    // string. When the reader closes here, finishing stays set so that no new move can start.
    if (answer && answer->typeId() == QMetaType::Bool && answer->toBool()) {
        context.services.navigator->close();
        co_return;
    }
    state.finishing = false;
    context.rebuild();
    // Coming back from the summary begins a new session, whereas the failure paths above resume
    // the one still open.
    reading->restartSession();
}

QCoro::Task<> ReaderNavigation::openMushaf()
{
    TranslationReaderContext &context = m_context;
    TranslationReaderState &state = context.state;
    if (state.navigating || state.finishing || !state.hasVerse())
        co_return;
    const ReaderMount mount(context);
    QuranReadingViewModel *reading = state.reading.get();
    // Set before the first wait, so the application returning to the front during the pauses below
    // cannot restart the timing.
    state.away = true;
    QCoro::Task<> pausingPlayer = pausePlayer();
    co_await std::move(pausingPlayer);
    if (!mount)
        co_return;
    QCoro::Task<> pausingTime = reading->pause();
    co_await std::move(pausingTime);
    if (!mount)
        co_return;

    QCoro::Task<std::optional<QuranMushafResult>> showing =
        context.services.navigator->openMushaf(int(state.verse().pageNumber), state.surahName, reading);
    const std::optional<QuranMushafResult> answer = co_await std::move(showing);
    if (!mount)
        co_return;
    // Must be cleared before switchSurah, because fetchData resumes the timing only when no other
    // page is on top.
    state.away = false;
    if (answer && answer->home) {
        context.services.navigator->close();
        co_return;
    }
    const std::optional<QuranReadingPosition> place = answer ? answer->position : std::nullopt;
    if (place && place->chapter != state.chapter) {
        QCoro::Task<> switching = switchSurah(place->chapter, place->surahName, place->ayah);
        co_await std::move(switching);
        if (!mount)
            co_return;
    } else if (place) {
        // The mushaf was left in the same surah, so only the focus moves and nothing is reloaded.
        // An ayah number that is not listed leaves the focus where it was.
        for (qsizetype i = 0; i < state.verses.size(); ++i) {
            if (state.verses.at(i).verseNumber == place->ayah) {
                state.index = int(i);
                context.rebuild();
                announceFocusMoved();
                break;
            }
        }
    }
    reading->resume();
}

// Coming to the front while another page is on top or a chapter is loading takes the pausing
// branch too. In those cases the timing restarts when that page returns or the load completes.
void ReaderNavigation::lifecycleChanged(bool resumed)
{
    TranslationReaderState &state = m_context.state;
    if (state.disposed)
        return;
    if (resumed && !state.away && !state.isLoading)
        state.reading->resume();
    else
        spawnGuarded(QStringLiteral("quran reader pause"), pauseTimingOnMove(state.reading.get()));
}

void ReaderNavigation::dispose()
{
    TranslationReaderState &state = m_context.state;
    if (state.disposed)
        return;
    // Set before anything is torn down, so a repeated call returns at once and the audio listeners
    // ignore late signals. The connections are cut before the players are told to stop, so their
    // last events do not reach the reader.
    state.disposed = true;
    if (m_context.services.lifecycle)
        QObject::disconnect(m_context.services.lifecycle.get(), nullptr, &m_context.owner, nullptr);
    if (state.reading) {
        QObject::disconnect(state.reading.get(), nullptr, &m_context.owner, nullptr);
        state.reading->dispose();
    }
    QObject::disconnect(state.positionSubscription);
    QObject::disconnect(state.playerStateSubscription);
    if (state.player)
        spawnGuarded(QStringLiteral("quran reader player"), disposePlayer(state.player));
    if (state.wordPlayer)
        spawnGuarded(QStringLiteral("quran reader word player"), stopWordPlayer(state.wordPlayer));
}
