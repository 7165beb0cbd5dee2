#pragma once

#include <QString>

#include <QCoroTask>

#include <functional>

// spawnGuarded (utils/guarded.h) for a task that is yet to be made: whatever
// making it throws (a service built on first use whose store is damaged, say)
// is caught too, which it would not be if the task were made as the argument
// of that call. onFailure, when given, runs after a failure (to tell the user).
void spawnGuarded(const QString &reason, std::function<QCoro::Task<>()> start, std::function<void()> onFailure = {});

// runGuarded and spawnGuarded (utils/guarded.h) with onFailure run after a
// failure; runGuarded answers whether the action ran through.
bool runGuarded(const QString &reason, const std::function<void()> &action, const std::function<void()> &onFailure);
void spawnGuarded(const QString &reason, QCoro::Task<> task, std::function<void()> onFailure);
