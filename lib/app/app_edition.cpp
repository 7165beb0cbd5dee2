#include "app/app_edition.h"

namespace app {
namespace {
Edition g_edition = Edition::Desktop;
}

Edition currentEdition() { return g_edition; }
void setCurrentEdition(Edition edition) { g_edition = edition; }

QUrl rootUrl(Edition edition)
{
    return QUrl(edition == Edition::Phone ? QStringLiteral("qrc:/Miqvera/app/PhoneMain.qml")
                                          : QStringLiteral("qrc:/Miqvera/app/DesktopMain.qml"));
}

} // namespace app
