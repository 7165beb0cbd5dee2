#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

#include "ui/core/before_next_sync.h"

namespace {

void drawFrame(QQuickWindow &window)
{
    QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
    window.requestUpdate();
    ASSERT_TRUE(frames.wait(5000));
}

// Asked twice, it runs once before the next frame; once it is gone (an
// item's member goes before the item), its item moving to another window
// calls nothing of it.
TEST(BeforeNextSync, RunsOnceBeforeTheNextFrameAndNothingOnceGone)
{
    QQuickWindow window;
    window.resize(40, 40);
    window.show();
    auto *item = new QQuickItem(window.contentItem());
    int runs = 0;
    auto sync = std::make_unique<BeforeNextSync>(item, [&runs]() { ++runs; });
    sync->ask();
    sync->ask();
    drawFrame(window);
    EXPECT_EQ(runs, 1);

    sync->ask();
    sync.reset();
    QQuickWindow other;
    other.resize(40, 40);
    other.show();
    item->setParentItem(other.contentItem());
    drawFrame(other);
    EXPECT_EQ(runs, 1);
    delete item;
}

} // namespace
