#pragma once

#include <QTimer>

#include <coroutine>
#include <memory>

#include "data/services/quran/audio/audio_backend.h"
#include "data/services/quran/audio/media_command_gate.h"

class QAudioOutput;
class QMediaPlayer;

// The audio player over Qt Multimedia. Qt's player knows one source at a
// time and no clips, so the playlist, loop one and the clip's end are kept
// here; seeks and speed pass the command gate. It plays https addresses
// (plain http only to a loopback address, when allowed) and files of the
// asset folder, nothing else.
class QtAudioBackend : public AudioBackend {
public:
    explicit QtAudioBackend(bool allowLoopbackHttp = false, QObject *parent = nullptr);
    ~QtAudioBackend() override;

    QCoro::Task<> setUrl(QUrl url) override;
    QCoro::Task<> setPlaylist(QList<QUrl> urls) override;
    QCoro::Task<> setClip(QUrl url, qint64 startMs, qint64 endMs) override;
    QCoro::Task<> setAssetFile(QString path) override;

    QCoro::Task<> play() override;
    QCoro::Task<> pause() override;
    QCoro::Task<> stop() override;
    QCoro::Task<> seek(qint64 positionMs, std::optional<int> index = std::nullopt) override;
    QCoro::Task<> setSpeed(double speed) override;
    QCoro::Task<> setLoopMode(AudioLoopMode mode) override;

    qint64 positionMs() const override;
    std::optional<qint64> durationMs() const override { return m_duration; }
    AudioPlayerState state() const override { return m_state; }
    std::optional<int> currentIndex() const override;
    double speed() const override { return m_speed; }
    AudioLoopMode loopMode() const override { return m_loop; }

    // How often a playing clip's position is checked against its end,
    // between the engine's own reports (about every 95 ms).
    static constexpr int kClipWatchMs = 15;

private:
    // A source load waiting for the engine's verdict, and who awaits it.
    struct PendingLoad {
        bool done = false;
        QString error;
        std::coroutine_handle<> waiter;
    };
    struct Settled {
        std::shared_ptr<PendingLoad> pending;
        bool await_ready() const noexcept { return pending->done; }
        void await_suspend(std::coroutine_handle<> handle) const noexcept { pending->waiter = handle; }
        void await_resume() const noexcept {}
    };
    struct Clip {
        qint64 startMs = 0;
        qint64 endMs = 0;
    };

    QUrl checkedRemote(const QUrl &url) const;
    QCoro::Task<> load(QList<QUrl> items, std::optional<Clip> clip);
    void settleLoad(const QString &error);
    void startItem(int index);
    void mediaStatusChanged(int status);
    void positionReported(qint64 positionMs);
    void durationReported(qint64 durationMs);
    void errorReported(int error, const QString &text);
    void itemEnded();
    void watchClip();
    void holdSoundWhileSeekHeld();
    void setPlaying(bool playing);
    void setProcessing(AudioProcessing processing);

    bool m_allowLoopbackHttp;
    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    MediaCommandGate m_gate;
    QTimer m_clipWatch;

    QList<QUrl> m_items;
    int m_index = -1;
    std::optional<Clip> m_clip;
    std::shared_ptr<PendingLoad> m_pending;
    bool m_changingSource = false;

    AudioPlayerState m_state;
    AudioLoopMode m_loop = AudioLoopMode::Off;
    double m_speed = 1.0;
    qint64 m_position = 0;
    std::optional<qint64> m_duration;
};
