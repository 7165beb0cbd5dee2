#pragma once

#include <QString>

#include <QCoroTask>

#include <functional>

// Guards for what the user started with a tap on a phone screen: a failure
// that nothing else caught is logged as runGuarded and spawnGuarded log it
// (utils/guarded.h), and the user is told on the screen they are on, in the
// toast that a page that cannot be opened uses, rather than nothing happening.
namespace user_action {

// What the user reads when their action failed for a reason no screen names.
inline constexpr const char *kFailed = "Something went wrong. Please try again.";

// Shows kFailed.
void tellFailed();

// Runs action; answers whether it ran through.
bool run(const QString &reason, const std::function<void()> &action);
// Starts task (already made) or the task start makes; what making it throws
// is caught too.
void spawn(const QString &reason, QCoro::Task<> task);
void spawn(const QString &reason, std::function<QCoro::Task<>()> start);

} // namespace user_action
