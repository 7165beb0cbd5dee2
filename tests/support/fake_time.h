#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>
#include <map>
#include <utility>

#include "utils/clock.h"
#include "utils/timer_driver.h"

// A clock and timer driver that move only when the test says so: advance()
// fires every timer that falls due, in order, also timers armed while it runs,
// each at its due time; jump() moves the clock at once and then fires them.
class FakeTime : public Clock, public TimerDriver {
public:
    explicit FakeTime(QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(9, 0))) : m_now(std::move(start)) {}

    QDateTime now() const override { return m_now; }

    TimerId start(std::chrono::milliseconds delay, std::function<void()> callback) override
    {
        const TimerId id = m_nextId++;
        m_timers.emplace(std::make_pair(m_now.addMSecs(delay.count()), id), std::move(callback));
        return id;
    }

    void cancel(TimerId id) override
    {
        std::erase_if(m_timers, [id](const auto &entry) { return entry.first.second == id; });
    }

    void advance(std::chrono::milliseconds step)
    {
        const QDateTime end = m_now.addMSecs(step.count());
        while (!m_timers.empty() && m_timers.begin()->first.first <= end) {
            auto node = m_timers.extract(m_timers.begin());
            m_now = node.key().first;
            node.mapped()();
        }
        m_now = end;
    }

    // A machine that slept: the clock moves first, then every timer that fell
    // due fires late, each seeing the new time.
    void jump(std::chrono::milliseconds step)
    {
        m_now = m_now.addMSecs(step.count());
        while (!m_timers.empty() && m_timers.begin()->first.first <= m_now) {
            auto node = m_timers.extract(m_timers.begin());
            node.mapped()();
        }
    }

    int pendingTimers() const { return int(m_timers.size()); }

private:
    QDateTime m_now;
    TimerId m_nextId = 1;
    std::map<std::pair<QDateTime, TimerId>, std::function<void()>> m_timers;
};
