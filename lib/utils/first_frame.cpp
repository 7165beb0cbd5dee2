/*
 * Queues work between expect() and drawn(), and runs it directly at any other time. The flag and
 * the queue are one unlocked static state.
 */
#include "utils/first_frame.h"

#include <QList>
#include <QPointer>

#include <utility>

#include "utils/guarded.h"

namespace {

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> work;
};

struct State {
    bool awaited = false;
    QList<Waiting> waiting;
};

State &state()
{
    static State instance;
    return instance;
}

} // namespace

namespace FirstFrame {

void expect() { state().awaited = true; }

void drawn()
{
    State &s = state();
    if (!s.awaited)
        return;
    // Cleared before the queue runs, so work handed in by queued work is not left waiting for
    // another frame.
    s.awaited = false;
    // Work that runs may hand in more; it runs at once now.
    const QList<Waiting> waiting = std::exchange(s.waiting, {});
    for (const Waiting &entry : waiting) {
        if (entry.context)
            runGuarded(QStringLiteral("Work after the first frame failed"), entry.work);
    }
}

bool awaited() { return state().awaited; }

void after(QObject *context, std::function<void()> work)
{
    State &s = state();
    if (!s.awaited) {
        work();
        return;
    }
    // The QPointer turns null when the context is destroyed; a null context given here means the
    // work is dropped.
    s.waiting.append({QPointer<QObject>(context), std::move(work)});
}

} // namespace FirstFrame
