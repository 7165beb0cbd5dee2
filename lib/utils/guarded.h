#pragma once

#include <QString>

#include <QCoroTask>

#include <functional>

// No exception may reach the Qt event loop. Entry points from QML and event
// handlers run through runGuarded; detached coroutines are started with
// spawnGuarded. A failure is printed and recorded as a non-fatal report with
// the given reason.
void runGuarded(const QString &reason, const std::function<void()> &action);
void spawnGuarded(const QString &reason, QCoro::Task<> task);
