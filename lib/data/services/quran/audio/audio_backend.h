#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <optional>
#include <stdexcept>

// What the player is doing with its source.
enum class AudioProcessing { Idle, Loading, Buffering, Ready, Completed };

struct AudioPlayerState {
    // What the listener asked for: it stays set while the player waits for
    // data, and after the last item has played to its end.
    bool playing = false;
    AudioProcessing processing = AudioProcessing::Idle;

    friend bool operator==(const AudioPlayerState &, const AudioPlayerState &) = default;
};

enum class AudioLoopMode { Off, One };

// A source the player refused or could not play (bad address, network
// failure, not audio), or a load that a newer one replaced.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A streaming audio player: one source, a playlist that plays its items one
// after another, a clip of a source, or a file of the asset folder. A new
// source replaces the old one and keeps speed and loop mode. The operations
// complete once the player has taken the step; a source operation completes
// when the source is ready to play and fails with AudioError otherwise.
class AudioBackend : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QCoro::Task<> setUrl(QUrl url) = 0;
    virtual QCoro::Task<> setPlaylist(QList<QUrl> urls) = 0;
    // Plays url from startMs and pauses at endMs.
    virtual QCoro::Task<> setClip(QUrl url, qint64 startMs, qint64 endMs) = 0;
    // A file of the asset folder by its asset path ("assets/...").
    virtual QCoro::Task<> setAssetFile(QString path) = 0;

    virtual QCoro::Task<> play() = 0;
    virtual QCoro::Task<> pause() = 0;
    virtual QCoro::Task<> stop() = 0;
    // Seeks within the current item, or within the item at index.
    virtual QCoro::Task<> seek(qint64 positionMs, std::optional<int> index = std::nullopt) = 0;
    virtual QCoro::Task<> setSpeed(double speed) = 0;
    virtual QCoro::Task<> setLoopMode(AudioLoopMode mode) = 0;

    // The position within the current item.
    virtual qint64 positionMs() const = 0;
    // None until the current item's duration is known.
    virtual std::optional<qint64> durationMs() const = 0;
    virtual AudioPlayerState state() const = 0;
    // The playlist item playing; none without a source.
    virtual std::optional<int> currentIndex() const = 0;
    virtual double speed() const = 0;
    virtual AudioLoopMode loopMode() const = 0;

signals:
    void positionChanged(qint64 positionMs);
    void durationChanged(std::optional<qint64> durationMs);
    void stateChanged(AudioPlayerState state);
    void currentIndexChanged(int index);
    // A source that failed while it played (one report per source).
    void failed(QString message);
};
