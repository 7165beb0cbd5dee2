#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

// Waits until what the window shows has stopped changing: two frames a few
// animation ticks apart alike. Gives that frame, or, when something on it
// keeps moving until the time is up, the latest one with `still` false.
struct StillFrame {
    QImage frame;
    bool still = false;
};

inline StillFrame waitForStillFrame(QQuickWindow *window, int timeoutMs = 2000)
{
    QElapsedTimer waited;
    waited.start();
    StillFrame result{window->grabWindow()};
    while (!waited.hasExpired(timeoutMs)) {
        // Longer than an animation tick even when the machine is busy.
        QTest::qWait(40);
        QImage next = window->grabWindow();
        result.still = next == result.frame;
        result.frame = std::move(next);
        if (result.still)
            break;
    }
    return result;
}
