/*
 * Shows a confirmation with an icon through the base class and turns the icon's code point into
 * text for QML.
 */
#include "data/services/messages/toast_service.h"

#include <QJSEngine>

#include "utils/qml_singleton.h"

ToastService &ToastService::instance()
{
    static ToastService service;
    return service;
}

ToastService *ToastService::create(QQmlEngine *, QJSEngine *) { return exposeToQml(instance()); }

void ToastService::show(const QString &message, const QColor &color, const IconData &icon)
{
    // Set before present(), whose changed signal makes QML read the icon again.
    m_icon = icon;
    present(message, color, kDuration);
}

QString ToastService::iconText() const
{
    // Unicode ends at 0x10FFFF; zero, negative or larger values give no icon text.
    if (m_icon.codePoint <= 0 || m_icon.codePoint > 0x10FFFF)
        return {};
    const char32_t codePoint = char32_t(m_icon.codePoint);
    return QString::fromUcs4(&codePoint, 1);
}

#include "moc_toast_service.cpp"
