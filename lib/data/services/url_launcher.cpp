#include "data/services/url_launcher.h"

#include <QDesktopServices>

bool DesktopUrlLauncher::openExternal(const QUrl &url)
{
    // Only web addresses leave the application; anything else (file:, a
    // custom scheme) could start a program.
    if (!url.isValid() || url.scheme() != QLatin1String("https"))
        return false;
    return QDesktopServices::openUrl(url);
}
