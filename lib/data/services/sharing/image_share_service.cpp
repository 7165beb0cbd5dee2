/*
 * Passes text to the running edition's share sheet with the item's global rectangle as its anchor,
 * and turns a standard exception into a debug line and, where possible, a red snack bar.
 */
#include "data/services/sharing/image_share_service.h"

#include <QPointer>
#include <QQuickItem>

#include "data/services/messages/snack_bar_service.h"
#include "data/services/sharing/share_sheet.h"
#include "utils/debug_print.h"

using namespace std::chrono_literals;

void ImageShareService::shareAsText(QQuickItem *context, const QString &text)
{
    // Goes null if the item is destroyed during the share.
    QPointer<QQuickItem> guard(context);
    std::optional<QRectF> origin;
    if (context)
        origin = QRectF(context->mapToGlobal(QPointF(0, 0)), context->size());
    try {
        ShareSheet::platform().shareText(text, origin);
    } catch (const std::exception &e) {
        debugPrint(QStringLiteral("Error sharing text: ") + QString::fromUtf8(e.what()));
        if (guard && guard->window())
            SnackBarService::instance().show(QStringLiteral("Failed to share. Try again later."), QColor(Qt::red), 4s);
    }
}
