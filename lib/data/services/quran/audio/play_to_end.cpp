/*
 * Turns a player's signals into one awaitable end of playback. The two connections and the
 * coroutine share a PlaybackEnd: finish records the first outcome, drops both connections and
 * queues the waiting coroutine's resumption on the player's thread. The coroutine then returns, or
 * throws the recorded failure.
 */
#include "data/services/quran/audio/play_to_end.h"

#include <QMetaObject>

#include <coroutine>
#include <optional>

namespace play_to_end_detail {

struct PlaybackEnd {
    bool started = false;
    bool done = false;
    std::optional<QString> error;
    std::coroutine_handle<> waiter;
    QMetaObject::Connection stateWatch;
    QMetaObject::Connection failureWatch;
};

// Trivially destructible: it lives inside the co_await expression, where
// GCC 12 mishandles temporaries with destructors.
struct EndAwaiter {
    PlaybackEnd *end;
    // An end reported before the await finds no waiter to resume, so done must skip the
    // suspension.
    bool await_ready() const noexcept { return end->done; }
    void await_suspend(std::coroutine_handle<> waiter) const noexcept { end->waiter = waiter; }
    void await_resume() const noexcept {}
};

bool hasEnded(const AudioPlayerState &state)
{
    // A file that runs out can report Completed with playing still true, while a pause or stop
    // clears playing.
    return !state.playing || state.processing == AudioProcessing::Completed;
}

} // namespace play_to_end_detail

using namespace play_to_end_detail;

QCoro::Task<> playToEnd(std::shared_ptr<AudioBackend> player)
{
    auto end = std::make_shared<PlaybackEnd>();
    // The connections own copies of finish, so a shared pointer in it would make the player keep
    // itself alive.
    AudioBackend *backend = player.get();
    const auto finish = [end, backend](std::optional<QString> error) {
        if (end->done)
            return;
        end->done = true;
        end->error = error;
        QObject::disconnect(end->stateWatch);
        QObject::disconnect(end->failureWatch);
        if (std::coroutine_handle<> waiter = std::exchange(end->waiter, {}))
            QMetaObject::invokeMethod(backend, [waiter]() { waiter.resume(); }, Qt::QueuedConnection);
    };
    // Watched from before the start, so a failure while starting counts.
    end->failureWatch = QObject::connect(backend, &AudioBackend::failed, backend,
                                         [finish](const QString &message) { finish(message); });
    end->stateWatch = QObject::connect(backend, &AudioBackend::stateChanged, backend,
                                       [finish, end](const AudioPlayerState &state) {
                                           if (end->started && hasEnded(state))
                                               finish(std::nullopt);
                                       });
    try {
        QCoro::Task<> starting = player->play();
        co_await starting;
    } catch (...) {
        QObject::disconnect(end->stateWatch);
        QObject::disconnect(end->failureWatch);
        throw;
    }
    // State changes during the start were ignored, so the state is read once here; a play() that
    // had nothing to start ends at once.
    end->started = true;
    if (hasEnded(player->state()))
        finish(std::nullopt);
    co_await EndAwaiter{end.get()};
    if (end->error)
        throw AudioError(end->error->toStdString());
}
