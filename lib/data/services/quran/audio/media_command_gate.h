#pragma once

#include <QString>

#include <functional>
#include <optional>

// The media engine ignores a seek or a speed change (a seek too, to the
// engine) asked before it has both reported its first position of a source
// and found the source seekable, which over the network can come a few
// reports later; it restarts at 0 when asked to seek past the end, and may
// report one broken source twice. The gate stands between the player and the
// engine: it holds a seek and the speed until the engine takes them, clamps
// seeks into [0, duration), and lets one failure through per source.
class MediaCommandGate {
public:
    struct Engine {
        std::function<void(qint64 positionMs)> seek;
        std::function<void(double speed)> setSpeed;
        std::function<void(const QString &message)> fail;
    };

    explicit MediaCommandGate(Engine engine) : m_engine(std::move(engine)) {}

    // A new source: nothing reported yet, a held seek dropped.
    void sourceChanged();
    void seek(qint64 positionMs);
    void setSpeed(double speed);

    void durationReported(qint64 durationMs);
    void positionReported(qint64 positionMs);
    void seekableReported(bool seekable);
    // True when the failure went through (the first of this source).
    bool failureReported(const QString &message);

    // The seek still waiting for the first position report.
    std::optional<qint64> heldSeek() const { return m_heldSeek; }
    // The engine has played some of the source.
    bool hasStarted() const { return m_started; }
    bool hasFailed() const { return m_failed; }

private:
    qint64 clamped(qint64 positionMs) const;
    bool takesCommands() const { return m_started && m_seekable; }
    void releaseHeld();

    Engine m_engine;
    bool m_started = false;
    bool m_seekable = false;
    bool m_failed = false;
    std::optional<qint64> m_duration;
    std::optional<qint64> m_heldSeek;
    double m_speed = 1.0;
};
