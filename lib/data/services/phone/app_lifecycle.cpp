#include "data/services/phone/app_lifecycle.h"

#include <QGuiApplication>

#include "utils/guarded.h"

void AppLifecycle::report(State state)
{
    // Comes from the platform's event: a listener's failure is reported here
    // rather than left to end the application.
    if (state == State::Resumed)
        runGuarded(QStringLiteral("app resumed"), [this]() { emit resumed(); });
    else
        runGuarded(QStringLiteral("app paused"), [this]() { emit paused(); });
}

LocalAppLifecycle::LocalAppLifecycle(QObject *application) : AppLifecycle()
{
    auto *gui = qobject_cast<QGuiApplication *>(application ? application : QCoreApplication::instance());
    if (!gui)
        return;
    // Made after the start: the first activation has already happened.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
        m_activeBefore = true;
        m_active = true;
    }
    connect(gui, &QGuiApplication::applicationStateChanged, this, &LocalAppLifecycle::applicationStateChanged);
}

void LocalAppLifecycle::applicationStateChanged(Qt::ApplicationState state)
{
    const bool active = state == Qt::ApplicationActive;
    if (active == m_active)
        return;
    m_active = active;
    if (!active) {
        report(State::Paused);
        return;
    }
    if (std::exchange(m_activeBefore, true))
        report(State::Resumed);
}

#include "moc_app_lifecycle.cpp"
