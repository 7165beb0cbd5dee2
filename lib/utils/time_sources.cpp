/*
 * Supplies the default wall clock and the one-shot timers. locatedClock prefers a Clock registered
 * with the service locator and otherwise falls back to the SystemClock singleton. QtTimerDriver
 * keeps two hashes in step, from its own ids to the armed timers and from Qt's timer ids back to
 * its own: Qt reports an expiry through Context, and fire uses both to find the callback.
 */
#include "utils/clock.h"
#include "utils/guarded.h"
#include "utils/located_clock.h"
#include "utils/service_locator.h"
#include "utils/timer_driver.h"

#include <QTimerEvent>

#include <cstdlib>

// Accepts an optional minus and digits, nothing else: "-250" gives -250, while "", "-", "+5" and
// "12x" give 0.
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
        // Checked after each digit, so a long run of digits ends here instead of being multiplied
        // further.
        if (value > kMaxOffsetMs)
            return 0;
    }
    return negative ? -value : value;
}

qint64 SystemClock::processOffsetMs()
{
#ifdef MIQVERA_TEST_SEAMS
    // Read once, on the first call; changing the variable later has no effect.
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

class QtTimerDriver::Context : public QObject {
public:
    explicit Context(QtTimerDriver &driver) : m_driver(driver) {}

protected:
    void timerEvent(QTimerEvent *event) override { m_driver.fire(event->timerId()); }

private:
    QtTimerDriver &m_driver;
};

QtTimerDriver::QtTimerDriver() : m_context(std::make_unique<Context>(*this)) {}

QtTimerDriver::~QtTimerDriver() = default;

TimerDriver::TimerId QtTimerDriver::start(std::chrono::milliseconds delay, std::function<void()> callback)
{
    const TimerId id = m_nextId++;
    // As QTimer's: a negative delay arms nothing (Qt warns).
    const int qtTimer = m_context->startTimer(delay, Qt::PreciseTimer);
    if (qtTimer != 0) {
        m_timers.insert(id, {qtTimer, std::move(callback)});
        m_ids.insert(qtTimer, id);
    }
    // The id is used up even when Qt armed nothing; cancel then finds no entry and returns.
    return id;
}

void QtTimerDriver::cancel(TimerId id)
{
    const auto armed = m_timers.constFind(id);
    if (armed == m_timers.cend())
        return;
    m_context->killTimer(armed->qtTimer);
    m_ids.remove(armed->qtTimer);
    m_timers.erase(armed);
}

void QtTimerDriver::fire(int qtTimer)
{
    // One shot: the timer is gone before its callback can arm the next.
    m_context->killTimer(qtTimer);
    // Both entries go before the callback runs, so cancelling this id from inside it does nothing,
    // and the local copy keeps the callback alive while it runs.
    const TimerId id = m_ids.take(qtTimer);
    const std::function<void()> callback = m_timers.take(id).callback;
    // Whatever the callback throws stops here, not in Qt's event loop.
    if (callback)
        runGuarded(QStringLiteral("timer"), callback);
}

QtTimerDriver &QtTimerDriver::instance()
{
    static QtTimerDriver driver;
    return driver;
}
