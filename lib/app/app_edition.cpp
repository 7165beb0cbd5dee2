/*
 * Maps each edition to the compiled-in QML resource that the engine loads first.
 */
#include "app/app_edition.h"

namespace app {

QUrl rootUrl(Edition edition)
{
    return QUrl(edition == Edition::Phone ? QStringLiteral("qrc:/Miqvera/app/PhoneMain.qml")
                                          : QStringLiteral("qrc:/Miqvera/app/DesktopMain.qml"));
}

} // namespace app
