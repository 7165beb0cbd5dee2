/*
 * Ties the chapter's recitation to the ayah on screen. loadReciters settles on a reciter and
 * continues into loadAudio, which installs the file in the player; the player's signals then
 * return through onPosition to move the highlighted word, carry the focus along and end
 * single-ayah clips. A filled state.audioFile means the player has the chapter, and
 * state.audioGeneration tells the newest load from overtaken ones. A set listenClip distinguishes
 * listening to one ayah from continuous play. The player must be in the state before
 * setupAudioListeners runs, otherwise nothing is connected.
 */
#include "ui/features/quran_reader/view_models/reader_recitation.h"

#include <QDebug>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "data/repositories/quran/quran_repository.h"
#include "data/services/phone/haptics.h"
#include "data/services/quran/quran_audio_player.h"
#include "ui/features/quran/view_models/quran_reading_view_model.h"
#include "ui/features/quran_audio/view_models/quran_full_player_request.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/settled_task.h"
#include "utils/task_limit.h"

using namespace std::chrono_literals;

const QString ReaderRecitation::kUnavailable =
    QStringLiteral("Recitation is unavailable. Please retry when connected.");

namespace reader_recitation_detail {

// Limits the fetch of the timings, not the installation in the player. The error text in loadAudio
// repeats the number, so the two have to change together.
constexpr std::chrono::milliseconds kAudioLimit = 20s;

QString recitationErrorText(const std::exception &error) { return QString::fromUtf8(error.what()); }

QCoro::Task<> playDetached(std::shared_ptr<QuranAudioPlayer> player)
{
    QCoro::Task<> playing = player->play();
    co_await std::move(playing);
}

// The key and the position are taken by value because this runs detached, after the caller's
// locals are gone. The result is dropped, since the focus has already moved by then.
QCoro::Task<> recordRead(QuranReadingViewModel *reading, QString verseKey, QuranReadingPosition position)
{
    QCoro::Task<bool> recording = reading->read(std::move(verseKey), std::move(position));
    co_await std::move(recording);
}

QCoro::Task<> pauseSessionDetached(QuranReadingViewModel *reading)
{
    QCoro::Task<> pausing = reading->pause();
    co_await std::move(pausing);
}

} // namespace reader_recitation_detail

using namespace reader_recitation_detail;

// A current reciter takes precedence over the saved one, which takes precedence over the default.
// With current 3 and saved 9, only 3 is looked up; if it is not listed, the default is tried next,
// not 9, and then the first in the list. An empty list gives none.
std::optional<Reciter> ReaderRecitation::pickReciter(const QList<Reciter> &reciters,
                                                      const std::optional<Reciter> &current,
                                                      std::optional<qint64> saved)
{
    if (reciters.isEmpty())
        return std::nullopt;
    const qint64 wanted = current ? current->id : saved.value_or(kDefaultReciterId);
    const auto found = std::find_if(reciters.begin(), reciters.end(),
                                    [wanted](const Reciter &reciter) { return reciter.id == wanted; });
    if (found != reciters.end())
        return *found;
    const auto fallback = std::find_if(reciters.begin(), reciters.end(),
                                       [](const Reciter &reciter) { return reciter.id == kDefaultReciterId; });
    return fallback != reciters.end() ? *fallback : reciters.first();
}

void ReaderRecitation::lightTap()
{
    if (const std::shared_ptr<Haptics> haptics = m_context.services.haptics)
        haptics->lightImpact();
}

// The handlers capture this object, while the connections last only as long as the receiver, so
// the receiver must not outlive this object. The handles are kept so that dispose can cut both
// connections.
void ReaderRecitation::setupAudioListeners(QObject *receiver)
{
    TranslationReaderState &state = m_context.state;
    QuranAudioPlayer *player = state.player.get();
    if (!player)
        return;
    state.positionSubscription =
        QObject::connect(player, &QuranAudioPlayer::positionChangedMs, receiver, [this](qint64 ms) { onPosition(ms); });
    state.playerStateSubscription = QObject::connect(
        player, &QuranAudioPlayer::playerStateChanged, receiver, [this](AudioPlayerState playerState) {
            if (m_context.state.disposed)
                return;
            // A player at the end of its audio may still report playing, so a completed state
            // counts as stopped.
            m_context.state.isPlaying = playerState.playing && playerState.processing != AudioProcessing::Completed;
            m_context.rebuild();
        });
}

void ReaderRecitation::onPosition(qint64 ms)
{
    TranslationReaderState &state = m_context.state;
    if (state.disposed)
        return;
    state.positionMs = ms;
    // For a clip from 12000 to 15500 ms, a tick at 15480 passes by and one at 15520 starts
    // endClip. The clipEnding flag keeps the next ticks from starting it again while the pause and
    // the seek are still running.
    if (state.listenClip && ms >= state.listenClip->timestampTo && state.isPlaying && !state.clipEnding) {
        state.clipEnding = true;
        spawnGuarded(QStringLiteral("quran reader clip end"), endClip(*state.listenClip));
        return;
    }
    const std::optional<ActiveWordInfo> word = state.player->getActiveWordInfo(ms);
    // Ticks within the same word stop here, so the screen is rebuilt only when the highlight
    // changes.
    if (word == state.activeWord)
        return;
    state.activeWord = word;
    m_context.rebuild();
    // The focus follows the voice only in continuous play. A clip stays on its own ayah, and
    // during a move or under another page the index must not change from here.
    if (state.listenClip || !state.isPlaying || !word || state.away || state.navigating)
        return;
    const auto found = std::find_if(state.verses.begin(), state.verses.end(),
                                    [&word](const QuranVerse &verse) { return verse.verseKey == word->verseKey; });
    if (found == state.verses.end() || int(found - state.verses.begin()) == state.index)
        return;
    // Taken before the index moves. When the voice goes from index 2 to index 3, the ayah at 2 is
    // recorded as read and the one at 3 becomes the stored place.
    const QString left = state.verse().verseKey;
    state.index = int(found - state.verses.begin());
    m_context.rebuild();
    spawnGuarded(QStringLiteral("quran reader follow"),
                 recordRead(state.reading.get(), left, TranslationReaderState::position(state.verse(), state.surahName)));
    if (m_context.focusMoved)
        m_context.focusMoved();
}

// Pauses and returns to the clip's start, so that the next play begins with the same ayah. The
// clip is a copy because listenClip may be cleared during the waits. Repeat is tested only after
// the seek, so switching it off in the meantime still takes effect.
QCoro::Task<> ReaderRecitation::endClip(VerseTimings clip)
{
    const ReaderMount mount(m_context);
    const std::shared_ptr<QuranAudioPlayer> player = m_context.state.player;
    try {
        QCoro::Task<> pausing = player->pause();
        co_await std::move(pausing);
        QCoro::Task<> seeking = player->seek(clip.timestampFrom);
        co_await std::move(seeking);
        if (mount && m_context.state.repeatAyah) {
            QCoro::Task<> playing = player->play();
            co_await std::move(playing);
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "⚠️ Quran reader ayah end:" << error.what();
    }
    // Also reached after a failed pause or seek; otherwise no later clip could end.
    if (mount)
        m_context.state.clipEnding = false;
}

QCoro::Task<> ReaderRecitation::loadReciters()
{
    const ReaderMount mount(m_context);
    TranslationReaderContext &context = m_context;
    try {
        const std::shared_ptr<QuranRepository> repository = context.state.repository;
        std::exception_ptr failure;
        QCoro::Task<std::optional<QList<Reciter>>> listing = settledTask(repository->fetchReciters(), &failure);
        // The outer optional is empty when the read failed, the inner one when no reciter has been
        // saved. Only the inner one reaches pickReciter, because a failure is rethrown first.
        QCoro::Task<std::optional<std::optional<qint64>>> saving =
            settledTask(context.state.reading->loadSelectedReciterId(), &failure);
        const std::optional<QList<Reciter>> reciters = co_await std::move(listing);
        const std::optional<std::optional<qint64>> saved = co_await std::move(saving);
        if (failure)
            std::rethrow_exception(failure);
        // An empty answer leaves the reciters and the selection already in the state untouched.
        if (reciters->isEmpty() || !mount)
            co_return;
        TranslationReaderState &state = context.state;
        state.reciters = *reciters;
        state.selectedReciter = pickReciter(*reciters, state.selectedReciter, *saved);
        context.rebuild();
        QCoro::Task<> loading = loadAudio();
        co_await std::move(loading);
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("Error loading reciters: ") + recitationErrorText(error));
    }
}

QCoro::Task<> ReaderRecitation::loadAudio()
{
    const ReaderMount mount(m_context);
    TranslationReaderContext &context = m_context;
    TranslationReaderState &state = context.state;
    if (!mount || !state.selectedReciter)
        co_return;
    const int chapter = state.chapter;
    // Each load takes a new number. If load 4 is waiting when switchSurah raises the counter to 5,
    // the result of load 4 no longer matches and is dropped.
    const int generation = ++state.audioGeneration;
    state.isAudioLoading = true;
    state.audioFile.reset();
    context.rebuild();

    // Tests the mount first, so the state is not read once the reader is gone.
    const auto current = [&]() { return mount && state.audioGeneration == generation && state.chapter == chapter; };
    try {
        const std::shared_ptr<QuranRepository> repository = state.repository;
        const std::shared_ptr<QuranAudioPlayer> player = state.player;
        const qint64 reciterId = state.selectedReciter->id;
        QCoro::Task<ChapterAudioFile> fetching = withinLimit<ChapterAudioFile>(
            context.services.timers, kAudioLimit,
            [repository, reciterId, chapter]() { return repository->fetchAudioTimings(reciterId, chapter); },
            []() { return std::make_exception_ptr(std::runtime_error("the recitation took longer than 20 s")); });
        const ChapterAudioFile file = co_await std::move(fetching);
        if (current()) {
            QCoro::Task<> installing = player->loadChapterAudio(file, chapter);
            co_await std::move(installing);
            // Tested again because installing suspends too, and a newer load may have begun. The
            // file enters the state only after the player has accepted it, which lets other
            // methods treat audioFile as ready to play.
            if (current()) {
                state.audioFile = file;
                if (state.hasVerse()) {
                    QCoro::Task<> seeking = player->seekToVerse(state.verse().verseKey);
                    co_await std::move(seeking);
                }
            }
        }
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("Recitation unavailable: ") + recitationErrorText(error));
    }
    // A load overtaken by another loadAudio leaves the flag alone, so the loading sign stays while
    // the newer one runs.
    if (mount && state.audioGeneration == generation) {
        state.isAudioLoading = false;
        context.rebuild();
    }
}

// Drops the clip and the repeat first, so playback runs on past the end of the ayah.
void ReaderRecitation::playPause()
{
    m_context.state.listenClip.reset();
    m_context.state.repeatAyah = false;
    m_context.rebuild();
    spawnGuarded(QStringLiteral("quran reader play"), togglePlay());
}

QCoro::Task<> ReaderRecitation::togglePlay()
{
    const ReaderMount mount(m_context);
    TranslationReaderState &state = m_context.state;
    lightTap();
    const std::shared_ptr<QuranAudioPlayer> player = state.player;
    // Without a file, the tap loads one and then starts playback outright. The toggle is used only
    // when the audio was already there.
    if (!state.audioFile) {
        QCoro::Task<> loading = loadAudio();
        co_await std::move(loading);
        if (!mount)
            co_return;
        // Nothing to play (offline, no reciter): said as "Listen to ayah" says it.
        if (!state.audioFile) {
            // If loading is still under way here, a newer load has taken over, and a message about
            // missing audio would be premature.
            if (!state.isAudioLoading)
                m_context.services.navigator->showMessage(unavailableText());
            co_return;
        }
        QCoro::Task<> playing = player->play();
        co_await std::move(playing);
        co_return;
    }
    QCoro::Task<> toggling = player->togglePlayPause();
    co_await std::move(toggling);
}

// Plays only the focused ayah, by storing its timings as the clip that onPosition watches. A
// missing file, verse or timing is thrown as an error, so those cases share one message.
QCoro::Task<> ReaderRecitation::listenAyah()
{
    const ReaderMount mount(m_context);
    TranslationReaderContext &context = m_context;
    TranslationReaderState &state = context.state;
    if (state.isAudioLoading)
        co_return;
    try {
        const std::shared_ptr<QuranAudioPlayer> player = state.player;
        QCoro::Task<> pausing = player->pause();
        co_await std::move(pausing);
        if (mount && !state.audioFile) {
            // Goes through loadReciters rather than loadAudio, because the reciter list or the
            // selection may be missing as well.
            QCoro::Task<> loading = loadReciters();
            co_await std::move(loading);
        }
        if (!mount)
            co_return;
        if (!state.audioFile || !state.hasVerse())
            throw std::runtime_error("Audio unavailable");
        const QString key = state.verse().verseKey;
        const QList<VerseTimings> &timings = state.audioFile->verseTimings;
        const auto found = std::find_if(timings.begin(), timings.end(),
                                        [&key](const VerseTimings &timing) { return timing.verseKey == key; });
        if (found == timings.end())
            throw std::runtime_error("Audio unavailable");
        // Copied out of the timings before the next wait, since the list belongs to audioFile,
        // which another action may reset during it.
        state.listenClip = *found;
        context.rebuild();
        QCoro::Task<> seeking = player->seekToVerse(key);
        co_await std::move(seeking);
        spawnGuarded(QStringLiteral("quran reader ayah play"), playDetached(player));
    } catch (const std::exception &error) {
        qWarning().noquote() << "⚠️ Quran reader listen to ayah:" << error.what();
        if (mount)
            context.services.navigator->showMessage(unavailableText());
    }
}

// A reciter the repository does not serve gets its own message, because the general one asks the
// user to retry.
QString ReaderRecitation::unavailableText() const
{
    const TranslationReaderState &state = m_context.state;
    if (state.repository && state.selectedReciter && !state.repository->servesRecitationOf(*state.selectedReciter))
        return QuranRepository::recitationNotInBuildMessage();
    return kUnavailable;
}

// Switching repeat on starts the focused ayah at once. Switching it off only clears the flag, so a
// running clip plays to its end and endClip does not start it again.
void ReaderRecitation::toggleRepeat()
{
    m_context.state.repeatAyah = !m_context.state.repeatAyah;
    m_context.rebuild();
    if (m_context.state.repeatAyah)
        spawnGuarded(QStringLiteral("quran reader listen"), listenAyah());
}

QCoro::Task<> ReaderRecitation::chooseReciter()
{
    const ReaderMount mount(m_context);
    TranslationReaderContext &context = m_context;
    TranslationReaderState &state = context.state;
    // With no list yet, the tap starts loading one and no chooser opens.
    if (state.reciters.isEmpty()) {
        spawnGuarded(QStringLiteral("quran reader reciters"), loadReciters());
        co_return;
    }
    QCoro::Task<std::optional<qint64>> choosing = context.services.navigator->chooseReciter(
        state.reciters, state.selectedReciter ? std::optional(state.selectedReciter->id) : std::nullopt);
    const std::optional<qint64> chosen = co_await std::move(choosing);
    if (!mount || !chosen)
        co_return;
    const auto found = std::find_if(state.reciters.begin(), state.reciters.end(),
                                    [&chosen](const Reciter &reciter) { return reciter.id == *chosen; });
    if (found == state.reciters.end())
        co_return;
    state.listenClip.reset();
    state.repeatAyah = false;
    QCoro::Task<> changing = changeReciter(*found);
    co_await std::move(changing);
}

// Keeps the place and the playing state across the change of audio. The same reciter, or a change
// while audio is loading, is ignored.
QCoro::Task<> ReaderRecitation::changeReciter(Reciter reciter)
{
    const ReaderMount mount(m_context);
    TranslationReaderContext &context = m_context;
    TranslationReaderState &state = context.state;
    if (!mount || state.isAudioLoading || (state.selectedReciter && state.selectedReciter->id == reciter.id))
        co_return;
    // Both values are taken before the player stops, because its signals overwrite them in the
    // state.
    const bool wasPlaying = state.isPlaying;
    const qint64 position = state.positionMs;
    state.selectedReciter = reciter;
    state.audioFile.reset();
    context.rebuild();
    try {
        const std::shared_ptr<QuranAudioPlayer> player = state.player;
        QCoro::Task<> saving = state.reading->saveSelectedReciterId(reciter.id);
        co_await std::move(saving);
        if (!mount)
            co_return;
        QCoro::Task<> stopping = player->stop();
        co_await std::move(stopping);
        QCoro::Task<> loading = loadAudio();
        co_await std::move(loading);
        // A failed or overtaken load leaves no file, so there is nothing to seek in or play.
        if (!mount || !state.audioFile)
            co_return;
        QCoro::Task<> seeking = player->seek(position);
        co_await std::move(seeking);
        // The same millisecond can fall on another word in the new reciter's timings, so the
        // highlight is looked up afresh.
        const std::optional<ActiveWordInfo> word = player->getActiveWordInfo(position);
        if (word && mount) {
            state.activeWord = word;
            context.rebuild();
        }
        if (wasPlaying && mount) {
            QCoro::Task<> playing = player->play();
            co_await std::move(playing);
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "⚠️ Quran reader reciter change:" << error.what();
    }
}

// Loads only when no file is present, and reports whether one is there afterwards. A failed load
// or a closed reader gives false, not an exception.
QCoro::Task<bool> ReaderRecitation::ensureAudio()
{
    const ReaderMount mount(m_context);
    if (mount && !m_context.state.audioFile) {
        QCoro::Task<> loading = loadAudio();
        co_await std::move(loading);
    }
    const bool loaded = mount && m_context.state.audioFile.has_value();
    co_return loaded;
}

QCoro::Task<> ReaderRecitation::openFullPlayer()
{
    const ReaderMount mount(m_context);
    TranslationReaderContext &context = m_context;
    TranslationReaderState &state = context.state;
    // With a clip left in place, onPosition would still cut playback off at the ayah's end while
    // the full player is open.
    state.listenClip.reset();
    state.repeatAyah = false;
    state.away = true;
    spawnGuarded(QStringLiteral("quran reader pause"), pauseSessionDetached(state.reading.get()));
    lightTap();
    context.rebuild();

    QuranFullPlayerRequest request;
    request.surahName = state.surahName;
    request.chapter = state.chapter;
    request.player = state.player;
    request.reciters = state.reciters;
    request.reciter = state.selectedReciter;
    // Both callbacks capture this object, so they may be called only while it exists. A reciter
    // picked in the full player goes through the same changeReciter as one chosen in the reader.
    request.onReciterChanged = [this](Reciter reciter) { return changeReciter(std::move(reciter)); };
    request.ensureAudio = [this]() { return ensureAudio(); };
    QCoro::Task<> showing = context.services.navigator->openFullPlayer(std::move(request));
    co_await std::move(showing);
    if (!mount)
        co_return;
    // Lets onPosition move the focus again, and the session timing restarts with it.
    state.away = false;
    state.reading->resume();
    context.rebuild();
}
