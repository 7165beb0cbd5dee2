#pragma once

#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

// The system's share sheet. Throws when the text cannot be handed over.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void shareText(const QString &text, const std::optional<QRectF> &origin) = 0;
    // With a subject line for the apps that take one (mail); a sheet without
    // one shares the text alone.
    virtual void shareTextWithSubject(const QString &text, const QString &subject)
    {
        Q_UNUSED(subject);
        shareText(text, std::nullopt);
    }

    // The share sheet of the running edition (the clipboard where there is none).
    static ShareSheet &platform();
    // Tests only: replaces the platform's sheet (null restores it).
    static void setPlatformForTests(ShareSheet *sheet);
};

// Desktop Linux has no share sheet: the text goes to the clipboard.
class ClipboardShareSheet : public ShareSheet {
public:
    void shareText(const QString &text, const std::optional<QRectF> &origin) override;
};
