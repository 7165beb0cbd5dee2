#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

// Waits until what the window shows has stopped changing: alike over three
// frames a few animation ticks apart, so that even an animation that starts
// slowly shows itself. Gives that frame, or, when something on it keeps
// moving until the time is up, the latest one with `still` false.
struct StillFrame {
    QImage frame;
    bool still = false;
};

inline StillFrame waitForStillFrame(QQuickWindow *window, int timeoutMs = 2000)
{
    QElapsedTimer waited;
    waited.start();
    StillFrame result{window->grabWindow()};
    int alike = 0;
    while (!waited.hasExpired(timeoutMs)) {
        // Longer than an animation tick even when the machine is busy.
        QTest::qWait(40);
        QImage next = window->grabWindow();
        alike = next == result.frame ? alike + 1 : 0;
        result.frame = std::move(next);
        result.still = alike >= 2;
        if (result.still)
            break;
    }
    return result;
}
