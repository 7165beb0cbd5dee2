#pragma once

#include <QByteArrayView>
#include <QDateTime>

#include <chrono>

// The current moment, injected so that tests move time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // The same moment in milliseconds since the epoch; a clock that has them
    // at hand spares the conversion from local time.
    virtual qint64 nowMs() const { return now().toMSecsSinceEpoch(); }
};

// The wait from nowMs to the next second of the clock. A tick armed with it
// each time turns over with the clock's seconds; one armed a second after the
// last tick ended would drift by each tick's cost and now and then skip a
// second.
inline std::chrono::milliseconds untilNextSecond(qint64 nowMs)
{
    constexpr qint64 kSecondMs = 1000;
    return std::chrono::milliseconds(kSecondMs - (((nowMs % kSecondMs) + kSecondMs) % kSecondMs));
}

// The real clock, shifted by a fixed offset that flows with it. The process's
// offset comes from MIQVERA_CLOCK_OFFSET_MS, read once, in test builds only:
// end-to-end tests pin the application (and the Windows host, which reads
// the same variable) to a chosen moment from which time runs at normal
// speed. Absent or malformed means no shift.
class SystemClock : public Clock {
public:
    // The largest accepted shift: a hundred years (of 365.25 days) either
    // way, the Windows host's limit too.
    static constexpr qint64 kMaxOffsetMs = 36525LL * 24 * 60 * 60 * 1000;

    SystemClock() : m_offsetMs(processOffsetMs()) {}
    explicit SystemClock(qint64 offsetMs) : m_offsetMs(offsetMs) {}

    // One conversion to local time: shifting a local moment converts it to
    // UTC and back, each time asking the C library for the zone.
    QDateTime now() const override
    {
        return QDateTime::fromMSecsSinceEpoch(nowMs());
    }
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch() + m_offsetMs; }
    qint64 offsetMs() const { return m_offsetMs; }

    // The process-wide clock, for code that is given no other.
    static SystemClock &instance();
    // MIQVERA_CLOCK_OFFSET_MS of this process, read on the first call; 0
    // in a build without the test seams.
    static qint64 processOffsetMs();
    // Decimal milliseconds with an optional '-', within kMaxOffsetMs; 0 for
    // anything else, as the Windows host reads it.
    static qint64 parseOffset(QByteArrayView text);

private:
    qint64 m_offsetMs;
};

// Now by the clock registered in the service locator (a test's) when there is
// one, else by the process-wide clock: for screens built from QML, which
// cannot be handed a clock.
QDateTime locatedNow();
