#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "ui/features/desktop/services/windows_desktop_widget.h"
#include "ui/features/desktop/view_models/preferences_model.h"

class WindowsFloatingWidgetService;

// One desktop widget's row of the Preferences page.
struct PreferencesWidgetRow {
    Q_GADGET
    QML_VALUE_TYPE(preferencesWidgetRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(QString glyph MEMBER glyph CONSTANT)
    Q_PROPERTY(bool supportsStyle MEMBER supportsStyle CONSTANT)
    Q_PROPERTY(bool visible MEMBER visible CONSTANT)
    Q_PROPERTY(bool alwaysOnTop MEMBER alwaysOnTop CONSTANT)
    Q_PROPERTY(bool locked MEMBER locked CONSTANT)
    Q_PROPERTY(QString style MEMBER style CONSTANT)

public:
    QString id;
    QString label;
    QString description;
    QString glyph;
    bool supportsStyle = true;
    bool visible = false;
    bool alwaysOnTop = false;
    bool locked = false;
    QString style;

    friend bool operator==(const PreferencesWidgetRow &, const PreferencesWidgetRow &) = default;
};

// The row texts of a widget: its label, description and glyph.
PreferencesWidgetRow preferencesWidgetRow(WindowsDesktopWidget widget, const WindowsWidgetState &state);
// The size option a stored scale selects: 100, 125 or 150, none otherwise.
std::optional<int> selectedWidgetSize(int scale);

// The "Desktop widgets" group: a row per widget with its options while it
// shows, and the size and positions rows while any shows. Every control runs
// its service call through the page's busy routine and stores nothing itself:
// the rows follow the service's published states, which also change when the
// user changes a widget from its own menu.
class PreferencesWidgetsGroupModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PreferencesModel *page READ page WRITE setPage NOTIFY changed)
    Q_PROPERTY(QList<PreferencesWidgetRow> rows READ rows NOTIFY changed)
    Q_PROPERTY(bool anyVisible READ anyVisible NOTIFY changed)
    // {value, label}: the three styles; the wall text's two colours; the
    // three sizes.
    Q_PROPERTY(QVariantList styleOptions READ styleOptions CONSTANT)
    Q_PROPERTY(QVariantList wallTextOptions READ wallTextOptions CONSTANT)
    Q_PROPERTY(QVariantList sizeOptions READ sizeOptions CONSTANT)
    // 100, 125 or 150; undefined when the stored scale is none of them.
    Q_PROPERTY(QVariant selectedSize READ selectedSizeValue NOTIFY changed)
    Q_PROPERTY(bool wallTextDark READ wallTextDark NOTIFY changed)

public:
    // The process's floating-widget service.
    explicit PreferencesWidgetsGroupModel(QObject *parent = nullptr);
    explicit PreferencesWidgetsGroupModel(WindowsFloatingWidgetService *service, QObject *parent = nullptr);

    PreferencesModel *page() const { return m_page; }
    void setPage(PreferencesModel *page);

    QList<PreferencesWidgetRow> rows() const;
    bool anyVisible() const;
    QVariantList styleOptions() const;
    QVariantList wallTextOptions() const;
    QVariantList sizeOptions() const;
    QVariant selectedSizeValue() const;
    bool wallTextDark() const;

    // Unknown ids and values are ignored: every call from the view is a
    // boundary.
    Q_INVOKABLE void setVisible(const QString &id, bool visible);
    Q_INVOKABLE void setStyle(const QString &id, const QString &style);
    // The chips send the opposite of what they show.
    Q_INVOKABLE void toggleOnTop(const QString &id);
    Q_INVOKABLE void toggleLocked(const QString &id);
    Q_INVOKABLE void setWallTextDark(bool dark);
    Q_INVOKABLE void setSize(int percent);
    Q_INVOKABLE void resetPositions();

signals:
    void changed();

private:
    using ServiceCall = std::function<QCoro::Task<>(WindowsFloatingWidgetService &)>;
    // Through the page's busy routine; the banner keeps its message.
    void run(ServiceCall call, const QString &failure);

    QPointer<WindowsFloatingWidgetService> m_service;
    QPointer<PreferencesModel> m_page;
};
