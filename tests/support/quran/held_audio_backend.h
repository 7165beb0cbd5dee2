#pragma once

#include "quran/fake_audio_backend.h"
#include "yield_to_event_loop.h"

// The fake player whose loads wait while the test holds them, and which
// reports a failure while it plays when told to.
class HeldAudioBackend : public FakeAudioBackend {
public:
    bool holdLoads = false;
    std::optional<QString> failWhilePlaying;

    QCoro::Task<> setAssetFile(QString path) override
    {
        while (holdLoads)
            co_await YieldToEventLoop{};
        QCoro::Task<> loading = FakeAudioBackend::setAssetFile(path);
        co_await loading;
    }
    QCoro::Task<> setClip(QUrl url, qint64 startMs, qint64 endMs) override
    {
        while (holdLoads)
            co_await YieldToEventLoop{};
        QCoro::Task<> loading = FakeAudioBackend::setClip(url, startMs, endMs);
        co_await loading;
    }
    QCoro::Task<> play() override
    {
        QCoro::Task<> playing = FakeAudioBackend::play();
        co_await playing;
        if (const std::optional<QString> failure = std::exchange(failWhilePlaying, std::nullopt))
            emit failed(*failure);
    }
    // The current item played to its end.
    void finish() { reportState({false, AudioProcessing::Completed}); }
};
