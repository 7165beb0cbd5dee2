#include "utils/clock.h"
#include "utils/timer_driver.h"

#include <QTimer>

SystemClock &SystemClock::instance()
{
    static SystemClock clock;
    return clock;
}

TimerDriver::TimerId QtTimerDriver::start(std::chrono::milliseconds delay, std::function<void()> callback)
{
    const TimerId id = m_nextId++;
    auto *timer = new QTimer(&m_context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, callback = std::move(callback)]() {
        m_timers.remove(id);
        timer->deleteLater();
        callback();
    });
    m_timers.insert(id, timer);
    timer->start(delay);
    return id;
}

void QtTimerDriver::cancel(TimerId id)
{
    if (QTimer *timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}

QtTimerDriver &QtTimerDriver::instance()
{
    static QtTimerDriver driver;
    return driver;
}
