/*
 * Plays one source, a clip or a playlist through QMediaPlayer. A load replaces the items, starts
 * the first and suspends until a media status or an error settles it. The engine's reports then
 * update position, duration and state, and the end of an item leads to repeating, advancing or
 * completing. m_state.playing outlives a source change, so the engine is started again for the
 * next item. Seeks go through the gate, and the output is muted while one is held.
 */
#include "data/services/quran/audio/qt_audio_backend.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>

#include "asset_bundle/asset_bundle.h"
#include "http/http_client.h"

// A failure has one of two receivers: the load being awaited, which throws it, or the failed
// signal when no load is pending.
QtAudioBackend::QtAudioBackend(bool allowLoopbackHttp, QObject *parent)
    : AudioBackend(parent),
      m_allowLoopbackHttp(allowLoopbackHttp),
      m_player(new QMediaPlayer(this)),
      m_output(new QAudioOutput(this)),
      m_gate(MediaCommandGate::Engine{
          [this](qint64 positionMs) { m_player->setPosition(positionMs); },
          [this](double speed) { m_player->setPlaybackRate(speed); },
          [this](const QString &message) {
              if (m_pending)
                  settleLoad(message);
              else
                  emit failed(message);
          }})
{
    m_player->setAudioOutput(m_output);
    m_clipWatch.setInterval(kClipWatchMs);
    m_clipWatch.setTimerType(Qt::PreciseTimer);
    connect(&m_clipWatch, &QTimer::timeout, this, &QtAudioBackend::watchClip);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) { mediaStatusChanged(status); });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) { positionReported(ms); });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) { durationReported(ms); });
    connect(m_player, &QMediaPlayer::seekableChanged, this, [this](bool seekable) {
        m_gate.seekableReported(seekable);
        holdSoundWhileSeekHeld();
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString &text) { errorReported(error, text); });
}

QtAudioBackend::~QtAudioBackend()
{
    // Nothing reported from here on reaches the listeners of a half-gone
    // player; a load still waiting fails.
    m_player->disconnect(this);
    // The resumption is queued on the application object, so it does not depend on this player
    // still existing.
    settleLoad(QStringLiteral("The player was released"));
}

QUrl QtAudioBackend::checkedRemote(const QUrl &url) const
{
    if (!url.isValid() || url.host().isEmpty() || !HttpClient::isPermitted(url, m_allowLoopbackHttp))
        throw AudioError("Refused audio address: " + url.toDisplayString().toStdString());
    return url;
}

QCoro::Task<> QtAudioBackend::setUrl(QUrl url)
{
    QList<QUrl> items{checkedRemote(url)};
    co_await load(std::move(items), std::nullopt);
}

QCoro::Task<> QtAudioBackend::setPlaylist(QList<QUrl> urls)
{
    if (urls.isEmpty())
        throw AudioError("An empty playlist");
    // All addresses are checked before load() runs, so one refused address leaves the current
    // source untouched.
    for (QUrl &url : urls)
        url = checkedRemote(url);
    co_await load(std::move(urls), std::nullopt);
}

QCoro::Task<> QtAudioBackend::setClip(QUrl url, qint64 startMs, qint64 endMs)
{
    if (startMs < 0 || endMs <= startMs)
        throw AudioError("A clip that ends before it starts");
    QList<QUrl> items{checkedRemote(url)};
    co_await load(std::move(items), Clip{startMs, endMs});
}

QCoro::Task<> QtAudioBackend::setAssetFile(QString path)
{
    AssetBundle *assets = AssetBundle::shared();
    const QString file = assets ? assets->filePath(path) : QString();
    if (file.isEmpty())
        throw AudioError("No such audio asset: " + path.toStdString());
    QList<QUrl> items{QUrl::fromLocalFile(file)};
    co_await load(std::move(items), std::nullopt);
}

QCoro::Task<> QtAudioBackend::load(QList<QUrl> items, std::optional<Clip> clip)
{
    // One load can be pending at a time; the older caller gets an AudioError instead of waiting
    // for a source that was replaced.
    if (m_pending)
        settleLoad(QStringLiteral("Loading interrupted"));
    // Shared with the awaiter, because settleLoad clears m_pending before the waiting coroutine
    // reads the outcome.
    const auto pending = std::make_shared<PendingLoad>();
    m_pending = pending;
    m_items = std::move(items);
    m_clip = clip;
    m_clipWatch.stop();
    startItem(0);
    if (m_clip) {
        m_gate.seek(m_clip->startMs);
        holdSoundWhileSeekHeld();
    }
    if (m_state.playing)
        m_player->play();
    // Nothing of this player is touched once resumed: it may be gone by then.
    co_await Settled{pending};
    if (!pending->error.isEmpty())
        throw AudioError(pending->error.toStdString());
}

void QtAudioBackend::settleLoad(const QString &error)
{
    // Cleared first, so a later status for the same source, such as Buffered after Loaded, does
    // not settle it twice. An empty error means success.
    const std::shared_ptr<PendingLoad> pending = std::exchange(m_pending, nullptr);
    if (!pending)
        return;
    pending->done = true;
    pending->error = error;
    // Resumed from the event loop, not from inside the engine's report.
    if (const std::coroutine_handle<> waiter = pending->waiter)
        QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter]() { waiter.resume(); }, Qt::QueuedConnection);
}

void QtAudioBackend::startItem(int index)
{
    // The fields are reset before setProcessing emits, so a listener that reads the getters there
    // already finds the new index and no duration.
    m_index = index;
    m_gate.sourceChanged();
    m_position = 0;
    m_duration.reset();
    setProcessing(AudioProcessing::Loading);
    // Statuses reported while the source changes are the old source's.
    m_changingSource = true;
    m_player->setSource(m_items.value(index));
    m_changingSource = false;
    emit durationChanged(std::nullopt);
    emit positionChanged(0);
    emit currentIndexChanged(index);
    // The engine keeps a source equal to its last one as it is, and reports
    // nothing new about it.
    m_gate.seekableReported(m_player->isSeekable());
    if (m_player->duration() > 0)
        durationReported(m_player->duration());
    holdSoundWhileSeekHeld();
}

// Completes without waiting for sound. When there is nothing to play, playing stays as it was and
// no error is raised, so callers must look at state().
QCoro::Task<> QtAudioBackend::play()
{
    // A source that failed has nothing to play.
    if (m_items.isEmpty() || m_gate.hasFailed())
        co_return;
    setPlaying(true);
    m_player->play();
    if (m_clip)
        m_clipWatch.start();
}

QCoro::Task<> QtAudioBackend::pause()
{
    setPlaying(false);
    m_clipWatch.stop();
    m_player->pause();
    co_return;
}

QCoro::Task<> QtAudioBackend::stop()
{
    setPlaying(false);
    m_clipWatch.stop();
    m_player->stop();
    setProcessing(AudioProcessing::Idle);
    co_return;
}

QCoro::Task<> QtAudioBackend::seek(qint64 positionMs, std::optional<int> index)
{
    // An index that is out of range or already current is ignored, and the seek applies to the
    // current item: with three items, index 3 only moves the position.
    if (index && *index != m_index && *index >= 0 && *index < m_items.size()) {
        startItem(*index);
        if (m_state.playing)
            m_player->play();
    }
    if (m_state.processing == AudioProcessing::Completed)
        setProcessing(AudioProcessing::Ready);
    m_gate.seek(positionMs);
    holdSoundWhileSeekHeld();
    co_return;
}

QCoro::Task<> QtAudioBackend::setSpeed(double speed)
{
    m_speed = speed;
    m_gate.setSpeed(speed);
    co_return;
}

QCoro::Task<> QtAudioBackend::setLoopMode(AudioLoopMode mode)
{
    m_loop = mode;
    co_return;
}

// A held seek is answered as if done: with 12000 last reported and a seek to 30000 held, the
// answer is 30000, so a progress display does not jump back.
qint64 QtAudioBackend::positionMs() const { return m_gate.heldSeek().value_or(m_position); }

std::optional<int> QtAudioBackend::currentIndex() const
{
    return m_index < 0 ? std::nullopt : std::optional<int>(m_index);
}

// Takes an int because the header only forward-declares QMediaPlayer, whose nested enums cannot be
// named there.
void QtAudioBackend::mediaStatusChanged(int status)
{
    if (m_changingSource)
        return;
    switch (QMediaPlayer::MediaStatus(status)) {
    case QMediaPlayer::NoMedia:
        setProcessing(AudioProcessing::Idle);
        break;
    case QMediaPlayer::LoadingMedia:
        setProcessing(AudioProcessing::Loading);
        break;
    // Buffering already shows that the source opened, so it settles a load as Loaded does.
    case QMediaPlayer::StalledMedia:
    case QMediaPlayer::BufferingMedia:
        setProcessing(AudioProcessing::Buffering);
        settleLoad(QString());
        break;
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        setProcessing(AudioProcessing::Ready);
        settleLoad(QString());
        break;
    case QMediaPlayer::EndOfMedia:
        itemEnded();
        break;
    case QMediaPlayer::InvalidMedia:
        errorReported(QMediaPlayer::FormatError, m_player->errorString());
        break;
    }
}

void QtAudioBackend::positionReported(qint64 positionMs)
{
    // Reports of a source that is not playing yet are the engine resetting
    // itself; only a playing source takes commands.
    if (m_player->playbackState() != QMediaPlayer::PlayingState && !m_gate.hasStarted())
        return;
    const bool held = m_gate.heldSeek().has_value();
    m_gate.positionReported(positionMs);
    holdSoundWhileSeekHeld();
    // A report while a seek is held, or the one that released it, is from
    // before the seek.
    if (held)
        return;
    m_position = positionMs;
    emit positionChanged(positionMs);
}

void QtAudioBackend::durationReported(qint64 durationMs)
{
    // Zero or less is no usable length and must not replace the value held.
    if (durationMs <= 0)
        return;
    m_gate.durationReported(durationMs);
    m_duration = durationMs;
    emit durationChanged(durationMs);
}

void QtAudioBackend::errorReported(int error, const QString &text)
{
    if (error == QMediaPlayer::NoError)
        return;
    // settleLoad takes an empty error for success, so a failure needs some text.
    const QString message = text.isEmpty() ? QStringLiteral("The audio could not be played") : text;
    if (!m_gate.failureReported(message))
        return;
    m_clipWatch.stop();
    setPlaying(false);
    setProcessing(AudioProcessing::Idle);
}

// The order of the checks matters: a clip comes before loop one, so loop mode does not repeat it,
// and loop one comes before advancing. With three items, index 2 has no successor (3 < 3 fails),
// and the playlist completes with playing still true.
void QtAudioBackend::itemEnded()
{
    if (m_clip) {
        watchClip();
        return;
    }
    if (m_loop == AudioLoopMode::One) {
        m_player->setPosition(0);
        m_player->play();
        return;
    }
    if (m_index + 1 < m_items.size()) {
        startItem(m_index + 1);
        if (m_state.playing)
            m_player->play();
        return;
    }
    // The last position report may fall short of the end, so the full length is announced.
    if (m_duration) {
        m_position = *m_duration;
        emit positionChanged(m_position);
    }
    setProcessing(AudioProcessing::Completed);
}

// Runs on each timer tick and from itemEnded. With an end at 5000, a tick at 4990 waits and the
// next at about 5005 ends the clip. While a seek is held, or before the source has started, the
// position says nothing about the clip. EndOfMedia overrides these checks, so a clip whose end
// lies beyond the file still completes.
void QtAudioBackend::watchClip()
{
    if (!m_clip)
        return;
    const qint64 position = m_player->position();
    const bool ended = m_player->mediaStatus() == QMediaPlayer::EndOfMedia;
    if (!ended && (!m_gate.hasStarted() || m_gate.heldSeek() || position < m_clip->endMs))
        return;
    m_clipWatch.stop();
    m_player->pause();
    // Listeners first see playing turn false, then Completed; playToEnd finishes on the first and
    // ignores the second.
    setPlaying(false);
    m_position = position;
    emit positionChanged(position);
    setProcessing(AudioProcessing::Completed);
}

void QtAudioBackend::holdSoundWhileSeekHeld()
{
    // Until the engine takes a held seek it plays from the source's start,
    // which a clip or a resumed ayah must not let anyone hear.
    m_output->setMuted(m_gate.heldSeek().has_value());
}

void QtAudioBackend::setPlaying(bool playing)
{
    if (m_state.playing == playing)
        return;
    m_state.playing = playing;
    emit stateChanged(m_state);
}

void QtAudioBackend::setProcessing(AudioProcessing processing)
{
    if (m_state.processing == processing)
        return;
    m_state.processing = processing;
    emit stateChanged(m_state);
}
