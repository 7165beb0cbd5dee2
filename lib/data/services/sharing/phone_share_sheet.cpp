/*
 * Copies through the clipboard sheet it owns, then confirms in a snack bar; a copy that throws
 * skips the confirmation.
 */
#include "data/services/sharing/phone_share_sheet.h"

#include <QColor>

#include <chrono>

#include "data/services/messages/snack_bar_service.h"

using namespace std::chrono_literals;

void PhoneShareSheet::shareText(const QString &text, const std::optional<QRectF> &origin)
{
    m_clipboard.shareText(text, origin);
    SnackBarService::instance().show(QString::fromLatin1(kCopiedMessage), QColor(0x32, 0x32, 0x32), 2s);
}
