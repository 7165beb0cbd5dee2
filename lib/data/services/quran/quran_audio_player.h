#pragma once

#include <QObject>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "data/services/quran/audio/audio_backend.h"
#include "domain/models/quran/recitation_audio.h"
#include "domain/models/quran/recitation_playback.h"

// The platform's shared audio session, configured for music before the
// first load of each player. This desktop has none to configure.
class AudioSession {
public:
    virtual ~AudioSession() = default;
    // Failures are the session's own; playback goes on without it.
    virtual void configureForMusic() {}
};

// Plays one chapter's recitation, as one file with ayah timings or as a
// playlist of one file per ayah, and tells which ayah and word a playback
// position falls on. Every screen that plays recitation owns one; the full
// player borrows its opener's.
class QuranAudioPlayer : public QObject {
    Q_OBJECT

public:
    explicit QuranAudioPlayer(std::shared_ptr<AudioBackend> backend,
                              std::shared_ptr<AudioSession> session = std::make_shared<AudioSession>(),
                              QObject *parent = nullptr);

    // Replaces the source; never plays, pauses or changes speed or loop
    // mode. A failure is printed and rethrown; the lookups then answer from
    // the file that failed.
    QCoro::Task<> loadChapterAudio(ChapterAudioFile file, int chapter);
    QCoro::Task<> seekToVerse(QString verseKey);
    std::optional<QString> verseKeyForPosition(qint64 ms) const;
    std::optional<ActiveWordInfo> getActiveWordInfo(qint64 ms) const;

    QCoro::Task<> play();
    QCoro::Task<> pause();
    QCoro::Task<> stop();
    QCoro::Task<> seek(qint64 positionMs);
    QCoro::Task<> togglePlayPause();
    QCoro::Task<> setSpeed(double speed);
    // Loop one: the current item repeats (the ayah of a playlist, the whole
    // chapter of a single file).
    QCoro::Task<> setLooping(bool looping);
    QCoro::Task<> dispose();

    qint64 currentPositionMs() const;
    std::optional<qint64> durationMs() const;
    AudioPlayerState playerState() const;
    bool isLooping() const;
    double speed() const;
    bool isPlaying() const;

    bool sessionConfigured() const { return m_sessionConfigured; }
    const QStringList &verseKeys() const { return m_verseKeys; }

signals:
    // The current item's position, its duration (none until known) and the
    // player's state; a new listener reads the present values from the getters.
    void positionChangedMs(qint64 positionMs);
    void durationChangedMs(std::optional<qint64> durationMs);
    void playerStateChanged(AudioPlayerState state);

private:
    void ensureAudioSession();
    // The playlist item the player is on, 0 when it names none.
    int currentItem() const;

    std::shared_ptr<AudioBackend> m_backend;
    std::shared_ptr<AudioSession> m_session;
    std::optional<ChapterAudioFile> m_currentFile;
    QStringList m_verseKeys;
    bool m_sessionConfigured = false;
};
