#pragma once

#include <QDateTime>

// The current moment, injected so that tests move time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    // The process-wide real clock, for code that is given no other.
    static SystemClock &instance();
};
