/*
 * Loads a chapter into the backend and maps playback positions to ayahs and words. m_verseKeys
 * chooses the mode of the lookups: filled, it runs parallel to the backend's playlist and the
 * current item names the ayah; empty, positions are looked up in the timings of the single file.
 * loadChapterAudio must come first, since without m_currentFile the lookups and seekToVerse give
 * nothing. Transport calls and getters go straight to the backend, whose signals are passed on
 * unchanged.
 */
#include "data/services/quran/quran_audio_player.h"

#include <QUrl>

#include "utils/crash_reporter.h"
#include "utils/debug_print.h"

namespace {

// The word of a timing at ms: the last valid segment (in stored order) that
// has started, else the first valid one; none when no segment is valid.
// Scans without copying, since it runs on every position report.
std::optional<qint64> wordInTiming(const VerseTimings &timing, qint64 ms, bool firstWhenNoneStarted)
{
    const AudioSegment *first = nullptr;
    // Walking backwards, the first started segment met is the latest in stored order: with starts
    // 0, 400 and 900, 500 ms gives the word at 400. Until then first is overwritten at each valid
    // segment, so after a full walk it holds the earliest one.
    for (auto it = timing.segments.crbegin(); it != timing.segments.crend(); ++it) {
        if (it->start < 0 || it->end < 0)
            continue;
        if (it->start <= ms)
            return it->position;
        first = &*it;
    }
    if (first && firstWhenNoneStarted)
        return first->position;
    return std::nullopt;
}

} // namespace

QuranAudioPlayer::QuranAudioPlayer(std::shared_ptr<AudioBackend> backend, std::shared_ptr<AudioSession> session,
                                   QObject *parent)
    : QObject(parent), m_backend(std::move(backend)), m_session(std::move(session))
{
    connect(m_backend.get(), &AudioBackend::positionChanged, this, &QuranAudioPlayer::positionChangedMs);
    connect(m_backend.get(), &AudioBackend::durationChanged, this, &QuranAudioPlayer::durationChangedMs);
    connect(m_backend.get(), &AudioBackend::stateChanged, this, &QuranAudioPlayer::playerStateChanged);
}

void QuranAudioPlayer::ensureAudioSession()
{
    if (m_sessionConfigured)
        return;
    try {
        if (m_session)
            m_session->configureForMusic();
    } catch (...) {
        // Playback works without the session's settings.
    }
    // Set after a failure too, so the session is tried once per player.
    m_sessionConfigured = true;
}

QCoro::Task<> QuranAudioPlayer::loadChapterAudio(ChapterAudioFile file, int chapter)
{
    try {
        ensureAudioSession();
        // Set before the wait, so lookups made while loading already use the new file.
        m_currentFile = file;
        if (file.verseAudioUrls.isEmpty()) {
            // Keys left from an earlier playlist would make the lookups take this single file for
            // a playlist.
            m_verseKeys.clear();
            QCoro::Task<> loading = m_backend->setUrl(QUrl(file.audioUrl));
            co_await std::move(loading);
        } else {
            QStringList keys;
            QList<QUrl> urls;
            for (qsizetype i = 0; i < file.verseAudioUrls.size(); ++i) {
                // Keys follow the list order, counted from 1: for chapter 2 the third address
                // becomes 2:3. The list must therefore hold one address per ayah, from the first
                // on.
                keys << QStringLiteral("%1:%2").arg(chapter).arg(i + 1);
                urls << QUrl(file.verseAudioUrls[i]);
            }
            m_verseKeys = keys;
            QCoro::Task<> loading = m_backend->setPlaylist(urls);
            co_await std::move(loading);
        }
    } catch (...) {
        debugPrint(QStringLiteral("Error loading chapter audio: ") + describeException(std::current_exception()));
        throw;
    }
}

int QuranAudioPlayer::currentItem() const { return m_backend->currentIndex().value_or(0); }

QCoro::Task<> QuranAudioPlayer::seekToVerse(QString verseKey)
{
    if (!m_currentFile)
        co_return;
    if (!m_verseKeys.isEmpty()) {
        const qsizetype index = m_verseKeys.indexOf(verseKey);
        // An unknown ayah is ignored here, while the single-file branch falls back to the first
        // timing.
        if (index < 0)
            co_return;
        QCoro::Task<> seeking = m_backend->seek(0, int(index));
        co_await std::move(seeking);
        co_return;
    }
    const QList<VerseTimings> &timings = m_currentFile->verseTimings;
    if (timings.isEmpty())
        co_return;
    const auto found = std::find_if(timings.cbegin(), timings.cend(),
                                    [&verseKey](const VerseTimings &timing) { return timing.verseKey == verseKey; });
    // The timings are not empty here, which first() requires.
    const qint64 start = (found == timings.cend() ? timings.first() : *found).timestampFrom;
    QCoro::Task<> seeking = seek(start);
    co_await std::move(seeking);
}

std::optional<QString> QuranAudioPlayer::verseKeyForPosition(qint64 ms) const
{
    if (!m_currentFile)
        return std::nullopt;
    if (!m_verseKeys.isEmpty()) {
        const int index = currentItem();
        if (index < 0 || index >= m_verseKeys.size())
            return std::nullopt;
        return m_verseKeys[index];
    }
    const QList<VerseTimings> &timings = m_currentFile->verseTimings;
    if (timings.isEmpty())
        return std::nullopt;
    // Both bounds count, so when 0 to 1000 meets 1000 to 2000, 1000 ms belongs to the earlier
    // timing.
    for (const VerseTimings &timing : timings) {
        if (timing.timestampFrom <= ms && ms <= timing.timestampTo)
            return timing.verseKey;
    }
    // Between timings the next ayah in the list is answered: with 0 to 1000 and 1200 to 2000, 1100
    // gives the second. Past the end, 2500 gives the last.
    for (const VerseTimings &timing : timings) {
        if (timing.timestampFrom >= ms)
            return timing.verseKey;
    }
    return timings.last().verseKey;
}

std::optional<ActiveWordInfo> QuranAudioPlayer::getActiveWordInfo(qint64 ms) const
{
    if (!m_currentFile)
        return std::nullopt;
    const QList<VerseTimings> &timings = m_currentFile->verseTimings;
    // In a playlist the ayah is known even without a word, and word 0 says so: no timing, no valid
    // segment, or ms before the first one. Here ms counts from the start of the item, not of the
    // chapter.
    if (!m_verseKeys.isEmpty()) {
        const int index = currentItem();
        if (index < 0 || index >= m_verseKeys.size())
            return std::nullopt;
        const QString &key = m_verseKeys[index];
        const auto found = std::find_if(timings.cbegin(), timings.cend(),
                                        [&key](const VerseTimings &timing) { return timing.verseKey == key; });
        if (found == timings.cend())
            return ActiveWordInfo{key, 0};
        return ActiveWordInfo{key, wordInTiming(*found, ms, false).value_or(0)};
    }
    // Unlike in verseKeyForPosition, a gap between timings gives nothing here. A timing without
    // valid segments is passed over, so a later overlapping one may answer; before its first word
    // starts, a timing gives that first word.
    for (const VerseTimings &timing : timings) {
        if (ms < timing.timestampFrom || timing.timestampTo < ms)
            continue;
        if (const std::optional<qint64> word = wordInTiming(timing, ms, true))
            return ActiveWordInfo{timing.verseKey, *word};
    }
    return std::nullopt;
}

QCoro::Task<> QuranAudioPlayer::play() { return m_backend->play(); }
QCoro::Task<> QuranAudioPlayer::pause() { return m_backend->pause(); }
QCoro::Task<> QuranAudioPlayer::stop() { return m_backend->stop(); }
QCoro::Task<> QuranAudioPlayer::seek(qint64 positionMs) { return m_backend->seek(positionMs); }
QCoro::Task<> QuranAudioPlayer::togglePlayPause() { return isPlaying() ? pause() : play(); }
QCoro::Task<> QuranAudioPlayer::setSpeed(double speed) { return m_backend->setSpeed(speed); }

QCoro::Task<> QuranAudioPlayer::setLooping(bool looping)
{
    return m_backend->setLoopMode(looping ? AudioLoopMode::One : AudioLoopMode::Off);
}

QCoro::Task<> QuranAudioPlayer::dispose()
{
    // Disconnected first, so the state change from stopping reaches no listener of this player.
    m_backend->disconnect(this);
    QCoro::Task<> stopping = m_backend->stop();
    co_await std::move(stopping);
}

qint64 QuranAudioPlayer::currentPositionMs() const { return m_backend->positionMs(); }
std::optional<qint64> QuranAudioPlayer::durationMs() const { return m_backend->durationMs(); }
AudioPlayerState QuranAudioPlayer::playerState() const { return m_backend->state(); }
bool QuranAudioPlayer::isLooping() const { return m_backend->loopMode() == AudioLoopMode::One; }
double QuranAudioPlayer::speed() const { return m_backend->speed(); }
bool QuranAudioPlayer::isPlaying() const { return m_backend->state().playing; }

#include "moc_quran_audio_player.cpp"
