#pragma once

#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// Waits for the window's next frame: by then every layout has been polished
// (rows placed, sizes that follow the text taken) and what the event loop
// had queued has run. False when no frame came in the time.
inline bool waitForNextFrame(QQuickWindow *window, int timeoutMs = 5000)
{
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    return swapped.wait(timeoutMs);
}

// Resizes the view, then waits until its root has taken the new size (the
// platform tells the window of it through the event loop) and a frame has
// laid everything out at that size.
inline bool resizeAndWait(QQuickView *view, QSize size, int timeoutMs = 5000)
{
    view->resize(size);
    const bool taken = QTest::qWaitFor(
        [view, size] { return view->rootObject() && view->rootObject()->size() == QSizeF(size); }, timeoutMs);
    return waitForNextFrame(view, timeoutMs) && taken;
}
