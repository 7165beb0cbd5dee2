#pragma once

#include <QQuickItem>
#include <QQuickWindow>

// Whether the page dialog over the window (AppDialog::show) has faded all the
// way in: a click then lands on its page rather than on the fading frame.
inline bool pageDialogShown(QQuickWindow *window)
{
    QQuickItem *box = window->contentItem()->findChild<QQuickItem *>(QStringLiteral("pageDialogBox"));
    return box && box->parentItem() && box->parentItem()->opacity() == 1.0;
}
