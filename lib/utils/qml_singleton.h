#pragma once

#include <QJSEngine>

// Hands a process-owned object to QML as a singleton; QML must never delete it.
template <typename T>
T *exposeToQml(T &object)
{
    QJSEngine::setObjectOwnership(&object, QJSEngine::CppOwnership);
    return &object;
}
