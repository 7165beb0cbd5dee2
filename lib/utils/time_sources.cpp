#include "utils/clock.h"
#include "utils/guarded.h"
#include "utils/located_clock.h"
#include "utils/service_locator.h"
#include "utils/timer_driver.h"

#include <QTimer>

#include <cstdlib>

qint64 SystemClock::parseOffset(QByteArrayView text)
{
    const bool negative = !text.isEmpty() && text[0] == '-';
    qsizetype i = negative ? 1 : 0;
    if (i == text.size())
        return 0;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
        if (value > kMaxOffsetMs)
            return 0;
    }
    return negative ? -value : value;
}

qint64 SystemClock::processOffsetMs()
{
#ifdef MIQVERA_TEST_SEAMS
    static const qint64 offset = [] {
        const char *text = std::getenv("MIQVERA_CLOCK_OFFSET_MS");
        return text ? parseOffset(QByteArrayView(text)) : 0;
    }();
    return offset;
#else
    // A user's clock is the system's: only test builds take an offset.
    return 0;
#endif
}

SystemClock &SystemClock::instance()
{
    static SystemClock clock;
    return clock;
}

Clock *locatedClock() { return sl.isRegistered<Clock>() ? sl.get<Clock>().get() : &SystemClock::instance(); }

QDateTime locatedNow() { return locatedClock()->now(); }

TimerDriver::TimerId QtTimerDriver::start(std::chrono::milliseconds delay, std::function<void()> callback)
{
    const TimerId id = m_nextId++;
    auto *timer = new QTimer(&m_context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, callback = std::move(callback)]() {
        m_timers.remove(id);
        timer->deleteLater();
        // Whatever the callback throws stops here, not in Qt's event loop.
        runGuarded(QStringLiteral("timer"), callback);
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
