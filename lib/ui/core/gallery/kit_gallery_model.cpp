/*
 * Runs the gallery window's two actions: asking a live confirmation whose answer is reported in a
 * toast, and showing a toast with a given text. The asking is a coroutine that confirm hands over
 * without awaiting its answer.
 */
#include "ui/core/gallery/kit_gallery_model.h"

#include <QQuickItem>

#include "data/services/messages/toast_service.h"
#include "utils/guarded.h"
#include "widgets/app_dialog.h"

namespace {

// The check-circle glyph of the icon font.
const IconData kCheckIcon{0xE86C, std::nullopt, std::nullopt};
const QColor kToastGreen(0xFF2E7D32);

// The item is held by QPointer, which turns null if the item is destroyed, and both parameters are
// copied into the coroutine's frame.
QCoro::Task<> confirmAndReport(QPointer<QQuickItem> context, bool destructive)
{
    QCoro::Task<bool> asked = destructive
        ? AppDialog::confirm(context, QStringLiteral("Delete this reminder?"),
                             QStringLiteral("The reminder and its schedule are removed from this device."),
                             QStringLiteral("Delete"), QStringLiteral("Keep"), true)
        : AppDialog::confirm(context, QStringLiteral("Turn on prayer alerts?"),
                             QStringLiteral("A toast and the short adhan at each prayer time."),
                             QStringLiteral("Turn on"));
    // The toast waits here for the answer, and a refusal is reported too, as Cancelled.
    const bool confirmed = co_await std::move(asked);
    ToastService::instance().show(confirmed ? QStringLiteral("Confirmed") : QStringLiteral("Cancelled"),
                                  kToastGreen, kCheckIcon);
}

} // namespace

void KitGalleryModel::confirm(QQuickItem *context, bool destructive)
{
    spawnGuarded(QStringLiteral("gallery confirmation"), confirmAndReport(context, destructive));
}

void KitGalleryModel::showToast(const QString &message)
{
    ToastService::instance().show(message, kToastGreen, kCheckIcon);
}

#include "moc_kit_gallery_model.cpp"
