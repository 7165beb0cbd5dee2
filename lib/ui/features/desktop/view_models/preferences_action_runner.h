#pragma once

#include <QString>

#include <QCoroTask>

#include <functional>

// Runs one service action of the Preferences page through the page's busy
// routine: busy on, the operation awaited, a failure shown as the given text,
// busy off. The operation is a factory because a task starts when it is made.
using PreferencesOperation = std::function<QCoro::Task<>()>;
using PreferencesActionRunner = std::function<void(PreferencesOperation operation, QString failureText)>;
