#pragma once

#include <coroutine>
#include <deque>
#include <utility>

// A first-in-first-out lock for coroutines on the UI thread: the holder keeps
// it across its waits, and later callers resume one by one in the order they
// asked. The guard releases it when it goes out of scope, also when the holder
// fails, so a failed holder never holds up the next one.
//
//     AsyncLock::Guard guard = co_await m_lock.lock();
//
// The next waiter is resumed from the event loop, never inside the releasing
// coroutine's own frame.
class AsyncLock {
public:
    class Guard {
    public:
        explicit Guard(AsyncLock *lock) : m_lock(lock) {}
        Guard(Guard &&other) noexcept : m_lock(std::exchange(other.m_lock, nullptr)) {}
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;
        Guard &operator=(Guard &&) = delete;
        ~Guard()
        {
            if (m_lock)
                m_lock->release();
        }

    private:
        AsyncLock *m_lock;
    };

    // Trivially destructible on purpose: it lives inside the co_await
    // expression, where GCC 12 mishandles temporaries with destructors.
    struct Acquire {
        AsyncLock *lock;
        bool await_ready() const noexcept { return lock->tryTake(); }
        void await_suspend(std::coroutine_handle<> waiter) const { lock->m_waiters.push_back(waiter); }
        Guard await_resume() const noexcept { return Guard(lock); }
    };

    Acquire lock() { return Acquire{this}; }
    bool isLocked() const { return m_held; }
    int waiting() const { return int(m_waiters.size()); }

private:
    bool tryTake()
    {
        if (m_held)
            return false;
        m_held = true;
        return true;
    }
    // Hands the lock to the first waiter (it stays held) or frees it.
    void release();

    bool m_held = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};
