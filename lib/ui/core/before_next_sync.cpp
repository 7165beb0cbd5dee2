/*
 * Keeps at most one single-shot connection to the window's afterAnimating signal, made by follow()
 * once there is both a request and a window; a window change drops it and follows the new one.
 */
#include "ui/core/before_next_sync.h"

#include <QQuickItem>
#include <QQuickWindow>

BeforeNextSync::BeforeNextSync(QQuickItem *item, std::function<void()> run) : m_item(item), m_run(std::move(run))
{
    m_windows = QObject::connect(item, &QQuickItem::windowChanged, item, [this]() {
        QObject::disconnect(m_next);
        m_next = {};
        follow();
    });
}

BeforeNextSync::~BeforeNextSync()
{
    QObject::disconnect(m_windows);
    QObject::disconnect(m_next);
}

void BeforeNextSync::ask()
{
    m_asked = true;
    follow();
}

void BeforeNextSync::follow()
{
    QQuickWindow *window = m_item->window();
    if (!m_asked || !window || bool(m_next))
        return;
    m_next = QObject::connect(
        window, &QQuickWindow::afterAnimating, m_item,
        [this]() {
            m_next = {};
            if (!m_asked)
                return;
            // Cleared before the call, so a run that asks again gets a later frame.
            m_asked = false;
            m_run();
        },
        Qt::SingleShotConnection);
}
