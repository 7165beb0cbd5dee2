#pragma once

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "phone_modals.h"
#include "phone_text_sweep.h"

// Waits until what a tap set going in the phone's navigator has come to
// rest: the page transition over, every dialog and sheet all the way in or
// gone, and every list's rows placed. A tap that opens a page or a dialog
// starts it at once, so this also waits for those.
inline bool waitForPhoneAtRest(QQuickView *window)
{
    QQuickItem *stack = window->contentItem()->findChild<QQuickItem *>(QStringLiteral("phoneStack"));
    const bool still = QTest::qWaitFor(
        [window, stack] {
            return (!stack || !stack->property("busy").toBool()) && phoneModalsAtRest(window);
        },
        10000);
    waitForRowsPlaced(window);
    return still;
}
