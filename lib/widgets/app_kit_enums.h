#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The kit's enumerations, as QML types: AppButtonVariant.Primary, ...
// (QML needs enumerators that start with a capital).

namespace AppButtonVariant {
Q_NAMESPACE
QML_ELEMENT
enum Value { Primary, Secondary, Text };
Q_ENUM_NS(Value)
} // namespace AppButtonVariant

namespace AppButtonSize {
Q_NAMESPACE
QML_ELEMENT
enum Value { Small, Medium, Large };
Q_ENUM_NS(Value)
} // namespace AppButtonSize

namespace AppCardVariant {
Q_NAMESPACE
QML_ELEMENT
enum Value { Surface, Tinted, Outlined };
Q_ENUM_NS(Value)
} // namespace AppCardVariant
