/*
 * Checks that AsyncLock lets one coroutine in at a time, in the order of asking, and passes on
 * after an exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "task_wait.h"
#include "tracking_fixture.h"
#include "utils/async_lock.h"

namespace {

QCoro::Task<> holder(AsyncLock &lock, QStringList &log, QString name, bool fail)
{
    AsyncLock::Guard guard = co_await lock.lock();
    log << name + " in";
    // Gives the others a chance to run while the guard is held; without this pause the log could
    // not show an overlap.
    co_await YieldToEventLoop{};
    log << name + " out";
    if (fail)
        throw std::runtime_error("the holder failed");
}

} // namespace

TEST(AsyncLock, HoldersRunOneAtATimeInTheOrderTheyAsked)
{
    AsyncLock lock;
    QStringList log;
    // A QCoro task starts when called: "a" takes the lock and pauses, and the other two queue up
    // behind it.
    QCoro::Task<> a = holder(lock, log, "a", false);
    QCoro::Task<> b = holder(lock, log, "b", true);
    QCoro::Task<> c = holder(lock, log, "c", false);
    EXPECT_TRUE(lock.isLocked());
    EXPECT_EQ(lock.waiting(), 2);
    runTask(std::move(a));
    EXPECT_THROW(runTask(std::move(b)), std::runtime_error);
    runTask(std::move(c)); // a failed holder does not hold up the next
    EXPECT_EQ(log, (QStringList{"a in", "a out", "b in", "b out", "c in", "c out"}));
    EXPECT_FALSE(lock.isLocked());
}
