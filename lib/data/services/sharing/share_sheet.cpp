#include "data/services/sharing/share_sheet.h"

#include <QClipboard>
#include <QGuiApplication>

#include <stdexcept>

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
    return overridden() ? *overridden() : clipboard;
}

void ShareSheet::setPlatformForTests(ShareSheet *sheet) { overridden() = sheet; }

void ClipboardShareSheet::shareText(const QString &text, const std::optional<QRectF> &)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw std::runtime_error("no clipboard");
    clipboard->setText(text);
}
