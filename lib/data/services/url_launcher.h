#pragma once

#include <QUrl>

// Opens an address outside the application, in the system's browser.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // Whether something on the system would take the address.
    virtual bool canOpen(const QUrl &url) = 0;
    // Whether the system took the address.
    virtual bool openExternal(const QUrl &url) = 0;
};

// The desktop's browser, through the platform's URL handlers.
class DesktopUrlLauncher : public UrlLauncher {
public:
    bool canOpen(const QUrl &url) override;
    bool openExternal(const QUrl &url) override;
};
