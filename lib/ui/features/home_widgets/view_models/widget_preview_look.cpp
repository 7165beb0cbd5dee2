/*
 * Keeps the drawing in step with a configuration model. Setting the model connects its key and
 * value signals to follow(), which passes the current key and values to show(); show() rebuilds
 * the preview, repacks its texts and cells for QML and then signals once.
 */
#include "ui/features/home_widgets/view_models/widget_preview_look.h"

#include "ui/core/navigation/phone_routes.h"
#include "ui/features/home_widgets/view_models/widget_config_model.h"

WidgetPreviewLook::WidgetPreviewLook(QObject *parent) : QObject(parent) {}

void WidgetPreviewLook::setConfig(WidgetConfigModel *config)
{
    // Setting the same model again must not connect its signals twice.
    if (m_config == config)
        return;
    // Without this the former model's changes would still trigger redraws.
    if (m_config)
        disconnect(m_config, nullptr, this, nullptr);
    m_config = config;
    if (m_config) {
        connect(m_config, &WidgetConfigModel::configKeyChanged, this, &WidgetPreviewLook::follow);
        connect(m_config, &WidgetConfigModel::valuesChanged, this, &WidgetPreviewLook::follow);
    }
    emit configChanged();
    follow();
}

void WidgetPreviewLook::follow()
{
    if (m_config)
        show(m_config->configKey(), m_config->values());
    else
        show(QString(), WidgetConfigValues());
}

void WidgetPreviewLook::show(const QString &key, const WidgetConfigValues &values)
{
    m_preview = WidgetPreview::forKey(key, values);
    // Designs have different roles, so entries left from the last design would linger if the map
    // were not emptied.
    m_texts.clear();
    for (auto part = m_preview.texts.cbegin(); part != m_preview.texts.cend(); ++part)
        m_texts.insert(part.key(), QVariant::fromValue(part.value()));
    m_cells.clear();
    for (const PreviewCell &cell : m_preview.cells)
        m_cells << QVariant::fromValue(cell);
    emit lookChanged();
}

MIQVERA_PHONE_ROUTE(Component, "WidgetPreviewCard", "qrc:/Miqvera/ui/features/home_widgets/views/WidgetPreviewCard.qml")

#include "moc_widget_preview_look.cpp"
