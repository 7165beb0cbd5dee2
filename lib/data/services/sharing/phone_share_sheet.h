#pragma once

#include "data/services/sharing/share_sheet.h"

// The phone edition's share sheet on this machine, which has none: the text
// goes to the clipboard and a snack bar says so, since otherwise a tap on
// "Share" would seem to do nothing.
class PhoneShareSheet : public ShareSheet {
public:
    static constexpr const char *kCopiedMessage = "Copied to clipboard";

    void shareText(const QString &text, const std::optional<QRectF> &origin) override;

private:
    ClipboardShareSheet m_clipboard;
};
