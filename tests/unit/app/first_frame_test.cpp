/*
 * Checks the queue that holds work back until the first frame is drawn. After expect, work given
 * to after waits for drawn; with no frame awaited it runs at once. The waiting state is shared by
 * the whole process, so each test holds a guard that ends it.
 */
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "debug_print_capture.h"
#include "utils/first_frame.h"

namespace {

// Whatever a test leaves waiting is let go, so no other test waits for a frame.
struct FrameAwaited {
    FrameAwaited() { FirstFrame::expect(); }
    ~FrameAwaited() { FirstFrame::drawn(); }
};

} // namespace

TEST(FirstFrame, WorkWaitsForTheFrameAndRunsInTheOrderItCame)
{
    QObject context;
    QStringList ran;
    {
        FrameAwaited frame;
        FirstFrame::after(&context, [&ran]() { ran << "alerts"; });
        FirstFrame::after(&context, [&ran]() { ran << "cache"; });
        EXPECT_TRUE(ran.isEmpty());
        FirstFrame::drawn();
        EXPECT_EQ(ran, QStringList({"alerts", "cache"}));
        // Drawn once: later frames run nothing again.
        FirstFrame::drawn();
        EXPECT_EQ(ran.size(), 2);
    }
    // No frame awaited: at once.
    FirstFrame::after(&context, [&ran]() { ran << "later"; });
    EXPECT_EQ(ran.last(), "later");
}

TEST(FirstFrame, WorkOfAContextThatWentAwayNeverRuns)
{
    FrameAwaited frame;
    bool ran = false;
    auto context = std::make_unique<QObject>();
    FirstFrame::after(context.get(), [&ran]() { ran = true; });
    // Destroys the context while its work is still waiting; the frame must then skip that work.
    context.reset();
    FirstFrame::drawn();
    EXPECT_FALSE(ran);
}

TEST(FirstFrame, AFailingPieceOfWorkLeavesTheRestToRun)
{
    DebugPrintCapture lines;
    // Declared before the context, so it is destroyed after it: work still waiting at that point
    // would be skipped, not run on locals that are gone.
    FrameAwaited frame;
    QObject context;
    bool ran = false;
    // Queued first, so an exception that escaped drawn would keep the second piece from running.
    FirstFrame::after(&context, []() { throw std::runtime_error("disk full"); });
    FirstFrame::after(&context, [&ran]() { ran = true; });
    FirstFrame::drawn();
    EXPECT_TRUE(ran);
}
