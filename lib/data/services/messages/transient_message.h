#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <chrono>

#include "utils/timer_driver.h"

// One short message on screen at a time (a toast, a snack bar): showing a new
// one replaces the old, and each goes away by itself after its duration or
// when removed. The QML overlay binds to these properties.
class TransientMessage : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    // Grows with every show, so the overlay replays its entrance for a replacement.
    Q_PROPERTY(int generation READ generation NOTIFY changed)

public:
    explicit TransientMessage(QObject *parent = nullptr);

    bool isVisible() const { return m_visible; }
    QString message() const { return m_message; }
    QColor color() const { return m_color; }
    int generation() const { return m_generation; }

    // Removes the message on screen, if any, and stops its timer.
    Q_INVOKABLE void remove();

    void setTimerDriver(TimerDriver *timers) { m_timers = timers; }

signals:
    void changed();

protected:
    void present(const QString &message, const QColor &color, std::chrono::milliseconds duration);
    // The shown message went away by itself or was removed (not replaced).
    virtual void ended() {}

private:
    // Takes the message down without ending it: a replacement follows.
    bool hide();

    TimerDriver *m_timers;
    TimerDriver::TimerId m_timer = 0;
    bool m_visible = false;
    QString m_message;
    QColor m_color;
    int m_generation = 0;
};
