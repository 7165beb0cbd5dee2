#include "preferences_page_services.h"

#include <QQuickItem>

#include "widgets/app_dialog.h"

QCoro::Task<bool> AppReleaseDialog::offer(QString title, QString body)
{
    if (!m_context)
        co_return false;
    auto asking = AppDialog::confirm(m_context.data(), title, body, QStringLiteral("Open download"),
                                     QStringLiteral("Later"));
    co_return co_await asking;
}
