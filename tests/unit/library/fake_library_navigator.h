/*
 * Lets a test play the part of the page that a view model opens. A push records its route and
 * suspends the caller, and pop lowers the depth and resumes that caller as if the page had closed.
 * One waiting caller is held at a time, so pop a page before the next push.
 */
#pragma once

#include <QStringList>
#include <QVariantMap>

#include <coroutine>
#include <utility>

#include "ui/features/content/view_models/library_home_navigator.h"

// Records each push, in order with the ticks, and keeps the page open until
// the test pops it.
class FakeLibraryNavigator : public LibraryHomeNavigator {
public:
    struct Push {
        QString route;
        QVariantMap args;
    };

    QCoro::Task<> push(QString route, QVariantMap args) override
    {
        events << "push " + route;
        pushes.append({route, args});
        ++depth;
        emit changed();
        co_await Popped{this};
    }
    bool canPop() const override { return depth > 1; }
    void lightTick() override { events << "tick"; }

    // The top page leaves.
    void pop()
    {
        --depth;
        emit changed();
        // The handle is taken out before resuming, because the resumed caller may push again at
        // once and store a new one.
        if (auto waiter = std::exchange(m_waiter, {}))
            waiter.resume();
    }

    QStringList events;
    QList<Push> pushes;
    int depth = 1;

private:
    struct Popped {
        FakeLibraryNavigator *navigator;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { navigator->m_waiter = handle; }
        void await_resume() const noexcept {}
    };
    std::coroutine_handle<> m_waiter;
};
