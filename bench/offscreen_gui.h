#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <chrono>

// The benchmarks that draw need a GUI application, offscreen so they run
// without a display; made the first time one asks.
inline QGuiApplication &ensureOffscreenGuiApplication()
{
    static int argc = 1;
    static char name[] = "miqvera_gui_bench";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *application;
}

// Runs the event loop until done() holds, or answers false once limit has passed.
template <typename Condition>
bool spinEventsUntil(Condition done, std::chrono::milliseconds limit)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limit.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
