#include "data/services/messages/snack_bar_service.h"

#include <QJSEngine>

#include "utils/qml_singleton.h"

SnackBarService &SnackBarService::instance()
{
    static SnackBarService service;
    return service;
}

SnackBarService *SnackBarService::create(QQmlEngine *, QJSEngine *) { return exposeToQml(instance()); }
