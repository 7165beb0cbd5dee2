/*
 * Puts shared text on the application's clipboard, ignoring the origin, and throws when Qt
 * provides no clipboard.
 */
#include "data/services/sharing/share_sheet.h"

#include <QClipboard>
#include <QGuiApplication>

#include <stdexcept>

void ClipboardShareSheet::shareText(const QString &text, const std::optional<QRectF> &)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw std::runtime_error("no clipboard");
    clipboard->setText(text);
}
