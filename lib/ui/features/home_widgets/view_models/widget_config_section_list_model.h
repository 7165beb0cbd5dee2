/*
 * Exposes option sections to QML as a list model, one row per section. Kind repeats the control
 * values of WidgetConfigSection as a registered Qt enum, so the int that data() returns for
 * KindRole can be compared by name in QML. C++ code can read the same list through sections(), and
 * setSections replaces it whole.
 */
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include "ui/features/home_widgets/view_models/widget_config_sections.h"

// The option sections of one widget, in the order shown; the screen picks
// each section's control by its kind.
class WidgetConfigSectionListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The widget configuration model owns it")

public:
    // Each value is taken from the Control of the same name, so reordering Control keeps the two
    // equal, but a new control needs its own entry here to have a name in QML.
    enum Kind {
        Note = WidgetConfigSection::Note,
        TwoThemes = WidgetConfigSection::TwoThemes,
        FourThemes = WidgetConfigSection::FourThemes,
        LockScreenThemes = WidgetConfigSection::LockScreenThemes,
        Colors = WidgetConfigSection::Colors,
        TextColors = WidgetConfigSection::TextColors,
        Layouts = WidgetConfigSection::Layouts,
        DisplayModes = WidgetConfigSection::DisplayModes,
        HighlightStyles = WidgetConfigSection::HighlightStyles,
        Switches = WidgetConfigSection::Switches,
        IosAccent = WidgetConfigSection::IosAccent,
        Preview = WidgetConfigSection::Preview,
        IosPreview = WidgetConfigSection::IosPreview,
    };
    Q_ENUM(Kind)

    enum Roles {
        KindRole = Qt::UserRole + 1,
        TitleRole,
        IconRole,
        // Each switch as { title, subtitle, field }.
        SwitchesRole,
    };

    explicit WidgetConfigSectionListModel(QList<WidgetConfigSection> sections, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A reference to the live list: after setSections it shows the new sections, so copy it to
    // compare old with new.
    const QList<WidgetConfigSection> &sections() const { return m_sections; }
    void setSections(QList<WidgetConfigSection> sections);

private:
    QList<WidgetConfigSection> m_sections;
};
