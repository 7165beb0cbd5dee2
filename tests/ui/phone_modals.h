#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Whether every dialog and sheet of the phone's navigator has come all the
// way in and none is still on its way out: a tap then lands where the
// buttons stay, and what a closed one covered is free again.
inline bool phoneModalsAtRest(QQuickWindow *window)
{
    QQuickItem *layer = window->contentItem()->findChild<QQuickItem *>(QStringLiteral("phoneModals"));
    if (!layer)
        return true;
    for (QQuickItem *modal : layer->childItems())
        if (modal->property("closing").toBool() || modal->property("progress").toReal() < 1)
            return false;
    return true;
}

inline bool waitForPhoneModalsAtRest(QQuickWindow *window)
{
    return QTest::qWaitFor([window] { return phoneModalsAtRest(window); });
}
