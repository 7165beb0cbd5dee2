#include "data/services/sharing/share_sheet.h"

#include <QClipboard>
#include <QGuiApplication>

#include <stdexcept>

#include "data/services/sharing/phone_share_sheet.h"
#include "utils/edition.h"

namespace {
ShareSheet *&overridden()
{
    static ShareSheet *sheet = nullptr;
    return sheet;
}
} // namespace

ShareSheet &ShareSheet::platform()
{
    static ClipboardShareSheet clipboard;
    static PhoneShareSheet phone;
    if (overridden())
        return *overridden();
    if (isDesktopEdition())
        return clipboard;
    return phone;
}

void ShareSheet::setPlatformForTests(ShareSheet *sheet) { overridden() = sheet; }

void ClipboardShareSheet::shareText(const QString &text, const std::optional<QRectF> &)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw std::runtime_error("no clipboard");
    clipboard->setText(text);
}
