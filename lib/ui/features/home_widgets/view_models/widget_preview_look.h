/*
 * Exposes one WidgetPreview to QML as read-only properties that share a single change signal. The
 * configuration model is the writable input: its changes run through follow() into show(), which
 * replaces the stored preview and the QML copies of its texts and cells. The getters just read
 * that stored state, so they are cheap and agree with each other once lookChanged arrives. show()
 * can also be called directly, without a model.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "ui/features/home_widgets/view_models/widget_preview.h"

class WidgetConfigModel;

// The live preview of the configuration page: the drawing of its widget,
// made again from the page's key and option values whenever either changes.
class WidgetPreviewLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WidgetConfigModel *config READ config WRITE setConfig NOTIFY configChanged)
    Q_PROPERTY(int design READ design NOTIFY lookChanged)
    Q_PROPERTY(int splitLayout READ splitLayout NOTIFY lookChanged)
    Q_PROPERTY(int background READ background NOTIFY lookChanged)
    // WidgetPreview::kFullWidth for the card's width; WidgetPreview::kRowsHeight for the rows' height.
    Q_PROPERTY(qreal width READ width NOTIFY lookChanged)
    Q_PROPERTY(qreal height READ height NOTIFY lookChanged)
    Q_PROPERTY(bool fullWidth READ fullWidth NOTIFY lookChanged)
    Q_PROPERTY(bool rowsHeight READ rowsHeight NOTIFY lookChanged)
    Q_PROPERTY(qreal radius READ radius NOTIFY lookChanged)
    Q_PROPERTY(PreviewText ghost READ ghost NOTIFY lookChanged)
    Q_PROPERTY(bool ghostAtBottom READ ghostAtBottom NOTIFY lookChanged)
    Q_PROPERTY(QPointF ghostOffset READ ghostOffset NOTIFY lookChanged)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY lookChanged)
    Q_PROPERTY(QVariantList cells READ cells NOTIFY lookChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY lookChanged)
    Q_PROPERTY(QColor rule READ rule NOTIFY lookChanged)
    Q_PROPERTY(qreal ringValue READ ringValue NOTIFY lookChanged)

public:
    // Until a model is set or show() is called, the look is that of a default WidgetPreview, with
    // design None.
    explicit WidgetPreviewLook(QObject *parent = nullptr);

    // Null when no model is set, and also after the model has been destroyed.
    WidgetConfigModel *config() const { return m_config; }
    void setConfig(WidgetConfigModel *config);
    // Draws the preview of key with these values (the page's, once it is set).
    void show(const QString &key, const WidgetConfigValues &values);
    // The reference stays valid as long as this object lives, but its contents are replaced by the
    // next show().
    const WidgetPreview &preview() const { return m_preview; }

    // The enum values go out as plain ints, which is the type of the matching properties.
    int design() const { return m_preview.design; }
    int splitLayout() const { return m_preview.splitLayout; }
    int background() const { return m_preview.background; }
    qreal width() const { return m_preview.width; }
    qreal height() const { return m_preview.height; }
    // Exact comparison of floating-point numbers works here because the marker is stored as it is
    // and never computed.
    bool fullWidth() const { return m_preview.width == WidgetPreview::kFullWidth; }
    bool rowsHeight() const { return m_preview.height == WidgetPreview::kRowsHeight; }
    qreal radius() const { return m_preview.radius; }
    PreviewText ghost() const { return m_preview.ghost; }
    bool ghostAtBottom() const { return m_preview.ghostAtBottom; }
    QPointF ghostOffset() const { return m_preview.ghostOffset; }
    // Returns the map packed by show(), so reading it does not convert the texts again.
    QVariantMap texts() const { return m_texts; }
    QVariantList cells() const { return m_cells; }
    QColor accent() const { return m_preview.accent; }
    QColor rule() const { return m_preview.rule; }
    qreal ringValue() const { return m_preview.ringValue; }

signals:
    void configChanged();
    // Sent at the end of show(), after the preview, texts and cells are all replaced, so a binding
    // never sees parts of two drawings.
    void lookChanged();

private:
    void follow();

    // Not owned.
    QPointer<WidgetConfigModel> m_config;
    WidgetPreview m_preview;
    // Derived from m_preview, like m_cells; code that changes the preview has to refill both
    // before it signals.
    QVariantMap m_texts;
    QVariantList m_cells;
};
