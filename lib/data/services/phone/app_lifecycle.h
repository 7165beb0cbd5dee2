#pragma once

#include <QObject>

// The application coming back to the foreground (resumed) and leaving it
// (paused), as the phone editions' screens follow it.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    enum class State { Resumed, Paused };

    using QObject::QObject;

    // Tells every listener of a change of state; the platform's changes come
    // this way, and so do those of tests and of the runner's automation.
    void report(State state);

signals:
    void resumed();
    void paused();
};

// Follows the application's activation. Its very first activation is the
// start, not a return, so it is no resume; neither is an activation while
// already active. Leaving the active state is a pause.
class LocalAppLifecycle : public AppLifecycle {
    Q_OBJECT
public:
    // application: whose state is followed (the process's when null).
    explicit LocalAppLifecycle(QObject *application = nullptr);

    void applicationStateChanged(Qt::ApplicationState state);

private:
    bool m_activeBefore = false;
    bool m_active = false;
};
