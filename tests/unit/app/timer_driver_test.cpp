#include <gtest/gtest.h>

#include <QTest>

#include "utils/timer_driver.h"

using namespace std::chrono_literals;

// Each armed timer fires once, in the order of its time, also one armed by
// another's callback; a cancelled one never fires, and cancelling again, or
// after the timer fired, does nothing.
TEST(QtTimerDriver, FiresEachTimerOnceUnlessCancelled)
{
    QtTimerDriver timers;
    QString fired;
    const TimerDriver::TimerId last = timers.start(400ms, [&fired]() { fired += u'c'; });
    const TimerDriver::TimerId first = timers.start(0ms, [&]() {
        fired += u'a';
        timers.start(20ms, [&fired]() { fired += u'b'; });
    });
    const TimerDriver::TimerId cancelled = timers.start(10ms, [&fired]() { fired += u'x'; });
    timers.cancel(cancelled);
    timers.cancel(cancelled);
    EXPECT_TRUE(QTest::qWaitFor([&fired]() { return fired.contains(u'c'); }, 5000));
    timers.cancel(first);
    timers.cancel(last);
    QTest::qWait(50);
    EXPECT_EQ(fired, "abc");
}
