#pragma once

#include <QByteArray>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>

// Sets the process time zone (TZ, which both libc and QTimeZone::systemTimeZone
// read) for one scope and puts the previous one back.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const QByteArray &ianaId)
    {
        if (const char *previous = std::getenv("TZ")) {
            m_previous = previous;
            m_hadPrevious = true;
        }
        set(ianaId);
    }
    ~ScopedTimeZone()
    {
        if (m_hadPrevious)
            ::setenv("TZ", m_previous.constData(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

    void set(const QByteArray &ianaId)
    {
        ::setenv("TZ", ianaId.constData(), 1);
        ::tzset();
    }

private:
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
