#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>

// Resumes the awaiting coroutine from the event loop: a fake that awaits it
// lets other operations run in between, as a real network call would.
struct YieldToEventLoop {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle]() { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};
