#pragma once

#include <QMetaObject>

#include <functional>

class QQuickItem;

// Runs a function once, when the item's window has laid its next frame out
// and is about to sync it: what that frame's paint will need can be started
// then, from the inputs the frame has, while the rest of it is synced (a
// window shown at the end of building its page lays out and syncs its first
// frame before the event loop gets control back). Asked again before then,
// it still runs once; asked before the item is in a window, it runs before
// the first frame of the window it comes into.
class BeforeNextSync {
public:
    BeforeNextSync(QQuickItem *item, std::function<void()> run);
    // An item's own member goes before the item, whose end still tells of
    // its window leaving: nothing may call back into this one then.
    ~BeforeNextSync();
    BeforeNextSync(const BeforeNextSync &) = delete;
    BeforeNextSync &operator=(const BeforeNextSync &) = delete;

    void ask();

private:
    void follow();

    QQuickItem *m_item;
    std::function<void()> m_run;
    bool m_asked = false;
    QMetaObject::Connection m_windows;
    QMetaObject::Connection m_next;
};
