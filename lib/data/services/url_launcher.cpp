#include "data/services/url_launcher.h"

#include <QDesktopServices>

// Only web addresses leave the application; anything else (file:, a custom
// scheme) could start a program. Every desktop has a browser for them.
bool DesktopUrlLauncher::canOpen(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https");
}

bool DesktopUrlLauncher::openExternal(const QUrl &url)
{
    if (!canOpen(url))
        return false;
    return QDesktopServices::openUrl(url);
}
