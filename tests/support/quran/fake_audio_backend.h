#pragma once

#include <QStringList>

#include <optional>

#include "data/services/quran/audio/audio_backend.h"

// An audio player the test drives: it logs every command in order, takes
// the state a command asks for at once, reports what the test scripts
// (positions, index, duration, state) and fails a load or every command when
// told to.
class FakeAudioBackend : public AudioBackend {
public:
    // "url <address>", "playlist <n>", "clip <address> <from>-<to>", "asset <path>", "play", "pause",
    // "stop", "seek <ms>" or "seek <ms> @<index>", "speed <x>", "loop one" / "loop off".
    QStringList calls;
    // The next load fails with this text.
    std::optional<QString> failNextLoad;
    // Every command but a load fails with this text.
    std::optional<QString> failCommands;

    void reportPosition(qint64 ms)
    {
        m_position = ms;
        emit positionChanged(ms);
    }
    void reportDuration(std::optional<qint64> ms)
    {
        m_duration = ms;
        emit durationChanged(ms);
    }
    void reportIndex(std::optional<int> index)
    {
        m_index = index;
        if (index)
            emit currentIndexChanged(*index);
    }
    void reportState(AudioPlayerState state)
    {
        m_state = state;
        emit stateChanged(state);
    }

    QCoro::Task<> setUrl(QUrl url) override { return loaded(QStringLiteral("url ") + url.toString()); }
    QCoro::Task<> setPlaylist(QList<QUrl> urls) override
    {
        return loaded(QStringLiteral("playlist %1").arg(urls.size()));
    }
    QCoro::Task<> setClip(QUrl url, qint64 startMs, qint64 endMs) override
    {
        return loaded(QStringLiteral("clip %1 %2-%3").arg(url.toString()).arg(startMs).arg(endMs));
    }
    QCoro::Task<> setAssetFile(QString path) override { return loaded(QStringLiteral("asset ") + path); }

    QCoro::Task<> play() override
    {
        command(QStringLiteral("play"));
        reportState({true, m_state.processing});
        co_return;
    }
    QCoro::Task<> pause() override
    {
        command(QStringLiteral("pause"));
        reportState({false, m_state.processing});
        co_return;
    }
    QCoro::Task<> stop() override
    {
        command(QStringLiteral("stop"));
        reportState({false, AudioProcessing::Idle});
        co_return;
    }
    QCoro::Task<> seek(qint64 positionMs, std::optional<int> index) override
    {
        command(QStringLiteral("seek %1").arg(positionMs) + (index ? QStringLiteral(" @%1").arg(*index) : QString()));
        if (index)
            reportIndex(index);
        reportPosition(positionMs);
        co_return;
    }
    QCoro::Task<> setSpeed(double speed) override
    {
        command(QStringLiteral("speed %1").arg(speed));
        m_speed = speed;
        co_return;
    }
    QCoro::Task<> setLoopMode(AudioLoopMode mode) override
    {
        command(mode == AudioLoopMode::One ? QStringLiteral("loop one") : QStringLiteral("loop off"));
        m_loop = mode;
        co_return;
    }

    qint64 positionMs() const override { return m_position; }
    std::optional<qint64> durationMs() const override { return m_duration; }
    AudioPlayerState state() const override { return m_state; }
    std::optional<int> currentIndex() const override { return m_index; }
    double speed() const override { return m_speed; }
    AudioLoopMode loopMode() const override { return m_loop; }

private:
    void command(const QString &call)
    {
        calls << call;
        if (failCommands)
            throw AudioError(failCommands->toStdString());
    }
    QCoro::Task<> loaded(QString call)
    {
        calls << call;
        if (const std::optional<QString> failure = std::exchange(failNextLoad, std::nullopt))
            throw AudioError(failure->toStdString());
        m_index = 0;
        m_position = 0;
        m_duration.reset();
        co_return;
    }

    qint64 m_position = 0;
    std::optional<qint64> m_duration;
    std::optional<int> m_index;
    AudioPlayerState m_state;
    double m_speed = 1.0;
    AudioLoopMode m_loop = AudioLoopMode::Off;
};
