#pragma once

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <optional>
#include <utility>

// Awaits a screen model's read and hands its answer (none when the read
// failed) to apply, but only while the model lives and no later read has
// begun since: a reload makes every older read stale, however late it ends.
// generation is the model's own counter of reads. Answers whether apply ran.
template <typename T, typename Apply>
QCoro::Task<bool> applyNewest(QObject *owner, quint64 &generation, QCoro::Task<T> reading, Apply apply)
{
    const QPointer<QObject> alive(owner);
    const quint64 ticket = ++generation;
    std::optional<T> answer;
    try {
        answer = co_await std::move(reading);
    } catch (...) {
        // The failure is the answer: the model shows its failed state.
    }
    if (!alive || ticket != generation)
        co_return false;
    apply(std::move(answer));
    co_return true;
}
